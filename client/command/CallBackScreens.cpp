#include "command/CallBackScreens.h"

#include "view/callbacks/AddCallBack.h"
#include "view/callbacks/AssignCallBack.h"
#include "view/callbacks/EmployeeCallBackHistory.h"

void CallBackScreens::lowerAddBusy()
{
    AddCallBack::isBusyVisible() = false;
}

void CallBackScreens::lowerAssignBusy()
{
    AssignCallBack::isBusyVisible() = false;
}

void CallBackScreens::lowerHistoryBusy()
{
    EmployeeCallBackHistory::isBusyVisible() = false;
}

void CallBackScreens::openHistory()
{
    EmployeeCallBackHistory::openOver();
}
