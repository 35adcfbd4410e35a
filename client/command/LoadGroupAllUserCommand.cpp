/*
 * Requests the users of the event's group and lets refill put them into the model's collection.
 */
#include "command/LoadGroupAllUserCommand.h"

#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "model/VelquorModel.h"
#include "security/vo/UserVO.h"

#include <QCoreApplication>

void LoadGroupAllUserCommand::execute(const VelquorEvent &event)
{
    VelquorDeligate(self()).loadAllGroupUsersMasterData(event.groupID);
}

void LoadGroupAllUserCommand::result(const ServiceReply &reply)
{
    // The element name is in mixed case here, unlike the capitals of the other three loaders.
    refill<UserVO>(reply.result, VelquorModel::getInstance()->allGroupUsersCollection(), u"User",
        QCoreApplication::translate("LoadGroupAllUserCommand", "No User data found !"));
}
