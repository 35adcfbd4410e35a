// Texts as a user may type them, stored, written by the server's reply writer from the
// stored rows and read back by the client's decoder: every text field of every record must
// come back as it was stored (characters XML cannot carry excepted, which are left out).
#include "Database.h"
#include "RecordXml.h"
#include "ReplyWriter.h"
#include "services/ReplyDecoder.h"
#include "vo/CallBackVo.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {
// Describes one table for the round trip: how to fill a row, which columns to select, which writer
// turns the row into XML, and under which element each text should come back.
struct Record
{
    const char *table;
    const char *element;
    // The select list that goes with the write function, taken from RecordXml so that the row has
    // the columns the server's writer is given.
    QString columns;
    std::function<void(ReplyWriter &, const QSqlQuery &)> write;
    QList<std::pair<const char *, const char *>> texts; // column, element
    // Column names and SQL values stand on either side of one bar, as in "id, group_id|1, 1". The
    // values are pasted into the statement as they are, so strings carry their own quotes.
    QString others; // the other columns an insert needs, and their values
};

// The order matters: later rows point to earlier ones through the fixed id 1, such as an employee
// to its group and company. The test inserts in this order and deletes in reverse.
QList<Record> records()
{
    return {
        {"company_groups", "Group", RecordXml::groupColumns, &RecordXml::writeGroup,
            {{"group_name", "GROUP_NAME"}, {"company", "COMPANY"}, {"contact_no", "CONTACT_NO"},
                {"group_owner", "GROUP_OWNER"}, {"primary_email", "PRIMARY_EMAIL"}, {"website", "WEBSITE"}},
            QStringLiteral("id|1")},
        {"users", "User", RecordXml::userColumns, &RecordXml::writeUser,
            {{"name", "NAME"}, {"user_name", "USER_NAME"}, {"email", "EMAIL"}, {"role", "ROLE"},
                {"phone_no", "PHONE_NO"}},
            QStringLiteral("id, group_id, user_name_key, password_hash|1, 1, 'k', 'h'")},
        {"companies", "COMPANY", RecordXml::companyColumns, &RecordXml::writeCompany,
            {{"company_name", "COMPANY_NAME"}, {"address", "ADDRESS"}, {"website", "WEBSITE"},
                {"registration_no", "REGISTRATION_NO"}, {"country", "COUNTRY"},
                {"primary_email", "PRIMARY_EMAIL"}, {"primary_phone", "PRIMARY_PHONE"},
                {"category", "CATEGORY"}},
            QStringLiteral("id, group_id|1, 1")},
        {"employees", "EMPLOYEE", RecordXml::employeeColumns, &RecordXml::writeEmployee,
            {{"name", "NAME"}, {"email", "EMAIL"}, {"phone_no", "PHONE_NO"}, {"position", "POSITION"}},
            QStringLiteral("id, group_id, company_id|1, 1, 1")},
        {"products", "PRODUCT", RecordXml::productColumns, &RecordXml::writeProduct,
            {{"product_name", "PRODUCT_NAME"}, {"description", "DESCRIPTION"}, {"comments", "COMMENTS"}},
            QStringLiteral("group_id|1")},
        {"callbacks", "CALLBACK", RecordXml::callbackColumns, &RecordXml::writeCallback,
            {{"action", "ACTION"}, {"details", "DETAILS"}, {"comments", "COMMENTS"}},
            QStringLiteral("group_id, employee_id, callback_date|1, 1, '2024-03-05 09:07:03'")},
    };
}
} // namespace

// Two routes are tested: whole records that pass through the database, and single texts handed
// directly to the writer. Both end in the client's decoder.
class ReplyTextsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyTextFieldRoundTrips_data();
    void everyTextFieldRoundTrips();
    void uncarriableCharactersAreLeftOut_data();
    void uncarriableCharactersAreLeftOut();

private:
    // Declared before the database, so it is destroyed after it, and the directory is removed only
    // once the database object is gone.
    QTemporaryDir m_dir;
    Database m_database;
};

void ReplyTextsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(m_database.open(QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("texts.db")), &error),
        qPrintable(error));
}

void ReplyTextsTest::everyTextFieldRoundTrips_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read"); // what comes back

    // For texts that must come back unchanged: the same string is both the stored and the expected
    // value.
    auto same = [](const char *name, const QString &text) { QTest::newRow(name) << text << text; };
    // An XML parser turns a raw carriage return into a line feed, so this survives only if the
    // writer sends it in escaped form.
    same("carriage return", QStringLiteral("a\rb"));
    same("carriage return line feed", QStringLiteral("one\r\ntwo\r\n"));
    same("line feeds and tabs", QStringLiteral("\tone\n\ttwo\n"));
    same("markup characters", QStringLiteral("<b>&amp; \"quoted\" 'single' </b>"));
    // XML does not allow "]]>" in plain character data, and it would also end a CDATA section
    // early.
    same("cdata end", QStringLiteral("]]> and ]]&gt; and ]]"));
    same("blanks kept", QStringLiteral("  two  blanks "));
    // The first two characters lie above U+FFFF and take two QChars each, which must not be
    // treated as separate characters.
    same("beyond the basic plane", QStringLiteral("\U0001F600 \U00010348 caf\u00e9 \u4e2d"));
    // The ampersands must be escaped themselves, or the decoder would resolve "&lt;" to "<" and
    // fail on the unknown "&bogus;".
    same("entity look-alikes", QStringLiteral("&lt; &#13; &bogus;"));
    same("empty", QStringLiteral(""));
    // The literal keeps its embedded nul, so seven characters are stored. The three controls go
    // and "abcd" is left.
    QTest::newRow("control characters") << QStringLiteral("a\u0001b\u001Fc\u0000d") << QStringLiteral("abcd");
}

// What no XML document can carry is left out by the writer, so the reply stays readable.
// (The storage itself already replaces some of these, so they are written here directly.)
void ReplyTextsTest::uncarriableCharactersAreLeftOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read");
    QTest::newRow("non-characters") << QStringLiteral("a\uFFFEb\uFFFFc") << QStringLiteral("abc");
    // U+007F stays because XML 1.0 permits it, unlike the controls below U+0020 other than tab,
    // line feed and carriage return.
    QTest::newRow("controls and nul")
        << QStringLiteral("a\u0001b\u001Fc\u0000d\u007F") << QStringLiteral("abcd\u007F");
    // Three ways to be unpaired: a high half followed by a letter, a low half with no high half
    // before it, and a high half at the very end of the text.
    QTest::newRow("unpaired surrogates") << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")
        + QChar(0xDC00) + QStringLiteral("c") + QChar(0xDBFF))
                                         << QStringLiteral("abc");
    // Valid pairs near both ends of the range above U+FFFF, so the filter for single halves must
    // not touch them.
    QTest::newRow("paired surrogates kept")
        << QStringLiteral("\U0010FFFD\U00010000") << QStringLiteral("\U0010FFFD\U00010000");
    QTest::newRow("private use and U+FFFD kept")
        << QStringLiteral("\uE000\uFFFD") << QStringLiteral("\uE000\uFFFD");
}

void ReplyTextsTest::uncarriableCharactersAreLeftOut()
{
    QFETCH(QString, text);
    QFETCH(QString, read);
    ReplyWriter writer(QStringLiteral("r"));
    // The same text goes through field() and item(), so both ways of writing are held to the same
    // filtering.
    writer.field("N", text);
    writer.item(QStringLiteral("country"), text);
    const auto decoded = ReplyDecoder::decode(writer.finish(), "text/xml");
    QVERIFY2(decoded.ok, qPrintable(decoded.error));
    QCOMPARE(decoded.value[u"r"][u"N"].text(), read);
    QCOMPARE(decoded.value[u"r"][u"country"].text(), read);
}

// Stores one text in all listed columns of a table, then follows the row through writer and
// decoder, table by table.
void ReplyTextsTest::everyTextFieldRoundTrips()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    const QList<Record> all = records();
    // Rows from the previous data row are removed in reverse, so that callbacks go before the
    // employees they point to. This also frees the fixed id 1 for the next insert.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        m_database.run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(it->table)));
    for (const Record &record : all) {
        QStringList columns;
        QVariantList values;
        for (const auto &[column, element] : record.texts) {
            columns << QLatin1String(column);
            values << stored;
        }
        // One placeholder per text column, then the fixed values. For products this gives "?, ?,
        // ?, 1" against "product_name, description, comments, group_id".
        QString placeholders = QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "));
        if (!record.others.isEmpty()) {
            columns << record.others.section(u'|', 0, 0);
            placeholders += QStringLiteral(", ") + record.others.section(u'|', 1);
        }
        m_database.run(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QLatin1String(record.table), columns.join(QStringLiteral(", ")), placeholders),
            values);

        // No WHERE is needed, since the table was emptied above and holds just the row inserted
        // now.
        QSqlQuery row = m_database.run(
            QStringLiteral("SELECT %1 FROM %2").arg(record.columns, QLatin1String(record.table)));
        QVERIFY(row.next());
        ReplyWriter writer(QStringLiteral("r"));
        writer.beginRecord(QString::fromLatin1(record.element));
        record.write(writer, row);
        writer.endRecord();
        const QByteArray body = writer.finish();

        const auto decoded = ReplyDecoder::decode(body, "text/xml; charset=utf-8");
        QVERIFY2(decoded.ok, qPrintable(decoded.error + QStringLiteral(" in ") + QString::fromUtf8(body)));
        // Looked up under the same element name that beginRecord() was given.
        const ReplyValue item = decoded.value[u"r"][QString::fromLatin1(record.element)];
        for (const auto &[column, element] : record.texts) {
            const QString got = item[QString::fromLatin1(element)].text();
            // The message names table and column, since one data row covers many fields and the
            // text alone would not tell which of them failed.
            QVERIFY2(got == read,
                qPrintable(QStringLiteral("%1.%2").arg(QLatin1String(record.table), QLatin1String(column))));
        }
        if (QLatin1String(record.table) == u"callbacks") {
            // And on into the record the screens show.
            const auto vo = CallBackVo::fromReply(item);
            QCOMPARE(vo->action(), read);
            QCOMPARE(vo->details(), read);
            QCOMPARE(vo->comment(), read);
        }
    }
}

// Nothing here needs a widget or a screen, so the test runs with a plain core application.
QTEST_GUILESS_MAIN(ReplyTextsTest)
#include "tst_replytexts.moc"
