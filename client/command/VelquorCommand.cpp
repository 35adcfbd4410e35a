/*
 * Gives commands their common ground: the constructor notes the signed-in user and the active view
 * entry, and the later checks compare these with the model's current state when a reply comes in.
 */
#include "command/VelquorCommand.h"

#include "events/VelquorEvent.h"
#include "model/VelquorModel.h"
#include "services/ReplyValue.h"
#include "toolkit/ViewNavigator.h"
#include "util/MobileAlert.h"

VelquorCommand::VelquorCommand() : m_signIn(VelquorModel::getInstance()->logedInUserInfo())
{
    if (ViewNavigator *navigator = VelquorModel::getInstance()->currentView())
        m_senderEntry = navigator->activeEntry();
}

bool VelquorCommand::signInEnded() const
{
    // Compared by owner, so a sign-in that has ended since differs from none and from the next.
    const std::shared_ptr<UserVO> &user = VelquorModel::getInstance()->logedInUserInfo();
    // Neither orders before the other only when both share one control block or both are empty.
    // The weak pointer keeps its block after the record is gone, so an expired sign-in still
    // differs from no user, which comparing lock() with a null pointer would miss.
    return m_signIn.owner_before(user) || user.owner_before(m_signIn);
}

QString VelquorCommand::replyText(const ReplyValue &result)
{
    return result.isText() ? result.text() : QStringLiteral("");
}

void VelquorCommand::showAlert(const QString &message)
{
    MobileAlert::openAlertBox(message);
}

void VelquorCommand::alertConnectionFailed() const
{
    if (!signInEnded())
        showAlert(CONNECTION_FAILED);
}

bool VelquorCommand::senderLeft() const
{
    const ViewNavigator *navigator = VelquorModel::getInstance()->currentView();
    // An entry of 0 means that no active screen was noted at the start, which counts as having
    // left.
    return !navigator || m_senderEntry == 0 || navigator->activeEntry() != m_senderEntry;
}

void VelquorCommand::popTopView() const
{
    if (ViewNavigator *navigator = VelquorModel::getInstance()->currentView())
        navigator->closeEntry(m_senderEntry);
}

void VelquorCommand::reloadGroupList(const QString &eventType)
{
    VelquorEvent event(eventType);
    // With nobody signed in the event still goes out, with the groupID it was constructed with.
    if (const auto &user = VelquorModel::getInstance()->logedInUserInfo())
        event.groupID = user->groupID();
    event.dispatch();
}
