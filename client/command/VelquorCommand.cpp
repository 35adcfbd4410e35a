#include "command/VelquorCommand.h"

#include "events/VelquorEvent.h"
#include "model/VelquorModel.h"
#include "services/ReplyValue.h"
#include "toolkit/View.h"
#include "toolkit/ViewNavigator.h"
#include "util/MobileAlert.h"

VelquorCommand::VelquorCommand()
{
    if (ViewNavigator *navigator = VelquorModel::getInstance()->currentView())
        m_sender = navigator->activeView();
}

QString VelquorCommand::replyText(const ReplyValue &result)
{
    return result.isText() ? result.text() : QStringLiteral("");
}

void VelquorCommand::showAlert(const QString &message)
{
    MobileAlert::openAlertBox(message);
}

void VelquorCommand::popTopView() const
{
    ViewNavigator *navigator = VelquorModel::getInstance()->currentView();
    if (navigator && m_sender && navigator->activeView() == m_sender)
        navigator->popView();
}

void VelquorCommand::reloadGroupList(const QString &eventType)
{
    VelquorEvent event(eventType);
    if (const auto &user = VelquorModel::getInstance()->logedInUserInfo())
        event.groupID = user->groupID();
    event.dispatch();
}
