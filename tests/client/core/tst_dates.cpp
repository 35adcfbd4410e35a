/*
 * Checks how VelquorUtility reads and writes the wire text of a due time, compares due times and
 * picks a line's colour by how soon it is due. Each data function fills rows of input and expected
 * result, and the test it is named after runs once for each row. Tests that depend on the present
 * moment pin it through Clock before they ask for a result. Tests that depend on daylight saving
 * or a UTC offset hold a LocalZone while they run, and skip where the machine has no data for that
 * zone.
 */
#include "VelquorUtility.h"
#include "support/LocalZone.h"
#include "toolkit/core/Clock.h"

#include <QTest>
#include <QTimeZone>

#include <stdexcept>

namespace {
// Builds the moment in local time, the default of QDateTime. QDate and QTime carry nothing over:
// day 31 of April would give an invalid value, so the rows below must write out the carried date
// themselves.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}
} // namespace

// A test without a LocalZone runs in whatever zone the machine has, so its rows compare wall-clock
// times and name no UTC ones.
class DatesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this after every test function and every data row, also when a check has failed
    // and left the test early, so a pinned clock can't reach the next row.
    void cleanup() { Clock::reset(); }

    void dateParser_data();
    void dateParser();
    void parsingIgnoresToday();
    void timeSkippedByDaylightSavingMovesForward();
    void timeThatOccursTwiceReadsAsItsFirstOccurrence_data();
    void timeThatOccursTwiceReadsAsItsFirstOccurrence();
    void getDateString_data();
    void getDateString();
    void wireTextRoundTrips();
    void momentsOfOtherZonesCountInLocalTime();
    void compareAndValidity_data();
    void compareAndValidity();
    void noneCannotBeCompared();
    void getDateColorCode_data();
    void getDateColorCode();
    void colourChangesAtItsLimit_data();
    void colourChangesAtItsLimit();
};

void DatesTest::dateParser_data()
{
    QTest::addColumn<QString>("text");
    // An invalid QDateTime here stands for a text that must give no moment at all.
    QTest::addColumn<QDateTime>("expected");

    QTest::newRow("plain") << QStringLiteral("2013-2-5 9:5:0") << at(2013, 2, 5, 9, 5, 0);
    QTest::newRow("leading zeros") << QStringLiteral("2013-02-05 09:05:00") << at(2013, 2, 5, 9, 5, 0);
    QTest::newRow("end of month") << QStringLiteral("2013-01-31 23:59:59") << at(2013, 1, 31, 23, 59, 59);
    // Parts out of range are carried, not refused: April has 30 days, so day 31 is one day past
    // its end, 1 May.
    QTest::newRow("day 31 of April") << QStringLiteral("2013-04-31 10:00:00") << at(2013, 5, 1, 10);
    // Day 0 is the day before the 1st, here 28 February, since 2013 is no leap year.
    QTest::newRow("day 0") << QStringLiteral("2013-03-00 10:00:00") << at(2013, 2, 28, 10);
    QTest::newRow("month 13") << QStringLiteral("2013-13-05 10:00:00") << at(2014, 1, 5, 10);
    // Month 0 is the month before January, so the year drops by one as well.
    QTest::newRow("month 0") << QStringLiteral("2013-0-05 10:00:00") << at(2012, 12, 5, 10);
    QTest::newRow("leap day") << QStringLiteral("2012-2-29 1:2:3") << at(2012, 2, 29, 1, 2, 3);
    QTest::newRow("no leap day") << QStringLiteral("2013-2-29 1:2:3") << at(2013, 3, 1, 1, 2, 3);
    QTest::newRow("hour 24") << QStringLiteral("2013-12-31 24:00:00") << at(2014, 1, 1, 0);
    QTest::newRow("minute 60") << QStringLiteral("2013-2-5 9:60:0") << at(2013, 2, 5, 10, 0, 0);
    // Second -1 counts back from 9:05:00 and borrows from the minute.
    QTest::newRow("negative second") << QStringLiteral("2013-2-5 9:5:-1") << at(2013, 2, 5, 9, 4, 59);
    QTest::newRow("no seconds") << QStringLiteral("2013-02-15 10:20") << at(2013, 2, 15, 10, 20, 0);
    QTest::newRow("fraction cut") << QStringLiteral("2013-02-15 10:20:30.9") << at(2013, 2, 15, 10, 20, 30);
    QTest::newRow("letters read 0") << QStringLiteral("2013-02-15 10:xx:30") << at(2013, 2, 15, 10, 0, 30);
    QTest::newRow("extra pieces ignored")
        << QStringLiteral("2013-02-15 10:20:30 GMT") << at(2013, 2, 15, 10, 20, 30);
    // The missing day reads as 0, and day 0 of February is 31 January.
    QTest::newRow("no day") << QStringLiteral("2013-02 10:20:30") << at(2013, 1, 31, 10, 20, 30);
    // Every blank splits: an empty piece is still a time part, and it reads midnight.
    QTest::newRow("blank at the end") << QStringLiteral("2013-02-15 ") << at(2013, 2, 15);
    // The second blank makes the time part an empty piece, so the real time becomes a third piece
    // and is ignored.
    QTest::newRow("two blanks") << QStringLiteral("2013-02-15  10:20:30") << at(2013, 2, 15);
    // Without any blank there is no time part at all and the result is none, whereas a single
    // blank at the end already gives midnight.
    QTest::newRow("no time part") << QStringLiteral("2013-02-15") << QDateTime();
    QTest::newRow("empty") << QStringLiteral("") << QDateTime();
    QTest::newRow("none") << QString() << QDateTime();
    // Letters in the year give none, unlike letters in the minutes, which read as 0.
    QTest::newRow("no year") << QStringLiteral("x-02-15 10:20:30") << QDateTime();
    QTest::newRow("first second of the calendar") << QStringLiteral("1-1-1 0:0:0") << at(1, 1, 1);
    QTest::newRow("last second of the calendar")
        << QStringLiteral("9999-12-31 23:59:59") << at(9999, 12, 31, 23, 59, 59);
    // Month 0 of year 1 would be December of the year before, outside the calendar. The range is
    // checked on the carried result, not just on the numbers as written.
    QTest::newRow("carried below year 1") << QStringLiteral("1-0-1 0:0:0") << QDateTime();
    QTest::newRow("second carried below year 1") << QStringLiteral("1-1-1 0:0:-1") << QDateTime();
    // Each number is acceptable by itself, but hour 24 carries into 1 January 10000.
    QTest::newRow("carried past year 9999") << QStringLiteral("9999-12-31 24:0:0") << QDateTime();
    QTest::newRow("year 10000") << QStringLiteral("10000-1-1 0:0:0") << QDateTime();
    // A line break after the last digit refuses the whole text, though a fraction or a further
    // word after a blank is just dropped.
    QTest::newRow("trailing line feed") << QStringLiteral("2013-02-15 10:20:30\n") << QDateTime();
    QTest::newRow("trailing carriage return") << QStringLiteral("2013-02-15 10:20:30\r") << QDateTime();
}

void DatesTest::dateParser()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const QDateTime parsed = VelquorUtility::dateParser(text);
    // Validity is compared first: for a row that expects none it is the whole check.
    QCOMPARE(parsed.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(parsed, expected);
        // QDateTime compares moments, so a result in UTC would pass the line above. Its time spec
        // needs a check of its own.
        QCOMPARE(parsed.timeSpec(), Qt::LocalTime);
        QCOMPARE(parsed.time().msec(), 0);
    }
}

// Reading on the 31st of a month must not borrow today's day for a shorter month.
void DatesTest::parsingIgnoresToday()
{
    // None of these days exists in February. A reader that put month 2 into today's date before
    // setting the day would carry 31 February into March.
    for (const QDateTime &today : {at(2013, 1, 30, 12), at(2013, 1, 31, 12), at(2013, 3, 31, 12)}) {
        Clock::setFixed(today);
        QCOMPARE(
            VelquorUtility::dateParser(QStringLiteral("2013-02-15 10:20:30")), at(2013, 2, 15, 10, 20, 30));
    }
}

// 2:30 does not exist on the night Berlin puts its clocks forward; the reading must
// still give that night's moment (3:30 summer time), not none.
void DatesTest::timeSkippedByDaylightSavingMovesForward()
{
    if (!QTimeZone(QByteArrayLiteral("Europe/Berlin")).isValid())
        QSKIP("no time zone data");
    const LocalZone berlin("Europe/Berlin");
    const QDateTime parsed = VelquorUtility::dateParser(QStringLiteral("2024-3-31 2:30:0"));
    QVERIFY(parsed.isValid());
    // The offset before the change is UTC+1, so 2:30 is 1:30 UTC, which the clock shows as 3:30
    // once summer time, UTC+2, holds.
    QCOMPARE(parsed.toUTC(), QDateTime(QDate(2024, 3, 31), QTime(1, 30), Qt::UTC));
    QCOMPARE(parsed.time(), QTime(3, 30));
    // Either side of the gap reads as written.
    QCOMPARE(VelquorUtility::dateParser(QStringLiteral("2024-3-31 1:59:59")).time(), QTime(1, 59, 59));
    QCOMPARE(VelquorUtility::dateParser(QStringLiteral("2024-3-31 3:0:0")).toUTC().time(), QTime(1, 0));
}

// When clocks go back an hour of the wall clock occurs twice. A due time in it is one moment,
// the first, however often and after whatever else it is read: before, it was the one the C
// library had last been asked about, so a list could show, colour and remind one call by
// different moments.
void DatesTest::timeThatOccursTwiceReadsAsItsFirstOccurrence_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("utc");
    // They fall in both summer and winter time, so an offset remembered from the text before would
    // show up as a wrong result.
    QTest::addColumn<QStringList>("readBefore"); // wall-clock texts read just before it
    // The expected moments are in UTC because the wall time can't tell the two occurrences apart.
    // In Santiago, 23:30 at the summer offset UTC-3 is 2:30 UTC on the next day.
    auto utc = [](int y, int mo, int d, int h, int mi, int s = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
    };
    // Berlin puts its clocks back from 3:00 to 2:00 on 27 October 2024.
    const QByteArray berlin("Europe/Berlin");
    const QStringList aroundBerlin{QStringLiteral("2024-10-27 1:0:0"), QStringLiteral("2024-10-27 3:0:0"),
        QStringLiteral("2024-7-1 12:0:0"), QStringLiteral("2024-12-1 12:0:0")};
    // The first 2:00 is still summer time, UTC+2, hence 0:00 UTC. The second would be 1:00 UTC.
    QTest::newRow("Berlin, the start of the repeated hour")
        << berlin << QStringLiteral("2024-10-27 2:0:0") << utc(2024, 10, 27, 0, 0) << aroundBerlin;
    QTest::newRow("Berlin, within it")
        << berlin << QStringLiteral("2024-10-27 2:30:0") << utc(2024, 10, 27, 0, 30) << aroundBerlin;
    QTest::newRow("Berlin, its last second")
        << berlin << QStringLiteral("2024-10-27 2:59:59") << utc(2024, 10, 27, 0, 59, 59) << aroundBerlin;
    // By 3:00 only UTC+1 holds, hence 2:00 UTC. The second pass of the hour lies between this row
    // and the one before.
    QTest::newRow("Berlin, after it")
        << berlin << QStringLiteral("2024-10-27 3:0:0") << utc(2024, 10, 27, 2, 0) << aroundBerlin;
    QTest::newRow("Berlin, before it")
        << berlin << QStringLiteral("2024-10-27 1:59:59") << utc(2024, 10, 26, 23, 59, 59) << aroundBerlin;
    // Santiago puts its clocks back from midnight to 23:00 on 6 April 2024.
    QTest::newRow("Santiago, the repeated hour before midnight")
        << QByteArray("America/Santiago") << QStringLiteral("2024-4-6 23:30:0") << utc(2024, 4, 7, 2, 30)
        << QStringList{QStringLiteral("2024-4-7 0:30:0"), QStringLiteral("2024-4-6 22:0:0"),
               QStringLiteral("2024-4-8 12:0:0")};
}

void DatesTest::timeThatOccursTwiceReadsAsItsFirstOccurrence()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, text);
    QFETCH(QDateTime, utc);
    QFETCH(QStringList, readBefore);
    if (!QTimeZone(zone).isValid())
        QSKIP("no time zone data");
    const LocalZone local(zone);
    for (const QString &before : readBefore) {
        // Read for its effect on later readings. Its own result only has to be a moment, to show
        // that the text was really taken in.
        QVERIFY(VelquorUtility::dateParser(before).isValid());
        const QDateTime read = VelquorUtility::dateParser(text);
        QCOMPARE(read.toUTC(), utc);
        // Holds only for texts in the writer's own form, without leading zeros, so the rows must
        // be written that way.
        QCOMPARE(VelquorUtility::getDateString(read), text);
    }
}

void DatesTest::getDateString_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no leading zeros") << at(2013, 3, 5, 9, 5, 0) << QStringLiteral("2013-3-5 9:5:0");
    // The milliseconds are cut, not rounded: 23:59:59.999 must not become the first second of
    // 2025.
    QTest::newRow("milliseconds dropped")
        << at(2024, 12, 31, 23, 59, 59, 999) << QStringLiteral("2024-12-31 23:59:59");
    QTest::newRow("midnight") << at(2024, 1, 1) << QStringLiteral("2024-1-1 0:0:0");
    QTest::newRow("none") << QDateTime() << QString();
    QTest::newRow("year 1") << at(1, 1, 1) << QStringLiteral("1-1-1 0:0:0");
    QTest::newRow("year 9999") << at(9999, 12, 31, 23, 59, 59) << QStringLiteral("9999-12-31 23:59:59");
    // QDate has no year 0, so year -1 is the one directly before year 1.
    QTest::newRow("before year 1") << at(-1, 12, 1) << QString();
    QTest::newRow("year 10000") << at(10000, 1, 1) << QString();
}

void DatesTest::getDateString()
{
    QFETCH(QDateTime, date);
    QFETCH(QString, expected);
    const QString text = VelquorUtility::getDateString(date);
    QCOMPARE(text, expected);
    // A null and an empty QString compare equal, so the line above can't tell them apart. A date
    // that can't be written must give null.
    QCOMPARE(text.isNull(), expected.isNull());
}

void DatesTest::wireTextRoundTrips()
{
    // Every text the writer makes reads back as the same moment, over the whole calendar.
    for (int year = 1; year <= 9999; year += 7) {
        // The first and the last second of the year and a moment in between, all in whole seconds,
        // since the text carries no milliseconds.
        for (const QDateTime &moment :
            {at(year, 1, 1), at(year, 12, 31, 23, 59, 59), at(year, 6, 15, 12, 30, 1)}) {
            const QString text = VelquorUtility::getDateString(moment);
            QCOMPARE(VelquorUtility::dateParser(text), moment);
        }
    }
    // Steps of seven from year 1 end at 9997, so the last second of the calendar is checked here.
    QCOMPARE(VelquorUtility::dateParser(VelquorUtility::getDateString(at(9999, 12, 31, 23, 59, 59))),
        at(9999, 12, 31, 23, 59, 59));
}

// A moment built in UTC (or any fixed offset) is the same moment on the local clock:
// the wire text and the two-hour limit both go by local wall time.
void DatesTest::momentsOfOtherZonesCountInLocalTime()
{
    if (!QTimeZone(QByteArrayLiteral("Asia/Kolkata")).isValid())
        QSKIP("no time zone data");
    const LocalZone kolkata("Asia/Kolkata"); // UTC+5:30 all year
    const QDateTime utc(QDate(2013, 3, 5), QTime(23, 30), Qt::UTC);
    // 23:30 plus 5:30 is 5:00 on the next day, so the date has to move along with the hour.
    QCOMPARE(VelquorUtility::getDateString(utc), QStringLiteral("2013-3-6 5:0:0"));

    Clock::setFixed(utc);
    // Both now and the due time are given in UTC here. Exactly two hours ahead is still red, and
    // one second more is green.
    QCOMPARE(VelquorUtility::getDateColorCode(utc.addSecs(2 * 3600)), QStringLiteral("#f61b1b"));
    QCOMPARE(VelquorUtility::getDateColorCode(utc.addSecs(2 * 3600 + 1)), QStringLiteral("#2fe112"));
    QCOMPARE(VelquorUtility::getDateColorCode(utc.addDays(1)), QStringLiteral("#2fe112"));
    QCOMPARE(VelquorUtility::getDateColorCode(utc.addSecs(24 * 3600 + 1)), QStringLiteral("#000000"));
}

void DatesTest::compareAndValidity_data()
{
    QTest::addColumn<qint64>("offsetMs"); // of the first date-time from "now"
    QTest::addColumn<int>("comparison");

    QTest::newRow("same millisecond") << qint64(0) << 0;
    QTest::newRow("a millisecond later") << qint64(1) << 1;
    QTest::newRow("a second later") << qint64(1000) << 1;
    QTest::newRow("a millisecond earlier") << qint64(-1) << -1;
    // The cast on the first factor makes the product 64-bit: 365 days are 31,536,000,000 ms, more
    // than an int holds.
    QTest::newRow("a year earlier") << qint64(-365) * 86400000 << -1;
}

void DatesTest::compareAndValidity()
{
    QFETCH(qint64, offsetMs);
    QFETCH(int, comparison);
    const QDateTime now = at(2024, 3, 5, 9, 7, 3, 250);
    // isValidCallBack takes only the due time and gets the present from Clock, so Clock must hold
    // the same now that is passed to compare.
    Clock::setFixed(now);
    const QDateTime due = now.addMSecs(offsetMs);
    QCOMPARE(VelquorUtility::compare(due, now), comparison);
    // Swapping the arguments must flip the sign, and 0 must stay 0.
    QCOMPARE(VelquorUtility::compare(now, due), -comparison);
    // A call back is valid only when it lies strictly after now; one due in this very millisecond
    // no longer is.
    QCOMPARE(VelquorUtility::isValidCallBack(due), comparison == 1);
}

void DatesTest::noneCannotBeCompared()
{
    // A none has no place in the order, so it throws in either position instead of counting as
    // early or late. The colour functions differ: for a none they give a null text or an invalid
    // date.
    const QDateTime some = at(2024, 3, 5);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, VelquorUtility::compare(QDateTime(), some));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, VelquorUtility::compare(some, QDateTime()));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, VelquorUtility::isValidCallBack(QDateTime()));
}

void DatesTest::getDateColorCode_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<qint64>("dueInMs"); // from now
    QTest::addColumn<QString>("expected");

    const QString red = QStringLiteral("#f61b1b");
    const QString green = QStringLiteral("#2fe112");
    const QString black = QStringLiteral("#000000");
    const QDateTime morning = at(2024, 3, 5, 9, 7, 3, 250);
    const qint64 hour = 3600 * 1000;
    const qint64 day = 24 * hour;
    QTest::newRow("yesterday") << morning << -day << red;
    QTest::newRow("now") << morning << qint64(0) << red;
    QTest::newRow("in 1 h 59 min") << morning << 2 * hour - 60000 << red;
    // The limit belongs to the nearer colour: exactly 2 h is red and 1 ms more is green. The limit
    // of one day works the same way, with green up to it and black after.
    QTest::newRow("in exactly 2 h") << morning << 2 * hour << red;
    QTest::newRow("in 2 h and 1 ms") << morning << 2 * hour + 1 << green;
    QTest::newRow("in 2 h and 1 s") << morning << 2 * hour + 1000 << green;
    QTest::newRow("this time tomorrow") << morning << day << green;
    QTest::newRow("a second after tomorrow") << morning << day + 1000 << black;
    // Two hours from late evening carry into the next day.
    const QDateTime lateEvening = at(2024, 3, 5, 23, 30);
    // Due at 1:30 on the next day, yet red: the limit counts hours, not whether the date has
    // changed.
    QTest::newRow("past midnight, within 2 h") << lateEvening << 2 * hour << red;
    QTest::newRow("past midnight, after 2 h") << lateEvening << 2 * hour + 1000 << green;
    // Tomorrow carries into the next month.
    const QDateTime endOfMonth = at(2024, 2, 29, 12);
    // 2024 is a leap year, so a day after noon on 29 February is noon on 1 March.
    QTest::newRow("into March, tomorrow") << endOfMonth << day << green;
    QTest::newRow("into March, after tomorrow") << endOfMonth << day + 1 << black;
}

void DatesTest::getDateColorCode()
{
    QFETCH(QDateTime, now);
    QFETCH(qint64, dueInMs);
    QFETCH(QString, expected);
    Clock::setFixed(now);
    QCOMPARE(VelquorUtility::getDateColorCode(now.addMSecs(dueInMs)), expected);
    // Without a due time there is no colour, whatever the present moment is.
    QVERIFY(VelquorUtility::getDateColorCode(QDateTime()).isNull());
}

// The moment a line is to be drawn again: the colour before it up to the last millisecond,
// the next colour from it on, daylight-saving nights included.
void DatesTest::colourChangesAtItsLimit_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("due");
    QTest::addColumn<QString>("next"); // none: the colour stays
    const QString red = QStringLiteral("#f61b1b");
    const QString green = QStringLiteral("#2fe112");
    // Due at 14:00, the line is green at 9:07 and turns red at 12:00.
    QTest::newRow("due in five hours") << at(2030, 3, 5, 9, 7, 3, 250) << at(2030, 3, 5, 14) << red;
    // More than a day ahead, the line is black and turns green first, on 6 March at 8:30. The
    // later change to red is not what is asked for.
    QTest::newRow("due in two days") << at(2030, 3, 5, 9) << at(2030, 3, 7, 8, 30) << green;
    QTest::newRow("due after midnight") << at(2030, 3, 5, 23) << at(2030, 3, 6, 1, 30) << red;
    // Berlin puts its clocks forward at 2:00 on 31 March 2030 and back at 3:00 on 27 October.
    QTest::newRow("two hours before lie in the gap") << at(2030, 3, 30, 22) << at(2030, 3, 31, 4) << red;
    // The day before the due time contains the night of the change, which has only 23 hours, so a
    // day on the wall clock and 24 elapsed hours are not the same.
    QTest::newRow("a day before, across the gap") << at(2030, 3, 29, 9) << at(2030, 3, 31, 12) << green;
    // On the wall clock, two hours before 4:30 is 2:30, which occurs twice in that night.
    QTest::newRow("two hours before lie in the repeated hour")
        << at(2030, 10, 26, 22) << at(2030, 10, 27, 4, 30) << red;
    QTest::newRow("a day before, across the repeated hour")
        << at(2030, 10, 25, 9) << at(2030, 10, 27, 12) << green;
    // Red is the last colour, so nothing changes any more, not even when the due time passes.
    QTest::newRow("red already") << at(2030, 3, 5, 9) << at(2030, 3, 5, 10) << QString();
    QTest::newRow("overdue") << at(2030, 3, 5, 9) << at(2030, 3, 4, 10) << QString();
    QTest::newRow("no due time") << at(2030, 3, 5, 9) << QDateTime() << QString();
}

void DatesTest::colourChangesAtItsLimit()
{
    if (!QTimeZone(QByteArrayLiteral("Europe/Berlin")).isValid())
        QSKIP("no time zone data");
    const LocalZone berlin("Europe/Berlin");
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, due);
    QFETCH(QString, next);
    // The rows are written in Berlin's time.
    now = QDateTime(now.date(), now.time());
    // The data function ran before Berlin became the local zone, so the same date and time are
    // built anew here. A missing due time stays none.
    if (due.isValid())
        due = QDateTime(due.date(), due.time());
    Clock::setFixed(now);
    // The colour before the change is not in the row. It is read at the pinned now and must still
    // hold 1 ms before the change.
    const QString before = VelquorUtility::getDateColorCode(due);
    const QDateTime change = VelquorUtility::getDateColorChange(due);
    QCOMPARE(change.isValid(), !next.isNull());
    // No change is announced, so there is no moment to check around.
    if (next.isNull())
        return;
    QVERIFY(change > now);
    // Asking 1 ms before and then exactly at the change pins it to the millisecond and ties
    // getDateColorChange to the limits that getDateColorCode uses.
    Clock::setFixed(change.addMSecs(-1));
    QCOMPARE(VelquorUtility::getDateColorCode(due), before);
    Clock::setFixed(change);
    QCOMPARE(VelquorUtility::getDateColorCode(due), next);
}

// This sets up only a QCoreApplication, so the tests need no display but can't use widgets or
// fonts. Colours are compared as plain text.
QTEST_GUILESS_MAIN(DatesTest)
#include "tst_dates.moc"
