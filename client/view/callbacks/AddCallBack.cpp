#include "view/callbacks/AddCallBack.h"

#include "components/mobile/MobileComboBox.h"
#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/DateValidator.h"
#include "toolkit/TextDirection.h"
#include "toolkit/core/Clock.h"
#include "util/VelquorCallout.h"

#include <QLabel>
#include <QPlainTextEdit>

// The flag comes from a static function, so the base constructor can have it before this object is
// complete.
AddCallBack::AddCallBack() : CallBackForm(tr("Add Callback"), isBusyVisible()) { }

AddCallBack::~AddCallBack() = default;

ObservableFlag &AddCallBack::isBusyVisible()
{
    return ScreenState::busy(u"AddCallBack");
}

void AddCallBack::showDoNotDisturb(const EmployeeVo &contact)
{
    callOut->openOn(empName, true);
    callOut->displayArea()->setStyleSheet(QStringLiteral("color: red;"));
    callOut->setMessage(
        tr("%1 is registred for do not disturb !").arg(TextDirection::isolated(contact.name())));
}

void AddCallBack::reset()
{
    for (MobileComboBox *picker : {companyName, empName, productName, assignedTo})
        picker->setSelectedItem(nullptr);
    callBackDate->clear();
    details->clear();
}

void AddCallBack::save()
{
    message->clear();
    if (!validate())
        return;
    const std::optional<QDateTime> due = futureDate(tr("Not a Valid Date !"));
    if (!due)
        return;
    // The contact supplies the employee id below, so nothing is sent without one.
    const auto *contact = empName->selectedRecord<EmployeeVo>();
    if (!contact)
        return;
    // Raised after the last early return: this method does not lower it, so a return further down
    // would leave it up.
    isBusyVisible() = true;

    // One clock reading serves every stamp, so creation, change and assignment times are equal in
    // a new record.
    const QDateTime now = Clock::now();
    auto callback = std::make_shared<CallBackVo>();
    callback->setCallbackdate(*due);
    callback->setDetails(details->toPlainText());
    // No assignee leaves assignedTo at 0, which the request leaves out.
    if (const auto *assignee = assignedTo->selectedRecord<UserVO>()) {
        callback->setAssignedTo(assignee->userID());
        callback->setAssignedOn(now);
    }
    if (const auto *product = productName->selectedRecord<ProductVo>())
        callback->setProduct_id(product->productID());
    callback->setEmployee_id(contact->employeeID());
    callback->setCreatedBy(signedInUserID());
    callback->setModifiedBy(signedInUserID());
    callback->setCreatedOn(now);
    callback->setModifiedOn(now);
    callback->setIsActive(true);

    VelquorEvent event(VelquorEvent::SAVE_CALLBACK_EVENT);
    event.newCallbackVo = callback;
    event.dispatch();
}
