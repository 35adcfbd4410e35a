// A manager schedules, hands out and follows a callback against the real server over HTTP.
#include "Database.h"
#include "DemoSeed.h"
#include "EndToEndFixture.h"
#include "VelquorUtility.h"
#include "events/VelquorEvent.h"
#include "model/VelquorModel.h"
#include "services/VelquorServiceLocator.h"
#include "support/ComboPicking.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/PopUp.h"
#include "toolkit/ViewNavigator.h"
#include "util/AlertPopUp.h"
#include "util/MobileAlert.h"
#include "util/VelquorCallout.h"
#include "view/VelquorHome.h"
#include "view/callbacks/AddCallBack.h"
#include "view/callbacks/AssignCallBack.h"
#include "view/callbacks/CallBackFeedback.h"
#include "view/callbacks/CallBackView.h"
#include "view/callbacks/EditCallBack.h"
#include "view/callbacks/EmployeeCallBackHistory.h"
#include "view/callbacks/HistoryRendrer.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSlider>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

// Server and database are started once and shared by every test and data row, while the
// application is started anew for each. Rows changed in the database therefore outlive a test, so
// the tests compare counts with a number they took themselves and put back the users they changed.
class AssignEndToEndTest : public EndToEndFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void managerAddsAssignsAndTheTeamMemberAnswers();
    void refusedEntriesSendNothingAndARefusalKeepsTheForm();
    // Qt Test pairs this function with the test of the same name by its _data suffix and runs that
    // test once for each row added here.
    void aTeamChangedSinceSignInIsRefusedWithTheReason_data();
    void aTeamChangedSinceSignInIsRefusedWithTheReason();

private:
    static DemoSeed::SignIn account(const QString &userName);
    void signIn(const QString &userName);
    // Taps one of the date spinner's buttons `times` times.
    void tap(const QString &spinnerButton, int times = 1);
    // Gives an empty string when no alert is open, so a wait for "not empty" is also a wait for
    // the alert to open.
    QString alertText() const;
    void closeAlert();
    // Every callback stored on the server.
    qint64 storedCallbacks();
    // Requests sent and not answered yet: a save that sends shows here at once.
    static int requestsUnderWay();
    // Matches the whole details text, not a part of it. A follow-up that starts with the same
    // words is thus not taken for the first callback.
    std::shared_ptr<CallBackVo> inList(CallBackVoList *list, const QString &details) const;
    std::shared_ptr<UserVO> user(const QString &userName) const;

    // What the test's callback says, so it is told from the demo's own.
    const QString m_details = QStringLiteral("End-to-end: ask about the spring order");
};

void AssignEndToEndTest::initTestCase()
{
    QString error;
    QVERIFY2(startDemoServer(&error), qPrintable(error));
}

void AssignEndToEndTest::init()
{
    // The busy flag is reached through a static call and does not belong to one form. Clearing it
    // before the start keeps a test that stopped in the middle of a save from handing a set flag
    // to the next.
    AddCallBack::isBusyVisible() = false;
    QVERIFY(startApp());
}

// Qt Test also runs this after a failed test and after each data row, so every init() meets a
// stopped application.
void AssignEndToEndTest::cleanup()
{
    stopApp();
}

void AssignEndToEndTest::cleanupTestCase()
{
    m_server->stop();
}

DemoSeed::SignIn AssignEndToEndTest::account(const QString &userName)
{
    for (const DemoSeed::SignIn &signIn : DemoSeed::signIns()) {
        if (signIn.userName == userName)
            return signIn;
    }
    // An unknown user name gives a default-made sign-in, not an error; the wait for the home
    // screen in signIn() is where that would show.
    return {};
}

// Needs the login screen in front, so a second sign-in within one test has to follow a logout. It
// returns only when the lists that the forms pick from are filled.
void AssignEndToEndTest::signIn(const QString &userName)
{
    const DemoSeed::SignIn demo = account(userName);
    enterSignIn(demo.userName, demo.password);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VelquorHome *>(active()), 15000);
    // The new view is already the active one while its transition may still run. Finishing it here
    // lets the clicks that follow meet the widgets at rest.
    m_app->navigator()->finishTransition();
    // The loads that follow sign-in fill the pickers' lists.
    VelquorModel *model = VelquorModel::getInstance();
    // The four lists arrive by separate loads in no order the test relies on, so all of them are
    // waited for together, along with the end of the assign list's busy state.
    QTRY_VERIFY_WITH_TIMEOUT(model->allGroupCompnies()->size() > 0 && model->allGroupEmployees()->size() > 0
            && model->allGroupProducts()->size() > 0 && model->allGroupUsersCollection()->size() > 0
            && !AssignCallBack::isBusyVisible(),
        15000);
    // An alert raised during the loads would otherwise be read later as the answer to something
    // the test did.
    closeAlert();
}

void AssignEndToEndTest::tap(const QString &spinnerButton, int times)
{
    // The button is looked up again for each click, within the view that is active at that moment.
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(find<QToolButton>(spinnerButton), Qt::LeftButton);
}

QString AssignEndToEndTest::alertText() const
{
    AlertPopUp *alert = MobileAlert::alertPopUp();
    if (!alert || !alert->isOpen())
        return {};
    // The alert's labels are joined by line breaks. Callers split the text again and look for one
    // whole line, or take the last one as the message, so that a heading or button label cannot
    // disturb the comparison.
    QStringList texts;
    for (QLabel *label : alert->findChildren<QLabel *>())
        texts << label->text();
    return texts.join(u'\n');
}

void AssignEndToEndTest::closeAlert()
{
    // Does nothing when no alert pop-up exists, so it can be called after steps that may or may
    // not have raised one.
    if (AlertPopUp *alert = MobileAlert::alertPopUp())
        alert->closePopUp();
}

// Reads the server's own database instead of asking over HTTP, so the count shows what was really
// stored, whatever the application believes. COUNT(*) yields one row even for an empty table; -1
// can only mean that the query gave no row.
qint64 AssignEndToEndTest::storedCallbacks()
{
    QSqlQuery count = m_server->database()->run(QStringLiteral("SELECT COUNT(*) FROM callbacks"));
    return count.next() ? count.value(0).toLongLong() : -1;
}

int AssignEndToEndTest::requestsUnderWay()
{
    int open = 0;
    // Replies are children of the network access manager that made them. One that has finished may
    // still wait there to be deleted, so only the unfinished ones are counted: two finished and
    // one open give 1.
    for (const QNetworkReply *reply :
        VelquorServiceLocator::getInstance()->networkAccessManager()->findChildren<QNetworkReply *>())
        open += reply->isFinished() ? 0 : 1;
    return open;
}

std::shared_ptr<CallBackVo> AssignEndToEndTest::inList(CallBackVoList *list, const QString &details) const
{
    // The list pointer is part of the loop condition, so a null list ends in "not found" just as
    // an empty one does. Tests that wait for an entry to vanish must check for the list itself
    // where that difference matters.
    for (qsizetype i = 0; list && i < list->size(); ++i) {
        if (list->at(i) && list->at(i)->details() == details)
            return list->at(i);
    }
    return nullptr;
}

// Searches the users the application loaded, not the database. It works only after signIn(), and
// it goes on finding a user who was deactivated on the server since then.
std::shared_ptr<UserVO> AssignEndToEndTest::user(const QString &userName) const
{
    for (const auto &record : *VelquorModel::getInstance()->allGroupUsersCollection()) {
        if (record && record->userName() == userName)
            return record;
    }
    return nullptr;
}

// One callback is followed through three sign-ins: the manager adds and assigns it, the team
// member answers it, and the manager receives the follow-up. Every part relies on what the part
// before stored.
void AssignEndToEndTest::managerAddsAssignsAndTheTeamMemberAnswers()
{
    VelquorModel *model = VelquorModel::getInstance();
    signIn(QStringLiteral("maria"));
    std::shared_ptr<EmployeeVo> dnd;
    // Takes the first contact marked do-not-disturb. The demo data must hold at least one, or the
    // check after the loop ends the test.
    for (const auto &contact : *model->allGroupEmployees()) {
        if (contact && contact->isDND_Active()) {
            dnd = contact;
            break;
        }
    }
    QVERIFY(dnd);
    const auto company = VelquorUtility::getCompanyByID(dnd->company_id());
    QVERIFY(company);
    const auto product = model->allGroupProducts()->at(0);
    const auto tom = user(QStringLiteral("tom"));
    QVERIFY(tom);

    // The manager schedules a call to a do-not-disturb contact: warned, not stopped.
    tapHomeAction(QStringLiteral("Add New Callbacks"));
    QVERIFY(qobject_cast<AddCallBack *>(active()));
    pick(QStringLiteral("companyName"), company->companyName());
    pick(QStringLiteral("empName"), dnd->name());
    // The callout is searched from the window, because find() looks only inside the active view.
    auto *warning = m_app->window()->findChild<VelquorCallout *>(QStringLiteral("dndCallout"));
    QVERIFY(warning && warning->isOpen());
    QCOMPARE(warning->message(), dnd->name() + QStringLiteral(" is registred for do not disturb !"));
    warning->closePopUp();
    pick(QStringLiteral("productName"), product->product_name());
    tap(QStringLiteral("yearUp"), 2); // the first tap starts at the present moment, the second a year on
    QTest::keyClicks(find<QPlainTextEdit>(QStringLiteral("details")), m_details);
    // Counted right before the save, so that the later "before + 1" stands for this one click.
    const qint64 before = storedCallbacks();
    QTest::mouseClick(find(QStringLiteral("saveBtn")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VelquorHome *>(active()), 15000);
    // The success alert is matched as one whole line among the alert's texts. Once it shows, the
    // server has answered, and the row can be counted without a further wait.
    QTRY_VERIFY_WITH_TIMEOUT(
        alertText().split(u'\n').contains(QStringLiteral("Callback Added sucessfully !")), 15000);
    QVERIFY(!AddCallBack::isBusyVisible());
    QCOMPARE(storedCallbacks(), before + 1);
    closeAlert();

    // Unassigned, it waits in the manager's assign list; a tap opens the assign form.
    tapHomeAction(QStringLiteral("Assign Callbacks"));
    QVERIFY(qobject_cast<AssignCallBack *>(active()));
    QTRY_VERIFY_WITH_TIMEOUT(inList(model->allCallbacksToAssign(), m_details) != nullptr, 15000);
    const auto added = inList(model->allCallbacksToAssign(), m_details);
    // An assignee of 0 stands for nobody; this is what keeps the callback on the assign list.
    QCOMPARE(added->assignedTo(), 0);
    QCOMPARE(added->employee_id(), dnd->employeeID());
    auto *list = find<QListView>(QStringLiteral("callBackList"));
    // The row is taken from the callback's position in the model's list, which presumes that the
    // view shows the same order. The check of the line's first column, the contact's name up to
    // the tab, guards that.
    const QModelIndex line = list->model()->index(int(model->allCallbacksToAssign()->indexOf(added)), 0);
    QVERIFY(line.data().toString().startsWith(dnd->name() + u'\t'));
    // A row outside the visible part has its rectangle outside the viewport, and a click at its
    // centre would miss it.
    list->scrollTo(line);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(line).center());
    m_app->navigator()->finishTransition();
    QVERIFY(qobject_cast<EditCallBack *>(active()));
    // The assign form is an EditCallBack too, so the title is what shows that it was opened for
    // assigning.
    QCOMPARE(active()->title(), QStringLiteral("Assign Callback"));
    pick(QStringLiteral("assignedTo"), tom->name());
    QTest::mouseClick(find(QStringLiteral("saveBtn")), Qt::LeftButton);
    // Back on the assign list, built anew and reloaded: the callback is handed out.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AssignCallBack *>(active()), 15000);
    // inList() also finds nothing in a null list. The last condition keeps a list that is missing
    // altogether from passing as one the callback has left.
    QTRY_VERIFY_WITH_TIMEOUT(!AssignCallBack::isBusyVisible()
            && !inList(model->allCallbacksToAssign(), m_details) && model->allCallbacksToAssign() != nullptr,
        15000);
    closeAlert();

    // The team member finds it among their callbacks and answers it, asking to be called back.
    VelquorUtility::logout();
    // The same application goes on with another user. The contact, product and team member found
    // above are held by shared pointers, so they stay usable when the lists are loaded again.
    signIn(QStringLiteral("tom"));
    tapHomeAction(QStringLiteral("My Callbacks"));
    QVERIFY(qobject_cast<CallBackView *>(active()));
    QTRY_VERIFY_WITH_TIMEOUT(inList(model->allmyCallBacks(), m_details) != nullptr, 15000);
    const auto mine = inList(model->allmyCallBacks(), m_details);
    QCOMPARE(mine->assignedTo(), tom->userID());

    auto *calls = find<QListView>(QStringLiteral("callBackList"));
    // Captures the list view by reference and asks the model at each call. When the variable is
    // later pointed at the manager's list, the same lambda taps there.
    auto tapLine = [&](const std::shared_ptr<CallBackVo> &callback) {
        const QModelIndex index = calls->model()->index(int(model->allmyCallBacks()->indexOf(callback)), 0);
        calls->scrollTo(index);
        QTest::mouseClick(calls->viewport(), Qt::LeftButton, {}, calls->visualRect(index).center());
    };
    tapLine(mine);
    QVERIFY(active()->viewMenu()->trigger(CallBackView::FEEDBACK));
    QTRY_VERIFY(qobject_cast<CallBackFeedback *>(active()));
    m_app->navigator()->finishTransition();
    pick(QStringLiteral("actionComb"), QStringLiteral("Request Callback"));
    auto *comments = find<QPlainTextEdit>(QStringLiteral("comments"));
    comments->setFocus();
    QTest::keyClicks(comments, QStringLiteral("call me after Easter"));
    auto *potential = find<QSlider>(QStringLiteral("potential"));
    potential->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(potential, Qt::Key_Right);
    // This 3 comes back at the end, where the history row's potential group must have a size of 3.
    QCOMPARE(potential->value(), 3);
    tap(QStringLiteral("yearUp"), 2);
    QTest::mouseClick(find(QStringLiteral("svBtn")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(
        alertText().split(u'\n').contains(QStringLiteral("Callback Feedback updated sucessfully !")), 15000);
    closeAlert();

    // Back on the list, built anew and reloaded: the answered call is gone.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<CallBackView *>(active()), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(
        !CallBackView::isBusyVisible() && !inList(model->allmyCallBacks(), m_details), 15000);

    // The follow-up, which carries the conversation on, goes to the member's manager; from it
    // she looks up the contact's history.
    VelquorUtility::logout();
    signIn(QStringLiteral("maria"));
    tapHomeAction(QStringLiteral("My Callbacks"));
    calls = find<QListView>(QStringLiteral("callBackList"));
    std::shared_ptr<CallBackVo> followUp;
    // Run again at each try of the wait, as the list may be replaced meanwhile. The line break
    // after the details tells the follow-up, which carries more text, from the first callback,
    // whose details end there.
    auto findFollowUp = [&] {
        for (const auto &callback : *model->allmyCallBacks()) {
            if (callback->employee_id() == dnd->employeeID()
                && callback->details().startsWith(m_details + u'\n'))
                followUp = callback;
        }
        return followUp != nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(findFollowUp(), 15000);
    QVERIFY(followUp->details().endsWith(QStringLiteral("call me after Easter")));
    // Taps in the list fetched after the second manager sign-in, which gives the menu its selected
    // callback.
    tapLine(followUp);
    // The contact's history lists both, the answered one with its caller and potential.
    QVERIFY(active()->viewMenu()->trigger(CallBackView::HISTORY));
    EmployeeCallBackHistory *history = nullptr;
    // The history window is looked up anew at each try, because it need not exist yet when the
    // menu entry returns.
    QTRY_VERIFY_WITH_TIMEOUT(
        (history = m_app->window()->findChild<EmployeeCallBackHistory *>()) && history->isOpen(), 15000);
    QCOMPARE(history->size(), QSize(500, 350));
    CallBackVoList *rows = model->employeeHistoryCallBacks();
    const auto first = inList(rows, m_details);
    const auto second = inList(rows, followUp->details());
    QVERIFY(first && second);
    // The history must keep to one contact, so a single row of another employee fails the test.
    for (const auto &row : *rows)
        QCOMPARE(row->employee_id(), dnd->employeeID());
    const QRect cell = history->historyList()->visualRect(history->historyList()->model()->index(0, 0));
    // Asks the renderer for the content of a row without painting it. The rectangle of the first
    // row serves for both callbacks, since only the texts and groups are compared and not their
    // places.
    const auto answeredRow = history->rendrer()->layOut(first.get(), cell, history->font());
    QCOMPARE(answeredRow.calledBy, tom->name());
    QCOMPARE(answeredRow.potentialGroup.size(), 3);
    QCOMPARE(answeredRow.productName, product->product_name());
    QVERIFY(answeredRow.outcome.startsWith(QStringLiteral("Request Callback")));
    const auto openRow = history->rendrer()->layOut(second.get(), cell, history->font());
    // The follow-up has no outcome yet, so it shows neither a caller nor a potential, unlike the
    // row before.
    QVERIFY(openRow.calledBy.isEmpty());
    QVERIFY(openRow.potentialGroup.isEmpty());
}

// Three refusals in a row: a past date and a missing assignee are stopped in the form, and a
// departed assignee by the server. In each case the form must stay open.
void AssignEndToEndTest::refusedEntriesSendNothingAndARefusalKeepsTheForm()
{
    VelquorModel *model = VelquorModel::getInstance();
    signIn(QStringLiteral("maria"));
    const auto contact = model->allGroupEmployees()->at(0);
    const auto company = VelquorUtility::getCompanyByID(contact->company_id());
    const qint64 before = storedCallbacks();

    tapHomeAction(QStringLiteral("Add New Callbacks"));
    pick(QStringLiteral("companyName"), company->companyName());
    pick(QStringLiteral("empName"), contact->name());
    // The first contact may or may not be marked do-not-disturb, so the callout is closed only if
    // it is there.
    if (auto *warning = m_app->window()->findChild<VelquorCallout *>(QStringLiteral("dndCallout")))
        warning->closePopUp();
    pick(QStringLiteral("productName"), model->allGroupProducts()->at(0)->product_name());
    tap(QStringLiteral("yearDown"), 2); // a year ago
    // Waits until earlier loads are answered. From zero, a request seen right after the click can
    // only come from the save.
    QTRY_COMPARE_WITH_TIMEOUT(requestsUnderWay(), 0, 15000);
    QTest::mouseClick(find(QStringLiteral("saveBtn")), Qt::LeftButton);
    // Compared at once, without a wait: a save that sent something would have an open reply by
    // now.
    QCOMPARE(requestsUnderWay(), 0);
    QCOMPARE(
        find<QLabel>(QStringLiteral("message"))->text(), QStringLiteral("Call Back must be a future date !"));
    QVERIFY(!AddCallBack::isBusyVisible());
    QVERIFY(qobject_cast<AddCallBack *>(active()));

    // The assign form without an assignee: refused by its validator, the record left alone.
    VelquorUtility::goBack();
    m_app->navigator()->finishTransition();
    tapHomeAction(QStringLiteral("Assign Callbacks"));
    QTRY_VERIFY_WITH_TIMEOUT(
        model->allCallbacksToAssign() && model->allCallbacksToAssign()->size() > 0, 15000);
    auto *list = find<QListView>(QStringLiteral("callBackList"));
    const auto first = model->allCallbacksToAssign()->at(0);
    // The assignee and the change time are both noted. A write that stamps the row shows up even
    // if it leaves the assignee as it was.
    QSqlQuery stored = m_server->database()->run(
        QStringLiteral("SELECT assigned_to, modified_on FROM callbacks WHERE id = ?"), {first->callBackID()});
    QVERIFY(stored.next());
    const QVariantList was{stored.value(0), stored.value(1)};
    // Ends the read on this row before the server is asked to work on the same table.
    stored.finish();
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    m_app->navigator()->finishTransition();
    QVERIFY(qobject_cast<EditCallBack *>(active()));
    QVERIFY(find<MobileComboBox>(QStringLiteral("empName"))->selectedItem().isValid());
    // Moves the date up a year, so that the missing assignee and not a past date is what stops
    // this save.
    tap(QStringLiteral("yearUp"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(requestsUnderWay(), 0, 15000);
    QTest::mouseClick(find(QStringLiteral("saveBtn")), Qt::LeftButton);
    QCOMPARE(requestsUnderWay(), 0);
    // The validator marks the refused field with a dynamic property, which names the cause without
    // reading a message.
    QVERIFY(find<MobileComboBox>(QStringLiteral("assignedTo"))->property("invalid").toBool());
    QVERIFY(qobject_cast<EditCallBack *>(active()));
    QCOMPARE(storedCallbacks(), before);

    // An assignee who has left since the lists loaded: the server refuses, and the form keeps
    // every entry.
    const auto lena = user(QStringLiteral("lena"));
    QVERIFY(lena);
    // Changed in the database behind the application's back: its loaded list still offers this
    // user, so the choice can be made and sent.
    m_server->database()->run(
        QStringLiteral("UPDATE users SET is_active = 0 WHERE id = ?"), {lena->userID()});
    pick(QStringLiteral("assignedTo"), lena->name());
    find<QPlainTextEdit>(QStringLiteral("details"))->setPlainText(QStringLiteral("kept when refused"));
    QTest::mouseClick(find(QStringLiteral("saveBtn")), Qt::LeftButton);
    // Exactly one request leaves the form this time, so the refusal that follows is the server's
    // and not a validator's.
    QCOMPARE(requestsUnderWay(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(requestsUnderWay(), 0, 15000);
    // Put back before the checks, because a failed check returns from the function at once and
    // would leave the user inactive for the tests after it.
    m_server->database()->run(
        QStringLiteral("UPDATE users SET is_active = 1 WHERE id = ?"), {lena->userID()});
    QCOMPARE(alertText().split(u'\n').last(), QStringLiteral("That user is no longer active."));
    closeAlert();
    QVERIFY(qobject_cast<EditCallBack *>(active()));
    auto *assignee = find<MobileComboBox>(QStringLiteral("assignedTo"));
    QCOMPARE(assignee->itemLabel(assignee->selectedItem()), lena->name());
    QCOMPARE(
        find<QPlainTextEdit>(QStringLiteral("details"))->toPlainText(), QStringLiteral("kept when refused"));

    QSqlQuery after = m_server->database()->run(
        QStringLiteral("SELECT assigned_to, modified_on FROM callbacks WHERE id = ?"), {first->callBackID()});
    QVERIFY(after.next());
    // Equal values for both columns show that the refused save changed neither the assignee nor
    // the change time.
    QCOMPARE(QVariantList({after.value(0), after.value(1)}), was);
}

void AssignEndToEndTest::aTeamChangedSinceSignInIsRefusedWithTheReason_data()
{
    // The form column picks the road through the test, "add" or else feedback; change is the SQL
    // run while the form is open; reason is the last line expected in the alert. Plain literals
    // may be streamed into these columns, as Qt Test stores them as QString.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");
    const QString left = QStringLiteral("That user is no longer active.");
    const QString moved = QStringLiteral("You may not assign callbacks to that user.");
    const QString tomLeaves = QStringLiteral("UPDATE users SET is_active = 0 WHERE user_name = 'tom'");
    // The member gets another manager and stays active, so the refusal must speak of the right to
    // assign and not of a user who left.
    const QString tomMoves = QStringLiteral(
        "UPDATE users SET reporting_manager_id = (SELECT id FROM users WHERE user_name = 'omar') "
        "WHERE user_name = 'tom'");
    // The manager picks Tom from the team she loaded at sign-in.
    QTest::newRow("add, assignee left") << "add" << tomLeaves << left;
    QTest::newRow("add, assignee moved to another team") << "add" << tomMoves << moved;
    // Tom's follow-up goes to the manager his app loaded at sign-in.
    QTest::newRow("feedback, manager left")
        << "feedback" << QStringLiteral("UPDATE users SET is_active = 0 WHERE user_name = 'maria'") << left;
    QTest::newRow("feedback, member moved to another team") << "feedback" << tomMoves << moved;
    // The manager hands the call to a colleague while Tom is on the feedback form.
    QTest::newRow("feedback, callback handed on meanwhile")
        << "feedback"
        << QStringLiteral(
               "UPDATE callbacks SET assigned_to = (SELECT id FROM users WHERE user_name = 'lena') "
               "WHERE id = %C")
        << QStringLiteral("You may not change that callback.");
}

// A team changed after sign-in (or the callback handed on): the server refuses, and the form says why and
// keeps every entry, instead of saying nothing (add) or blaming the connection.
void AssignEndToEndTest::aTeamChangedSinceSignInIsRefusedWithTheReason()
{
    QFETCH(QString, form);
    QFETCH(QString, change);
    QFETCH(QString, reason);
    VelquorModel *model = VelquorModel::getInstance();
    const QString entry = QStringLiteral("End-to-end: the team changed since sign-in");
    // Runs on every way out, also when a failed check returns early. It brings both team members
    // back under their manager and makes all three users active, so each row starts from the same
    // team.
    const auto restoreTeams = qScopeGuard([this] {
        m_server->database()->run(QStringLiteral(
            "UPDATE users SET is_active = 1, reporting_manager_id = (SELECT id FROM users WHERE user_name = "
            "'maria') WHERE user_name IN ('tom', 'lena')"));
        m_server->database()->run(QStringLiteral("UPDATE users SET is_active = 1 WHERE user_name = 'maria'"));
    });
    signIn(form == u"add" ? QStringLiteral("maria") : QStringLiteral("tom"));
    const qint64 stored = storedCallbacks();
    // Stays 0 on the add road and holds the callback's id on the feedback road, and so also tells
    // the two apart near the end.
    int answered = 0;
    QString saveButton = QStringLiteral("saveBtn");
    if (form == u"add") {
        const auto contact = model->allGroupEmployees()->at(0);
        tapHomeAction(QStringLiteral("Add New Callbacks"));
        pick(QStringLiteral("companyName"),
            VelquorUtility::getCompanyByID(contact->company_id())->companyName());
        pick(QStringLiteral("empName"), contact->name());
        if (auto *warning = m_app->window()->findChild<VelquorCallout *>(QStringLiteral("dndCallout")))
            warning->closePopUp();
        pick(QStringLiteral("productName"), model->allGroupProducts()->at(0)->product_name());
        pick(QStringLiteral("assignedTo"), user(QStringLiteral("tom"))->name());
        find<QPlainTextEdit>(QStringLiteral("details"))->setPlainText(entry);
    } else {
        tapHomeAction(QStringLiteral("My Callbacks"));
        QTRY_VERIFY_WITH_TIMEOUT(
            !CallBackView::isBusyVisible() && model->allmyCallBacks()->size() > 0, 15000);
        auto *calls = find<QListView>(QStringLiteral("callBackList"));
        QTest::mouseClick(
            calls->viewport(), Qt::LeftButton, {}, calls->visualRect(calls->model()->index(0, 0)).center());
        // Noted now, since the row is needed after the form has taken the place of the list.
        answered = model->allmyCallBacks()->at(0)->callBackID();
        QVERIFY(active()->viewMenu()->trigger(CallBackView::FEEDBACK));
        QTRY_VERIFY(qobject_cast<CallBackFeedback *>(active()));
        m_app->navigator()->finishTransition();
        pick(QStringLiteral("actionComb"), QStringLiteral("Call Rescheduled"));
        find<QPlainTextEdit>(QStringLiteral("comments"))->setPlainText(entry);
        saveButton = QStringLiteral("svBtn");
    }
    // As in the other tests, two taps give a date one year ahead, so the date cannot be the reason
    // for a refusal.
    tap(QStringLiteral("yearUp"), 2);
    // The pointer is kept to show later that the very same form is still in front, not a new one
    // of the same kind.
    View *screen = active();
    // The team, or the callback, changes while the form is open.
    m_server->database()->run(change.replace(QStringLiteral("%C"), QString::number(answered)));
    QTest::mouseClick(find(saveButton), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!alertText().isEmpty(), 15000);
    QCOMPARE(alertText().split(u'\n').last(), reason);
    QCOMPARE(active(), screen);
    // Covers a new callback on the add road as well as a follow-up on the feedback road.
    QCOMPARE(storedCallbacks(), stored);
    // The entry would be stored as details by the add form and as comments by the feedback form,
    // so one query looks in both columns.
    QSqlQuery kept = m_server->database()->run(
        QStringLiteral("SELECT COUNT(*) FROM callbacks WHERE details = ? OR comments = ?"), {entry, entry});
    QVERIFY(kept.next());
    QCOMPARE(kept.value(0).toLongLong(), 0);
    kept.finish();
    // On the feedback road the callback itself must still be open, that is, without an action.
    if (answered) {
        QSqlQuery open = m_server->database()->run(
            QStringLiteral("SELECT COUNT(*) FROM callbacks WHERE id = ? AND action IS NULL"), {answered});
        QVERIFY(open.next());
        QCOMPARE(open.value(0).toLongLong(), 1);
        open.finish();
        // The scope guard restores users only. The callback handed to a colleague is given back
        // here, or the following feedback rows could not count on it.
        m_server->database()->run(QStringLiteral("UPDATE callbacks SET assigned_to = (SELECT id FROM users "
                                                 "WHERE user_name = 'tom') WHERE id = ?"),
            {answered});
    }
    closeAlert();
}

// Supplies main() with an application object and runs the private slots. The moc file is included
// below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(AssignEndToEndTest)
#include "tst_e2e_assign.moc"
