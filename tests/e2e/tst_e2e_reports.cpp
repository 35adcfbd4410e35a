// The reporting screen against a real server: a manager and two team members with callbacks
// of known outcomes and due times, counted into the chart's wedges over HTTP.
#include "Crypto.h"
#include "Database.h"
#include "EndToEndFixture.h"
#include "components/mobile/MobileComboBox.h"
#include "components/mobile/MobileComboPopUp.h"
#include "components/mobile/skins/ComoboxSkin.h"
#include "model/HomeAction.h"
#include "model/VelquorModel.h"
#include "support/LocalZone.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/core/Clock.h"
#include "view/VelquorHome.h"
#include "view/reporting/ReportChart.h"
#include "view/reporting/Reporting.h"

#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTimeZone>
#include <QtTest>

namespace {
// All four seeded users share this password: seed() stores its hash and openReportsAsManager()
// types the plain text.
const QString password = QStringLiteral("Report-Pass-42");
using Counts = QMap<QString, int>; // outcome -> count; outcomes left out count 0
} // namespace

// The server and its seeded rows live for the whole run, while init() and cleanup() start and stop
// the app around each test function and each data row. A test that adds rows must therefore delete
// them again, and a test that moves the clock must put it back.
class EndToEndReports : public EndToEndFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void reportsCountTheSeededCalls_data();
    void reportsCountTheSeededCalls();
    void aPeriodWithoutCallsShowsFourteenZeroRows();
    void aReportAnsweredWhileAwayKeepsItsCaption();
    void callsInTheHourThatOccursTwiceCountByTheirFirstOccurrence();

private:
    qint64 insert(const QString &sql, const QVariantList &values);
    void seed();
    void openReportsAsManager();
    void askFor(const QString &choice, const QDate &from, const QDate &to);
    Counts chartCounts() const;

    // These ids are 0 until seed() has run. They are kept because askFor() checks the picked
    // member against m_lena, and the clock-change test adds callbacks of its own for the same
    // group, contact and manager.
    qint64 m_lena = 0;
    qint64 m_maria = 0;
    qint64 m_group = 0;
    qint64 m_contact = 0;
};

void EndToEndReports::initTestCase()
{
    // Due times are judged against this moment, on both sides.
    Clock::setFixed(QDateTime(QDate(2024, 3, 14), QTime(10, 30)));
    QString error;
    // A failure here returns at once, so seed() never runs without a started server.
    QVERIFY2(startServer(&error), qPrintable(error));
    seed();
}

// Runs one INSERT and gives back the new row's id. The RETURNING clause is appended to the text,
// so the statement passed in must end where that clause can follow, without a semicolon. A fresh
// query stands before its first record, hence next() before the value is read.
qint64 EndToEndReports::insert(const QString &sql, const QVariantList &values)
{
    QSqlQuery query = m_server->database()->run(sql + QStringLiteral(" RETURNING id"), values);
    query.next();
    return query.value(0).toLongLong();
}

// Maria manages Lena and Tom; Omar is in the group but not in her team. Due times in March
// 2024 around "now" (14 March, 10:30), one in April.
void EndToEndReports::seed()
{
    const qint64 group = m_group
        = insert(QStringLiteral("INSERT INTO company_groups (group_name, company, primary_email, created_on) "
                                "VALUES ('Reports Ltd', 'Reports Ltd', 'owner@reports.example', "
                                "'2024-03-01 08:00:00')"),
            {});
    const QString hash = Crypto::hashPassword(password);
    // A manager id of 0 means "no manager" and is stored as NULL. The sign-in name is the
    // lower-case form of the display name, which is why the tests sign in as "maria" and look for
    // "Lena" in the picker.
    auto user = [&](const QString &name, const QString &role, qint64 manager) {
        return insert(
            QStringLiteral(
                "INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, email, role, "
                "reporting_manager_id, created_on) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '2024-03-01 08:00:00')"),
            {group, name, name.toLower(), name.toLower(), hash,
                name.toLower() + QStringLiteral("@reports.example"), role,
                manager ? QVariant(manager) : Database::nullInteger()});
    };
    // Maria has to be inserted first, since her id goes into the rows of Lena and Tom.
    const qint64 maria = m_maria = user(QStringLiteral("Maria"), QStringLiteral("MANAGER"), 0);
    m_lena = user(QStringLiteral("Lena"), QStringLiteral("TEAM MEMBER"), maria);
    const qint64 tom = user(QStringLiteral("Tom"), QStringLiteral("TEAM MEMBER"), maria);
    const qint64 omar = user(QStringLiteral("Omar"), QStringLiteral("TEAM MEMBER"), 0);
    const qint64 company = insert(
        QStringLiteral(
            "INSERT INTO companies (group_id, company_name, country, category) VALUES (?, 'Acme', 'Norway', "
            "'Export/Import')"),
        {group});
    const qint64 contact = m_contact = insert(
        QStringLiteral(
            "INSERT INTO employees (group_id, company_id, name, phone_no) VALUES (?, ?, 'Ann', '+47 555')"),
        {group, company});
    // A null action is stored as NULL, a call without an outcome. The report then sorts it by its
    // due time against the fixed clock: Lena's call of 10 March counts as "Deadline Escaped",
    // Maria's of 20 March as "Call Scheduled".
    auto callback = [&](qint64 assignee, const char *due, const char *action, bool active = true) {
        insert(QStringLiteral("INSERT INTO callbacks (group_id, employee_id, callback_date, action, "
                              "assigned_to, is_active) "
                              "VALUES (?, ?, ?, ?, ?, ?)"),
            {group, contact, QString::fromLatin1(due),
                action ? QVariant(QString::fromLatin1(action)) : Database::nullText(), assignee,
                active ? 1 : 0});
    };
    callback(maria, "2024-03-05 09:00:00", "Signed Agreement");
    callback(maria, "2024-03-06 09:00:00", "Signed Agreement");
    callback(maria, "2024-03-20 09:00:00", nullptr);
    callback(m_lena, "2024-03-04 09:00:00", "No Answer");
    callback(m_lena, "2024-03-05 09:00:00", "No Answer");
    callback(m_lena, "2024-03-06 09:00:00", "No Answer");
    callback(m_lena, "2024-03-07 09:00:00", "Sent SMS");
    callback(m_lena, "2024-03-10 09:00:00", nullptr); // missed
    callback(m_lena, "2024-03-09 09:00:00", "Sent E-Mail", false); // deleted: in no report
    callback(tom, "2024-03-08 09:00:00", "Request Meeting");
    callback(tom, "2024-03-12 09:00:00", "Request Meeting");
    // Due only an hour and a half after the fixed 10:30 on the same day, so it counts as scheduled
    // only if the time is compared as well as the date.
    callback(tom, "2024-03-14 12:00:00", nullptr); // later today
    callback(tom, "2024-04-02 09:00:00", "Target Busy"); // after the period
    callback(omar, "2024-03-09 09:00:00", "Not Interested");
}

void EndToEndReports::init()
{
    // The busy flag is static and outlives the screen, so a test that stopped halfway through a
    // request could leave it set for the next one. It is cleared before the app starts.
    Reporting::isBusyVisible() = false;
    QVERIFY(startApp());
}

void EndToEndReports::cleanup()
{
    stopApp();
}

void EndToEndReports::cleanupTestCase()
{
    m_server->stop();
    Clock::reset();
}

// The checks in this helper and in askFor() return only from the helper itself when they fail.
// Callers must therefore look at QTest::currentTestFailed() before they go on.
void EndToEndReports::openReportsAsManager()
{
    enterSignIn(QStringLiteral("maria"), password);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<VelquorHome *>(active()), 15000);
    // The member picker lists the users loaded after sign-in.
    QTRY_COMPARE_WITH_TIMEOUT(VelquorModel::getInstance()->allGroupUsersCollection()->size(), 4, 15000);
    m_app->navigator()->finishTransition();

    tapHomeAction(QStringLiteral("Reports"));
    QTRY_VERIFY(qobject_cast<Reporting *>(active()));
    m_app->navigator()->finishTransition();
    QCOMPARE(active()->title(), QStringLiteral("Reporting"));
}

// Makes the choices on the open Reporting screen, sends the request and returns once the answer is
// in. Both dates are inclusive: the same day given twice covers that whole day.
void EndToEndReports::askFor(const QString &choice, const QDate &from, const QDate &to)
{
    auto *button = find<QRadioButton>(choice);
    // A radio button reacts only within its indicator and text, which the centre of a stretched
    // button can miss. The click therefore lands 12 pixels from the left edge.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(12, button->height() / 2));
    QVERIFY(button->isChecked());
    if (choice == Reporting::MY_TEAM_MEMBER_REPORT) {
        auto *combo = find<MobileComboBox>(QStringLiteral("teamMember"));
        QTest::mouseClick(combo->inputBox(), Qt::LeftButton);
        QListView *list = combo->displayComboPopup()->displayList();
        QTRY_VERIFY(list->isVisible());
        QModelIndex lena;
        // The row is found by its text, so the test does not depend on the order of the list. The
        // index stays invalid if no row matches.
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            if (list->model()->index(row, 0).data().toString() == QStringLiteral("Lena"))
                lena = list->model()->index(row, 0);
        }
        QVERIFY(lena.isValid());
        // Item views take mouse events on their viewport, and visualRect() is given in the
        // viewport's coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(lena).center());
        QTRY_VERIFY(!combo->displayComboPopup()->isOpen());
        QCOMPARE(combo->selectedRecord<UserVO>()->userID(), int(m_lena));
    }
    find<DateSpinner>(QStringLiteral("fromDate"))->setSelectedDate(QDateTime(from, QTime(0, 0)));
    find<DateSpinner>(QStringLiteral("toDate"))->setSelectedDate(QDateTime(to, QTime(0, 0)));
    // Emptied before the request, so that rows left from an earlier report cannot satisfy the size
    // check at the end.
    VelquorModel::getInstance()->reportCallBacks()->clear();
    QTest::mouseClick(find(QStringLiteral("reportButton")), Qt::LeftButton);
    // Checked without waiting: the click itself must raise the flag. Otherwise the wait that
    // follows could pass at once, before any answer.
    QVERIFY(Reporting::isBusyVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!Reporting::isBusyVisible(), 15000);
    // The answer has one row per outcome, 14 in all, even where the count is 0.
    QCOMPARE(VelquorModel::getInstance()->reportCallBacks()->size(), 14);
}

// Reads the chart back as label and count, leaving out slices of 0 so that the expected maps need
// to name only the outcomes that occur.
Counts EndToEndReports::chartCounts() const
{
    Counts counts;
    for (QPieSlice *slice : find<ReportChart>(QStringLiteral("reportChart"))->series()->slices()) {
        if (slice->value() > 0)
            counts.insert(slice->label(), int(slice->value()));
    }
    return counts;
}

void EndToEndReports::reportsCountTheSeededCalls_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<Counts>("expected");
    QTest::newRow("own: the manager's calls only")
        << Reporting::MY_CALL_REPORT
        << Counts{{QStringLiteral("Signed Agreement"), 2}, {QStringLiteral("Call Scheduled"), 1}};
    // Lena gives three "No Answer", one "Sent SMS" and the missed call; Tom gives two "Request
    // Meeting" and the one later today. Lena's deleted call, Tom's call in April and Omar's call
    // must not show up.
    QTest::newRow("team: both members, not the manager, not another team")
        << Reporting::TEAM_CALL_REPORT
        << Counts{{QStringLiteral("No Answer"), 3}, {QStringLiteral("Sent SMS"), 1},
               {QStringLiteral("Deadline Escaped"), 1}, {QStringLiteral("Request Meeting"), 2},
               {QStringLiteral("Call Scheduled"), 1}};
    QTest::newRow("one member") << Reporting::MY_TEAM_MEMBER_REPORT
                                << Counts{{QStringLiteral("No Answer"), 3}, {QStringLiteral("Sent SMS"), 1},
                                       {QStringLiteral("Deadline Escaped"), 1}};
}

void EndToEndReports::reportsCountTheSeededCalls()
{
    QFETCH(QString, choice);
    QFETCH(Counts, expected);
    openReportsAsManager();
    if (QTest::currentTestFailed())
        return;
    askFor(choice, QDate(2024, 3, 1), QDate(2024, 3, 31));
    if (QTest::currentTestFailed())
        return;
    auto *chart = find<ReportChart>(QStringLiteral("reportChart"));
    QCOMPARE(chart->state(), ReportChart::State::Chart);
    // The series keeps its zero slices too, unlike the map from chartCounts().
    QCOMPARE(chart->series()->count(), 14);
    QCOMPARE(chartCounts(), expected);
    QVERIFY(chart->chartView()->isVisible());
}

void EndToEndReports::aPeriodWithoutCallsShowsFourteenZeroRows()
{
    openReportsAsManager();
    if (QTest::currentTestFailed())
        return;
    askFor(Reporting::TEAM_CALL_REPORT, QDate(2023, 1, 1), QDate(2023, 1, 31));
    if (QTest::currentTestFailed())
        return;
    // The period lies before every seeded call, so the rows still arrive but each counts 0, and
    // the chart must give way to the message.
    for (const auto &row : *VelquorModel::getInstance()->reportCallBacks())
        QCOMPARE(row->noOfActionType, 0);
    auto *chart = find<ReportChart>(QStringLiteral("reportChart"));
    QCOMPARE(chart->state(), ReportChart::State::NoCalls);
    QVERIFY(!chart->chartView()->isVisible());
    QCOMPARE(find<QLabel>(QStringLiteral("emptyTitle"))->text(), QStringLiteral("No calls in this period"));
    QVERIFY(find<QLabel>(QStringLiteral("emptyTitle"))->isVisible());
}

// The user leaves the screen as soon as the report is asked for; the answer comes meanwhile,
// and the screen built again names what its rows count, not the choices it opens on.
void EndToEndReports::aReportAnsweredWhileAwayKeepsItsCaption()
{
    openReportsAsManager();
    if (QTest::currentTestFailed())
        return;
    askFor(Reporting::MY_TEAM_MEMBER_REPORT, QDate(2024, 3, 1), QDate(2024, 3, 31));
    if (QTest::currentTestFailed())
        return;
    // Kept to show at the end that the second answer replaced the first: from 1 March Lena has
    // three "No Answer", from 6 March only one.
    const Counts lena = chartCounts();
    find<DateSpinner>(QStringLiteral("fromDate"))->setSelectedDate(QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
    QTest::mouseClick(find(QStringLiteral("reportButton")), Qt::LeftButton);
    QVERIFY(Reporting::isBusyVisible());
    // Leaves without waiting in between, so the answer arrives with the screen gone. The static
    // flag can still be watched from outside it.
    VelquorUtility::goBack();
    QTRY_VERIFY_WITH_TIMEOUT(!Reporting::isBusyVisible(), 15000);

    tapHomeAction(QStringLiteral("Reports"));
    QVERIFY(qobject_cast<Reporting *>(active()));
    QCOMPARE(Reporting::isBusyVisible(), false);
    auto *caption = find<QLabel>(QStringLiteral("reportSubject"));
    QVERIFY(caption->isVisible());
    QCOMPARE(caption->text(), QStringLiteral("Lena \u00b7 6 Mar 2024 \u2013 31 Mar 2024"));
    // The calls of 4 and 5 March fall before the new start, which leaves those of 6, 7 and 10
    // March.
    QCOMPARE(chartCounts(),
        (Counts{{QStringLiteral("No Answer"), 1}, {QStringLiteral("Sent SMS"), 1},
            {QStringLiteral("Deadline Escaped"), 1}}));
    QVERIFY(chartCounts() != lena);
}

// Berlin's clocks go back from 3:00 to 2:00 on 27 October 2024, and it is the first 2:20: of
// the manager's calls that night still without an outcome, the one at 2:10 has passed and those
// at 2:30 and 3:00 are to come, as the server's wall-clock texts come back to the client.
void EndToEndReports::callsInTheHourThatOccursTwiceCountByTheirFirstOccurrence()
{
    if (!QTimeZone(QByteArrayLiteral("Europe/Berlin")).isValid())
        QSKIP("no time zone data");
    const LocalZone berlin("Europe/Berlin");
    const QDateTime before = Clock::now();
    // 0:20 UTC is 2:20 in Berlin at UTC+2, before the change at 1:00 UTC. The zone must already be
    // set, because toLocalTime() depends on it.
    Clock::setFixed(QDateTime(QDate(2024, 10, 27), QTime(0, 20), Qt::UTC).toLocalTime());
    // Read as its first occurrence, 2:10 is ten minutes past and counts as "Deadline Escaped".
    // Read as the second, it would be 50 minutes ahead and count as "Call Scheduled".
    for (const char *due : {"2024-10-27 02:10:00", "2024-10-27 02:30:00", "2024-10-27 03:00:00"})
        insert(QStringLiteral("INSERT INTO callbacks (group_id, employee_id, callback_date, assigned_to) "
                              "VALUES (?, ?, ?, ?)"),
            {m_group, m_contact, QString::fromLatin1(due), m_maria});
    openReportsAsManager();
    // No early return here: the added rows and the moved clock have to be undone even when a
    // helper has failed, so the failure is acted on only afterwards.
    if (!QTest::currentTestFailed())
        askFor(Reporting::MY_CALL_REPORT, QDate(2024, 10, 27), QDate(2024, 10, 27));
    m_server->database()->run(
        QStringLiteral("DELETE FROM callbacks WHERE group_id = ? AND callback_date LIKE '2024-10-27%'"),
        {m_group});
    Clock::setFixed(before);
    if (QTest::currentTestFailed())
        return;
    // The chart still shows the answer received before the rows were deleted.
    QCOMPARE(chartCounts(),
        (Counts{{QStringLiteral("Deadline Escaped"), 1}, {QStringLiteral("Call Scheduled"), 2}}));
}

QTEST_MAIN(EndToEndReports)
#include "tst_e2e_reports.moc"
