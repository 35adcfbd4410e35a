#include "view/user/UserManagementKind.h"

bool UserManagementKind::matches(const UserVO &record, const ManagementSearch &search)
{
    return search.matches(record.name()) || search.matches(record.userName());
}

QString UserManagementKind::secondLine(const UserVO &record)
{
    // A deleted user is tagged as every deleted record is (ManagementRowDelegate).
    return record.userName() + QStringLiteral("  ·  ") + record.role();
}
