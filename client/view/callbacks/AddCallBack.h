#pragma once

#include "toolkit/core/ObservableFlag.h"
#include "view/callbacks/CallBackForm.h"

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

    // Checks the entries and sends the new callback.
    void save() override;
    // Every picker, the date and the details back to empty; the message line, the contact
    // list and the warning stay as they are.
    void reset() override;

protected:
    void showDoNotDisturb(const EmployeeVo &contact) override;
};
