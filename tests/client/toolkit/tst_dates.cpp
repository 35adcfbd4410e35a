/*
 * Checks how a date is chosen with the spinner, judged by the validator, and written and read by
 * the formatter. The clock stands still at 9:07:03 on 5 March 2024 during each test, so whatever
 * starts from the present moment has a known result. Tests of clock changes also switch the local
 * time zone. Their tables are filled before that switch, so the test bodies rebuild each start
 * from its date and time, and compare either in UTC or by wall-clock reading.
 */
#include "support/LocalZone.h"
#include "toolkit/DateFormatter.h"
#include "toolkit/DateSpinner.h"
#include "toolkit/DateValidator.h"
#include "toolkit/core/Clock.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>

namespace {
// Reads a column by the object name of its label, "day" giving "dayValue". The part must name an
// existing column, as the result of the search is used directly.
QString shown(const DateSpinner &spinner, const QString &part)
{
    return spinner.findChild<QLabel *>(part + QStringLiteral("Value"))->text();
}

// Sends a real click, so the button's connection to the spinner is tested too. Most column tests
// further down call step() instead.
void tap(DateSpinner &spinner, const QString &button)
{
    QTest::mouseClick(spinner.findChild<QToolButton *>(button), Qt::LeftButton);
}
} // namespace

class TestDates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The values are chosen to show something: three seconds reveal whether the time is cut to the
    // minute, and the one-digit hour and minute reveal missing zeros.
    void init() { Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3))); }
    void cleanup() { Clock::reset(); }

    void noDateUntilTheFirstTap()
    {
        DateSpinner spinner;
        spinner.show();
        QSignalSpy changed(&spinner, &DateSpinner::selectedDateChanged);
        QVERIFY(!spinner.hasDate());
        // Reads through the property system as well, because a spinner without a date must give an
        // invalid QDateTime there too, and not the present moment.
        QCOMPARE(spinner.property("selectedDate").toDateTime(), QDateTime());
        for (const char *part : {"day", "month", "year", "hour", "minute"})
            QCOMPARE(shown(spinner, QString::fromLatin1(part)), QStringLiteral("--"));
        QVERIFY(!spinner.findChild<QToolButton *>(QStringLiteral("clearButton"))->isEnabled());

        tap(spinner, QStringLiteral("dayUp")); // starts at the present moment, to the minute
        // The first tap gives the 5th and not the 6th: it fills in a start value and does not step
        // on from it. The next two taps do move, the day from 5 to 6 and the hour from 9 to 8.
        QCOMPARE(spinner.selectedDate(), QDateTime(QDate(2024, 3, 5), QTime(9, 7)));
        tap(spinner, QStringLiteral("dayUp"));
        tap(spinner, QStringLiteral("hourDown"));
        QCOMPARE(spinner.selectedDate(), QDateTime(QDate(2024, 3, 6), QTime(8, 7)));
        // Day and year are shown without padding, while hour and minute have two digits.
        QCOMPARE(shown(spinner, "day"), QStringLiteral("6"));
        QCOMPARE(shown(spinner, "month"), QStringLiteral("Mar"));
        QCOMPARE(shown(spinner, "year"), QStringLiteral("2024"));
        QCOMPARE(shown(spinner, "hour"), QStringLiteral("08"));
        QCOMPARE(shown(spinner, "minute"), QStringLiteral("07"));

        tap(spinner, QStringLiteral("clearButton"));
        QVERIFY(!spinner.hasDate());
        QCOMPARE(shown(spinner, "day"), QStringLiteral("--"));
        // One signal for each of the three steps and one for clearing. Setting the start value at
        // the first tap must not add a signal of its own.
        QCOMPARE(changed.count(), 4);
        QVERIFY(!changed.last().first().toDateTime().isValid());
    }

    void stepsWrapWithinTheirColumn_data()
    {
        QTest::addColumn<QDateTime>("start");
        // Parts are passed as int and cast back in the test, so the enum needs no registration as
        // a column type.
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QDateTime>("expected");
        auto at = [](int y, int mo, int d, int h = 10, int mi = 30) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi));
        };
        QTest::newRow("day past the month's end")
            << at(2024, 1, 31) << int(DateSpinner::Day) << 1 << at(2024, 1, 1);
        // A column that runs over wraps inside itself and leaves its neighbours alone: one below
        // the 1st is the 29th, the last day of February in the leap year 2024, and the month
        // stays.
        QTest::newRow("day below 1") << at(2024, 2, 1) << int(DateSpinner::Day) << -1 << at(2024, 2, 29);
        // February 2023 has no 31st, so the day is drawn back to the 28th instead of running over
        // into March.
        QTest::newRow("month keeps the day inside")
            << at(2023, 1, 31) << int(DateSpinner::Month) << 1 << at(2023, 2, 28);
        QTest::newRow("month past December")
            << at(2024, 12, 5) << int(DateSpinner::Month) << 1 << at(2024, 1, 5);
        QTest::newRow("year from a leap day")
            << at(2024, 2, 29) << int(DateSpinner::Year) << 1 << at(2025, 2, 28);
        // From 23 the hour goes to 0 on the same 5 March; the day does not move on.
        QTest::newRow("hour past midnight")
            << at(2024, 3, 5, 23) << int(DateSpinner::Hour) << 1 << at(2024, 3, 5, 0);
        QTest::newRow("minute past the hour")
            << at(2024, 3, 5, 10, 59) << int(DateSpinner::Minute) << 1 << at(2024, 3, 5, 10, 0);
    }
    void stepsWrapWithinTheirColumn()
    {
        QFETCH(QDateTime, start);
        QFETCH(int, part);
        QFETCH(int, steps);
        DateSpinner spinner;
        spinner.setSelectedDate(start);
        spinner.step(DateSpinner::Part(part), steps);
        QTEST(spinner.selectedDate(), "expected");
    }

    // A wall-clock time that a daylight-saving change skips is no reason to lose the choice:
    // the spinner lands on the moment just past the gap, as a clock put forward shows it.
    void stepIntoADaylightSavingGapKeepsADate_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("part");
        QTest::addColumn<QDateTime>("expectedUtc");
        // Results are given in UTC because that names one moment whatever zone is set while the
        // table is filled.
        auto utc = [](int y, int mo, int d, int h, int mi) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC);
        };
        // Half an hour before Berlin's clocks jump from 2:00 to 3:00. One hour up asks for 2:30,
        // which does not exist that night, and the spinner has to land on 3:30 summer time, which
        // is 1:30 UTC.
        const QDateTime berlinEve(QDate(2024, 3, 31), QTime(1, 30));
        QTest::newRow("hour up to 2:30 in Berlin")
            << QByteArray("Europe/Berlin") << int(DateSpinner::DateAndTime) << berlinEve
            << int(DateSpinner::Hour) << utc(2024, 3, 31, 1, 30);
        // Reaches the same missing 2:30 from the day column, so the expected moment is the same.
        QTest::newRow("day up to 2:30 on the night of the change")
            << QByteArray("Europe/Berlin") << int(DateSpinner::DateAndTime)
            << QDateTime(QDate(2024, 3, 30), QTime(2, 30)) << int(DateSpinner::Day)
            << utc(2024, 3, 31, 1, 30);
        // Santiago puts its clocks forward at midnight: that day starts at 1:00.
        QTest::newRow("a day without midnight")
            << QByteArray("America/Santiago") << int(DateSpinner::Date)
            << QDateTime(QDate(2022, 9, 10), QTime(0, 0)) << int(DateSpinner::Day) << utc(2022, 9, 11, 4, 0);
    }
    void stepIntoADaylightSavingGapKeepsADate()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, mode);
        QFETCH(QDateTime, start);
        QFETCH(int, part);
        // Comes before the zone is switched, since a system without zone data could not follow the
        // change.
        if (!QTimeZone(zone).isValid())
            QSKIP("no time zone data");
        // Needs a name: a temporary would be destroyed at the end of this line, before the spinner
        // is used.
        const LocalZone local(zone);
        // A spinner that may be without a date could fall back to none when a time is invalid, and
        // one that may not has to find another way out. Both must reach the same moment.
        for (bool allowNoDate : {true, false}) {
            DateSpinner spinner;
            spinner.setDisplayMode(DateSpinner::DisplayMode(mode));
            spinner.setAllowNoDate(allowNoDate);
            // The table's value was made in the machine's own zone. Rebuilding it from date and
            // time gives the same clock reading in the zone under test.
            spinner.setSelectedDate(QDateTime(start.date(), start.time()));
            QVERIFY(spinner.hasDate());
            spinner.step(DateSpinner::Part(part), 1);
            QVERIFY(spinner.hasDate());
            // For Santiago the day begins at 1:00, three hours behind UTC, hence 4:00 UTC in the
            // table.
            QTEST(spinner.selectedDate().toUTC(), "expectedUtc");
        }
    }

    // Steps across a daylight-saving change, tapped one at a time: a step back over the gap
    // reaches the hour before it, and a date alone goes on from midnight once a day that
    // starts at 1:00 is behind it.
    void stepsAcrossADaylightSavingChange_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDateTime>("start"); // on the zone's wall clock
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("taps"); // negative: down
        QTest::addColumn<QDateTime>("expected"); // on the zone's wall clock
        auto at
            = [](int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi)); };
        const QByteArray berlin("Europe/Berlin");
        const int both = int(DateSpinner::DateAndTime);
        const int hour = int(DateSpinner::Hour);
        // One hour below 3:30 is the missing 2:30. Moving that forward past the gap would give
        // 3:30 again and the button would seem dead, so a step down has to go on to 1:30.
        QTest::newRow("hour down from 3:30 over the gap")
            << berlin << both << at(2024, 3, 31, 3, 30) << hour << -1 << at(2024, 3, 31, 1, 30);
        QTest::newRow("hour down from 4:30, twice")
            << berlin << both << at(2024, 3, 31, 4, 30) << hour << -2 << at(2024, 3, 31, 1, 30);
        // The first tap lands on 3:30 because 2:30 is missing, and the second goes on to 4:30.
        QTest::newRow("hour up from 1:30, twice")
            << berlin << both << at(2024, 3, 31, 1, 30) << hour << 2 << at(2024, 3, 31, 4, 30);
        // The hour below 1:30 would be 0:30, which that day lacks, so the column wraps to its
        // other end, 23:30 on the same day.
        QTest::newRow("hour down from 1:30 where midnight is skipped wraps to the evening") << QByteArray(
            "America/Santiago") << both << at(2022, 9, 11, 1, 30) << hour << -1 << at(2022, 9, 11, 23, 30);
        // Santiago's 11 September 2022 starts at 1:00.
        const QByteArray santiago("America/Santiago");
        const int date = int(DateSpinner::Date);
        // The first tap lands on the 11th at 1:00. The second must give the 12th at 0:00, so the
        // forced hour may not be carried along.
        QTest::newRow("day up past a day without midnight")
            << santiago << date << at(2022, 9, 10, 0, 0) << int(DateSpinner::Day) << 2
            << at(2022, 9, 12, 0, 0);
        QTest::newRow("day down past a day without midnight")
            << santiago << date << at(2022, 9, 12, 0, 0) << int(DateSpinner::Day) << -2
            << at(2022, 9, 10, 0, 0);
        // The start itself is at 1:00 because its day has no midnight. October's 11th has one, so
        // the result returns to 0:00.
        QTest::newRow("month on from a day without midnight")
            << santiago << date << at(2022, 9, 11, 1, 0) << int(DateSpinner::Month) << 1
            << at(2022, 10, 11, 0, 0);
    }
    void stepsAcrossADaylightSavingChange()
    {
        QFETCH(QByteArray, zone);
        QFETCH(int, mode);
        QFETCH(QDateTime, start);
        QFETCH(int, part);
        QFETCH(int, taps);
        QFETCH(QDateTime, expected);
        if (!QTimeZone(zone).isValid())
            QSKIP("no time zone data");
        const LocalZone local(zone);
        DateSpinner spinner;
        spinner.setDisplayMode(DateSpinner::DisplayMode(mode));
        spinner.setSelectedDate(QDateTime(start.date(), start.time()));
        // One call for each tap, so that every step starts from where the previous one landed; a
        // single call with 2 would not pass through the day or hour in between.
        for (int tap = 0; tap < qAbs(taps); ++tap)
            spinner.step(DateSpinner::Part(part), taps < 0 ? -1 : 1);
        const QDateTime chosen = spinner.selectedDate();
        // Both sides are relabelled as UTC, so the clock readings are compared and the zones they
        // were built in play no part.
        QCOMPARE(QDateTime(chosen.date(), chosen.time(), Qt::UTC),
            QDateTime(expected.date(), expected.time(), Qt::UTC));
    }

    void choiceStaysWithinTheLimits()
    {
        DateSpinner spinner;
        spinner.setMinuteStepSize(15);
        spinner.setMaxDate(QDateTime(QDate(2024, 3, 5), QTime(18, 0)));
        spinner.setMinDate(Clock::now());
        spinner.step(DateSpinner::Minute, 1); // first tap: now, rounded down to the step, then the minimum
        // 9:07:03 rounded down to a quarter of an hour is 9:00, which lies before the minimum, so
        // the minimum itself is chosen, seconds included.
        QCOMPARE(spinner.selectedDate(), Clock::now());
        spinner.setSelectedDate(QDateTime(QDate(2024, 3, 5), QTime(17, 45)));
        // One step is 15 minutes here. From 45 the minute column wraps to 0 and the hour stays,
        // giving 17:00 and not the 18:00 that plain addition would.
        spinner.step(DateSpinner::Minute, 1);
        QCOMPARE(spinner.selectedDate(), QDateTime(QDate(2024, 3, 5), QTime(17, 0)));
        // Five hours on would be 22:00, past the latest allowed time, so the choice stops at
        // 18:00.
        spinner.step(DateSpinner::Hour, 5);
        QCOMPARE(spinner.selectedDate(), spinner.maxDate());
        // Limits hold for values set from code as well as for steps: a date too early is raised to
        // the minimum, not refused.
        spinner.setSelectedDate(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
        QCOMPARE(spinner.selectedDate(), spinner.minDate());
    }

    void displayModeShowsItsColumns_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("dateShown");
        QTest::addColumn<bool>("timeShown");
        QTest::newRow("date") << int(DateSpinner::Date) << true << false;
        QTest::newRow("time") << int(DateSpinner::Time) << false << true;
        QTest::newRow("both") << int(DateSpinner::DateAndTime) << true << true;
    }
    void displayModeShowsItsColumns()
    {
        QFETCH(int, mode);
        DateSpinner spinner;
        spinner.setDisplayMode(DateSpinner::DisplayMode(mode));
        // A child widget does not count as visible until its window is shown, so the checks below
        // would fail for every column without this.
        spinner.show();
        QTEST(spinner.findChild<QLabel *>(QStringLiteral("yearValue"))->isVisible(), "dateShown");
        QTEST(spinner.findChild<QLabel *>(QStringLiteral("minuteValue"))->isVisible(), "timeShown");
    }

    void dateValidatorMarksASpinnerWithoutDate()
    {
        DateSpinner spinner;
        DateValidator validator;
        validator.setSource(&spinner);
        QVERIFY(!validator.validate());
        QCOMPARE(spinner.toolTip(), QStringLiteral("This field is required."));
        // The step gives the spinner a date, and that alone lifts the mark; validate() is not
        // called again in between.
        spinner.step(DateSpinner::Day, 1);
        QVERIFY(!spinner.property("invalid").toBool());
        // The spinner stands at 5 March 9:07, so a minimum of 6 March refuses it.
        validator.setMinDate(QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
        QVERIFY(!validator.validate());
        QCOMPARE(validator.errorMessage(), QStringLiteral("Enter a date on or after 6/3/2024."));
    }

    void formatterWritesAndReadsItsPattern_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("text");
        // Each row is used in both directions, so its moment may hold no more than its pattern can
        // carry. Where the pattern leaves something out, parsing fills in a default: 1 January
        // 1900 for a clock time alone, the year 1900 for day and month, and zero for missing time
        // fields.
        const QDateTime moment(QDate(2024, 3, 5), QTime(9, 7, 3));
        QTest::newRow("numbers without zeros") << "yyyy-M-d H:m:s" << moment << "2024-3-5 9:7:3";
        QTest::newRow("padded") << "dd/MM/yyyy HH:mm" << QDateTime(QDate(2024, 3, 5), QTime(9, 7))
                                << "05/03/2024 09:07";
        QTest::newRow("English names")
            << "dddd d MMMM yyyy" << QDateTime(QDate(2024, 3, 5), QTime(0, 0)) << "Tuesday 5 March 2024";
        QTest::newRow("12-hour clock")
            << "h:mm AP" << QDateTime(QDate(1900, 1, 1), QTime(21, 7)) << "9:07 PM";
        QTest::newRow("quoted text") << "'due' d.M." << QDateTime(QDate(1900, 3, 5), QTime(0, 0))
                                     << "due 5.3.";
    }
    void formatterWritesAndReadsItsPattern()
    {
        QFETCH(QString, pattern);
        QFETCH(QDateTime, moment);
        QFETCH(QString, text);
        DateFormatter formatter(pattern);
        QCOMPARE(formatter.format(moment), text);
        // The variant overload has to recognise the type inside and give the same text.
        QCOMPARE(formatter.format(QVariant(moment)), text);
        QCOMPARE(formatter.parse(text), moment);
    }

    // Santiago's 11 September 2022 starts at 1:00: a clock change skips its midnight, and it is
    // a day to write, read and accept all the same.
    void aDayWithoutMidnightIsADate()
    {
        if (!QTimeZone(QByteArrayLiteral("America/Santiago")).isValid())
            QSKIP("no time zone data");
        const LocalZone santiago("America/Santiago");
        const QDate day(2022, 9, 11);
        DateFormatter formatter(QStringLiteral("d/M/yyyy"));
        QCOMPARE(formatter.format(day), QStringLiteral("11/9/2022"));
        QCOMPARE(formatter.format(QVariant(day)), QStringLiteral("11/9/2022"));
        // Just the date is compared, because the time of this day's start is 1:00 and not
        // midnight.
        QCOMPARE(formatter.parse(QStringLiteral("11/9/2022")).date(), day);
        QWidget field;
        // Any widget can be a source when the property to read is named. Here it holds a QDate,
        // which the validator must accept even though its midnight does not exist.
        field.setProperty("day", day);
        DateValidator validator;
        validator.setSource(&field, "day");
        QVERIFY2(validator.validate(), qPrintable(validator.errorMessage()));
    }

    void formatterGivesNothingForNoDate()
    {
        DateFormatter formatter(QStringLiteral("d/M/yyyy"));
        // An invalid moment and an empty variant both give an empty text, so a caller can show the
        // result without checking first.
        QCOMPARE(formatter.format(QDateTime()), QString());
        QCOMPARE(formatter.format(QVariant()), QString());
        QCOMPARE(formatter.format(QDate(2024, 2, 29)), QStringLiteral("29/2/2024"));
        // A day that does not exist is refused and not rolled over into March.
        QVERIFY(!formatter.parse(QStringLiteral("31/2/2024")).isValid());
        QVERIFY(!formatter.parse(QStringLiteral("tomorrow")).isValid());
    }
};

QTEST_MAIN(TestDates)
#include "tst_dates.moc"
