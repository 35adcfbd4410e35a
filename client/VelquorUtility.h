#pragma once

class SlideViewTransition;

// Shared, class-level operations of the client. Each group below has its own section;
// keep additions inside the section they belong to.
class VelquorUtility
{
public:
    // ---- Navigation: the view stack and signing out ------------------------------------

    // The one slide of the program, set again on every call (1.5 s down with a bounce,
    // pushing the old view out, input held while it plays). Every push passes it except
    // the home screen's at sign-in.
    static SlideViewTransition *getSlideViewTransition();

    // ---- Lookups by identifier and by relation -----------------------------------------

    // ---- Dates: the wire text, comparisons, urgency colours ----------------------------

    // ---- Callback refresh timer and reminders ------------------------------------------

    // ---- Customer message texts and the documentation page -----------------------------

    VelquorUtility() = delete;
};
