#include "command/ProductSaveCommand.h"

#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "vo/ProductVo.h"

void ProductSaveCommand::execute(const VelquorEvent &event)
{
    m_record = event.newProductVo;
    VelquorDeligate(self()).saveProduct(m_record);
}

void ProductSaveCommand::result(const ServiceReply &reply)
{
    if (reply.result.isText() && reply.result.text() == SAVED) {
        // The reload leaves now; its reply comes after the pop.
        reloadGroupList(VelquorEvent::LOAD_GROUP_PRODUCTS_DATA_EVENT);
        popTopView();
    }
    // Any other reply: the form stays open with its entries, and nothing is said.
}

void ProductSaveCommand::fault(const ServiceFault &)
{
    showAlert(CONNECTION_FAILED);
}
