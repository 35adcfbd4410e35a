/*
 * Supplies the contact-specific parts that the generic management code takes as static members:
 * the list to show, the match, the question before deleting and the event that carries a change.
 */
#pragma once

#include "view/ManagementKindOf.h"

#include <QCoreApplication>

// Declared rather than included, because EmployeeManagementCallout.h includes this header and
// would otherwise close a cycle.
class AddEmployee;
class EditEmployee;
class EmployeeManagementCallout;
class ViewEmployee;

// The contacts' list: active contacts found by name, without letter case.
struct EmployeeManagementKind : ManagementKindOf<EmployeeVo, EmployeeManagementCallout, ViewEmployee,
                                    EditEmployee, AddEmployee, &VelquorEvent::newEmployeeVo>
{
    static ManagementList::Kind kind();
    // Read from the model at each call, so no stale list pointer is kept here.
    static auto *modelList() { return VelquorModel::getInstance()->allGroupEmployees(); }
    static bool matches(const EmployeeVo &record, const ManagementSearch &search);
    static QString questionName(const EmployeeVo &record) { return record.name(); }
    static QString calloutQuestion()
    {
        // No Q_OBJECT means no tr() of its own, so the context is given by hand; changing it or
        // the text loses the matching translation.
        return QCoreApplication::translate(
            "EmployeeManagementKind", "Are you sure want to delete  employee-");
    }
    // The same event type that EditEmployee::updateEmployeeDetails() sends.
    static const QString &editEvent() { return VelquorEvent::EDIT_EMPLOYEE_EVENT; }
};
