#include "command/CallBackScreens.h"

#include "model/VelquorModel.h"
#include "toolkit/ViewNavigator.h"

#if __has_include("view/callbacks/AddCallBack.h")
#include "view/callbacks/AddCallBack.h"
#define VELQUOR_HAS_ADD_CALLBACK 1
#endif
#if __has_include("view/callbacks/AssignCallBack.h")
#include "view/callbacks/AssignCallBack.h"
#define VELQUOR_HAS_ASSIGN_CALLBACK 1
#endif
#if __has_include("view/callbacks/EmployeeCallBackHistory.h")
#include "view/callbacks/EmployeeCallBackHistory.h"
#define VELQUOR_HAS_CALLBACK_HISTORY 1
#endif

void CallBackScreens::lowerAddBusy()
{
#ifdef VELQUOR_HAS_ADD_CALLBACK
    AddCallBack::isBusyVisible() = false;
#endif
}

void CallBackScreens::lowerAssignBusy()
{
#ifdef VELQUOR_HAS_ASSIGN_CALLBACK
    AssignCallBack::isBusyVisible() = false;
#endif
}

void CallBackScreens::lowerHistoryBusy()
{
#ifdef VELQUOR_HAS_CALLBACK_HISTORY
    EmployeeCallBackHistory::isBusyVisible() = false;
#endif
}

void CallBackScreens::openHistory()
{
#ifdef VELQUOR_HAS_CALLBACK_HISTORY
    ViewNavigator *navigator = VelquorModel::getInstance()->currentView();
    QWidget *window = navigator ? navigator->window() : nullptr;
    if (!window)
        return;
    auto *history = new EmployeeCallBackHistory;
    QObject::connect(history, &PopUp::closed, history, &QObject::deleteLater);
    history->openCentered(window, false);
#endif
}
