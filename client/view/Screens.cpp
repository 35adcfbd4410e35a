#include "view/Screens.h"

#include "Login.h"
#include "toolkit/ViewNavigator.h"
#include "view/CompanySuperAccount.h"
#include "view/VelquorHome.h"

void Screens::registerAll()
{
    ViewNavigator::registerView<Login>();
    ViewNavigator::registerView<CompanySuperAccount>();
    ViewNavigator::registerView<VelquorHome>();
}
