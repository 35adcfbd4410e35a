// The client writes and reads the wire date text with its own code and the server with its
// own: a date must come back from the other side as the same wall-clock time.
#include "VelquorUtility.h"
#include "WireDate.h"
#include "support/LocalZone.h"

#include <QTest>
#include <QTimeZone>

// Carries dates through the client's VelquorUtility and the server's WireDate in one process, with
// no server or network between them. Qt Test calls each _data slot before the test of the same
// name; it fills a table, and the test then runs once per row and fetches the columns by name. One
// test starts from client text and is repeated in three time zones. The other starts from stored
// text and runs in the zone of the process.
class WireDatesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clientTextReadsBackOnBothSides_data();
    void clientTextReadsBackOnBothSides();
    void serverTextReadsOnTheClient_data();
    void serverTextReadsOnTheClient();
};

void WireDatesTest::clientTextReadsBackOnBothSides_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");

    for (const QByteArray &zone : {QByteArrayLiteral("UTC"), QByteArrayLiteral("Europe/Berlin"),
             QByteArrayLiteral("America/St_Johns")}) {
        // Puts the zone in front of the row name, as in "Europe/Berlin leap day", so a failure
        // shows which zone broke.
        auto row = [&](const char *name, QDate date, QTime time) {
            QTest::addRow("%s %s", zone.constData(), name) << zone << date << time;
        };
        row("single digits", QDate(2024, 3, 5), QTime(9, 7, 3));
        row("two digits", QDate(2024, 11, 25), QTime(21, 47, 53));
        row("midnight", QDate(2024, 6, 1), QTime(0, 0, 0));
        row("last second of a year", QDate(2024, 12, 31), QTime(23, 59, 59));
        row("leap day", QDate(2024, 2, 29), QTime(12, 0, 0));
        // 18:03:09.999 must come back as 18:03:09, cut and not rounded up to 18:03:10.
        row("milliseconds dropped", QDate(2024, 7, 4), QTime(18, 3, 9, 999));
        // In Berlin the clocks go from 02:00 to 03:00 on this day, so 03:30 is just past the gap,
        // while 02:30 would not exist.
        row("after the spring change", QDate(2024, 3, 31), QTime(3, 30, 0));
        row("summer", QDate(2024, 8, 15), QTime(2, 30, 0));
        row("year 1", QDate(1, 1, 1), QTime(1, 2, 3));
        row("year 9999", QDate(9999, 12, 31), QTime(23, 59, 59));
    }
}

// Client text -> server date -> server's reply text and stored text -> client date.
void WireDatesTest::clientTextReadsBackOnBothSides()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    // Skips only the current row, so the other zones are still tested.
    if (!QTimeZone(zone).isValid())
        QSKIP("no time zone data");
    // The QDateTime built below is in local time, so the zone has to be in place first.
    const LocalZone local(zone);

    const QTime toSecond(time.hour(), time.minute(), time.second());
    const QDateTime sent(date, time);
    QVERIFY(sent.isValid());

    const std::optional<QDateTime> onServer = WireDate::parse(VelquorUtility::getDateString(sent));
    QVERIFY(onServer);
    // Date and time are compared apart, so the check is on the clock reading and not on the moment
    // it stands for.
    QCOMPARE(onServer->date(), date);
    QCOMPARE(onServer->time(), toSecond);

    // The server can make its reply from the value or from the stored text; the client must read
    // both.
    const std::optional<QString> fromStorage = WireDate::storageToWire(WireDate::toStorage(*onServer));
    QVERIFY(fromStorage);
    for (const QString &reply : {WireDate::toWire(*onServer), *fromStorage}) {
        const QDateTime back = VelquorUtility::dateParser(reply);
        QVERIFY2(back.isValid(), qPrintable(reply));
        QCOMPARE(back.date(), date);
        QCOMPARE(back.time(), toSecond);
    }
}

void WireDatesTest::serverTextReadsOnTheClient_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDateTime>("expected");

    QTest::newRow("leading zeros") << QStringLiteral("2024-03-05 09:07:03")
                                   << QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
    QTest::newRow("no zeros") << QStringLiteral("2024-11-25 21:47:53")
                              << QDateTime(QDate(2024, 11, 25), QTime(21, 47, 53));
    QTest::newRow("zero parts") << QStringLiteral("2000-01-01 00:00:00")
                                << QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0));
}

// A stored server date reaches the client as the same local wall-clock time, and the client's
// text for it is the server's own reply text.
void WireDatesTest::serverTextReadsOnTheClient()
{
    QFETCH(QString, stored);
    QFETCH(QDateTime, expected);

    const std::optional<QDateTime> value = WireDate::fromStorage(stored);
    QVERIFY(value);
    const QString wire = WireDate::toWire(*value);
    // The direct conversion must equal reading and then writing. Comparing optionals also fails
    // the row if the conversion gives nothing.
    QCOMPARE(WireDate::storageToWire(stored), std::optional<QString>(wire));
    const QDateTime onClient = VelquorUtility::dateParser(wire);
    QCOMPARE(onClient, expected);
    QCOMPARE(VelquorUtility::getDateString(onClient), wire);
}

QTEST_GUILESS_MAIN(WireDatesTest)
#include "tst_wiredates.moc"
