/*
 * Hands the callout's parent widget to the shared callout base.
 */
#include "view/company/CompanyManagementCallout.h"

CompanyManagementCallout::CompanyManagementCallout(QWidget *parent) : ManagementCalloutOf(parent) { }
