/*
 * Requests the products of the event's group and has refill turn the reply into the model's
 * records.
 */
#include "command/LoadGroupAllProductsCommand.h"

#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "model/VelquorModel.h"
#include "vo/ProductVo.h"

#include <QCoreApplication>

void LoadGroupAllProductsCommand::execute(const VelquorEvent &event)
{
    VelquorDeligate(self()).loadAllGroupProducts(event.groupID);
}

void LoadGroupAllProductsCommand::result(const ServiceReply &reply)
{
    // With a null list refill returns at once, so even the no-data text is not shown.
    refill<ProductVo>(reply.result, VelquorModel::getInstance()->allGroupProducts(), u"PRODUCT",
        QCoreApplication::translate("LoadGroupAllProductsCommand", "No Product data found !"));
}
