#pragma once

#include "view/callbacks/CallBackForm.h"

#include <memory>

class CallBackVo;

// Gives a callback its assignee (and may change its company, contact, product, due time
// and details). It is pushed with the callback to change and works on a copy of it,
// newCallBack; the pushed record itself is never changed. An assignee must be picked: the
// picker starts empty whoever the callback is with now.
class EditCallBack : public CallBackForm
{
    Q_OBJECT

public:
    EditCallBack();
    ~EditCallBack() override;

    // The copy that the save sends.
    const std::shared_ptr<CallBackVo> &newCallBack() const { return m_newCallBack; }

    // Checks the entries and sends the changed copy.
    void save() override;
    // The pushed record's values again; the assignee keeps its pick.
    void reset() override;

protected:
    void createForm() override;
    Validator *assigneeCheck() override;
    void showDoNotDisturb(const EmployeeVo &contact) override;

private:
    // Fills the pickers, the date and the details from the pushed record and copies it into
    // newCallBack; the assignee keeps its pick.
    void creationCompleteHandler();

    Validator *assignValid = nullptr;
    std::shared_ptr<CallBackVo> tempCallBack;
    std::shared_ptr<CallBackVo> m_newCallBack;
};
