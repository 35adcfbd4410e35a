#pragma once

#include "events/VelquorEvent.h"
#include "model/VelquorModel.h"
#include "view/ManagementList.h"

class AddUser;
class EditUser;
class UserManagementCallout;
class viewUser;

// The users' list: every user, active or not, found by name or sign-in name, without letter case.
struct UserManagementKind
{
    using Record = UserVO;
    using Callout = UserManagementCallout;
    using ViewForm = viewUser;
    using EditForm = EditUser;
    using AddForm = AddUser;

    static constexpr bool searchesInactive = true;
    static constexpr bool hasSecondLine = true;
    static constexpr auto payload = &VelquorEvent::newUserVo;

    static ManagementList::Kind kind();
    static auto *modelList() { return VelquorModel::getInstance()->allGroupUsersCollection(); }
    static bool matches(const UserVO &record, const ManagementSearch &search);
    static QString questionName(const UserVO &record) { return record.name(); }
    static QString calloutQuestion() { return u"Are you sure want to delete  user -"_qs; }
    static const QString &editEvent() { return VelquorEvent::EDIT_USER_EVENT; }
    static QString secondLine(const UserVO &record);
};
