/*
 * Checks the form each VelquorDeligate operation posts, using a local scripted HTTP peer in place
 * of the server. A table pairs a stored lambda with the service it should reach and the exact
 * "KEY=value" list; the lambda runs later, on a fresh deligate, and the recorded request is
 * compared with that list. Sample records built by small factory functions feed both the lambdas
 * and the expected texts, so a changed sample value must be changed in both places. Further tests
 * cover the submission key when a form is sent again, and the date object text. The peer, the
 * settings path, the model and the clock source are shared by the tests, so they are set up once
 * or reset before each row.
 */
#include "Constants.h"
#include "deligate/VelquorDeligate.h"
#include "model/VelquorModel.h"
#include "security/vo/GroupVo.h"
#include "services/ClientSettings.h"
#include "services/HTTPService.h"
#include "services/Responder.h"
#include "services/VelquorServiceLocator.h"
#include "support/ScriptedHttpPeer.h"
#include "toolkit/core/Clock.h"

#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// Every operation's request, key by key in order, as the server receives it. Runs in a
// fixed zone with summer time so the date object's offset is known.
using Operation = std::function<void(VelquorDeligate &)>;
// QTest keeps column values by meta-type, so the function type has to be declared here before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Operation)
// An add whose form is stamped with the moment it was sent.
using StampedOperation = std::function<void(VelquorDeligate &, const QDateTime &)>;
Q_DECLARE_METATYPE(StampedOperation)

namespace {
// Swallows both outcomes: requests() looks at what the peer recorded, and needs a responder just
// to construct the deligate.
struct Sink : Responder
{
    void result(const ServiceReply &) override { }
    void fault(const ServiceFault &) override { }
};

// Both moments are local time without a stated zone, one on each side of the March change, so
// their object texts carry different offsets: +0100 for 5 March and +0200 for 1 July. The
// single-digit day, hour, minute and second of march5 also tell the two wire formats apart: the
// object text pads the time to 09:07:03, the short form gives 9:7:3.
const QDateTime march5 = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
const QDateTime july1 = QDateTime(QDate(2024, 7, 1), QTime(18, 30, 0));
const QString march5Object = QStringLiteral("Tue Mar 5 09:07:03 GMT+0100 2024");
const QString july1Object = QStringLiteral("Mon Jul 1 18:30:00 GMT+0200 2024");

// Builds a new object at each call, so a row may alter its copy without touching another row.
// Created and modified stamps differ in both user and date, which makes a swapped pair show up in
// the comparison.
std::shared_ptr<ProductVo> product()
{
    auto p = std::make_shared<ProductVo>();
    p->setProductID(11);
    p->setGroup_id(2);
    // An ampersand separates form fields and a plus stands for a space, so this name arrives whole
    // just when both are percent-encoded on the way out.
    p->setProduct_name(QStringLiteral("Oil & Gas+"));
    // The outer spaces must reach the server; a trim anywhere on the way would fail the
    // saveProduct row.
    p->setDescription(QStringLiteral(" spaced "));
    p->setComments(QStringLiteral("")); // empty is sent; none would be left out
    p->setIsOpenForSale(false);
    p->setPricePerUnit(12.5);
    p->setIsActive(true);
    p->setCreatedBy(4);
    p->setCreatedOn(march5);
    p->setModifiedBy(5);
    p->setModifiedOn(july1);
    return p;
}

// The two flags have opposite values, so that sending one under the other's key is noticed. The
// plus in the phone number has to survive form encoding.
std::shared_ptr<EmployeeVo> employee()
{
    auto e = std::make_shared<EmployeeVo>();
    e->setEmployeeID(21);
    e->setCompany_id(3);
    e->setName(QStringLiteral("Ann Lee"));
    e->setEmail(QStringLiteral("ann@x.org"));
    e->setPhoneNo(QStringLiteral("+49 30 1"));
    e->setPosition(QStringLiteral("Buyer"));
    e->setIsDND_Active(true);
    e->setIsActive(false);
    e->setCreatedBy(4);
    e->setCreatedOn(march5);
    e->setModifiedBy(5);
    e->setModifiedOn(july1);
    return e;
}

// Carries a password although just one of the two user rows expects it: saveUser sends it,
// updateUser must leave it out. The ID 8 is also what loadAssignCallBacks is expected to send once
// this user is the logged-in one.
std::shared_ptr<UserVO> user()
{
    auto u = std::make_shared<UserVO>();
    u->setUserID(8);
    u->setName(QStringLiteral("Bo"));
    u->setUserName(QStringLiteral("bo1"));
    u->setPassword(QStringLiteral("s3cret%"));
    u->setEmail(QStringLiteral("bo@x.org"));
    u->setRole(QStringLiteral("TEAM MEMBER"));
    u->setPhone_no(QStringLiteral("12"));
    u->setIsActive(true);
    u->setCreatedBy(1);
    u->setCreatedOn(march5);
    u->setModifiedBy(1);
    u->setModifiedOn(july1);
    u->setGroupID(2);
    u->setReportManger(6);
    return u;
}

std::shared_ptr<CompanyVo> company()
{
    auto c = std::make_shared<CompanyVo>();
    c->setCompanyID(31);
    c->setCompanyName(QStringLiteral("Acme"));
    c->setWebsite(QStringLiteral("acme.example"));
    c->setRegistrationNo(QStringLiteral("R-1"));
    c->setCountry(QStringLiteral("Norway"));
    c->setCategory(QStringLiteral("BPO/ITES"));
    // A line break inside a value must arrive as the same single "\n", neither dropped nor turned
    // into another line ending.
    c->setCompany_address(QStringLiteral("Road 1\nOslo"));
    c->setIsActive(true);
    c->setCreatedBy(4);
    c->setCreatedOn(march5);
    c->setModifiedBy(5);
    c->setModifiedOn(july1);
    c->setGroupID(2);
    c->setPrimaryEmail(QStringLiteral("info@acme.example"));
    c->setPrimaryPhone(QStringLiteral("99"));
    return c;
}

// The assignee is the one thing that varies. The assignment date is set even for assignedTo 0, so
// the rows without an assignee prove that the date is held back too, not merely that it was
// missing.
std::shared_ptr<CallBackVo> callback(int assignedTo)
{
    auto c = std::make_shared<CallBackVo>();
    c->setCallBackID(41);
    c->setEmployee_id(21);
    c->setCallbackdate(march5);
    c->setPotential(3);
    c->setAction(QStringLiteral("Call Scheduled"));
    c->setDetails(QStringLiteral("ask about oil"));
    c->setProduct_id(11);
    c->setComment(QStringLiteral("c"));
    c->setIsActive(true);
    c->setCreatedBy(4);
    c->setCreatedOn(march5);
    c->setModifiedBy(5);
    c->setModifiedOn(july1);
    c->setStatus(QStringLiteral("OPEN"));
    c->setAssignedTo(assignedTo);
    c->setAssignedOn(july1);
    return c;
}

// The record of how a call went, made by user 8 on callback 40. Its ID differs from the 41 of
// callback(), so the two records cannot be confused when one request carries both.
std::shared_ptr<CallBackVo> feedback(const QString &action)
{
    auto f = std::make_shared<CallBackVo>();
    f->setCallBackID(40);
    f->setModifiedBy(8);
    f->setComment(QStringLiteral("called"));
    f->setAction(action);
    f->setPotential(4);
    f->setModifiedOn(march5); // replaced by "now" on the wire
    return f;
}

// The parts of march5 as separate fields, which follow CALL_BACK_DATE in a callback's form. They
// are unpadded and the month counts from 1, so March is 3.
const QStringList split = {QStringLiteral("DATE=5"), QStringLiteral("MONTH=3"), QStringLiteral("YEAR=2024"),
    QStringLiteral("HOUR=9"), QStringLiteral("MINUTE=7"), QStringLiteral("SECOND=3")};
// "now" of the feedback rows: the first reading of the clock.
const QString nowText = QStringLiteral("2025-11-2 8:4:9");
// Built from nowText, which must stay defined above it: objects at namespace scope are initialised
// in the order they appear in the source, and an earlier use would read a string not yet
// constructed.
const QStringList feedbackKeys = {QStringLiteral("FEEDBACK_ID=40"), QStringLiteral("FEEDBACK_MODIFIED_BY=8"),
    QStringLiteral("FEEDBACK_MODIFIED_ON=") + nowText, QStringLiteral("FEEDBACK_COMMENTS=called"),
    QStringLiteral("FEEDBACK_ACTION=%1"), QStringLiteral("FEEDBACK_POTENTIAL=4")};

// Fills in the action on a copy, leaving the shared list with its %1. Index 4 is the place of
// FEEDBACK_ACTION, so a key added before it in feedbackKeys means changing the index here.
QStringList feedbackWith(const QString &action)
{
    QStringList keys = feedbackKeys;
    keys[4] = keys[4].arg(action);
    return keys;
}
} // namespace

// QTest calls initTestCase() once, and init() and cleanup() around each data row, so a row starts
// with a reset model, no recorded requests and the clock at its first reading.
class TestDeligate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void requests_data();
    void requests();
    void dateObjectText_data();
    void dateObjectText();
    void aSecondTryStampedLaterIsTheSameSubmission_data();
    void aSecondTryStampedLaterIsTheSameSubmission();

private:
    // Holds the settings file for as long as the test object lives; the directory is removed with
    // it.
    QTemporaryDir m_dir;
    ScriptedHttpPeer m_peer;
};

// The order matters. The peer has to listen before its base URL is known, the settings path must
// point into the temporary directory before anything is written, and the locator is reloaded last
// so that it picks up the peer's address.
void TestDeligate::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_peer.listen());
    ClientSettings::setPath(m_dir.filePath(QStringLiteral("velquor.ini")));
    // The temporary QSettings is destroyed at the end of this statement, which writes the value to
    // the file before the locator reloads. A named object living on would need an explicit sync().
    QSettings(ClientSettings::path(), QSettings::IniFormat)
        .setValue(QStringLiteral("server/baseUrl"), m_peer.baseUrl());
    VelquorServiceLocator::getInstance()->reload();
    // The answer for requests that have no reply of their own queued. The rows of requests() rely
    // on it throughout; the second-try test queues one dropped reply and then falls back to this.
    m_peer.setFallback(ScriptedHttpPeer::Reply::text(QStringLiteral("ok")));
}

// Clearing the requests here lets requests() wait for a count of exactly 1. The model reset
// removes the user and callback ID that some rows put into it.
void TestDeligate::init()
{
    VelquorModel::getInstance()->resetToInitialState();
    m_peer.clearRequests();
    // Each reading of the clock is a second later than the one before: a request that read
    // "now" more than once would carry different texts.
    Clock::setSource([moment = QDateTime(QDate(2025, 11, 2), QTime(8, 4, 9))]() mutable {
        // The captured moment belongs to this lambda and is advanced after being copied, so the
        // first reading gives 8:04:09, the text in nowText, and the second 8:04:10. Each init()
        // installs a new lambda and so starts again at 8:04:09.
        const QDateTime now = moment;
        moment = moment.addSecs(1);
        return now;
    });
}

void TestDeligate::cleanup()
{
    Clock::reset();
}

// The lambdas are merely stored here and run in requests(), after init(). Expected fields are
// listed in wire order, since the comparison is element by element. Where a field is missing from
// a list, the row demands that the key is not sent at all.
void TestDeligate::requests_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QStringList>("fields");

    // The password has a leading space, a plus and a literal %41. It must arrive unchanged:
    // encoded too little, the plus would be read as a space and %41 as the letter A.
    QTest::newRow("isAuthenticated") << Operation([](VelquorDeligate &d) {
        d.isAuthenticated(QStringLiteral("anna"), QStringLiteral(" p+w %41"));
    }) << QStringLiteral("loginService")
                                     << QStringList{QStringLiteral("userID=anna"),
                                            QStringLiteral("password= p+w %41")};
    // A null password leaves the key out, whereas an empty but non-null text is sent as "KEY=", as
    // COMMENTS shows in the saveProduct row.
    QTest::newRow("isAuthenticated, no password")
        << Operation([](VelquorDeligate &d) { d.isAuthenticated(QStringLiteral("anna"), QString()); })
        << QStringLiteral("loginService") << QStringList{QStringLiteral("userID=anna")};
    QTest::newRow("sendAccountInfo") << Operation([](VelquorDeligate &d) {
        d.sendAccountInfo(QStringLiteral("a@b.c"));
    }) << QStringLiteral("AccountInfoService")
                                     << QStringList{QStringLiteral("EMAIL=a@b.c")};
    QTest::newRow("loadGroupMasterData")
        << Operation([](VelquorDeligate &d) { d.loadGroupMasterData(7); })
        << QStringLiteral("GroupMasterService") << QStringList{QStringLiteral("GROUP_ID=7")};
    QTest::newRow("loadAllGroupUsersMasterData")
        << Operation([](VelquorDeligate &d) { d.loadAllGroupUsersMasterData(7); })
        << QStringLiteral("loadAllGroupUsersService") << QStringList{QStringLiteral("GROUP_ID=7")};
    // Zero is sent as it stands here, unlike the zero IDs of callBackReport and the zero assignee
    // of a callback, which drop their fields.
    QTest::newRow("loadAllGroupCompanies")
        << Operation([](VelquorDeligate &d) { d.loadAllGroupCompanies(0); })
        << QStringLiteral("loadAllGroupCompaniesService") << QStringList{QStringLiteral("GROUP_ID=0")};
    QTest::newRow("loadAllGroupEmployees")
        << Operation([](VelquorDeligate &d) { d.loadAllGroupEmployees(7); })
        << QStringLiteral("loadAllGroupEmployeesService") << QStringList{QStringLiteral("GROUP_ID=7")};
    QTest::newRow("loadAllGroupProducts")
        << Operation([](VelquorDeligate &d) { d.loadAllGroupProducts(7); })
        << QStringLiteral("loadAllGroupProductsService") << QStringList{QStringLiteral("GROUP_ID=7")};

    QTest::newRow("saveProduct") << Operation([](VelquorDeligate &d) { d.saveProduct(product()); })
                                 << QStringLiteral("productSaveService")
                                 << QStringList{QStringLiteral("PRODUCT_ID=11"), QStringLiteral("GROUP_ID=2"),
                                        QStringLiteral("PRODUCT_NAME=Oil & Gas+"),
                                        QStringLiteral("DESCRIPTION= spaced "), QStringLiteral("COMMENTS="),
                                        QStringLiteral("IS_OPEN_FOR_SALE=false"),
                                        QStringLiteral("PRICE_PER_UNIT_KG=12.5"),
                                        QStringLiteral("IS_ACTIVE=true"), QStringLiteral("CREATED_BY=4"),
                                        QStringLiteral("CREATED_ON=") + march5Object,
                                        QStringLiteral("MODIFIED_BY=5"),
                                        QStringLiteral("MODIFIED_ON=") + july1Object};
    // NaN stands for no price and a null text for no description, so both keys disappear. An edit
    // also carries no CREATED_ fields, and writes the modified date in the short form where the
    // add uses the object text.
    QTest::newRow("editProduct, no price, no description")
        << Operation([](VelquorDeligate &d) {
               auto p = product();
               p->setPricePerUnit(std::numeric_limits<double>::quiet_NaN());
               p->setDescription(QString());
               p->setComments(QStringLiteral("x"));
               d.editProduct(p);
           })
        << QStringLiteral("productEditService")
        << QStringList{QStringLiteral("PRODUCT_ID=11"), QStringLiteral("GROUP_ID=2"),
               QStringLiteral("PRODUCT_NAME=Oil & Gas+"), QStringLiteral("COMMENTS=x"),
               QStringLiteral("IS_OPEN_FOR_SALE=false"), QStringLiteral("IS_ACTIVE=true"),
               QStringLiteral("MODIFIED_BY=5"), QStringLiteral("MODIFIED_ON=2024-7-1 18:30:0")};
    // A record with little more than a price set: whole numbers and flags go out as 0 and false,
    // while null texts and invalid dates are left out. The price must read 100, without a decimal
    // part.
    QTest::newRow("saveProduct, whole price")
        << Operation([](VelquorDeligate &d) {
               auto p = std::make_shared<ProductVo>();
               p->setPricePerUnit(100);
               d.saveProduct(p);
           })
        << QStringLiteral("productSaveService")
        << QStringList{QStringLiteral("PRODUCT_ID=0"), QStringLiteral("GROUP_ID=0"),
               QStringLiteral("IS_OPEN_FOR_SALE=false"), QStringLiteral("PRICE_PER_UNIT_KG=100"),
               QStringLiteral("IS_ACTIVE=false"), QStringLiteral("CREATED_BY=0"),
               QStringLiteral("MODIFIED_BY=0")};

    // Unlike the adds for products, users and companies, this one writes both of its dates in the
    // short form, 2024-3-5 9:7:3, so the date format cannot be settled by add versus edit alone.
    QTest::newRow("saveEmployee")
        << Operation([](VelquorDeligate &d) { d.saveEmployee(employee()); })
        << QStringLiteral("employeeSaveService")
        << QStringList{QStringLiteral("EMPLOYEE_ID=21"), QStringLiteral("COMPANY_ID=3"),
               QStringLiteral("NAME=Ann Lee"), QStringLiteral("EMAIL=ann@x.org"),
               QStringLiteral("PHONE_NO=+49 30 1"), QStringLiteral("POSITION=Buyer"),
               QStringLiteral("IS_DND_ACTIVE=true"), QStringLiteral("IS_ACTIVE=false"),
               QStringLiteral("CREATED_BY=4"), QStringLiteral("CREATED_ON=2024-3-5 9:7:3"),
               QStringLiteral("MODIFIED_BY=5"), QStringLiteral("MODIFIED_ON=2024-7-1 18:30:0")};
    QTest::newRow("editEmployee") << Operation([](VelquorDeligate &d) { d.editEmployee(employee()); })
                                  << QStringLiteral("employeeEditService")
                                  << QStringList{QStringLiteral("EMPLOYEE_ID=21"),
                                         QStringLiteral("COMPANY_ID=3"), QStringLiteral("NAME=Ann Lee"),
                                         QStringLiteral("EMAIL=ann@x.org"),
                                         QStringLiteral("PHONE_NO=+49 30 1"),
                                         QStringLiteral("POSITION=Buyer"),
                                         QStringLiteral("IS_DND_ACTIVE=true"),
                                         QStringLiteral("IS_ACTIVE=false"), QStringLiteral("MODIFIED_BY=5"),
                                         QStringLiteral("MODIFIED_ON=2024-7-1 18:30:0")};

    // No modified date is set on the group, so MODIFIED_ON is absent although MODIFIED_BY goes out
    // as 0. The order of the keys is that of the wire, not that of the assignments above them.
    QTest::newRow("createGroup") << Operation([](VelquorDeligate &d) {
        auto g = std::make_shared<GroupVo>();
        g->groupName = QStringLiteral("North");
        g->owner = QStringLiteral("Ola");
        g->companyName = QStringLiteral("Acme");
        g->primaryEMail = QStringLiteral("o@acme.example");
        g->contactNo = QStringLiteral("5");
        g->website = QStringLiteral("acme.example");
        g->isActive = true;
        g->createdOn = march5;
        d.createGroup(g);
    }) << QStringLiteral("CreateCompanyGroup")
                                 << QStringList{QStringLiteral("GROUP_ID=0"),
                                        QStringLiteral("GROUP_NAME=North"), QStringLiteral("COMPANY=Acme"),
                                        QStringLiteral("CONTACT_NO=5"), QStringLiteral("GROUP_OWNER=Ola"),
                                        QStringLiteral("PRIMARY_EMAIL=o@acme.example"),
                                        QStringLiteral("WEBSITE=acme.example"),
                                        QStringLiteral("IS_ACTIVE=true"), QStringLiteral("CREATED_BY=0"),
                                        QStringLiteral("CREATED_ON=") + march5Object,
                                        QStringLiteral("MODIFIED_BY=0")};

    QTest::newRow("saveUser") << Operation([](VelquorDeligate &d) { d.saveUser(user()); })
                              << QStringLiteral("UserSaveService")
                              << QStringList{QStringLiteral("ID=8"), QStringLiteral("NAME=Bo"),
                                     QStringLiteral("USER_NAME=bo1"), QStringLiteral("PASSWORD=s3cret%"),
                                     QStringLiteral("EMAIL=bo@x.org"), QStringLiteral("ROLE=TEAM MEMBER"),
                                     QStringLiteral("PHONE_NO=12"), QStringLiteral("IS_ACTIVE=true"),
                                     QStringLiteral("CREATED_BY=1"),
                                     QStringLiteral("CREATED_ON=") + march5Object,
                                     QStringLiteral("MODIFIED_BY=1"),
                                     QStringLiteral("MODIFIED_ON=") + july1Object,
                                     QStringLiteral("GROUP_ID=2"), QStringLiteral("REPORTING_MANAGER_ID=6")};
    // Same user as in saveUser, yet without PASSWORD and the CREATED_ fields: an update must not
    // send them even though the record holds values for them.
    QTest::newRow("updateUser") << Operation([](VelquorDeligate &d) { d.updateUser(user()); })
                                << QStringLiteral("UserEditService")
                                << QStringList{QStringLiteral("ID=8"), QStringLiteral("NAME=Bo"),
                                       QStringLiteral("USER_NAME=bo1"), QStringLiteral("EMAIL=bo@x.org"),
                                       QStringLiteral("ROLE=TEAM MEMBER"), QStringLiteral("PHONE_NO=12"),
                                       QStringLiteral("IS_ACTIVE=true"), QStringLiteral("MODIFIED_BY=1"),
                                       QStringLiteral("MODIFIED_ON=2024-7-1 18:30:0"),
                                       QStringLiteral("GROUP_ID=2"),
                                       QStringLiteral("REPORTING_MANAGER_ID=6")};

    QTest::newRow("saveCompany")
        << Operation([](VelquorDeligate &d) { d.saveCompany(company()); })
        << QStringLiteral("companySaveService")
        << QStringList{QStringLiteral("ID=31"), QStringLiteral("COMPANY_NAME=Acme"),
               QStringLiteral("WEBSITE=acme.example"), QStringLiteral("REGISTRATION_NO=R-1"),
               QStringLiteral("COUNTRY=Norway"), QStringLiteral("CATEGORY=BPO/ITES"),
               QStringLiteral("ADDRESS=Road 1\nOslo"), QStringLiteral("IS_ACTIVE=true"),
               QStringLiteral("CREATED_BY=4"), QStringLiteral("CREATED_ON=") + march5Object,
               QStringLiteral("MODIFIED_BY=5"), QStringLiteral("MODIFIED_ON=") + july1Object,
               QStringLiteral("GROUP_ID=2"), QStringLiteral("PRIMARY_EMAIL=info@acme.example"),
               QStringLiteral("PRIMARY_PHONE=99")};
    // The company's number goes out as COMPANY_ID here but as ID in saveCompany; the two services
    // expect different names for the same value.
    QTest::newRow("editCompany")
        << Operation([](VelquorDeligate &d) { d.editCompany(company()); })
        << QStringLiteral("companyEditService")
        << QStringList{QStringLiteral("COMPANY_ID=31"), QStringLiteral("COMPANY_NAME=Acme"),
               QStringLiteral("WEBSITE=acme.example"), QStringLiteral("REGISTRATION_NO=R-1"),
               QStringLiteral("COUNTRY=Norway"), QStringLiteral("CATEGORY=BPO/ITES"),
               QStringLiteral("ADDRESS=Road 1\nOslo"), QStringLiteral("IS_ACTIVE=true"),
               QStringLiteral("MODIFIED_BY=5"), QStringLiteral("MODIFIED_ON=2024-7-1 18:30:0"),
               QStringLiteral("GROUP_ID=2"), QStringLiteral("PRIMARY_EMAIL=info@acme.example"),
               QStringLiteral("PRIMARY_PHONE=99")};

    // The part that saving and updating a callback have in common. The callers put the ID in front
    // under their own key, ID or CALLBACK_DETAILS_ID, and append status and assignment after it.
    const QStringList callbackBody
        = QStringList{QStringLiteral("EMPLOYEE_ID=21"), QStringLiteral("CALL_BACK_DATE=") + march5Object}
        + split
        + QStringList{QStringLiteral("POTENTIAL=3"), QStringLiteral("ACTION=Call Scheduled"),
            QStringLiteral("DETAILS=ask about oil"), QStringLiteral("PRODUCT_ID=11"),
            QStringLiteral("COMMENTS=c"), QStringLiteral("IS_ACTIVE=true"), QStringLiteral("CREATED_BY=4"),
            QStringLiteral("CREATED_ON=") + march5Object, QStringLiteral("MODIFIED_BY=5"),
            QStringLiteral("MODIFIED_ON=") + july1Object};
    const QStringList assigned
        = {QStringLiteral("ASSIGNED_TO=9"), QStringLiteral("ASSIGNED_ON=2024-7-1 18:30:0")};
    QTest::newRow("saveNewCallback, assigned")
        << Operation([](VelquorDeligate &d) { d.saveNewCallback(callback(9)); })
        << QStringLiteral("CallBackSaveService")
        << QStringList{QStringLiteral("ID=41")} + callbackBody + assigned;
    // With assignee 0 the request ends at MODIFIED_ON: ASSIGNED_TO and ASSIGNED_ON go together,
    // although the record still has an assignment date.
    QTest::newRow("saveNewCallback, no assignee")
        << Operation([](VelquorDeligate &d) { d.saveNewCallback(callback(0)); })
        << QStringLiteral("CallBackSaveService") << QStringList{QStringLiteral("ID=41")} + callbackBody;
    // Without a callback date both forms of it must vanish, the object text and the six split
    // parts; no zeros or empty values may stand in for them.
    QTest::newRow("saveNewCallback, no date")
        << Operation([](VelquorDeligate &d) {
               auto c = std::make_shared<CallBackVo>();
               d.saveNewCallback(c);
           })
        << QStringLiteral("CallBackSaveService")
        << QStringList{QStringLiteral("ID=0"), QStringLiteral("EMPLOYEE_ID=0"), QStringLiteral("POTENTIAL=0"),
               QStringLiteral("PRODUCT_ID=0"), QStringLiteral("IS_ACTIVE=false"),
               QStringLiteral("CREATED_BY=0"), QStringLiteral("MODIFIED_BY=0")};
    // STATUS is sent by an update and not by a save, and comes between the common part and the
    // assignment.
    QTest::newRow("updateCallback, assigned")
        << Operation([](VelquorDeligate &d) { d.updateCallback(callback(9)); })
        << QStringLiteral("CallBackUpdateService")
        << QStringList{QStringLiteral("CALLBACK_DETAILS_ID=41")} + callbackBody
            + QStringList{QStringLiteral("STATUS=OPEN")} + assigned;
    QTest::newRow("updateCallback, no assignee")
        << Operation([](VelquorDeligate &d) { d.updateCallback(callback(0)); })
        << QStringLiteral("CallBackUpdateService")
        << QStringList{QStringLiteral("CALLBACK_DETAILS_ID=41")} + callbackBody
            + QStringList{QStringLiteral("STATUS=OPEN")};

    // A callback is passed in, but this action does not lead to a follow-up, so nothing of it may
    // appear in the request.
    QTest::newRow("callFeedbackInfo, no answer") << Operation([](VelquorDeligate &d) {
        d.callFeedbackInfo(feedback(Constants::ACTION_NO_ANSWER), callback(9));
    }) << QStringLiteral("FeedbackService") << feedbackWith(Constants::ACTION_NO_ANSWER);
    // The callback's fields as they precede the feedback in one request. Its CREATED_ON and
    // MODIFIED_ON hold the clock's first reading instead of march5 and july1, and the feedback's
    // own stamp has the same text. As the clock moves a second per reading, all three agree just
    // when "now" was read once.
    const QStringList followUp = QStringList{QStringLiteral("ID=41"), QStringLiteral("EMPLOYEE_ID=21"),
                                     QStringLiteral("CALL_BACK_DATE=") + march5Object}
        + split
        + QStringList{QStringLiteral("POTENTIAL=3"), QStringLiteral("ACTION=Call Scheduled"),
            QStringLiteral("DETAILS=ask about oil"), QStringLiteral("PRODUCT_ID=11"),
            QStringLiteral("COMMENTS=c"), QStringLiteral("IS_ACTIVE=true"), QStringLiteral("CREATED_BY=4"),
            QStringLiteral("CREATED_ON=") + nowText, QStringLiteral("MODIFIED_BY=5"),
            QStringLiteral("MODIFIED_ON=") + nowText};
    QTest::newRow("callFeedbackInfo, rescheduled")
        << Operation([](VelquorDeligate &d) {
               d.callFeedbackInfo(feedback(Constants::ACTION_CALL_RESCHEDULE), callback(9));
           })
        << QStringLiteral("FeedbackService")
        << followUp + assigned + feedbackWith(Constants::ACTION_CALL_RESCHEDULE);
    QTest::newRow("callFeedbackInfo, callback requested, unassigned") << Operation([](VelquorDeligate &d) {
        d.callFeedbackInfo(feedback(Constants::ACTION_REQUEST_CALL_BACK), callback(0));
    }) << QStringLiteral("FeedbackService") << followUp + feedbackWith(Constants::ACTION_REQUEST_CALL_BACK);
    // A null callback is allowed even for an action that normally carries one; the feedback is
    // then sent alone.
    QTest::newRow("callFeedbackInfo, rescheduled without a follow-up") << Operation([](VelquorDeligate &d) {
        d.callFeedbackInfo(feedback(Constants::ACTION_CALL_RESCHEDULE), {});
    }) << QStringLiteral("FeedbackService") << feedbackWith(Constants::ACTION_CALL_RESCHEDULE);

    QTest::newRow("loadCountriesList") << Operation([](VelquorDeligate &d) { d.loadCountriesList(); })
                                       << QStringLiteral("countryList") << QStringList{};
    // The ID is set inside the lambda because init() resets the model before the row runs; a value
    // set while the table is built would be lost.
    QTest::newRow("loadmyCallBacks") << Operation([](VelquorDeligate &d) {
        VelquorModel::getInstance()->setLoadCallBackID(8);
        d.loadmyCallBacks();
    }) << QStringLiteral("myCallBacksService")
                                     << QStringList{QStringLiteral("ASSIGNED_TO=8")};
    QTest::newRow("loadEmployeeCallBackHistory")
        << Operation([](VelquorDeligate &d) { d.loadEmployeeCallBackHistory(21); })
        << QStringLiteral("EmployeeCallBackHistoryService") << QStringList{QStringLiteral("EMPLOYEE_ID=21")};
    // Takes no argument either, but finds the assignee in the logged-in user, whose ID is 8, and
    // not in the callback ID used by loadmyCallBacks.
    QTest::newRow("loadAssignCallBacks") << Operation([](VelquorDeligate &d) {
        VelquorModel::getInstance()->setLogedInUserInfo(user());
        d.loadAssignCallBacks();
    }) << QStringLiteral("CallBackAssigneService")
                                         << QStringList{QStringLiteral("ASSIGNED_TO=8")};
    // Zero IDs and invalid dates mean "no such filter" and drop their keys, so a report can be
    // asked for by user, by manager or by period. The next row has the manager and period without
    // USER_ID.
    QTest::newRow("callBackReport, user only")
        << Operation([](VelquorDeligate &d) { d.callBackReport(5, 0, {}, {}); })
        << QStringLiteral("CallBacksReportService") << QStringList{QStringLiteral("USER_ID=5")};
    QTest::newRow("callBackReport, manager and period")
        << Operation([](VelquorDeligate &d) { d.callBackReport(0, 3, march5, july1); })
        << QStringLiteral("CallBacksReportService")
        << QStringList{QStringLiteral("RO_MANAGER=3"), QStringLiteral("START_DATE=2024-3-5 9:7:3"),
               QStringLiteral("END_DATE=2024-7-1 18:30:0")};
}

void TestDeligate::requests()
{
    QFETCH(Operation, operation);
    QFETCH(QString, service);
    QFETCH(QStringList, fields);

    VelquorDeligate deligate(std::make_shared<Sink>());
    operation(deligate);
    QCOMPARE(deligate.service()->name(), service);
    // Sending is asynchronous, so this runs the event loop until the request has arrived or the
    // wait times out.
    QTRY_COMPARE(m_peer.requests().size(), 1);
    const ScriptedHttpPeer::Request &r = m_peer.requests().first();
    QCOMPARE(r.service, service);
    QStringList sent;
    QString submissionKey;
    for (const auto &[key, value] : r.form) {
        // Random, so checked on its own: every add carries one, nothing else does.
        if (key == QLatin1String(HTTPService::submissionKeyName))
            submissionKey = value;
        else
            sent << key + u'=' + value;
    }
    // List equality covers order, repeated keys and unexpected extra fields, not just the presence
    // of the expected ones.
    QCOMPARE(sent, fields);
    // A null key means that the loop met none. The check works both ways: an add without a key
    // fails, and so does a load or edit that sends one.
    QCOMPARE(!submissionKey.isNull(), deligate.service()->sendsOnce());
    if (!submissionKey.isNull())
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(submissionKey).hasMatch(),
            qPrintable(submissionKey));
}

// Each operation stamps its form with the moment it is given and keeps all other content the same,
// so tries differ in nothing but their stamps.
void TestDeligate::aSecondTryStampedLaterIsTheSameSubmission_data()
{
    QTest::addColumn<StampedOperation>("operation");
    QTest::addColumn<QString>("service");
    QTest::newRow("saveProduct") << StampedOperation([](VelquorDeligate &d, const QDateTime &at) {
        auto p = product();
        p->setCreatedOn(at);
        p->setModifiedOn(at);
        d.saveProduct(p);
    }) << QStringLiteral("productSaveService");
    QTest::newRow("saveNewCallback, assigned") << StampedOperation(
        [](VelquorDeligate &d, const QDateTime &at) {
            // The callback date stays at march5: it is content chosen by the user, not a stamp,
            // and moving it would make this a different submission.
            auto c = callback(9);
            c->setCreatedOn(at);
            c->setModifiedOn(at);
            c->setAssignedOn(at);
            d.saveNewCallback(c);
        }) << QStringLiteral("CallBackSaveService");
    // Its own stamps come from the clock, a second later at each reading.
    QTest::newRow("callFeedbackInfo, rescheduled") << StampedOperation(
        [](VelquorDeligate &d, const QDateTime &at) {
            auto next = callback(9);
            next->setAssignedOn(at);
            d.callFeedbackInfo(feedback(Constants::ACTION_CALL_RESCHEDULE), next);
        }) << QStringLiteral("FeedbackService");
}

// The user taps Save again some seconds after the first answer was lost: the form is stamped
// anew and is still the submission the server may have stored. Once one was answered, the
// same form again is a new record.
void TestDeligate::aSecondTryStampedLaterIsTheSameSubmission()
{
    QFETCH(StampedOperation, operation);
    QFETCH(QString, service);
    // Counts results and faults alike, since the first try is expected to fail and the later ones
    // to succeed, and the loop just has to know that a try has ended.
    struct Outcomes : Responder
    {
        int count = 0;
        void result(const ServiceReply &) override { ++count; }
        void fault(const ServiceFault &) override { ++count; }
    };
    auto outcomes = std::make_shared<Outcomes>();
    VelquorDeligate deligate(outcomes);
    // One dropped connection is queued, so the first try gets no answer; the second and third are
    // answered with "ok".
    m_peer.enqueue(service, ScriptedHttpPeer::Reply::drop());
    QStringList keys;
    for (const int seconds : {0, 7, 20}) {
        operation(deligate, march5.addSecs(seconds));
        // The number of keys gathered so far is the number of finished tries, so this waits for 1,
        // 2 and then 3 outcomes. Without the wait a later try would start before the earlier one's
        // outcome was known, and the outcome is what decides whether the key is kept.
        QTRY_COMPARE(outcomes->count, int(keys.size()) + 1);
        keys << m_peer.requests().last().value(QLatin1String(HTTPService::submissionKeyName));
    }
    // The forms stamped 9:07:03 and 9:07:10 share a key because the first was not answered. The
    // second was, so the one stamped 9:07:23 must get a new key although its content is the same.
    QCOMPARE(keys[1], keys[0]);
    QVERIFY(keys[2] != keys[1]);
}

void TestDeligate::dateObjectText_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("winter") << march5 << march5Object;
    QTest::newRow("summer") << july1 << july1Object;
    // The text is in local time whatever the date was given in: 23:00 UTC is midnight at +0100,
    // which moves the weekday, day, month and year as well as the hour.
    QTest::newRow("given in UTC") << QDateTime(QDate(2024, 12, 31), QTime(23, 0, 0), Qt::UTC)
                                  << QStringLiteral("Wed Jan 1 00:00:00 GMT+0100 2025");
    // An invalid date gives no text. QString compares null and empty as equal, so this row does
    // not tell the two apart.
    QTest::newRow("none") << QDateTime() << QString();
}

void TestDeligate::dateObjectText()
{
    QFETCH(QDateTime, date);
    QFETCH(QString, text);
    QCOMPARE(VelquorDeligate::dateObjectText(date), text);
}

// Written out instead of using a QTest main macro, so that the zone is set before the application
// object and the test run. In this notation the sign is reversed: CET-1 lies one hour ahead of
// UTC. Summer time lasts from the last Sunday of March at 2:00 to the last Sunday of October at
// 3:00, which gives the offsets in march5Object and july1Object.
int main(int argc, char **argv)
{
    // Central European time with its summer rule, without depending on installed zone data.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    QCoreApplication app(argc, argv);
    TestDeligate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_deligate.moc"
