#include "command/ProductEditCommand.h"

#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "vo/ProductVo.h"

void ProductEditCommand::execute(const VelquorEvent &event)
{
    m_record = event.newProductVo;
    VelquorDeligate(self()).editProduct(m_record);
}

void ProductEditCommand::result(const ServiceReply &reply)
{
    if (reply.result.isText() && reply.result.text() == SAVED) {
        // The reload leaves now; its reply comes after the pop.
        reloadGroupList(VelquorEvent::LOAD_GROUP_PRODUCTS_DATA_EVENT);
        popTopView();
    } else {
        showAlert(replyText(reply.result));
    }
}

void ProductEditCommand::fault(const ServiceFault &)
{
    showAlert(CONNECTION_FAILED);
}
