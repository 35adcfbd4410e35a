/*
 * Hands the callout's parent widget to the shared callout base.
 */
#include "view/employee/EmployeeManagementCallout.h"

EmployeeManagementCallout::EmployeeManagementCallout(QWidget *parent) : ManagementCalloutOf(parent) { }
