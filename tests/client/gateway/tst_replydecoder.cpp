/*
 * Hands byte bodies and content types straight to ReplyDecoder::decode and checks what comes back,
 * with no server or network between. A body that is accepted must set ok and give a tree of
 * ReplyValue records, lists and texts; one that is refused must clear ok, name the reason in error
 * and leave the value absent. The tests share no state, so each can run alone. Most of the cases
 * stand in tables: a function ending in _data fills the rows, and the test of the same name runs
 * once for each row.
 */
#include "services/ReplyDecoder.h"

#include <QTest>

// Qt Test finds the private slots through the meta-object and pairs a test with its table by name
// alone, so renaming one of a pair means renaming the other.
class TestReplyDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsListsAndLeaves();
    void leafTexts_data();
    void leafTexts();
    void bareText_data();
    void bareText();
    void refusals_data();
    void refusals();
    void limitsAreInclusive();
    void wideRecords();
    void attributeCount_data();
    void attributeCount();
    void declaredEncodings();
    void manyElementsWithinTheByteLimit();
};

namespace {
// A start tag with `count` attributes, each value holding what the tag counter must skip.
QByteArray tagWithAttributes(int count)
{
    // The names a0, a1 and so on differ because XML refuses a repeated attribute, which would hide
    // the count being tested. Each value is x=y > ' and so holds an equals sign, a closing bracket
    // and a lone apostrophe. With a count of 2, a counter of bare equals signs would find 4, and
    // one that stops at the first bracket would miss a1.
    QByteArray tag = "<login";
    for (int i = 0; i < count; ++i)
        tag += " a" + QByteArray::number(i) + "=\"x=y > '\"";
    return tag + "><ID>1</ID></login>";
}
} // namespace

void TestReplyDecoder::recordsListsAndLeaves()
{
    // The line breaks and indentation between the elements must not turn a record into text, and
    // the EMPLOYEE splits the COMPANY elements so that their list cannot rely on neighbours.
    const QByteArray body
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<group_data>\n"
          "  <Group><GROUP_NAME>North</GROUP_NAME></Group>\n"
          "  <COMPANY id=\"ignored\"><COMPANY_ID>1</COMPANY_ID><COMPANY_NAME>A</COMPANY_NAME></COMPANY>\n"
          "  <COMPANY><COMPANY_ID>2</COMPANY_ID></COMPANY>\n"
          "  <EMPLOYEE><NAME>Only</NAME></EMPLOYEE>\n"
          "  <COMPANY><COMPANY_ID>3</COMPANY_ID></COMPANY>\n"
          "</group_data>\n";
    const auto r = ReplyDecoder::decode(body, "text/xml; charset=utf-8");
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.value.isRecord());
    // The root element is itself a member of the decoded value, so every lookup starts with the
    // root's name.
    QCOMPARE(r.value.members().size(), 1);
    const ReplyValue &data = r.value[u"group_data"];
    QVERIFY(data.isRecord());
    QCOMPARE(data[u"Group"][u"GROUP_NAME"].text(), QStringLiteral("North"));

    // A repeated name is one list in document order, even when other names come between.
    const ReplyValue &companies = data[u"COMPANY"];
    QVERIFY(companies.isList());
    QCOMPARE(companies.count(), 3);
    QStringList ids;
    for (const ReplyValue &c : companies.items())
        ids << c[u"COMPANY_ID"].text();
    QCOMPARE(ids, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    QCOMPARE(companies.items().first()[u"COMPANY_NAME"].text(), QStringLiteral("A"));
    QVERIFY(!companies.items().first().has(u"id")); // attributes carry nothing

    // A single child stands alone.
    QVERIFY(data[u"EMPLOYEE"].isRecord());
    // A lone record counts as 1, while the name that occurs three times counts as 3; a name that
    // never occurs gives an absent value and no error.
    QCOMPARE(data[u"EMPLOYEE"].count(), 1);
    QVERIFY(data[u"PRODUCT"].isAbsent());
}

void TestReplyDecoder::leafTexts_data()
{
    // The QByteArray wrappers in the rows are needed: Qt Test stores a bare literal as a QString,
    // which would not match a QByteArray column.
    QTest::addColumn<QByteArray>("leaf");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain") << QByteArray("<N>Ann Lee</N>") << QStringLiteral("Ann Lee");
    QTest::newRow("empty") << QByteArray("<N></N>") << QStringLiteral("");
    QTest::newRow("self-closing") << QByteArray("<N/>") << QStringLiteral("");
    QTest::newRow("untrimmed") << QByteArray("<N>  a b </N>") << QStringLiteral("  a b ");
    QTest::newRow("predefined entities")
        << QByteArray("<N>R&amp;D &lt;1&gt; &quot;x&apos;</N>") << QStringLiteral("R&D <1> \"x'");
    QTest::newRow("character reference") << QByteArray("<N>caf&#233;</N>") << QStringLiteral("caf\u00e9");
    // Inside CDATA nothing is decoded, so the reference stays as its five characters.
    QTest::newRow("cdata") << QByteArray("<N><![CDATA[<b>&amp;</b>]]></N>") << QStringLiteral("<b>&amp;</b>");
    QTest::newRow("utf-8") << QByteArray("<N>M\xC3\xBCller</N>") << QStringLiteral("M\u00fcller");
    // The comment splits the text into two runs, which must be joined into one leaf.
    QTest::newRow("comment between texts") << QByteArray("<N>a<!-- x -->b</N>") << QStringLiteral("ab");
    // A carriage return survives only as a reference; written raw it is a line end.
    QTest::newRow("carriage return reference")
        << QByteArray("<N>a&#13;b&#xD;&#13;&#10;c</N>") << QStringLiteral("a\rb\r\r\nc");
    // Each CR LF pair and each lone CR becomes one LF. After the c come LF, CR and CR LF, which
    // makes three line ends.
    QTest::newRow("raw line ends") << QByteArray("<N>a\r\nb\rc\n\r\r\nd</N>")
                                   << QStringLiteral("a\nb\nc\n\n\nd");
    // Line ends are normalised in CDATA too, and the text that follows the section joins the same
    // leaf.
    QTest::newRow("line ends in cdata")
        << QByteArray("<N><![CDATA[a\r\nb]]>&amp;</N>") << QStringLiteral("a\nb&");
    // Two closing brackets are plain text unless a raw > follows at once; that form is among the
    // refusals.
    QTest::newRow("tab and markup characters")
        << QByteArray("<N>\t]] &gt; ]]&gt; '\"</N>") << QStringLiteral("\t]] > ]]> '\"");
    // The four raw bytes and the reference name the same character, which takes two UTF-16 units
    // in a QString.
    QTest::newRow("beyond the basic plane")
        << QByteArray("<N>\xF0\x9F\x98\x80 &#x1F600;</N>") << QStringLiteral("\U0001F600 \U0001F600");
    QTest::newRow("reference only") << QByteArray("<N>&lt;</N>") << QStringLiteral("<");
    QTest::newRow("processing instruction inside") << QByteArray("<N>a<?pi x?>b</N>") << QStringLiteral("ab");
}

void TestReplyDecoder::leafTexts()
{
    QFETCH(QByteArray, leaf);
    QFETCH(QString, text);
    const auto r = ReplyDecoder::decode("<login>" + leaf + "</login>", "text/xml");
    QVERIFY2(r.ok, qPrintable(r.error));
    const ReplyValue &n = r.value[u"login"][u"N"];
    QVERIFY(n.isText());
    QCOMPARE(n.text(), text);
    // QCOMPARE takes a null and an empty QString as equal, so the rows with an empty leaf need
    // this check to show that the text is present though empty.
    QVERIFY(!n.text().isNull());
}

void TestReplyDecoder::bareText_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("text");

    QTest::newRow("outcome") << QByteArray("Saved sucessfully") << QByteArray("text/plain; charset=utf-8")
                             << QStringLiteral("Saved sucessfully");
    // Without a type, a body that does not open with markup is text, and its outer spaces are
    // kept.
    QTest::newRow("refusal kept whole") << QByteArray(" Invalid User ID and Password ! ") << QByteArray()
                                        << QStringLiteral(" Invalid User ID and Password ! ");
    QTest::newRow("empty body") << QByteArray() << QByteArray("text/plain") << QStringLiteral("");
    // An empty body is accepted even where the type promises a document; any other body without
    // markup is refused under this type.
    QTest::newRow("empty body typed as XML") << QByteArray() << QByteArray("text/xml") << QStringLiteral("");
    // The declared type wins over the look of the body: without one, an opening tag would have it
    // read as XML.
    QTest::newRow("plain text that opens with markup")
        << QByteArray("<name> is missing") << QByteArray("text/plain") << QStringLiteral("<name> is missing");
    // Some servers send every answer as text/html: an outcome is still an outcome.
    QTest::newRow("outcome typed as a page")
        << QByteArray("Saved sucessfully") << QByteArray("text/html") << QStringLiteral("Saved sucessfully");
    QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9") << QByteArray()
                                    << QStringLiteral("\u00e9t\u00e9");
}

void TestReplyDecoder::bareText()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, text);
    const auto r = ReplyDecoder::decode(body, contentType);
    QVERIFY2(r.ok, qPrintable(r.error));
    QVERIFY(r.value.isText());
    QCOMPARE(r.value.text(), text);
    // Asking a text for a member is allowed and answers no, so a caller can probe a reply before
    // knowing its shape.
    QVERIFY(!r.value.has(u"login"));
}

void TestReplyDecoder::refusals_data()
{
    // The reason is a fragment of the error, compared without regard to case, so rewording an
    // error in the decoder can fail rows here.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("reason");

    QTest::newRow("unclosed element")
        << QByteArray("<login><ID>4</ID>") << QByteArray("text/xml") << QStringLiteral("malformed");
    // No type is given, so the opening tag alone must have the body read as XML and not passed on
    // as text.
    QTest::newRow("mismatched tags") << QByteArray("<login><ID>4</NAME></login>") << QByteArray()
                                     << QStringLiteral("malformed");
    QTest::newRow("two roots") << QByteArray("<login/><login/>") << QByteArray("text/xml")
                               << QStringLiteral("malformed");
    QTest::newRow("text after the root")
        << QByteArray("<login/>trailing") << QByteArray("text/xml") << QStringLiteral("malformed");
    QTest::newRow("xml type without a document")
        << QByteArray("Saved sucessfully") << QByteArray("text/xml") << QStringLiteral("malformed");
    QTest::newRow("undeclared entity")
        << QByteArray("<login><N>&boom;</N></login>") << QByteArray() << QStringLiteral("not declared");
    // Expanded, this would be only 8 x 6 x 6 = 288 copies of three letters, 864 characters. No
    // size limit is near, so the refusal must come from the document type itself.
    QTest::newRow("entity expansion")
        << QByteArray("<?xml version=\"1.0\"?>\n"
                      "<!DOCTYPE lolz [\n"
                      " <!ENTITY lol \"lol\">\n"
                      " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n"
                      " <!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n"
                      " <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n"
                      "]>\n<login><N>&lol3;</N></login>")
        << QByteArray("text/xml") << QStringLiteral("document type");
    QTest::newRow("external entity") << QByteArray("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                                   "<login><N>&e;</N></login>")
                                     << QByteArray() << QStringLiteral("document type");
    QTest::newRow("bare doctype") << QByteArray("<!DOCTYPE login><login/>") << QByteArray("text/xml")
                                  << QStringLiteral("document type");
    // The tags balance, so depth is the only ground for refusal. That the limit itself is still
    // allowed is checked in limitsAreInclusive.
    QTest::newRow("nesting past the limit")
        << (QByteArray("<a>").repeated(65) + QByteArray("</a>").repeated(65)) << QByteArray("text/xml")
        << QStringLiteral("nested deeper");
    // Deep enough to overflow a recursive reader's stack; must be refused quickly.
    QTest::newRow("hostile nesting") << QByteArray("<a>").repeated(500000) << QByteArray("text/xml")
                                     << QStringLiteral("nested deeper");
    // The text is 64 MiB and the tags add 22 bytes, 67,108,886 in all; the document is otherwise
    // well-formed.
    QTest::newRow("over the size limit")
        << (QByteArray("<login><N>") + QByteArray(64 * 1024 * 1024, 'x') + QByteArray("</N></login>"))
        << QByteArray("text/xml") << QStringLiteral("over the limit");
    // A captive portal's or a front's page: well-formed, it would read as a reply without the
    // element a command looks for.
    const QByteArray page = "<html><head><title>Guest Wi-Fi</title></head><body><p>Sign in</p></body></html>";
    QTest::newRow("page") << page << QByteArray("text/html; charset=utf-8") << QStringLiteral("web page");
    // There is no html element here: under text/html a lone script is enough to make the body a
    // page.
    QTest::newRow("script that redirects")
        << QByteArray("<script>location.href='http://portal.invalid/'</script>") << QByteArray("text/html")
        << QStringLiteral("web page");
    // With no type to go by, the page must be known from its own markup.
    QTest::newRow("page without a type") << page << QByteArray() << QStringLiteral("web page");
    // Neither upper-case names, a leading XML declaration nor an XML type may hide a page.
    QTest::newRow("page said to be XML") << "<?xml version=\"1.0\"?>" + page.toUpper()
                                         << QByteArray("application/xhtml+xml") << QStringLiteral("web page");
    QTest::newRow("text that is not utf-8")
        << QByteArray("Saved \xFF\xFE sucessfully") << QByteArray("text/plain") << QStringLiteral("UTF-8");
    // Malformed in ways only a scanner of the bytes sees.
    const auto malformedXml = [](const char *name, const QByteArray &body) {
        QTest::newRow(name) << body << QByteArray("text/xml") << QStringLiteral("malformed");
    };
    // The byte C3 opens a two-byte sequence, but the next byte is the < of the closing tag.
    malformedXml("xml that is not utf-8", "<login><N>\xC3</N></login>");
    // These bytes are valid UTF-8, but XML does not allow the character they encode.
    malformedXml("non-character U+FFFE", "<login><N>\xEF\xBF\xBE</N></login>");
    // C0 BC is a two-byte spelling of <, which UTF-8 forbids; taken leniently it would bring in
    // markup unseen.
    malformedXml("overlong utf-8", "<login><N>\xC0\xBC</N></login>");
    malformedXml("control character", "<login><N>a\x01b</N></login>");
    malformedXml("reference to no character", "<login><N>&#0;</N></login>");
    // The last code point is 10FFFF, so this is the first number past it.
    malformedXml("reference past unicode", "<login><N>&#x110000;</N></login>");
    malformedXml("cdata end in text", "<login><N>a]]>b</N></login>");
    // The names must be compared whole: a check over the length of the closing name alone would
    // take NAM for NAME.
    malformedXml("closing tag that only starts alike", "<login><NAME>a</NAM></login>");
    malformedXml("unquoted attribute", "<login a=b><N/></login>");
    malformedXml("declaration after the start", "<login/><?xml version=\"1.0\"?>");
    // Refused the moment the declaration opens: read, each of these took the old reader
    // seconds to minutes and hundreds of megabytes.
    QTest::newRow("attribute list declarations")
        << ("<!DOCTYPE a [" + QByteArray("<!ATTLIST a b CDATA #IMPLIED>").repeated(70000) + "]><a/>")
        << QByteArray("text/xml") << QStringLiteral("document type");
    QTest::newRow("nested content model")
        << ("<!DOCTYPE a [<!ELEMENT a " + QByteArray("(").repeated(2000000) + "]><a/>")
        << QByteArray("text/xml") << QStringLiteral("document type");
    QTest::newRow("distinct entity declarations") << ("<?xml version=\"1.0\"?><!DOCTYPE a ["
        + QByteArray("<!ENTITY e SYSTEM \"x\">").repeated(100000)
        + "]><a/>") << QByteArray("text/xml") << QStringLiteral("document type");
}

void TestReplyDecoder::refusals()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    const auto r = ReplyDecoder::decode(body, contentType);
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QFETCH(QString, reason);
    QVERIFY2(r.error.contains(reason, Qt::CaseInsensitive), qPrintable(r.error));
    // Nothing read before the error is handed out: in the first row the ID 4 is complete when the
    // fault shows, yet the value stays absent.
    QVERIFY(r.value.isAbsent());
}

void TestReplyDecoder::limitsAreInclusive()
{
    ReplyDecoder::Limits limits;
    limits.maxDepth = 5;
    // Each element holds just the next one, so the body is both five deep and five elements long
    // and serves for both limits.
    const QByteArray five = "<a><b><c><d><e>deep</e></d></c></b></a>";
    const auto ok = ReplyDecoder::decode(five, "text/xml", ReplyDecoder::Format::Auto, limits);
    QVERIFY2(ok.ok, qPrintable(ok.error));
    QCOMPARE(ok.value[u"a"][u"b"][u"c"][u"d"][u"e"].text(), QStringLiteral("deep"));

    limits.maxDepth = 4;
    QVERIFY(!ReplyDecoder::decode(five, "text/xml", ReplyDecoder::Format::Auto, limits).ok);

    // The depth limit goes back well above five, so that only the element limit can decide the
    // next two calls.
    limits.maxDepth = 64;
    limits.maxElements = 5;
    QVERIFY(ReplyDecoder::decode(five, "text/xml", ReplyDecoder::Format::Auto, limits).ok);
    limits.maxElements = 4;
    const auto tooMany = ReplyDecoder::decode(five, "text/xml", ReplyDecoder::Format::Auto, limits);
    QVERIFY(!tooMany.ok);
    // The message quotes the limit, 4, and not the number of elements in the body.
    QVERIFY2(tooMany.error.contains(QStringLiteral("more than 4 elements")), qPrintable(tooMany.error));

    limits.maxElements = 5;
    // Depth and element count are within their limits again, so the one missing byte is what
    // refuses the body.
    limits.maxBytes = five.size() - 1;
    QVERIFY(!ReplyDecoder::decode(five, "text/xml", ReplyDecoder::Format::Auto, limits).ok);
}

void TestReplyDecoder::wideRecords()
{
    // Many differently named children under one parent: the member names are indexed once
    // a record grows, so a name that comes back far down still joins its list, in order.
    const int width = 100000;
    QByteArray body = "<login>";
    for (int i = 0; i < width; ++i)
        body += "<k" + QByteArray::number(i) + ">" + QByteArray::number(i) + "</k" + QByteArray::number(i)
            + ">";
    // The record now has 100,002 children but still 100,000 names, as both additions join the
    // third k's list.
    body += "<k3>again</k3><k3>and again</k3></login>";
    const auto r = ReplyDecoder::decode(body, "text/xml");
    QVERIFY2(r.ok, qPrintable(r.error));
    const ReplyValue &login = r.value[u"login"];
    QCOMPARE(login.members().size(), width);
    // Members keep the order in which their names first appeared, so the late k3 elements leave
    // k99999 last.
    QCOMPARE(login.members()[width - 1].first, QStringLiteral("k%1").arg(width - 1));
    QCOMPARE(login[u"k77777"].text(), QStringLiteral("77777"));
    // The names run from k0 to k99999, so k100000 was never written.
    QVERIFY(login[QStringLiteral("k%1").arg(width)].isAbsent());
    QStringList threes;
    for (const ReplyValue &v : login[u"k3"].items())
        threes << v.text();
    QCOMPARE(
        threes, QStringList({QStringLiteral("3"), QStringLiteral("again"), QStringLiteral("and again")}));
}

void TestReplyDecoder::declaredEncodings()
{
    // The server writes UTF-8, but a document in another encoding that says so is read.
    const auto latin1 = ReplyDecoder::decode(
        "<?xml version='1.0' encoding='ISO-8859-1'?><login><N>M\xFCller</N></login>", "text/xml");
    // The byte FC is ü in ISO-8859-1 but never occurs in UTF-8, so this passes only if the
    // declaration is heeded.
    QVERIFY2(latin1.ok, qPrintable(latin1.error));
    QCOMPARE(latin1.value[u"login"][u"N"].text(), QStringLiteral("M\u00fcller"));

    const QString text = QStringLiteral("<login><N>\u00e9</N></login>");
    QByteArray utf16 = "\xFF\xFE";
    // The mark FF FE announces little-endian UTF-16, and utf16() gives its units in the host's
    // byte order, so the two agree on a little-endian host. Each unit is two bytes, hence the
    // doubled size. The document has no declaration: the mark alone tells the encoding.
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    const auto wide = ReplyDecoder::decode(utf16, "text/xml");
    QVERIFY2(wide.ok, qPrintable(wide.error));
    QCOMPARE(wide.value[u"login"][u"N"].text(), QStringLiteral("\u00e9"));

    // The body is plain ASCII and would read as UTF-8, but an encoding the decoder does not know
    // is refused and not guessed at.
    const auto unknown = ReplyDecoder::decode("<?xml version='1.0' encoding='x-none'?><login/>", "text/xml");
    QVERIFY(!unknown.ok);
    QVERIFY2(unknown.error.contains(QStringLiteral("encoding")), qPrintable(unknown.error));
}

void TestReplyDecoder::manyElementsWithinTheByteLimit()
{
    // Without an element limit of its own the size alone bounds a reply: 1.2 million
    // elements, more than the old fixed limit, decode.
    QByteArray body = "<CallBacks>";
    // Each repeat is four elements in 41 bytes, so the body has 1,200,001 elements in about 12.3
    // MB.
    body += QByteArray("<CALLBACK><A>1</A><B>2</B><C/></CALLBACK>").repeated(300000);
    body += "</CallBacks>";
    const auto r = ReplyDecoder::decode(body, "text/xml");
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.value[u"CallBacks"][u"CALLBACK"].count(), 300000);
    QCOMPARE(r.value[u"CallBacks"][u"CALLBACK"].items().last()[u"B"].text(), QStringLiteral("2"));
}

void TestReplyDecoder::attributeCount_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    // These two rows fix the boundary: 256 attributes on one tag pass and one more is refused,
    // although attributes never reach the decoded value.
    QTest::newRow("256 attributes") << tagWithAttributes(256) << true;
    QTest::newRow("257 attributes") << tagWithAttributes(257) << false;
    // Read in one pass: a reader that compares every attribute with every other one would
    // take minutes here.
    QTest::newRow("200,000 attributes") << tagWithAttributes(200000) << false;
    // The body holds 603 equals signs, 600 of them in the CDATA sections, and none belongs to a
    // tag. A counter that took them for attributes would refuse it as over 256.
    QTest::newRow("'=' outside tags is no attribute") << ("<login><!-- a=b -->"
        + QByteArray("<![CDATA[c=d <e f=g>]]>").repeated(300) + "<?pi h=i?><N>j=k</N></login>")
                                                      << true;
}

void TestReplyDecoder::attributeCount()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    const auto r = ReplyDecoder::decode(body, "text/xml");
    QCOMPARE(r.ok, ok);
    if (ok)
        QVERIFY(r.value[u"login"].isRecord());
    else
        QVERIFY2(r.error.contains(QStringLiteral("attributes")), qPrintable(r.error));
}

// This main creates a QCoreApplication, so the test needs no display. The include after it brings
// in the moc code, which a Q_OBJECT class declared in a .cpp file needs in order to link.
QTEST_GUILESS_MAIN(TestReplyDecoder)
#include "tst_replydecoder.moc"
