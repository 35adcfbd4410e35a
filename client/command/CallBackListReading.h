#pragma once

#include "command/VelquorCommand.h"
#include "model/VelquorModel.h"
#include "services/ReplyValue.h"

#include <QList>

// The one reading of the three callback loaders. A reply holds callbacks when it has a
// CallBacks element with at least one CALLBACK; an empty reply, one without CallBacks and
// an empty CallBacks all count as none.
class CallBackListReading : public VelquorCommand
{
protected:
    static QList<ReplyValue> callbacksOf(const ReplyValue &result)
    {
        return result[u"CallBacks"][u"CALLBACK"].items();
    }

    // Appends one record per element, in document order, each as soon as it is built.
    static void appendAll(CallBackVoList *list, const QList<ReplyValue> &elements)
    {
        if (!list)
            return;
        for (const ReplyValue &element : elements)
            list->append(CallBackVo::fromReply(element));
    }
};
