/*
 * Edits a company through a working copy: opening or resetting makes the copy and shows it, and
 * saving writes the rows over it, stamps the change and sends it with EDIT_COMPANY_EVENT.
 */
#include "view/company/EditCompany.h"

#include "events/VelquorEvent.h"
#include "vo/CompanyVo.h"

EditCompany::EditCompany() : CompanyForm(tr("Edit Company")) { }

EditCompany::~EditCompany() = default;

void EditCompany::viewCompanyDetails()
{
    // An empty result leaves the previous copy and the rows untouched.
    if (auto copy = copyOfOpened(m_oldCompany)) {
        m_newCompany = std::move(copy);
        showCompany(*m_newCompany);
    }
}

void EditCompany::saveNewUser()
{
    // Without a working copy there is nothing to save, and testing that first keeps validate()
    // from running at all.
    if (!m_newCompany || !validate())
        return;
    // Identifier, creation and active flag travel as loaded.
    takeCompany(*m_newCompany);
    stampChange(*m_newCompany);
    VelquorEvent event(VelquorEvent::EDIT_COMPANY_EVENT);
    event.newCompanyVo = m_newCompany;
    send(event);
}
