#pragma once

class QTimer;

// Keeps the signed-in user's callbacks fresh: a repeating timer, started at sign-in and
// stopped at sign-out, asks for them again every period.
class CallBackReminders
{
public:
    // The refresh period: 10 minutes.
    static constexpr int REFRESH_MS = 600000;
    // Creates the repeating timer and starts it; its first tick comes one period later.
    // A timer left from an earlier sign-in is stopped first, so one runs at most.
    static void start();
    // One tick: asks for the signed-in user's callbacks again.
    static void refresh();
    // Stops the timer and detaches its tick.
    static void stop();
    // The running timer; nullptr while signed out.
    static QTimer *timer();

    CallBackReminders() = delete;
};
