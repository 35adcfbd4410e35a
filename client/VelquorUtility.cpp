#include "VelquorUtility.h"

#include "model/VelquorModel.h"
#include "services/VelquorServiceLocator.h"
#include "toolkit/Callout.h"
#include "toolkit/SlideViewTransition.h"
#include "toolkit/ViewNavigator.h"
#include "toolkit/core/Clock.h"
#include "vo/DecimalText.h"

#include <QEasingCurve>
#include <QStringTokenizer>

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

// ---- Dates: the wire text, comparisons, urgency colours --------------------------------

namespace {
// The local date-time of a wall-clock date and time whose parts may lie outside their
// ranges; each excess carries into the next larger unit as calendar arithmetic does.
// Carrying is done on the wall clock, not on elapsed time, so a daylight-saving change
// in between moves nothing.
QDateTime wallClock(int year, int month, int day, qint64 hours, qint64 minutes, qint64 seconds, int msecs = 0)
{
    const QDate firstOfYear(year, 1, 1);
    if (!firstOfYear.isValid())
        return {};
    constexpr qint64 secondsPerDay = 24 * 60 * 60;
    const qint64 total = hours * 3600 + minutes * 60 + seconds;
    qint64 days = total / secondsPerDay;
    qint64 rest = total % secondsPerDay;
    if (rest < 0) {
        rest += secondsPerDay;
        --days;
    }
    const QDate date = firstOfYear.addMonths(month - 1).addDays(qint64(day) - 1 + days);
    if (!date.isValid())
        return {};
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(rest * 1000) + msecs));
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
    if (text.isNull())
        return {};
    QStringView datePart;
    QStringView timePart;
    bool hasTime = false;
    int piece = 0;
    for (QStringView part : QStringTokenizer(text, u' ')) {
        if (piece == 0) {
            datePart = part;
        } else {
            timePart = part;
            hasTime = true;
            break;
        }
        ++piece;
    }
    if (!hasTime)
        return {};

    int numbers[6] = {};
    int i = 0;
    for (QStringView part : QStringTokenizer(datePart, u'-')) {
        if (i == 3)
            break;
        numbers[i++] = DecimalText::toInteger(part);
    }
    i = 3;
    for (QStringView part : QStringTokenizer(timePart, u':')) {
        if (i == 6)
            break;
        numbers[i++] = DecimalText::toInteger(part);
    }
    return wallClock(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
}

QString VelquorUtility::getDateString(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    const QDate d = date.date();
    const QTime t = date.time();
    return QString::number(d.year()) + u'-' + QString::number(d.month()) + u'-' + QString::number(d.day())
        + u' ' + QString::number(t.hour()) + u':' + QString::number(t.minute()) + u':'
        + QString::number(t.second());
}

QString VelquorUtility::getDateColorCode(const QDateTime &due)
{
    if (!due.isValid())
        return {};
    const QDateTime now = Clock::now();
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
