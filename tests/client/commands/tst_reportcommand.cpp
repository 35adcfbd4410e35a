/*
 * Checks the callback report from the request to the fourteen counted rows in the model. Twelve
 * rows count callbacks by their exact action text; the last two split callbacks without an action
 * by whether their due time has passed. The end-to-end tests fix the clock, raise the busy flag in
 * ask(), and compare the model's rows with counts() once the scripted peer has answered. The time
 * zone tests call countRows() directly, once on the decoded bytes and once on a built tree, and
 * expect the same numbers from both.
 */
#include "CommandBench.h"

#include "command/CallBackReportCommand.h"
#include "events/VelquorEvent.h"
#include "services/ReplyDecoder.h"
#include "services/ReplyValue.h"
#include "support/BuiltReply.h"
#include "support/LocalZone.h"
#include "toolkit/core/Clock.h"
#include "view/reporting/ReportVo.h"
#include "view/reporting/Reporting.h"

#include <QTimeZone>

namespace {
// The half second is deliberate: due times have whole seconds, so 9:07:03 is already past while
// 9:07:04 is still to come.
const QDateTime now(QDate(2024, 3, 5), QTime(9, 7, 3, 500));

// In the order the report lists its rows, which countsByOutcome() compares in full. Positions 0 to
// 11 are action texts to match; positions 12 and 13 are filled from due times.
const QStringList rowTypes = {QStringLiteral("Agreement In Process"), QStringLiteral("Call Rescheduled"),
    QStringLiteral("No Answer"), QStringLiteral("Not Interested"), QStringLiteral("Request Callback"),
    QStringLiteral("Request DND"), QStringLiteral("Request Meeting"), QStringLiteral("Requested More Info"),
    QStringLiteral("Sent E-Mail"), QStringLiteral("Sent SMS"), QStringLiteral("Signed Agreement"),
    QStringLiteral("Target Busy"), QStringLiteral("Deadline Escaped"), QStringLiteral("Call Scheduled")};

// One CALLBACK element; a null action or date leaves that element out.
QByteArray callback(const QString &action, const QString &due = QStringLiteral("2024-3-1 9:0:0"))
{
    // The texts go in without escaping, which lets a row pass character references, CDATA or a
    // comment as part of the XML.
    QByteArray xml = "<CALLBACK><CALLBACK_DETAILS_ID>1</CALLBACK_DETAILS_ID>";
    // Tests for null, not for empty: QStringLiteral("") still writes an empty ACTION element,
    // which is a case of its own in the data.
    if (!action.isNull())
        xml += "<ACTION>" + action.toUtf8() + "</ACTION>";
    if (!due.isNull())
        xml += "<CALL_BACK_DATE>" + due.toUtf8() + "</CALL_BACK_DATE>";
    return xml + "<POTENTIAL>3</POTENTIAL></CALLBACK>";
}

QByteArray callBacks(const QList<QByteArray> &items)
{
    return "<CallBacks>" + items.join() + "</CallBacks>";
}

// Counts by row number (1 to 14); every other row 0.
QList<int> counts(std::initializer_list<std::pair<int, int>> nonZero)
{
    // Rows are numbered from 1 and the list from 0, so counts({{3, 3}, {10, 1}}) puts 3 at index 2
    // and 1 at index 9. A row number outside 1 to 14 would index past the list.
    QList<int> out(14, 0);
    for (const auto &[row, count] : nonZero)
        out[row - 1] = count;
    return out;
}

// Gives one number per row actually in the model, so a comparison with counts() also fails when
// there are not exactly fourteen.
QList<int> modelCounts()
{
    QList<int> out;
    for (const auto &row : *VelquorModel::getInstance()->reportCallBacks())
        out << row->noOfActionType;
    return out;
}

QStringList modelTypes()
{
    QStringList out;
    for (const auto &row : *VelquorModel::getInstance()->reportCallBacks())
        out << row->actionType;
    return out;
}
} // namespace

class TestReportCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { bench.setUp(); }
    void init();
    void cleanup();

    void countsByOutcome_data();
    void countsByOutcome();
    void requestCarriesWhoseCallsAndThePeriod();
    void faultKeepsThePreviousRows_data();
    void faultKeepsThePreviousRows();
    void overlappingReportsShowTheNewestAskedFor_data();
    void overlappingReportsShowTheNewestAskedFor();
    void reportAnsweredAfterItsSignInEndedIsDropped_data();
    void reportAnsweredAfterItsSignInEndedIsDropped();
    void dueTimesNearAChangeOfTheClock();
    void dueTimesInTheHourThatOccursTwice();
    void dueTimesInZonesAwayFromUtc_data();
    void dueTimesInZonesAwayFromUtc();

private:
    void ask();
    CommandBench bench;
};

// The clock and the busy flag are static and outlive a test, so both are set again before each
// row.
void TestReportCommand::init()
{
    bench.reset();
    CommandBench::signedIn(8, 2);
    Clock::setFixed(now);
    Reporting::isBusyVisible() = false;
}

void TestReportCommand::cleanup()
{
    bench.tearDown();
    // Ends the fixed time, so that it does not reach beyond the test that set it.
    Clock::reset();
}

// Asks for a report the way the screen does: busy flag first, then the event. The tests can then
// check that the command lowers the flag again.
void TestReportCommand::ask()
{
    Reporting::isBusyVisible() = true;
    VelquorEvent event(VelquorEvent::LOAD_REPORT_CALLBACK_DATA_EVENT);
    event.user_ID = 8;
    event.dispatch();
}

// Each row pairs a reply with the counts expected from it. The default due time, 1 March, lies
// before the fixed now, so a callback wrongly treated as having no action would show up in row 13.
void TestReportCommand::countsByOutcome_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<int>>("expected");
    const QString none; // no ACTION element
    // A report without callbacks still has its fourteen rows, all at 0; the same holds when the
    // CallBacks element is missing.
    QTest::newRow("empty CallBacks") << QByteArray("<CallBacks/>") << counts({});
    QTest::newRow("no CallBacks element") << QByteArray("<group_data/>") << counts({});
    QTest::newRow("one callback alone")
        << callBacks({callback(QStringLiteral("Request Meeting"))}) << counts({{7, 1}});
    QTest::newRow("three no answer, one SMS")
        << callBacks({callback(QStringLiteral("No Answer")), callback(QStringLiteral("Sent SMS")),
               callback(QStringLiteral("No Answer")), callback(QStringLiteral("No Answer"))})
        << counts({{3, 3}, {10, 1}});
    // Stops at 12 because the last two names are not actions; the next row shows that they count
    // nowhere when sent as one.
    QList<QByteArray> each;
    for (qsizetype i = 0; i < 12; ++i)
        each << callback(rowTypes.at(i));
    QTest::newRow("each counted action once") << callBacks(each)
                                              << counts({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1},
                                                     {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}});
    // An action that is present but unknown is not judged by its due time: these callbacks were
    // due on 1 March and still do not appear in row 13.
    QTest::newRow("letter case, other texts and the two row names count nowhere")
        << callBacks({callback(QStringLiteral("no answer")), callback(QStringLiteral("NO ANSWER")),
               callback(QStringLiteral("No Answer ")), callback(QStringLiteral("Deadline Escaped")),
               callback(QStringLiteral("Call Scheduled")), callback(QStringLiteral("Lunch"))})
        << counts({});
    // No action: by the due time against now (9:07:03.500); a due time has whole seconds.
    QTest::newRow("due a second ago escaped, in a second scheduled") << callBacks(
        {callback(none, QStringLiteral("2024-3-5 9:7:2")), callback(none, QStringLiteral("2024-3-5 9:7:4"))})
                                                                     << counts({{13, 1}, {14, 1}});
    // 9:07:03.000 is earlier than 9:07:03.500, so it counts as escaped. With now cut to whole
    // seconds the two would be equal.
    QTest::newRow("due this second has passed by the milliseconds")
        << callBacks({callback(none, QStringLiteral("2024-3-5 9:7:3"))}) << counts({{13, 1}});
    // Shows too that zero-padded dates are read like the short ones: 10:00 on 5 March is still to
    // come, 23:00 on the 4th has passed.
    QTest::newRow("an empty action counts like none")
        << callBacks({callback(QStringLiteral(""), QStringLiteral("2024-03-05 10:00:00")),
               callback(QStringLiteral(""), QStringLiteral("2024-3-4 23:0:0"))})
        << counts({{13, 1}, {14, 1}});
    QTest::newRow("no action and an unreadable or missing due time count nowhere") << callBacks(
        {callback(none, QStringLiteral("2024-3-5")), callback(none, QString()),
            callback(none, QStringLiteral("soon")),
            callback(QStringLiteral("Sent SMS"), QStringLiteral("soon"))}) << counts({{10, 1}});
    // Replies as XML may write them: the counting reads each as its decoded text.
    QTest::newRow("references, CDATA and a comment in the texts") << callBacks(
        {callback(QStringLiteral("Sent&#32;SMS")), callback(QStringLiteral("<![CDATA[No Answer]]>")),
            callback(QStringLiteral("<!-- none -->"), QStringLiteral("2024-3-5 9:&#55;:0")),
            callback(QStringLiteral("Sent &amp; SMS"))}) << counts({{3, 1}, {10, 1}, {13, 1}});
    // The first callback's ACTION holds an element and no text, so its due time of 9:00 decides
    // and puts it in row 13. The callback with bare text and the OTHER element add nothing, and
    // the last callback gives the 1 in row 10.
    QTest::newRow("an ACTION with elements in it counts as none; other elements count nothing") << QByteArray(
        "<CallBacks><CALLBACK><ACTION><X/></ACTION><CALL_BACK_DATE>2024-3-5 9:0:0"
        "</CALL_BACK_DATE></CALLBACK><CALLBACK>Sent SMS</CALLBACK>"
        "<OTHER><ACTION>Sent SMS</ACTION></OTHER><CALLBACK><ACTION>Sent SMS</ACTION></CALLBACK>"
        "</CallBacks>") << counts({{10, 1}, {13, 1}});
}

void TestReportCommand::countsByOutcome()
{
    QFETCH(QByteArray, reply);
    QFETCH(QList<int>, expected);
    ReportVoList *list = VelquorModel::getInstance()->reportCallBacks();
    // A row left over from an earlier report. It must be gone afterwards, otherwise there would be
    // fifteen rows.
    list->append(std::make_shared<ReportVo>(ReportVo{QStringLiteral("stale"), {}, 9}));
    bench.peer->enqueue(QStringLiteral("CallBacksReportService"), ScriptedHttpPeer::Reply::xml(reply));
    ask();
    SETTLE();
    // Compares addresses: code holding a pointer to this list keeps seeing the current rows.
    QCOMPARE(VelquorModel::getInstance()->reportCallBacks(), list); // the same list, refilled
    QCOMPARE(modelTypes(), rowTypes);
    QCOMPARE(modelCounts(), expected);
    // The rows are totals over many callbacks, so none carries a date of its own.
    for (const auto &row : *list)
        QVERIFY(!row->callbackdate.isValid());
    QVERIFY(!Reporting::isBusyVisible());
    QCOMPARE(CommandBench::alertText(), QString());

    // Counted on the decoded bytes or on the tree they stand for: the same rows.
    const auto decoded = ReplyDecoder::decode(reply, "text/xml");
    QVERIFY(decoded.ok);
    const auto onBytes = CallBackReportCommand::countRows(decoded.value, now);
    // builtCopy() supplies the same content in the other form countRows() accepts, so both ways of
    // reading are held to one result.
    const auto onTree = CallBackReportCommand::countRows(builtCopy(decoded.value), now);
    for (qsizetype row = 0; row < 14; ++row)
        QCOMPARE(onTree.at(row)->noOfActionType, onBytes.at(row)->noOfActionType);
}

// Checks the three parameters and their order. The dates go out unpadded, with month 3 and
// midnight as 0:0:0, and a reversed period is sent as chosen instead of being swapped.
void TestReportCommand::requestCarriesWhoseCallsAndThePeriod()
{
    bench.peer->enqueue(
        QStringLiteral("CallBacksReportService"), ScriptedHttpPeer::Reply::xml("<CallBacks/>"));
    VelquorEvent event(VelquorEvent::LOAD_REPORT_CALLBACK_DATA_EVENT);
    event.roID = 8;
    // As chosen: the end before the start.
    event.reportStartDate = QDateTime(QDate(2024, 3, 31), QTime(0, 0));
    event.reportEndDate = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    event.dispatch();
    SETTLE();
    QCOMPARE(bench.peer->requests().size(), 1);
    const ScriptedHttpPeer::Request &sent = bench.peer->requests().first();
    QCOMPARE(sent.service, QStringLiteral("CallBacksReportService"));
    QCOMPARE(sent.keys(),
        (QStringList{
            QStringLiteral("RO_MANAGER"), QStringLiteral("START_DATE"), QStringLiteral("END_DATE")}));
    QCOMPARE(sent.value(QStringLiteral("RO_MANAGER")), QStringLiteral("8"));
    QCOMPARE(sent.value(QStringLiteral("START_DATE")), QStringLiteral("2024-3-31 0:0:0"));
    QCOMPARE(sent.value(QStringLiteral("END_DATE")), QStringLiteral("2024-3-1 0:0:0"));
    QCOMPARE(modelCounts(), counts({}));
}

void TestReportCommand::faultKeepsThePreviousRows_data()
{
    CommandBench::addFailureRows();
}

// A first report fills the rows and a second one fails. The failure has to end the wait and show
// the text while the first report's rows stay.
void TestReportCommand::faultKeepsThePreviousRows()
{
    QFETCH(CommandBench::Failure, failure);
    bench.peer->enqueue(QStringLiteral("CallBacksReportService"),
        ScriptedHttpPeer::Reply::xml(
            callBacks({callback(QStringLiteral("Sent E-Mail")), callback(QStringLiteral("Sent E-Mail"))})));
    ask();
    SETTLE();
    // A copy of the shared pointers, so the later comparison is by identity: rows rebuilt with
    // equal numbers would not pass.
    const QList<std::shared_ptr<ReportVo>> before = VelquorModel::getInstance()->reportCallBacks()->records();

    bench.fail(QStringLiteral("CallBacksReportService"), failure);
    ask();
    // Still raised right after the dispatch, since the fault is handled only once the event loop
    // runs.
    QVERIFY(Reporting::isBusyVisible());
    SETTLE();
    QVERIFY(!Reporting::isBusyVisible());
    QCOMPARE(CommandBench::alertText(),
        QStringLiteral("Unable to connect to the server! Please check your internet connection"));
    QCOMPARE(VelquorModel::getInstance()->reportCallBacks()->records(), before);
    // The pointer comparison would miss a row changed in place, so the numbers are checked as
    // well.
    QCOMPARE(modelCounts(), counts({{9, 2}}));
}

// Combines the order of the two answers with whether the older request succeeds or fails.
void TestReportCommand::overlappingReportsShowTheNewestAskedFor_data()
{
    QTest::addColumn<bool>("newestFirst");
    QTest::addColumn<bool>("olderFails");
    QTest::newRow("older answered first") << false << false;
    QTest::newRow("older answered last") << true << false;
    QTest::newRow("older fails first") << false << true;
    QTest::newRow("older fails last") << true << true;
}

// The screen names what it asked for last: a reply to an earlier request must neither
// replace those rows nor end the wait for them, and its failure is nobody's concern.
void TestReportCommand::overlappingReportsShowTheNewestAskedFor()
{
    QFETCH(bool, newestFirst);
    QFETCH(bool, olderFails);
    // With no reply queued for the service, both requests fall back to being held until the test
    // answers them.
    bench.peer->setFallback(ScriptedHttpPeer::Reply::hold());
    ask();
    ask();
    QTRY_COMPARE(bench.peer->heldRequests().size(), 2);
    const QList<int> held = bench.peer->heldRequests();
    // The two replies count in different rows, 10 for the older and 12 for the newest, so the
    // counts tell which one was used.
    const auto older = olderFails
        ? ScriptedHttpPeer::Reply::text(QStringLiteral("internal error"), 500)
        : ScriptedHttpPeer::Reply::xml(callBacks({callback(QStringLiteral("Sent SMS"))}));
    const auto newest = ScriptedHttpPeer::Reply::xml(callBacks({callback(QStringLiteral("Target Busy"))}));
    if (newestFirst) {
        bench.peer->answerHeld(held[1], newest);
        // Waits until the newest rows are in before the older answer is released; that answer must
        // then change nothing.
        QTRY_COMPARE(modelCounts(), counts({{12, 1}}));
        QVERIFY(!Reporting::isBusyVisible());
        bench.peer->answerHeld(held[0], older);
    } else {
        bench.peer->answerHeld(held[0], older);
        // Waits until the older call has been dealt with. The two checks after it would otherwise
        // pass before its answer was even looked at.
        QTRY_COMPARE(CommandBench::pendingCalls(), 1);
        QVERIFY(Reporting::isBusyVisible()); // still waiting for the rows asked for last
        QVERIFY(VelquorModel::getInstance()->reportCallBacks()->isEmpty());
        bench.peer->answerHeld(held[1], newest);
    }
    SETTLE();
    QCOMPARE(modelCounts(), counts({{12, 1}}));
    QVERIFY(!Reporting::isBusyVisible());
    // Covers the rows in which the older request fails: its error is not shown, whether it comes
    // before or after the newest answer.
    QCOMPARE(CommandBench::alertText(), QString());
}

// A nextUser of 0 stands for nobody signed in; any other number is the user who signs in next.
void TestReportCommand::reportAnsweredAfterItsSignInEndedIsDropped_data()
{
    QTest::addColumn<int>("nextUser");
    QTest::addColumn<bool>("fails");
    QTest::newRow("signed out, answered") << 0 << false;
    QTest::newRow("another user signed in, answered") << 9 << false;
    // The sign-out ended the server's session, which then refuses the report.
    QTest::newRow("signed out, refused") << 0 << true;
}

// Sign-out empties the rows; a report still on its way must not fill them again, or the
// next user to open the screen would see the previous one's calls.
void TestReportCommand::reportAnsweredAfterItsSignInEndedIsDropped()
{
    QFETCH(int, nextUser);
    QFETCH(bool, fails);
    bench.peer->enqueue(QStringLiteral("CallBacksReportService"), ScriptedHttpPeer::Reply::hold());
    ask();
    QTRY_COMPARE(bench.peer->heldRequests().size(), 1);
    // Empties the rows as the sign-out does. It has to happen while the request is held, so that
    // rows found later could only have come from the late reply.
    VelquorModel::getInstance()->reportCallBacks()->clear();
    if (nextUser)
        CommandBench::signedIn(nextUser, 2);
    else
        VelquorModel::getInstance()->setLogedInUserInfo(nullptr);
    bench.peer->answerHeld(bench.peer->heldRequests()[0],
        fails ? ScriptedHttpPeer::Reply::text(
            QStringLiteral("Please sign in: there is no session or it has expired."), 401)
              : ScriptedHttpPeer::Reply::xml(callBacks({callback(QStringLiteral("Sent SMS"))})));
    SETTLE();
    QVERIFY(VelquorModel::getInstance()->reportCallBacks()->isEmpty());
    // The late answer is dropped for the rows and the alert, but it must still lower the busy flag
    // that ask() raised.
    QVERIFY(!Reporting::isBusyVisible());
    QCOMPARE(CommandBench::alertText(), QString());
}

void TestReportCommand::dueTimesNearAChangeOfTheClock()
{
    // Clocks went forward from 2:00 to 3:00 on 31 March 2024 in Berlin.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    const QDateTime afterChange(QDate(2024, 3, 31), QTime(3, 30));
    // Makes sure the zone change has taken effect: after the switch Berlin is two hours, 7200
    // seconds, ahead of UTC.
    QCOMPARE(afterChange.offsetFromUtc(), 7200);
    // 2:30 never showed on a clock that day: it reads as 3:30, which is now and so still to
    // come, although the wall-clock text is earlier than now's.
    QList<QByteArray> items;
    for (const QString &due : {QStringLiteral("2024-3-31 2:30:0"), QStringLiteral("2024-3-31 1:59:59"),
             QStringLiteral("2024-3-31 3:29:59"), QStringLiteral("2024-3-29 9:0:0"),
             QStringLiteral("2024-4-2 9:0:0")})
        items << callback(QString(), due);
    // Counted on the decoded bytes, and on the tree they stand for.
    const auto decoded = ReplyDecoder::decode(callBacks(items), "text/xml");
    QVERIFY(decoded.ok);
    // Both counts have to be made while TZ still names Berlin, because the due times are read as
    // local time.
    const auto onBytes = CallBackReportCommand::countRows(decoded.value, afterChange);
    const auto onTree = CallBackReportCommand::countRows(builtCopy(decoded.value), afterChange);
    // qgetenv() gives an empty array for a variable that is not set, so in that case TZ is removed
    // again instead of staying behind with an empty value.
    qputenv("TZ", zone);
    if (zone.isEmpty())
        qunsetenv("TZ");
    for (const auto &rows : {onBytes, onTree}) {
        // Escaped means strictly earlier than now. The 2:30 that reads as 3:30 equals now, so it
        // belongs to the row of scheduled calls.
        QCOMPARE(rows[12]->noOfActionType, 3); // 1:59:59, 3:29:59 and the 29th
        QCOMPARE(rows[13]->noOfActionType, 2); // 2:30 (read as 3:30) and 2 April
    }
}

void TestReportCommand::dueTimesInTheHourThatOccursTwice()
{
    // Clocks went back from 3:00 to 2:00 on 27 October 2024 in Berlin; now is the first 2:20.
    if (!QTimeZone(QByteArrayLiteral("Europe/Berlin")).isValid())
        QSKIP("no time zone data");
    // Berlin is the local zone for as long as this object lives, so it has to be created before
    // now is converted below.
    const LocalZone berlin("Europe/Berlin");
    // Built from UTC because 2:20 local time would be ambiguous: 0:20 UTC is 2:20 at the summer
    // offset of two hours. This now hides the fixed one at the top.
    const QDateTime now = QDateTime(QDate(2024, 10, 27), QTime(0, 20), Qt::UTC).toLocalTime();
    // Each due time in that hour is its first occurrence, whatever was read before it: 2:10
    // has passed, 2:30 is to come.
    const auto decoded
        = ReplyDecoder::decode(callBacks({callback(QString(), QStringLiteral("2024-10-27 3:0:0")),
                                   callback(QString(), QStringLiteral("2024-10-27 2:30:0")),
                                   callback(QString(), QStringLiteral("2024-10-27 2:10:0"))}),
            "text/xml");
    QVERIFY(decoded.ok);
    for (const auto &rows : {CallBackReportCommand::countRows(decoded.value, now),
             CallBackReportCommand::countRows(builtCopy(decoded.value), now)}) {
        // In UTC the due times are 2:00, 0:30 and 0:10 against a now of 0:20. The 3:00 comes first
        // on purpose: carrying its winter offset over to 2:10 would give 1:10 UTC, and the counts
        // would be 0 and 3.
        QCOMPARE(rows[12]->noOfActionType, 1); // 2:10
        QCOMPARE(rows[13]->noOfActionType, 2); // 3:00 and 2:30
    }
}

// One zone on each side of UTC, since an offset applied with the wrong sign moves times in
// opposite directions there. Kolkata's offset of five and a half hours also covers one that is not
// a whole number of hours.
void TestReportCommand::dueTimesInZonesAwayFromUtc_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::newRow("ahead, by a half hour too") << QByteArray("Asia/Kolkata");
    QTest::newRow("behind") << QByteArray("America/Sao_Paulo");
}

void TestReportCommand::dueTimesInZonesAwayFromUtc()
{
    // A second before and after now on the local clock, on a day without a change: the local
    // offset must be taken the right way round on the bytes as in the tree.
    QFETCH(QByteArray, zone);
    const LocalZone local(zone);
    const QDateTime localNow(QDate(2024, 3, 5), QTime(9, 7, 3, 500));
    const auto decoded
        = ReplyDecoder::decode(callBacks({callback(QString(), QStringLiteral("2024-3-5 9:7:2")),
                                   callback(QString(), QStringLiteral("2024-3-5 9:7:4"))}),
            "text/xml");
    QVERIFY(decoded.ok);
    for (const auto &rows : {CallBackReportCommand::countRows(decoded.value, localNow),
             CallBackReportCommand::countRows(builtCopy(decoded.value), localNow)}) {
        // With the offset reversed, both due times would land on the same side of now: in Kolkata
        // eleven hours too late, giving 0 and 2; in Sao Paulo six hours too early, giving 2 and 0.
        QCOMPARE(rows[12]->noOfActionType, 1);
        QCOMPARE(rows[13]->noOfActionType, 1);
    }
}

QTEST_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
