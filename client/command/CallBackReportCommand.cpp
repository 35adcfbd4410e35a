#include "command/CallBackReportCommand.h"

#include "Constants.h"
#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "model/VelquorModel.h"
#include "services/ReplyDocument.h"
#include "services/ReplyValue.h"
#include "toolkit/core/Clock.h"
#include "toolkit/core/ObservableFlag.h"
#include "view/reporting/ReportVo.h"
#include "vo/ReplyFieldReader.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <optional>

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

// The same texts as the reply's bytes carry them, for the count straight on a decoded reply.
qsizetype rowOfBytes(QByteArrayView action)
{
    static const QList<QByteArray> texts = [] {
        QList<QByteArray> out;
        const QStringList &types = CallBackReportCommand::rowTypes();
        for (qsizetype row = 0; row < escapedRow; ++row)
            out.append(types.at(row).toUtf8());
        return out;
    }();
    const auto found = std::find(texts.cbegin(), texts.cend(), action);
    return found == texts.cend() ? -1 : found - texts.cbegin();
}

using Counts = std::array<int, 14>;

// One callback's row by the rules below (an action in its row; none or an empty one by the
// due time against now; anything else nowhere): -1 for no row.
qsizetype rowOf(const QString &action, const std::optional<qint64> &dueMs, qint64 nowMs)
{
    if (!action.isEmpty()) {
        const auto row = actionRows().constFind(action);
        return row == actionRows().cend() ? -1 : *row;
    }
    if (!dueMs)
        return -1;
    return nowMs > *dueMs ? escapedRow : scheduledRow;
}

// Counting a decoded reply on its bytes: a report brings tens of thousands of callbacks, and
// making a text and a date-time for each cost more than decoding the whole reply.
void countDecoded(const ReplyDocument &document, int callBacks, qint64 nowMs, Counts &counts)
{
    for (int callback = document.child(callBacks, u"CALLBACK"); callback >= 0;
         callback = document.nextNamed(callback)) {
        const int action = document.leaf(callback, u"ACTION");
        if (action >= 0) {
            const ReplyDocument::Node &node = document.node(action);
            if (!node.needsDecoding()) {
                if (node.textLength > 0) {
                    if (const qsizetype row = rowOfBytes(document.rawText(action)); row >= 0)
                        ++counts[size_t(row)];
                    continue;
                }
            } else if (const QString text = document.text(action); !text.isEmpty()) {
                if (const qsizetype row = rowOf(text, std::nullopt, nowMs); row >= 0)
                    ++counts[size_t(row)];
                continue;
            }
        }
        const int due = document.leaf(callback, u"CALL_BACK_DATE");
        if (due < 0)
            continue;
        const auto dueMs = ReplyFieldReader::epochMsOf(
            document.rawText(due), document.node(due).needsDecoding(), document.dayOffsets());
        if (const qsizetype row = rowOf(QString(), dueMs, nowMs); row >= 0)
            ++counts[size_t(row)];
    }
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
    m_request.take();
    VelquorDeligate(self()).callBackReport(
        event.user_ID, event.roID, event.reportStartDate, event.reportEndDate);
}

QList<std::shared_ptr<ReportVo>> CallBackReportCommand::countRows(
    const ReplyValue &result, const QDateTime &now)
{
    Counts counts{};
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const ReplyValue callBacks = result[u"CallBacks"];
    if (callBacks.document() && callBacks.isRecord()) {
        countDecoded(*callBacks.document(), callBacks.node(), nowMs, counts);
    } else {
        for (const ReplyValue &callback : callBacks[u"CALLBACK"].items()) {
            ReplyFieldReader fields(callback);
            const QString action = fields.text(u"ACTION");
            std::optional<qint64> dueMs;
            if (action.isEmpty()) {
                if (const QDateTime due = fields.dateTime(u"CALL_BACK_DATE"); due.isValid())
                    dueMs = due.toMSecsSinceEpoch();
            }
            if (const qsizetype row = rowOf(action, dueMs, nowMs); row >= 0)
                ++counts[size_t(row)];
        }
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
    // Replies come in any order; an earlier request's must not replace, under the name of
    // the later one, the rows asked for last. The later one lowers the busy flag.
    if (m_request.overtaken())
        return;
    if (ReportVoList *list = VelquorModel::getInstance()->reportCallBacks()) {
        list->clear();
        list->appendRecords(countRows(reply.result, Clock::now()));
    }
    ScreenState::busy(u"Reporting") = false;
}

void CallBackReportCommand::fault(const ServiceFault &)
{
    if (m_request.overtaken())
        return;
    ScreenState::busy(u"Reporting") = false;
    alertConnectionFailed();
}
