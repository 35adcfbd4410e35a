/*
 * These helpers reach the view stack and the user's data through the VelquorModel singleton and
 * keep no state but one shared transition. Signing out runs from the screen inwards: refresh,
 * views, lists, user, then the server session.
 */
#include "utility/VelquorNavigation.h"

#include "model/VelquorModel.h"
#include "services/HTTPService.h"
#include "services/VelquorServiceLocator.h"
#include "toolkit/Callout.h"
#include "toolkit/SlideViewTransition.h"
#include "toolkit/ViewNavigator.h"
#include "utility/CallBackReminders.h"

#include <QEasingCurve>

SlideViewTransition *VelquorNavigation::slide()
{
    // Made on the first call and kept for the program's life. Callers share it, so a change one of
    // them makes to these five settings lasts only until the next call.
    static SlideViewTransition *const slide = new SlideViewTransition;
    slide->setDuration(1500);
    slide->setDirection(SlideViewTransition::Down);
    slide->setEasingCurve(QEasingCurve::OutBounce);
    slide->setMode(SlideViewTransition::Push);
    slide->setSuspendBackgroundProcessing(true);
    return slide;
}

void VelquorNavigation::back()
{
    if (ViewNavigator *navigator = VelquorModel::getInstance()->currentView())
        navigator->popView();
}

void VelquorNavigation::signOut()
{
    CallBackReminders::stop();
    VelquorModel *model = VelquorModel::getInstance();
    if (ViewNavigator *navigator = model->currentView())
        navigator->popToFirstView();
    // Generic because the lists hold different record types; each is emptied in place and a
    // missing one is skipped.
    auto empty = [](auto *list) {
        if (list)
            list->clear();
    };
    empty(model->allCountriesList());
    empty(model->allGroupCompnies());
    empty(model->allGroupEmployees());
    empty(model->allGroupUsersCollection());
    empty(model->allmyCallBacks());
    empty(model->reportCallBacks());
    // From here on RecordLookup::reportees() returns an empty list.
    model->setLogedInUserInfo(nullptr);
    // The server ends the session too; nobody waits for its answer, and the request carries the
    // cookie already, so it may be forgotten at once: the next request carries none.
    VelquorServiceLocator *services = VelquorServiceLocator::getInstance();
    if (HTTPService *signOut = services->getHTTPService(QStringLiteral("logoutService")))
        signOut->send();
    services->clearSession();
}

void VelquorNavigation::close(Callout *callout)
{
    if (callout)
        callout->closePopUp();
}
