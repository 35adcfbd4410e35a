#pragma once

#include "command/LatestRequest.h"
#include "command/VelquorCommand.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <memory>

class ReplyValue;
struct ReportVo;

// Counts the callbacks of a report reply by outcome and puts the fourteen rows into the
// model's reportCallBacks: one per counted action, then those without an action whose due
// time has passed ("Deadline Escaped") and those still to come ("Call Scheduled").
class CallBackReportCommand : public VelquorCommand
{
public:
    void execute(const VelquorEvent &event) override;
    void result(const ServiceReply &reply) override;
    void fault(const ServiceFault &info) override;

    // The rows' action types, in row order.
    static const QStringList &rowTypes();
    // The fourteen rows of a decoded reply, counted against `now`. An action outside the
    // twelve counted ones, in any letter case, counts in no row; so does a callback without
    // an action whose due time cannot be read, which is neither escaped nor scheduled.
    static QList<std::shared_ptr<ReportVo>> countRows(const ReplyValue &result, const QDateTime &now);

private:
    LatestRequest<CallBackReportCommand> m_request;
};
