#pragma once

#include <QStringView>

class ObservableFlag;
class ObservableText;

// The class-level values that screens show and commands write: the busy flag of each screen
// class and the login screen's message line. They live here, below the screens, so that a
// command sets them without a screen's header; a screen's own accessor (Login::isBusyVisible(),
// Login::message()) is the same value.
class ScreenState
{
public:
    // The busy flag of the screen class of that name (as its staticMetaObject spells it),
    // false until first set; the same object for every call with that name.
    static ObservableFlag &busy(QStringView screenClass);
    // The message line of the login screen; it keeps its text while the user is signed in.
    static ObservableText &loginMessage();

    ScreenState() = delete;
};
