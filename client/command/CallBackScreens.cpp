#include "command/CallBackScreens.h"

#include "view/callbacks/AddCallBack.h"
// The assign list joins once it is built.
#if __has_include("view/callbacks/AssignCallBack.h")
#include "view/callbacks/AssignCallBack.h"
#define VELQUOR_HAS_ASSIGN_CALLBACK 1
#endif
#include "view/callbacks/EmployeeCallBackHistory.h"

void CallBackScreens::lowerAddBusy()
{
    AddCallBack::isBusyVisible() = false;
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
