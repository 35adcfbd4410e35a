/*
 * Asks the server for one group by the event's id and puts the record found under group_data/Group
 * in the reply into the shared model. A reply without one, like a failed call, ends in an alert
 * and leaves the model's group as it was.
 */
#include "command/GroupMasterCommand.h"

#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "model/VelquorModel.h"

#include <QCoreApplication>

void GroupMasterCommand::execute(const VelquorEvent &event)
{
    VelquorDeligate(self()).loadGroupMasterData(event.groupID);
}

void GroupMasterCommand::result(const ServiceReply &reply)
{
    const ReplyValue &group = reply.result[u"group_data"][u"Group"];
    if (!group) {
        showAlert(QCoreApplication::translate("GroupMasterCommand", "No Group data found !"));
        return;
    }
    // A group reply names one group; should it repeat, the first is the group.
    VelquorModel::getInstance()->setGroupDetails(group.isList() ? group.items().first() : group);
}

void GroupMasterCommand::fault(const ServiceFault &)
{
    showAlert(CONNECTION_FAILED_BANG);
}
