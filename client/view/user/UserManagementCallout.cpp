/*
 * Hands the parent widget to ManagementCalloutOf, which does the callout's work.
 */
#include "view/user/UserManagementCallout.h"

UserManagementCallout::UserManagementCallout(QWidget *parent) : ManagementCalloutOf(parent) { }
