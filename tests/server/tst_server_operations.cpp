// Every operation over real HTTP, replies checked to the element and the letter.
#include "ServerFixture.h"

#include "AccountOperations.h"
#include "Database.h"
#include "VelquorServer.h"

#include <QSqlQuery>
#include <QTest>
#include <QXmlStreamReader>

#include "toolkit/core/Clock.h"

namespace {

using Record = QMap<QString, QString>;

// The records named `element` anywhere in an XML reply, each as its leaf texts.
QList<Record> records(const QByteArray &xml, const QString &element)
{
    // An element is taken up by the first matching name and its children are read as leaves, so a
    // repeated child name keeps just its last text, and a child that holds elements of its own
    // would put the reader in error. On an error atEnd() turns true, so malformed XML ends the
    // loop with the records read so far. Tests therefore check the number of records before they
    // index into the list.
    QList<Record> result;
    QXmlStreamReader reader(xml);
    // readNextStartElement() also returns false on an end tag, not just at the end of the
    // document. The second condition keeps the loop going then, so that a closing tag between two
    // records does not cut the list short.
    while (reader.readNextStartElement() || !reader.atEnd()) {
        if (reader.isStartElement() && reader.name() == element) {
            Record record;
            // readElementText() leaves the reader on the child's closing tag, so the next call
            // finds either the next child or the record's own closing tag, which ends this loop.
            while (reader.readNextStartElement())
                record.insert(reader.name().toString(), reader.readElementText());
            result.append(record);
        } else if (!reader.isStartElement()) {
            // Steps past the closing tag that stopped readNextStartElement(), so that the loop
            // comes nearer to the end of the document with each round.
            reader.readNext();
        }
    }
    return result;
}

// No line break follows the declaration in a reply: the root element comes directly after it, and
// the tests add the single line break that ends the body.
const QByteArray xmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

} // namespace

// Qt Test runs the private slots as tests. init() and cleanup() surround each test and each row of
// a data-driven one, so no test sees what another stored. A function ending in _data fills the
// rows before init() has run for them. It must therefore not read ids from the seed, and names
// users or uses placeholders that the test itself turns into ids.
class ServerOperations : public QObject
{
    Q_OBJECT

    ServerFixture f;
    // The ids of the seeded rows, filled anew by init(). In group A, memberA reports to managerA,
    // managerA reports to adminA, and loneMemberA reports to nobody; many expectations below rest
    // on these links.
    ServerFixture::Seed s;

    // Gives a session token for a user without going through loginService, so a test of another
    // operation does not depend on signing in. Take the token at the moment the test needs it: a
    // session opened before a change to the user is a different case from one opened after it.
    QByteArray as(qint64 userId) { return f.sessionFor(userId); }
    // Form fields and reply elements are text, so ids are turned into strings both for sending and
    // for comparing.
    QString id(qint64 value) const { return QString::number(value); }
    qint64 count(const QString &sql) { return f.count(sql); }

private Q_SLOTS:
    // Runs before every test and before every data row, so changes made with direct SQL in one row
    // are gone in the next.
    void init()
    {
        VELQUOR_START(f);
        // Seeding comes after the start and replaces the ids of the test before.
        s = f.seed();
    }
    // Qt Test calls this after a failed check too, so the server of a failed test does not live on
    // into the next one.
    void cleanup() { f.stop(); }

    void signInRepliesWithTheUserAndASessionCookie()
    {
        // The user name is sent in another mix of cases than the stored memberA. The sign-in must
        // still succeed, and USER_NAME in the reply must be the stored spelling rather than the
        // typed one.
        const auto reply
            = f.post("loginService", {{"userID", "MEMBERa"}, {"password", ServerFixture::password()}});
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentType, QByteArray("text/xml; charset=utf-8"));
        const QString expected = QString::fromUtf8(xmlHead)
            + QStringLiteral(
                "<login><ID>%1</ID><NAME>MEMBERA</NAME><USER_NAME>memberA</USER_NAME>"
                "<EMAIL>memberA@example.com</EMAIL><ROLE>TEAM MEMBER</ROLE><GROUP_ID>%2</GROUP_ID>"
                "<REPORTING_MANAGER_ID>%3</REPORTING_MANAGER_ID><IS_ACTIVE>true</IS_ACTIVE>"
                "<CREATED_BY>0</CREATED_BY><CREATED_ON>2024-3-1 "
                "8:0:0</CREATED_ON><MODIFIED_BY>0</MODIFIED_BY>"
                "</login>\n")
                  .arg(s.memberA)
                  .arg(s.groupA)
                  .arg(s.managerA);
        // The whole body is compared as one string, so a changed order of elements, an extra
        // element or a zero-padded date such as 2024-03-01 fails here.
        QCOMPARE(QString::fromUtf8(reply.body), expected);
        QCOMPARE(reply.cookies.size(), 1);
        // The pattern is anchored at both ends, so a missing attribute and an added one both fail.
        // The token is 32 lower-case hexadecimal digits.
        QVERIFY(QRegularExpression("^velquor_session=[0-9a-f]{32}; HttpOnly; SameSite=Strict; Path=/velquor$")
                    .match(QString::fromLatin1(reply.cookies.first()))
                    .hasMatch());
        // Only the hash of the token is stored.
        const QByteArray token = reply.cookies.first().mid(16, 32);
        // The text "velquor_session=" is 16 characters long, so mid(16, 32) cuts out exactly the
        // token. Looking for that raw token in token_hash must find no row.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE token_hash = '%1'")
                           .arg(QString::fromLatin1(token))),
            0);
        // Shows that the token from the cookie opens a session: memberA can load their own group
        // with it.
        QCOMPARE(f.post("GroupMasterService", {{"GROUP_ID", id(s.groupA)}}, token).status, 200);
    }

    void signInRefusals_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("deactivate");
        QTest::addColumn<QString>("expected");
        // One text serves for a wrong password, an unknown name and an empty password, so the
        // reply does not tell whether the user name exists.
        const QString invalid = "Invalid User ID and Password !";
        QTest::newRow("wrong password") << "memberA"
                                        << "wrong" << false << invalid;
        QTest::newRow("unknown user") << "nobody" << ServerFixture::password() << false << invalid;
        QTest::newRow("empty password") << "memberA"
                                        << "" << false << invalid;
        // The password is right here. The reply about the inactive account is the one refusal that
        // differs from the common text.
        QTest::newRow("inactive user") << "memberA" << ServerFixture::password() << true
                                       << "This account is not active. Please ask your administrator.";
    }
    void signInRefusals()
    {
        QFETCH(QString, userName);
        QFETCH(QString, password);
        QFETCH(bool, deactivate);
        QFETCH(QString, expected);
        // Written directly to storage, so the row does not depend on the user edit operation and
        // its rules.
        if (deactivate)
            f.database().run("UPDATE users SET is_active = 0 WHERE id = ?", {s.memberA});
        const auto reply = f.post("loginService", {{"userID", userName}, {"password", password}});
        // A refused sign-in is still status 200. A client tells it from a success by the plain
        // text content type and the missing cookie, which is why both are checked.
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentType, QByteArray("text/plain; charset=utf-8"));
        QCOMPARE(reply.text(), expected);
        QVERIFY(reply.cookies.isEmpty());
    }

    void registrationCreatesGroupAndMailsPassword()
    {
        // A form as the client sends it, with an id of 0 for a group that does not exist yet. It
        // is posted without a session, since the owner has no account before this call.
        const ServerFixture::Fields group{{"GROUP_ID", "0"}, {"GROUP_NAME", "Gamma Sales"},
            {"COMPANY", "Gamma AS"}, {"CONTACT_NO", "+47 1234"}, {"GROUP_OWNER", "Greta Owner"},
            {"PRIMARY_EMAIL", "greta@gamma.example"}, {"WEBSITE", "https://gamma.example"},
            {"IS_ACTIVE", "true"}, {"CREATED_BY", "0"}, {"CREATED_ON", "Tue Mar 5 09:07:03 GMT+0100 2024"},
            {"MODIFIED_BY", "0"}};
        auto reply = f.post("CreateCompanyGroup", group);
        QCOMPARE(reply.text(), QString("Saved sucessfully"));
        const QStringList mails = f.mails();
        QCOMPARE(mails.size(), 1);
        // The primary e-mail serves twice: the mail goes to it, and it becomes the owner's user
        // name.
        QCOMPARE(ServerFixture::mailLine(mails[0], "To"), QString("greta@gamma.example"));
        QCOMPARE(ServerFixture::mailLine(mails[0], "User ID"), QString("greta@gamma.example"));
        // The mail is the one place the test can read the generated password from; the sign-in
        // further down proves that it belongs to the account.
        const QString password = ServerFixture::mailLine(mails[0], "Password");
        QCOMPARE(password.size(), 12);
        // Stored only as an Argon2id hash.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM users WHERE password_hash LIKE '$argon2id$%' AND "
                                      "user_name = 'greta@gamma.example'")),
            1);
        // In '%%1%' the first and last percent signs stay as SQL wildcards and %1 is replaced, so
        // a password abc would be searched for as '%abc%' anywhere in the stored hash.
        QCOMPARE(
            count(QStringLiteral("SELECT COUNT(*) FROM users WHERE password_hash LIKE '%%1%'").arg(password)),
            0);

        const QByteArray token = f.signIn("greta@gamma.example", password);
        QVERIFY(!token.isEmpty());
        // Groups are numbered in sequence and groupB is the last one seeded, so the group just
        // registered has the next id. Seeding another group after groupB would break this.
        const auto users = f.post("loadAllGroupUsersService", {{"GROUP_ID", id(s.groupB + 1)}}, token);
        const auto list = records(users.body, "User");
        // The registration creates exactly one user, the owner, with the ADMIN role. Without that
        // role nobody in the new group could add the others.
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0]["ROLE"], QString("ADMIN"));
        QCOMPARE(list[0]["NAME"], QString("Greta Owner"));
        const auto groupReply
            = records(f.post("GroupMasterService", {{"GROUP_ID", id(s.groupB + 1)}}, token).body, "Group");
        QCOMPARE(groupReply.size(), 1);
        // The date was sent as "Tue Mar 5 09:07:03 GMT+0100 2024" and comes back with the same day
        // and clock time, without leading zeros.
        QCOMPARE(groupReply[0]["CREATED_ON"], QString("2024-3-5 9:7:3"));
        QCOMPARE(groupReply[0]["COMPANY"], QString("Gamma AS"));

        // The same primary e-mail cannot register twice; nothing more is written or mailed.
        reply = f.post("CreateCompanyGroup", group);
        QVERIFY(reply.text().startsWith("An account for greta@gamma.example already exists."));
        // The two seeded groups and the one registered above. The refused second attempt must not
        // add a fourth.
        QCOMPARE(count("SELECT COUNT(*) FROM company_groups"), 3);
        QCOMPARE(f.mails().size(), 1);
    }

    void registrationRefusals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // A name of two spaces counts as no name, so the check cannot be a mere test for an empty
        // string.
        QTest::newRow("no group name") << "GROUP_NAME"
                                       << "  "
                                       << "Please enter the group name.";
        QTest::newRow("no owner") << "GROUP_OWNER"
                                  << ""
                                  << "Please enter the group owner's name.";
        QTest::newRow("bad e-mail") << "PRIMARY_EMAIL"
                                    << "greta@"
                                    << "Please enter a valid primary e-mail address.";
        // A line break inside the address would begin a header line of its own in the mail. The
        // address must be refused as a whole, and the test also checks that no mail went out.
        QTest::newRow("header injection") << "PRIMARY_EMAIL"
                                          << "a@b.example\r\nBcc: x@y.example"
                                          << "Please enter a valid primary e-mail address.";
    }
    void registrationRefusals()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // Every field here is valid by itself. A row replaces one of them, so the expected text
        // can have just one cause.
        ServerFixture::Fields fields{
            {"GROUP_NAME", "G"}, {"COMPANY", "C"}, {"GROUP_OWNER", "O"}, {"PRIMARY_EMAIL", "o@c.example"}};
        // The bindings are references into the list, so the assignment changes the form that is
        // posted. A row whose key is not among the four would change nothing and the registration
        // would go through.
        for (auto &[k, v] : fields) {
            if (k == key)
                v = value;
        }
        const auto reply = f.post("CreateCompanyGroup", fields);
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.text(), expected);
        // Still the two seeded groups: a refusal must come before anything is written.
        QCOMPARE(count("SELECT COUNT(*) FROM company_groups"), 2);
        QVERIFY(f.mails().isEmpty());
    }

    // The address asked for finds its account however its letters are cased, and one written
    // with letters beyond ASCII at least as it was stored.
    void accountRecoveryFindsTheAddress_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("asked");
        QTest::newRow("other case") << "Nina.North@Example.com"
                                    << "nina.north@EXAMPLE.COM";
        QTest::newRow("beyond ASCII, as stored")
            << QString::fromUtf8("Ülla.Öberg@exämple.com") << QString::fromUtf8("Ülla.Öberg@exämple.com");
        // The two spellings differ in ASCII letters only. The ä stays in lower case on both sides,
        // because matching letters beyond ASCII across cases is not promised.
        QTest::newRow("beyond ASCII, ASCII letters in other case")
            << QString::fromUtf8("Ülla.Öberg@exämple.com") << QString::fromUtf8("Ülla.Öberg@EXäMPLE.COM");
    }
    void accountRecoveryFindsTheAddress()
    {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        // The address goes straight into storage, so the comparison is between exactly these two
        // spellings and no edit operation can reshape the stored one.
        f.database().run("UPDATE users SET email = ? WHERE id = ?", {stored, s.memberA});
        QCOMPARE(f.post("AccountInfoService", {{"EMAIL", asked}}).text(),
            QString("Account information sent sucessfully !"));
        QCOMPARE(f.mails().size(), 1);
        // The mail must go to the stored spelling, not to the one that was typed into the form.
        QVERIFY(f.mails().first().contains("To: " + stored + "\r\n"));
    }

    void accountRecoveryMailsATemporaryPassword()
    {
        // The clock is held still so that the lifetime of a temporary password can be tested by
        // moving it forward later, without waiting.
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        // An unknown address gets its own answer and must send nothing; the count of one mail
        // further down covers this request as well.
        QCOMPARE(f.post("AccountInfoService", {{"EMAIL", "nobody@example.com"}}).text(),
            QString("Account information could not be found for the given email ID."));
        QCOMPARE(f.post("AccountInfoService", {{"EMAIL", "MemberA@Example.com"}}).text(),
            QString("Account information sent sucessfully !"));
        QCOMPARE(f.mails().size(), 1);
        const QString mail = f.mails().first();
        QCOMPARE(ServerFixture::mailLine(mail, "User ID"), QString("memberA"));
        const QString temporary = ServerFixture::mailLine(mail, "Temporary password");
        // As long as the password generated at registration.
        QCOMPARE(temporary.size(), 12);
        // Asking again at once sends no second mail and keeps the first password valid.
        QCOMPARE(f.post("AccountInfoService", {{"EMAIL", "memberA@example.com"}}).text(),
            QString("Account information sent sucessfully !"));
        QCOMPARE(f.mails().size(), 1);

        // A refused sign-in does not use the temporary password up.
        f.database().run("UPDATE users SET is_active = 0 WHERE id = ?", {s.memberA});
        // The temporary password is right but the account is inactive. If this attempt used it up,
        // the first sign-in with it below would fail.
        QCOMPARE(f.post("loginService", {{"userID", "memberA"}, {"password", temporary}}).text(),
            QString("This account is not active. Please ask your administrator."));
        f.database().run("UPDATE users SET is_active = 1 WHERE id = ?", {s.memberA});
        // The old password still works; then the temporary one, once, and it replaces the old.
        QVERIFY(!f.signIn("memberA", ServerFixture::password()).isEmpty());
        // This sign-in turns the temporary password into the account's password. The order of the
        // four checks matters: the old password has to work before it and fail after it.
        QVERIFY(!f.signIn("memberA", temporary).isEmpty());
        QVERIFY(f.signIn("memberA", ServerFixture::password()).isEmpty());
        // The second use succeeds because it is an ordinary password by now, no longer a temporary
        // one.
        QVERIFY(!f.signIn("memberA", temporary).isEmpty());

        // A temporary password unused for more than an hour no longer works.
        QCOMPARE(f.post("AccountInfoService", {{"EMAIL", "adminA@example.com"}}).text(),
            QString("Account information sent sucessfully !"));
        // The mails of this test include the earlier one to memberA, so the right one is picked by
        // its user name and not by its position.
        QString second;
        for (const QString &m : f.mails()) {
            if (ServerFixture::mailLine(m, "User ID") == "adminA")
                second = ServerFixture::mailLine(m, "Temporary password");
        }
        // 3601 * 1000 milliseconds are one hour and one second, just past the limit.
        Clock::advance(3601 * 1000);
        QVERIFY(f.signIn("adminA", second).isEmpty());
        // A temporary password that runs out leaves the old one in force, so a recovery nobody
        // acts on locks nobody out.
        QVERIFY(!f.signIn("adminA", ServerFixture::password()).isEmpty());
    }

    void loadsReplyWithEveryElement_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("expected");
        // %G, %C, %E and %P stand for the ids of the seeded group, company, contact and product,
        // which are not known yet when the rows are built.
        QTest::newRow("group")
            << "GroupMasterService"
            << "<group_data><Group><GROUP_ID>%G</GROUP_ID><GROUP_NAME>Alpha</GROUP_NAME>"
               "<COMPANY>Alpha Ltd</COMPANY><PRIMARY_EMAIL>owner@example.com</PRIMARY_EMAIL>"
               "<WEBSITE>https://example.com</WEBSITE><IS_ACTIVE>true</IS_ACTIVE>"
               "<CREATED_BY>0</CREATED_BY><CREATED_ON>2024-3-1 8:0:0</CREATED_ON>"
               "<MODIFIED_BY>0</MODIFIED_BY></Group></group_data>";
        QTest::newRow("companies")
            << "loadAllGroupCompaniesService"
            << "<group_data><COMPANY><COMPANY_ID>%C</COMPANY_ID><COMPANY_NAME>Acme</COMPANY_NAME>"
               "<COUNTRY>Norway</COUNTRY><CATEGORY>Export/Import</CATEGORY><GROUP_ID>%G</GROUP_ID>"
               "<IS_ACTIVE>true</IS_ACTIVE><CREATED_BY>0</CREATED_BY><MODIFIED_BY>0</MODIFIED_BY>"
               "</COMPANY></group_data>";
        // The reply writes its flags in two ways: IS_ACTIVE as true or false, IS_DND_ACTIVE as 1
        // or 0. Products do the same with IS_OPEN_FOR_SALE. The exact comparison keeps both
        // spellings as they are.
        QTest::newRow("contacts")
            << "loadAllGroupEmployeesService"
            << "<group_data><EMPLOYEE><EMPLOYEE_ID>%E</EMPLOYEE_ID><NAME>Ann Contact</NAME>"
               "<PHONE_NO>+47 555</PHONE_NO><COMPANY_ID>%C</COMPANY_ID><IS_ACTIVE>true</IS_ACTIVE>"
               "<CREATED_BY>0</CREATED_BY><MODIFIED_BY>0</MODIFIED_BY>"
               "<IS_DND_ACTIVE>1</IS_DND_ACTIVE></EMPLOYEE></group_data>";
        QTest::newRow("products")
            << "loadAllGroupProductsService"
            << "<group_data><PRODUCT><PRODUCT_ID>%P</PRODUCT_ID><PRODUCT_NAME>Widget</PRODUCT_NAME>"
               "<GROUP_ID>%G</GROUP_ID><IS_OPEN_FOR_SALE>1</IS_OPEN_FOR_SALE>"
               "<PRICE_PER_UNIT_KG>0.5</PRICE_PER_UNIT_KG><IS_ACTIVE>true</IS_ACTIVE>"
               "<CREATED_BY>0</CREATED_BY><MODIFIED_BY>0</MODIFIED_BY></PRODUCT></group_data>";
    }
    void loadsReplyWithEveryElement()
    {
        QFETCH(QString, service);
        QFETCH(QString, expected);
        // The replacements run one after another on the same string. The ids are plain digits, so
        // a value put in early cannot be mistaken for a later placeholder.
        expected.replace("%G", id(s.groupA))
            .replace("%C", id(s.companyA))
            .replace("%E", id(s.employeeA))
            .replace("%P", id(s.productA));
        // memberA has the lowest role of the seeded users, so the rows also show that a team
        // member may load all of these lists.
        const auto reply = f.post(service, {{"GROUP_ID", id(s.groupA)}}, as(s.memberA));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentType, QByteArray("text/xml; charset=utf-8"));
        QCOMPARE(QString::fromUtf8(reply.body), QString::fromUtf8(xmlHead) + expected + "\n");
    }

    void usersLoadCarriesNoPassword()
    {
        const auto reply = f.post("loadAllGroupUsersService", {{"GROUP_ID", id(s.groupA)}}, as(s.adminA));
        const auto users = records(reply.body, "User");
        // The admin, the manager, the member and the member without a manager. The index 2 below
        // relies on the reply listing them in a fixed order with memberA third.
        QCOMPARE(users.size(), 4);
        QCOMPARE(users[2]["USER_NAME"], QString("memberA"));
        QCOMPARE(users[2]["REPORTING_MANAGER_ID"], id(s.managerA));
        // The raw body is searched instead of the parsed records, so a password would be found
        // under any element and at any depth.
        QVERIFY(!reply.body.contains("PASSWORD"));
        QVERIFY(!reply.body.contains("argon2"));
    }

    // Each row names the three services of one kind of record and the keys that differ between
    // them, so that one test can save, load and edit every kind. An empty flagKey means the kind
    // has no second flag to check.
    void masterDataSaveAndEdit_data()
    {
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("idKey");
        QTest::addColumn<QString>("nameKey");
        QTest::addColumn<QString>("flagKey");
        QTest::newRow("product") << "productSaveService"
                                 << "productEditService"
                                 << "loadAllGroupProductsService"
                                 << "PRODUCT"
                                 << "PRODUCT_ID"
                                 << "PRODUCT_NAME"
                                 << "IS_OPEN_FOR_SALE";
        QTest::newRow("company") << "companySaveService"
                                 << "companyEditService"
                                 << "loadAllGroupCompaniesService"
                                 << "COMPANY"
                                 << "COMPANY_ID"
                                 << "COMPANY_NAME"
                                 << "";
        QTest::newRow("contact") << "employeeSaveService"
                                 << "employeeEditService"
                                 << "loadAllGroupEmployeesService"
                                 << "EMPLOYEE"
                                 << "EMPLOYEE_ID"
                                 << "NAME"
                                 << "IS_DND_ACTIVE";
        QTest::newRow("user") << "UserSaveService"
                              << "UserEditService"
                              << "loadAllGroupUsersService"
                              << "User"
                              << "ID"
                              << "NAME"
                              << "";
    }
    void masterDataSaveAndEdit()
    {
        QFETCH(QString, save);
        QFETCH(QString, edit);
        QFETCH(QString, load);
        QFETCH(QString, element);
        QFETCH(QString, idKey);
        QFETCH(QString, nameKey);
        QFETCH(QString, flagKey);
        const QByteArray admin = as(s.adminA);
        // Markup characters, a quotation mark and letters beyond ASCII must pass through the form
        // encoding, storage and the XML reply and come back unchanged. A missing or doubled escape
        // shows up as a different name.
        const QString hostile = QStringLiteral("<b>&\"x\" Ünïcode");
        // What the client's forms send on save (the identifier goes under ID for a company).
        ServerFixture::Fields fields{{save == "companySaveService" ? "ID" : idKey, "0"}, {nameKey, hostile},
            {"GROUP_ID", id(s.groupA)}, {"COMPANY_ID", id(s.companyA)}, {"IS_ACTIVE", "true"},
            {"CREATED_BY", id(s.adminA)}, {"CREATED_ON", "Tue Mar 5 09:07:03 GMT+0100 2024"},
            {"MODIFIED_BY", id(s.adminA)}, {"MODIFIED_ON", "2024-3-5 9:7:3"}, {"USER_NAME", "new.user"},
            {"PASSWORD", "a long password"}, {"ROLE", "TEAM MEMBER"},
            {"REPORTING_MANAGER_ID", id(s.managerA)}, {"PRICE_PER_UNIT_KG", "12.25"}};
        if (!flagKey.isEmpty())
            fields.append({flagKey, "false"});
        QCOMPARE(f.post(save, fields, admin).text(), QString("Saved sucessfully"));

        // Taking the last record relies on the load listing the newest one last.
        auto list = records(f.post(load, {{"GROUP_ID", id(s.groupA)}}, admin).body, element);
        const Record added = list.last();
        QCOMPARE(added[nameKey], hostile);
        QCOMPARE(added["IS_ACTIVE"], QString("true"));
        // CREATED_ON went in as the long date text, while MODIFIED_ON is sent in the short form;
        // both spellings have to be understood.
        QCOMPARE(added["CREATED_ON"], QString("2024-3-5 9:7:3"));
        QCOMPARE(added["CREATED_BY"], id(s.adminA));
        if (!flagKey.isEmpty())
            QCOMPARE(added[flagKey], QString("0"));

        // The edit is a soft delete here: the record stays, inactive, with its new name.
        ServerFixture::Fields change{{idKey, added[element == "User" ? "ID" : idKey]}, {nameKey, "Renamed"},
            {"GROUP_ID", id(s.groupA)}, {"IS_ACTIVE", "false"}, {"MODIFIED_BY", id(s.adminA)},
            {"MODIFIED_ON", "2024-3-6 10:0:0"}, {"USER_NAME", "new.user"}, {"ROLE", "TEAM MEMBER"}};
        // For a company, COMPANY_ID is the key of the edited record itself. Adding the seeded
        // company's id under the same key would send two different ids for it.
        if (idKey != "COMPANY_ID")
            change.append({"COMPANY_ID", id(s.companyA)});
        QCOMPARE(f.post(edit, change, admin).text(), QString("Saved sucessfully"));
        list = records(f.post(load, {{"GROUP_ID", id(s.groupA)}}, admin).body, element);
        // The deactivated record is still in the loaded list; loads do not filter by IS_ACTIVE.
        QCOMPARE(list.last()[nameKey], QString("Renamed"));
        QCOMPARE(list.last()["IS_ACTIVE"], QString("false"));
        QCOMPARE(list.last()["MODIFIED_ON"], QString("2024-3-6 10:0:0"));
        // The edit did not send CREATED_ON, so a value left out must not clear the stored date.
        QCOMPARE(list.last()["CREATED_ON"], QString("2024-3-5 9:7:3"));
    }

    void masterDataRefusals_data()
    {
        // A row sends little more than the fields its rule needs, and the exact text shows which
        // rule answered. Several of them would be refused for other reasons too if the checks ran
        // in another order, so that order is part of what the rows hold.
        QTest::addColumn<QString>("service");
        QTest::addColumn<ServerFixture::Fields>("fields");
        QTest::addColumn<QString>("expected");
        QTest::newRow("product without name")
            << "productSaveService" << ServerFixture::Fields{{"PRODUCT_NAME", " "}}
            << "Please enter the product name.";
        QTest::newRow("contact without company")
            << "employeeSaveService" << ServerFixture::Fields{{"NAME", "X"}}
            << "Please choose the contact's company.";
        // The seeded name is managerA. The row is refused because user names are unique regardless
        // of case, and the text repeats the name as it was typed.
        QTest::newRow("user name taken") << "UserSaveService"
                                         << ServerFixture::Fields{{"NAME", "X"}, {"USER_NAME", "MANAGERA"},
                                                {"ROLE", "ADMIN"}, {"PASSWORD", "pw pw pw"}}
                                         << "The user name MANAGERA is already taken.";
        // Unlike user names, roles must match in case: admin is not ADMIN.
        QTest::newRow("unknown role") << "UserSaveService"
                                      << ServerFixture::Fields{{"NAME", "X"}, {"USER_NAME", "x"},
                                             {"ROLE", "admin"}, {"PASSWORD", "pw pw pw"}}
                                      << "Please choose the user's role.";
        // With no password given the server makes one and mails it, which needs an address. The
        // next test covers the same form with an address.
        QTest::newRow("no password, no mail")
            << "UserSaveService"
            << ServerFixture::Fields{{"NAME", "X"}, {"USER_NAME", "x"}, {"ROLE", "ADMIN"}}
            << "Please enter an e-mail address: the new user's password is sent there.";
        QTest::newRow("company without name")
            << "companySaveService" << ServerFixture::Fields{{"WEBSITE", "w"}}
            << "Please enter the company name.";
    }
    void masterDataRefusals()
    {
        QFETCH(QString, service);
        QFETCH(ServerFixture::Fields, fields);
        QFETCH(QString, expected);
        // The rows of all four tables are added up, so one query serves every service, including a
        // service that would write to the wrong table.
        const qint64 before = count("SELECT (SELECT COUNT(*) FROM users) + (SELECT COUNT(*) FROM products) + "
                                    "(SELECT COUNT(*) FROM employees) + (SELECT COUNT(*) FROM companies)");
        // An admin asks, so the refusal comes from the fields and not from missing rights.
        const auto reply = f.post(service, fields, as(s.adminA));
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.text(), expected);
        QCOMPARE(count("SELECT (SELECT COUNT(*) FROM users) + (SELECT COUNT(*) FROM products) + "
                       "(SELECT COUNT(*) FROM employees) + (SELECT COUNT(*) FROM companies)"),
            before);
    }

    void newUserWithoutPasswordGetsOneByMail()
    {
        // No PASSWORD field is sent, which is what makes the server generate one. The sign-in at
        // the end proves that the mailed password is the stored one.
        QCOMPARE(f.post("UserSaveService",
                      {{"ID", "0"}, {"NAME", "Nina"}, {"USER_NAME", "nina"}, {"EMAIL", "nina@example.com"},
                          {"ROLE", "MANAGER"}, {"GROUP_ID", id(s.groupA)}},
                      as(s.adminA))
                     .text(),
            QString("Saved sucessfully"));
        QCOMPARE(f.mails().size(), 1);
        const QString password = ServerFixture::mailLine(f.mails().first(), "Password");
        QVERIFY(!f.signIn("nina", password).isEmpty());
    }

    void groupKeepsAnActiveAdmin()
    {
        // adminA is the only active admin of group A, so changing the role would leave the group
        // without one even though the account stays active.
        const ServerFixture::Fields demote{{"ID", id(s.adminA)}, {"NAME", "A"}, {"USER_NAME", "adminA"},
            {"ROLE", "MANAGER"}, {"IS_ACTIVE", "true"}};
        QCOMPARE(f.post("UserEditService", demote, as(s.adminA)).text(),
            QString("The group needs at least one active administrator."));
        // Deactivating a user ends that user's sessions at once.
        const QByteArray member = as(s.memberA);
        // The session was opened while the member was still active. Were it taken after this edit,
        // the 401 below would prove nothing about sessions already open.
        QCOMPARE(f.post("UserEditService",
                      {{"ID", id(s.memberA)}, {"NAME", "M"}, {"USER_NAME", "memberA"},
                          {"ROLE", "TEAM MEMBER"}, {"IS_ACTIVE", "false"}},
                      as(s.adminA))
                     .text(),
            QString("Saved sucessfully"));
        QCOMPARE(f.post("myCallBacksService", {}, member).status, 401);
    }

    // Who may give which role, and the group's last active admin, told by the outcome and by
    // what storage holds afterwards.
    void userRoleRules_data()
    {
        QTest::addColumn<QString>("actor");
        QTest::addColumn<QString>("service");
        // "new" stands for a user to be created. Any other value is a key of the map in the test,
        // which gives the id.
        QTest::addColumn<QString>("target"); // the user edited, or the new user's name
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("reply");
        const QString onlyAdminsGive = "Only an administrator can give the ADMIN role.";
        const QString onlyAdminsChange = "Only an administrator can change an administrator's account.";
        const QString lastAdmin = "The group needs at least one active administrator.";
        const QString onlyOwnTeam
            = "You may change only your own account and those of the users who report to you.";
        const QString saved = "Saved sucessfully";
        QTest::newRow("manager creates an admin") << "manager"
                                                  << "UserSaveService"
                                                  << "new"
                                                  << "ADMIN" << true << onlyAdminsGive;
        QTest::newRow("manager creates a manager") << "manager"
                                                   << "UserSaveService"
                                                   << "new"
                                                   << "MANAGER" << true << saved;
        QTest::newRow("manager raises a member") << "manager"
                                                 << "UserEditService"
                                                 << "member"
                                                 << "ADMIN" << true << onlyAdminsGive;
        QTest::newRow("manager raises themselves") << "manager"
                                                   << "UserEditService"
                                                   << "manager"
                                                   << "ADMIN" << true << onlyAdminsGive;
        // The role sent is the one the admin already has. It is refused because of whose account
        // it is, and that check speaks before the rule about the last admin.
        QTest::newRow("manager retires the admin") << "manager"
                                                   << "UserEditService"
                                                   << "admin"
                                                   << "ADMIN" << false << onlyAdminsChange;
        QTest::newRow("manager demotes the admin") << "manager"
                                                   << "UserEditService"
                                                   << "admin"
                                                   << "TEAM MEMBER" << true << onlyAdminsChange;
        // Managers may give roles up to their own: raising a member to MANAGER passes where ADMIN
        // does not.
        QTest::newRow("manager edits a member") << "manager"
                                                << "UserEditService"
                                                << "member"
                                                << "MANAGER" << true << saved;
        QTest::newRow("manager edits themselves") << "manager"
                                                  << "UserEditService"
                                                  << "manager"
                                                  << "MANAGER" << true << saved;
        // Outside the team: changing its e-mail would let the manager take the account over.
        QTest::newRow("manager edits someone else's member") << "manager"
                                                             << "UserEditService"
                                                             << "lone"
                                                             << "TEAM MEMBER" << true << onlyOwnTeam;
        QTest::newRow("manager retires someone else's member") << "manager"
                                                               << "UserEditService"
                                                               << "lone"
                                                               << "TEAM MEMBER" << false << onlyOwnTeam;
        QTest::newRow("admin creates an admin") << "admin"
                                                << "UserSaveService"
                                                << "new"
                                                << "ADMIN" << true << saved;
        // Raising someone else takes nothing from the group's admins, so the rule about the last
        // admin does not apply, unlike in the two rows that follow.
        QTest::newRow("admin raises a member") << "admin"
                                               << "UserEditService"
                                               << "member"
                                               << "ADMIN" << true << saved;
        QTest::newRow("last admin retires") << "admin"
                                            << "UserEditService"
                                            << "admin"
                                            << "ADMIN" << false << lastAdmin;
        // Stepping down counts the same as retiring: the account stays active, but no active ADMIN
        // would be left.
        QTest::newRow("last admin steps down") << "admin"
                                               << "UserEditService"
                                               << "admin"
                                               << "MANAGER" << true << lastAdmin;
    }
    void userRoleRules()
    {
        QFETCH(QString, actor);
        QFETCH(QString, service);
        QFETCH(QString, target);
        QFETCH(QString, role);
        QFETCH(bool, active);
        QFETCH(QString, reply);
        const QHash<QString, qint64> users{
            {"admin", s.adminA}, {"manager", s.managerA}, {"member", s.memberA}, {"lone", s.loneMemberA}};
        // Reads a user as one text such as "MANAGER/active", or an empty text when no such user
        // exists. The condition is joined into the statement, so it must be fixed text from this
        // test; the value is bound.
        auto stored = [this](const QString &where, const QVariant &value) {
            auto q = f.database().run("SELECT role, is_active FROM users WHERE " + where, {value});
            return q.next() ? q.value(0).toString() + (q.value(1).toInt() ? "/active" : "/inactive")
                            : QString();
        };
        ServerFixture::Fields fields{{"NAME", "Nina"}, {"ROLE", role},
            {"IS_ACTIVE", active ? "true" : "false"}, {"EMAIL", "nina@example.com"},
            {"GROUP_ID", id(s.groupA)}};
        // A new user has no state beforehand. The empty text then demands that a refused save
        // leaves no user named nina behind.
        const QString before = target == "new" ? QString() : stored("id = ?", users.value(target));
        if (target == "new") {
            // The pair type is spelled out because a braced list cannot stand on the right of the
            // << operator.
            fields << std::pair<QString, QString>{"USER_NAME", "nina"};
        } else {
            // The seeded user names are the row's words with an A added, for example "lone" and
            // "loneA". Sending the user's own name keeps it unchanged and must not count as a name
            // already taken.
            fields << std::pair<QString, QString>{"ID", id(users.value(target))}
                   << std::pair<QString, QString>{"USER_NAME", target + "A"};
        }
        QCOMPARE(f.post(service, fields, as(users.value(actor))).text(), reply);
        const QString after
            = target == "new" ? stored("user_name = ?", "nina") : stored("id = ?", users.value(target));
        const QString wanted = role + (active ? "/active" : "/inactive");
        // After a success storage must hold what was sent: "manager edits a member" ends as
        // "MANAGER/active". After a refusal it must hold what was there before: "manager retires
        // the admin" stays "ADMIN/active".
        QCOMPARE(after, reply == "Saved sucessfully" ? wanted : before);
    }

    // Two admins may step down one after the other only while another stays active.
    void secondToLastAdminMayStepDown()
    {
        // managerA becomes the second admin first. Without this step the retirement of adminA
        // below would be refused.
        const ServerFixture::Fields raise{{"ID", id(s.managerA)}, {"NAME", "Mia"}, {"USER_NAME", "managerA"},
            {"ROLE", "ADMIN"}, {"IS_ACTIVE", "true"}};
        QCOMPARE(f.post("UserEditService", raise, as(s.adminA)).text(), QString("Saved sucessfully"));
        const ServerFixture::Fields retire{{"ID", id(s.adminA)}, {"NAME", "A"}, {"USER_NAME", "adminA"},
            {"ROLE", "ADMIN"}, {"IS_ACTIVE", "false"}};
        // managerA now acts as an admin on another admin's account, which a manager may not do, so
        // the new role has to take effect for this request.
        QCOMPARE(f.post("UserEditService", retire, as(s.managerA)).text(), QString("Saved sucessfully"));
        const ServerFixture::Fields retireSelf{{"ID", id(s.managerA)}, {"NAME", "Mia"},
            {"USER_NAME", "managerA"}, {"ROLE", "ADMIN"}, {"IS_ACTIVE", "false"}};
        QCOMPARE(f.post("UserEditService", retireSelf, as(s.managerA)).text(),
            QString("The group needs at least one active administrator."));
        // managerA alone is left, since their own retirement was refused.
        QCOMPARE(count("SELECT COUNT(*) FROM users WHERE role = 'ADMIN' AND is_active = 1 AND group_id = "
                     + id(s.groupA)),
            1);
    }

    // A retired user's team is not left reporting to an inactive user, whose follow-ups the
    // server refuses and whose team no active manager sees: it moves up to the retired user's
    // own manager, or to none.
    void retiredManagersTeamMovesUp_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("active");
        // The team moves to the manager named in this very edit, so the value sent decides the
        // outcome as well as being stored.
        QTest::addColumn<QString>("managersManager"); // sent with the retire: admin or none
        QTest::addColumn<QString>("teamReportsTo");
        QTest::newRow("retired, to the manager above") << "MANAGER" << false << "admin"
                                                       << "admin";
        QTest::newRow("retired without one above") << "MANAGER" << false << "none"
                                                   << "none";
        // Only losing the account moves the team. With a lower role but still active, the user
        // keeps the people who report to them.
        QTest::newRow("stepped down, still active") << "TEAM MEMBER" << true << "admin"
                                                    << "manager";
    }
    void retiredManagersTeamMovesUp()
    {
        QFETCH(QString, role);
        QFETCH(bool, active);
        QFETCH(QString, managersManager);
        QFETCH(QString, teamReportsTo);
        // An id of 0 stands for having no manager. It is sent that way, stored as NULL, and turned
        // back into 0 for the comparison below.
        const QHash<QString, qint64> users{{"admin", s.adminA}, {"manager", s.managerA}, {"none", 0}};
        const ServerFixture::Fields edit{{"ID", id(s.managerA)}, {"NAME", "Mia"}, {"USER_NAME", "managerA"},
            {"ROLE", role}, {"IS_ACTIVE", active ? "true" : "false"},
            {"REPORTING_MANAGER_ID", id(users.value(managersManager))}};
        QCOMPARE(f.post("UserEditService", edit, as(s.adminA)).text(), QString("Saved sucessfully"));
        auto q = f.database().run("SELECT reporting_manager_id FROM users WHERE id = ?", {s.memberA});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).isNull() ? 0 : q.value(0).toLongLong(), users.value(teamReportsTo));
        // The team's member hands a callback to whoever they report to now.
        if (const qint64 above = users.value(teamReportsTo); above != 0) {
            QCOMPARE(f.post("CallBackSaveService",
                          {{"EMPLOYEE_ID", id(s.employeeA)}, {"CALL_BACK_DATE", "2031-5-6 10:0:0"},
                              {"DETAILS", "a call for my manager"}, {"ASSIGNED_TO", id(above)},
                              {"ASSIGNED_ON", "2031-5-1 9:0:0"}},
                          as(s.memberA))
                         .text(),
                QString("Saved sucessfully"));
        }
    }

    // A retire the server refuses moves nobody: the team's move is part of the refused edit.
    void aRefusedRetireMovesNoTeam()
    {
        // adminA is the last active admin and managerA reports to them. Had the team been moved
        // before the refusal, outside the same transaction, managerA would now report to nobody.
        QCOMPARE(f.post("UserEditService",
                      {{"ID", id(s.adminA)}, {"NAME", "A"}, {"USER_NAME", "adminA"}, {"ROLE", "ADMIN"},
                          {"IS_ACTIVE", "false"}},
                      as(s.adminA))
                     .text(),
            QString("The group needs at least one active administrator."));
        auto q = f.database().run("SELECT reporting_manager_id FROM users WHERE id = ?", {s.managerA});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), s.adminA);
    }

    // Nobody comes to report to a retired user; one who already does can still be edited.
    void reportingManagerMustBeActive()
    {
        // Done in storage on purpose: retiring managerA through UserEditService would move the
        // team away, and nobody would be left reporting to an inactive user.
        f.database().run("UPDATE users SET is_active = 0 WHERE id = ?", {s.managerA});
        const QString refusal = "The chosen reporting manager is no longer active.";
        // NULL reads as 0, so 0 means no manager, and -1 means the user was not found. The two
        // cannot be confused in the comparisons below.
        auto managerOf = [this](qint64 user) {
            auto q = f.database().run("SELECT reporting_manager_id FROM users WHERE id = ?", {user});
            return q.next() ? q.value(0).toLongLong() : -1;
        };
        QCOMPARE(f.post("UserSaveService",
                      {{"NAME", "Nina"}, {"USER_NAME", "nina"}, {"ROLE", "TEAM MEMBER"},
                          {"EMAIL", "nina@example.com"}, {"REPORTING_MANAGER_ID", id(s.managerA)}},
                      as(s.adminA))
                     .text(),
            refusal);
        QCOMPARE(count("SELECT COUNT(*) FROM users WHERE user_name = 'nina'"), 0);
        QCOMPARE(f.post("UserEditService",
                      {{"ID", id(s.loneMemberA)}, {"NAME", "Lone"}, {"USER_NAME", "loneA"},
                          {"ROLE", "TEAM MEMBER"}, {"REPORTING_MANAGER_ID", id(s.managerA)}},
                      as(s.adminA))
                     .text(),
            refusal);
        // loneMemberA had no manager before, so 0 shows that the refused edit stored nothing.
        QCOMPARE(managerOf(s.loneMemberA), 0);
        // The same inactive manager is accepted here because memberA already reports to them and
        // the edit does not change that. Otherwise no other detail of such a user could be edited.
        QCOMPARE(f.post("UserEditService",
                      {{"ID", id(s.memberA)}, {"NAME", "Member"}, {"USER_NAME", "memberA"},
                          {"ROLE", "TEAM MEMBER"}, {"REPORTING_MANAGER_ID", id(s.managerA)}},
                      as(s.adminA))
                     .text(),
            QString("Saved sucessfully"));
        QCOMPARE(managerOf(s.memberA), s.managerA);
    }

    // No account has a name longer than the longest e-mail address: a longer one is refused
    // where it would be stored, and a sign-in with it is an ordinary wrong sign-in that leaves
    // none of it in the failure records (on PostgreSQL it would not even fit their index).
    void userNamesLongerThanAnAddressAreRefused()
    {
        // The limit itself is taken from the server's code, so the test follows it. One name has
        // exactly that length and the other one character more, which pins the limit from both
        // sides.
        const QString longest(AccountOperations::maxUserNameLength, QLatin1Char('n'));
        const QString tooLong = longest + QLatin1Char('n');
        // One name just over the limit and one far beyond it, so neither an off-by-one nor sheer
        // size changes the answer.
        for (const QString &name : {tooLong, QString(100000, QLatin1Char('x'))}) {
            const auto reply = f.post("loginService", {{"userID", name}, {"password", "guess"}});
            QCOMPARE(reply.status, 200);
            QCOMPARE(reply.text(), QString("Invalid User ID and Password !"));
        }
        QCOMPARE(count("SELECT COUNT(*) FROM sign_in_failures"), 0);

        // The fields shared by the saves and the edit below. Adding a list to them with + makes a
        // new list each time, so one request's user name does not carry over to the next.
        const ServerFixture::Fields user{
            {"NAME", "Nina"}, {"ROLE", "TEAM MEMBER"}, {"PASSWORD", ServerFixture::password()}};
        const qint64 users = count("SELECT COUNT(*) FROM users");
        QCOMPARE(f.post("UserSaveService", user + ServerFixture::Fields{{"USER_NAME", tooLong}}, as(s.adminA))
                     .text(),
            AccountOperations::userNameTooLong);
        QCOMPARE(count("SELECT COUNT(*) FROM users"), users);
        QCOMPARE(
            f.post("UserEditService",
                 user + ServerFixture::Fields{{"ID", id(s.memberA)}, {"USER_NAME", QString(100000, 'm')}},
                 as(s.adminA))
                .text(),
            AccountOperations::userNameTooLong);
        // The refused edit must leave the old name in place, not a shortened form of the new one.
        QCOMPARE(count("SELECT COUNT(*) FROM users WHERE user_name = 'memberA'"), 1);

        QCOMPARE(f.post("UserSaveService", user + ServerFixture::Fields{{"USER_NAME", longest}}, as(s.adminA))
                     .text(),
            QString("Saved sucessfully"));
        // A name of exactly the permitted length can be used to sign in, and in capitals too, so
        // the length check at sign-in must not be stricter than the one at saving.
        QVERIFY(!f.signIn(longest.toUpper(), ServerFixture::password()).isEmpty());
    }

    void countryList()
    {
        // Posted without a session, so the list is open to someone who has not signed in yet.
        const auto reply = f.post("countryList");
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentType, QByteArray("text/xml; charset=utf-8"));
        QXmlStreamReader reader(reply.body);
        QStringList names;
        QVERIFY(reader.readNextStartElement());
        QCOMPARE(reader.name(), QLatin1String("countries"));
        while (reader.readNextStartElement())
            names.append(reader.readElementText());
        // The loop above also ends on malformed XML. Without this check a broken reply would look
        // like a short list.
        QVERIFY(!reader.hasError());
        QCOMPARE(names.size(), 249);
        QCOMPARE(names.first(), QString("Afghanistan"));
        // Second place for Åland means the list is not ordered by character code, which would put
        // Å after every name that begins with A to Z.
        QCOMPARE(names[1], QString::fromUtf8("Åland Islands"));
        QVERIFY(names.contains("Norway"));
        QVERIFY(names.contains("Côte d'Ivoire"));
    }

    void callbackLists()
    {
        // memberA: two open callbacks, one answered, one inactive; one unassigned in the group.
        auto add = [&](const char *date, QVariant assignee, QVariant action, int active) {
            QSqlQuery q = f.database().run("INSERT INTO callbacks (group_id, employee_id, callback_date, "
                                           "assigned_to, action, is_active) "
                                           "VALUES (?, ?, ?, ?, ?, ?) RETURNING id",
                {s.groupA, s.employeeA, QString(date), assignee, action, active});
            // The id arrives as a result row because of RETURNING, and value() is valid only once
            // next() has moved onto that row.
            q.next();
            return q.value(0).toLongLong();
        };
        const qint64 earlier = add("2024-03-04 10:00:00", s.memberA, Database::nullText(), 1);
        add("2024-03-01 10:00:00", s.memberA, QString("No Answer"), 1);
        add("2024-03-02 10:00:00", s.memberA, Database::nullText(), 0);
        const qint64 unassigned
            = add("2024-03-06 10:00:00", Database::nullInteger(), Database::nullText(), 1);
        const qint64 managers = add("2024-03-07 10:00:00", s.managerA, Database::nullText(), 1);

        auto ids = [&](const ServerFixture::Reply &reply) {
            QStringList out;
            for (const Record &r : records(reply.body, "CALLBACK"))
                out.append(r["CALLBACK_DETAILS_ID"]);
            return out;
        };
        // The 4 March callback precedes the fixture's own, which is due on 5 March at 9:07:03. The
        // answered one of 1 March and the inactive one of 2 March are earlier still and must be
        // missing.
        QCOMPARE(ids(f.post("myCallBacksService", {{"ASSIGNED_TO", id(s.memberA)}}, as(s.memberA))),
            QStringList({id(earlier), id(s.callbackA)}));
        // A manager may look at a team member's list.
        QCOMPARE(
            ids(f.post("myCallBacksService", {{"ASSIGNED_TO", id(s.memberA)}}, as(s.managerA))).size(), 2);
        // The manager gets what nobody holds and what they hold themselves. memberA's open
        // callbacks stay out, although memberA reports to this manager.
        QCOMPARE(ids(f.post("CallBackAssigneService", {{"ASSIGNED_TO", id(s.managerA)}}, as(s.managerA))),
            QStringList({id(unassigned), id(managers)}));
        // A team member, whose sign-in loads this list too, hands out nothing of the group's.
        QCOMPARE(ids(f.post("CallBackAssigneService", {{"ASSIGNED_TO", id(s.memberA)}}, as(s.memberA))),
            QStringList({id(earlier), id(s.callbackA)}));
        // When a user leaves, their open callbacks come back to be handed out, by any manager.
        const qint64 left = add("2024-03-08 10:00:00", s.loneMemberA, Database::nullText(), 1);
        f.database().run("UPDATE users SET is_active = 0 WHERE id = ?", {s.loneMemberA});
        // The callback joins the list solely because its holder is no longer active. Its date of 8
        // March puts it last.
        QCOMPARE(ids(f.post("CallBackAssigneService", {{"ASSIGNED_TO", id(s.managerA)}}, as(s.managerA))),
            QStringList({id(unassigned), id(managers), id(left)}));
        // loneMemberA never reported to managerA, so this shows that handing out such a callback
        // is not limited to one's own team.
        QCOMPARE(f.post("CallBackUpdateService",
                      {{"CALLBACK_DETAILS_ID", id(left)}, {"EMPLOYEE_ID", id(s.employeeA)},
                          {"CALL_BACK_DATE", "2024-3-8 10:0:0"}, {"ASSIGNED_TO", id(s.memberA)}},
                      as(s.managerA))
                     .text(),
            QString("Updated sucessfully"));

        const auto one = f.post("myCallBacksService", {{"ASSIGNED_TO", id(s.memberA)}}, as(s.memberA));
        // Splitting at the closing tag puts the root and the first record in part 0 and the second
        // record, the fixture's callback, in part 1 without its closing tag. That callback is not
        // answered yet, so there is no ACTION or COMMENTS element, while POTENTIAL and USER_ID
        // appear as 0.
        QCOMPARE(QString::fromUtf8(one.body).section("</CALLBACK>", 1, 1),
            QStringLiteral(
                "<CALLBACK><CALLBACK_DETAILS_ID>%1</CALLBACK_DETAILS_ID><EMPLOYEE_ID>%2</EMPLOYEE_ID>"
                "<CALL_BACK_DATE>2024-3-5 9:7:3</CALL_BACK_DATE><POTENTIAL>0</POTENTIAL>"
                "<DETAILS>first call</DETAILS><PRODUCT_ID>%3</PRODUCT_ID><ASSIGNED_TO>%4</ASSIGNED_TO>"
                "<USER_ID>0</USER_ID><IS_ACTIVE>true</IS_ACTIVE><CREATED_BY>0</CREATED_BY>"
                "<CREATED_ON>2024-3-1 8:0:0</CREATED_ON><MODIFIED_BY>0</MODIFIED_BY>")
                .arg(s.callbackA)
                .arg(s.employeeA)
                .arg(s.productA)
                .arg(s.memberA));
    }

    void assignListForAdminsAndManagers_data()
    {
        QTest::addColumn<QString>("actor");
        QTest::addColumn<QStringList>("expected");
        // Earliest due first, the older record first on the same due time.
        QTest::newRow("admin") << "admin"
                               << QStringList{"left behind", "admin's", "unassigned", "unassigned too"};
        QTest::newRow("manager") << "manager"
                                 << QStringList{"left behind", "unassigned", "unassigned too", "manager's"};
    }
    void assignListForAdminsAndManagers()
    {
        QFETCH(QString, actor);
        QFETCH(QStringList, expected);
        // Each callback's details name it, so the reply reads as the list its user sees. They
        // go in latest due first, so the order of the reply is the server's own.
        auto add = [&](qint64 group, qint64 employee, const char *details, const char *date,
                       QVariant assignee, QVariant action = Database::nullText(), int active = 1) {
            f.database().run("INSERT INTO callbacks (group_id, employee_id, callback_date, details, "
                             "assigned_to, action, is_active) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {group, employee, QString(date), QString(details), assignee, action, active});
        };
        const QVariant nobody = Database::nullInteger();
        add(s.groupA, s.employeeA, "manager's", "2024-03-07 10:00:00", s.managerA);
        add(s.groupA, s.employeeA, "unassigned", "2024-03-06 10:00:00", nobody);
        // Due at the same moment as the one before and inserted later, so it must follow it in the
        // reply.
        add(s.groupA, s.employeeA, "unassigned too", "2024-03-06 10:00:00", nobody);
        add(s.groupA, s.employeeA, "admin's", "2024-03-04 10:00:00", s.adminA);
        add(s.groupA, s.employeeA, "left behind", "2024-03-03 10:00:00", s.loneMemberA);
        // Never handed out: a team member's open callback, an answered one, a deleted one, and
        // anything of another group.
        add(s.groupA, s.employeeA, "member's", "2024-03-02 10:00:00", s.memberA);
        add(s.groupA, s.employeeA, "answered", "2024-03-02 11:00:00", nobody, QString("No Answer"));
        add(s.groupA, s.employeeA, "deleted", "2024-03-02 12:00:00", nobody, Database::nullText(), 0);
        add(s.groupB, s.employeeB, "other group", "2024-03-02 13:00:00", nobody);
        // This turns "left behind" from a colleague's own callback into one to be handed out
        // again. With loneMemberA still active it would not be listed.
        f.database().run("UPDATE users SET is_active = 0 WHERE id = ?", {s.loneMemberA});

        // No ASSIGNED_TO is sent, so whose list this is can come only from the session.
        const auto reply = f.post("CallBackAssigneService", {}, as(actor == "admin" ? s.adminA : s.managerA));
        QCOMPARE(reply.status, 200);
        QStringList got;
        for (const Record &r : records(reply.body, "CALLBACK"))
            got.append(r["DETAILS"]);
        QCOMPARE(got, expected);
    }

    void callbackSaveUpdateAndFeedback()
    {
        const QByteArray member = as(s.memberA);
        // The split keys win over the date text: they are the local wall-clock parts.
        const ServerFixture::Fields callback{{"ID", "0"}, {"EMPLOYEE_ID", id(s.employeeA)},
            {"CALL_BACK_DATE", "Wed Mar 6 11:00:00 GMT+0100 2024"}, {"DATE", "6"}, {"MONTH", "3"},
            {"YEAR", "2024"}, {"HOUR", "11"}, {"MINUTE", "0"}, {"SECOND", "0"}, {"POTENTIAL", "0"},
            {"DETAILS", "call about <widgets> & more"}, {"PRODUCT_ID", id(s.productA)}, {"IS_ACTIVE", "true"},
            {"CREATED_BY", id(s.memberA)}, {"ASSIGNED_TO", id(s.memberA)}, {"ASSIGNED_ON", "2024-3-5 8:0:0"}};
        QCOMPARE(f.post("CallBackSaveService", callback, member).text(), QString("Saved sucessfully"));
        // Sorted by due time, the fixture's callback of 5 March comes first and the one just
        // saved, due on 6 March, second. This is why index 1 is the new one.
        auto mine = records(
            f.post("myCallBacksService", {{"ASSIGNED_TO", id(s.memberA)}}, member).body, "CALLBACK");
        QCOMPARE(mine.size(), 2);
        QCOMPARE(mine[1]["CALL_BACK_DATE"], QString("2024-3-6 11:0:0"));
        QCOMPARE(mine[1]["DETAILS"], QString("call about <widgets> & more"));
        const QString added = mine[1]["CALLBACK_DETAILS_ID"];

        // A manager reassigns it to themselves.
        ServerFixture::Fields update = callback;
        // Drops the ID field of the new callback, which therefore has to stay first in the list
        // above. The callback to be changed is named by CALLBACK_DETAILS_ID instead.
        update.removeFirst();
        update.append({"CALLBACK_DETAILS_ID", added});
        for (auto &[k, v] : update) {
            if (k == "ASSIGNED_TO")
                v = id(s.managerA);
        }
        QCOMPARE(
            f.post("CallBackUpdateService", update, as(s.managerA)).text(), QString("Updated sucessfully"));
        // Just the fixture's callback is left: one given to somebody else disappears from the
        // member's list.
        QCOMPARE(
            records(f.post("myCallBacksService", {{"ASSIGNED_TO", id(s.memberA)}}, member).body, "CALLBACK")
                .size(),
            1);

        // Feedback with a follow-up: the outcome and the new callback land together.
        const ServerFixture::Fields feedback{{"ID", "0"}, {"EMPLOYEE_ID", id(s.employeeA)},
            {"CALL_BACK_DATE", "Fri Mar 8 14:30:00 GMT+0100 2024"}, {"DATE", "8"}, {"MONTH", "3"},
            {"YEAR", "2024"}, {"HOUR", "14"}, {"MINUTE", "30"}, {"SECOND", "0"},
            {"DETAILS", "first call\nMEMBERA - on 5-3-2024:\nwants a demo"}, {"PRODUCT_ID", id(s.productA)},
            {"IS_ACTIVE", "true"}, {"CREATED_BY", id(s.memberA)}, {"CREATED_ON", "2024-3-5 9:30:0"},
            {"MODIFIED_BY", id(s.memberA)}, {"MODIFIED_ON", "2024-3-5 9:30:0"},
            {"ASSIGNED_TO", id(s.managerA)}, {"ASSIGNED_ON", "2024-3-5 9:30:0"},
            {"FEEDBACK_ID", id(s.callbackA)}, {"FEEDBACK_MODIFIED_BY", id(s.memberA)},
            {"FEEDBACK_MODIFIED_ON", "2024-3-5 9:30:0"}, {"FEEDBACK_COMMENTS", "wants a demo"},
            {"FEEDBACK_ACTION", "Call Rescheduled"}, {"FEEDBACK_POTENTIAL", "4"}};
        QCOMPARE(f.post("FeedbackService", feedback, member).text(), QString("Updated sucessfully"));
        // Nothing is open for memberA any more: the first callback is answered, and both the
        // reassigned one and the follow-up belong to managerA.
        QVERIFY(
            records(f.post("myCallBacksService", {{"ASSIGNED_TO", id(s.memberA)}}, member).body, "CALLBACK")
                .isEmpty());
        const auto history = records(
            f.post("EmployeeCallBackHistoryService", {{"EMPLOYEE_ID", id(s.employeeA)}}, member).body,
            "CALLBACK");
        // The three callbacks of this contact, due on 8, 6 and 5 March. The history shows answered
        // and open ones alike, whoever holds them.
        QCOMPARE(history.size(), 3);
        // Newest first; the answered one names its caller.
        QCOMPARE(history[0]["CALL_BACK_DATE"], QString("2024-3-8 14:30:0"));
        QCOMPARE(history[0]["ASSIGNED_TO"], id(s.managerA));
        QCOMPARE(history[2]["CALLBACK_DETAILS_ID"], id(s.callbackA));
        QCOMPARE(history[2]["ACTION"], QString("Call Rescheduled"));
        QCOMPARE(history[2]["COMMENTS"], QString("wants a demo"));
        QCOMPARE(history[2]["POTENTIAL"], QString("4"));
        QCOMPARE(history[2]["USER_ID"], id(s.memberA));

        // A second outcome for the same callback is refused and changes nothing.
        QCOMPARE(f.post("FeedbackService", feedback, member).text(),
            QString("The outcome of this callback has already been recorded."));
        // Two seeded callbacks, the one saved and the one follow-up. A repeated request that still
        // created its follow-up would make it five.
        QCOMPARE(count("SELECT COUNT(*) FROM callbacks"), 4);
    }

    void assignmentKeepsAnAnswerRecordedMeanwhile()
    {
        // The manager opened the assign form on the open callback; the member answers the call before
        // the manager saves. The form's copy (potential 0, no outcome, no comment) must not erase it.
        QCOMPARE(f.post("FeedbackService",
                      {{"FEEDBACK_ID", id(s.callbackA)}, {"FEEDBACK_ACTION", "Request Meeting"},
                          {"FEEDBACK_COMMENTS", "wants a meeting"}, {"FEEDBACK_POTENTIAL", "4"}},
                      as(s.memberA))
                     .text(),
            QString("Updated sucessfully"));
        // The form carries POTENTIAL 0, its state from before the answer. The assignment must keep
        // the stored 4 and still accept the new date.
        QCOMPARE(f.post("CallBackUpdateService",
                      {{"CALLBACK_DETAILS_ID", id(s.callbackA)}, {"EMPLOYEE_ID", id(s.employeeA)},
                          {"CALL_BACK_DATE", "Wed Mar 6 11:00:00 GMT+0100 2024"}, {"POTENTIAL", "0"},
                          {"DETAILS", "first call"}, {"PRODUCT_ID", id(s.productA)}, {"IS_ACTIVE", "true"},
                          {"ASSIGNED_TO", id(s.memberA)}, {"ASSIGNED_ON", "2024-3-5 10:0:0"}},
                      as(s.managerA))
                     .text(),
            QString("Updated sucessfully"));
        const auto history = records(
            f.post("EmployeeCallBackHistoryService", {{"EMPLOYEE_ID", id(s.employeeA)}}, as(s.managerA)).body,
            "CALLBACK");
        QCOMPARE(history.size(), 1);
        QCOMPARE(history[0]["ACTION"], QString("Request Meeting"));
        QCOMPARE(history[0]["POTENTIAL"], QString("4"));
        QCOMPARE(history[0]["COMMENTS"], QString("wants a meeting"));
        // The date does come from the manager's form, so the save was not simply ignored because
        // the call had been answered.
        QCOMPARE(history[0]["CALL_BACK_DATE"], QString("2024-3-6 11:0:0"));
    }

    void feedbackIsOneTransaction()
    {
        // The follow-up names a contact of another group: the outcome must not be stored either.
        const auto reply = f.post("FeedbackService",
            {{"FEEDBACK_ID", id(s.callbackA)}, {"FEEDBACK_ACTION", "Request Callback"},
                {"FEEDBACK_COMMENTS", "later"}, {"EMPLOYEE_ID", id(s.employeeB)},
                {"CALL_BACK_DATE", "2024-3-9 9:0:0"}},
            as(s.memberA));
        QCOMPARE(reply.status, 403);
        // Had the outcome been stored before the contact was checked, and not rolled back, one row
        // would have an action here.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM callbacks WHERE action IS NOT NULL")), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM callbacks"), 2);
        // No follow-up for an outcome that asks for no other call.
        QCOMPARE(f.post("FeedbackService",
                      {{"FEEDBACK_ID", id(s.callbackA)}, {"FEEDBACK_ACTION", "No Answer"},
                          {"FEEDBACK_COMMENTS", "x"}, {"FEEDBACK_POTENTIAL", "1"}},
                      as(s.memberA))
                     .text(),
            QString("Updated sucessfully"));
        QCOMPARE(count("SELECT COUNT(*) FROM callbacks"), 2);
        // Outcomes must match the listed spelling, case included. This callback was answered just
        // above, and the reply still speaks of the outcome, so that check comes before the one for
        // a callback already answered.
        QCOMPARE(f.post("FeedbackService",
                      {{"FEEDBACK_ID", id(s.callbackA)}, {"FEEDBACK_ACTION", "no answer"}}, as(s.memberA))
                     .text(),
            QString("Please choose one of the listed outcomes."));
    }

    void followUpToAUserNoLongerAssignableIsRefusedWithItsReason_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reply");
        // The member's app still names the manager it knew at sign-in.
        QTest::newRow("member moved to another manager")
            << "UPDATE users SET reporting_manager_id = NULL WHERE id = %M"
            << "You may not assign callbacks to that user.";
        QTest::newRow("manager left") << "UPDATE users SET is_active = 0 WHERE id = %R"
                                      << "That user is no longer active.";
    }
    void followUpToAUserNoLongerAssignableIsRefusedWithItsReason()
    {
        QFETCH(QString, change);
        QFETCH(QString, reply);
        // Changed in storage, behind the back of the member's request, which goes on naming
        // managerA as if nothing had happened.
        f.database().run(change.replace("%M", id(s.memberA)).replace("%R", id(s.managerA)));
        // At 200, so the feedback form shows the reason instead of a connection failure, and
        // neither the outcome nor the follow-up is stored.
        const auto answer = f.post("FeedbackService",
            {{"FEEDBACK_ID", id(s.callbackA)}, {"FEEDBACK_ACTION", "Call Rescheduled"},
                {"FEEDBACK_COMMENTS", "next week"}, {"EMPLOYEE_ID", id(s.employeeA)},
                {"CALL_BACK_DATE", "2024-3-9 9:0:0"}, {"ASSIGNED_TO", id(s.managerA)}},
            as(s.memberA));
        // Contrast this with the contact of another group, which is answered with 403: here the
        // user can act on the reason by choosing again.
        QCOMPARE(answer.status, 200);
        QCOMPARE(answer.text(), reply);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM callbacks WHERE action IS NOT NULL")), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM callbacks"), 2);
    }

    void report_data()
    {
        QTest::addColumn<ServerFixture::Fields>("fields");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("one user, no range")
            << ServerFixture::Fields{{"USER_ID", "%M"}}
            << QStringList{"2024-3-1 9:0:0", "2024-3-5 9:7:3", "2024-3-5 23:0:0", "2024-3-9 9:0:0"};
        // An end at midnight stands for the whole of that day, so the callback at 23:00 on 5 March
        // is still included.
        QTest::newRow("one user, range") << ServerFixture::Fields{{"USER_ID", "%M"},
            {"START_DATE", "2024-3-2 0:0:0"}, {"END_DATE", "2024-3-5 0:0:0"}}
                                         << QStringList{"2024-3-5 9:7:3", "2024-3-5 23:0:0"};
        // An end with a time of day is an exact limit: the callback at 9:07:03 is in, and the one
        // at 23:00 on the same day is out.
        QTest::newRow("end with a time")
            << ServerFixture::Fields{{"USER_ID", "%M"}, {"END_DATE", "2024-3-5 9:7:3"}}
            << QStringList{"2024-3-1 9:0:0", "2024-3-5 9:7:3"};
        QTest::newRow("manager's team")
            << ServerFixture::Fields{{"RO_MANAGER", "%R"}, {"START_DATE", "2024-3-9 0:0:0"}}
            << QStringList{"2024-3-9 9:0:0"};
    }
    void report()
    {
        QFETCH(ServerFixture::Fields, fields);
        QFETCH(QStringList, dates);
        // With the fixture's callback of 5 March 9:07:03 these make the four dates of the first
        // row. They are inserted after it, so the expected order is by due time and not by age.
        for (const char *date : {"2024-03-01 09:00:00", "2024-03-05 23:00:00", "2024-03-09 09:00:00"})
            f.database().run(
                "INSERT INTO callbacks (group_id, employee_id, callback_date, assigned_to, action) "
                "VALUES (?, ?, ?, ?, 'No Answer')",
                {s.groupA, s.employeeA, QString(date), s.memberA});
        // Not in any report of memberA or the manager's team: another user's and an inactive one.
        f.database().run("INSERT INTO callbacks (group_id, employee_id, callback_date, assigned_to) VALUES "
                         "(?, ?, '2024-03-09 10:00:00', ?)",
            {s.groupA, s.employeeA, s.loneMemberA});
        // It belongs to memberA and lies inside the open-ended rows, so nothing but is_active = 0
        // keeps it out.
        f.database().run(
            "INSERT INTO callbacks (group_id, employee_id, callback_date, assigned_to, is_active) VALUES "
            "(?, ?, '2024-03-09 11:00:00', ?, 0)",
            {s.groupA, s.employeeA, s.memberA});
        // Puts the ids into the values. Rows without a placeholder, such as the dates, pass
        // through unchanged.
        for (auto &[k, v] : fields)
            v.replace("%M", id(s.memberA)).replace("%R", id(s.managerA));
        const auto reply = f.post("CallBacksReportService", fields, as(s.managerA));
        QCOMPARE(reply.status, 200);
        QStringList got;
        for (const Record &r : records(reply.body, "CALLBACK"))
            got.append(r["CALL_BACK_DATE"]);
        QCOMPARE(got, dates);
    }

    void reportPeriodIncludesBothEnds()
    {
        // One second on either side of both limits. Of these five, 9:00:00 and 17:00:01 must fall
        // out, while 9:00:01 and 17:00:00 lie exactly on the limits and must stay in.
        for (const char *date : {"2024-03-05 09:00:00", "2024-03-05 09:00:01", "2024-03-05 16:59:59",
                 "2024-03-05 17:00:00", "2024-03-05 17:00:01"})
            f.database().run("INSERT INTO callbacks (group_id, employee_id, callback_date, assigned_to) "
                             "VALUES (?, ?, ?, ?)",
                {s.groupA, s.employeeA, QString(date), s.memberA});
        const auto reply = f.post("CallBacksReportService",
            {{"USER_ID", id(s.memberA)}, {"START_DATE", "2024-3-5 9:0:1"}, {"END_DATE", "2024-3-5 17:0:0"}},
            as(s.memberA));
        QCOMPARE(reply.status, 200);
        QStringList got;
        for (const Record &r : records(reply.body, "CALLBACK"))
            got.append(r["CALL_BACK_DATE"]);
        // The fixture's callback A (9:07:03) lies inside as well.
        QCOMPARE(
            got, (QStringList{"2024-3-5 9:0:1", "2024-3-5 9:7:3", "2024-3-5 16:59:59", "2024-3-5 17:0:0"}));
        // Bad dates are refused, not read as "no limit".
        QCOMPARE(f.post("CallBacksReportService", {{"USER_ID", id(s.memberA)}, {"START_DATE", "soon"}},
                      as(s.memberA))
                     .status,
            400);
        // A report covers one user or one manager's team. Both keys together are refused even
        // though this manager may ask for each by itself.
        QCOMPARE(f.post("CallBacksReportService",
                      {{"USER_ID", id(s.memberA)}, {"RO_MANAGER", id(s.managerA)}}, as(s.managerA))
                     .status,
            400);
    }

    void teamReportLeavesOutTheManagersOwnCalls()
    {
        // The fixture's callback A is memberA's; one more for the manager and one answered by memberA.
        f.database().run("INSERT INTO callbacks (group_id, employee_id, callback_date, assigned_to, action) "
                         "VALUES (?, ?, '2024-03-05 10:00:00', ?, 'Signed Agreement')",
            {s.groupA, s.employeeA, s.managerA});
        f.database().run("INSERT INTO callbacks (group_id, employee_id, callback_date, assigned_to, action) "
                         "VALUES (?, ?, '2024-03-05 11:00:00', ?, 'No Answer')",
            {s.groupA, s.employeeA, s.memberA});
        // Gives each callback as "assignee/action". An open callback has no ACTION element, and
        // the missing key reads as an empty text, so it ends in a bare slash.
        auto assignees = [this](const ServerFixture::Fields &fields, qint64 asker) {
            const auto reply = f.post("CallBacksReportService", fields, as(asker));
            QStringList out;
            for (const Record &r : records(reply.body, "CALLBACK"))
                out.append(r["ASSIGNED_TO"] + "/" + r["ACTION"]);
            return out;
        };
        const QString member = id(s.memberA);
        // The manager's own call at 10:00 lies between these two in time, so leaving it out cannot
        // be an effect of the order or of a date limit.
        QCOMPARE(assignees({{"RO_MANAGER", id(s.managerA)}}, s.managerA),
            (QStringList{member + "/", member + "/No Answer"}));
        // What the counting reads, and which callback and whose it is; no more.
        const QList<Record> team
            = records(f.post("CallBacksReportService", {{"RO_MANAGER", id(s.managerA)}}, as(s.managerA)).body,
                "CALLBACK");
        // keys() returns the names in sorted order, not in the order of the reply. Comparing the
        // complete list also fails when an element is added; an open callback has three elements
        // and an answered one a fourth, ACTION.
        QCOMPARE(team[0].keys(), (QStringList{"ASSIGNED_TO", "CALLBACK_DETAILS_ID", "CALL_BACK_DATE"}));
        QCOMPARE(team[0]["CALLBACK_DETAILS_ID"], id(s.callbackA));
        QCOMPARE(
            team[1].keys(), (QStringList{"ACTION", "ASSIGNED_TO", "CALLBACK_DETAILS_ID", "CALL_BACK_DATE"}));
        // The manager's own calls are still to be had, by asking for the manager as a single user.
        QCOMPARE(assignees({{"USER_ID", id(s.managerA)}}, s.managerA),
            (QStringList{id(s.managerA) + "/Signed Agreement"}));
        // An admin may ask for any manager's team.
        QCOMPARE(assignees({{"RO_MANAGER", id(s.managerA)}}, s.adminA).size(), 2);
    }

    void reportOutsideOnesTeamIsRefused_data()
    {
        // The asker and the target are names because the ids do not exist yet when the rows are
        // built. The map in the test turns them into ids.
        QTest::addColumn<QString>("asker");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("status");
        QTest::newRow("manager on a user of another team") << "manager"
                                                           << "USER_ID"
                                                           << "lone" << 403;
        QTest::newRow("manager on a user of another group") << "manager"
                                                            << "USER_ID"
                                                            << "adminB" << 403;
        // adminA is the manager above managerA. Reporting to someone does not open that person's
        // team report.
        QTest::newRow("manager on another's team") << "manager"
                                                   << "RO_MANAGER"
                                                   << "admin" << 403;
        // The rights run downwards only: a member may report on themselves but not on the person
        // they report to.
        QTest::newRow("member on their manager") << "member"
                                                 << "USER_ID"
                                                 << "manager" << 403;
        QTest::newRow("member on another member") << "member"
                                                  << "USER_ID"
                                                  << "lone" << 403;
        QTest::newRow("member on their manager's team") << "member"
                                                        << "RO_MANAGER"
                                                        << "manager" << 403;
        QTest::newRow("manager on a team member") << "manager"
                                                  << "USER_ID"
                                                  << "member" << 200;
        // loneMemberA reports to nobody, so the admin's right covers the whole group and not just
        // a team. The manager is refused the same user in the first row.
        QTest::newRow("admin on anyone of the group") << "admin"
                                                      << "USER_ID"
                                                      << "lone" << 200;
    }
    void reportOutsideOnesTeamIsRefused()
    {
        QFETCH(QString, asker);
        QFETCH(QString, key);
        QFETCH(QString, target);
        QFETCH(int, status);
        const QHash<QString, qint64> users{{"admin", s.adminA}, {"manager", s.managerA},
            {"member", s.memberA}, {"lone", s.loneMemberA}, {"adminB", s.adminB}};
        const auto reply = f.post("CallBacksReportService", {{key, id(users[target])}}, as(users[asker]));
        QCOMPARE(reply.status, status);
        // For a permitted report the root element is enough, so a user without callbacks passes as
        // well. A refusal must not contain a single CALLBACK element or any key with that word.
        if (status == 200)
            QVERIFY(reply.body.contains("<CallBacks"));
        else
            QVERIFY(!reply.body.contains("CALLBACK"));
    }

    void helpPage()
    {
        // Fetched with GET and without a session, so the guide can be read before signing in.
        const auto reply = f.request("GET", "/help", {}, {});
        QCOMPARE(reply.status, 200);
        QCOMPARE(reply.contentType, QByteArray("text/html; charset=utf-8"));
        QVERIFY(reply.body.contains("<h1>Velquor user guide</h1>"));
    }
};

// Creates the application without a graphical part, so the tests run on a machine without a
// display. The generated file is included after the class because the class with Q_OBJECT is
// declared in this source file and not in a header.
QTEST_GUILESS_MAIN(ServerOperations)
#include "tst_server_operations.moc"
