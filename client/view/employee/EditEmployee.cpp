#include "view/employee/EditEmployee.h"

#include "VelquorUtility.h"
#include "events/VelquorEvent.h"
#include "toolkit/Validator.h"
#include "vo/EmployeeVo.h"

EditEmployee::EditEmployee() : EmployeeForm(tr("Edit Employee Details")) { }

EditEmployee::~EditEmployee() = default;

void EditEmployee::loadProductDetailsHandler()
{
    const auto opened = data().value<std::shared_ptr<EmployeeVo>>();
    if (!opened)
        return;
    m_oldEmployee = opened;
    // A second save after a refused one sends this same copy with the newest entries.
    if (!m_newEmployee)
        m_newEmployee = std::make_shared<EmployeeVo>();
    copyProperties(*opened, *m_newEmployee);
    showContact(*m_newEmployee);
    // A company that is no longer among the group's stays the contact's when none is picked.
    companyNameValid->setRequired(
        opened->company_id() == 0 || VelquorUtility::getCompanyByID(opened->company_id()) != nullptr);
}

void EditEmployee::updateEmployeeDetails()
{
    if (!m_newEmployee || !validate())
        return;
    takeContact(*m_newEmployee);
    stampChange(*m_newEmployee);
    VelquorEvent event(VelquorEvent::EDIT_EMPLOYEE_EVENT);
    event.newEmployeeVo = m_newEmployee;
    send(event);
}
