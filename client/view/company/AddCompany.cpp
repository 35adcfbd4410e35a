/*
 * Offers a blank company form and, once the entries pass validation, copies them into a fresh
 * record, stamps it as new and sends it with the add event.
 */
#include "view/company/AddCompany.h"

#include "events/VelquorEvent.h"
#include "vo/CompanyVo.h"

AddCompany::AddCompany() : CompanyForm(tr("Add Company")) { }

AddCompany::~AddCompany() = default;

void AddCompany::load()
{
    // A blank company, which reset brings back.
    showCompany(CompanyVo());
}

void AddCompany::saveNewUser()
{
    if (!validate())
        return;
    auto record = std::make_shared<CompanyVo>();
    takeCompany(*record);
    stampNew(*record);
    VelquorEvent event(VelquorEvent::ADD_NEWCOMPANY_EVENT);
    event.newCompanyVo = record;
    send(event);
}
