#include "VelquorUtility.h"

// ---- Navigation: the view stack and signing out ----------------------------------------

// ---- Lookups by identifier and by relation ---------------------------------------------

// ---- Dates: the wire text, comparisons, urgency colours --------------------------------

// ---- Callback refresh timer and reminders ----------------------------------------------

// ---- Customer message texts and the documentation page ---------------------------------
