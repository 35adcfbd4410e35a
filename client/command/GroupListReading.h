#pragma once

#include "command/VelquorCommand.h"
#include "services/ReplyValue.h"

#include <QStringView>

// The one reading of the four master-data loaders: empty the list in place; without
// group_data (an empty reply included) say so and stop; otherwise append one record per
// element of the kind, in document order, each as soon as it is built.
class GroupListReading : public VelquorCommand
{
protected:
    template <class Record, class List>
    static void refill(const ReplyValue &result, List *list, QStringView element, const QString &noDataText)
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
