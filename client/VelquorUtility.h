#pragma once

// Shared, class-level operations of the client. Each group below has its own section;
// keep additions inside the section they belong to.
class VelquorUtility
{
public:
    // ---- Navigation: the view stack and signing out ------------------------------------

    // ---- Lookups by identifier and by relation -----------------------------------------

    // ---- Dates: the wire text, comparisons, urgency colours ----------------------------

    // ---- Callback refresh timer and reminders ------------------------------------------

    // ---- Customer message texts and the documentation page -----------------------------

    VelquorUtility() = delete;
};
