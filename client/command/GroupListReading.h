#pragma once

#include "command/VelquorCommand.h"
#include "services/ReplyValue.h"

#include <QStringView>

// The one reading of the four master-data loaders: empty the list in place; without
// group_data (an empty reply included) say so and stop; otherwise append one record per
// element of the kind, in document order, each as soon as it is built.
//
// A load of a sign-in that has ended since (a sign-out, another user's sign-in, one's own
// account deleted) is no longer the signed-in user's: its records would fill the lists of the
// next sign-in, and its refusal by the server, which ended that session, is no failed
// connection. Both are let go.
class GroupListReading : public VelquorCommand
{
public:
    void fault(const ServiceFault &) final
    {
        if (!signInEnded())
            showAlert(CONNECTION_FAILED_BANG);
    }

protected:
    template <class Record, class List>
    void refill(const ReplyValue &result, List *list, QStringView element, const QString &noDataText) const
    {
        if (!list || signInEnded())
            return;
        list->clear();
        const ReplyValue &groupData = result[u"group_data"];
        if (!groupData) {
            showAlert(noDataText);
            return;
        }
        for (const ReplyValue &item : groupData[element].items())
            list->append(Record::fromReply(item));
    }
};
