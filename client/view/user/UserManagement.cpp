/*
 * Defines only the constructor; the screen's behaviour comes from
 * ManagementScreen<UserManagementKind>.
 */
#include "view/user/UserManagement.h"

UserManagement::UserManagement() = default;
