/*
 * Drives the login screen with simulated key strokes and clicks, then compares what its widgets
 * show and which requests reached RecordingCommand. Each test sets up a ScreenFixture, looks
 * widgets up by object name, acts on them and reads the results; the functions ending in _data
 * supply rows for the test they are named after. Login's message and busy flag belong to the
 * class, not to a screen, so tests read and write them without an instance. QCOMPARE and QVERIFY
 * mark effects expected at once, the QTRY forms those that need the event loop to run first.
 */
#include "ScreenFixture.h"

#include "ResetAccountInfo.h"
#include "VelquorUtility.h"
#include "toolkit/SlideViewTransition.h"
#include "view/BusyDisplay.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QtTest>

class LoginTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void placeholders_data();
    void placeholders();
    void passwordIsMaskedButItsPlaceholderIsReadable();
    void signInSendsTrimmedEntries();
    void aSecondTapWhileSigningInSendsNothing();
    void signInStopsAtTheValidators_data();
    void signInStopsAtTheValidators();
    void busyDisplayFollowsTheClassLevelFlag();
    void messageOutlivesTheScreen();
    void signInStaysOnTheScreenAtDeviceSizes_data();
    void signInStaysOnTheScreenAtDeviceSizes();
    void resetEmptiesBothFields();
    void registrationSlidesIn();
    void accountInfoPopUp();
    void accountInfoPopUpFitsAPhoneHeldUpright();
    void accountInfoSend_data();
    void accountInfoSend();

private:
    // With no position given, QTest clicks the middle of the widget.
    static void clickOn(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton); }
    // Fills both fields with entries the validators accept. The focus has to come before the keys:
    // a placeholder is the field's real text, and gaining the focus is what takes it out.
    static void typeSignIn(QLineEdit *user, QLineEdit *password)
    {
        user->setFocus();
        QTest::keyClicks(user, QStringLiteral("ada"));
        password->setFocus();
        QTest::keyClicks(password, QStringLiteral("secret"));
    }
};

// "field" is the object name to look up, "placeholder" the text that field holds while nothing is
// entered.
void LoginTest::placeholders_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("placeholder");
    QTest::newRow("user ID") << QStringLiteral("userName") << QStringLiteral("UserID");
    QTest::newRow("password") << QStringLiteral("password") << QStringLiteral("Password");
}

// Follows one field through two rounds of gaining and losing the focus, first left empty, then
// with an entry. text() itself is compared, since the placeholder is kept there and not in
// QLineEdit's own placeholder property.
void LoginTest::placeholders()
{
    QFETCH(QString, field);
    QFETCH(QString, placeholder);
    ScreenFixture f;
    auto *edit = f.find<QLineEdit>(field);
    // The focus needs somewhere to go, so each row also fetches the opposite field: "password" for
    // the user ID row, "userName" for the password row.
    auto *other = f.find<QLineEdit>(
        field == QStringLiteral("userName") ? QStringLiteral("password") : QStringLiteral("userName"));
    QCOMPARE(edit->text(), placeholder);

    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), QString());
    other->setFocus();
    QTRY_COMPARE(edit->text(), placeholder); // left empty: the placeholder returns

    // "ab" is neither empty nor the placeholder, so leaving the field must not replace it and
    // coming back must not clear it.
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    other->setFocus();
    QTRY_VERIFY(!edit->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("ab"));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->text(), QStringLiteral("ab")); // an entry is not a placeholder
}

// The echo mode has to follow what the field holds: Normal for the word "Password", masked for an
// entry.
void LoginTest::passwordIsMaskedButItsPlaceholderIsReadable()
{
    ScreenFixture f;
    auto *password = f.find<QLineEdit>(QStringLiteral("password"));
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral("s3cret"));
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    // Six typed characters must show as six mask characters. The character is asked from the style
    // because it differs between platforms.
    QCOMPARE(password->displayText(),
        QString(6, QChar(char16_t(password->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter)))));
    // Emptied and left, the field gets its placeholder back. The echo mode must return to Normal
    // with it, or the word would show as eight mask characters.
    password->clear();
    f.find<QLineEdit>(QStringLiteral("userName"))->setFocus();
    QTRY_COMPARE(password->text(), QStringLiteral("Password"));
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
}

void LoginTest::signInSendsTrimmedEntries()
{
    ScreenFixture f;
    // Starting from portrait makes the landscape check further down mean something: the state has
    // to change because of the submit.
    f.app->window()->resize(800, 1280); // the device held upright
    QTRY_COMPARE(f.app->currentState(), QStringLiteral("portrait"));
    auto *user = f.find<QLineEdit>(QStringLiteral("userName"));
    auto *password = f.find<QLineEdit>(QStringLiteral("password"));
    user->setFocus();
    QTest::keyClicks(user, QStringLiteral("  ada.admin  "));
    password->setFocus();
    QTest::keyClicks(password, QStringLiteral(" pass word  "));
    clickOn(f.find(QStringLiteral("login")));

    // No waiting here: the request reaches the command within the click itself.
    QCOMPARE(RecordingCommand::events().size(), 1);
    const VelquorEvent &event = RecordingCommand::events().first();
    QCOMPARE(event.type(), VelquorEvent::LOGIN_EVENT);
    // Only the outer blanks go. "  ada.admin  " is sent as "ada.admin", while " pass word  " is
    // sent as "pass word" with its inner blank kept.
    QCOMPARE(event.userId, QStringLiteral("ada.admin"));
    QCOMPARE(event.password, QStringLiteral("pass word"));
    QVERIFY(Login::isBusyVisible());
    // Submitting turns the display to landscape.
    QTRY_COMPARE(f.app->currentState(), QStringLiteral("landscape"));
    // What was typed stays in the fields while the request is under way.
    QCOMPARE(user->text(), QStringLiteral("  ada.admin  "));
}

// The busy flag acts as the lock. The first tap raises it, further attempts are dropped while it
// is up, and lowering it lets the next one through.
void LoginTest::aSecondTapWhileSigningInSendsNothing()
{
    ScreenFixture f;
    auto *user = f.find<QLineEdit>(QStringLiteral("userName"));
    auto *password = f.find<QLineEdit>(QStringLiteral("password"));
    typeSignIn(user, password);
    // A double tap, then Enter: one sign-in is under way, so one request goes.
    clickOn(f.find(QStringLiteral("login")));
    clickOn(f.find(QStringLiteral("login")));
    QTest::keyClick(password, Qt::Key_Return);
    QCOMPARE(RecordingCommand::events().size(), 1);

    // Once its reply has come (the command lowers the flag), the next tap signs in again.
    Login::isBusyVisible() = false;
    // The fields still hold "ada" and "secret", so the validators pass again. The list keeps the
    // first event, which makes the total two.
    clickOn(f.find(QStringLiteral("login")));
    QCOMPARE(RecordingCommand::events().size(), 2);
}

// "markedFields" lists the object names of the fields a refusal must mark; a field not listed must
// stay unmarked.
void LoginTest::signInStopsAtTheValidators_data()
{
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QStringList>("markedFields");
    // Empty means "left untouched": the field shows only its placeholder. Both validators
    // run, so both fields are marked when both are refused.
    QTest::newRow("nothing entered") << QString() << QString()
                                     << QStringList{QStringLiteral("userName"), QStringLiteral("password")};
    QTest::newRow("no user ID") << QString() << QStringLiteral("secret")
                                << QStringList{QStringLiteral("userName")};
    QTest::newRow("no password") << QStringLiteral("ada") << QString()
                                 << QStringList{QStringLiteral("password")};
    // Three typed blanks count as no entry, so the check has to look at the trimmed text.
    QTest::newRow("blank user ID") << QStringLiteral("   ") << QStringLiteral("secret")
                                   << QStringList{QStringLiteral("userName")};
}

void LoginTest::signInStopsAtTheValidators()
{
    QFETCH(QString, userId);
    QFETCH(QString, password);
    QFETCH(QStringList, markedFields);
    ScreenFixture f;
    // An empty column skips the field altogether, without even giving it the focus. Its
    // placeholder then stays in text(), which shows that "UserID" or "Password" is not taken for
    // an entry.
    for (const auto &[name, text] :
        {std::pair{QStringLiteral("userName"), userId}, std::pair{QStringLiteral("password"), password}}) {
        if (text.isEmpty())
            continue;
        auto *edit = f.find<QLineEdit>(name);
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }
    clickOn(f.find(QStringLiteral("login")));

    QVERIFY(RecordingCommand::events().isEmpty());
    // A refused attempt must leave the flag down. No request went out, so no reply would come to
    // lower it, and the next tap would be ignored.
    QVERIFY(!Login::isBusyVisible());
    // Both fields are checked in each row, the accepted one too. For "no user ID", userName has
    // the mark and a tool tip, while password has neither.
    for (const QString &name : {QStringLiteral("userName"), QStringLiteral("password")}) {
        auto *edit = f.find<QLineEdit>(name);
        // A property that was never set reads as false, so an untouched field counts as unmarked.
        QCOMPARE(edit->property("invalid").toBool(), markedFields.contains(name));
        QCOMPARE(edit->toolTip().isEmpty(), !markedFields.contains(name));
    }
}

// The flag outlives a screen and an earlier test may have left it raised, so it is lowered before
// the fixture builds one.
void LoginTest::busyDisplayFollowsTheClassLevelFlag()
{
    Login::isBusyVisible() = false;
    ScreenFixture f;
    auto *busy = f.find<BusyDisplay>(QStringLiteral("busyDisplay"));
    QVERIFY(!busy->isVisible());
    Login::isBusyVisible() = true;
    // The assignment alone must show the display, with no event loop run in between.
    QVERIFY(busy->isVisible());
    Login::isBusyVisible() = false; // what the sign-in command does on a reply or a failure
    QVERIFY(!busy->isVisible());
}

// Checks both ways a text reaches the label: a login screen built after the text was set has to
// pick it up, and one already showing has to follow a later change.
void LoginTest::messageOutlivesTheScreen()
{
    ScreenFixture f;
    f.navigator()->pushView<CompanySuperAccount>();
    // A command leaves its text while the login screen is covered (and so destroyed).
    Login::message()
        = QStringLiteral("Unable to connect to the server! Please check your internet connection");
    f.navigator()->popToFirstView();
    // The label is looked up again on each try, because the login screen that comes back is a new
    // one with a label of its own.
    QTRY_COMPARE(f.find<QLabel>(QStringLiteral("message"))->text(),
        QStringLiteral("Unable to connect to the server! Please check your internet connection"));
    Login::message() = QStringLiteral("Invalid User ID and Password !");
    QCOMPARE(
        f.find<QLabel>(QStringLiteral("message"))->text(), QStringLiteral("Invalid User ID and Password !"));
}

void LoginTest::signInStaysOnTheScreenAtDeviceSizes_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("tablet") << QSize(1280, 800);
    QTest::newRow("tablet upright") << QSize(800, 1280);
    QTest::newRow("phone upright") << QSize(360, 640);
    QTest::newRow("tall phone upright") << QSize(412, 915);
    QTest::newRow("phone on its side") << QSize(640, 360);
}

void LoginTest::signInStaysOnTheScreenAtDeviceSizes()
{
    QFETCH(QSize, window);
    ScreenFixture f;
    f.app->window()->resize(window);
    // Positions are measured only once the view fills the navigator again; before that they would
    // belong to the layout of the old size.
    QTRY_COMPARE(f.active()->size(), f.navigator()->size());
    // The text is set before measuring because it takes room in the card and is itself one of the
    // widgets checked.
    Login::message() = QStringLiteral("Invalid User ID and Password !");
    // Each field and button whole and across from the user, its text not cut: a screen too
    // short for the card scrolls it up and down, never sideways.
    auto *scroll = f.find<QWidget>(QStringLiteral("formScroll"));
    // Starts at (0, 0) because the widgets are mapped into the scroll area's own coordinates.
    const QRect shown(QPoint(0, 0), scroll->size());
    for (const char *name : {"userName", "password", "resetLogin", "login", "message"}) {
        QWidget *widget = f.find(QString::fromLatin1(name));
        const QRect at(widget->mapTo(scroll, QPoint(0, 0)), widget->size());
        // QRect::right() is left + width - 1, hence the strict comparison. In an area 360 wide, a
        // widget at 20 with width 340 ends at 359 and just fits.
        QTRY_VERIFY2(at.left() >= 0 && at.right() < shown.width(), name);
        // The size hint is the least width the widget asks for to show its content. The name is
        // passed along so that a failure tells which widget it was.
        QVERIFY2(widget->width() >= widget->minimumSizeHint().width(), name);
    }
    auto *message = f.find<QLabel>(QStringLiteral("message"));
    // heightForWidth() gives the height the text needs once wrapped to the label's present width;
    // a lower label would cut off lines.
    QVERIFY(message->height() >= message->heightForWidth(message->width()));
}

// Right after the reset both fields are empty and do not show their placeholders. The user ID gets
// its placeholder back only when it next loses the focus, which the two setFocus() calls bring
// about.
void LoginTest::resetEmptiesBothFields()
{
    ScreenFixture f;
    auto *user = f.find<QLineEdit>(QStringLiteral("userName"));
    auto *password = f.find<QLineEdit>(QStringLiteral("password"));
    typeSignIn(user, password);
    clickOn(f.find(QStringLiteral("resetLogin")));
    QCOMPARE(user->text(), QString());
    QCOMPARE(password->text(), QString());
    user->setFocus();
    password->setFocus();
    QTRY_COMPARE(user->text(), QStringLiteral("UserID"));
}

// Looks at the moment just after the click, while the slide is still running. The new view is
// already the active one, it was given no data, and input is held back meanwhile.
void LoginTest::registrationSlidesIn()
{
    ScreenFixture f;
    clickOn(f.find(QStringLiteral("createAccountButton")));
    QVERIFY(qobject_cast<CompanySuperAccount *>(f.active()));
    QVERIFY(f.active()->data().isNull());
    QVERIFY(VelquorUtility::getSlideViewTransition()->isPlaying());
    QVERIFY(f.navigator()->isInputSuspended());
}

// Takes one pop-up through opening, a repeated call, cancelling and reopening. The same popUp and
// email pointers serve throughout, so closing must hide the pop-up and not destroy it.
void LoginTest::accountInfoPopUp()
{
    ScreenFixture f;
    // With both fields filled, a tap on "login" that got past the modal pop-up would send an
    // event. With empty fields the validators would stop it and hide that.
    for (const char *name : {"userName", "password"}) {
        auto *edit = f.find<QLineEdit>(QString::fromLatin1(name));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("ada"));
    }
    Login::message() = QStringLiteral("Invalid User ID and Password !");
    clickOn(f.find(QStringLiteral("resetLoginCredentialsButton")));

    auto *popUp = f.app->window()->findChild<ResetAccountInfo *>();
    QVERIFY(popUp && popUp->isOpen());
    QVERIFY(popUp->isModal());
    // Opening the pop-up clears the message left from the last sign-in.
    QCOMPARE(Login::message().value(), QString());
    QCOMPARE(popUp->size(), QSize(523, 300));
    // Going through global coordinates gives the offset from the login screen whatever the
    // pop-up's parent is.
    const QPoint topLeft = popUp->mapToGlobal(QPoint(0, 0)) - f.active()->mapToGlobal(QPoint(0, 0));
    QCOMPARE(topLeft.y(), 50);
    // At the logo's horizontal position, as far as the screen's width allows.
    const int logoX = f.find(QStringLiteral("loginImage"))->mapTo(f.active(), QPoint(0, 0)).x();
    // On a screen 1000 wide with the logo at 600, the pop-up would start at 477, so that its right
    // edge ends at 1000.
    QCOMPARE(topLeft.x(), qMin(logoX, f.active()->width() - 523));

    // Pressed again while open: nothing happens, the address typed so far stays.
    auto *email = popUp->findChild<QLineEdit *>(QStringLiteral("emailID"));
    email->setFocus();
    QTest::keyClicks(email, QStringLiteral("ada@"));
    // The slot is called by name because the button behind the modal pop-up cannot be tapped now.
    QMetaObject::invokeMethod(f.active(), "resetLoginCredentials");
    QCOMPARE(email->text(), QStringLiteral("ada@"));

    // Modal: the screen behind takes no tap until the pop-up closes, and no tap closes it.
    clickOn(f.find(QStringLiteral("login")));
    clickOn(f.find(QStringLiteral("createAccountButton")));
    QVERIFY(popUp->isOpen());
    QVERIFY(RecordingCommand::events().isEmpty());
    QVERIFY(qobject_cast<Login *>(f.active()));

    clickOn(popUp->findChild<QPushButton *>(QStringLiteral("cancelBtn")));
    QVERIFY(!popUp->isOpen());
    QVERIFY(RecordingCommand::events().isEmpty());

    // Opened again: an empty address field.
    clickOn(f.find(QStringLiteral("resetLoginCredentialsButton")));
    QVERIFY(popUp->isOpen());
    QCOMPARE(email->text(), QString());

    // A refused address is marked; the next opening starts without the mark of the last.
    QTest::keyClicks(email, QStringLiteral("ada.example.com"));
    clickOn(popUp->findChild<QPushButton *>(QStringLiteral("sendInfoBtn")));
    // "ada.example.com" has no @ sign and is refused, which leaves a text, a mark and a tool tip
    // for the next opening to remove.
    QVERIFY(email->property("invalid").toBool());
    clickOn(popUp->findChild<QPushButton *>(QStringLiteral("cancelBtn")));
    clickOn(f.find(QStringLiteral("resetLoginCredentialsButton")));
    QCOMPARE(email->text(), QString());
    QVERIFY(!email->property("invalid").toBool());
    QCOMPARE(email->toolTip(), QString());
    // Sending it empty is refused and marked again.
    clickOn(popUp->findChild<QPushButton *>(QStringLiteral("sendInfoBtn")));
    QVERIFY(popUp->isOpen());
    QVERIFY(email->property("invalid").toBool());
    QVERIFY(RecordingCommand::events().isEmpty());
}

// The usual width of 523 does not fit into 360, so the pop-up has to shrink and its send button
// has to move along with it.
void LoginTest::accountInfoPopUpFitsAPhoneHeldUpright()
{
    ScreenFixture f;
    f.app->window()->resize(360, 640);
    QTRY_COMPARE(f.active()->width(), 360);
    clickOn(f.find(QStringLiteral("resetLoginCredentialsButton")));
    auto *popUp = f.app->window()->findChild<ResetAccountInfo *>();
    QVERIFY(popUp && popUp->isOpen());
    // Its send button on the screen, within reach, whole.
    const QRect window = f.app->window()->rect();
    QWidget *send = popUp->findChild<QWidget *>(QStringLiteral("sendInfoBtn"));
    // The button's place is worked out again on each try, so the check can wait for the layout to
    // finish.
    QTRY_VERIFY(window.contains(QRect(send->mapTo(f.app->window(), QPoint(0, 0)), send->size())));
    QVERIFY(send->width() >= send->minimumSizeHint().width());
    QVERIFY(window.contains(popUp->geometry()));
    // Turned to a tablet's width, it has its own size again.
    f.app->window()->resize(1280, 800);
    QTRY_COMPARE(popUp->size(), QSize(ResetAccountInfo::popUpWidth, ResetAccountInfo::popUpHeight));
}

void LoginTest::accountInfoSend_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("sent");
    QTest::newRow("address kept as typed") << QStringLiteral(" ada@example.com ") << true;
    QTest::newRow("no address") << QString() << false;
    QTest::newRow("not an address") << QStringLiteral("ada.example.com") << false;
}

// One body covers both outcomes. An accepted address closes the pop-up and sends one event; a
// refused one keeps it open, marks the field and sends none.
void LoginTest::accountInfoSend()
{
    QFETCH(QString, typed);
    QFETCH(bool, sent);
    ScreenFixture f;
    clickOn(f.find(QStringLiteral("resetLoginCredentialsButton")));
    auto *popUp = f.app->window()->findChild<ResetAccountInfo *>();
    auto *email = popUp->findChild<QLineEdit *>(QStringLiteral("emailID"));
    email->setFocus();
    QTest::keyClicks(email, typed);
    clickOn(popUp->findChild<QPushButton *>(QStringLiteral("sendInfoBtn")));

    QCOMPARE(popUp->isOpen(), !sent);
    QCOMPARE(RecordingCommand::events().size(), sent ? 1 : 0);
    if (sent) {
        QCOMPARE(RecordingCommand::events().first().type(), VelquorEvent::SEND_ACCOUNT_INFO_EVENT);
        QCOMPARE(RecordingCommand::events().first().accountInfoEmail, typed);
    } else {
        QVERIFY(email->property("invalid").toBool());
    }
    QVERIFY(!Login::isBusyVisible()); // no busy display for this request
}

// The class is declared in a .cpp file, so the moc output has to be included below it, or its
// meta-object would be missing at link time.
QTEST_MAIN(LoginTest)
#include "tst_login.moc"
