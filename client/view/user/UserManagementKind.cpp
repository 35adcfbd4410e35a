/*
 * Decides whether a search finds a user, by name or user name, and composes the line under it,
 * such as "amy  ·  Agent  ·  inactive".
 */
#include "view/user/UserManagementKind.h"

#include <QCoreApplication>

bool UserManagementKind::matches(const UserVO &record, const ManagementSearch &search)
{
    return search.matches(record.name()) || search.matches(record.userName());
}

QString UserManagementKind::secondLine(const UserVO &record)
{
    QString line = record.userName() + QStringLiteral("  ·  ") + record.role();
    if (!record.isActive())
        line += QCoreApplication::translate("UserManagementKind", "  ·  inactive");
    return line;
}
