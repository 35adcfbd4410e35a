#include "view/employee/EditEmployee.h"

#include "VelquorUtility.h"
#include "events/VelquorEvent.h"
#include "toolkit/Validator.h"
#include "view/employee/EmployeeFields.h"
#include "vo/EmployeeVo.h"

EditEmployee::EditEmployee() : MasterDataForm(u"Edit Employee Details"_qs) { }

EditEmployee::~EditEmployee() = default;

void EditEmployee::createFields()
{
    m_fields = new EmployeeFields(form(), this);
    addButtons([this] { updateEmployeeDetails(); }, [this] { loadProductDetailsHandler(); });
    m_newEmployee = std::make_shared<EmployeeVo>();
    loadProductDetailsHandler();
}

void EditEmployee::loadProductDetailsHandler()
{
    const auto opened = data().value<std::shared_ptr<EmployeeVo>>();
    if (!opened)
        return;
    m_oldEmployee = opened;
    EmployeeVo &work = *m_newEmployee;
    work.setCompany_id(opened->company_id());
    work.setEmail(opened->email());
    work.setEmployeeID(opened->employeeID());
    work.setCreatedBy(opened->createdBy());
    work.setCreatedOn(opened->createdOn());
    work.setModifiedBy(opened->modifiedBy());
    work.setModifiedOn(opened->modifiedOn());
    work.setIsDND_Active(opened->isDND_Active());
    work.setName(opened->name());
    work.setIsActive(opened->isActive());
    work.setPhoneNo(opened->phoneNo());
    work.setPosition(opened->position());
    m_fields->fill(work);
    // A company that is no longer among the group's stays the contact's when none is picked.
    m_fields->companyNameValid->setRequired(
        work.company_id() == 0 || VelquorUtility::getCompanyByID(work.company_id()) != nullptr);
}

void EditEmployee::updateEmployeeDetails()
{
    if (!m_oldEmployee || !m_fields->validate())
        return;
    m_fields->writeTo(*m_newEmployee);
    stampChange(*m_newEmployee);
    VelquorEvent event(VelquorEvent::EDIT_EMPLOYEE_EVENT);
    event.newEmployeeVo = m_newEmployee;
    event.dispatch();
}
