/*
 * Passes its arguments straight through to the helper classes and returns their answers as they
 * come, holding no state between calls and checking nothing on the way. What a lookup, date or
 * message call does with an unknown identifier or an invalid date is therefore decided in the
 * helper. LocalDates and CallBackReminders come in through the class's own header, which needs
 * them for its constants; the three helpers included here are needed by these bodies alone.
 */
#include "VelquorUtility.h"

#include "utility/CustomerMessages.h"
#include "utility/RecordLookup.h"
#include "utility/VelquorNavigation.h"

SlideViewTransition *VelquorUtility::getSlideViewTransition()
{
    return VelquorNavigation::slide();
}

void VelquorUtility::goBack()
{
    VelquorNavigation::back();
}

void VelquorUtility::logout()
{
    VelquorNavigation::signOut();
}

void VelquorUtility::closeCallout(Callout *callout)
{
    VelquorNavigation::close(callout);
}

QList<std::shared_ptr<UserVO>> VelquorUtility::getAllManagers()
{
    return RecordLookup::managers();
}

QList<std::shared_ptr<EmployeeVo>> VelquorUtility::getEmployeesForCompany(int companyID)
{
    return RecordLookup::contactsOf(companyID);
}

QList<std::shared_ptr<UserVO>> VelquorUtility::getAllReporties()
{
    return RecordLookup::reportees();
}

std::shared_ptr<EmployeeVo> VelquorUtility::getEmployeeByID(int employeeID)
{
    return RecordLookup::contact(employeeID);
}

std::shared_ptr<ProductVo> VelquorUtility::getProductByID(int productID)
{
    return RecordLookup::product(productID);
}

std::shared_ptr<UserVO> VelquorUtility::getUserByID(int userID)
{
    return RecordLookup::user(userID);
}

std::shared_ptr<CompanyVo> VelquorUtility::getCompanyByID(int companyID)
{
    return RecordLookup::company(companyID);
}

int VelquorUtility::compare(const QDateTime &a, const QDateTime &b)
{
    return LocalDates::compare(a, b);
}

// The sole test is whether LocalDates finds the due time to be in the future; nothing else about
// the callback is looked at.
bool VelquorUtility::isValidCallBack(const QDateTime &due)
{
    return LocalDates::isFuture(due);
}

// Both directions of the wire text go through LocalDates, so a change of format has to be made in
// fromWire and toWire together.
QDateTime VelquorUtility::dateParser(const QString &text)
{
    return LocalDates::fromWire(text);
}

QString VelquorUtility::getDateString(const QDateTime &date)
{
    return LocalDates::toWire(date);
}

QString VelquorUtility::getDateColorCode(const QDateTime &due)
{
    return LocalDates::urgencyColor(due);
}

QDateTime VelquorUtility::getDateColorChange(const QDateTime &due)
{
    return LocalDates::urgencyChangesAt(due);
}

void VelquorUtility::createCallBackTimer()
{
    CallBackReminders::start();
}

void VelquorUtility::callTimerExpireEvent()
{
    CallBackReminders::refresh();
}

void VelquorUtility::stopCallBackTimer()
{
    CallBackReminders::stop();
}

// Works from the list as it stands, which is why AllCallBackCommand calls it after refilling
// allmyCallBacks.
void VelquorUtility::createCallBackNotifications()
{
    CallBackReminders::createCallBackNotifications();
}

QTimer *VelquorUtility::timer()
{
    return CallBackReminders::timer();
}

QString VelquorUtility::getEmailSignature()
{
    return CustomerMessages::emailSignature();
}

QString VelquorUtility::getEmailBody(const CallBackVo &callback)
{
    return CustomerMessages::emailBody(callback);
}

QString VelquorUtility::getSMSMessage(const CallBackVo &callback)
{
    return CustomerMessages::smsText(callback);
}

void VelquorUtility::showVelquorDocumentation()
{
    CustomerMessages::showDocumentation();
}
