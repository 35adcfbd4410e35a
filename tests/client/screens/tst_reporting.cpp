/*
 * Drives the reporting screen as a user would, by taps, keys and window sizes, and checks two ends
 * of it: the event that the report button sends, and what the chart, caption and legend make of
 * the rows in the shared model. No real answer comes to a request: RecordingCommand notes the
 * event, and a test puts the rows in itself with report(). The usual path is open(), then choose()
 * and pickMember() to fill the form, a tap on the button, and a look at sent() or chart(). The
 * model and the busy flag are reached statically rather than through a screen, so they outlast the
 * screen that a test pops.
 */
#include "ScreenFixture.h"

#include "VelquorUtility.h"
#include "components/mobile/MobileComboBox.h"
#include "components/mobile/MobileComboPopUp.h"
#include "components/mobile/skins/ComoboxSkin.h"
#include "security/vo/UserVO.h"
#include "support/LocalZone.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/FocusMark.h"
#include "toolkit/Form.h"
#include "toolkit/FormRow.h"
#include "toolkit/core/Clock.h"
#include "view/BusyDisplay.h"
#include "view/reporting/OutcomePalette.h"
#include "view/reporting/ReportChart.h"
#include "view/reporting/ReportVo.h"
#include "view/reporting/Reporting.h"

#include <QAccessible>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QListView>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimeZone>
#include <QtTest>

#include <functional>

namespace {
// The order is a contract: tests address an outcome by its position in counts, slices, legend
// markers and keyboard entries alike. Position 2 is "No Answer", 3 is "Not Interested" and 13, the
// last, is "Call Scheduled".
const QStringList rowTypes = {QStringLiteral("Agreement In Process"), QStringLiteral("Call Rescheduled"),
    QStringLiteral("No Answer"), QStringLiteral("Not Interested"), QStringLiteral("Request Callback"),
    QStringLiteral("Request DND"), QStringLiteral("Request Meeting"), QStringLiteral("Requested More Info"),
    QStringLiteral("Sent E-Mail"), QStringLiteral("Sent SMS"), QStringLiteral("Signed Agreement"),
    QStringLiteral("Target Busy"), QStringLiteral("Deadline Escaped"), QStringLiteral("Call Scheduled")};

// What the report command leaves: fourteen rows with these counts, refilled in place.
void report(const QList<int> &counts)
{
    QList<std::shared_ptr<ReportVo>> rows;
    // value(i) gives 0 past the end of the list, so a short list still makes fourteen rows:
    // report({0, 0, 1}) is one "No Answer" and thirteen outcomes without calls.
    for (qsizetype i = 0; i < rowTypes.size(); ++i)
        rows << std::make_shared<ReportVo>(ReportVo{rowTypes.at(i), {}, counts.value(i)});
    // The model's own list is emptied and filled, not swapped for another, so a screen that
    // already follows it sees the new rows. When no screen is open the rows simply wait there for
    // the next one.
    ReportVoList *list = VelquorModel::getInstance()->reportCallBacks();
    list->clear();
    list->appendRecords(rows);
}

// The last argument is the id of the user this one reports to, which decides whether the member
// picker offers the user. Records are shared pointers because the model's lists hold them that
// way.
std::shared_ptr<UserVO> user(int id, const QString &name, const QString &role, int manager)
{
    auto u = std::make_shared<UserVO>();
    u->setUserID(id);
    u->setName(name);
    u->setRole(role);
    u->setReportManger(manager);
    return u;
}
} // namespace

// Qt Test runs init() and cleanup() around every test function, and around every row of a
// data-driven one, so a row cannot rely on what the row before it did on screen. The private
// helpers look widgets up by object name; renaming one in the screen breaks them at run time, not
// at compile time.
class ReportingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Runs after a failed or skipped test too, so a fixed date does not leak into the next one.
    void cleanup() { Clock::reset(); }
    void opensOnTheTeamForAManagerAndOnOwnCallsOtherwise();
    void reportButtonSendsWhoseCallsAndThePeriod_data();
    void reportButtonSendsWhoseCallsAndThePeriod();
    void aWholeDayIsAskedForWhereAClockChangeSkipsItsMidnight_data();
    void aWholeDayIsAskedForWhereAClockChangeSkipsItsMidnight();
    void thePeriodOpensOnTheWholeMonth_data();
    void thePeriodOpensOnTheWholeMonth();
    void memberRowIsInTheFormOnlyForAMemberReportAndKeepsItsPick();
    void memberReportWithoutAPickSendsNothing();
    void memberPickerFollowsTheUsersList();
    void chartFollowsTheReportRows();
    void periodWithoutCallsSaysSo();
    void theCaptionStaysWithTheReportWhenTheScreenComesBack();
    void anOutcomeKeepsItsLookAcrossReports();
    void tapOnAWedgeNamesItsOutcome();
    void aScreenReaderReadsTheNumbers();
    void theLegendDoesFromTheKeyboardWhatATapDoes_data();
    void theLegendDoesFromTheKeyboardWhatATapDoes();
    void theLegendEntryOfTheKeyboardIsRinged();
    void aPickedOutcomesShareNeverReadsAsNoneOrAll_data();
    void aPickedOutcomesShareNeverReadsAsNoneOrAll();
    void busySpinnerFollowsTheFlag();
    void bothPartsFitAtTabletSizes_data();
    void bothPartsFitAtTabletSizes();
    void everyTextShowsWholeWhileAMemberReportIsAwaited_data();
    void everyTextShowsWholeWhileAMemberReportIsAwaited();
    void theMemberPickersPromptShowsWhole_data();
    void theMemberPickersPromptShowsWhole();
    void shortOrNarrowScreensScrollRatherThanSqueeze_data();
    void shortOrNarrowScreensScrollRatherThanSqueeze();

private:
    void open(bool manager = true);
    void choose(const QString &choice);
    void pickMember(int row);
    // Hands back a copy of the list; to empty the record, open() has to go to
    // RecordingCommand::events() itself.
    QList<VelquorEvent> sent() const { return RecordingCommand::events(); }
    // Null when the active view is some other screen, which is why open() checks it before a test
    // goes on.
    Reporting *screen() const { return qobject_cast<Reporting *>(f->active()); }
    // Looked up afresh at each call, because popping and pushing the view makes a new chart; a
    // pointer kept across that would dangle.
    ReportChart *chart() const { return f->find<ReportChart>(QStringLiteral("reportChart")); }
    QPieSeries *series() const { return chart()->series(); }

    std::unique_ptr<ScreenFixture> f;
};

void ReportingTest::init()
{
    // Fixed before any screen exists, since the form takes its opening period from today's date.
    // With 14 March 2024 that is the month of March.
    Clock::setFixed(QDateTime(QDate(2024, 3, 14), QTime(10, 30)));
    f = std::make_unique<ScreenFixture>();
    // The flag is static and a tap on the report button leaves it true, as nothing here ends the
    // wait. Without this reset the next test would open with its spinner running.
    Reporting::isBusyVisible() = false;
    // Registered anew for each test, so that a tapped report button ends in an event that sent()
    // can show.
    VelquorController::getInstance()->addCommand<RecordingCommand>(
        VelquorEvent::LOAD_REPORT_CALLBACK_DATA_EVENT);
}

// A manager (7) with two team members, or a team member to whom nobody reports.
void ReportingTest::open(bool manager)
{
    VelquorModel *model = VelquorModel::getInstance();
    // Set before the view is pushed: the signed-in user's role decides which report choice the
    // screen opens on, and the user's id is what the event carries.
    model->setLogedInUserInfo(manager ? user(7, QStringLiteral("Maria"), QStringLiteral("MANAGER"), 1)
                                      : user(3, QStringLiteral("Lena"), QStringLiteral("TEAM MEMBER"), 7));
    // Aiko reports to user 9, so she must not turn up in Maria's picker; she is there to show that
    // the list is filtered. Maria herself is in the list and is offered last.
    UserVOList *users = model->allGroupUsersCollection();
    users->clear();
    users->appendRecords({user(7, QStringLiteral("Maria"), QStringLiteral("MANAGER"), 1),
        user(3, QStringLiteral("Lena"), QStringLiteral("TEAM MEMBER"), 7),
        user(4, QStringLiteral("Tom"), QStringLiteral("TEAM MEMBER"), 7),
        user(5, QStringLiteral("Aiko"), QStringLiteral("TEAM MEMBER"), 9)});
    f->navigator()->pushView<Reporting>();
    f->settle();
    // A check that fails in a helper returns from the helper alone; the calling test runs on,
    // already marked as failed.
    QVERIFY(screen());
    // Drops whatever was recorded while the screen opened, so the counts of sent() in a test start
    // at zero here.
    RecordingCommand::events().clear();
}

// The choice constants double as the object names of the radio buttons, so the same string picks
// the button and is compared with reportChoice().
void ReportingTest::choose(const QString &choice)
{
    auto *button = f->find<QRadioButton>(choice);
    QVERIFY2(button, qPrintable(choice));
    // A radio button reacts within its style's click area, around the indicator and text. The
    // click goes 12 pixels in from the left because the middle of a button stretched across the
    // form can lie outside that area.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(12, button->height() / 2));
    QVERIFY(button->isChecked());
}

// The row counts in the picker's own order, not in the users list. With the users of open(), 0 is
// Lena (3), 1 is Tom (4) and 2 is Maria (7). The member row must be showing, so choose() the
// member report first.
void ReportingTest::pickMember(int row)
{
    auto *combo = f->find<MobileComboBox>(QStringLiteral("teamMember"));
    QTest::mouseClick(combo->inputBox(), Qt::LeftButton);
    QListView *list = combo->displayComboPopup()->displayList();
    // The row's rectangle is of use only once the popup is laid out, so the click waits for the
    // list to show.
    QTRY_VERIFY(list->isVisible());
    // The click goes to the viewport, which is the widget that takes a list view's mouse events
    // and whose coordinates visualRect() uses.
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    // Waits for the popup to go, or it could still cover the form and swallow the next tap.
    QTRY_VERIFY(!combo->displayComboPopup()->isOpen());
}

void ReportingTest::opensOnTheTeamForAManagerAndOnOwnCallsOtherwise()
{
    open(true);
    QCOMPARE(screen()->title(), QStringLiteral("Reporting"));
    QCOMPARE(screen()->viewMenu()->labels(), (QStringList{QStringLiteral("Back"), QStringLiteral("Help")}));
    QCOMPARE(screen()->reportChoice(), Reporting::TEAM_CALL_REPORT);
    // The member picker offers the users who report to the manager, then the manager.
    QAbstractItemModel *members = f->find<MobileComboBox>(QStringLiteral("teamMember"))->dataProvider();
    QStringList names;
    for (int row = 0; row < members->rowCount(); ++row)
        names << members->index(row, 0).data().toString();
    // Lena and Tom keep their order from the users list and Maria, though first there, moves to
    // the end.
    QCOMPARE(names, (QStringList{QStringLiteral("Lena"), QStringLiteral("Tom"), QStringLiteral("Maria")}));

    // Taken off before the other user signs in, so the second open() builds a new screen and shows
    // the choice made for that user's role.
    f->navigator()->popView();
    open(false);
    QCOMPARE(screen()->reportChoice(), Reporting::MY_CALL_REPORT);
}

void ReportingTest::reportButtonSendsWhoseCallsAndThePeriod_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("roID");
    QTest::addColumn<int>("userID");
    // Whichever of the two ids does not apply must be 0. The team report fills roID with the
    // manager's 7, the own report fills userID with the same 7, and the member report fills userID
    // with the picked Tom, 4.
    QTest::newRow("team: the manager as reporting manager only") << Reporting::TEAM_CALL_REPORT << 7 << 0;
    QTest::newRow("own: the signed-in user only") << Reporting::MY_CALL_REPORT << 0 << 7;
    QTest::newRow("one member: the picked member only") << Reporting::MY_TEAM_MEMBER_REPORT << 0 << 4;
}

void ReportingTest::reportButtonSendsWhoseCallsAndThePeriod()
{
    QFETCH(QString, choice);
    QFETCH(int, roID);
    QFETCH(int, userID);
    open();
    choose(choice);
    // Row 1 is Tom, whose id 4 the data row expects; the other choices have no picker in the form.
    if (choice == Reporting::MY_TEAM_MEMBER_REPORT)
        pickMember(1);
    // A start after the end goes as chosen.
    const QDateTime start(QDate(2024, 3, 20), QTime(0, 0));
    // Earlier than the start by over six weeks. The form must neither swap the two dates nor hold
    // the event back.
    const QDateTime end(QDate(2024, 2, 1), QTime(0, 0));
    f->find<DateSpinner>(QStringLiteral("fromDate"))->setSelectedDate(start);
    f->find<DateSpinner>(QStringLiteral("toDate"))->setSelectedDate(end);
    QTest::mouseClick(f->find(QStringLiteral("reportButton")), Qt::LeftButton);

    // Exactly one event per tap; a second would mean that the button is wired twice.
    QCOMPARE(sent().size(), 1);
    const VelquorEvent event = sent().first();
    QCOMPARE(event.type(), VelquorEvent::LOAD_REPORT_CALLBACK_DATA_EVENT);
    QCOMPARE(event.roID, roID);
    QCOMPARE(event.user_ID, userID);
    QCOMPARE(event.reportStartDate, start);
    QCOMPARE(event.reportEndDate, end);
    // The wait begins with the tap and stays on, since the recording command brings no answer.
    QVERIFY(Reporting::isBusyVisible());
}

void ReportingTest::aWholeDayIsAskedForWhereAClockChangeSkipsItsMidnight_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // The test starts this many days before the target, so 2 taps make the spinner pass through
    // the day in between. For 27 April in Cairo that is the 26th, the day without a midnight.
    QTest::addColumn<int>("taps"); // on each spinner's next-day button, up to the day
    // Clocks go from 2:00 to 3:00: the day has its midnight, which asks for the whole day.
    QTest::newRow("Berlin, spring") << QByteArray("Europe/Berlin") << QDate(2024, 3, 31)
                                    << QStringLiteral("2024-3-31 0:0:0") << QStringLiteral("2024-3-31 0:0:0")
                                    << 1;
    // Clocks go from 0:00 to 1:00: the day begins at 1:00, and its end must still be the
    // day's end, not 1:00.
    QTest::newRow("Cairo, spring") << QByteArray("Africa/Cairo") << QDate(2024, 4, 26)
                                   << QStringLiteral("2024-4-26 1:0:0")
                                   << QStringLiteral("2024-4-26 23:59:59") << 1;
    // Stepped on past that day, the next one starts at its midnight again: a period from it
    // keeps the calls of its first hour.
    QTest::newRow("Cairo, the day after")
        << QByteArray("Africa/Cairo") << QDate(2024, 4, 27) << QStringLiteral("2024-4-27 0:0:0")
        << QStringLiteral("2024-4-27 0:0:0") << 2;
}

void ReportingTest::aWholeDayIsAskedForWhereAClockChangeSkipsItsMidnight()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, day);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, taps);
    // Comes before open() and lives to the end of the test, so that the screen's dates and those
    // built below are in the same zone.
    const LocalZone local(zone);
    open();
    // The spinners step onto the day from the days before, as a user taps.
    for (const QString &name : {QStringLiteral("fromDate"), QStringLiteral("toDate")}) {
        auto *spinner = f->find<DateSpinner>(name);
        // For 27 April and 2 taps this is 25 April at 0:00. Setting the target day directly would
        // skip the stepping that the rows are about.
        spinner->setSelectedDate(QDateTime(day.addDays(-taps), QTime(0, 0)));
        for (int tap = 0; tap < taps; ++tap)
            QTest::mouseClick(spinner->findChild<QWidget *>(QStringLiteral("dayUp")), Qt::LeftButton);
        // Compares the date alone, because the time may rightly be 1:00 on a day that has no
        // midnight. The strings below check the time.
        QCOMPARE(spinner->selectedDate().date(), day);
    }
    QTest::mouseClick(f->find(QStringLiteral("reportButton")), Qt::LeftButton);
    QCOMPARE(sent().size(), 1);
    // getDateString() writes numbers without leading zeros, hence "2024-3-31 0:0:0" in the rows.
    QCOMPARE(VelquorUtility::getDateString(sent().first().reportStartDate), start);
    QCOMPARE(VelquorUtility::getDateString(sent().first().reportEndDate), end);
}

void ReportingTest::thePeriodOpensOnTheWholeMonth_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // A start or end of 0:0:0 is the ordinary case: a last day given by its midnight stands for
    // that whole day.
    QTest::newRow("Berlin") << QByteArray("Europe/Berlin") << QDate(2024, 3, 14)
                            << QStringLiteral("2024-3-1 0:0:0") << QStringLiteral("2024-3-31 0:0:0");
    // Asunción put its clocks from 0:00 to 1:00 on 1 October 2023: the month starts at 1:00.
    QTest::newRow("Asunción, a month without its first midnight")
        << QByteArray("America/Asuncion") << QDate(2023, 10, 15) << QStringLiteral("2023-10-1 1:0:0")
        << QStringLiteral("2023-10-31 0:0:0");
    // Beirut did so on 31 March 2024: the month's last day starts at 1:00 and is whole.
    QTest::newRow("Beirut, a month without its last midnight")
        << QByteArray("Asia/Beirut") << QDate(2024, 3, 14) << QStringLiteral("2024-3-1 0:0:0")
        << QStringLiteral("2024-3-31 23:59:59");
}

void ReportingTest::thePeriodOpensOnTheWholeMonth()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, today);
    QFETCH(QString, start);
    QFETCH(QString, end);
    // The rows rest on past clock changes, which the system's zone data has to supply. Without
    // that data the test is skipped, not failed.
    if (!QTimeZone(zone).isValid())
        QSKIP("no time zone data");
    const LocalZone local(zone);
    // init() fixed another day, and did so before this zone applied. The clock is set again ahead
    // of open() because the form works out its month as the screen is built.
    Clock::setFixed(QDateTime(today, QTime(10, 30)));
    open();
    QTest::mouseClick(f->find(QStringLiteral("reportButton")), Qt::LeftButton);
    QCOMPARE(sent().size(), 1);
    QCOMPARE(VelquorUtility::getDateString(sent().first().reportStartDate), start);
    QCOMPARE(VelquorUtility::getDateString(sent().first().reportEndDate), end);
}

void ReportingTest::memberRowIsInTheFormOnlyForAMemberReportAndKeepsItsPick()
{
    open();
    auto *form = f->find<Form>(QStringLiteral("form"));
    auto *row = f->find<FormRow>(QStringLiteral("teamMemberCombo"));
    // The row exists from the start and can be found by name, but it is outside the form: -1 from
    // indexOf() and hidden. Both are checked, as a row merely hidden would still hold a place in
    // the form.
    QCOMPARE(form->indexOf(row), -1);
    QVERIFY(!row->isVisible());

    choose(Reporting::MY_TEAM_MEMBER_REPORT);
    QCOMPARE(form->indexOf(row), 1); // under the report choices, above the dates
    QVERIFY(row->isVisible());
    // Lena, whose id 3 has to be back in the event at the end, after the row has left the form and
    // returned.
    pickMember(0);

    choose(Reporting::MY_CALL_REPORT);
    QCOMPARE(form->indexOf(row), -1);
    QTest::mouseClick(f->find(QStringLiteral("reportButton")), Qt::LeftButton);
    // 7 is Maria, the signed-in user; 3 here would mean that the hidden pick had leaked into the
    // own report.
    QCOMPARE(sent().last().user_ID, 7); // the pick is not sent with another choice

    choose(Reporting::MY_TEAM_MEMBER_REPORT);
    QCOMPARE(form->indexOf(row), 1);
    // Read from the picker before the tap, so a failure tells a lost pick from a wrong event.
    QCOMPARE(f->find<MobileComboBox>(QStringLiteral("teamMember"))->selectedRecord<UserVO>()->name(),
        QStringLiteral("Lena"));
    QTest::mouseClick(f->find(QStringLiteral("reportButton")), Qt::LeftButton);
    QCOMPARE(sent().last().user_ID, 3);
    QCOMPARE(sent().last().roID, 0);
}

void ReportingTest::memberReportWithoutAPickSendsNothing()
{
    open();
    choose(Reporting::MY_TEAM_MEMBER_REPORT);
    QTest::mouseClick(f->find(QStringLiteral("reportButton")), Qt::LeftButton);
    QCOMPARE(sent().size(), 0);
    // The flag must stay down as well: with no event sent, no answer would ever come to end the
    // wait.
    QVERIFY(!Reporting::isBusyVisible());
    QVERIFY(!f->find<BusyDisplay>(QStringLiteral("busyIndicator"))->isVisible());
    // The tap says why nothing happens; the pick takes the reason away.
    auto *row = f->find<FormRow>(QStringLiteral("teamMemberCombo"));
    QCOMPARE(row->errorText(), QStringLiteral("Please choose the team member."));
    QVERIFY(row->findChild<QLabel *>(QStringLiteral("errorLabel"))->isVisible());
    pickMember(0);
    // The message goes with the pick itself, not with the next tap on the button.
    QCOMPARE(row->errorText(), QString());
    QTest::mouseClick(f->find(QStringLiteral("reportButton")), Qt::LeftButton);
    QCOMPARE(sent().size(), 1);
}

void ReportingTest::memberPickerFollowsTheUsersList()
{
    open();
    choose(Reporting::MY_TEAM_MEMBER_REPORT);
    pickMember(1); // Tom
    // The users list is loaded again (new records): the picker follows, keeping Tom.
    UserVOList *users = VelquorModel::getInstance()->allGroupUsersCollection();
    // Lena is gone, Ines is new, and Tom is a new object with the old id 4. The pick can therefore
    // survive only if it is matched by user id and not by pointer.
    users->setRecords({user(7, QStringLiteral("Maria"), QStringLiteral("MANAGER"), 1),
        user(4, QStringLiteral("Tom"), QStringLiteral("TEAM MEMBER"), 7),
        user(6, QStringLiteral("Ines"), QStringLiteral("TEAM MEMBER"), 7)});
    QAbstractItemModel *members = f->find<MobileComboBox>(QStringLiteral("teamMember"))->dataProvider();
    QStringList names;
    for (int row = 0; row < members->rowCount(); ++row)
        names << members->index(row, 0).data().toString();
    QCOMPARE(names, (QStringList{QStringLiteral("Tom"), QStringLiteral("Ines"), QStringLiteral("Maria")}));
    const auto *picked = f->find<MobileComboBox>(QStringLiteral("teamMember"))->selectedRecord<UserVO>();
    QVERIFY(picked);
    QCOMPARE(picked->userID(), 4);
    // The same address, not just an equal id: the picker must hold the new record and not keep the
    // replaced one alive.
    QCOMPARE(picked, users->at(1).get());
    QTest::mouseClick(f->find(QStringLiteral("reportButton")), Qt::LeftButton);
    QCOMPARE(sent().last().user_ID, 4);
}

void ReportingTest::chartFollowsTheReportRows()
{
    open();
    // NoReport means that the list has no rows; NoCalls, in the next test, means that there are
    // rows and their counts add up to 0.
    QCOMPARE(chart()->state(), ReportChart::State::NoReport);
    const QList<int> counts = {4, 0, 9, 2, 0, 0, 1, 0, 3, 0, 2, 5, 6, 8};
    report(counts);
    QCOMPARE(chart()->state(), ReportChart::State::Chart);
    QVERIFY(chart()->chartView()->isVisible());
    QCOMPARE(chart()->chartView()->objectName(), QStringLiteral("callChart"));
    // 4 + 9 + 2 + 1 + 3 + 2 + 5 + 6 + 8 = 40.
    QCOMPARE(chart()->total(), 40);
    const QList<QPieSlice *> slices = series()->slices();
    // Outcomes with a count of 0 keep their slices, so a slice's position equals its row's
    // position in any report.
    QCOMPARE(slices.size(), 14);
    // The loop below relies on the markers coming in the order of the slices.
    const QList<QLegendMarker *> markers = chart()->chartView()->chart()->legend()->markers(series());
    QVERIFY(chart()->chartView()->chart()->legend()->isVisible());
    for (qsizetype i = 0; i < slices.size(); ++i) {
        QCOMPARE(slices[i]->label(), rowTypes[i]);
        QCOMPARE(int(slices[i]->value()), counts[i]);
        // The legend names each outcome with its count.
        QVERIFY2(markers[i]->label().contains(rowTypes[i])
                && markers[i]->label().contains(QString::number(counts[i])),
            qPrintable(markers[i]->label()));
    }

    // A new report redraws the same chart; coming back to the screen shows the last report.
    report({0, 0, 1});
    QCOMPARE(series()->count(), 14);
    QCOMPARE(int(series()->slices()[2]->value()), 1);
    // The new screen has no answer to wait for and has to build its chart from the rows left in
    // the model.
    f->navigator()->popView();
    f->navigator()->pushView<Reporting>();
    f->settle();
    QCOMPARE(chart()->state(), ReportChart::State::Chart);
    QCOMPARE(chart()->total(), 1);
    VelquorModel::getInstance()->reportCallBacks()->clear();
    QCOMPARE(chart()->state(), ReportChart::State::NoReport);
}

void ReportingTest::periodWithoutCallsSaysSo()
{
    open();
    report(QList<int>(14, 0));
    // Fourteen slices of value 0 would draw an empty ring, so the screen shows a message in place
    // of the chart view.
    QCOMPARE(series()->count(), 14);
    QCOMPARE(chart()->state(), ReportChart::State::NoCalls);
    QVERIFY(!chart()->chartView()->isVisible());
    auto *title = f->find<QLabel>(QStringLiteral("emptyTitle"));
    QVERIFY(title->isVisible());
    QCOMPARE(title->text(), QStringLiteral("No calls in this period"));
    // The caption names what was asked for once the rows have come.
    auto *caption = f->find<QLabel>(QStringLiteral("reportSubject"));
    f->find<DateSpinner>(QStringLiteral("fromDate"))
        ->setSelectedDate(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    f->find<DateSpinner>(QStringLiteral("toDate"))
        ->setSelectedDate(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    QTest::mouseClick(f->find(QStringLiteral("reportButton")), Qt::LeftButton);
    // The tap alone does not bring up the caption. It names the request behind the rows on show,
    // and the rows for this request have not come yet.
    QVERIFY(!caption->isVisible());
    report(QList<int>(14, 0));
    QVERIFY(caption->isVisible());
    // First and last day are the same, so the date stands once; the next test shows the form with
    // two dates.
    QCOMPARE(caption->text(), QStringLiteral("My team \u00b7 5 Mar 2024"));
    // A single call is enough to bring the chart back in place of the message.
    report({0, 1});
    QVERIFY(!title->isVisible());
    QVERIFY(chart()->chartView()->isVisible());
}

// The rows outlive the screen, and so must what they were asked for: the form opens again on
// its first choices, which need not be the report the chart shows.
void ReportingTest::theCaptionStaysWithTheReportWhenTheScreenComesBack()
{
    open();
    choose(Reporting::MY_TEAM_MEMBER_REPORT);
    pickMember(1);
    f->find<DateSpinner>(QStringLiteral("fromDate"))
        ->setSelectedDate(QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    f->find<DateSpinner>(QStringLiteral("toDate"))
        ->setSelectedDate(QDateTime(QDate(2024, 1, 31), QTime(0, 0)));
    QTest::mouseClick(f->find(QStringLiteral("reportButton")), Qt::LeftButton);
    const QString asked = QStringLiteral("Tom \u00b7 1 Jan 2024 \u2013 31 Jan 2024");
    // A function and not a pointer, because the label belongs to a screen that is destroyed and
    // built again twice below.
    auto caption = [this] { return f->find<QLabel>(QStringLiteral("reportSubject")); };

    // Answered while the user is away from the screen: rows, then the wait's end.
    const QPointer<Reporting> left = screen();
    f->navigator()->popView();
    f->settle();
    // The pointer turns null once the old screen is really deleted, which may be after popView()
    // returns. The rows then arrive with no screen there to connect them to the request.
    QTRY_VERIFY(!left);
    report({0, 0, 5});
    Reporting::isBusyVisible() = false;
    f->navigator()->pushView<Reporting>();
    f->settle();
    // The form is back on the team report while the caption still speaks of Tom, which shows that
    // it is not made from the form.
    QCOMPARE(screen()->reportChoice(), Reporting::TEAM_CALL_REPORT);
    QVERIFY(caption()->isVisible());
    QCOMPARE(caption()->text(), asked);

    // Away and back once more, with nothing asked for meanwhile.
    f->navigator()->popView();
    f->navigator()->pushView<Reporting>();
    f->settle();
    QVERIFY(caption()->isVisible());
    QCOMPARE(caption()->text(), asked);
    // Without rows there is nothing to caption, so the remembered request must not show on its
    // own.
    VelquorModel::getInstance()->reportCallBacks()->clear();
    QVERIFY(!caption()->isVisible());
}

void ReportingTest::anOutcomeKeepsItsLookAcrossReports()
{
    open();
    report({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    QHash<QString, QBrush> first;
    QSet<QString> looks;
    for (QPieSlice *slice : series()->slices()) {
        first.insert(slice->label(), slice->brush());
        const OutcomePalette::Style style = OutcomePalette::styleOf(slice->label());
        // Two outcomes may share a colour if one of them is hatched, so the look is the colour
        // name with a "/" added for the hatched one.
        looks.insert(style.color.name() + (style.hatched ? QStringLiteral("/") : QStringLiteral("")));
    }
    QCOMPARE(looks.size(), 14); // no two outcomes look alike
    // Other counts, with most at 0: a palette dealt out by size or by order of non-empty outcomes
    // would change colours here.
    report({0, 7, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2});
    for (QPieSlice *slice : series()->slices()) {
        QCOMPARE(slice->brush().color(), first.value(slice->label()).color());
        QCOMPARE(slice->brush().style(), first.value(slice->label()).style());
    }
}

void ReportingTest::tapOnAWedgeNamesItsOutcome()
{
    open();
    report({0, 0, 9, 3});
    QPieSlice *noAnswer = series()->slices()[2];
    // The signal is emitted directly, which spares the test from working out where on the ring the
    // wedge lies.
    Q_EMIT noAnswer->clicked();
    QCOMPARE(chart()->selectedSlice(), noAnswer);
    QVERIFY(noAnswer->isExploded());
    Q_EMIT noAnswer->clicked(); // again lets go
    QCOMPARE(chart()->selectedSlice(), nullptr);
    QVERIFY(!noAnswer->isExploded());
    // A legend entry does the same; an outcome without calls has nothing to point at.
    const QList<QLegendMarker *> markers = chart()->chartView()->chart()->legend()->markers(series());
    Q_EMIT markers[3]->clicked();
    QCOMPARE(chart()->selectedSlice(), series()->slices()[3]);
    // Entry 0 has no calls. The tap picks nothing and also lets go of "Not Interested", which was
    // picked a line before.
    Q_EMIT markers[0]->clicked();
    QCOMPARE(chart()->selectedSlice(), nullptr);
}

void ReportingTest::aScreenReaderReadsTheNumbers()
{
    open();
    report({0, 0, 9, 3});
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(chart()->chartView());
    // What the ring's middle shows, and every legend line with its count.
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("12 calls"));
    QStringList legend;
    for (qsizetype i = 0; i < rowTypes.size(); ++i)
        legend << QString::number(i == 2 ? 9 : i == 3 ? 3 : 0) + u' ' + rowTypes.at(i);
    QCOMPARE(spoken->text(QAccessible::Description), legend.join(QStringLiteral(", ")));
    // A picked outcome is said with its share; letting go says the total again.
    Q_EMIT series()->slices()[2]->clicked();
    // 9 of 9 + 3 calls is 75%.
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("9 No Answer, 75% of 12"));
    Q_EMIT series()->slices()[2]->clicked();
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("12 calls"));
    report({1});
    // One call takes the singular.
    QCOMPARE(spoken->text(QAccessible::Name), QStringLiteral("1 call"));
}

void ReportingTest::theLegendDoesFromTheKeyboardWhatATapDoes_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("entry"); // the legend entry the keyboard ends on
    QTest::addColumn<int>("picked"); // the outcome picked out, -1 for none
    // Focus starts on entry 0, so two steps down reach entry 2, "No Answer" with 9 calls. Tab
    // three times reaches 3, and right three times then left once comes back to 2.
    QTest::newRow("arrows, then Enter") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return} << 2 << 2;
    QTest::newRow("Tab, then Space") << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space} << 3
                                     << 3;
    QTest::newRow("back up, then Enter")
        << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left, Qt::Key_Enter} << 2 << 2;
    QTest::newRow("Enter again lets go")
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return, Qt::Key_Return} << 2 << -1;
    QTest::newRow("another entry picks that one")
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return, Qt::Key_Down, Qt::Key_Space} << 3 << 3;
    // Up on entry 0 stays there and does not wrap round to 13.
    QTest::newRow("no further than the first") << QList<int>{Qt::Key_Up, Qt::Key_Up} << 0 << -1;
    QTest::newRow("an outcome without calls has nothing to pick")
        << QList<int>{Qt::Key_End, Qt::Key_Return} << 13 << -1;
}

void ReportingTest::theLegendDoesFromTheKeyboardWhatATapDoes()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, entry);
    QFETCH(int, picked);
    open();
    report({0, 0, 9, 3});
    QChartView *view = chart()->chartView();
    // Tab must be able to reach the chart at all; calling setFocus() below would succeed without
    // that.
    QVERIFY(view->focusPolicy() & Qt::TabFocus);
    view->setFocus(Qt::TabFocusReason);
    QVERIFY(view->hasFocus());
    QCOMPARE(chart()->keyboardEntry(), 0);
    for (int key : keys)
        QTest::keyClick(view, Qt::Key(key));
    // The keys, Tab among them, moved within the legend and did not take the focus elsewhere.
    QVERIFY(view->hasFocus());
    QCOMPARE(chart()->keyboardEntry(), entry);
    QCOMPARE(chart()->selectedSlice(), picked < 0 ? nullptr : series()->slices().at(picked));
    // A screen reader hears the entry the keyboard is on.
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(view);
    // Only the start is compared, because a picked entry adds its share: "9 No Answer" turns into
    // "9 No Answer, 75% of 12".
    QVERIFY2(spoken->text(QAccessible::Name)
                 .startsWith(
                     QString::number(int(series()->slices().at(entry)->value())) + u' ' + rowTypes.at(entry)),
        qPrintable(spoken->text(QAccessible::Name)));
}

void ReportingTest::theLegendEntryOfTheKeyboardIsRinged()
{
    open();
    report({0, 0, 9, 3});
    QChartView *view = chart()->chartView();
    // The legend's place is known in scene coordinates and the ring's in those of the view, so it
    // is mapped first. The 8 pixels allow for a ring drawn a little outside its entry.
    const QRect legend = view->mapFromScene(view->chart()->legend()->sceneBoundingRect())
                             .boundingRect()
                             .adjusted(-8, -8, 8, 8);
    // An empty rectangle stands for no ring, as long as the chart lacks the keyboard focus.
    QCOMPARE(chart()->focusRing(), QRect());
    view->setFocus(Qt::TabFocusReason);
    QVERIFY(FocusMark::isMarked(view));
    const QRect first = chart()->focusRing();
    QVERIFY(!first.isEmpty());
    QVERIFY2(legend.contains(first),
        qPrintable(QStringLiteral("%1,%2 %3x%4")
                       .arg(first.x())
                       .arg(first.y())
                       .arg(first.width())
                       .arg(first.height())));
    // Each entry its own ring, down the legend.
    QTest::keyClick(view, Qt::Key_Down);
    const QRect second = chart()->focusRing();
    QVERIFY(legend.contains(second));
    QVERIFY(second.center().y() > first.center().y());
    // The first ring is trimmed by 4 pixels at top and bottom, so rings of neighbouring entries
    // may overlap slightly but not cover one another.
    QVERIFY(!second.intersects(first.adjusted(0, 4, 0, -4)));
    // A tap takes the ring away, as from every control; the next key brings it back.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(chart()->focusRing(), QRect());
    QTest::keyClick(view, Qt::Key_Down);
    QVERIFY(legend.contains(chart()->focusRing()));
    // Tab from the last entry goes on to the next control, and comes back to it from behind.
    QTest::keyClick(view, Qt::Key_End);
    QTest::keyClick(view, Qt::Key_Tab);
    QVERIFY(!view->hasFocus());
    QCOMPARE(chart()->focusRing(), QRect());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(view->hasFocus());
    // Coming back by Shift+Tab lands on the last entry and not on 0, so that going backwards
    // passes through the legend in reverse.
    QCOMPARE(chart()->keyboardEntry(), 13);
    QVERIFY(legend.contains(chart()->focusRing()));
}

void ReportingTest::aPickedOutcomesShareNeverReadsAsNoneOrAll_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("others");
    QTest::addColumn<QString>("share");
    QTest::newRow("a third") << 1 << 2 << QStringLiteral("33% of 3");
    QTest::newRow("all") << 5 << 0 << QStringLiteral("100% of 5");
    // 1 of 200 is 0.5%, which rounds to 1%. 1 of 1000 is 0.1% and would round to 0%, and 999 of
    // 1000 is 99.9% and would round to 100%; those two get "<1%" and ">99%". A true 5 of 5 still
    // reads 100%.
    QTest::newRow("a half percent rounds up") << 1 << 199 << QStringLiteral("1% of 200");
    QTest::newRow("one in a thousand is some") << 1 << 999 << QStringLiteral("<1% of 1000");
    QTest::newRow("all but one in a thousand is not all") << 999 << 1 << QStringLiteral(">99% of 1000");
}

void ReportingTest::aPickedOutcomesShareNeverReadsAsNoneOrAll()
{
    QFETCH(int, count);
    QFETCH(int, others);
    QFETCH(QString, share);
    open();
    // The outcome under test is in place 2 and the rest of the calls in place 3, so the total is
    // count + others.
    report({0, 0, count, others});
    Q_EMIT series()->slices()[2]->clicked();
    QStringList centre;
    // The lines in the middle of the ring are direct children of the chart item, so one level is
    // enough. Graphics items are not QObjects, hence dynamic_cast.
    for (QGraphicsItem *item : chart()->chartView()->chart()->childItems()) {
        if (auto *text = dynamic_cast<QGraphicsSimpleTextItem *>(item))
            centre << text->text();
    }
    // The list matches whole lines, so "1% of 1000" would not pass for "<1% of 1000".
    QVERIFY2(centre.contains(share), qPrintable(centre.join(u'|')));
}

void ReportingTest::busySpinnerFollowsTheFlag()
{
    open();
    auto *busy = f->find<BusyDisplay>(QStringLiteral("busyIndicator"));
    QVERIFY(!busy->isVisible());
    Reporting::isBusyVisible() = true;
    // Checked without waiting: the spinner has to follow the assignment at once.
    QVERIFY(busy->isVisible());
    Reporting::isBusyVisible() = false;
    QVERIFY(!busy->isVisible());
}

void ReportingTest::bothPartsFitAtTabletSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape") << QSize(1280, 800);
    QTest::newRow("portrait") << QSize(800, 1280);
}

void ReportingTest::bothPartsFitAtTabletSizes()
{
    QFETCH(QSize, size);
    open();
    report({4, 3, 1, 2, 0, 1, 0, 4, 3, 3, 0, 1, 5, 14});
    f->app->window()->resize(size);
    // A window may take its new size a little later, so sizes are waited for before anything is
    // measured.
    QTRY_COMPARE(f->app->window()->size(), size);
    // The ring keeps a usable size beside or under its legend.
    auto ring = [this] {
        // The ring is round, so the shorter side of the plot area limits its size.
        const QRectF plot = chart()->chartView()->chart()->plotArea();
        return qMin(plot.width(), plot.height());
    };
    QTRY_VERIFY2(ring() >= 300, qPrintable(QString::number(ring())));
    const QRect window = f->app->window()->rect();
    auto place = [this](const QString &name) {
        QWidget *w = f->find(name);
        // Both parts are mapped to window coordinates; geometries relative to different parents
        // could not be compared.
        return QRect(w->mapTo(f->app->window(), QPoint(0, 0)), w->size());
    };
    const QRect form = place(QStringLiteral("reportForm"));
    const QRect chartArea = place(QStringLiteral("chartCard"));
    QVERIFY(window.contains(form) && window.contains(chartArea));
    QVERIFY(!form.intersects(chartArea));
    QVERIFY(f->find(QStringLiteral("reportButton"))->isVisible());
}

void ReportingTest::everyTextShowsWholeWhileAMemberReportIsAwaited_data()
{
    // Shares the sizes of the fit test, so a size added there is covered here too.
    bothPartsFitAtTabletSizes_data();
}

// The fullest the screen gets: the member row in the form, a chart with its caption and
// legend, and the wait for the next report.
void ReportingTest::everyTextShowsWholeWhileAMemberReportIsAwaited()
{
    QFETCH(QSize, size);
    open();
    choose(Reporting::MY_TEAM_MEMBER_REPORT);
    pickMember(0);
    // The first tap ties the coming rows to a request, which the caption needs. The second, after
    // the rows, starts a new wait while the old chart stays on show.
    QTest::mouseClick(f->find(QStringLiteral("reportButton")), Qt::LeftButton);
    report({4, 3, 1, 2, 0, 1, 0, 4, 3, 3, 0, 1, 5, 14});
    QVERIFY(f->find(QStringLiteral("reportSubject"))->isVisible());
    QTest::mouseClick(f->find(QStringLiteral("reportButton")), Qt::LeftButton);
    QVERIFY(Reporting::isBusyVisible());
    f->app->window()->resize(size);
    QTRY_COMPARE(f->app->window()->size(), size);
    QTRY_VERIFY(f->find(QStringLiteral("busyIndicator"))->isVisible());

    // The texts cut short: a row label, a button, a legend entry shortened or outside the legend.
    const auto clipped = [this] {
        QStringList out;
        for (QLabel *label : screen()->findChildren<QLabel *>(QStringLiteral("rowLabel"))) {
            // Lays the text out in the label's present width with 10000 pixels of height, so that
            // a wrapping label can run to as many lines as it needs. More height than the label
            // has means cut lines; more width means a word that does not fit.
            const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000),
                int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0), label->text());
            if (label->isVisible()
                && (needed.width() > label->contentsRect().width()
                    || needed.height() > label->contentsRect().height()))
                out << label->text();
        }
        QList<QAbstractButton *> buttons
            = f->find<QWidget>(QStringLiteral("reportChoices"))->findChildren<QAbstractButton *>();
        buttons << f->find<QPushButton>(QStringLiteral("reportButton"));
        for (QAbstractButton *button : buttons) {
            if (button->width() < button->sizeHint().width())
                out << button->text();
        }
        QLegend *legend = chart()->chartView()->chart()->legend();
        const QRectF box = legend->sceneBoundingRect();
        // Starts as the full legend, such as "4  Agreement In Process" with two spaces, and loses
        // a text when it is found uncut inside the legend's box. What is left over is shortened or
        // outside.
        QStringList whole;
        for (QPieSlice *slice : series()->slices())
            whole << QStringLiteral("%1  %2").arg(int(slice->value())).arg(slice->label());
        // A std::function and not auto, because the lambda calls itself to go down through the
        // legend's nested items.
        const std::function<void(QGraphicsItem *)> walk = [&](QGraphicsItem *item) {
            if (auto *text = dynamic_cast<QGraphicsTextItem *>(item)) {
                if (box.contains(text->sceneBoundingRect()))
                    whole.removeOne(text->toPlainText());
            }
            for (QGraphicsItem *child : item->childItems())
                walk(child);
        };
        walk(legend);
        return out << whole;
    };
    // Tried again until the layout has settled; the joined string puts the names of the clipped
    // texts into the failure message.
    QTRY_COMPARE(clipped().join(QStringLiteral(" | ")), QString());
}

void ReportingTest::theMemberPickersPromptShowsWhole_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("landscape") << QSize(1280, 800);
    QTest::newRow("small landscape") << QSize(1024, 768);
    QTest::newRow("narrowest side by side") << QSize(960, 700);
    QTest::newRow("portrait") << QSize(800, 1280);
}

void ReportingTest::theMemberPickersPromptShowsWhole()
{
    // Beside the chart the picker once read "Choose a team me": its prompt is what tells the
    // user the row waits for a choice.
    QFETCH(QSize, size);
    f->app->window()->resize(size);
    open();
    choose(Reporting::MY_TEAM_MEMBER_REPORT);
    // The size was asked for before the screen was opened, and the measurement below counts only
    // once the window has it.
    QTRY_COMPARE(f->app->window()->size(), size);
    auto *picker = f->find<QWidget>(QStringLiteral("teamMember"));
    QTRY_VERIFY(picker->isVisible());
    QLabel *prompt = picker->findChild<QLabel *>(QStringLiteral("promptDisplay"));
    QVERIFY(prompt);
    QCOMPARE(prompt->text(), QStringLiteral("Pick a member"));
    // Text of the label does not change when it is cut, so the width the text needs is compared
    // with the width it has.
    QTRY_VERIFY2(prompt->fontMetrics().horizontalAdvance(prompt->text()) <= prompt->contentsRect().width(),
        qPrintable(QStringLiteral("%1 pixels of prompt in %2")
                       .arg(prompt->fontMetrics().horizontalAdvance(prompt->text()))
                       .arg(prompt->contentsRect().width())));
}

void ReportingTest::shortOrNarrowScreensScrollRatherThanSqueeze_data()
{
    QTest::addColumn<QSize>("size");
    // The smallest side of the ring to accept, in pixels.
    QTest::addColumn<int>("ring");
    QTest::newRow("phone on its side") << QSize(915, 412) << 200;
    QTest::newRow("small phone on its side") << QSize(640, 360) << 200;
    QTest::newRow("phone upright") << QSize(360, 640) << 150; // beside its legend
}

void ReportingTest::shortOrNarrowScreensScrollRatherThanSqueeze()
{
    QFETCH(QSize, size);
    QFETCH(int, ring);
    open(true);
    report({4, 3, 1, 2, 0, 1, 0, 4, 3, 3, 0, 1, 5, 14});
    f->app->window()->resize(size);
    // The screen must fill the navigator again after the resize before its parts are measured.
    QTRY_COMPARE(f->active()->size(), f->navigator()->size());
    auto *scroll = f->find<QScrollArea>(QStringLiteral("reportScroll"));
    QVERIFY(scroll);
    // Scrolling is meant to go up and down only: the content may be taller than the viewport but
    // not wider.
    QTRY_VERIFY(scroll->widget()->width() <= scroll->viewport()->width());
    // Every choice, spinner and the button at its full size, nothing over anything else, nothing
    // past the screen's sides.
    QList<QWidget *> controls;
    for (QRadioButton *choice : f->active()->findChildren<QRadioButton *>())
        controls << choice;
    controls << f->find(QStringLiteral("fromDate")) << f->find(QStringLiteral("toDate"))
             << f->find(QStringLiteral("reportButton"));
    QList<QRect> places;
    for (QWidget *control : std::as_const(controls)) {
        // Placed in the scrolled content and not in the viewport, so that controls now out of
        // sight are compared as well.
        const QRect at(control->mapTo(scroll->widget(), QPoint(0, 0)), control->size());
        QVERIFY2(control->height() >= control->minimumSizeHint().height(), qPrintable(control->objectName()));
        QVERIFY2(control->width() >= control->minimumSizeHint().width(), qPrintable(control->objectName()));
        // right() is the last pixel inside the rectangle, so it has to be less than the width.
        QVERIFY2(
            at.left() >= 0 && at.right() < scroll->viewport()->width(), qPrintable(control->objectName()));
        // Compared with the controls placed before it; by the end of the loop each pair has been
        // checked once.
        for (const QRect &other : std::as_const(places))
            QVERIFY2(!at.intersects(other), qPrintable(control->objectName()));
        places << at;
    }
    // The ring keeps a usable size, and the button is reached by scrolling.
    auto ringSize = [this] {
        const QRectF plot = chart()->chartView()->chart()->plotArea();
        return qMin(plot.width(), plot.height());
    };
    QTRY_VERIFY2(ringSize() >= ring, qPrintable(QString::number(ringSize())));
    QWidget *button = f->find(QStringLiteral("reportButton"));
    scroll->ensureWidgetVisible(button);
    // contains() asks for the whole button, not just an edge of it, to be in view after scrolling.
    QVERIFY(scroll->viewport()->rect().contains(
        QRect(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size())));
}

// Makes the application object and runs the slots. The moc file is included after it because the
// class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(ReportingTest)
#include "tst_reporting.moc"
