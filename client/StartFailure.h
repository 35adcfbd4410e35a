#pragma once

#include <QString>

// A start that cannot go on (an option or a setting that cannot be used). The client is
// started from the desktop's menu as often as from a terminal, so the reason goes both to
// stderr and into an alert the user must acknowledge before the program exits.
class StartFailure
{
public:
    // Writes "velquor: <message>" as one line to stderr, shows the alert where there is a
    // display to show it on, and returns the exit status to end with (2).
    static int report(const QString &message);

    // The alert alone: blocks until the user has closed it.
    static void alert(const QString &message);

    StartFailure() = delete;
};
