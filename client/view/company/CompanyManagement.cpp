/*
 * Defines the company screen's constructor, which adds nothing of its own.
 */
#include "view/company/CompanyManagement.h"

CompanyManagement::CompanyManagement() = default;
