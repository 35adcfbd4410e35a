#pragma once

#include <QString>
#include <QStringView>

#include <functional>

class ObservableFlag;
class ObservableText;

// What commands do to the screens above them, without a screen's header: the busy flag of
// each screen class, the login screen's message line, and the pop-ups a reply opens. A
// screen's own accessor (Login::isBusyVisible(), Login::message()) is the same value; the
// pop-ups are registered with the screens (view/Screens.cpp).
class ScreenState
{
public:
    // The busy flag of the screen class of that name (as its staticMetaObject spells it);
    // the same object for every call with that name. `initial` is its value when this call
    // is the first.
    static ObservableFlag &busy(QStringView screenClass, bool initial = false);
    // Whether a record that a form of this class sent is still on its way, for forms that
    // wait for their reply without a busy display: raised by the form as it sends, lowered by
    // the save command's reply or fault. The form sends nothing more meanwhile, so a second
    // tap of save cannot send the record twice.
    static ObservableFlag &awaitingReply(QStringView screenClass);
    // The message line of the login screen; it keeps its text while the user is signed in.
    static ObservableText &loginMessage();
    // The user ID the login screen puts in its field the next time it is built, then forgets:
    // that of a sign-in the server ended, so signing in again takes only the password.
    static QString &loginUserId();

    // Pop-ups by class name: registering a name again replaces its opener; opening a name
    // that is not registered does nothing and answers false.
    static void registerPopUp(QStringView popUpClass, std::function<void()> open);
    static bool openPopUp(QStringView popUpClass);

    ScreenState() = delete;
};
