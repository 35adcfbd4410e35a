/*
 * Checks the record types that carry users, companies, contacts, products and callbacks: their
 * field names and order, defaults, change signals, copying, and how they are read from server
 * replies. Much of it walks the Qt properties of a record, so a newly added property is covered by
 * several tests without being named in them. Reading is tested on two kinds of ReplyValue: trees
 * built by element(), and items decoded from XML bytes, which must give the same records. Data
 * functions supply record, key, text and expected value, and readerFor() turns the record name
 * into the matching reader.
 */
#include "security/vo/GroupVo.h"
#include "security/vo/UserVO.h"
#include "services/ReplyDecoder.h"
#include "services/ReplyValue.h"
#include "support/BuiltReply.h"
#include "view/reporting/ReportVo.h"
#include "vo/CallBackVo.h"
#include "vo/CompanyVo.h"
#include "vo/EmployeeVo.h"
#include "vo/ProductVo.h"
#include "vo/UserVo.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <vector>

namespace {
using Fields = QList<std::pair<QString, QString>>;

// Members are added in the given order and every value is text, as in a reply; turning text into
// numbers, dates and flags is left to the record readers under test.
ReplyValue element(const Fields &fields)
{
    ReplyValue e = ReplyValue::makeRecord();
    for (const auto &[key, text] : fields)
        e.addMember(key, ReplyValue::fromText(text));
    return e;
}

using Reader = std::function<std::shared_ptr<QObject>(const ReplyValue &)>;

// Wraps the differently typed fromReply() functions in one signature, so a data row can pick its
// reader by name. A name without a branch ends in the callback reader; a new record type therefore
// needs its own branch, or its rows are read as callbacks.
Reader readerFor(const QString &record)
{
    if (record == u"UserVO")
        return [](const ReplyValue &e) { return std::shared_ptr<QObject>(UserVO::fromReply(e)); };
    if (record == u"login")
        return [](const ReplyValue &e) { return std::shared_ptr<QObject>(UserVO::fromLoginReply(e)); };
    if (record == u"CompanyVo")
        return [](const ReplyValue &e) { return std::shared_ptr<QObject>(CompanyVo::fromReply(e)); };
    if (record == u"EmployeeVo")
        return [](const ReplyValue &e) { return std::shared_ptr<QObject>(EmployeeVo::fromReply(e)); };
    if (record == u"ProductVo")
        return [](const ReplyValue &e) { return std::shared_ptr<QObject>(ProductVo::fromReply(e)); };
    return [](const ReplyValue &e) { return std::shared_ptr<QObject>(CallBackVo::fromReply(e)); };
}

// Each call builds new records, so a test may change them freely. Only types with change signals
// belong here; the plain records have a test of their own.
QList<std::shared_ptr<QObject>> observableRecords()
{
    return {std::make_shared<UserVO>(), std::make_shared<CompanyVo>(), std::make_shared<EmployeeVo>(),
        std::make_shared<ProductVo>(), std::make_shared<CallBackVo>()};
}

// Null and empty texts, like NaN, compare unequal to everything a plain == would say.
bool same(const QVariant &actual, const QVariant &expected)
{
    // QString's == holds a null text equal to an empty one, so the null state is compared on its
    // own. Otherwise a reader giving "" for an absent key would pass where no text at all is
    // expected.
    if (expected.typeId() == QMetaType::QString) {
        return actual.typeId() == QMetaType::QString
            && actual.toString().isNull() == expected.toString().isNull()
            && actual.toString() == expected.toString();
    }
    // NaN is unequal to itself, so an expected "no price" is met by any NaN.
    if (expected.typeId() == QMetaType::Double && std::isnan(expected.toDouble()))
        return std::isnan(actual.toDouble());
    return actual == expected;
}
} // namespace

// Qt Test joins a test to its table by name: it runs readsByTypeRule_data() first and then
// readsByTypeRule() once per row. Renaming one of a pair means renaming the other.
class RecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldsInTheirOrder_data();
    void fieldsInTheirOrder();
    void newRecordsHoldTheDefaults();
    void plainRecordsHoldTheDefaults();
    void everyFieldNotifiesOnlyOnARealChange();
    void noneAndEmptyTextDiffer();

    void readsEachKeyIntoItsField_data();
    void readsEachKeyIntoItsField();
    void readsByTypeRule_data();
    void readsByTypeRule();
    void readsKeysInAnyOrder();
    void passwordAndLoginAuditTimesAreNotKept();
    void repeatedElementsGiveOneRecordEach();
    void decodedRepliesReadAsTheirTree_data();
    void decodedRepliesReadAsTheirTree();
    void callbackCopyTakesEveryFieldAndLeavesTheOriginal();
    void callbackFieldsReadLaterOutliveTheirReply_data();
    void callbackFieldsReadLaterOutliveTheirReply();
};

// Gives for each record type the full list of its fields in order of declaration. Adding a
// property to one of these types means adding its name here at the same position.
void RecordsTest::fieldsInTheirOrder_data()
{
    QTest::addColumn<const QMetaObject *>("meta");
    QTest::addColumn<QByteArrayList>("fields");

    QTest::newRow("UserVO") << &UserVO::staticMetaObject
                            << QByteArrayList{"userID", "name", "userName", "password", "email", "role",
                                   "phone_no", "groupID", "reportManger", "isActive", "createdBy",
                                   "createdOn", "modifiedBy", "modifiedOn"};
    QTest::newRow("ProductVo") << &ProductVo::staticMetaObject
                               << QByteArrayList{"productID", "product_name", "description", "comments",
                                      "group_id", "isOpenForSale", "pricePerUnit", "isActive", "createdBy",
                                      "createdOn", "modifiedBy", "modifiedOn"};
    QTest::newRow("EmployeeVo") << &EmployeeVo::staticMetaObject
                                << QByteArrayList{"employeeID", "name", "email", "phoneNo", "company_id",
                                       "position", "isActive", "createdBy", "createdOn", "modifiedBy",
                                       "modifiedOn", "isDND_Active"};
    QTest::newRow("CompanyVo") << &CompanyVo::staticMetaObject
                               << QByteArrayList{"companyID", "companyName", "company_address", "website",
                                      "registrationNo", "country", "primaryEmail", "primaryPhone", "category",
                                      "groupID", "isActive", "createdBy", "createdOn", "modifiedBy",
                                      "modifiedOn"};
    QTest::newRow("CallBackVo") << &CallBackVo::staticMetaObject
                                << QByteArrayList{"callBackID", "user_id", "employee_id", "callbackdate",
                                       "potential", "action", "details", "product_id", "comment",
                                       "assignedTo", "assignedOn", "isActive", "createdBy", "createdOn",
                                       "modifiedBy", "modifiedOn", "status"};
    QTest::newRow("GroupVo") << &GroupVo::staticMetaObject
                             << QByteArrayList{"group_id", "groupName", "owner", "companyName",
                                    "primaryEMail", "contactNo", "website", "isActive", "createdBy",
                                    "createdOn", "modifiedBy", "modifiedOn"};
    QTest::newRow("ReportVo") << &ReportVo::staticMetaObject
                              << QByteArrayList{"actionType", "callbackdate", "noOfActionType"};
    QTest::newRow("UserVo") << &UserVo::staticMetaObject
                            << QByteArrayList{"username", "password", "role", "email", "name"};
}

// The names travel letter for letter (screens and forms copy records field by field by
// name), so a renamed, lost or moved field shows here.
void RecordsTest::fieldsInTheirOrder()
{
    QFETCH(const QMetaObject *, meta);
    QFETCH(QByteArrayList, fields);
    QByteArrayList actual;
    // Starting at propertyOffset() leaves out what the type inherits, such as objectName from
    // QObject.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        actual.append(meta->property(i).name());
    QCOMPARE(actual, fields);
}

void RecordsTest::newRecordsHoldTheDefaults()
{
    for (const auto &record : observableRecords()) {
        const QMetaObject *meta = record->metaObject();
        // The expected default depends only on the property's type: 0, false, null text, invalid
        // date, and NaN for a double, so that "no price" can be told from a price of 0.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            const QVariant v = p.read(record.get());
            // Names class and field in the failure message, since one loop covers every field of
            // all the types.
            const QByteArray where = QByteArray(meta->className()) + "::" + p.name();
            switch (p.typeId()) {
            case QMetaType::Int:
                QVERIFY2(v.toInt() == 0, where);
                break;
            case QMetaType::Double:
                QVERIFY2(std::isnan(v.toDouble()), where);
                break;
            case QMetaType::Bool:
                QVERIFY2(!v.toBool(), where);
                break;
            case QMetaType::QString:
                QVERIFY2(v.toString().isNull(), where);
                break;
            case QMetaType::QDateTime:
                QVERIFY2(!v.toDateTime().isValid(), where);
                break;
            default:
                // A property of a type not listed above has no agreed default and fails here until
                // a case is added.
                QFAIL("field of an unexpected type: " + where);
            }
        }
    }
}

// These types keep their fields as plain members without signals, so they are read directly and
// not through the property loop used for the observable ones.
void RecordsTest::plainRecordsHoldTheDefaults()
{
    const GroupVo group;
    QCOMPARE(group.group_id, 0);
    QVERIFY(!group.isActive);
    QVERIFY(group.groupName.isNull());
    QVERIFY(!group.createdOn.isValid());
    const ReportVo row;
    QVERIFY(row.actionType.isNull());
    QCOMPARE(row.noOfActionType, 0);
    const UserVo user;
    QVERIFY(user.username.isNull() && user.password.isNull() && user.name.isNull());
    // The plain records are readable by field name as well.
    QCOMPARE(ReportVo::staticMetaObject.property(ReportVo::staticMetaObject.indexOfProperty("noOfActionType"))
                 .readOnGadget(&row),
        QVariant(0));
}

void RecordsTest::everyFieldNotifiesOnlyOnARealChange()
{
    for (const auto &record : observableRecords()) {
        // One spy per property, all in place before the first write. Spy number j belongs to the
        // property at propertyOffset() + j, and the check at the end of the loop relies on that
        // order.
        const QMetaObject *meta = record->metaObject();
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
            spies.push_back(std::make_unique<QSignalSpy>(record.get(), meta->property(i).notifySignal()));

        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty p = meta->property(i);
            const QByteArray where = QByteArray(meta->className()) + "::" + p.name();
            // Each value must differ from the default of its type, or the write would be no change
            // and the expected signal would not come.
            QVariant value;
            switch (p.typeId()) {
            case QMetaType::Int:
                value = 7;
                break;
            case QMetaType::Double:
                value = 2.5;
                break;
            case QMetaType::Bool:
                value = true;
                break;
            case QMetaType::QString:
                value = QString(QStringLiteral("x"));
                break;
            // Dates are the one remaining type, as newRecordsHoldTheDefaults() rejects any other.
            default:
                value = QDateTime(QDate(2013, 3, 5), QTime(9, 5));
            }
            // Setting the default again is no change (NaN price, none text, invalid date included).
            QVERIFY2(p.write(record.get(), p.read(record.get())), where);
            // The first of these two writes must send the signal, the second must not, as the
            // value is already held.
            QVERIFY2(p.write(record.get(), value), where);
            QVERIFY2(p.write(record.get(), value), where);
            QVERIFY2(same(p.read(record.get()), value), where);
            // Exactly this field's own signal fired, once.
            for (int j = 0; j < int(spies.size()); ++j) {
                // The spies are not cleared between fields, so the counts add up. After the third
                // field (i - offset = 2), spies 0, 1 and 2 must stand at 1 and the rest at 0. A
                // setter that also fired a later field's signal would break this at once.
                const int expected = j <= i - meta->propertyOffset() ? 1 : 0;
                QVERIFY2(spies[j]->count() == expected,
                    where + " and " + meta->property(meta->propertyOffset() + j).name());
            }
        }
    }
}

void RecordsTest::noneAndEmptyTextDiffer()
{
    // Going from none to "" and back to none are two real changes, though QString's == sees no
    // difference. A setter that compared with == alone would send no signal here.
    CallBackVo callback;
    QSignalSpy spy(&callback, &CallBackVo::actionChanged);
    callback.setAction(QStringLiteral(""));
    QCOMPARE(spy.count(), 1);
    QVERIFY(!callback.action().isNull());
    callback.setAction(QString());
    QCOMPARE(spy.count(), 2);
    QVERIFY(callback.action().isNull());
}

// One row for each key that a reader takes from a reply, with the field it must end up in.
// PASSWORD has no row, because it is not kept; passwordAndLoginAuditTimesAreNotKept() covers it.
void RecordsTest::readsEachKeyIntoItsField_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QVariant>("expected");

    const QDateTime march5(QDate(2013, 3, 5), QTime(9, 5, 0));
    // The wire form has no leading zeros in month, day or time.
    const QString wire = QStringLiteral("2013-3-5 9:5:0");
    // When text is left null, the wire text is derived from the expected value. It has to be given
    // where the two are written differently, as for a date, or for a flag sent as "0".
    struct Row
    {
        const char *record, *key, *field;
        QVariant expected;
        QString text;
    };
    // Each expected value differs from what the reader gives when the key is absent, or a key that
    // was ignored would go unnoticed. That is why isDND_Active and isOpenForSale expect false:
    // without their keys they read as true.
    const QList<Row> rows = {
        {"UserVO", "ID", "userID", 11, {}},
        {"UserVO", "NAME", "name", QStringLiteral("Ann"), {}},
        {"UserVO", "USER_NAME", "userName", QStringLiteral("ann1"), {}},
        {"UserVO", "EMAIL", "email", QStringLiteral("ann@example.org"), {}},
        {"UserVO", "ROLE", "role", QStringLiteral("TEAM MEMBER"), {}},
        {"UserVO", "PHONE_NO", "phone_no", QStringLiteral("+4912"), {}},
        {"UserVO", "GROUP_ID", "groupID", 3, {}},
        {"UserVO", "REPORTING_MANAGER_ID", "reportManger", 9, {}},
        {"UserVO", "IS_ACTIVE", "isActive", true, QStringLiteral("true")},
        {"UserVO", "CREATED_BY", "createdBy", 4, {}},
        {"UserVO", "CREATED_ON", "createdOn", march5, wire},
        {"UserVO", "MODIFIED_BY", "modifiedBy", 5, {}},
        {"UserVO", "MODIFIED_ON", "modifiedOn", march5, wire},
        {"CompanyVo", "COMPANY_ID", "companyID", 21, {}},
        {"CompanyVo", "COMPANY_NAME", "companyName", QStringLiteral("Acme"), {}},
        {"CompanyVo", "ADDRESS", "company_address", QStringLiteral("1 Road"), {}},
        {"CompanyVo", "WEBSITE", "website", QStringLiteral("acme.example"), {}},
        {"CompanyVo", "REGISTRATION_NO", "registrationNo", QStringLiteral("R-1"), {}},
        {"CompanyVo", "COUNTRY", "country", QStringLiteral("India"), {}},
        {"CompanyVo", "PRIMARY_EMAIL", "primaryEmail", QStringLiteral("a@acme.example"), {}},
        {"CompanyVo", "PRIMARY_PHONE", "primaryPhone", QStringLiteral("123"), {}},
        {"CompanyVo", "CATEGORY", "category", QStringLiteral("BPO/ITES"), {}},
        {"CompanyVo", "GROUP_ID", "groupID", 3, {}},
        {"CompanyVo", "IS_ACTIVE", "isActive", true, QStringLiteral("true")},
        {"CompanyVo", "CREATED_BY", "createdBy", 4, {}},
        {"CompanyVo", "CREATED_ON", "createdOn", march5, wire},
        {"CompanyVo", "MODIFIED_BY", "modifiedBy", 5, {}},
        {"CompanyVo", "MODIFIED_ON", "modifiedOn", march5, wire},
        {"EmployeeVo", "EMPLOYEE_ID", "employeeID", 31, {}},
        {"EmployeeVo", "NAME", "name", QStringLiteral("Raj"), {}},
        {"EmployeeVo", "EMAIL", "email", QStringLiteral("raj@example.org"), {}},
        {"EmployeeVo", "PHONE_NO", "phoneNo", QStringLiteral("555"), {}},
        {"EmployeeVo", "COMPANY_ID", "company_id", 21, {}},
        {"EmployeeVo", "POSITION", "position", QStringLiteral("CTO"), {}},
        {"EmployeeVo", "IS_ACTIVE", "isActive", true, QStringLiteral("true")},
        {"EmployeeVo", "CREATED_BY", "createdBy", 4, {}},
        {"EmployeeVo", "CREATED_ON", "createdOn", march5, wire},
        {"EmployeeVo", "MODIFIED_BY", "modifiedBy", 5, {}},
        {"EmployeeVo", "MODIFIED_ON", "modifiedOn", march5, wire},
        {"EmployeeVo", "IS_DND_ACTIVE", "isDND_Active", false, QStringLiteral("0")},
        {"ProductVo", "PRODUCT_ID", "productID", 41, {}},
        {"ProductVo", "PRODUCT_NAME", "product_name", QStringLiteral("Tea"), {}},
        {"ProductVo", "DESCRIPTION", "description", QStringLiteral("Green"), {}},
        {"ProductVo", "COMMENTS", "comments", QStringLiteral("fresh"), {}},
        {"ProductVo", "GROUP_ID", "group_id", 3, {}},
        {"ProductVo", "IS_OPEN_FOR_SALE", "isOpenForSale", false, QStringLiteral("0")},
        {"ProductVo", "PRICE_PER_UNIT_KG", "pricePerUnit", 12.5, QStringLiteral("12.5")},
        {"ProductVo", "IS_ACTIVE", "isActive", true, QStringLiteral("true")},
        {"ProductVo", "CREATED_BY", "createdBy", 4, {}},
        {"ProductVo", "CREATED_ON", "createdOn", march5, wire},
        {"ProductVo", "MODIFIED_BY", "modifiedBy", 5, {}},
        {"ProductVo", "MODIFIED_ON", "modifiedOn", march5, wire},
        {"CallBackVo", "CALLBACK_DETAILS_ID", "callBackID", 51, {}},
        {"CallBackVo", "EMPLOYEE_ID", "employee_id", 31, {}},
        {"CallBackVo", "CALL_BACK_DATE", "callbackdate", march5, wire},
        {"CallBackVo", "POTENTIAL", "potential", 4, {}},
        {"CallBackVo", "ACTION", "action", QStringLiteral("No Answer"), {}},
        {"CallBackVo", "DETAILS", "details", QStringLiteral("call at noon"), {}},
        {"CallBackVo", "PRODUCT_ID", "product_id", 41, {}},
        {"CallBackVo", "COMMENTS", "comment", QStringLiteral("keen"), {}},
        {"CallBackVo", "ASSIGNED_TO", "assignedTo", 11, {}},
        {"CallBackVo", "ASSIGNED_ON", "assignedOn", march5, wire},
        {"CallBackVo", "USER_ID", "user_id", 12, {}},
        {"CallBackVo", "IS_ACTIVE", "isActive", true, QStringLiteral("true")},
        {"CallBackVo", "CREATED_BY", "createdBy", 4, {}},
        {"CallBackVo", "CREATED_ON", "createdOn", march5, wire},
        {"CallBackVo", "MODIFIED_BY", "modifiedBy", 5, {}},
        {"CallBackVo", "MODIFIED_ON", "modifiedOn", march5, wire},
    };
    for (const Row &r : rows) {
        // With a null text, 11 becomes "11" and a string stays as it is. With a date, the given
        // text "2013-3-5 9:5:0" is used.
        const QString text = r.text.isNull() ? r.expected.toString() : r.text;
        QTest::addRow("%s %s", r.record, r.key) << QString::fromLatin1(r.record) << QString::fromLatin1(r.key)
                                                << text << QByteArray(r.field) << r.expected;
    }
}

// Each key lands in its own field and nowhere else: the element carries the key among
// unrelated ones, and every other field keeps its default.
void RecordsTest::readsEachKeyIntoItsField()
{
    QFETCH(QString, record);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    QFETCH(QVariant, expected);

    // The rows name the reader as text, so one test body serves all record types.
    const Reader read = readerFor(record);
    // The yardstick for the untouched fields is a record read from an element without the key, not
    // a newly made one. The two differ: isDND_Active is false in a new contact but true in one
    // read without IS_DND_ACTIVE.
    const auto blank = read(element({{QStringLiteral("UNRELATED"), QStringLiteral("1")}}));
    const auto vo = read(element({{QStringLiteral("OTHER"), QStringLiteral("x")}, {key, text},
        {QStringLiteral("UNRELATED"), QStringLiteral("1")}}));
    const QMetaObject *meta = vo->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        // Only the field named by the row may hold the row's value; the others must equal the
        // blank record's, which catches a key that also leaks into a neighbouring field.
        const QVariant want = field == p.name() ? expected : p.read(blank.get());
        QVERIFY2(same(p.read(vo.get()), want), p.name());
    }
}

// Sets out how each kind of text is read: whole numbers, prices, plain text, the two kinds of
// flag, and dates. One key stands for each kind, as the other keys are covered by
// readsEachKeyIntoItsField().
void RecordsTest::readsByTypeRule_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("text"); // an invalid QVariant: the key is absent
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QVariant>("expected");

    // A QVariant and not a QString, because three cases must be kept apart: no key at all, a key
    // with empty text, and a key with some text.
    const QVariant absent;
    const double nan = std::nan("");
    // Converts the plain literals into the column types, so that the rows below stay one line of
    // rule each.
    auto row = [](const char *name, const char *record, const char *key, QVariant text, const char *field,
                   QVariant expected) {
        QTest::newRow(name) << QString::fromLatin1(record) << QString::fromLatin1(key) << text
                            << QByteArray(field) << expected;
    };
    row("int plain", "CallBackVo", "POTENTIAL", QStringLiteral("12"), "potential", 12);
    row("int leading zeros", "CallBackVo", "POTENTIAL", QStringLiteral("007"), "potential", 7);
    // The fraction is dropped, not rounded: 12.9 gives 12.
    row("int fraction cut", "CallBackVo", "POTENTIAL", QStringLiteral("12.9"), "potential", 12);
    // -3.7 gives -3; rounding down would give -4.
    row("int negative fraction cut toward zero", "CallBackVo", "POTENTIAL", QStringLiteral("-3.7"),
        "potential", -3);
    row("int empty", "CallBackVo", "POTENTIAL", QStringLiteral(""), "potential", 0);
    row("int absent", "CallBackVo", "POTENTIAL", absent, "potential", 0);
    row("int letters", "CallBackVo", "POTENTIAL", QStringLiteral("abc"), "potential", 0);
    // 99999999999 is above the largest 32-bit value, 2147483647. The result is 0, neither a
    // wrapped number nor the limit.
    row("int beyond 32 bits", "CallBackVo", "POTENTIAL", QStringLiteral("99999999999"), "potential", 0);
    row("price half", "ProductVo", "PRICE_PER_UNIT_KG", QStringLiteral("0.5"), "pricePerUnit", 0.5);
    // For a price, empty text and a missing key mean different things: the first is a price of 0,
    // the second is no price (NaN). A whole number gives 0 for both.
    row("price empty", "ProductVo", "PRICE_PER_UNIT_KG", QStringLiteral(""), "pricePerUnit", 0.0);
    row("price absent", "ProductVo", "PRICE_PER_UNIT_KG", absent, "pricePerUnit", nan);
    row("price letters", "ProductVo", "PRICE_PER_UNIT_KG", QStringLiteral("cheap"), "pricePerUnit", nan);
    // "inf" could be parsed as a double, but an infinite price counts as no price.
    row("price infinite", "ProductVo", "PRICE_PER_UNIT_KG", QStringLiteral("inf"), "pricePerUnit", nan);
    row("text absent is none", "CallBackVo", "ACTION", absent, "action", QString());
    row("text empty stays empty", "CallBackVo", "ACTION", QStringLiteral(""), "action", QStringLiteral(""));
    // Blanks at the ends and doubled blanks inside are part of the text and must not be trimmed.
    row("text kept unchanged", "CallBackVo", "DETAILS", QStringLiteral("  two  blanks "), "details",
        QStringLiteral("  two  blanks "));
    // This flag is true just for "true" and "1". The absent, empty and "TRUE" rows all give false,
    // so the comparison depends on letter case.
    row("active true", "CompanyVo", "IS_ACTIVE", QStringLiteral("true"), "isActive", true);
    row("active false", "CompanyVo", "IS_ACTIVE", QStringLiteral("false"), "isActive", false);
    row("active absent", "CompanyVo", "IS_ACTIVE", absent, "isActive", false);
    row("active empty", "CompanyVo", "IS_ACTIVE", QStringLiteral(""), "isActive", false);
    row("active 1", "CompanyVo", "IS_ACTIVE", QStringLiteral("1"), "isActive", true);
    row("active 0", "CompanyVo", "IS_ACTIVE", QStringLiteral("0"), "isActive", false);
    row("active other letter case", "CompanyVo", "IS_ACTIVE", QStringLiteral("TRUE"), "isActive", false);
    // This flag works the other way round: of these texts only "0" turns it off. An absent key,
    // empty text and even "false" leave it on, so the two flag rules must not be merged.
    row("dnd 0", "EmployeeVo", "IS_DND_ACTIVE", QStringLiteral("0"), "isDND_Active", false);
    row("dnd 1", "EmployeeVo", "IS_DND_ACTIVE", QStringLiteral("1"), "isDND_Active", true);
    row("dnd absent", "EmployeeVo", "IS_DND_ACTIVE", absent, "isDND_Active", true);
    row("dnd empty", "EmployeeVo", "IS_DND_ACTIVE", QStringLiteral(""), "isDND_Active", true);
    row("dnd false text", "EmployeeVo", "IS_DND_ACTIVE", QStringLiteral("false"), "isDND_Active", true);
    // The for-sale flag follows the same rule as the one above: on without its key, off for "0".
    row("for sale absent", "ProductVo", "IS_OPEN_FOR_SALE", absent, "isOpenForSale", true);
    row("for sale 0", "ProductVo", "IS_OPEN_FOR_SALE", QStringLiteral("0"), "isOpenForSale", false);
    // Leading zeros are accepted too, although the other rows' wire form has none.
    row("date leading zeros", "CallBackVo", "CALL_BACK_DATE", QStringLiteral("2013-02-05 09:05:00"),
        "callbackdate", QDateTime(QDate(2013, 2, 5), QTime(9, 5)));
    // A date alone is not enough: with no time part the field stays invalid and does not become
    // midnight.
    row("date without time", "CallBackVo", "CALL_BACK_DATE", QStringLiteral("2013-02-15"), "callbackdate",
        QDateTime());
    row("date absent", "CallBackVo", "CALL_BACK_DATE", absent, "callbackdate", QDateTime());
    row("date empty", "CallBackVo", "CALL_BACK_DATE", QStringLiteral(""), "callbackdate", QDateTime());
}

void RecordsTest::readsByTypeRule()
{
    QFETCH(QString, record);
    QFETCH(QString, key);
    QFETCH(QVariant, text);
    QFETCH(QByteArray, field);
    QFETCH(QVariant, expected);

    // The unrelated member is there in each case, so a row with an absent key still reads from an
    // element that has content.
    Fields fields = {{QStringLiteral("UNRELATED"), QStringLiteral("1")}};
    if (text.isValid())
        fields.append({key, text.toString()});
    const auto vo = readerFor(record)(element(fields));
    // Read by property name, which gives the value in the field's own type, as same() needs for
    // telling text, NaN and the rest apart.
    const QVariant actual = vo->property(field.constData());
    QVERIFY2(same(actual, expected), qPrintable(actual.toString()));
}

void RecordsTest::readsKeysInAnyOrder()
{
    const Fields inOrder = {{QStringLiteral("CALLBACK_DETAILS_ID"), QStringLiteral("5")},
        {QStringLiteral("EMPLOYEE_ID"), QStringLiteral("6")},
        {QStringLiteral("ACTION"), QStringLiteral("No Answer")},
        {QStringLiteral("ASSIGNED_TO"), QStringLiteral("7")},
        {QStringLiteral("IS_ACTIVE"), QStringLiteral("true")}};
    // The same members from last to first. A reader that expected keys in their usual sequence
    // would pass the first round and lose fields in this one.
    Fields reversed(inOrder.rbegin(), inOrder.rend());
    for (const Fields &fields : {inOrder, reversed}) {
        const auto vo = CallBackVo::fromReply(element(fields));
        QCOMPARE(vo->callBackID(), 5);
        QCOMPARE(vo->employee_id(), 6);
        QCOMPARE(vo->action(), QStringLiteral("No Answer"));
        QCOMPARE(vo->assignedTo(), 7);
        QVERIFY(vo->isActive());
    }
}

// Reads one element in both ways. The listing reader takes the creation and change dates; the
// login reader leaves them invalid but still takes the identifier and createdBy. Neither keeps the
// password the element carries, so it does not linger in a record.
void RecordsTest::passwordAndLoginAuditTimesAreNotKept()
{
    const ReplyValue e = element(
        {{QStringLiteral("ID"), QStringLiteral("8")}, {QStringLiteral("PASSWORD"), QStringLiteral("secret")},
            {QStringLiteral("CREATED_BY"), QStringLiteral("1")},
            {QStringLiteral("CREATED_ON"), QStringLiteral("2013-3-5 9:5:0")},
            {QStringLiteral("MODIFIED_ON"), QStringLiteral("2013-3-6 9:5:0")}});
    const auto listed = UserVO::fromReply(e);
    QVERIFY(listed->password().isNull());
    QCOMPARE(listed->createdOn(), QDateTime(QDate(2013, 3, 5), QTime(9, 5)));
    QCOMPARE(listed->modifiedOn(), QDateTime(QDate(2013, 3, 6), QTime(9, 5)));

    // The same element as above, so the missing dates come from the login reader and not from the
    // data.
    const auto signedIn = UserVO::fromLoginReply(e);
    QCOMPARE(signedIn->userID(), 8);
    QCOMPARE(signedIn->createdBy(), 1);
    QVERIFY(signedIn->password().isNull());
    QVERIFY(!signedIn->createdOn().isValid());
    QVERIFY(!signedIn->modifiedOn().isValid());
}

// Repeated keys in a reply are gathered under one name. One element must come out of items() as a
// list of one, just as three come out as three, so callers need no special case for a single
// record.
void RecordsTest::repeatedElementsGiveOneRecordEach()
{
    for (int n : {1, 3}) {
        ReplyValue data = ReplyValue::makeRecord();
        // With n = 3 the identifiers are 10, 20 and 30, and they must come back in that order.
        for (int i = 1; i <= n; ++i)
            data.addMember(
                QStringLiteral("User"), element({{QStringLiteral("ID"), QString::number(i * 10)}}));
        QList<int> ids;
        for (const ReplyValue &item : data[u"User"].items())
            ids.append(UserVO::fromReply(item)->userID());
        QList<int> expected;
        for (int i = 1; i <= n; ++i)
            expected.append(i * 10);
        QCOMPARE(ids, expected);
    }
}

// Records read from a decoded reply take the fast paths (numbers and dates from the bytes);
// they must read exactly what the tree of the same reply gives.
void RecordsTest::decodedRepliesReadAsTheirTree_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("element");

    // A template with numbered places for the seven texts that a row supplies, in the order
    // identifier, contact, due date, potential, action, details, active flag.
    const QByteArray callback = "<CALLBACK_DETAILS_ID>%1</CALLBACK_DETAILS_ID><EMPLOYEE_ID>%2</EMPLOYEE_ID>"
                                "<CALL_BACK_DATE>%3</CALL_BACK_DATE><POTENTIAL>%4</POTENTIAL>"
                                "<ACTION>%5</ACTION><DETAILS>%6</DETAILS><IS_ACTIVE>%7</IS_ACTIVE>";
    auto row = [&](const char *name, QList<QByteArray> texts) {
        QByteArray e = callback;
        // The places are filled one after another, so a text must not itself contain a later mark
        // such as "%5", or that would be replaced in turn.
        for (int i = 0; i < texts.size(); ++i)
            e.replace("%" + QByteArray::number(i + 1), texts[i]);
        QTest::newRow(name) << QStringLiteral("CallBackVo") << e;
    };
    row("plain", {"17", "4", "2024-3-5 9:7:3", "2", "No Answer", "Ask again", "true"});
    // Leading zeros and signs still form whole numbers, and the padded date is the same format
    // with zeros added.
    row("padded numbers and dates", {"007", "-12", "2013-02-05 09:05:00", "+3", "", "", "1"});
    // Texts that are not plain digits: a fraction, a leading blank, a number beyond 32 bits, and a
    // date with two blanks in the middle. The shortcut has to give the tree's answer here as well.
    row("numbers that are no plain digits",
        {"12.9", " 5", "2024-3-5  9:7:3", "99999999999", "a", "b", "TRUE"});
    // Character references stand in the middle of values: &#49;7 is "17", &#51; is "3" and
    // t&#114;ue is "true". Taking the raw bytes would misread them. In the details, &#13; stays a
    // carriage return, whereas XML turns the literal CR LF into one line feed.
    row("references",
        {"&#49;7", "4", "2024-3-5 9:7:&#51;", "2", "R&amp;D &lt;b&gt;", "a&#13;b\r\nc", "t&#114;ue"});
    // Month 13, day 40, hour 25 and minute 61 have the right shape but not the right range, so
    // checking for digits and separators is not enough.
    row("dates past their ranges", {"1", "2", "2024-13-40 25:61:61", "0", "x", "y", "false"});
    row("dates without a time or a year", {"1", "2", "2024-3-5", "0", "x", "y", "false"});
    row("years at the edges", {"1", "2", "1-1-1 0:0:0", "0", "x", "y", "false"});
    row("empty fields", {"", "", "", "", "", "", ""});
    // In a CDATA section "<x>" is text and not an element, and the number and the date have to be
    // found inside the section's own marks.
    row("cdata", {"<![CDATA[5]]>", "4", "<![CDATA[2024-3-5 9:7:3]]>", "2", "<![CDATA[<x>]]>", "", "true"});
    // The reader must find the keys wherever they stand, and the fields without a key must get the
    // same defaults on both ways.
    QTest::newRow("keys out of order and absent")
        << QStringLiteral("CallBackVo")
        << QByteArray("<IS_ACTIVE>true</IS_ACTIVE><DETAILS>d</DETAILS><CALLBACK_DETAILS_ID>3"
                      "</CALLBACK_DETAILS_ID><MODIFIED_ON>2020-2-29 23:59:59</MODIFIED_ON>");
    // Here a key holds child elements where the reader expects text. No particular result is laid
    // down; the two ways just have to agree.
    QTest::newRow("a key that is a record")
        << QStringLiteral("CallBackVo") << QByteArray("<ACTION><X>1</X></ACTION><POTENTIAL><Y/></POTENTIAL>");
    QTest::newRow("product") << QStringLiteral("ProductVo")
                             << QByteArray(
                                    "<PRODUCT_ID>9</PRODUCT_ID><PRICE_PER_UNIT_KG>0.5</PRICE_PER_UNIT_KG>"
                                    "<IS_OPEN_FOR_SALE>0</IS_OPEN_FOR_SALE><PRODUCT_NAME>Tea</PRODUCT_NAME>");
    // Where clocks go back in that night, as in Central Europe, 2:30 happens twice. Both ways must
    // settle on the same one of the two moments. The contact's empty IS_DND_ACTIVE also goes
    // through the rule that reads it as on.
    QTest::newRow("contact") << QStringLiteral("EmployeeVo")
                             << QByteArray("<EMPLOYEE_ID>3</EMPLOYEE_ID><IS_DND_ACTIVE></IS_DND_ACTIVE>"
                                           "<CREATED_ON>2024-10-27 2:30:0</CREATED_ON><NAME>Ann</NAME>");
    QTest::newRow("user") << QStringLiteral(
        "UserVO") << QByteArray("<ID>8</ID><ROLE>Admin</ROLE><CREATED_ON>2024-1-1 0:0:0</CREATED_ON>");
}

void RecordsTest::decodedRepliesReadAsTheirTree()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, element);
    // The fragment is wrapped in a root and an element E, which makes it a complete XML document
    // and gives the reader one item to work on.
    const auto decoded = ReplyDecoder::decode("<r><E>" + element + "</E></r>", "text/xml");
    QVERIFY2(decoded.ok, qPrintable(decoded.error));
    const ReplyValue item = decoded.value[u"r"][u"E"];
    // Only an item that still refers to its decoded document can take the fast paths. Without this
    // check the test could compare the tree with itself and prove nothing.
    QVERIFY(item.document());

    const Reader read = readerFor(record);
    const auto fast = read(item);
    // The same item rebuilt as a tree, read by the same reader, serves as the expected result, so
    // the rows need no expected values of their own.
    const auto tree = read(builtCopy(item));
    const QMetaObject *meta = fast->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        const QVariant got = p.read(fast.get());
        const QVariant want = p.read(tree.get());
        // QDateTime's == compares moments, so two values with different wall clocks could still be
        // equal. Date and time are therefore compared as well, and validity first, so that an
        // invalid date shows as such.
        if (want.typeId() == QMetaType::QDateTime) {
            // The same moment on the same wall clock.
            QCOMPARE(got.toDateTime().isValid(), want.toDateTime().isValid());
            QCOMPARE(got.toDateTime(), want.toDateTime());
            QCOMPARE(got.toDateTime().date(), want.toDateTime().date());
            QCOMPARE(got.toDateTime().time(), want.toDateTime().time());
        } else {
            QVERIFY2(same(got, want), p.name());
        }
    }
}

void RecordsTest::callbackCopyTakesEveryFieldAndLeavesTheOriginal()
{
    // Every property gets a value unlike its default and unlike the others, so a field
    // copied into the wrong place or left out shows.
    CallBackVo original;
    const QMetaObject *meta = original.metaObject();
    // Numbers and texts carry the property's index, and dates carry it as their minute. The index
    // starts at 1, after objectName, so callBackID becomes 101 and callbackdate 9:04.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        QVariant value;
        switch (p.typeId()) {
        case QMetaType::Int:
            value = 100 + i;
            break;
        case QMetaType::Bool:
            value = true;
            break;
        case QMetaType::QString:
            value = QString(QStringLiteral("text %1").arg(i));
            break;
        default:
            // The index serves as the minute, so this stays a valid time only while the indexes
            // are below 60.
            value = QDateTime(QDate(2013, 3, 5), QTime(9, i));
        }
        QVERIFY(p.write(&original, value));
    }
    // The empty text stays empty, not none.
    original.setComment(QStringLiteral(""));

    // The copy must be a separate object; handing back the original would pass the field
    // comparison without copying anything.
    const std::shared_ptr<CallBackVo> copy = CallBackVo::copyOf(original);
    QVERIFY(copy.get() != &original);
    // Uses same(), so the comment set to "" above must arrive as empty and not as null.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        QVERIFY2(same(p.read(copy.get()), p.read(&original)), p.name());
    }

    // Changing the copy must leave the original alone, for a text and for a date.
    copy->setAction(QStringLiteral("changed"));
    copy->setCallbackdate(QDateTime(QDate(2020, 1, 1), QTime(1, 1)));
    // The original still holds its text made from the index: action is property 6, so "text 6".
    QCOMPARE(original.action(), QStringLiteral("text %1").arg(meta->indexOfProperty("action")));
    QCOMPARE(original.callbackdate().date(), QDate(2013, 3, 5));

    // Copying over a record notifies the fields that differ.
    CallBackVo target;
    // The first copyFrom() changes details from none to a text and sends one signal. The second
    // finds equal values and sends none, so the count stays at 1.
    QSignalSpy spy(&target, &CallBackVo::detailsChanged);
    target.copyFrom(original);
    target.copyFrom(original);
    QCOMPARE(spy.count(), 1);
}

// A callback read from a decoded reply makes its texts and dates on first use: the reply, its
// bytes and its document must be free to go before that, and a setter must tell its change
// against the value the reply held.
void RecordsTest::callbackFieldsReadLaterOutliveTheirReply_data()
{
    // For each field, the value that the reply built in the test holds, and some other value to
    // set afterwards. Changing a text in that reply means changing its row here.
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QVariant>("replied");
    QTest::addColumn<QVariant>("other");
    const QDateTime due(QDate(2024, 3, 5), QTime(9, 7, 3));
    QTest::newRow("action") << QByteArray("action") << QVariant(QStringLiteral("R&D <b>"))
                            << QVariant(QStringLiteral("No Answer"));
    // The reply writes the carriage return as &#13;, so it must survive as \r and not be turned
    // into a line feed.
    QTest::newRow("details") << QByteArray("details") << QVariant(QStringLiteral("a\nb\rc"))
                             << QVariant(QStringLiteral("a\nb"));
    // The reply has an empty COMMENTS element, which reads as "". The other value is null text, so
    // this row checks that even this small step counts as a change.
    QTest::newRow("empty comment") << QByteArray("comment") << QVariant(QStringLiteral(""))
                                   << QVariant(QString());
    QTest::newRow("due") << QByteArray("callbackdate") << QVariant(due) << QVariant(due.addSecs(1));
    // The reply's assignment date is 2024-3-4, one day before the due date. The other value is an
    // invalid date, so clearing a date is tested too.
    QTest::newRow("assigned") << QByteArray("assignedOn") << QVariant(due.addDays(-1))
                              << QVariant(QDateTime());
    QTest::newRow("created") << QByteArray("createdOn")
                             << QVariant(QDateTime(QDate(2020, 2, 29), QTime(23, 59, 59))) << QVariant(due);
    // MODIFIED_ON has two blanks between date and time. The value expected for it is midnight of
    // that day, not 9:07:03.
    QTest::newRow("modified, a date left to the general rule")
        << QByteArray("modifiedOn") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))) << QVariant(due);
}

void RecordsTest::callbackFieldsReadLaterOutliveTheirReply()
{
    QFETCH(QByteArray, field);
    QFETCH(QVariant, replied);
    QFETCH(QVariant, other);

    // Declared outside the block so that the records outlive the reply, which is destroyed at the
    // block's closing brace.
    std::vector<std::shared_ptr<CallBackVo>> records;
    {
        QByteArray body = "<CallBacks>";
        // Two records with the same texts but identifiers 1 and 2: the first is used for reading,
        // the second for writing.
        for (int i = 1; i <= 2; ++i)
            body += "<CALLBACK><CALLBACK_DETAILS_ID>" + QByteArray::number(i)
                + "</CALLBACK_DETAILS_ID><CALL_BACK_DATE>2024-3-5 9:7:3</CALL_BACK_DATE>"
                  "<ACTION>R&amp;D &lt;b&gt;</ACTION><DETAILS>a\nb&#13;c</DETAILS><COMMENTS/>"
                  "<ASSIGNED_ON>2024-3-4 9:7:3</ASSIGNED_ON><CREATED_ON>2020-2-29 23:59:59</CREATED_ON>"
                  "<MODIFIED_ON>2024-3-5  9:7:3</MODIFIED_ON></CALLBACK>";
        body += "</CallBacks>";
        const auto decoded = ReplyDecoder::decode(body, "text/xml");
        QVERIFY2(decoded.ok, qPrintable(decoded.error));
        for (const ReplyValue &item : decoded.value[u"CallBacks"][u"CALLBACK"].items())
            records.push_back(CallBackVo::fromReply(item));
        // Overwritten while the reply still exists: a record must not read a moved buffer.
        body.fill('x');
    }
    QCOMPARE(records.size(), size_t(2));
    // No record is added after this point, and the shared pointers keep both objects alive to the
    // end of the test.
    CallBackVo &first = *records[0];
    CallBackVo &second = *records[1];
    const QMetaProperty p = first.metaObject()->property(first.metaObject()->indexOfProperty(field));
    QVERIFY(p.isValid());

    // Read, and read again: the same value both times.
    QVERIFY2(same(p.read(&first), replied), qPrintable(p.read(&first).toString()));
    // The first read may have to make the value from what was kept of the reply, the second finds
    // it made. Both must give the same.
    QVERIFY(same(p.read(&first), replied));

    // Setting what the reply held is no change; anything else is one, and sticks.
    QSignalSpy spy(&second, p.notifySignal());
    // The second record's field has not been read so far, so the setter itself has to find out
    // what the reply held before it can tell that nothing changed.
    QVERIFY(p.write(&second, replied));
    QCOMPARE(spy.count(), 0);
    QVERIFY(p.write(&second, other));
    QCOMPARE(spy.count(), 1);
    QVERIFY(same(p.read(&second), other));

    // A copy taken before the field is read carries the reply's value.
    const auto copy = CallBackVo::copyOf(first);
    QVERIFY(same(p.read(copy.get()), replied));
    // The identifiers are the one difference between the two records, so this shows that the copy
    // came from the first and that neither record took over the other's data.
    QCOMPARE(copy->callBackID(), 1);
    QCOMPARE(second.callBackID(), 2);
}

// Records, replies and signals need no window system, so the test runs with a core application
// only.
QTEST_GUILESS_MAIN(RecordsTest)
#include "tst_records.moc"
