#include "view/user/UserManagementKind.h"

ManagementList::Kind UserManagementKind::kind()
{
    ManagementList::Kind kind;
    kind.title = u"User Management"_qs;
    kind.longPressMs = 1000;
    kind.addIcon = true;
    // Stays open until one of its icons is used or the list is touched again.
    kind.calloutClosesOnFocusLoss = false;
    kind.searchCase = Qt::CaseInsensitive;
    kind.menuQuestion = u"Are you sure want to delete  user -"_qs;
    return kind;
}

bool UserManagementKind::matches(const UserVO &record, const ManagementSearch &search)
{
    return search.matches(record.name()) || search.matches(record.userName());
}

QString UserManagementKind::secondLine(const UserVO &record)
{
    QString line = record.userName() + u"  ·  "_qs + record.role();
    if (!record.isActive())
        line += u"  ·  inactive"_qs;
    return line;
}
