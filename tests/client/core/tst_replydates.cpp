#include "VelquorUtility.h"
#include "services/ReplyDecoder.h"
#include "vo/CallBackVo.h"

#include <QTest>

#include <ctime>

// Records read the dates of a decoded reply through a per-day offset table; around a
// daylight-saving change they must give what the date parser gives for the same text.
class ReplyDatesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void acrossDaylightSavingChanges();
};

void ReplyDatesTest::initTestCase()
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
    QCOMPARE(QDateTime(QDate(2024, 1, 15), QTime(12, 0)).offsetFromUtc(), 3600);
}

void ReplyDatesTest::acrossDaylightSavingChanges()
{
    struct Case
    {
        const char *text;
        const char *utc; // empty: the skipped hour, read as the parser reads it; "either": see below
    };
    const Case cases[] = {
        {"2024-3-30 12:0:0", "2024-03-30T11:00:00Z"},
        {"2024-3-31 1:59:59", "2024-03-31T00:59:59Z"},
        {"2024-3-31 2:30:0", ""},
        {"2024-3-31 3:0:0", "2024-03-31T01:00:00Z"},
        {"2024-4-1 12:0:0", "2024-04-01T10:00:00Z"},
        {"2024-4-1 0:0:0", "2024-03-31T22:00:00Z"},
        {"2024-10-26 23:59:59", "2024-10-26T21:59:59Z"},
        // The system's own reading of a repeated hour may be either of its two moments.
        {"2024-10-27 2:30:0", "either"},
        {"2024-10-27 3:30:0", "2024-10-27T02:30:00Z"},
        {"2024-10-28 0:0:0", "2024-10-27T23:00:00Z"},
        {"2024-3-30 23:0:0", "2024-03-30T22:00:00Z"},
        {"2024-7-1 9:0:0", "2024-07-01T07:00:00Z"},
    };
    // One reply for all of them: the days' offsets are kept while the reply is read.
    QByteArray body = "<CallBacks>";
    for (const Case &c : cases)
        body += QByteArray("<CALLBACK><CALL_BACK_DATE>") + c.text + "</CALL_BACK_DATE></CALLBACK>";
    body += "</CallBacks>";
    const auto decoded = ReplyDecoder::decode(body, "text/xml");
    QVERIFY2(decoded.ok, qPrintable(decoded.error));
    const QList<ReplyValue> items = decoded.value[u"CallBacks"][u"CALLBACK"].items();
    QCOMPARE(items.size(), qsizetype(std::size(cases)));

    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString text = QString::fromLatin1(cases[i].text);
        const QByteArray utc = cases[i].utc;
        const QDateTime got = CallBackVo::fromReply(items[i])->callbackdate();
        const QDateTime expected = VelquorUtility::dateParser(text);
        QVERIFY2(got.isValid() && expected.isValid(), cases[i].text);
        QCOMPARE(got.date(), expected.date());
        QCOMPARE(got.time(), expected.time());
        if (utc == "either") {
            const QString moment = got.toUTC().toString(Qt::ISODate);
            QVERIFY2(
                moment == u"2024-10-27T00:30:00Z" || moment == u"2024-10-27T01:30:00Z", qPrintable(moment));
            continue;
        }
        QCOMPARE(got.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        if (utc.isEmpty())
            continue;
        QCOMPARE(got.toUTC().toString(Qt::ISODate), QString::fromLatin1(utc));
        // Read back to the wire, the text is the one sent.
        QCOMPARE(VelquorUtility::getDateString(got), text);
    }
}

QTEST_GUILESS_MAIN(ReplyDatesTest)
#include "tst_replydates.moc"
