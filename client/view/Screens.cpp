/*
 * Fills two registries in one pass: view classes go to ViewNavigator by type, and a pop-up goes to
 * ScreenState under a string key, with the function that opens it.
 */
#include "view/Screens.h"

#include "Login.h"
#include "model/ScreenState.h"
#include "toolkit/ViewNavigator.h"
#include "view/CompanySuperAccount.h"
#include "view/VelquorHome.h"
#include "view/callbacks/AddCallBack.h"
#include "view/callbacks/AssignCallBack.h"
#include "view/callbacks/CallBackFeedback.h"
#include "view/callbacks/CallBackView.h"
#include "view/callbacks/EmployeeCallBackHistory.h"
#include "view/company/CompanyManagement.h"
#include "view/employee/EmployeeManagement.h"
#include "view/product/ProductManagement.h"
#include "view/reporting/Reporting.h"
#include "view/user/UserManagement.h"

void Screens::registerAll()
{
    // VelquorHome pushes by name through pushRegisteredView(), so a class it opens has to be
    // registered before that push.
    ViewNavigator::registerView<Login>();
    ViewNavigator::registerView<CompanySuperAccount>();
    ViewNavigator::registerView<VelquorHome>();
    ViewNavigator::registerView<CallBackView>();
    ViewNavigator::registerView<AddCallBack>();
    ViewNavigator::registerView<AssignCallBack>();
    ViewNavigator::registerView<CallBackFeedback>();
    ViewNavigator::registerView<Reporting>();
    ViewNavigator::registerView<EmployeeManagement>();
    ViewNavigator::registerView<CompanyManagement>();
    ViewNavigator::registerView<UserManagement>();
    ViewNavigator::registerView<ProductManagement>();
    // Here the key is spelled out by hand, so it must stay the same as the string the opening code
    // passes.
    ScreenState::registerPopUp(u"EmployeeCallBackHistory", [] { EmployeeCallBackHistory::openOver(); });
}
