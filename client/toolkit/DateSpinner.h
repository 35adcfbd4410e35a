#pragma once

#include <QDateTime>
#include <QMap>
#include <QWidget>

class QLabel;
class QToolButton;

// A touch date picker: one column per part (day, month, year, hour, minute), each with
// a button above and below its value. It can hold "no date": then every column shows
// "--" and the first tap on any button starts from the present moment (Clock::now()).
// The "No date" button clears it again.
class DateSpinner : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(
        QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged USER true)

public:
    enum DisplayMode { Date, Time, DateAndTime };
    Q_ENUM(DisplayMode)
    enum Part { Day, Month, Year, Hour, Minute };
    Q_ENUM(Part)

    explicit DateSpinner(QWidget *parent = nullptr);

    DisplayMode displayMode() const { return m_mode; }
    void setDisplayMode(DisplayMode mode);

    // Invalid: no date.
    QDateTime selectedDate() const { return m_date; }
    void setSelectedDate(const QDateTime &moment);
    bool hasDate() const { return m_date.isValid(); }
    void clear() { setSelectedDate({}); }

    // Limits of the choice; invalid: none. Setting one clamps the present choice.
    QDateTime minDate() const { return m_min; }
    void setMinDate(const QDateTime &moment);
    QDateTime maxDate() const { return m_max; }
    void setMaxDate(const QDateTime &moment);

    // Minutes move in steps of this size (1 to 30).
    int minuteStepSize() const { return m_minuteStep; }
    void setMinuteStepSize(int minutes);

    // Whether the "No date" button is offered.
    bool allowNoDate() const { return m_allowNoDate; }
    void setAllowNoDate(bool allow);

    // Compact: the hour and minute columns and the "No date" button go on a line of their own
    // under the date's columns, so the spinner fits a form as narrow as a phone held upright.
    // Side by side (the default) it is about half as tall, which a tablet's form needs.
    bool isCompact() const { return m_compact; }
    void setCompact(bool compact);

    // Moves one column by `steps` (negative: down), as its buttons do. Day, month,
    // minute and hour wrap within their range; the day is kept within the month. An hour
    // that a daylight-saving change skips is stepped over; showing the date alone, a step
    // lands on the day's first moment.
    void step(Part part, int steps);

Q_SIGNALS:
    void selectedDateChanged(const QDateTime &moment);

private:
    QDateTime clamped(QDateTime moment) const;
    QDateTime startingPoint() const;
    void refresh();
    void arrange();

    struct Column
    {
        QWidget *box;
        QLabel *value;
    };
    QMap<Part, Column> m_columns;
    QToolButton *m_clear;
    DisplayMode m_mode = DateAndTime;
    QDateTime m_date;
    QDateTime m_min;
    QDateTime m_max;
    int m_minuteStep = 1;
    bool m_allowNoDate = true;
    bool m_compact = false;
};
