#include "command/CallBackReportCommand.h"

#include "Constants.h"
#include "VelquorUtility.h"
#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "model/VelquorModel.h"
#include "services/ReplyValue.h"
#include "toolkit/core/Clock.h"
#include "toolkit/core/ObservableFlag.h"
#include "utility/WallClock.h"
#include "view/reporting/ReportVo.h"

#include <QHash>

#include <array>

namespace {
constexpr qsizetype escapedRow = 12;
constexpr qsizetype scheduledRow = 13;

// Row of each counted action text: an exact, case-sensitive match.
const QHash<QString, qsizetype> &actionRows()
{
    static const QHash<QString, qsizetype> rows = [] {
        QHash<QString, qsizetype> out;
        const QStringList &types = CallBackReportCommand::rowTypes();
        for (qsizetype row = 0; row < escapedRow; ++row)
            out.insert(types.at(row), row);
        return out;
    }();
    return rows;
}
} // namespace

const QStringList &CallBackReportCommand::rowTypes()
{
    static const QStringList types = {Constants::ACTION_IN_PROCESS, Constants::ACTION_CALL_RESCHEDULE,
        Constants::ACTION_NO_ANSWER, Constants::ACTION_NOT_INTRESTED, Constants::ACTION_REQUEST_CALL_BACK,
        Constants::ACTION_REQUEST_DND, Constants::ACTION_REQUEST_MEETING, Constants::ACTION_REQUEST_MORE_INFO,
        Constants::ACTION_SENT_EMAIL, Constants::ACTION_SENT_SMS, Constants::ACTION_SIGNED_AGREEMENT,
        Constants::ACTION_BUSY, Constants::ACTION_CALL_ESCAPED, Constants::ACTION_CALL_SCHEDULED};
    return types;
}

void CallBackReportCommand::execute(const VelquorEvent &event)
{
    VelquorDeligate(self()).callBackReport(
        event.user_ID, event.roID, event.reportStartDate, event.reportEndDate);
}

QList<std::shared_ptr<ReportVo>> CallBackReportCommand::countRows(
    const ReplyValue &result, const QDateTime &now)
{
    const QHash<QString, qsizetype> &rows = actionRows();
    std::array<int, 14> counts{};
    // Asking the zone what moment a due time names costs a system call each time. Zone offsets
    // differ by little more than a day, so a due time two days or more from now on the wall
    // clock orders as its moment does; so does a nearer one while the offset stays the same
    // from two days before now to two days after. Only near a change of the offset are due
    // times turned into moments.
    constexpr qint64 twoDays = 2 * 24 * 3600 * 1000LL;
    const qint64 nowReading = WallClock::readingOf(now).toMSecsSinceEpoch();
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const int offset = now.toLocalTime().offsetFromUtc();
    const bool offsetSteady
        = QDateTime::fromMSecsSinceEpoch(nowMs - twoDays, Qt::LocalTime).offsetFromUtc() == offset
        && QDateTime::fromMSecsSinceEpoch(nowMs + twoDays, Qt::LocalTime).offsetFromUtc() == offset;
    for (const ReplyValue &callback : result[u"CallBacks"][u"CALLBACK"].items()) {
        // One pass over the callback's few fields finds both that the counting reads.
        const ReplyValue *action = nullptr;
        const ReplyValue *dueText = nullptr;
        for (const ReplyValue::Member &field : callback.members()) {
            if (field.first == u"ACTION")
                action = &field.second;
            else if (field.first == u"CALL_BACK_DATE")
                dueText = &field.second;
        }
        if (const QString text = action ? action->text() : QString(); !text.isEmpty()) {
            if (const auto row = rows.constFind(text); row != rows.cend())
                ++counts[size_t(*row)];
            continue;
        }
        const QDateTime due = WallClock::readWireText(dueText ? dueText->text() : QString());
        if (!due.isValid())
            continue;
        const qint64 apart = due.toMSecsSinceEpoch() - nowReading;
        bool passed = apart < 0;
        if (!offsetSteady && apart > -twoDays && apart < twoDays)
            passed = VelquorUtility::compare(now, WallClock::local(due)) == 1;
        ++counts[size_t(passed ? escapedRow : scheduledRow)];
    }
    QList<std::shared_ptr<ReportVo>> out;
    out.reserve(qsizetype(counts.size()));
    const QStringList &types = rowTypes();
    for (size_t row = 0; row < counts.size(); ++row) {
        auto vo = std::make_shared<ReportVo>();
        vo->actionType = types.at(qsizetype(row));
        vo->noOfActionType = counts[row];
        out.append(std::move(vo));
    }
    return out;
}

void CallBackReportCommand::result(const ServiceReply &reply)
{
    if (ReportVoList *list = VelquorModel::getInstance()->reportCallBacks()) {
        list->clear();
        list->appendRecords(countRows(reply.result, Clock::now()));
    }
    ScreenState::busy(u"Reporting") = false;
}

void CallBackReportCommand::fault(const ServiceFault &)
{
    ScreenState::busy(u"Reporting") = false;
    showAlert(CONNECTION_FAILED);
}
