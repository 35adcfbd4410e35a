/*
 * Requests the companies of the event's group and hands the reply's COMPANY elements to refill,
 * which rebuilds the model's list.
 */
#include "command/LoadGroupAllCompaniesCommand.h"

#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "model/VelquorModel.h"
#include "vo/CompanyVo.h"

#include <QCoreApplication>

void LoadGroupAllCompaniesCommand::execute(const VelquorEvent &event)
{
    VelquorDeligate(self()).loadAllGroupCompanies(event.groupID);
}

void LoadGroupAllCompaniesCommand::result(const ServiceReply &reply)
{
    // A group_data without COMPANY elements leaves the list empty and shows no alert.
    refill<CompanyVo>(reply.result, VelquorModel::getInstance()->allGroupCompnies(), u"COMPANY",
        QCoreApplication::translate("LoadGroupAllCompaniesCommand", "No Company data found !"));
}
