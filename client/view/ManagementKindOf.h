#pragma once

#include "events/VelquorEvent.h"
#include "model/VelquorModel.h"
#include "view/ManagementList.h"

// What every list kind states the same way (see ManagementScreen for the whole traits type):
// the record of its list, the callout a long press opens, the three forms the list opens,
// where the edit event carries a retired record, and the defaults of the two switches. A
// kind derives from it and adds its table row (kind()), its model list, its search and its
// questions; it hides a switch by declaring it again.
template <class RecordT, class CalloutT, class ViewFormT, class EditFormT, class AddFormT,
    std::shared_ptr<RecordT> VelquorEvent::*payloadField>
struct ManagementKindOf
{
    using Record = RecordT;
    using Callout = CalloutT;
    using ViewForm = ViewFormT;
    using EditForm = EditFormT;
    using AddForm = AddFormT;

    // Whether an inactive record can be found.
    static constexpr bool searchesInactive = false;
    // Whether a row shows a second line under the name (then the kind has secondLine()).
    static constexpr bool hasSecondLine = false;
    static constexpr auto payload = payloadField;
};
