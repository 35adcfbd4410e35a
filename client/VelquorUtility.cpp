#include "VelquorUtility.h"

#include "Constants.h"
#include "model/VelquorModel.h"
#include "services/ClientSettings.h"
#include "services/VelquorServiceLocator.h"
#include "toolkit/Callout.h"
#include "toolkit/SlideViewTransition.h"
#include "toolkit/ViewNavigator.h"
#include "toolkit/core/Clock.h"
#include "util/WallClock.h"

#include <QDesktopServices>
#include <QEasingCurve>
#include <QLocale>
#include <QUrl>

#include <cmath>

#include <stdexcept>

// ---- Navigation: the view stack and signing out ----------------------------------------

SlideViewTransition *VelquorUtility::getSlideViewTransition()
{
    static SlideViewTransition *const slide = new SlideViewTransition;
    slide->setDuration(1500);
    slide->setDirection(SlideViewTransition::Down);
    slide->setEasingCurve(QEasingCurve::OutBounce);
    slide->setMode(SlideViewTransition::Push);
    slide->setSuspendBackgroundProcessing(true);
    return slide;
}

void VelquorUtility::goBack()
{
    if (ViewNavigator *navigator = VelquorModel::getInstance()->currentView())
        navigator->popView();
}

void VelquorUtility::logout()
{
    stopCallBackTimer();
    VelquorModel *model = VelquorModel::getInstance();
    if (ViewNavigator *navigator = model->currentView())
        navigator->popToFirstView();
    auto empty = [](auto *list) {
        if (list)
            list->clear();
    };
    empty(model->allCountriesList());
    empty(model->allGroupCompnies());
    empty(model->allGroupEmployees());
    empty(model->allGroupUsersCollection());
    empty(model->allmyCallBacks());
    empty(model->reportCallBacks());
    model->setLogedInUserInfo(nullptr);
    // The server session ends with the sign-out: the next request carries no cookie.
    VelquorServiceLocator::getInstance()->clearSession();
}

void VelquorUtility::closeCallout(Callout *callout)
{
    if (callout)
        callout->closePopUp();
}

// ---- Lookups by identifier and by relation ---------------------------------------------

namespace {
template <class T, class Keep> QList<std::shared_ptr<T>> select(const RecordListModel<T> *list, Keep keep)
{
    QList<std::shared_ptr<T>> kept;
    if (!list)
        return kept;
    for (const std::shared_ptr<T> &record : *list) {
        if (record && keep(*record))
            kept.append(record);
    }
    return kept;
}

template <class T, class Id> std::shared_ptr<T> findFirst(const RecordListModel<T> *list, Id id, int wanted)
{
    if (!list)
        return {};
    for (const std::shared_ptr<T> &record : *list) {
        if (record && ((*record).*id)() == wanted)
            return record;
    }
    return {};
}
} // namespace

QList<std::shared_ptr<UserVO>> VelquorUtility::getAllManagers()
{
    return select(VelquorModel::getInstance()->allGroupUsersCollection(),
        [](const UserVO &user) { return user.role() == Constants::MANAGER_ROLE; });
}

QList<std::shared_ptr<EmployeeVo>> VelquorUtility::getEmployeesForCompany(int companyID)
{
    return select(VelquorModel::getInstance()->allGroupEmployees(),
        [companyID](const EmployeeVo &contact) { return contact.company_id() == companyID; });
}

QList<std::shared_ptr<UserVO>> VelquorUtility::getAllReporties()
{
    const VelquorModel *model = VelquorModel::getInstance();
    const std::shared_ptr<UserVO> &me = model->logedInUserInfo();
    if (!me)
        return {};
    const int myID = me->userID();
    QList<std::shared_ptr<UserVO>> reportees = select(
        model->allGroupUsersCollection(), [myID](const UserVO &user) { return user.reportManger() == myID; });
    reportees.append(me);
    return reportees;
}

std::shared_ptr<EmployeeVo> VelquorUtility::getEmployeeByID(int employeeID)
{
    return findFirst(VelquorModel::getInstance()->allGroupEmployees(), &EmployeeVo::employeeID, employeeID);
}

std::shared_ptr<ProductVo> VelquorUtility::getProductByID(int productID)
{
    return findFirst(VelquorModel::getInstance()->allGroupProducts(), &ProductVo::productID, productID);
}

std::shared_ptr<UserVO> VelquorUtility::getUserByID(int userID)
{
    return findFirst(VelquorModel::getInstance()->allGroupUsersCollection(), &UserVO::userID, userID);
}

std::shared_ptr<CompanyVo> VelquorUtility::getCompanyByID(int companyID)
{
    return findFirst(VelquorModel::getInstance()->allGroupCompnies(), &CompanyVo::companyID, companyID);
}

// ---- Dates: the wire text, comparisons, urgency colours --------------------------------

namespace {
// The local date-time of a wall-clock date and time whose parts may lie outside their
// ranges (see WallClock).
QDateTime wallClock(int year, int month, int day, qint64 hours, qint64 minutes, qint64 seconds, int msecs = 0)
{
    return WallClock::local(WallClock::reading(year, month, day, hours, minutes, seconds, msecs));
}

void checkPresent(const QDateTime &moment)
{
    if (!moment.isValid())
        throw std::invalid_argument("a date-time is required");
}
} // namespace

int VelquorUtility::compare(const QDateTime &a, const QDateTime &b)
{
    checkPresent(a);
    checkPresent(b);
    const qint64 x = a.toMSecsSinceEpoch();
    const qint64 y = b.toMSecsSinceEpoch();
    if (x == y)
        return 0;
    return x > y ? 1 : -1;
}

bool VelquorUtility::isValidCallBack(const QDateTime &due)
{
    return compare(due, Clock::now()) == 1;
}

QDateTime VelquorUtility::dateParser(const QString &text)
{
    return WallClock::local(WallClock::readWireText(text));
}

QString VelquorUtility::getDateString(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    // The wire carries local wall-clock time, whatever zone the date-time was built in.
    const QDateTime local = date.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return QString::number(d.year()) + u'-' + QString::number(d.month()) + u'-' + QString::number(d.day())
        + u' ' + QString::number(t.hour()) + u':' + QString::number(t.minute()) + u':'
        + QString::number(t.second());
}

QString VelquorUtility::getDateColorCode(const QDateTime &due)
{
    if (!due.isValid())
        return {};
    // The two-hour step is taken on the local wall clock, so start from local time.
    const QDateTime now = Clock::now().toLocalTime();
    const QDate today = now.date();
    const QTime time = now.time();
    const QDateTime inTwoHours = wallClock(
        today.year(), today.month(), today.day(), time.hour() + 2, time.minute(), time.second(), time.msec());
    if (compare(inTwoHours, due) >= 0)
        return DUE_SOON_COLOR;
    if (compare(now.addDays(1), due) >= 0)
        return DUE_TODAY_COLOR;
    return DUE_LATER_COLOR;
}

// ---- Callback refresh timer and reminders ----------------------------------------------

#include "events/VelquorEvent.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {
QPointer<QTimer> &refreshTimer()
{
    static QPointer<QTimer> timer;
    return timer;
}
} // namespace

void VelquorUtility::createCallBackTimer()
{
    stopCallBackTimer();
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(CALLBACK_REFRESH_MS);
    timer->setSingleShot(false);
    QObject::connect(timer, &QTimer::timeout, timer, &VelquorUtility::callTimerExpireEvent);
    refreshTimer() = timer;
    timer->start();
}

void VelquorUtility::callTimerExpireEvent()
{
    VelquorEvent(VelquorEvent::LOAD_MY_CALLBACK_EVENT).dispatch();
}

void VelquorUtility::stopCallBackTimer()
{
    if (QTimer *timer = refreshTimer()) {
        timer->stop();
        timer->disconnect();
        timer->deleteLater();
    }
    refreshTimer() = nullptr;
}

QTimer *VelquorUtility::timer()
{
    return refreshTimer();
}

// ---- Customer message texts and the documentation page ---------------------------------

namespace {
// What the texts need of the signed-in user and the group; none reads as nothing.
struct Sender
{
    QString name;
    QString phone;
    QString email;
    QString company;
    QString groupName;
    QString website;
};

Sender sender()
{
    const VelquorModel *model = VelquorModel::getInstance();
    Sender s;
    if (const std::shared_ptr<UserVO> &user = model->logedInUserInfo()) {
        s.name = user->name();
        s.phone = user->phone_no();
        s.email = user->email();
    }
    const ReplyValue &group = model->groupDetails();
    s.company = group[u"COMPANY"].text();
    s.groupName = group[u"GROUP_NAME"].text();
    s.website = group[u"WEBSITE"].text();
    return s;
}

QString priceText(double price)
{
    if (std::isnan(price))
        return {};
    return QString::number(price, 'f', QLocale::FloatingPointShortest);
}

// "Dear <contact> ," or "Dear Customer ,", then a line feed.
QString greeting(const CallBackVo &callback)
{
    const std::shared_ptr<EmployeeVo> contact = VelquorUtility::getEmployeeByID(callback.employee_id());
    if (!contact)
        return u"Dear Customer ,\n"_qs;
    return u"Dear "_qs + contact->name() + u" ,\n"_qs;
}

// The offer of the callback's product, ending with its description; nothing without one.
QString productOffer(const CallBackVo &callback)
{
    const std::shared_ptr<ProductVo> product = VelquorUtility::getProductByID(callback.product_id());
    if (!product)
        return {};
    return u"Here we bring you a - "_qs + product->product_name() + u" at a special price of "_qs
        + priceText(product->pricePerUnit()) + u". The product details are as follows-\n "_qs
        + product->description();
}
} // namespace

QString VelquorUtility::getEmailSignature()
{
    const Sender s = sender();
    return u"Thanks and Regards\n"_qs + s.name + u'\n' + s.company + u'|' + s.groupName + u'\n'
        + u"Phone : "_qs + s.phone + u'\n' + u"Email : "_qs + s.email + u'\n' + u"Website : "_qs + s.website
        + u'\n';
}

QString VelquorUtility::getEmailBody(const CallBackVo &callback)
{
    const Sender s = sender();
    return greeting(callback) + u"My name is "_qs + s.name + u" and i reperesent "_qs + s.company
        + u". We hope that you will be well and doing great at your end.\n "_qs + productOffer(callback)
        + u"You can visit our website"_qs + s.website
        + u" and check out on the wide spectrum we offer.  By ordering online, you can not only get to shop "
          u"at "
          u"your convenience but also avail a special discount."_qs;
}

QString VelquorUtility::getSMSMessage(const CallBackVo &callback)
{
    const Sender s = sender();
    return greeting(callback) + productOffer(callback) + u'\n' + s.name + u'\n' + u"Phone : "_qs + s.phone
        + u'\n' + u"Email : "_qs + s.email + u'\n' + u"Website : "_qs + s.website + u'\n';
}

void VelquorUtility::showVelquorDocumentation()
{
    QDesktopServices::openUrl(QUrl(ClientSettings::documentationUrl()));
}
