#pragma once

#include "command/VelquorCommand.h"
#include "services/ReplyValue.h"

#include <QStringView>

// The one reading of the four master-data loaders: empty the list in place; without
// group_data (an empty reply included) say so and stop; otherwise append one record per
// element of the kind, in document order, each as soon as it is built.
// (A load answered after its sign-in has ended never comes here: VelquorCommand lets it go.)
class GroupListReading : public VelquorCommand
{
public:
    void fault(const ServiceFault &) final { showAlert(CONNECTION_FAILED_BANG); }

protected:
    template <class Record, class List>
    void refill(const ReplyValue &result, List *list, QStringView element, const QString &noDataText) const
    {
        if (!list)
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
