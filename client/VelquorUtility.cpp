#include "VelquorUtility.h"

#include "toolkit/SlideViewTransition.h"

#include <QEasingCurve>

// ---- Navigation: the view stack and signing out ----------------------------------------

SlideViewTransition *VelquorUtility::getSlideViewTransition()
{
    static SlideViewTransition *const slide = new SlideViewTransition;
    slide->setDuration(1500);
    slide->setDirection(SlideViewTransition::Down);
    slide->setEasingCurve(QEasingCurve::OutBounce);
    slide->setMode(SlideViewTransition::Push);
    slide->setSuspendBackgroundProcessing(true);
    return slide;
}

// ---- Lookups by identifier and by relation ---------------------------------------------

// ---- Dates: the wire text, comparisons, urgency colours --------------------------------

// ---- Callback refresh timer and reminders ----------------------------------------------

// ---- Customer message texts and the documentation page ---------------------------------
