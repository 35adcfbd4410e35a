/*
 * Drives alerts, callouts and a confirmation question through a real window with simulated clicks,
 * touches and focus changes, then checks their size, place, text and answers. For every test row,
 * init() builds a fresh ViewNavigator holding one FormView and hands it to VelquorModel as the
 * current view; cleanup() takes both away again. Alerts are reached through the static MobileAlert
 * calls, so one object can serve several messages, while callouts are locals owned by the test
 * that opens them. Widgets inside the pop-ups are looked up by object name, which ties the tests
 * to those names. Checks that depend on a later layout pass use the QTRY_ macros, and the rest
 * expect the effect at once.
 */
#include "model/VelquorModel.h"
#include "resources/VelquorResources.h"
#include "toolkit/BusyIndicator.h"
#include "toolkit/PopUp.h"
#include "toolkit/Theme.h"
#include "toolkit/View.h"
#include "toolkit/ViewNavigator.h"
#include "toolkit/core/ObservableFlag.h"
#include "util/AlertPopUp.h"
#include "util/MobileAlert.h"
#include "util/VelquorCallout.h"
#include "util/VelquorConfirmationCallout.h"
#include "view/BusyDisplay.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A screen with a field, a pick list stand-in and a button, like the forms.
class FormView : public View
{
    Q_OBJECT
public:
    // One flag shared by every FormView, so raising it affects all screens alive at that moment
    // and its value outlasts a test. That is why init() lowers it before it builds a screen.
    static inline ObservableFlag isBusyVisible{false};
    // Counts the clicks that reach the Save button, which shows whether a pop-up lets input
    // through to the screen beneath it.
    int taps = 0;

protected:
    // The object names given here are what find() searches for, so renaming one makes the lookups
    // return null. The two line edits let a test anchor a callout on one and move the focus to the
    // other.
    void createChildren() override
    {
        setTitle(QStringLiteral("Form"));
        auto *layout = new QVBoxLayout(content());
        auto *field = new QLineEdit(content());
        field->setObjectName(QStringLiteral("field"));
        auto *contact = new QLineEdit(content());
        contact->setObjectName(QStringLiteral("contact"));
        auto *button = new QPushButton(QStringLiteral("Save"), content());
        button->setObjectName(QStringLiteral("save"));
        connect(button, &QPushButton::clicked, this, [this] { ++taps; });
        layout->addWidget(field);
        layout->addWidget(contact);
        layout->addWidget(button);
        // Takes up the spare height so that the controls stay together at the top, which leaves
        // room below the contact field for a callout that opens under it.
        layout->addStretch();
        // No pointer is kept: the display gets this view as its owner and is found again later
        // under the name busyDisplay.
        new BusyDisplay(isBusyVisible, this);
    }
};

// The program's own look, whose buttons are wide and tall, for as long as it lives.
class ProgramLook
{
public:
    // The old sheet is copied in the initialiser list, before the body replaces it. The sheet
    // belongs to the whole application, so without the destructor every later test would run with
    // the program's look. As a local object it also restores the sheet when a failed QVERIFY
    // returns early.
    ProgramLook() : m_before(qApp->styleSheet()) { qApp->setStyleSheet(VelquorResources::styleSheet()); }
    ~ProgramLook() { qApp->setStyleSheet(m_before); }

private:
    QString m_before;
};

// Searches all descendants, not just direct children, and matches both the type and the object
// name. It gives null when either differs, and callers use the result unchecked, so a wrong name
// ends in a crash rather than a failed check.
template <class T> T *find(QWidget *in, const char *name)
{
    return in->findChild<T *>(QString::fromLatin1(name));
}
} // namespace

// Qt Test runs each private slot as a test, except init(), cleanup() and the slots ending in
// _data. A _data slot supplies the rows for the test of the same name, and init() and cleanup()
// run around each row, so no row inherits the window of the one before.
class TestAlerts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The model is a singleton that outlives each test, so it is reset before anything new is
        // built on it.
        VelquorModel::getInstance()->resetToInitialState();
        FormView::isBusyVisible = false;
        navigator = new ViewNavigator;
        navigator->resize(1024, 600);
        navigator->setAttribute(Qt::WA_AcceptTouchEvents); // as the program's window does
        navigator->pushView<FormView>();
        navigator->show();
        // Geometry and focus are only meaningful once the window is on screen. If it is not
        // exposed in time, init() fails and the test body is not run.
        QVERIFY(QTest::qWaitForWindowExposed(navigator));
        VelquorModel::getInstance()->setCurrentView(navigator);
        // The cast holds because the only view pushed so far is a FormView. The pointer stays on
        // this first screen even when a test pushes another, so tests that need the top screen ask
        // for activeView().
        view = static_cast<FormView *>(navigator->activeView());
    }
    void cleanup()
    {
        // The model lets go of the window before it is deleted, so it is not left holding a
        // pointer to a destroyed navigator.
        VelquorModel::getInstance()->setCurrentView(nullptr);
        delete navigator;
    }

    void oneAlertAtATime()
    {
        MobileAlert::openAlertBox(QStringLiteral("Saved sucessfully"));
        // The same pointer is used for all three messages below, so the test also relies on the
        // alert being reused, not rebuilt, while its window lives.
        AlertPopUp *alert = MobileAlert::alertPopUp();
        QVERIFY(alert->isVisible());
        QCOMPARE(alert->size(), QSize(300, 200));
        // The screen's rectangle is mapped into the navigator's coordinates so that it can be
        // compared with the alert's geometry.
        const QRect screen(view->mapTo(navigator, QPoint(0, 0)), view->size());
        QCOMPARE(alert->geometry().center(), screen.center());
        QCOMPARE(find<QLabel>(alert, "alertText")->text(), QStringLiteral("Saved sucessfully"));

        MobileAlert::openAlertBox(QStringLiteral("Unable to connect to the server!"));
        QCOMPARE(alert->alertMessage(), QStringLiteral("Saved sucessfully")); // dropped

        // Not modal: the screen still takes taps.
        QTest::mouseClick(find<QPushButton>(view, "save"), Qt::LeftButton);
        QCOMPARE(view->taps, 1);
        QVERIFY(alert->isOpen());

        QTest::mouseClick(find<QPushButton>(alert, "okButton"), Qt::LeftButton);
        QVERIFY(!alert->isVisible());
        // The earlier alert has been closed by its button, so this message is accepted, unlike the
        // second one. It is then closed through the other control, which covers both ways out.
        MobileAlert::openAlertBox(QStringLiteral("Updated sucessfully"));
        QCOMPARE(find<QLabel>(alert, "alertText")->text(), QStringLiteral("Updated sucessfully"));
        QTest::mouseClick(find<QToolButton>(alert, "closeButton"), Qt::LeftButton);
        QVERIFY(!alert->isOpen());
    }

    void aLongMessageScrollsInsideTheAlert()
    {
        // 38 characters repeated 30 times make 1140, far more than a 300 by 200 alert can show at
        // once.
        const QString longText = QStringLiteral("The server could not save the record. ").repeated(30);
        MobileAlert::openAlertBox(longText);
        AlertPopUp *alert = MobileAlert::alertPopUp();
        QCOMPARE(alert->size(), QSize(300, 200));
        auto *area = find<QScrollArea>(alert, "alertTextArea");
        // A maximum above zero means the text is taller than the visible area. The range is worked
        // out during layout, hence the retry.
        QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
        // The button stays inside the alert, below the text.
        const QRect ok = find<QPushButton>(alert, "okButton")->geometry();
        QVERIFY(alert->rect().contains(ok));
        // QRect::bottom() is the last row inside the rectangle, so a button placed directly below
        // the area has a top of bottom() + 1 and passes.
        QVERIFY(ok.top() >= area->geometry().bottom());
        QTest::mouseClick(find<QPushButton>(alert, "okButton"), Qt::LeftButton);
        QVERIFY(!alert->isOpen());
    }

    void alertFollowsTheActiveScreen()
    {
        // A second screen is needed so that the alert's owner can be popped while the window
        // itself stays.
        navigator->pushView<FormView>();
        navigator->finishTransition();
        MobileAlert::openAlertBox(QStringLiteral("First"));
        AlertPopUp *alert = MobileAlert::alertPopUp();
        QCOMPARE(alert->owner(), navigator->activeView());
        // The screen underneath goes; the alert stays until the user closes it.
        navigator->popView();
        navigator->finishTransition();
        // Deletes scheduled with deleteLater() would otherwise wait for the event loop. Forcing
        // them here makes sure that a popped screen waiting for deletion is really gone before the
        // alert is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(alert->isVisible());
        alert->closePopUp();

        // A window that goes takes its alert along; the next message gets a new one.
        delete navigator;
        // Cleared at once so that cleanup() would not delete the window twice if the test stopped
        // here. Further down the new window is stored in the same member, which lets cleanup()
        // delete that one.
        navigator = nullptr;
        auto *again = new ViewNavigator;
        again->resize(800, 480);
        again->pushView<FormView>();
        again->show();
        // The model was last given the window that has just been deleted, so it has to be pointed
        // at the new one before the next message is opened.
        VelquorModel::getInstance()->setCurrentView(again);
        navigator = again;
        MobileAlert::openAlertBox(QStringLiteral("Second"));
        QVERIFY(MobileAlert::alertPopUp()->isVisible());
        QCOMPARE(MobileAlert::alertPopUp()->alertMessage(), QStringLiteral("Second"));
        MobileAlert::alertPopUp()->closePopUp();
    }

    // An alert left open as the user moves on (the saved alert over a list they leave), then
    // the device turned upright: the alert, whose screen has gone, is still whole in the
    // window, in its middle, its button within reach.
    void anAlertWhoseScreenWentFollowsTheTurnedWindow()
    {
        navigator->pushView<FormView>();
        navigator->finishTransition();
        MobileAlert::openAlertBox(QStringLiteral("Record updated sucessfully !"));
        AlertPopUp *alert = MobileAlert::alertPopUp();
        navigator->popView();
        navigator->finishTransition();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // In the 1024 by 600 window a centred alert spans x from 362 to 661, which passes the
        // right edge of the turned window at 599. Only an alert that moves, to x 150 and y 412,
        // passes both checks below.
        navigator->resize(600, 1024);
        QTRY_VERIFY(navigator->rect().contains(alert->geometry()));
        QTRY_COMPARE(alert->geometry().center(), navigator->rect().center());
        alert->closePopUp();
    }

    void anAlertRaisedWhileItsScreenSlidesInEndsCentred_data()
    {
        QTest::addColumn<bool>("pop");
        // A save's alert comes as its form is popped, the screen below sliding back in;
        // a sign-in's as the home screen slides in over the sign-in screen.
        QTest::newRow("a pop") << true;
        QTest::newRow("a push") << false;
    }
    void anAlertRaisedWhileItsScreenSlidesInEndsCentred()
    {
        QFETCH(bool, pop);
        if (pop) {
            navigator->pushView<FormView>();
            navigator->finishTransition();
            // The transition is deliberately left running here, unlike the push above, which is
            // finished first so that the pop starts from a settled screen.
            navigator->popView();
        } else {
            navigator->pushView<FormView>();
        }
        // Guards the point of the test: with no slide in progress, the alert would be centred on a
        // screen already at rest and the checks below would prove nothing.
        QVERIFY(navigator->isTransitionPlaying());
        MobileAlert::openAlertBox(QStringLiteral("Callback Added sucessfully !"));
        AlertPopUp *alert = MobileAlert::alertPopUp();
        QVERIFY(alert->isVisible());
        // Ends the slide at once. The alert must then belong to the screen that has arrived and be
        // centred in the window, not where the screen was when the alert opened.
        navigator->finishTransition();
        QCOMPARE(alert->owner(), navigator->activeView());
        QTRY_COMPARE(alert->geometry().center(), navigator->rect().center());
        alert->closePopUp();
    }

    void calloutWarnsNextToItsControlUntilFocusLeaves()
    {
        VelquorCallout callout(view);
        auto *contact = find<QLineEdit>(view, "contact");
        callout.openOn(contact);
        callout.setMessage(QStringLiteral("Anna Berg is registred for do not disturb !"));
        callout.displayArea()->setStyleSheet(QStringLiteral("color: red;"));
        QVERIFY(callout.isVisible());
        QCOMPARE(
            callout.displayArea()->text(), QStringLiteral("Anna Berg is registred for do not disturb !"));
        // An upward arrow means that the callout lies below the field. The tip is then expected at
        // the field's own height, the first row under its bottom edge.
        QCOMPARE(callout.arrowDirection(), Callout::ArrowUp);
        const QPoint tip = callout.mapTo(navigator, callout.arrowTip());
        QCOMPARE(tip.y(), contact->mapTo(navigator, QPoint(0, contact->height())).y());

        // Focus moves to the other line edit. The next check has no retry, so the callout must
        // close during the focus change itself.
        find<QLineEdit>(view, "field")->setFocus();
        QVERIFY(!callout.isOpen());
    }

    // The commit column is true for No as well as Yes: it tells that a button ended the question,
    // not which one. Code that deletes on commit alone would therefore delete on No. Leaving the
    // question without an answer gives false and a null answer.
    void onlyYesIsConsent_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("commit");
        QTest::newRow("yes") << "yesButton"
                             << "Yes" << true;
        QTest::newRow("touch ending on yes") << "touch yesButton"
                                             << "Yes" << true;
        QTest::newRow("no") << "noButton"
                            << "No" << true;
        QTest::newRow("tap outside") << "outside" << QString() << false;
        QTest::newRow("focus elsewhere") << "focus" << QString() << false;
    }
    void onlyYesIsConsent()
    {
        QFETCH(QString, how);
        QFETCH(QString, answer);
        QFETCH(bool, commit);
        VelquorConfirmationCallout confirm(view);
        int deletes = 0;
        // Reads the answer from inside the closed signal, as a caller would, so the answer must
        // already be set when the signal is sent.
        connect(&confirm, &PopUp::closed, this, [&] {
            if (confirm.isConfirmed() == QStringLiteral("Yes"))
                ++deletes;
        });
        QSignalSpy closed(&confirm, &PopUp::closed);
        confirm.openOn(view);
        confirm.setMessage(QStringLiteral("Are you sure want to delete  user -Anna ?"));
        QCOMPARE(confirm.size(), QSize(300, 200));
        QCOMPARE(find<QLabel>(&confirm, "confirmationText")->text(), confirm.message());
        QCOMPARE(confirm.geometry().center().x(), view->mapTo(navigator, view->rect().center()).x());

        if (how == "outside")
            QTest::mouseClick(find<QPushButton>(view, "save"), Qt::LeftButton);
        else if (how == "focus")
            find<QLineEdit>(view, "field")->setFocus();
        else if (how.startsWith("touch ")) {
            // The device reports touch points, not mouse clicks.
            auto *button = find<QPushButton>(&confirm, how.mid(6).toLatin1().constData());
            // The touch is sent to the window, not to the button, so the button's centre is mapped
            // into window coordinates. Press and release share the point and make up one tap.
            const QPoint at = button->mapTo(navigator, button->rect().center());
            // Each touchEvent() statement sends its points when the temporary sequence is
            // destroyed at the end of the statement. Splitting press and release in two is what
            // allows a check between them.
            QTest::touchEvent(navigator, touchScreen).press(0, at);
            QVERIFY(confirm.isOpen()); // the touch has not ended yet
            QTest::touchEvent(navigator, touchScreen).release(0, at);
        } else
            QTest::mouseClick(find<QPushButton>(&confirm, how.toLatin1().constData()), Qt::LeftButton);

        QVERIFY(!confirm.isOpen());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed.first().at(0).toBool(), commit);
        QCOMPARE(confirm.isConfirmed(), answer);
        // QCOMPARE treats a null and an empty QString as equal, so the null state, which stands
        // for no answer, is compared separately.
        QCOMPARE(confirm.isConfirmed().isNull(), answer.isNull());
        QCOMPARE(confirm.isConsent(), answer == "Yes");
        QCOMPARE(deletes, answer == "Yes" ? 1 : 0);
    }

    void bothAnswersFitInsideTheQuestion_data()
    {
        QTest::addColumn<QString>("anchor"); // the screen itself, or a field it points at
        QTest::addColumn<QString>("question");
        QTest::newRow("on the screen") << ""
                                       << "Are you sure want to delete  Employee -Anna Meyer ?";
        QTest::newRow("on a field, a long name")
            << "field"
            << "Are you sure want to delete  comapny-Northwind Traders International Holdings Group Ltd ?";
    }
    void bothAnswersFitInsideTheQuestion()
    {
        QFETCH(QString, anchor);
        QFETCH(QString, question);
        // Declared before the callout, so it is destroyed after it and the program's look covers
        // the callout's whole life. The larger buttons of that look make the fit harder.
        ProgramLook look;
        VelquorConfirmationCallout confirm(view);
        confirm.openOn(anchor.isEmpty() ? static_cast<QWidget *>(view) : find<QWidget>(view, "field"));
        confirm.setMessage(question);
        QCOMPARE(confirm.size(), QSize(300, 200));
        QCOMPARE(confirm.arrowDirection() != Callout::NoArrow, !anchor.isEmpty());

        // Inside the bubble, not under its arrow; apart; large enough for a finger.
        const QRect body = confirm.contentsRect();
        const QRect yes = find<QPushButton>(&confirm, "yesButton")->geometry();
        const QRect no = find<QPushButton>(&confirm, "noButton")->geometry();
        const QRect text = find<QScrollArea>(&confirm, "confirmationTextArea")->geometry();
        for (const QRect &part : {yes, no, text})
            QVERIFY2(body.contains(part),
                qPrintable(QStringLiteral("%1,%2 %3x%4")
                               .arg(part.x())
                               .arg(part.y())
                               .arg(part.width())
                               .arg(part.height())));
        // Yes sits to the left of No with no shared column, since right() is the last column
        // inside the rectangle.
        QVERIFY(yes.right() < no.left());
        QVERIFY(!text.intersects(yes) && !text.intersects(no));
        for (const QRect &button : {yes, no})
            QVERIFY(button.height() >= VelquorConfirmationCallout::minimumButtonHeight);
        // The question wraps inside the callout: nothing of it is cut at the side.
        QLabel *label = find<QLabel>(&confirm, "confirmationText");
        // A label wider than its scroll area would run past the side, so this width check is what
        // proves that the long name wraps.
        QVERIFY(label->width() <= text.width());
    }

    void alertControlsAreFingerSized()
    {
        ProgramLook look;
        // A refusal of five lines, as the server writes them, is read whole without scrolling.
        MobileAlert::openAlertBox(
            QStringLiteral("An account for nora@northwind.example already exists. Please "
                           "use another primary e-mail address, or recover the account's "
                           "password."));
        AlertPopUp *alert = MobileAlert::alertPopUp();
        QCOMPARE(alert->size(), QSize(300, 200));
        QTRY_VERIFY(find<QLabel>(alert, "alertText")->isVisible());
        // A maximum of zero means there is nothing to scroll to, the opposite of what the long
        // message test expects.
        QCOMPARE(find<QScrollArea>(alert, "alertTextArea")->verticalScrollBar()->maximum(), 0);
        QWidget *ok = find<QPushButton>(alert, "okButton");
        QWidget *close = find<QToolButton>(alert, "closeButton");
        QVERIFY(ok->height() >= Theme::minimumTargetSize);
        QVERIFY(close->height() >= Theme::minimumTargetSize && close->width() >= Theme::minimumTargetSize);
        for (QWidget *button : {ok, close})
            QVERIFY(alert->rect().contains(QRect(button->mapTo(alert, QPoint(0, 0)), button->size())));
        alert->closePopUp();
    }

    void anAnswerBelongsToOneOpening()
    {
        VelquorConfirmationCallout confirm(view);
        int deletes = 0;
        // isConsent() adds 1 or 0 on each closing. The count goes to 1 after Yes and must stay
        // there after the tap outside; an answer kept from the first opening would make it 2.
        connect(&confirm, &PopUp::closed, this, [&] { deletes += confirm.isConsent(); });
        confirm.openOn(view);
        QTest::mouseClick(find<QPushButton>(&confirm, "yesButton"), Qt::LeftButton);
        QCOMPARE(deletes, 1);
        confirm.openOn(view);
        // Checked before anything is pressed, so it is openOn() that must clear the old answer,
        // not the next closing.
        QVERIFY(confirm.isConfirmed().isNull());
        QTest::mouseClick(find<QPushButton>(view, "save"), Qt::LeftButton); // tap outside
        QCOMPARE(deletes, 1);
        QVERIFY(confirm.isConfirmed().isNull());
    }

    // Names come from records other users typed: whatever they hold is shown as it is, never
    // read as markup (an <img> would have the label load whatever file it names).
    void messagesShowTheirTextsAsTheyAre_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("message");
        QTest::newRow("alert") << "alert"
                               << "The user name <b>ann</b> is already taken.";
        QTest::newRow("do-not-disturb callout") << "callout"
                                                << "<i>Anna</i> Berg is registred for do not disturb !";
        QTest::newRow("delete question") << "question"
                                         << "Are you sure want to delete  user -<img src=\"x.png\">Ann ?";
        // Read as markup, the entities would turn into bare angle brackets and an ampersand, so
        // this row catches decoding even where there is no tag to notice.
        QTest::newRow("an entity") << "alert"
                                   << "Sent to &lt;ann&gt; &amp; co";
    }
    void messagesShowTheirTextsAsTheyAre()
    {
        QFETCH(QString, where);
        QFETCH(QString, message);
        VelquorCallout callout(view);
        VelquorConfirmationCallout confirm(view);
        QLabel *label = nullptr;
        if (where == "alert") {
            MobileAlert::openAlertBox(message);
            label = find<QLabel>(MobileAlert::alertPopUp(), "alertText");
        } else if (where == "callout") {
            callout.openOn(find<QLineEdit>(view, "contact"));
            callout.setMessage(message);
            label = callout.displayArea();
        } else {
            confirm.openOn(view);
            confirm.setMessage(message);
            label = find<QLabel>(&confirm, "confirmationText");
        }
        QTRY_VERIFY(label->isVisible());
        // What a screen reader reads out is what the label draws.
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), message);
        // Runs for the callout and question rows too, where this test has opened no alert, so
        // alertPopUp() must still give an object and closePopUp() must accept one that is not
        // open.
        MobileAlert::alertPopUp()->closePopUp();
    }

    void anAlertStaysAbovePopUpsOpenedAfterIt_data()
    {
        QTest::addColumn<bool>("modal");
        QTest::newRow("a modal pop-up (the account-info form)") << true;
        QTest::newRow("a pick list") << false;
    }
    // A failed request's alert still open when the user opens a pop-up over the screen: the
    // alert stays on top, its button and close control within reach. Under the pop-up (and the
    // scrim of a modal one) it could not be closed, and every later alert, the outcome of
    // what the pop-up sends among them, would be dropped unseen.
    void anAlertStaysAbovePopUpsOpenedAfterIt()
    {
        QFETCH(bool, modal);
        MobileAlert::openAlertBox(QStringLiteral("Unable to connect to the server!"));
        AlertPopUp *alert = MobileAlert::alertPopUp();
        PopUp later(view);
        later.resize(700, 500);
        later.openCentered(view, modal);
        QWidget *window = navigator->window();
        // childAt() gives the innermost visible widget at a point of the window. Getting the
        // control itself back at its centre shows that neither the pop-up nor a scrim covers it
        // there.
        const auto under = [&](const char *name) {
            auto *control = find<QWidget>(alert, name);
            return window->childAt(control->mapTo(window, control->rect().center())) == control;
        };
        QVERIFY(under("okButton"));
        QVERIFY(under("closeButton"));

        QTest::mouseClick(find<QPushButton>(alert, "okButton"), Qt::LeftButton);
        QVERIFY(!alert->isOpen());
        QVERIFY(later.isOpen());
        // The first alert is closed by now, so this message is not dropped. It is raised with the
        // pop-up already open, the reverse of the order above.
        MobileAlert::openAlertBox(QStringLiteral("Mail sent"));
        QVERIFY(under("okButton")); // over the pop-up it was raised over
        QTest::mouseClick(find<QPushButton>(view, "save"), Qt::LeftButton);
        // With the modal pop-up the tap must not reach the Save button, so the count stays 0; the
        // pick list lets it through and the count is 1.
        QCOMPARE(view->taps, modal ? 0 : 1);
        alert->closePopUp();
    }

    void busyDisplayFollowsTheScreensFlag()
    {
        FormView::isBusyVisible = true;
        navigator->pushView<FormView>(); // a screen whose flag is already up
        navigator->finishTransition();
        // Looked up in the active view because the first screen has a display of its own under the
        // same name.
        auto *busy = find<BusyDisplay>(navigator->activeView(), "busyDisplay");
        QVERIFY(busy->isVisible());
        QVERIFY(busy->indicator()->isSpinning());
        QCOMPARE(busy->geometry().center(), navigator->activeView()->rect().center());
        // The checks after each change have no retry, so the display must follow the flag
        // directly, without waiting for the event loop.
        FormView::isBusyVisible = false;
        QVERIFY(!busy->isVisible());
        FormView::isBusyVisible = true;
        QVERIFY(busy->isVisible());
        FormView::isBusyVisible = false;
    }

private:
    QPointingDevice *touchScreen = QTest::createTouchDevice();
    // Owned by the test and deleted in cleanup(), so a test that replaces the window must store
    // the new one here.
    ViewNavigator *navigator = nullptr;
    FormView *view = nullptr;
};

// Creates the QApplication before the test object, whose touch device is made in a member
// initialiser. The moc include that follows is needed because classes with Q_OBJECT are declared
// in this source file and not in a header.
QTEST_MAIN(TestAlerts)
#include "tst_alerts.moc"
