#include "toolkit/DateSpinner.h"

#include "toolkit/core/Clock.h"
#include "toolkit/core/LocalTime.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QMetaEnum>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Gives the enum key in lower case, so Day yields "day" and the column's children are named dayUp,
// dayValue and dayDown. The lookup works because Part is registered with Q_ENUM.
QString partName(DateSpinner::Part part)
{
    return QString::fromLatin1(QMetaEnum::fromType<DateSpinner::Part>().valueToKey(part)).toLower();
}

int wrap(int value, int low, int high)
{
    // In C++ the remainder of a negative number is negative, hence the second addition of span.
    // For wrap(0, 1, 31), span is 31, -1 % 31 is -1, adding 31 gives 30, and the result is 1 + 30
    // = 31.
    const int span = high - low + 1;
    return low + (((value - low) % span) + span) % span;
}
} // namespace

DateSpinner::DateSpinner(QWidget *parent) : QWidget(parent), m_clear(new QToolButton(this))
{
    setObjectName(QStringLiteral("dateSpinner"));
    setAttribute(Qt::WA_StyledBackground); // so a validator's mark shows as a border
    // What a screen reader says for each column's arrows, which show no words.
    const QHash<Part, std::pair<QString, QString>> arrowNames{{Day, {tr("Next day"), tr("Previous day")}},
        {Month, {tr("Next month"), tr("Previous month")}}, {Year, {tr("Next year"), tr("Previous year")}},
        {Hour, {tr("Next hour"), tr("Previous hour")}}, {Minute, {tr("Later minute"), tr("Earlier minute")}}};
    for (Part part : {Day, Month, Year, Hour, Minute}) {
        auto *box = new QWidget(this);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        const QString name = partName(part);
        auto *up = new QToolButton(box);
        up->setObjectName(name + QStringLiteral("Up"));
        up->setText(QStringLiteral("\u25B2"));
        // A held arrow repeats its clicked signal, so the column keeps stepping until it is let
        // go.
        up->setAutoRepeat(true);
        up->setAccessibleName(arrowNames.value(part).first);
        auto *value = new QLabel(box);
        value->setObjectName(name + QStringLiteral("Value"));
        value->setAlignment(Qt::AlignCenter);
        value->setMinimumWidth(part == Year ? 72 : 56);
        auto *down = new QToolButton(box);
        down->setObjectName(name + QStringLiteral("Down"));
        down->setText(QStringLiteral("\u25BC"));
        down->setAutoRepeat(true);
        down->setAccessibleName(arrowNames.value(part).second);
        for (QToolButton *b : {up, down})
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(up);
        column->addWidget(value);
        column->addWidget(down);
        connect(up, &QToolButton::clicked, this, [this, part] { step(part, 1); });
        connect(down, &QToolButton::clicked, this, [this, part] { step(part, -1); });
        m_columns.insert(part, {box, value});
    }
    m_clear->setObjectName(QStringLiteral("clearButton"));
    m_clear->setText(tr("No date"));
    connect(m_clear, &QToolButton::clicked, this, &DateSpinner::clear);
    // Both look up all five columns in m_columns, so they must come after the loop that fills it.
    arrange();
    refresh();
}

void DateSpinner::setCompact(bool compact)
{
    if (compact == m_compact)
        return;
    m_compact = compact;
    arrange();
    // Its height changes with the layout: the form around it lays its rows out again.
    updateGeometry();
}

void DateSpinner::arrange()
{
    // Only the layout goes: the columns and the button stay the spinner's own.
    delete layout();
    // A widget holds one layout at a time, so the new one can be installed only once the old one
    // is deleted.
    auto *lines = new QVBoxLayout(this);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    lines->addLayout(line);
    for (Part part : {Day, Month, Year})
        line->addWidget(m_columns.value(part).box);
    // A date alone fits a narrow form on one line; only the time needs a line of its own.
    if (m_compact && m_mode != Date) {
        line->addStretch(1);
        line = new QHBoxLayout;
        line->setSpacing(6);
        lines->addLayout(line);
    } else
        line->addSpacing(12);
    // These columns are added in Date mode too. refresh() hides them there, and a hidden widget
    // takes no room in the layout.
    for (Part part : {Hour, Minute})
        line->addWidget(m_columns.value(part).box);
    line->addWidget(m_clear, 0, Qt::AlignVCenter);
    line->addStretch(1);
}

void DateSpinner::setDisplayMode(DisplayMode mode)
{
    // The mode is stored first because arrange() reads it to decide on a second line and refresh()
    // to decide which columns show. The selected moment itself stays as it is.
    m_mode = mode;
    arrange();
    refresh();
}

void DateSpinner::setSelectedDate(const QDateTime &moment)
{
    // Clamping comes before the comparison below: at exactly the maximum, a step up clamps back to
    // the present moment, and no signal is sent. An invalid moment stays invalid only while "no
    // date" is allowed; otherwise the starting point replaces it.
    QDateTime next = moment.isValid() ? clamped(moment) : QDateTime();
    if (!next.isValid() && !m_allowNoDate)
        next = startingPoint();
    if (next == m_date && next.isValid() == m_date.isValid())
        return;
    m_date = next;
    refresh();
    // Sent after m_date and the labels are up to date, so a receiver that reads the spinner sees
    // the new state.
    Q_EMIT selectedDateChanged(m_date);
}

void DateSpinner::setMinDate(const QDateTime &moment)
{
    m_min = moment;
    // Setting the present date again runs it through the new limit, and signals only if the limit
    // moved it. Without a date there is nothing to clamp, and none is made up.
    if (hasDate())
        setSelectedDate(m_date);
}

void DateSpinner::setMaxDate(const QDateTime &moment)
{
    m_max = moment;
    if (hasDate())
        setSelectedDate(m_date);
}

void DateSpinner::setMinuteStepSize(int minutes)
{
    // At least 1, because step() and startingPoint() divide by it. The minute shown is not
    // realigned here; that happens at the next minute step.
    m_minuteStep = qBound(1, minutes, 30);
}

void DateSpinner::setAllowNoDate(bool allow)
{
    m_allowNoDate = allow;
    // The flag is already off here, so the spinner must be given a date at once. The refresh below
    // is still needed when it had one, to hide or show the clear button.
    if (!allow && !hasDate())
        setSelectedDate(startingPoint());
    refresh();
}

QDateTime DateSpinner::clamped(QDateTime moment) const
{
    // An invalid limit is skipped. The maximum is applied last, so it decides if the two limits
    // cross.
    if (m_min.isValid() && moment < m_min)
        moment = m_min;
    if (m_max.isValid() && moment > m_max)
        moment = m_max;
    return moment;
}

QDateTime DateSpinner::startingPoint() const
{
    const QDateTime now = Clock::now();
    // The minute is rounded down to a slot of the step: at 14:37 with steps of 15, 37 - 37 % 15
    // gives 14:30. A date-only spinner starts at midnight.
    const QTime t = now.time();
    return clamped(LocalTime::at(
        now.date(), m_mode == Date ? QTime(0, 0) : QTime(t.hour(), t.minute() - t.minute() % m_minuteStep)));
}

void DateSpinner::step(Part part, int steps)
{
    if (!hasDate()) {
        // The first tap shows where the choice starts.
        setSelectedDate(startingPoint());
        return;
    }
    QDate date = m_date.date();
    // A date alone stands for its whole day: a day that a clock change starts at 1:00 must not
    // hand that hour on to the days stepped to after it.
    QTime time = m_mode == Date ? QTime(0, 0) : m_date.time();
    int year = date.year();
    int month = date.month();
    int day = date.day();
    switch (part) {
    case Day:
        day = wrap(day + steps, 1, date.daysInMonth());
        break;
    case Month:
        month = wrap(month + steps, 1, 12);
        break;
    case Year:
        year = qBound(1, year + steps, 9999);
        break;
    case Hour: {
        // An hour that a daylight-saving change skips is stepped over in the step's direction:
        // landing past the gap, a step back from the hour after it would stay where it is.
        int hour = wrap(time.hour() + steps, 0, 23);
        for (int tries = 0;
             tries < 24 && !QDateTime(date, QTime(hour, time.minute(), time.second())).isValid(); ++tries)
            hour = wrap(hour + (steps < 0 ? -1 : 1), 0, 23);
        time = QTime(hour, time.minute(), time.second());
        break;
    }
    case Minute: {
        // Wrap over the slots of the step: 0, 15, 30, 45 for steps of 15.
        const int slots = (59 / m_minuteStep) + 1;
        const int slot = wrap(time.minute() / m_minuteStep + steps, 0, slots - 1);
        time = QTime(time.hour(), slot * m_minuteStep);
        break;
    }
    }
    day = qMin(day, QDate(year, month, 1).daysInMonth());
    // A time that a daylight-saving change skips lands past the gap rather than on no date.
    setSelectedDate(LocalTime::at(QDate(year, month, day), time));
}

void DateSpinner::refresh()
{
    // Hiding a column does not clear its part: in Time mode m_date still carries its date.
    const bool date = m_mode != Time;
    const bool time = m_mode != Date;
    m_columns[Day].box->setVisible(date);
    m_columns[Month].box->setVisible(date);
    m_columns[Year].box->setVisible(date);
    m_columns[Hour].box->setVisible(time);
    m_columns[Minute].box->setVisible(time);
    m_clear->setVisible(m_allowNoDate);
    m_clear->setEnabled(hasDate());

    const QString none = QStringLiteral("--");
    // The C locale keeps month names in English whatever the device's language.
    const QLocale c = QLocale::c();
    m_columns[Day].value->setText(hasDate() ? QString::number(m_date.date().day()) : none);
    m_columns[Month].value->setText(
        hasDate() ? c.monthName(m_date.date().month(), QLocale::ShortFormat) : none);
    m_columns[Year].value->setText(hasDate() ? QString::number(m_date.date().year()) : none);
    m_columns[Hour].value->setText(
        hasDate() ? QStringLiteral("%1").arg(m_date.time().hour(), 2, 10, QChar(u'0')) : none);
    m_columns[Minute].value->setText(
        hasDate() ? QStringLiteral("%1").arg(m_date.time().minute(), 2, 10, QChar(u'0')) : none);
}
