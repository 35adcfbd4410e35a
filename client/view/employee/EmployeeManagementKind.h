#pragma once

#include "events/VelquorEvent.h"
#include "model/VelquorModel.h"
#include "view/ManagementList.h"

class AddEmployee;
class EditEmployee;
class EmployeeManagementCallout;
class ViewEmployee;

// The contacts' list: active contacts found by name, without letter case.
struct EmployeeManagementKind
{
    using Record = EmployeeVo;
    using Callout = EmployeeManagementCallout;
    using ViewForm = ViewEmployee;
    using EditForm = EditEmployee;
    using AddForm = AddEmployee;

    static constexpr bool searchesInactive = false;
    static constexpr bool hasSecondLine = false;
    static constexpr auto payload = &VelquorEvent::newEmployeeVo;

    static ManagementList::Kind kind();
    static auto *modelList() { return VelquorModel::getInstance()->allGroupEmployees(); }
    static bool matches(const EmployeeVo &record, const ManagementSearch &search);
    static QString questionName(const EmployeeVo &record) { return record.name(); }
    static QString calloutQuestion() { return u"Are you sure want to delete  employee-"_qs; }
    static const QString &editEvent() { return VelquorEvent::EDIT_EMPLOYEE_EVENT; }
};
