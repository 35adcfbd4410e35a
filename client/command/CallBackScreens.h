#pragma once

// What the callback commands do to the screens that wait for them: lower a screen's
// class-level busy flag, open the contact history. Through ScreenState, by class name, so
// the commands need none of the screens' headers.
class CallBackScreens
{
public:
    static void lowerAssignBusy();
    static void lowerHistoryBusy();
    // A new history pop-up for employeeHistoryCallBacks, not modal, centred over the
    // application's window; it is released when it closes.
    static void openHistory();

    CallBackScreens() = delete;
};
