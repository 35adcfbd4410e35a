#pragma once

#include <QEvent>

// The events by which a person acts on a widget (presses, moves, keys, touches, the context
// menu), as against those a widget receives for itself. The one list for whatever holds
// input back for a while: a modal pop-up from the window under it, the navigator from a
// screen that is sliding.
class UserInput
{
public:
    UserInput() = delete;

    static bool isInput(QEvent::Type type);
};
