#pragma once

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

// Shared, class-level operations of the client. Each group below has its own section;
// keep additions inside the section they belong to.
class VelquorUtility
{
public:
    // ---- Navigation: the view stack and signing out ------------------------------------

    // The one slide of the program, set again on every call (1.5 s down with a bounce,
    // pushing the old view out, input held while it plays). Every push passes it except
    // the home screen's at sign-in.
    static SlideViewTransition *getSlideViewTransition();
    // Pops the top screen with the stack's default transition.
    static void goBack();
    // Signs the user out: stops the callback refresh, returns to the login screen in one
    // step, empties the lists that belong to the signed-in user and forgets the user.
    static void logout();
    // Closes the callout when there is one; harmless for none.
    static void closeCallout(Callout *callout);

    // ---- Lookups by identifier and by relation -----------------------------------------
    //
    // They read the model's lists and never change them. The records found are the
    // model's own; a returned list is the caller's. Empty entries are passed over and
    // isActive is not looked at, so deleted records are found like the others.

    // The users whose role is exactly "MANAGER", in the order of the users list.
    static QList<std::shared_ptr<UserVO>> getAllManagers();
    // The contacts of one company, in the order of the contacts list.
    static QList<std::shared_ptr<EmployeeVo>> getEmployeesForCompany(int companyID);
    // The users who report to the signed-in user, then the signed-in user's own record
    // (logedInUserInfo) last; empty while nobody is signed in.
    static QList<std::shared_ptr<UserVO>> getAllReporties();
    // The first record with that identifier; none (nullptr) when no record has it.
    static std::shared_ptr<EmployeeVo> getEmployeeByID(int employeeID);
    static std::shared_ptr<ProductVo> getProductByID(int productID);
    static std::shared_ptr<UserVO> getUserByID(int userID);
    static std::shared_ptr<CompanyVo> getCompanyByID(int companyID);

    // ---- Dates: the wire text, comparisons, urgency colours ----------------------------

    // Urgency colours of a due time.
    static inline const QString DUE_SOON_COLOR = u"#f61b1b"_qs; // overdue or due within two hours
    static inline const QString DUE_TODAY_COLOR = u"#2fe112"_qs; // due within a day
    static inline const QString DUE_LATER_COLOR = u"#000000"_qs;

    // 1 when a is later than b, 0 when both are the same millisecond, -1 otherwise.
    // Throws std::invalid_argument when either is none (invalid).
    static int compare(const QDateTime &a, const QDateTime &b);
    // True exactly when the due time is later than Clock::now(). Throws like compare().
    static bool isValidCallBack(const QDateTime &due);
    // The local date-time of a wire text "year-month-day hours:minutes:seconds", with or
    // without leading zeros; out-of-range values carry over as in calendar arithmetic.
    // None (invalid) for none, for a text without a time part and for a year that
    // does not exist (0).
    static QDateTime dateParser(const QString &text);
    // The wire text of a local date-time, numbers without leading zeros; none for none.
    static QString getDateString(const QDateTime &date);
    // The urgency colour of a due time, relative to Clock::now(); none for no due time.
    static QString getDateColorCode(const QDateTime &due);

    // ---- Callback refresh timer and reminders ------------------------------------------

    // The refresh period of the signed-in user's callbacks: 10 minutes.
    static constexpr int CALLBACK_REFRESH_MS = 600000;
    // Creates the repeating refresh timer and starts it; its first tick comes one period
    // later. A timer left from an earlier sign-in is stopped first, so one runs at most.
    static void createCallBackTimer();
    // Each tick: asks for the signed-in user's callbacks again.
    static void callTimerExpireEvent();
    // Stops the refresh timer and detaches its tick (logout).
    static void stopCallBackTimer();
    // The running refresh timer; nullptr while signed out.
    static QTimer *timer();
    // Raises a reminder for each callback of allmyCallBacks due less than 15 minutes
    // before or after now (CallBackReminders).
    static void createCallBackNotifications();

    // ---- Customer message texts and the documentation page -----------------------------
    //
    // Composed from the callback's contact and product (looked up by identifier), the
    // signed-in user and the group details. A value that is none (a missing user, group
    // key, description or price) is written as nothing; a price is written in its
    // shortest decimal form (12.5, 100).

    // Six lines, each ended by a line feed: greeting, user name, company|group, phone,
    // e-mail and web site.
    static QString getEmailSignature();
    // The e-mail body for a callback's contact; it ends without a line feed.
    static QString getEmailBody(const CallBackVo &callback);
    // The SMS text for a callback's contact; it ends with a line feed.
    static QString getSMSMessage(const CallBackVo &callback);
    // Hands the documentation page (the documentation/url setting) to the device.
    static void showVelquorDocumentation();

    VelquorUtility() = delete;
};
