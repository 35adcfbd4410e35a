#include "Constants.h"
#include "Database.h"
#include "DemoSeed.h"
#include "Login.h"
#include "ServerConfig.h"
#include "Velquor.h"
#include "VelquorServer.h"
#include "VelquorUtility.h"
#include "WireDate.h"
#include "command/VelquorCommand.h"
#include "components/mobile/MobileComboBox.h"
#include "components/mobile/MobileComboPopUp.h"
#include "components/mobile/skins/ComoboxSkin.h"
#include "model/VelquorModel.h"
#include "services/ClientSettings.h"
#include "services/PendingCall.h"
#include "services/VelquorServiceLocator.h"
#include "support/NotificationService.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/PopUp.h"
#include "toolkit/ViewNavigator.h"
#include "toolkit/core/Clock.h"
#include "util/AlertPopUp.h"
#include "util/MobileAlert.h"
#include "utility/CallBackReminders.h"
#include "view/VelquorHome.h"
#include "view/callbacks/CallBackDetails.h"
#include "view/callbacks/CallBackFeedback.h"
#include "view/callbacks/CallBackView.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

// Stands in for the device's dialer, messaging and mail programs.
class HandedUrls : public QObject
{
    Q_OBJECT

public:
    // Kept in the order they were opened, which the test uses to tell message, call and mail
    // apart.
    QList<QUrl> urls;

public Q_SLOTS:
    // Has to remain a slot of this name, as QDesktopServices finds it by the string "handle".
    void handle(const QUrl &url) { urls << url; }
};

namespace {
// The decoded value of one query key of a handed address.
QString queryValue(const QUrl &url, const QString &key)
{
    // Works on the encoded bytes and decodes only the value found. A & inside a text travels as
    // %26, so it is not taken for the border between two keys; decoding first would cut "price
    // list & a sample" in two.
    const QByteArray encoded = url.toEncoded();
    for (const QByteArray &pair : encoded.mid(encoded.indexOf('?') + 1).split('&')) {
        // Splits at the first equals sign, so further ones remain part of the value.
        const qsizetype eq = pair.indexOf('=');
        if (QString::fromLatin1(pair.left(eq)) == key)
            return QUrl::fromPercentEncoding(pair.mid(eq + 1));
    }
    // A missing key gives an empty string, which then fails the comparison with the expected text.
    return {};
}

// Counts the calls that hang below the service locator and are not finished. Waiting for 0 tells
// the test that the answers have been dealt with, before it reads lists or moves the clock.
int pendingCalls()
{
    int open = 0;
    for (const PendingCall *call : VelquorServiceLocator::getInstance()->findChildren<PendingCall *>())
        open += call->isFinished() ? 0 : 1;
    return open;
}
} // namespace

// The callback road against the real server: a manager opens My Callbacks on callbacks due
// at known moments, reads one, hands it to the device, records an outcome with a follow-up,
// and is reminded of a call that comes due, through a notification service on the bus.
class EndToEndCallbacksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void theCallbackRoad();

private:
    View *active() const { return m_app->navigator()->activeView(); }
    template <class W = QWidget> W *find(const QString &name) const
    {
        // Gives null when there is no active view, as well as when the view has no such child.
        return active() ? active()->findChild<W *>(name) : nullptr;
    }
    QString alertText() const
    {
        AlertPopUp *alert = MobileAlert::alertPopUp();
        // Returns the message alone, without heading or buttons, so it can be compared as a whole;
        // a closed alert reads as an empty text.
        return alert->isOpen() ? alert->alertMessage() : QString();
    }
    // Negative minutes give a callback that is already overdue. Returns the id of the new row.
    qint64 insertCallback(qint64 minutesFromNow, const QString &details);
    CallBackView *callbackList() const { return qobject_cast<CallBackView *>(active()); }
    int rowOf(qint64 callbackID) const;
    void tapRow(int row);
    void pickOutcome(const QString &outcome);

    // Members are destroyed in reverse order, so the directory declared first is removed last,
    // after the server whose database file lies in it.
    QTemporaryDir m_dir;
    std::unique_ptr<VelquorServer> m_server;
    std::unique_ptr<Velquor> m_app;
    std::unique_ptr<NotificationService> m_notifications;
    HandedUrls m_handed;
    DemoSeed::SignIn m_manager;
    qint64 m_managerID = 0;
    qint64 m_groupID = 0;
    qint64 m_contactID = 0;
    qint64 m_productID = 0;
    QString m_contactName;
    // The moment the clock is first fixed at; due times and later clock settings are counted from
    // it.
    QDateTime m_start;
};

void EndToEndCallbacksTest::initTestCase()
{
    // Sends the standard paths to Qt's test locations, away from the settings and data of the
    // person running the test.
    QStandardPaths::setTestModeEnabled(true);
    // The reminders travel over the session bus, so without one the run ends here instead of
    // failing at a later wait.
    QVERIFY(QDBusConnection::sessionBus().isConnected());
    // Whole seconds: the wire carries no milliseconds.
    m_start = QDateTime::currentDateTime();
    // A QTime made from hour, minute and second has zero milliseconds: 14:05:09.730 becomes
    // 14:05:09.000. Otherwise a date that came back from the server would not equal the one
    // computed here.
    m_start.setTime(QTime(m_start.time().hour(), m_start.time().minute(), m_start.time().second()));
    // Fixed before the server and the application are created, so the run has one starting moment.
    Clock::setFixed(m_start);

    ServerConfig config;
    // The file lies in a directory made for this run, so the database is empty and the seeding has
    // its chance.
    config.databaseUrl = QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("velquor.sqlite"));
    config.outboxDir = m_dir.filePath(QStringLiteral("outbox"));
    m_server = std::make_unique<VelquorServer>(config);
    QString error;
    // start() reports failure by returning 0 and puts the reason in the error text.
    QVERIFY2(m_server->start(&error) != 0, qPrintable(error));
    bool seeded = false;
    QVERIFY2(DemoSeed::seedIfEmpty(*m_server->database(), &seeded, &error), qPrintable(error));

    for (const DemoSeed::SignIn &signIn : DemoSeed::signIns()) {
        // The empty user name marks that none has been chosen yet, so the first manager in the
        // demo list is kept.
        if (signIn.role == Constants::MANAGER_ROLE && m_manager.userName.isEmpty())
            m_manager = signIn;
    }
    Database &db = *m_server->database();
    QSqlQuery user
        = db.run(QStringLiteral("SELECT id, group_id FROM users WHERE user_name = ?"), {m_manager.userName});
    QVERIFY(user.next());
    m_managerID = user.value(0).toLongLong();
    m_groupID = user.value(1).toLongLong();
    // Sorted by id and limited to one row, so that every run picks the same contact from the
    // manager's group.
    QSqlQuery contact = db.run(
        QStringLiteral(
            "SELECT id, name FROM employees WHERE group_id = ? AND is_active = 1 ORDER BY id LIMIT 1"),
        {m_groupID});
    QVERIFY(contact.next());
    m_contactID = contact.value(0).toLongLong();
    m_contactName = contact.value(1).toString();
    QSqlQuery product = db.run(
        QStringLiteral("SELECT id FROM products WHERE group_id = ? ORDER BY id LIMIT 1"), {m_groupID});
    QVERIFY(product.next());
    m_productID = product.value(0).toLongLong();
    // The manager's list holds only the callbacks of this test.
    db.run(QStringLiteral("UPDATE callbacks SET is_active = 0 WHERE assigned_to = ?"), {m_managerID});

    const QString ini = m_dir.filePath(QStringLiteral("client.ini"));
    {
        // The inner block ends the life of the settings object, which writes the file at the
        // latest then, before the application is told to read it.
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("server/baseUrl"), m_server->baseUrl().toString());
        settings.setValue(QStringLiteral("server/timeoutMs"), 10000);
    }
    QVERIFY(Velquor::applyArguments({QStringLiteral("velquor"), QStringLiteral("--config"), ini}));
    // The service locator is a single shared object that may have been set up already; reloading
    // makes it take the address of this server.
    VelquorServiceLocator::getInstance()->reload();

    // Started before the application, so that the service is on the bus when the first reminder is
    // sent.
    m_notifications = std::make_unique<NotificationService>();
    QVERIFY(m_notifications->start());
    // With these handlers set, opening such an address calls the slot above instead of starting a
    // program on the machine.
    for (const char *scheme : {"sms", "tel", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_handed, "handle");

    VelquorModel::getInstance()->resetToInitialState();
    m_app = std::make_unique<Velquor>();
    m_app->show();
    m_app->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_app->window()));
}

void EndToEndCallbacksTest::cleanupTestCase()
{
    for (const char *scheme : {"sms", "tel", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    // The logout needs the application, which does not exist if the set-up stopped early. It comes
    // before the application and then the server are taken down.
    if (m_app)
        VelquorUtility::logout();
    m_app.reset();
    m_notifications.reset();
    m_server->stop();
    // Gives the clock back its normal running after the fixed times of the test.
    Clock::reset();
}

// Writes the row directly, so the application learns of it only with its next load. The callback
// is assigned to the manager and belongs to the chosen contact and product.
qint64 EndToEndCallbacksTest::insertCallback(qint64 minutesFromNow, const QString &details)
{
    // Minutes become seconds: 60 gives 3600 seconds ahead, and -30 gives half an hour ago. Both
    // times are brought into the storage form before they are written.
    const QString due = WireDate::toStorage(WireDate::now().addSecs(minutesFromNow * 60));
    const QString now = WireDate::toStorage(WireDate::now());
    return m_server->database()->insert(
        QStringLiteral(
            "INSERT INTO callbacks (group_id, employee_id, product_id, callback_date, details, assigned_to, "
            "assigned_on, is_active, created_by, created_on, modified_by, modified_on) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?) RETURNING id"),
        {m_groupID, m_contactID, m_productID, due, details, m_managerID, now, m_managerID, now, m_managerID,
            now});
}

int EndToEndCallbacksTest::rowOf(qint64 callbackID) const
{
    // The position in the model's list is used as the row in the view as well. A result of -1
    // serves the test as "no longer on the list".
    const CallBackVoList *list = VelquorModel::getInstance()->allmyCallBacks();
    for (qsizetype i = 0; i < list->size(); ++i) {
        if (list->at(i)->callBackID() == callbackID)
            return int(i);
    }
    return -1;
}

void EndToEndCallbacksTest::tapRow(int row)
{
    auto *list = find<QListView>(QStringLiteral("callBackList"));
    QVERIFY(list);
    const QModelIndex index = list->model()->index(row, 0);
    // The row is brought into view first, since its rectangle would otherwise lie outside the
    // viewport and the click would miss it.
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
}

void EndToEndCallbacksTest::pickOutcome(const QString &outcome)
{
    auto *combo = find<MobileComboBox>(QStringLiteral("actionComb"));
    QVERIFY(combo);
    QTest::mouseClick(combo->inputBox(), Qt::LeftButton);
    QListView *list = combo->displayComboPopup()->displayList();
    QTRY_VERIFY(list->isVisible());
    // The row comes from the outcome's position in the shared list of actions, which presumes that
    // the pop-up shows them in that order. The comparison at the end would reveal a shift.
    const QModelIndex index = list->model()->index(Constants::actionArr()->strings().indexOf(outcome), 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    QTRY_COMPARE(combo->selectedItem().toString(), outcome);
}

void EndToEndCallbacksTest::theCallbackRoad()
{
    // The four due times are chosen to cover overdue, soon, later the same day and another day;
    // the colours below depend on these distances.
    const qint64 overdue = insertCallback(-30, QStringLiteral("overdue call"));
    // The text holds & and ?, which have a meaning of their own inside an address.
    const qint64 inOneHour = insertCallback(60, QStringLiteral("asked for the price list & a sample?"));
    const qint64 inFiveHours = insertCallback(300, QStringLiteral("later today"));
    const qint64 inTwoDays = insertCallback(2 * 24 * 60, QStringLiteral("next week's order"));

    // Sign in as the manager and open My Callbacks from the home screen.
    m_app->navigator()->finishTransition();
    for (const auto &[field, text] : {std::pair{QStringLiteral("userName"), m_manager.userName},
             std::pair{QStringLiteral("password"), m_manager.password}}) {
        auto *edit = find<QLineEdit>(field);
        QVERIFY(edit);
        edit->setText(text);
    }
    QTest::mouseClick(find(QStringLiteral("login")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VelquorHome *>(active()), 15000);
    // Reaching the home screen is not enough: contacts, products and group details are loaded
    // after it, and the detail panel looks them up later.
    QTRY_VERIFY_WITH_TIMEOUT(VelquorModel::getInstance()->allGroupEmployees()->size() > 0
            && VelquorModel::getInstance()->allGroupProducts()->size() > 0
            && !VelquorModel::getInstance()->groupDetails().isAbsent(),
        15000);
    // An alert from the loads can come as late as the last answer, so it is closed only after no
    // call is open.
    QTRY_COMPARE_WITH_TIMEOUT(pendingCalls(), 0, 15000);
    if (MobileAlert::alertPopUp()->isOpen())
        MobileAlert::alertPopUp()->closePopUp();
    m_app->navigator()->finishTransition();
    auto *home = find<QListView>(QStringLiteral("homeList"));
    QAbstractItemModel *actions = home->model();
    QModelIndex myCallbacks;
    // Looks the entry up by its label, so the test does not depend on its place in the home list.
    for (int row = 0; row < actions->rowCount(); ++row) {
        if (actions->index(row, 0).data().toString() == QStringLiteral("My Callbacks"))
            myCallbacks = actions->index(row, 0);
    }
    QVERIFY(myCallbacks.isValid());
    QTest::mouseClick(home->viewport(), Qt::LeftButton, {}, home->visualRect(myCallbacks).center());
    QTRY_VERIFY_WITH_TIMEOUT(callbackList(), 15000);
    m_app->navigator()->finishTransition();
    // Exactly four, because the manager's seeded callbacks were switched off during set-up.
    QTRY_COMPARE_WITH_TIMEOUT(VelquorModel::getInstance()->allmyCallBacks()->size(), 4, 15000);
    QTRY_VERIFY(!CallBackView::isBusyVisible());

    // The server's order, earliest due first; the colour of each by its urgency.
    QCOMPARE(rowOf(overdue), 0);
    QCOMPARE(rowOf(inOneHour), 1);
    QCOMPARE(rowOf(inFiveHours), 2);
    QCOMPARE(rowOf(inTwoDays), 3);
    QAbstractItemModel *lines = find<QListView>(QStringLiteral("callBackList"))->model();
    // The overdue call shares the colour of the one due in an hour, so colour alone cannot tell
    // them apart. That is why the accessible description "Overdue" is checked as well.
    const QStringList colors = {VelquorUtility::DUE_SOON_COLOR, VelquorUtility::DUE_SOON_COLOR,
        VelquorUtility::DUE_TODAY_COLOR, VelquorUtility::DUE_LATER_COLOR};
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(lines->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(colors[row]));
        QVERIFY(lines->index(row, 0).data().toString().startsWith(m_contactName + u'\t'));
    }
    QCOMPARE(lines->index(0, 0).data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("Overdue"));

    // Read the one due in an hour.
    tapRow(1);
    QTRY_VERIFY(callbackList()->callbackDetail() && callbackList()->callbackDetail()->isVisible());
    // Held by a shared pointer, so it stays usable for the message texts further on, after the
    // form has opened.
    const std::shared_ptr<CallBackVo> chosen = callbackList()->callBackVo();
    QCOMPARE(chosen->callBackID(), inOneHour);
    CallBackDetails *details = callbackList()->callbackDetail();
    const auto contact = VelquorUtility::getEmployeeByID(int(m_contactID));
    QVERIFY(contact);
    QCOMPARE(details->empname->text(), m_contactName);
    QCOMPARE(details->email->text(), contact->email());
    QCOMPARE(details->phoneNo->text(), contact->phoneNo());
    QCOMPARE(
        details->companyName->text(), VelquorUtility::getCompanyByID(contact->company_id())->companyName());
    QCOMPARE(details->productName->text(), VelquorUtility::getProductByID(int(m_productID))->product_name());
    // The 3600 seconds match the 60 minutes given when the callback was inserted.
    QCOMPARE(details->callBackTime->text(), CallBackDetails::dueText(m_start.addSecs(3600)));
    QCOMPARE(details->details->toPlainText(), QStringLiteral("asked for the price list & a sample?"));

    // SMS, call and e-mail: the device gets the whole message back from each address.
    for (const char *entry : {CallBackView::SMS, CallBackView::CALL, CallBackView::EMAIL})
        QVERIFY(callbackList()->viewMenu()->trigger(CallBackView::tr(entry)));
    // One address for each of the three menu entries, in the order they were triggered.
    QCOMPARE(m_handed.urls.size(), 3);
    QCOMPARE(m_handed.urls[0].scheme(), QStringLiteral("sms"));
    QCOMPARE(queryValue(m_handed.urls[0], QStringLiteral("body")), VelquorUtility::getSMSMessage(*chosen));
    QCOMPARE(m_handed.urls[1].scheme(), QStringLiteral("tel"));
    // The number as stored, without its blanks, which strict dialers refuse.
    QCOMPARE(QUrl::fromPercentEncoding(m_handed.urls[1].toEncoded().mid(4)),
        QString(contact->phoneNo()).remove(u' '));
    QCOMPARE(m_handed.urls[2].scheme(), QStringLiteral("mailto"));
    QCOMPARE(queryValue(m_handed.urls[2], QStringLiteral("subject")), CallBackView::emailSubject(*chosen));
    QCOMPARE(queryValue(m_handed.urls[2], QStringLiteral("body")),
        VelquorUtility::getEmailBody(*chosen) + QStringLiteral("\n") + VelquorUtility::getEmailSignature());

    // Record the outcome: another call in three hours.
    QVERIFY(callbackList()->viewMenu()->trigger(CallBackView::FEEDBACK));
    QTRY_VERIFY(qobject_cast<CallBackFeedback *>(active()));
    m_app->navigator()->finishTransition();
    auto *feedback = qobject_cast<CallBackFeedback *>(active());
    pickOutcome(Constants::ACTION_REQUEST_CALL_BACK);
    feedback->comments->setFocus();
    QTest::keyClicks(feedback->comments, QStringLiteral("wants a quote, call after lunch"));
    feedback->potential->setValue(4);
    // Three hours are 10800 seconds after the start. No other callback is due then, so the date
    // alone identifies the follow-up later.
    const QDateTime nextCall = m_start.addSecs(3 * 3600);
    feedback->callBackDate->setSelectedDate(nextCall);
    // Answered meanwhile on another device: the server refuses, the form keeps every entry.
    m_server->database()->run(
        QStringLiteral("UPDATE callbacks SET action = 'No Answer' WHERE id = ?"), {inOneHour});
    QTest::mouseClick(feedback->svBtn, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(
        alertText(), QStringLiteral("The outcome of this callback has already been recorded."), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(pendingCalls(), 0, 15000);
    // The same form object must still be in front; the checks after it go through the outcome, the
    // comments and the date.
    QCOMPARE(active(), feedback);
    QCOMPARE(feedback->actionComb->selectedItem().toString(), Constants::ACTION_REQUEST_CALL_BACK);
    QCOMPARE(feedback->comments->toPlainText(), QStringLiteral("wants a quote, call after lunch"));
    QCOMPARE(feedback->callBackDate->selectedDate(), nextCall);
    MobileAlert::alertPopUp()->closePopUp();
    // Takes the other device's answer back, so that a second click on the same form, with nothing
    // typed again, can succeed.
    m_server->database()->run(QStringLiteral("UPDATE callbacks SET action = NULL WHERE id = ?"), {inOneHour});

    QTest::mouseClick(feedback->svBtn, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(alertText(), QStringLiteral("Callback Feedback updated sucessfully !"), 15000);
    MobileAlert::alertPopUp()->closePopUp();

    // Back on a list built anew and reloaded: the answered call is gone, its follow-up is there.
    QTRY_VERIFY(callbackList());
    // The number stays at four, since one callback left the list and one joined it. The wait
    // therefore also asks that the answered one is missing.
    QTRY_VERIFY_WITH_TIMEOUT(
        rowOf(inOneHour) < 0 && VelquorModel::getInstance()->allmyCallBacks()->size() == 4, 15000);
    std::shared_ptr<CallBackVo> followUp;
    for (const auto &c : *VelquorModel::getInstance()->allmyCallBacks()) {
        if (c->callbackdate() == nextCall)
            followUp = c;
    }
    QVERIFY(followUp);
    // The follow-up's details are the old details, a line with the caller's name and the day, and
    // then the comments. Day and month are plain numbers without a leading zero, so the fifth of
    // March starts with 5-3.
    const QString conversation = QStringLiteral("asked for the price list & a sample?\n")
        + VelquorModel::getInstance()->logedInUserInfo()->name() + QStringLiteral(" - on ")
        + QStringLiteral("%1-%2-%3")
              .arg(m_start.date().day())
              .arg(m_start.date().month())
              .arg(m_start.date().year())
        + QStringLiteral(":\nwants a quote, call after lunch");
    QCOMPARE(followUp->details(), conversation);
    // The manager's own follow-up stays with the manager.
    QCOMPARE(followUp->assignedTo(), int(m_managerID));
    // The server holds the outcome, by its caller.
    QSqlQuery stored = m_server->database()->run(
        QStringLiteral("SELECT action, comments, potential, caller_id FROM callbacks WHERE id = ?"),
        {inOneHour});
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toString(), Constants::ACTION_REQUEST_CALL_BACK);
    QCOMPARE(stored.value(1).toString(), QStringLiteral("wants a quote, call after lunch"));
    QCOMPARE(stored.value(2).toInt(), 4);
    QCOMPARE(stored.value(3).toLongLong(), m_managerID);
    QVERIFY(m_notifications->calls.isEmpty()); // nothing was due yet

    // A reminder: the refresh timer ticks every ten minutes; at 45 min 1 s the call due in an
    // hour is 14 min 59 s away.
    const qint64 dueSoon = insertCallback(60, QStringLiteral("reminder me"));
    QTimer *timer = VelquorUtility::timer();
    QVERIFY(timer && timer->isActive());
    // At the last of these ticks, 2400 seconds, the call is still 1200 seconds or 20 minutes away,
    // and no reminder may be sent.
    for (qint64 seconds : {600, 1200, 1800, 2400}) {
        Clock::setFixed(m_start.addSecs(seconds));
        // Fires the timer's signal by name, so ten minutes pass without waiting for them; the
        // fixed clock supplies the time that belongs to the tick.
        QMetaObject::invokeMethod(timer, "timeout");
        QTRY_COMPARE_WITH_TIMEOUT(pendingCalls(), 0, 15000);
        QVERIFY(alertText().isEmpty());
    }
    QVERIFY(m_notifications->calls.isEmpty());
    // 3600 less 2701 leaves 899 seconds, one second under a quarter of an hour. Exactly one
    // notification must follow, so the overdue call on the list brings none.
    Clock::setFixed(m_start.addSecs(2701));
    QMetaObject::invokeMethod(timer, "timeout");
    QTRY_COMPARE_WITH_TIMEOUT(m_notifications->calls.size(), 1, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(pendingCalls(), 0, 15000);
    const QTime dueAt = m_start.addSecs(3600).time();
    // Hour and minute go in as plain numbers, so a call at 9:05 is announced as 9:5.
    QCOMPARE(m_notifications->calls[0].body,
        QStringLiteral("your call to %1 is due at %2:%3 today.")
            .arg(m_contactName)
            .arg(dueAt.hour())
            .arg(dueAt.minute()));
    QCOMPARE(m_notifications->calls[0].summary, QStringLiteral("Velquor- Call Back Alert"));
    QCOMPARE(m_notifications->calls[0].hints.value(QStringLiteral("x-code")).toString(),
        CallBackReminders::NOTIFICATION_CODE);

    // "Open" on the bus: the list screen on that callback.
    VelquorUtility::goBack();
    m_app->navigator()->finishTransition();
    QTRY_VERIFY(qobject_cast<VelquorHome *>(active()));
    m_notifications->invoke(m_notifications->calls[0].id);
    QTRY_VERIFY_WITH_TIMEOUT(callbackList(), 15000);
    m_app->navigator()->finishTransition();
    // No row was tapped: the callback is already selected and its details are filled in from the
    // notification.
    QCOMPARE(callbackList()->callBackVo()->callBackID(), dueSoon);
    QCOMPARE(callbackList()->callbackDetail()->details->toPlainText(), QStringLiteral("reminder me"));
    QCOMPARE(callbackList()->callbackDetail()->empname->text(), m_contactName);
    QTRY_VERIFY(m_notifications->closed.contains(m_notifications->calls[0].id));

    // Answered from there: back on My Callbacks the call is gone, the list loaded anew, instead of
    // the answered call shown again as if it were still due.
    QVERIFY(callbackList()->viewMenu()->trigger(CallBackView::FEEDBACK));
    QTRY_VERIFY(qobject_cast<CallBackFeedback *>(active()));
    m_app->navigator()->finishTransition();
    feedback = qobject_cast<CallBackFeedback *>(active());
    // No next date is entered with this outcome, and the list must shrink from five to four, so no
    // follow-up takes the answered call's place.
    pickOutcome(Constants::ACTION_NO_ANSWER);
    feedback->comments->setPlainText(QStringLiteral("no answer at the reminder"));
    QTest::mouseClick(feedback->svBtn, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(alertText(), QStringLiteral("Callback Feedback updated sucessfully !"), 15000);
    MobileAlert::alertPopUp()->closePopUp();
    QTRY_VERIFY(callbackList());
    m_app->navigator()->finishTransition();
    QTRY_VERIFY_WITH_TIMEOUT(!CallBackView::isBusyVisible() && rowOf(dueSoon) < 0
            && VelquorModel::getInstance()->allmyCallBacks()->size() == 4,
        15000);
    // The list came back without a selection, and so without a detail panel in sight.
    QVERIFY(!callbackList()->callBackVo());
    QVERIFY(!callbackList()->callbackDetail() || !callbackList()->callbackDetail()->isVisible());

    // The laptop is closed for twenty minutes, a call due eight minutes after it is opened
    // again: the timer's ticks do not count the sleep, and the look at the clock after the wake
    // loads the list at once, with the reminder of that call, instead of up to ten minutes later.
    const qint64 afterWake = insertCallback(28, QStringLiteral("after the wake"));
    // Worked out before the clock is moved, as the callback was inserted relative to this moment.
    // After the jump of 20 minutes, 8 of the 28 are left.
    const QTime wakeDue = Clock::now().addSecs(28 * 60).time();
    // Notes how many notifications there are already, so the search below looks only at those that
    // came after the wake.
    const qsizetype sent = m_notifications->calls.size();
    Clock::setFixed(Clock::now().addSecs(20 * 60));
    QMetaObject::invokeMethod(CallBackReminders::clockLook(), "timeout");
    QTRY_COMPARE_WITH_TIMEOUT(pendingCalls(), 0, 15000);
    QVERIFY(alertText().isEmpty());
    QVERIFY(rowOf(afterWake) >= 0);
    const QString wakeReminder = QStringLiteral("your call to %1 is due at %2:%3")
                                     .arg(m_contactName)
                                     .arg(wakeDue.hour())
                                     .arg(wakeDue.minute());
    // Compares only the beginning of the text, up to the time, and accepts the reminder at any
    // place among the new ones.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::any_of(m_notifications->calls.cbegin() + sent, m_notifications->calls.cend(),
            [&](const NotificationService::Call &call) { return call.body.startsWith(wakeReminder); }),
        15000);
    // Loaded once: the next look finds the clock and the timer agreeing again.
    QMetaObject::invokeMethod(CallBackReminders::clockLook(), "timeout");
    // Checked at once, without a wait, because a second load would have an open call right after
    // the look.
    QCOMPARE(pendingCalls(), 0);

    // Closed for an hour, longer than the server keeps an idle session: the load at the wake
    // meets the ended session, and the sign-in ends with the login screen saying why, without
    // an alert.
    Clock::setFixed(Clock::now().addSecs(3600));
    QMetaObject::invokeMethod(CallBackReminders::clockLook(), "timeout");
    // The ended session shows first in the model, which no longer has a signed-in user; the login
    // screen is checked after the last call is done.
    QTRY_VERIFY_WITH_TIMEOUT(!VelquorModel::getInstance()->logedInUserInfo(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(pendingCalls(), 0, 15000);
    QTRY_VERIFY(qobject_cast<Login *>(active()));
    QCOMPARE(Login::message().value(), VelquorCommand::SIGN_IN_ENDED);
    QVERIFY(alertText().isEmpty());
    // Both timers are gone with the sign-in, so nothing goes on loading lists behind the login
    // screen.
    QVERIFY(!CallBackReminders::timer() && !CallBackReminders::clockLook());
}

// Creates the application object and runs the slots in the order they are declared, with
// initTestCase() first and cleanupTestCase() last.
QTEST_MAIN(EndToEndCallbacksTest)
#include "tst_e2e_callbacks.moc"
