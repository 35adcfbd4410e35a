#pragma once

// What the callback commands do to the screens that wait for them: lower a screen's
// class-level busy flag, open the contact history. The add and assign screens are built
// on their own; until one exists there is nothing of it to lower.
class CallBackScreens
{
public:
    static void lowerAddBusy();
    static void lowerAssignBusy();
    static void lowerHistoryBusy();
    // A new history pop-up for employeeHistoryCallBacks, not modal, centred over the
    // application's window; it is released when it closes.
    static void openHistory();

    CallBackScreens() = delete;
};
