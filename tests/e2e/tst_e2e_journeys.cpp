// Journeys across screens over the real server: one user signs out from deep in the stack and
// another signs in; the device's back key and a turn of the device along the way; a form left,
// or a sign-out, while the server is still answering; a reminder opened over a half-typed form.
#include "Database.h"
#include "DemoSeed.h"
#include "EndToEndFixture.h"
#include "VelquorUtility.h"
#include "components/mobile/MobileComboPopUp.h"
#include "model/VelquorModel.h"
#include "services/VelquorServiceLocator.h"
#include "toolkit/PopUp.h"
#include "toolkit/ViewNavigator.h"
#include "util/AlertPopUp.h"
#include "util/MobileAlert.h"
#include "utility/CallBackReminders.h"
#include "view/VelquorHome.h"
#include "view/callbacks/AddCallBack.h"
#include "view/callbacks/AssignCallBack.h"
#include "view/callbacks/CallBackDetails.h"
#include "view/callbacks/CallBackFeedback.h"
#include "view/callbacks/CallBackView.h"
#include "view/callbacks/EmployeeCallBackHistory.h"
#include "view/reporting/ReportChart.h"
#include "view/reporting/Reporting.h"

#include <QKeyEvent>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>

// Every test gets its own app, while one demo server and its database serve the whole class, so a
// test that stores something marks its row with a text of its own. The helpers sign in through the
// login form and drive the screens with taps, keys and menu entries. The tests then compare the
// active screen, the navigator's depth, the shared VelquorModel and the database. What depends on
// a reply is polled, because replies arrive through the event loop; a step meant to overtake a
// reply follows the tap with no wait.
class JourneysEndToEndTest : public EndToEndFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void signOutFromDeepAndAnotherSignsIn();
    void backKeyAndATurnOfTheDeviceChangeNothing();
    void leavingAFormBeforeItsReplyKeepsTheScreenGoneTo();
    void signingOutWhileALoadIsUnderWay();
    void signingOutWhileAReportIsUnderWay();
    void aPickListTurnsWithItsBox();
    void aReminderOverAHalfTypedFormLosesNothing();

private:
    void signIn(const QString &userName);
    void openMyCallbacks();
    void tapFirstLine();
    void pressBackKey();
    QList<PopUp *> openPopUps() const;
    qint64 userID(const QString &userName);
    // The client's requests still waiting for their answer.
    static int requestsUnderWay();
    // Signs out while a request is under way; its answer, or the refusal of the session the
    // sign-out ended, must reach nobody.
    void signOutBeforeTheAnswer();
};

// QVERIFY2 carries the server's own start-up error into the test log. When this function fails, Qt
// Test runs none of the test functions.
void JourneysEndToEndTest::initTestCase()
{
    QString error;
    QVERIFY2(startDemoServer(&error), qPrintable(error));
}

void JourneysEndToEndTest::init()
{
    QVERIFY(startApp());
}

// Qt Test calls this after a failed test too, so an app left deep in its stack is not carried into
// the next test.
void JourneysEndToEndTest::cleanup()
{
    stopApp();
}

void JourneysEndToEndTest::cleanupTestCase()
{
    m_server->stop();
}

// Returns once the home screen is active and the model is filled. The name must be one of
// DemoSeed's sign-ins: for another name nothing is entered, and the wait for the home screen runs
// out after 15 seconds. A failed check leaves only this helper, not the test that called it.
void JourneysEndToEndTest::signIn(const QString &userName)
{
    for (const DemoSeed::SignIn &demo : DemoSeed::signIns()) {
        if (demo.userName == userName)
            enterSignIn(demo.userName, demo.password);
    }
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VelquorHome *>(active()), 15000);
    settle();
    VelquorModel *model = VelquorModel::getInstance();
    // The home screen alone is not enough. Tests read the first contact or product straight after
    // signing in, and at(0) on an empty list would abort, so all four lists must hold something
    // first.
    QTRY_VERIFY_WITH_TIMEOUT(model->allGroupCompnies()->size() > 0 && model->allGroupEmployees()->size() > 0
            && model->allGroupProducts()->size() > 0 && model->allGroupUsersCollection()->size() > 0
            && !AssignCallBack::isBusyVisible(),
        15000);
    // An alert raised by the loading would otherwise still be there when the test looks at
    // openPopUps() or alertText().
    if (AlertPopUp *alert = MobileAlert::alertPopUp())
        alert->closePopUp();
}

// Waits only for the busy sign to go, which does not prove that there are rows. Tests that need a
// line poll allmyCallBacks() themselves.
void JourneysEndToEndTest::openMyCallbacks()
{
    tapHomeAction(QStringLiteral("My Callbacks"));
    QVERIFY(qobject_cast<CallBackView *>(active()));
    QTRY_VERIFY_WITH_TIMEOUT(!CallBackView::isBusyVisible(), 15000);
}

// Needs at least one row. The click goes to the viewport because visualRect() gives the row's
// place in viewport coordinates; sent to the list itself it could land off the row.
void JourneysEndToEndTest::tapFirstLine()
{
    auto *list = find<QListView>(QStringLiteral("callBackList"));
    QVERIFY(list && list->model()->rowCount() > 0);
    const QModelIndex first = list->model()->index(0, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
}

void JourneysEndToEndTest::pressBackKey()
{
    // The key goes to the widget with the focus, as a real one would, or to the window when
    // nothing has it. The target is chosen once, so the release reaches the same widget even if
    // the press moves the focus.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_app->window();
    QTest::keyPress(target, Qt::Key_Back);
    QTest::keyRelease(target, Qt::Key_Back);
}

// Looks below every top-level widget and then at the widget itself, since findChildren() does not
// return the object it starts from. A pop-up that is a window and also a child of another is
// listed twice, which does not matter to callers that compare with the empty list.
QList<PopUp *> JourneysEndToEndTest::openPopUps() const
{
    QList<PopUp *> open;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (PopUp *popUp : top->findChildren<PopUp *>()) {
            // Both are needed: isVisible() is false when a parent is hidden, and a pop-up can be
            // visible without counting as open.
            if (popUp->isOpen() && popUp->isVisible())
                open << popUp;
        }
        if (auto *popUp = qobject_cast<PopUp *>(top); popUp && popUp->isOpen() && popUp->isVisible())
            open << popUp;
    }
    return open;
}

// Asks the server's database rather than the client's model, so a wrong user in the model cannot
// confirm itself. Gives -1 when no row comes back.
qint64 JourneysEndToEndTest::userID(const QString &userName)
{
    QSqlQuery query
        = m_server->database()->run(QStringLiteral("SELECT id FROM users WHERE user_name = ?"), {userName});
    return query.next() ? query.value(0).toLongLong() : -1;
}

void JourneysEndToEndTest::signOutFromDeepAndAnotherSignsIn()
{
    VelquorModel *model = VelquorModel::getInstance();
    // The manager reads a callback and looks up the contact's history.
    signIn(QStringLiteral("maria"));
    openMyCallbacks();
    QTRY_VERIFY_WITH_TIMEOUT(model->allmyCallBacks()->size() > 0, 15000);
    tapFirstLine();
    auto *view = qobject_cast<CallBackView *>(active());
    QTRY_VERIFY(view->callbackDetail() && view->callbackDetail()->isVisible());
    QVERIFY(view->viewMenu()->trigger(CallBackView::HISTORY));
    EmployeeCallBackHistory *history = nullptr;
    // The assignment sits inside the condition, so each poll searches again: findChild() gives
    // null until the history pop-up exists, and && then keeps isOpen() from being called on it.
    QTRY_VERIFY_WITH_TIMEOUT(
        (history = m_app->window()->findChild<EmployeeCallBackHistory *>()) && history->isOpen(), 15000);
    QVERIFY(model->employeeHistoryCallBacks()->size() > 0);

    // Signed out from there by the action bar's button.
    auto *logout = find(QStringLiteral("logoutButton"));
    QVERIFY(logout);
    QTest::mouseClick(logout, Qt::LeftButton);
    QTRY_VERIFY(qobject_cast<Login *>(active()));
    // One view left means only Login remains; home and the callback list below the history must
    // both be gone.
    QCOMPARE(m_app->navigator()->length(), 1);
    QTRY_COMPARE(openPopUps(), QList<PopUp *>());
    // The refresh timer belongs to the signed-in user. If it outlived the sign-out, it would go on
    // loading with nobody signed in.
    QCOMPARE(VelquorUtility::timer(), nullptr);

    // A team member signs in on the same device: their own list, their own refresh.
    signIn(QStringLiteral("tom"));
    const qint64 tom = userID(QStringLiteral("tom"));
    QCOMPARE(model->logedInUserInfo()->userID(), int(tom));
    QCOMPARE(find<QLabel>(QStringLiteral("welcome"))->text(),
        QStringLiteral("Welcome ") + model->logedInUserInfo()->name());
    QCOMPARE(openPopUps(), QList<PopUp *>());
    openMyCallbacks();
    QTRY_VERIFY_WITH_TIMEOUT(model->allmyCallBacks()->size() > 0, 15000);
    // One callback of somebody else fails the test, so neither the manager's rows nor a mix of
    // both lists can pass. The wait above makes sure that the loop has something to check.
    for (const auto &callback : *model->allmyCallBacks())
        QCOMPARE(callback->assignedTo(), int(tom));
    // The detail pane may not have been created yet or may be hidden; both are fine. A visible one
    // would show a callback that this user never tapped.
    QVERIFY(!qobject_cast<CallBackView *>(active())->callbackDetail()
        || !qobject_cast<CallBackView *>(active())->callbackDetail()->isVisible());

    // The refresh timer reloads the team member's list, not the manager's.
    QTimer *timer = VelquorUtility::timer();
    QVERIFY(timer && timer->isActive());
    const QList<QTimer *> timers = QCoreApplication::instance()->findChildren<QTimer *>();
    // Counts active timers of 600000 ms, which is ten minutes, below the application object. One
    // is the team member's; a count of two would mean that the sign-out left the manager's running
    // beside it.
    QCOMPARE(std::count_if(timers.cbegin(), timers.cend(),
                 [](const QTimer *t) { return t->interval() == 600000 && t->isActive(); }),
        1);
    // Emptied first, so that rows found afterwards can only come from the reload. Without this the
    // old rows would satisfy the wait at once.
    model->allmyCallBacks()->clear();
    // Emits the timer's signal directly instead of waiting ten minutes for it; whatever is
    // connected to it runs as on a real tick.
    QMetaObject::invokeMethod(timer, "timeout");
    QTRY_VERIFY_WITH_TIMEOUT(model->allmyCallBacks()->size() > 0 && !CallBackView::isBusyVisible(), 15000);
    for (const auto &callback : *model->allmyCallBacks())
        QCOMPARE(callback->assignedTo(), int(tom));
}

void JourneysEndToEndTest::backKeyAndATurnOfTheDeviceChangeNothing()
{
    signIn(QStringLiteral("maria"));
    // On the home screen the back key must neither sign the user out nor uncover the login screen
    // beneath.
    pressBackKey();
    QVERIFY(qobject_cast<VelquorHome *>(active()));

    openMyCallbacks();
    QTRY_VERIFY_WITH_TIMEOUT(VelquorModel::getInstance()->allmyCallBacks()->size() > 0, 15000);
    tapFirstLine();
    pressBackKey();
    QVERIFY(qobject_cast<CallBackView *>(active()));
    QVERIFY(active()->viewMenu()->trigger(CallBackView::FEEDBACK));
    QTRY_VERIFY(qobject_cast<CallBackFeedback *>(active()));
    settle();
    auto *comments = find<QPlainTextEdit>(QStringLiteral("comments"));
    // The focus matters to pressBackKey(), which picks the focused widget. keyClicks() addresses
    // the field itself and would type without it.
    comments->setFocus();
    QTest::keyClicks(comments, QStringLiteral("half written"));
    pressBackKey();
    // Four views: Login, VelquorHome, CallBackView and CallBackFeedback. A back key that was
    // obeyed would leave three.
    QCOMPARE(m_app->navigator()->length(), 4);

    // Turned to portrait and back mid-form: the entry stays, the screen stays.
    View *form = active();
    // A turn is imitated by swapping width and height: a window of 1280 by 800, say, becomes 800
    // by 1280. The first size is kept to turn it back.
    const QSize landscape = m_app->window()->size();
    m_app->window()->resize(landscape.height(), landscape.width());
    QTRY_VERIFY(m_app->window()->height() > m_app->window()->width());
    // Compares the object, not its class, so a form that was closed and built again on the turn
    // fails even if its text was copied over.
    QCOMPARE(active(), form);
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("comments"))->toPlainText(), QStringLiteral("half written"));
    m_app->window()->resize(landscape);
    QTRY_COMPARE(m_app->window()->size(), landscape);
    QCOMPARE(active(), form);
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("comments"))->toPlainText(), QStringLiteral("half written"));

    // Back at each depth with the screens' own controls.
    VelquorUtility::goBack();
    settle();
    QVERIFY(qobject_cast<CallBackView *>(active()));
    QVERIFY(active()->viewMenu()->trigger(CallBackView::BACK));
    settle();
    QVERIFY(qobject_cast<VelquorHome *>(active()));
    QCOMPARE(openPopUps(), QList<PopUp *>());
    tapHomeAction(QStringLiteral("Add New Callbacks"));
    QVERIFY(qobject_cast<AddCallBack *>(active()));
    pressBackKey();
    QVERIFY(qobject_cast<AddCallBack *>(active()));
}

void JourneysEndToEndTest::leavingAFormBeforeItsReplyKeepsTheScreenGoneTo()
{
    VelquorModel *model = VelquorModel::getInstance();
    signIn(QStringLiteral("maria"));
    const auto contact = model->allGroupEmployees()->at(0);
    // The company is looked up from the contact, so the two picks below belong together. Two picks
    // made independently could name a contact of another company.
    const auto company = VelquorUtility::getCompanyByID(contact->company_id());
    QVERIFY(company);
    tapHomeAction(QStringLiteral("Add New Callbacks"));
    pick(QStringLiteral("companyName"), company->companyName());
    pick(QStringLiteral("empName"), contact->name());
    closePopUps(); // a do-not-disturb warning
    pick(QStringLiteral("productName"), model->allGroupProducts()->at(0)->product_name());
    for (int i = 0; i < 2; ++i) // the first tap starts at the present moment, the second a year on
        QTest::mouseClick(find<QToolButton>(QStringLiteral("yearUp")), Qt::LeftButton);
    QTest::keyClicks(find<QPlainTextEdit>(QStringLiteral("details")), QStringLiteral("saved, then left"));
    // Counts rows by their details text, which only this test writes. A query without a row gives
    // -1, so it cannot pass for "nothing stored".
    auto stored = [this] {
        QSqlQuery query = m_server->database()->run(
            QStringLiteral("SELECT COUNT(*) FROM callbacks WHERE details = 'saved, then left'"));
        return query.next() ? query.value(0).toInt() : -1;
    };
    // The starting count: with 0 here, the 1 further down is the work of this one save.
    QCOMPARE(stored(), 0);

    // Saved, and left for the home screen before the server answers: the answer is the save's
    // alone; the home screen stays, and the user stays signed in on it.
    QTest::mouseClick(find(QStringLiteral("saveBtn")), Qt::LeftButton);
    // Follows the tap with no wait between, so the form is left while the save is still
    // unanswered. A wait put in here would let the reply win and the test would no longer cover
    // this case.
    VelquorUtility::goBack();
    settle();
    QVERIFY(qobject_cast<VelquorHome *>(active()));
    QTRY_VERIFY_WITH_TIMEOUT(!AddCallBack::isBusyVisible(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(alertText().contains(QStringLiteral("Callback Added sucessfully !")), 15000);
    QCOMPARE(stored(), 1);
    QVERIFY(qobject_cast<VelquorHome *>(active()));
    // Two views: Login and VelquorHome. Had the late answer also closed the screen on top, the
    // length would be 1 and the user would be back at the login screen.
    QCOMPARE(m_app->navigator()->length(), 2);

    // Saved and stayed: the answer closes the form as ever.
    closePopUps();
    tapHomeAction(QStringLiteral("Add New Callbacks"));
    pick(QStringLiteral("companyName"), company->companyName());
    pick(QStringLiteral("empName"), contact->name());
    closePopUps();
    pick(QStringLiteral("productName"), model->allGroupProducts()->at(0)->product_name());
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(find<QToolButton>(QStringLiteral("yearUp")), Qt::LeftButton);
    QTest::mouseClick(find(QStringLiteral("saveBtn")), Qt::LeftButton);
    // Nothing here calls goBack(), so reaching the home screen proves that the answer closed the
    // form. Together with the part above, this shows that only a form that is still open gets
    // closed.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VelquorHome *>(active()), 15000);
    QCOMPARE(m_app->navigator()->length(), 2);
}

void JourneysEndToEndTest::signingOutWhileALoadIsUnderWay()
{
    signIn(QStringLiteral("maria"));
    // Lets the requests of the sign-in finish before the first round, so that the request found
    // open after the tap is the list's own load.
    QTRY_COMPARE_WITH_TIMEOUT(requestsUnderWay(), 0, 15000);
    if (AlertPopUp *alert = MobileAlert::alertPopUp())
        alert->closePopUp();
    // The list asks for the callbacks as it opens; the user signs out before the answer.
    for (int round = 0; round < 5; ++round) {
        tapHomeAction(QStringLiteral("My Callbacks"));
        signOutBeforeTheAnswer();
        // A failed check inside the helper returns only from the helper. Without this test the
        // loop would sign in again on top of a broken state.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!CallBackView::isBusyVisible());
        signIn(QStringLiteral("maria"));
    }
}

// Takes the replies as children of the network manager that created them. A finished reply stays a
// child until it is deleted, so only unfinished ones count.
int JourneysEndToEndTest::requestsUnderWay()
{
    int open = 0;
    for (const QNetworkReply *reply :
        VelquorServiceLocator::getInstance()->networkAccessManager()->findChildren<QNetworkReply *>())
        open += reply->isFinished() ? 0 : 1;
    return open;
}

void JourneysEndToEndTest::signOutBeforeTheAnswer()
{
    // Guards the test itself: if the answer were already in, signing out would overtake nothing
    // and the checks below would pass for no reason.
    QVERIFY(requestsUnderWay() > 0);
    QTest::mouseClick(find(QStringLiteral("logoutButton")), Qt::LeftButton);
    // Checked without a wait: the login screen must come at once and not only after the server has
    // answered.
    QVERIFY(qobject_cast<Login *>(active()));
    QTRY_COMPARE_WITH_TIMEOUT(requestsUnderWay(), 0, 15000);
    // A reply can be finished while calls queued by it are still pending. This turn of the event
    // loop runs them, so an alert they raise is seen by the next check.
    QCoreApplication::processEvents();
    QCOMPARE(alertText(), QString());
}

// The report asked for by one user, answered or refused after the sign-out, must neither show
// that user's team to the next one to sign in nor alert on the login screen.
void JourneysEndToEndTest::signingOutWhileAReportIsUnderWay()
{
    for (int round = 0; round < 5; ++round) {
        signIn(QStringLiteral("maria"));
        // Without this, a request left over from signing in could satisfy the check for an open
        // request in place of the report's own.
        QTRY_COMPARE_WITH_TIMEOUT(requestsUnderWay(), 0, 15000);
        tapHomeAction(QStringLiteral("Reports"));
        QVERIFY(qobject_cast<Reporting *>(active()));
        QTest::mouseClick(find(QStringLiteral("reportButton")), Qt::LeftButton);
        signOutBeforeTheAnswer();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!Reporting::isBusyVisible());
        // The late answer must not fill the model either; rows left there would be waiting for the
        // next user's report screen.
        QVERIFY(VelquorModel::getInstance()->reportCallBacks()->isEmpty());

        signIn(QStringLiteral("lena"));
        tapHomeAction(QStringLiteral("Reports"));
        // Read as soon as the screen opens and before lena asks for a report, so any other state
        // would come from maria's request.
        QCOMPARE(find<ReportChart>(QStringLiteral("reportChart"))->state(), ReportChart::State::NoReport);
        QTest::mouseClick(find(QStringLiteral("logoutButton")), Qt::LeftButton);
        QVERIFY(qobject_cast<Login *>(active()));
    }
}

void JourneysEndToEndTest::aPickListTurnsWithItsBox()
{
    signIn(QStringLiteral("maria"));
    tapHomeAction(QStringLiteral("Add New Callbacks"));
    auto *combo = find<MobileComboBox>(QStringLiteral("companyName"));
    QVERIFY(combo);
    QTest::mouseClick(combo->inputBox(), Qt::LeftButton);
    MobileComboPopUp *list = combo->displayComboPopup();
    QVERIFY(list->isOpen());
    QWidget *window = m_app->window();
    // True when the list hangs from the lower left corner of its box and is as wide. With a box at
    // (20, 100) and 40 high, the list must be at (20, 140). The box is mapped to the window each
    // time, since a turn moves it.
    const auto underItsBox = [&] {
        const QWidget *box = combo->inputBox();
        return list->pos() == box->mapTo(window, QPoint(0, box->height())) && list->width() == box->width();
    };
    QVERIFY(underItsBox());
    const QSize landscape = window->size();
    // Two turns, to portrait and back. The list must stay open through both, not be closed and
    // opened again.
    for (const QSize turned : {landscape.transposed(), landscape}) {
        window->resize(turned);
        QTRY_COMPARE(window->size(), turned);
        QVERIFY(list->isOpen());
        // Polled, because the new layout may settle only after the window already reports its new
        // size.
        QTRY_VERIFY(underItsBox());
    }
    // And it still picks.
    QVERIFY(ComboPicking::tap(combo, ComboPicking::labelsOf(combo).value(1)));
}

void JourneysEndToEndTest::aReminderOverAHalfTypedFormLosesNothing()
{
    VelquorModel *model = VelquorModel::getInstance();
    signIn(QStringLiteral("maria"));
    const auto contact = model->allGroupEmployees()->at(0);
    const auto company = VelquorUtility::getCompanyByID(contact->company_id());
    QVERIFY(company);
    const QString product = model->allGroupProducts()->at(0)->product_name();
    tapHomeAction(QStringLiteral("Add New Callbacks"));
    pick(QStringLiteral("companyName"), company->companyName());
    pick(QStringLiteral("empName"), contact->name());
    closePopUps(); // a do-not-disturb warning
    pick(QStringLiteral("productName"), product);
    for (int i = 0; i < 2; ++i) // the present moment, then a year on
        QTest::mouseClick(find<QToolButton>(QStringLiteral("yearUp")), Qt::LeftButton);
    QTest::keyClicks(
        find<QPlainTextEdit>(QStringLiteral("details")), QStringLiteral("typed before the reminder"));

    // Half way through, the user opens a reminder of another call: My Callbacks shows it, and
    // back is the form, as it was left.
    auto reminded = std::make_shared<CallBackVo>();
    reminded->setEmployee_id(contact->employeeID());
    reminded->setAssignedTo(int(userID(QStringLiteral("maria"))));
    // Calls the handler directly with the code and data it expects, so no system notification is
    // needed for the test.
    CallBackReminders::onNotificationActionEvent(
        CallBackReminders::NOTIFICATION_CODE, QVariant::fromValue(reminded));
    settle();
    QVERIFY(qobject_cast<CallBackView *>(active()));
    VelquorUtility::goBack();
    settle();
    QVERIFY(qobject_cast<AddCallBack *>(active()));
    // Compares the labels the boxes show, so a form that kept its records but displayed something
    // else would fail.
    auto picked = [this](const QString &name) {
        auto *box = find<MobileComboBox>(name);
        return box->itemLabel(box->selectedItem());
    };
    QCOMPARE(picked(QStringLiteral("companyName")), company->companyName());
    QCOMPARE(picked(QStringLiteral("empName")), contact->name());
    QCOMPARE(picked(QStringLiteral("productName")), product);
    QCOMPARE(find<QPlainTextEdit>(QStringLiteral("details"))->toPlainText(),
        QStringLiteral("typed before the reminder"));

    // Nothing was stored on the way; the save stores the callback as typed.
    auto stored = [this](const QString &column) {
        QSqlQuery query = m_server->database()->run(
            QStringLiteral("SELECT %1 FROM callbacks WHERE details = 'typed before the reminder'")
                .arg(column));
        QStringList values;
        while (query.next())
            values << query.value(0).toString();
        return values;
    };
    QVERIFY(stored(QStringLiteral("employee_id")).isEmpty());
    QTest::mouseClick(find(QStringLiteral("saveBtn")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VelquorHome *>(active()), 15000);
    QCOMPARE(stored(QStringLiteral("employee_id")), QStringList{QString::number(contact->employeeID())});

    // Saved, and a reminder opened before the answer: the answer closes the covered form, so
    // back leads home rather than to a form still holding what it has saved.
    closePopUps();
    tapHomeAction(QStringLiteral("Add New Callbacks"));
    pick(QStringLiteral("companyName"), company->companyName());
    pick(QStringLiteral("empName"), contact->name());
    closePopUps();
    pick(QStringLiteral("productName"), product);
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(find<QToolButton>(QStringLiteral("yearUp")), Qt::LeftButton);
    QTest::keyClicks(
        find<QPlainTextEdit>(QStringLiteral("details")), QStringLiteral("saved under a reminder"));
    QTest::mouseClick(find(QStringLiteral("saveBtn")), Qt::LeftButton);
    // Opened with no wait after the tap on save, so the reminder's screen covers the form before
    // the answer can close it.
    CallBackReminders::onNotificationActionEvent(
        CallBackReminders::NOTIFICATION_CODE, QVariant::fromValue(reminded));
    settle();
    QVERIFY(qobject_cast<CallBackView *>(active()));
    QTRY_VERIFY_WITH_TIMEOUT(!AddCallBack::isBusyVisible(), 15000);
    // The names show what the length alone would not: the form was taken out from under the active
    // view. Had it stayed, AddCallBack would stand between VelquorHome and CallBackView.
    QCOMPARE(m_app->navigator()->viewClassNames(), QStringList({"Login", "VelquorHome", "CallBackView"}));
    closePopUps();
    VelquorUtility::goBack();
    settle();
    QVERIFY(qobject_cast<VelquorHome *>(active()));
    QCOMPARE(m_app->navigator()->length(), 2);
    // Closing the covered form must not cost the save or repeat it: exactly one row carries this
    // text.
    QSqlQuery count = m_server->database()->run(
        QStringLiteral("SELECT COUNT(*) FROM callbacks WHERE details = 'saved under a reminder'"));
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), 1);
}

QTEST_MAIN(JourneysEndToEndTest)
#include "tst_e2e_journeys.moc"
