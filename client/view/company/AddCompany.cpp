#include "view/company/AddCompany.h"

#include "events/VelquorEvent.h"
#include "view/company/CompanyFields.h"
#include "vo/CompanyVo.h"

AddCompany::AddCompany() : MasterDataForm(u"Add Company"_qs) { }

AddCompany::~AddCompany() = default;

void AddCompany::createFields()
{
    m_fields = new CompanyFields(form(), this);
    addButtons([this] { saveNewUser(); }, [this] { m_fields->clear(); });
}

void AddCompany::saveNewUser()
{
    if (!m_fields->validate())
        return;
    auto record = std::make_shared<CompanyVo>();
    m_fields->writeTo(*record);
    stampNew(*record);
    VelquorEvent event(VelquorEvent::ADD_NEWCOMPANY_EVENT);
    event.newCompanyVo = record;
    event.dispatch();
}
