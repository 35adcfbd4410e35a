/*
 * Supplies what is particular to users to the list, view and edit code shared by the management
 * screens. Everything is static, so no object is made: the base takes the types and the new-user
 * event as template arguments, and the members below supply the rest.
 */
#pragma once

#include "view/ManagementKindOf.h"

#include <QCoreApplication>

class AddUser;
class EditUser;
class UserManagementCallout;
class viewUser;

// The users' list: every user, active or not, found by name or sign-in name, without letter case.
struct UserManagementKind
    : ManagementKindOf<UserVO, UserManagementCallout, viewUser, EditUser, AddUser, &VelquorEvent::newUserVo>
{
    static constexpr bool searchesInactive = true;
    static constexpr bool hasSecondLine = true;

    static ManagementList::Kind kind();
    // The return type is deduced, so the body has to stay here for other sources to call it.
    static auto *modelList() { return VelquorModel::getInstance()->allGroupUsersCollection(); }
    static bool matches(const UserVO &record, const ManagementSearch &search);
    static QString questionName(const UserVO &record) { return record.name(); }
    static QString calloutQuestion()
    {
        return QCoreApplication::translate("UserManagementKind", "Are you sure want to delete  user -");
    }
    static const QString &editEvent() { return VelquorEvent::EDIT_USER_EVENT; }
    static QString secondLine(const UserVO &record);
};
