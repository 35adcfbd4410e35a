#include "view/company/EditCompany.h"

#include "events/VelquorEvent.h"
#include "view/company/CompanyFields.h"
#include "vo/CompanyVo.h"

EditCompany::EditCompany() : MasterDataForm(u"Edit Company"_qs) { }

EditCompany::~EditCompany() = default;

void EditCompany::createFields()
{
    m_fields = new CompanyFields(form(), this);
    addButtons([this] { saveNewUser(); }, [this] { viewCompanyDetails(); });
    viewCompanyDetails();
}

void EditCompany::viewCompanyDetails()
{
    if (const auto record = data().value<std::shared_ptr<CompanyVo>>()) {
        m_newCompany = record;
        m_fields->fill(*record);
    }
}

void EditCompany::saveNewUser()
{
    if (!m_newCompany || !m_fields->validate())
        return;
    m_fields->writeTo(*m_newCompany);
    stampChange(*m_newCompany);
    VelquorEvent event(VelquorEvent::EDIT_COMPANY_EVENT);
    event.newCompanyVo = m_newCompany;
    event.dispatch();
}
