#include "utility/VelquorNavigation.h"

#include "model/VelquorModel.h"
#include "services/VelquorServiceLocator.h"
#include "toolkit/Callout.h"
#include "toolkit/SlideViewTransition.h"
#include "toolkit/ViewNavigator.h"
#include "utility/CallBackReminders.h"

#include <QEasingCurve>

SlideViewTransition *VelquorNavigation::slide()
{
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
    model->setLogedInUserInfo(nullptr);
    // The server session ends with the sign-out: the next request carries no cookie.
    VelquorServiceLocator::getInstance()->clearSession();
}

void VelquorNavigation::close(Callout *callout)
{
    if (callout)
        callout->closePopUp();
}
