#pragma once

#include "view/callbacks/CallBackDisplay.h"

// The line of the list of callbacks to hand out: the callback line of every list (the
// contact's name, a tab and the due time, in the colour of its urgency), raising the same
// selection event when tapped.
class CallBackDisplayAssign : public CallBackDisplay
{
    Q_OBJECT

public:
    explicit CallBackDisplayAssign(QObject *parent = nullptr);

    // Shows `callbacks` (none: an empty list) in `list` with these lines. Installed again
    // for each new list object, the lines of the previous one go.
    static void install(QListView *list, CallBackVoList *callbacks);
};
