#pragma once

#include "services/Responder.h"

#include <QString>

#include <memory>

class ReplyValue;
class UserVO;
class VelquorEvent;

// What every command meets: execute sends one request through a VelquorDeligate with
// the command as its responder; then result or fault runs once. The pending call holds
// the command, so it lives exactly until its result or fault has run.
class VelquorCommand : public Responder, public std::enable_shared_from_this<VelquorCommand>
{
public:
    VelquorCommand();

    virtual void execute(const VelquorEvent &event) = 0;

    // The connection texts: they differ only at their end, and each command quotes its own.
    static inline const QString CONNECTION_FAILED
        = QStringLiteral("Unable to connect to the server! Please check your internet connection");
    static inline const QString CONNECTION_FAILED_STOP = CONNECTION_FAILED + QStringLiteral(".");
    static inline const QString CONNECTION_FAILED_BANG = CONNECTION_FAILED + QStringLiteral(" !");
    // The success reply of every save and edit, misspelling included.
    static inline const QString SAVED = QStringLiteral("Saved sucessfully");
    // The success reply of a callback's update and of a call's feedback.
    static inline const QString UPDATED = QStringLiteral("Updated sucessfully");
    // The login screen's text once the server has ended the sign-in (its session idle or too
    // old, the user deactivated, the password replaced): no connection failed.
    static inline const QString SIGN_IN_ENDED
        = QStringLiteral("Your sign-in has ended. Please sign in again.");
    // The alert of a request never sent because the server's certificate did not verify.
    static inline const QString SERVER_UNTRUSTED
        = QStringLiteral("The server's certificate is not trusted, so nothing was sent. Please contact your "
                         "administrator.");

    // Every outcome passes here before the command's own result or fault. What is the same for
    // every command is decided here, once: the reply of a sign-in that has ended is dropped; a
    // session the server has ended ends the sign-in on this side too (as a sign-out does) and
    // says so on the login screen; an untrusted server says so in an alert. In each case the
    // command's fault still runs, to lower what it waits with, but says nothing.
    void complete(const ServiceReply *reply, const ServiceFault *info) final;

protected:
    std::shared_ptr<Responder> self() { return shared_from_this(); }

    // A reply's bare text, or the empty text when the reply is none (an XML document,
    // nothing): what an alert that shows "the reply's text" shows.
    static QString replyText(const ReplyValue &result);
    static void showAlert(const QString &message);
    // Closes the screen that sent the request, with the default transition when it is on top:
    // a user who has left it meanwhile (back, a sign-out) keeps the screen they went to, and
    // one that a reminder covered finds it gone on the way back, as after any save it closes,
    // instead of a form that still holds the entries it has saved (a second Save would store
    // them twice).
    void popTopView() const;
    // Whether the user has left the screen that sent the request (back, on to another screen,
    // a sign-out): what its reply would open or say belongs to a screen no longer shown. A
    // screen covered and then shown again is still the one that sent it.
    bool senderLeft() const;
    // Dispatches a load of one master-data kind for the signed-in user's group.
    static void reloadGroupList(const QString &eventType);
    // Whether the sign-in the command was made in has ended since (a sign-out, perhaps another
    // sign-in): its reply is no longer the signed-in user's, and a refusal of it is the server
    // ending that sign-in's session, no failed connection.
    bool signInEnded() const;
    // The connection alert of a fault, unless the request's sign-in has ended: the server then
    // refused a session that the sign-out closed, no connection failed, and nobody is left to
    // be told of it.
    void alertConnectionFailed() const;

private:
    // The view stack's entry of the active screen when the command was made: the screen whose
    // request it is. It outlives the screen's view while a push covers it, and dies with a pop.
    quint64 m_senderEntry = 0;
    // Runs the command's fault with its alerts and its login-screen text held back.
    void faultQuietly(const ServiceFault &info);

    // The signed-in user's record when the command was made; each sign-in makes a new one.
    std::weak_ptr<UserVO> m_signIn;
    // Whether anyone was signed in then: only such a request has a session to lose.
    bool m_madeSignedIn = false;
    // Above zero while a fault runs quietly.
    static inline int s_quiet = 0;
};
