#pragma once

#include "toolkit/core/ObservableFlag.h"
#include "view/callbacks/CallBackForm.h"

class BusyDisplay;

// Schedules a new callback: a contact of a chosen company, a product, a due time in the
// future, details and, when one is picked, the user who is to make the call. It starts
// empty whatever it was pushed with; a saved callback takes the user back to the screen
// below, which tells them it was added.
class AddCallBack : public CallBackForm
{
    Q_OBJECT

public:
    AddCallBack();
    ~AddCallBack() override;

    // Lowered when the program starts; raised by a save, lowered by its reply or fault.
    static ObservableFlag &isBusyVisible();

protected:
    void createChildren() override;
    void save() override;
    void reset() override;
    void showDoNotDisturb(const EmployeeVo &contact) override;

private:
    BusyDisplay *busyIndicator = nullptr;
};
