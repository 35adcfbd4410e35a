#include "view/company/EditCompany.h"

#include "events/VelquorEvent.h"
#include "vo/CompanyVo.h"

EditCompany::EditCompany() : CompanyForm(tr("Edit Company")) { }

EditCompany::~EditCompany() = default;

void EditCompany::viewCompanyDetails()
{
    if (const auto record = data().value<std::shared_ptr<CompanyVo>>()) {
        m_newCompany = record;
        showCompany(*record);
    }
}

void EditCompany::saveNewUser()
{
    if (!m_newCompany || !validate())
        return;
    takeCompany(*m_newCompany);
    stampChange(*m_newCompany);
    VelquorEvent event(VelquorEvent::EDIT_COMPANY_EVENT);
    event.newCompanyVo = m_newCompany;
    send(event);
}
