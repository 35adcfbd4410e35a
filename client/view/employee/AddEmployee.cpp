#include "view/employee/AddEmployee.h"

#include "events/VelquorEvent.h"
#include "view/employee/EmployeeFields.h"
#include "vo/EmployeeVo.h"

AddEmployee::AddEmployee() : MasterDataForm(u"Add Employee"_qs) { }

AddEmployee::~AddEmployee() = default;

void AddEmployee::createFields()
{
    m_fields = new EmployeeFields(form(), this);
    addButtons([this] { saveNewEmployee(); }, [this] { restoreDefaults(); });
}

void AddEmployee::saveNewEmployee()
{
    if (!m_fields->validate())
        return;
    auto record = std::make_shared<EmployeeVo>();
    m_fields->writeTo(*record);
    stampNew(*record);
    VelquorEvent event(VelquorEvent::ADD_EMPLOYEE_EVENT);
    event.newEmployeeVo = record;
    event.dispatch();
}

void AddEmployee::restoreDefaults()
{
    m_fields->clear();
}
