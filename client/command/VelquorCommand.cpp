#include "command/VelquorCommand.h"

#include "VelquorUtility.h"
#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "model/VelquorModel.h"
#include "security/vo/UserVO.h"
#include "services/ReplyValue.h"
#include "toolkit/ViewNavigator.h"
#include "toolkit/core/ObservableText.h"
#include "util/MobileAlert.h"

#include <QCoreApplication>
#include <QSignalBlocker>

VelquorCommand::VelquorCommand()
    : m_signIn(VelquorModel::getInstance()->logedInUserInfo()), m_madeSignedIn(!m_signIn.expired())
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
    if (s_quiet == 0)
        MobileAlert::openAlertBox(message);
}

void VelquorCommand::complete(const ServiceReply *reply, const ServiceFault *info)
{
    if (m_madeSignedIn && signInEnded()) {
        // Of a sign-in that has ended (signed out, or ended by the server): the user it answers
        // has gone, and what is on screen now is another's. Whatever came back, it is read as a
        // fault that says nothing, which only lets go of what the command waited with; a list
        // filled now would show that user's records to the next one.
        ServiceFault late;
        late.kind = ServiceFault::Kind::SessionEnded;
        late.message = QStringLiteral("the sign-in of the request has ended");
        faultQuietly(info ? *info : late);
        return;
    }
    if (info && info->kind == ServiceFault::Kind::SessionEnded && m_madeSignedIn) {
        // The first refusal of the signed-in user's session ends the sign-in; the other requests
        // of that sign-in, refused as they come in, then find it ended above.
        const std::shared_ptr<UserVO> user = VelquorModel::getInstance()->logedInUserInfo();
        // Before the sign-out builds the login screen, which takes it.
        ScreenState::loginUserId() = user ? user->userName() : QString();
        VelquorUtility::logout();
        ScreenState::loginMessage()
            = QCoreApplication::translate("VelquorCommand", SIGN_IN_ENDED.toUtf8().constData());
        faultQuietly(*info);
        return;
    }
    if (info && info->kind == ServiceFault::Kind::Untrusted) {
        showAlert(QCoreApplication::translate("VelquorCommand", SERVER_UNTRUSTED.toUtf8().constData()));
        faultQuietly(*info);
        return;
    }
    Responder::complete(reply, info);
}

void VelquorCommand::faultQuietly(const ServiceFault &info)
{
    // A command's fault may alert or write the login screen's text; neither would be true, and
    // the screen must not see the text change even for a moment.
    ObservableText &message = ScreenState::loginMessage();
    const QString said = message.value();
    const QSignalBlocker unseen(&message);
    struct Quiet
    {
        Quiet() { ++s_quiet; }
        ~Quiet() { --s_quiet; }
    } quiet;
    fault(info);
    message = said;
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
