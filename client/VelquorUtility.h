#pragma once

#include "utility/CallBackReminders.h"
#include "utility/LocalDates.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class CallBackVo;
class QTimer;
class CompanyVo;
class EmployeeVo;
class ProductVo;
class UserVO;
class Callout;
class SlideViewTransition;

// The client's shared, class-level operations under their established names. Each one
// hands over to the small class doing that job (client/utility/): add behaviour there,
// and here only the name that forwards to it.
class VelquorUtility
{
public:
    // ---- Navigation (VelquorNavigation) -------------------------------------------------

    // The one slide of the program. Every push passes it except the home screen's at sign-in.
    static SlideViewTransition *getSlideViewTransition();
    static void goBack();
    // Signs the user out: stops the callback refresh, returns to the login screen in one
    // step, empties the lists that belong to the signed-in user and forgets the user.
    static void logout();
    static void closeCallout(Callout *callout);

    // ---- Lookups by identifier and by relation (RecordLookup) ---------------------------

    static QList<std::shared_ptr<UserVO>> getAllManagers();
    static QList<std::shared_ptr<EmployeeVo>> getEmployeesForCompany(int companyID);
    static QList<std::shared_ptr<UserVO>> getAllReporties();
    static std::shared_ptr<EmployeeVo> getEmployeeByID(int employeeID);
    static std::shared_ptr<ProductVo> getProductByID(int productID);
    static std::shared_ptr<UserVO> getUserByID(int userID);
    static std::shared_ptr<CompanyVo> getCompanyByID(int companyID);

    // ---- Dates: the wire text, comparisons, urgency colours (LocalDates) ----------------

    static inline const QString &DUE_SOON_COLOR = LocalDates::DUE_SOON_COLOR;
    static inline const QString &DUE_TODAY_COLOR = LocalDates::DUE_TODAY_COLOR;
    static inline const QString &DUE_LATER_COLOR = LocalDates::DUE_LATER_COLOR;

    static int compare(const QDateTime &a, const QDateTime &b);
    static bool isValidCallBack(const QDateTime &due);
    static QDateTime dateParser(const QString &text);
    static QString getDateString(const QDateTime &date);
    static QString getDateColorCode(const QDateTime &due);
    // When getDateColorCode(due) turns to the next colour; none when it stays as it is.
    static QDateTime getDateColorChange(const QDateTime &due);

    // ---- Callback refresh timer and reminders (CallBackReminders) -----------------------

    static constexpr int CALLBACK_REFRESH_MS = CallBackReminders::REFRESH_MS;
    static void createCallBackTimer();
    static void callTimerExpireEvent();
    static void stopCallBackTimer();
    static QTimer *timer();
    // Raises a reminder for each callback of allmyCallBacks due less than 15 minutes
    // before or after now, each in the place of the one before for that callback, and
    // withdraws those of callbacks no longer in the list (CallBackReminders).
    static void createCallBackNotifications();

    // ---- Customer message texts and the documentation page (CustomerMessages) -----------

    static QString getEmailSignature();
    static QString getEmailBody(const CallBackVo &callback);
    static QString getSMSMessage(const CallBackVo &callback);
    static void showVelquorDocumentation();

    VelquorUtility() = delete;
};
