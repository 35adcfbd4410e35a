#include "command/CallBackScreens.h"

#include "view/callbacks/EmployeeCallBackHistory.h"

// The add and assign screens join once they exist in the source tree.
#if __has_include("view/callbacks/AddCallBack.h")
#include "view/callbacks/AddCallBack.h"
#define VELQUOR_HAS_ADD_CALLBACK 1
#endif
#if __has_include("view/callbacks/AssignCallBack.h")
#include "view/callbacks/AssignCallBack.h"
#define VELQUOR_HAS_ASSIGN_CALLBACK 1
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
    EmployeeCallBackHistory::isBusyVisible() = false;
}

void CallBackScreens::openHistory()
{
    EmployeeCallBackHistory::openOver();
}
