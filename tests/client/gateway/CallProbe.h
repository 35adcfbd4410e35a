#pragma once

#include "services/HTTPService.h"
#include "services/PendingCall.h"
#include "services/Responder.h"
#include "services/ServiceFault.h"
#include "services/ServiceReply.h"
#include "services/VelquorServiceLocator.h"

#include <QList>
#include <QUrlQuery>

#include <memory>

// Stands where a command would: notes how one call ended.
struct Probe : Responder
{
    QList<ServiceReply> results;
    QList<ServiceFault> faults;
    void result(const ServiceReply &reply) override { results << reply; }
    void fault(const ServiceFault &info) override { faults << info; }
    bool done() const { return results.size() + faults.size() > 0; }
    // The kind of its one fault, or -1 for one result (-2: anything else), so that a table
    // states either outcome in one column.
    int outcome() const
    {
        if (results.size() + faults.size() != 1)
            return -2;
        return faults.isEmpty() ? -1 : int(faults[0].kind);
    }
};

// Sends one parameter set on the named service of the locator.
inline std::shared_ptr<Probe> call(const QString &service, const QUrlQuery &params = {})
{
    auto probe = std::make_shared<Probe>();
    VelquorServiceLocator::getInstance()->getHTTPService(service)->send(params)->addResponder(probe);
    return probe;
}
