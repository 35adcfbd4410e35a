#include "view/callbacks/EditCallBack.h"

#include "VelquorUtility.h"
#include "components/mobile/MobileComboBox.h"
#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/DateValidator.h"
#include "toolkit/TextDirection.h"
#include "toolkit/core/Clock.h"
#include "util/VelquorCallout.h"
#include "vo/CallBackVo.h"

#include <QLabel>
#include <QPlainTextEdit>

// No busy display shows the update on its way: the busy flag is never raised. The form still
// waits for the reply before it sends again, or a double tap would close it and then the
// assign list under it.
EditCallBack::EditCallBack()
    : CallBackForm(tr("Assign Callback"), ScreenState::busy(u"EditCallBack"),
        &ScreenState::awaitingReply(u"EditCallBack")),
      m_newCallBack(std::make_shared<CallBackVo>())
{ }

EditCallBack::~EditCallBack() = default;

Validator *EditCallBack::assigneeCheck()
{
    assignValid = new Validator(this);
    assignValid->setRequiredFieldError(tr("Please choose who makes the call."));
    return assignValid;
}

void EditCallBack::createForm()
{
    CallBackForm::createForm();
    creationCompleteHandler();
}

void EditCallBack::creationCompleteHandler()
{
    tempCallBack = data().value<std::shared_ptr<CallBackVo>>();
    if (!tempCallBack)
        tempCallBack = std::make_shared<CallBackVo>();
    const auto contact = VelquorUtility::getEmployeeByID(tempCallBack->employee_id());
    const auto product = VelquorUtility::getProductByID(tempCallBack->product_id());
    const auto company = contact ? VelquorUtility::getCompanyByID(contact->company_id()) : nullptr;
    // Filled, not picked: no do-not-disturb warning, and the contact list stays as it is.
    empName->setSelectedItem(contact.get());
    productName->setSelectedItem(product.get());
    companyName->setSelectedItem(company.get());
    callBackDate->setSelectedDate(tempCallBack->callbackdate());
    details->setPlainText(tempCallBack->details());
    // Every field of the record, so what the save does not change goes back as it was.
    copyProperties(*tempCallBack, *m_newCallBack);
}

void EditCallBack::reset()
{
    creationCompleteHandler();
}

void EditCallBack::showDoNotDisturb(const EmployeeVo &contact)
{
    callOut->setMessage(
        tr("%1 is registred for do not disturb !").arg(TextDirection::isolated(contact.name())));
    callOut->openOn(empName, false);
}

void EditCallBack::save()
{
    message->clear();
    if (!validate())
        return;
    const std::optional<QDateTime> due = futureDate(tr("Not a Valid Date"));
    if (!due)
        return;

    const QDateTime now = Clock::now();
    CallBackVo &callback = *m_newCallBack;
    callback.setCallbackdate(*due);
    callback.setDetails(details->toPlainText());
    if (const auto *assignee = assignedTo->selectedRecord<UserVO>()) {
        callback.setAssignedTo(assignee->userID());
        callback.setAssignedOn(now);
    }
    if (const auto *product = productName->selectedRecord<ProductVo>())
        callback.setProduct_id(product->productID());
    if (const auto *contact = empName->selectedRecord<EmployeeVo>())
        callback.setEmployee_id(contact->employeeID());
    callback.setModifiedBy(signedInUserID());
    callback.setModifiedOn(now);
    callback.setIsActive(true);

    VelquorEvent event(VelquorEvent::UPDATE_CALLBACK_EVENT);
    event.updateCallbackVo = m_newCallBack;
    send(event);
}
