#include "command/CallBackReportCommand.h"

#include "Constants.h"
#include "deligate/VelquorDeligate.h"
#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "model/VelquorModel.h"
#include "services/ReplyValue.h"
#include "toolkit/core/Clock.h"
#include "toolkit/core/ObservableFlag.h"
#include "view/reporting/ReportVo.h"
#include "vo/ReplyFieldReader.h"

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
    std::array<int, 14> counts{};
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const QHash<QString, qsizetype> &rows = actionRows();
    for (const ReplyValue &callback : result[u"CallBacks"][u"CALLBACK"].items()) {
        // The reader takes the fields straight from the reply's bytes, the due time through
        // the reply's table of local offsets rather than asking the zone for each callback.
        ReplyFieldReader fields(callback);
        if (const QString action = fields.text(u"ACTION"); !action.isEmpty()) {
            if (const auto row = rows.constFind(action); row != rows.cend())
                ++counts[size_t(*row)];
            continue;
        }
        const QDateTime due = fields.dateTime(u"CALL_BACK_DATE");
        if (due.isValid())
            ++counts[size_t(nowMs > due.toMSecsSinceEpoch() ? escapedRow : scheduledRow)];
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
