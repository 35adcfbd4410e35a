#include "CommandBench.h"

#include "command/CallBackReportCommand.h"
#include "events/VelquorEvent.h"
#include "services/ReplyValue.h"
#include "toolkit/core/Clock.h"
#include "view/reporting/ReportVo.h"
#include "view/reporting/Reporting.h"

namespace {
const QDateTime now(QDate(2024, 3, 5), QTime(9, 7, 3, 500));

const QStringList rowTypes = {u"Agreement In Process"_qs, u"Call Rescheduled"_qs, u"No Answer"_qs,
    u"Not Interested"_qs, u"Request Callback"_qs, u"Request DND"_qs, u"Request Meeting"_qs,
    u"Requested More Info"_qs, u"Sent E-Mail"_qs, u"Sent SMS"_qs, u"Signed Agreement"_qs, u"Target Busy"_qs,
    u"Deadline Escaped"_qs, u"Call Scheduled"_qs};

// One CALLBACK element; a null action or date leaves that element out.
QByteArray callback(const QString &action, const QString &due = u"2024-3-1 9:0:0"_qs)
{
    QByteArray xml = "<CALLBACK><CALLBACK_DETAILS_ID>1</CALLBACK_DETAILS_ID>";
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
    QList<int> out(14, 0);
    for (const auto &[row, count] : nonZero)
        out[row - 1] = count;
    return out;
}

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
    void overlappingReportsLastHandledWins();
    void dueTimesNearAChangeOfTheClock();

private:
    void ask();
    CommandBench bench;
};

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
    Clock::reset();
}

void TestReportCommand::ask()
{
    Reporting::isBusyVisible() = true;
    VelquorEvent event(VelquorEvent::LOAD_REPORT_CALLBACK_DATA_EVENT);
    event.user_ID = 8;
    event.dispatch();
}

void TestReportCommand::countsByOutcome_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<int>>("expected");
    const QString none; // no ACTION element
    QTest::newRow("empty CallBacks") << QByteArray("<CallBacks/>") << counts({});
    QTest::newRow("no CallBacks element") << QByteArray("<group_data/>") << counts({});
    QTest::newRow("one callback alone") << callBacks({callback(u"Request Meeting"_qs)}) << counts({{7, 1}});
    QTest::newRow("three no answer, one SMS") << callBacks({callback(u"No Answer"_qs),
        callback(u"Sent SMS"_qs), callback(u"No Answer"_qs), callback(u"No Answer"_qs)})
                                              << counts({{3, 3}, {10, 1}});
    QList<QByteArray> each;
    for (qsizetype i = 0; i < 12; ++i)
        each << callback(rowTypes.at(i));
    QTest::newRow("each counted action once") << callBacks(each)
                                              << counts({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1},
                                                     {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}});
    QTest::newRow("letter case, other texts and the two row names count nowhere")
        << callBacks({callback(u"no answer"_qs), callback(u"NO ANSWER"_qs), callback(u"No Answer "_qs),
               callback(u"Deadline Escaped"_qs), callback(u"Call Scheduled"_qs), callback(u"Lunch"_qs)})
        << counts({});
    // No action: by the due time against now (9:07:03.500); a due time has whole seconds.
    QTest::newRow("due a second ago escaped, in a second scheduled")
        << callBacks({callback(none, u"2024-3-5 9:7:2"_qs), callback(none, u"2024-3-5 9:7:4"_qs)})
        << counts({{13, 1}, {14, 1}});
    QTest::newRow("due this second has passed by the milliseconds")
        << callBacks({callback(none, u"2024-3-5 9:7:3"_qs)}) << counts({{13, 1}});
    QTest::newRow("an empty action counts like none")
        << callBacks({callback(u""_qs, u"2024-03-05 10:00:00"_qs), callback(u""_qs, u"2024-3-4 23:0:0"_qs)})
        << counts({{13, 1}, {14, 1}});
    QTest::newRow("no action and an unreadable or missing due time count nowhere") << callBacks(
        {callback(none, u"2024-3-5"_qs), callback(none, QString()), callback(none, u"soon"_qs),
            callback(u"Sent SMS"_qs, u"soon"_qs)}) << counts({{10, 1}});
}

void TestReportCommand::countsByOutcome()
{
    QFETCH(QByteArray, reply);
    QFETCH(QList<int>, expected);
    ReportVoList *list = VelquorModel::getInstance()->reportCallBacks();
    list->append(std::make_shared<ReportVo>(ReportVo{u"stale"_qs, {}, 9}));
    bench.peer->enqueue(u"CallBacksReportService"_qs, ScriptedHttpPeer::Reply::xml(reply));
    ask();
    SETTLE();
    QCOMPARE(VelquorModel::getInstance()->reportCallBacks(), list); // the same list, refilled
    QCOMPARE(modelTypes(), rowTypes);
    QCOMPARE(modelCounts(), expected);
    for (const auto &row : *list)
        QVERIFY(!row->callbackdate.isValid());
    QVERIFY(!Reporting::isBusyVisible());
    QCOMPARE(CommandBench::alertText(), QString());
}

void TestReportCommand::requestCarriesWhoseCallsAndThePeriod()
{
    bench.peer->enqueue(u"CallBacksReportService"_qs, ScriptedHttpPeer::Reply::xml("<CallBacks/>"));
    VelquorEvent event(VelquorEvent::LOAD_REPORT_CALLBACK_DATA_EVENT);
    event.roID = 8;
    // As chosen: the end before the start.
    event.reportStartDate = QDateTime(QDate(2024, 3, 31), QTime(0, 0));
    event.reportEndDate = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    event.dispatch();
    SETTLE();
    QCOMPARE(bench.peer->requests().size(), 1);
    const ScriptedHttpPeer::Request &sent = bench.peer->requests().first();
    QCOMPARE(sent.service, u"CallBacksReportService"_qs);
    QCOMPARE(sent.keys(), (QStringList{u"RO_MANAGER"_qs, u"START_DATE"_qs, u"END_DATE"_qs}));
    QCOMPARE(sent.value(u"RO_MANAGER"_qs), u"8"_qs);
    QCOMPARE(sent.value(u"START_DATE"_qs), u"2024-3-31 0:0:0"_qs);
    QCOMPARE(sent.value(u"END_DATE"_qs), u"2024-3-1 0:0:0"_qs);
    QCOMPARE(modelCounts(), counts({}));
}

void TestReportCommand::faultKeepsThePreviousRows_data()
{
    CommandBench::addFailureRows();
}

void TestReportCommand::faultKeepsThePreviousRows()
{
    QFETCH(CommandBench::Failure, failure);
    bench.peer->enqueue(u"CallBacksReportService"_qs,
        ScriptedHttpPeer::Reply::xml(callBacks({callback(u"Sent E-Mail"_qs), callback(u"Sent E-Mail"_qs)})));
    ask();
    SETTLE();
    const QList<std::shared_ptr<ReportVo>> before = VelquorModel::getInstance()->reportCallBacks()->records();

    bench.fail(u"CallBacksReportService"_qs, failure);
    ask();
    QVERIFY(Reporting::isBusyVisible());
    SETTLE();
    QVERIFY(!Reporting::isBusyVisible());
    QCOMPARE(CommandBench::alertText(),
        u"Unable to connect to the server! Please check your internet connection"_qs);
    QCOMPARE(VelquorModel::getInstance()->reportCallBacks()->records(), before);
    QCOMPARE(modelCounts(), counts({{9, 2}}));
}

void TestReportCommand::overlappingReportsLastHandledWins()
{
    bench.peer->setFallback(ScriptedHttpPeer::Reply::hold());
    ask();
    ask();
    QTRY_COMPARE(bench.peer->heldRequests().size(), 2);
    const QList<int> held = bench.peer->heldRequests();
    bench.peer->answerHeld(held[1], ScriptedHttpPeer::Reply::xml(callBacks({callback(u"Target Busy"_qs)})));
    QTRY_COMPARE(modelCounts(), counts({{12, 1}}));
    bench.peer->answerHeld(held[0], ScriptedHttpPeer::Reply::xml(callBacks({callback(u"Sent SMS"_qs)})));
    SETTLE();
    QCOMPARE(modelCounts(), counts({{10, 1}}));
    QCOMPARE(VelquorModel::getInstance()->reportCallBacks()->size(), 14);
}

void TestReportCommand::dueTimesNearAChangeOfTheClock()
{
    // Clocks went forward from 2:00 to 3:00 on 31 March 2024 in Berlin.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    const QDateTime afterChange(QDate(2024, 3, 31), QTime(3, 30));
    QCOMPARE(afterChange.offsetFromUtc(), 7200);
    ReplyValue reply = ReplyValue::makeRecord();
    ReplyValue list = ReplyValue::makeRecord();
    // 2:30 never showed on a clock that day: it reads as 3:30, which is now and so still to
    // come, although the wall-clock text is earlier than now's.
    for (const QString &due : {u"2024-3-31 2:30:0"_qs, u"2024-3-31 1:59:59"_qs, u"2024-3-31 3:29:59"_qs,
             u"2024-3-29 9:0:0"_qs, u"2024-4-2 9:0:0"_qs}) {
        ReplyValue callback = ReplyValue::makeRecord();
        callback.addMember(u"CALL_BACK_DATE"_qs, ReplyValue::fromText(due));
        list.addMember(u"CALLBACK"_qs, callback);
    }
    reply.addMember(u"CallBacks"_qs, list);
    const auto rows = CallBackReportCommand::countRows(reply, afterChange);
    qputenv("TZ", zone);
    if (zone.isEmpty())
        qunsetenv("TZ");
    QCOMPARE(rows[12]->noOfActionType, 3); // 1:59:59, 3:29:59 and the 29th
    QCOMPARE(rows[13]->noOfActionType, 2); // 2:30 (read as 3:30) and 2 April
}

QTEST_MAIN(TestReportCommand)
#include "tst_reportcommand.moc"
