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

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// Every operation's request, key by key in order, as the server receives it. Runs in a
// fixed zone with summer time so the date object's offset is known.
using Operation = std::function<void(VelquorDeligate &)>;
Q_DECLARE_METATYPE(Operation)

namespace {
struct Sink : Responder
{
    void result(const ServiceReply &) override { }
    void fault(const ServiceFault &) override { }
};

const QDateTime march5 = QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
const QDateTime july1 = QDateTime(QDate(2024, 7, 1), QTime(18, 30, 0));
const QString march5Object = u"Tue Mar 5 09:07:03 GMT+0100 2024"_qs;
const QString july1Object = u"Mon Jul 1 18:30:00 GMT+0200 2024"_qs;

std::shared_ptr<ProductVo> product()
{
    auto p = std::make_shared<ProductVo>();
    p->setProductID(11);
    p->setGroup_id(2);
    p->setProduct_name(u"Oil & Gas+"_qs);
    p->setDescription(u" spaced "_qs);
    p->setComments(u""_qs); // empty is sent; none would be left out
    p->setIsOpenForSale(false);
    p->setPricePerUnit(12.5);
    p->setIsActive(true);
    p->setCreatedBy(4);
    p->setCreatedOn(march5);
    p->setModifiedBy(5);
    p->setModifiedOn(july1);
    return p;
}

std::shared_ptr<EmployeeVo> employee()
{
    auto e = std::make_shared<EmployeeVo>();
    e->setEmployeeID(21);
    e->setCompany_id(3);
    e->setName(u"Ann Lee"_qs);
    e->setEmail(u"ann@x.org"_qs);
    e->setPhoneNo(u"+49 30 1"_qs);
    e->setPosition(u"Buyer"_qs);
    e->setIsDND_Active(true);
    e->setIsActive(false);
    e->setCreatedBy(4);
    e->setCreatedOn(march5);
    e->setModifiedBy(5);
    e->setModifiedOn(july1);
    return e;
}

std::shared_ptr<UserVO> user()
{
    auto u = std::make_shared<UserVO>();
    u->setUserID(8);
    u->setName(u"Bo"_qs);
    u->setUserName(u"bo1"_qs);
    u->setPassword(u"s3cret%"_qs);
    u->setEmail(u"bo@x.org"_qs);
    u->setRole(u"TEAM MEMBER"_qs);
    u->setPhone_no(u"12"_qs);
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
    c->setCompanyName(u"Acme"_qs);
    c->setWebsite(u"acme.example"_qs);
    c->setRegistrationNo(u"R-1"_qs);
    c->setCountry(u"Norway"_qs);
    c->setCategory(u"BPO/ITES"_qs);
    c->setCompany_address(u"Road 1\nOslo"_qs);
    c->setIsActive(true);
    c->setCreatedBy(4);
    c->setCreatedOn(march5);
    c->setModifiedBy(5);
    c->setModifiedOn(july1);
    c->setGroupID(2);
    c->setPrimaryEmail(u"info@acme.example"_qs);
    c->setPrimaryPhone(u"99"_qs);
    return c;
}

std::shared_ptr<CallBackVo> callback(int assignedTo)
{
    auto c = std::make_shared<CallBackVo>();
    c->setCallBackID(41);
    c->setEmployee_id(21);
    c->setCallbackdate(march5);
    c->setPotential(3);
    c->setAction(u"Call Scheduled"_qs);
    c->setDetails(u"ask about oil"_qs);
    c->setProduct_id(11);
    c->setComment(u"c"_qs);
    c->setIsActive(true);
    c->setCreatedBy(4);
    c->setCreatedOn(march5);
    c->setModifiedBy(5);
    c->setModifiedOn(july1);
    c->setStatus(u"OPEN"_qs);
    c->setAssignedTo(assignedTo);
    c->setAssignedOn(july1);
    return c;
}

std::shared_ptr<CallBackVo> feedback(const QString &action)
{
    auto f = std::make_shared<CallBackVo>();
    f->setCallBackID(40);
    f->setModifiedBy(8);
    f->setComment(u"called"_qs);
    f->setAction(action);
    f->setPotential(4);
    f->setModifiedOn(march5); // replaced by "now" on the wire
    return f;
}

const QStringList split
    = {u"DATE=5"_qs, u"MONTH=3"_qs, u"YEAR=2024"_qs, u"HOUR=9"_qs, u"MINUTE=7"_qs, u"SECOND=3"_qs};
// "now" of the feedback rows: the first reading of the clock.
const QString nowText = u"2025-11-2 8:4:9"_qs;
const QStringList feedbackKeys
    = {u"FEEDBACK_ID=40"_qs, u"FEEDBACK_MODIFIED_BY=8"_qs, u"FEEDBACK_MODIFIED_ON="_qs + nowText,
        u"FEEDBACK_COMMENTS=called"_qs, u"FEEDBACK_ACTION=%1"_qs, u"FEEDBACK_POTENTIAL=4"_qs};

QStringList feedbackWith(const QString &action)
{
    QStringList keys = feedbackKeys;
    keys[4] = keys[4].arg(action);
    return keys;
}
} // namespace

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

private:
    QTemporaryDir m_dir;
    ScriptedHttpPeer m_peer;
};

void TestDeligate::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_peer.listen());
    ClientSettings::setPath(m_dir.filePath(u"velquor.ini"_qs));
    QSettings(ClientSettings::path(), QSettings::IniFormat).setValue(u"server/baseUrl"_qs, m_peer.baseUrl());
    VelquorServiceLocator::getInstance()->reload();
    m_peer.setFallback(ScriptedHttpPeer::Reply::text(u"ok"_qs));
}

void TestDeligate::init()
{
    VelquorModel::getInstance()->resetToInitialState();
    m_peer.clearRequests();
    // Each reading of the clock is a second later than the one before: a request that read
    // "now" more than once would carry different texts.
    Clock::setSource([moment = QDateTime(QDate(2025, 11, 2), QTime(8, 4, 9))]() mutable {
        const QDateTime now = moment;
        moment = moment.addSecs(1);
        return now;
    });
}

void TestDeligate::cleanup()
{
    Clock::reset();
}

void TestDeligate::requests_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("isAuthenticated") << Operation([](VelquorDeligate &d) {
        d.isAuthenticated(u"anna"_qs, u" p+w %41"_qs);
    }) << u"loginService"_qs << QStringList{u"userID=anna"_qs, u"password= p+w %41"_qs};
    QTest::newRow("isAuthenticated, no password")
        << Operation([](VelquorDeligate &d) { d.isAuthenticated(u"anna"_qs, QString()); })
        << u"loginService"_qs << QStringList{u"userID=anna"_qs};
    QTest::newRow("sendAccountInfo") << Operation([](VelquorDeligate &d) { d.sendAccountInfo(u"a@b.c"_qs); })
                                     << u"AccountInfoService"_qs << QStringList{u"EMAIL=a@b.c"_qs};
    QTest::newRow("loadGroupMasterData") << Operation([](VelquorDeligate &d) { d.loadGroupMasterData(7); })
                                         << u"GroupMasterService"_qs << QStringList{u"GROUP_ID=7"_qs};
    QTest::newRow("loadAllGroupUsersMasterData")
        << Operation([](VelquorDeligate &d) { d.loadAllGroupUsersMasterData(7); })
        << u"loadAllGroupUsersService"_qs << QStringList{u"GROUP_ID=7"_qs};
    QTest::newRow("loadAllGroupCompanies")
        << Operation([](VelquorDeligate &d) { d.loadAllGroupCompanies(0); })
        << u"loadAllGroupCompaniesService"_qs << QStringList{u"GROUP_ID=0"_qs};
    QTest::newRow("loadAllGroupEmployees")
        << Operation([](VelquorDeligate &d) { d.loadAllGroupEmployees(7); })
        << u"loadAllGroupEmployeesService"_qs << QStringList{u"GROUP_ID=7"_qs};
    QTest::newRow("loadAllGroupProducts")
        << Operation([](VelquorDeligate &d) { d.loadAllGroupProducts(7); })
        << u"loadAllGroupProductsService"_qs << QStringList{u"GROUP_ID=7"_qs};

    QTest::newRow("saveProduct") << Operation([](VelquorDeligate &d) { d.saveProduct(product()); })
                                 << u"productSaveService"_qs
                                 << QStringList{u"PRODUCT_ID=11"_qs, u"GROUP_ID=2"_qs,
                                        u"PRODUCT_NAME=Oil & Gas+"_qs, u"DESCRIPTION= spaced "_qs,
                                        u"COMMENTS="_qs, u"IS_OPEN_FOR_SALE=false"_qs,
                                        u"PRICE_PER_UNIT_KG=12.5"_qs, u"IS_ACTIVE=true"_qs,
                                        u"CREATED_BY=4"_qs, u"CREATED_ON="_qs + march5Object,
                                        u"MODIFIED_BY=5"_qs, u"MODIFIED_ON="_qs + july1Object};
    QTest::newRow("editProduct, no price, no description")
        << Operation([](VelquorDeligate &d) {
               auto p = product();
               p->setPricePerUnit(std::numeric_limits<double>::quiet_NaN());
               p->setDescription(QString());
               p->setComments(u"x"_qs);
               d.editProduct(p);
           })
        << u"productEditService"_qs
        << QStringList{u"PRODUCT_ID=11"_qs, u"GROUP_ID=2"_qs, u"PRODUCT_NAME=Oil & Gas+"_qs, u"COMMENTS=x"_qs,
               u"IS_OPEN_FOR_SALE=false"_qs, u"IS_ACTIVE=true"_qs, u"MODIFIED_BY=5"_qs,
               u"MODIFIED_ON=2024-7-1 18:30:0"_qs};
    QTest::newRow("saveProduct, whole price")
        << Operation([](VelquorDeligate &d) {
               auto p = std::make_shared<ProductVo>();
               p->setPricePerUnit(100);
               d.saveProduct(p);
           })
        << u"productSaveService"_qs
        << QStringList{u"PRODUCT_ID=0"_qs, u"GROUP_ID=0"_qs, u"IS_OPEN_FOR_SALE=false"_qs,
               u"PRICE_PER_UNIT_KG=100"_qs, u"IS_ACTIVE=false"_qs, u"CREATED_BY=0"_qs, u"MODIFIED_BY=0"_qs};

    QTest::newRow("saveEmployee") << Operation([](VelquorDeligate &d) { d.saveEmployee(employee()); })
                                  << u"employeeSaveService"_qs
                                  << QStringList{u"EMPLOYEE_ID=21"_qs, u"COMPANY_ID=3"_qs, u"NAME=Ann Lee"_qs,
                                         u"EMAIL=ann@x.org"_qs, u"PHONE_NO=+49 30 1"_qs, u"POSITION=Buyer"_qs,
                                         u"IS_DND_ACTIVE=true"_qs, u"IS_ACTIVE=false"_qs, u"CREATED_BY=4"_qs,
                                         u"CREATED_ON=2024-3-5 9:7:3"_qs, u"MODIFIED_BY=5"_qs,
                                         u"MODIFIED_ON=2024-7-1 18:30:0"_qs};
    QTest::newRow("editEmployee") << Operation([](VelquorDeligate &d) { d.editEmployee(employee()); })
                                  << u"employeeEditService"_qs
                                  << QStringList{u"EMPLOYEE_ID=21"_qs, u"COMPANY_ID=3"_qs, u"NAME=Ann Lee"_qs,
                                         u"EMAIL=ann@x.org"_qs, u"PHONE_NO=+49 30 1"_qs, u"POSITION=Buyer"_qs,
                                         u"IS_DND_ACTIVE=true"_qs, u"IS_ACTIVE=false"_qs, u"MODIFIED_BY=5"_qs,
                                         u"MODIFIED_ON=2024-7-1 18:30:0"_qs};

    QTest::newRow("createGroup") << Operation([](VelquorDeligate &d) {
        auto g = std::make_shared<GroupVo>();
        g->groupName = u"North"_qs;
        g->owner = u"Ola"_qs;
        g->companyName = u"Acme"_qs;
        g->primaryEMail = u"o@acme.example"_qs;
        g->contactNo = u"5"_qs;
        g->website = u"acme.example"_qs;
        g->isActive = true;
        g->createdOn = march5;
        d.createGroup(g);
    }) << u"CreateCompanyGroup"_qs
                                 << QStringList{u"GROUP_ID=0"_qs, u"GROUP_NAME=North"_qs, u"COMPANY=Acme"_qs,
                                        u"CONTACT_NO=5"_qs, u"GROUP_OWNER=Ola"_qs,
                                        u"PRIMARY_EMAIL=o@acme.example"_qs, u"WEBSITE=acme.example"_qs,
                                        u"IS_ACTIVE=true"_qs, u"CREATED_BY=0"_qs,
                                        u"CREATED_ON="_qs + march5Object, u"MODIFIED_BY=0"_qs};

    QTest::newRow("saveUser") << Operation([](VelquorDeligate &d) { d.saveUser(user()); })
                              << u"UserSaveService"_qs
                              << QStringList{u"ID=8"_qs, u"NAME=Bo"_qs, u"USER_NAME=bo1"_qs,
                                     u"PASSWORD=s3cret%"_qs, u"EMAIL=bo@x.org"_qs, u"ROLE=TEAM MEMBER"_qs,
                                     u"PHONE_NO=12"_qs, u"IS_ACTIVE=true"_qs, u"CREATED_BY=1"_qs,
                                     u"CREATED_ON="_qs + march5Object, u"MODIFIED_BY=1"_qs,
                                     u"MODIFIED_ON="_qs + july1Object, u"GROUP_ID=2"_qs,
                                     u"REPORTING_MANAGER_ID=6"_qs};
    QTest::newRow("updateUser") << Operation([](VelquorDeligate &d) { d.updateUser(user()); })
                                << u"UserEditService"_qs
                                << QStringList{u"ID=8"_qs, u"NAME=Bo"_qs, u"USER_NAME=bo1"_qs,
                                       u"EMAIL=bo@x.org"_qs, u"ROLE=TEAM MEMBER"_qs, u"PHONE_NO=12"_qs,
                                       u"IS_ACTIVE=true"_qs, u"MODIFIED_BY=1"_qs,
                                       u"MODIFIED_ON=2024-7-1 18:30:0"_qs, u"GROUP_ID=2"_qs,
                                       u"REPORTING_MANAGER_ID=6"_qs};

    QTest::newRow("saveCompany") << Operation([](VelquorDeligate &d) { d.saveCompany(company()); })
                                 << u"companySaveService"_qs
                                 << QStringList{u"ID=31"_qs, u"COMPANY_NAME=Acme"_qs,
                                        u"WEBSITE=acme.example"_qs, u"REGISTRATION_NO=R-1"_qs,
                                        u"COUNTRY=Norway"_qs, u"CATEGORY=BPO/ITES"_qs,
                                        u"ADDRESS=Road 1\nOslo"_qs, u"IS_ACTIVE=true"_qs, u"CREATED_BY=4"_qs,
                                        u"CREATED_ON="_qs + march5Object, u"MODIFIED_BY=5"_qs,
                                        u"MODIFIED_ON="_qs + july1Object, u"GROUP_ID=2"_qs,
                                        u"PRIMARY_EMAIL=info@acme.example"_qs, u"PRIMARY_PHONE=99"_qs};
    QTest::newRow("editCompany") << Operation([](VelquorDeligate &d) { d.editCompany(company()); })
                                 << u"companyEditService"_qs
                                 << QStringList{u"COMPANY_ID=31"_qs, u"COMPANY_NAME=Acme"_qs,
                                        u"WEBSITE=acme.example"_qs, u"REGISTRATION_NO=R-1"_qs,
                                        u"COUNTRY=Norway"_qs, u"CATEGORY=BPO/ITES"_qs,
                                        u"ADDRESS=Road 1\nOslo"_qs, u"IS_ACTIVE=true"_qs, u"MODIFIED_BY=5"_qs,
                                        u"MODIFIED_ON=2024-7-1 18:30:0"_qs, u"GROUP_ID=2"_qs,
                                        u"PRIMARY_EMAIL=info@acme.example"_qs, u"PRIMARY_PHONE=99"_qs};

    const QStringList callbackBody = QStringList{u"EMPLOYEE_ID=21"_qs, u"CALL_BACK_DATE="_qs + march5Object}
        + split
        + QStringList{u"POTENTIAL=3"_qs, u"ACTION=Call Scheduled"_qs, u"DETAILS=ask about oil"_qs,
            u"PRODUCT_ID=11"_qs, u"COMMENTS=c"_qs, u"IS_ACTIVE=true"_qs, u"CREATED_BY=4"_qs,
            u"CREATED_ON="_qs + march5Object, u"MODIFIED_BY=5"_qs, u"MODIFIED_ON="_qs + july1Object};
    const QStringList assigned = {u"ASSIGNED_TO=9"_qs, u"ASSIGNED_ON=2024-7-1 18:30:0"_qs};
    QTest::newRow("saveNewCallback, assigned")
        << Operation([](VelquorDeligate &d) { d.saveNewCallback(callback(9)); }) << u"CallBackSaveService"_qs
        << QStringList{u"ID=41"_qs} + callbackBody + assigned;
    QTest::newRow("saveNewCallback, no assignee")
        << Operation([](VelquorDeligate &d) { d.saveNewCallback(callback(0)); }) << u"CallBackSaveService"_qs
        << QStringList{u"ID=41"_qs} + callbackBody;
    QTest::newRow("saveNewCallback, no date")
        << Operation([](VelquorDeligate &d) {
               auto c = std::make_shared<CallBackVo>();
               d.saveNewCallback(c);
           })
        << u"CallBackSaveService"_qs
        << QStringList{u"ID=0"_qs, u"EMPLOYEE_ID=0"_qs, u"POTENTIAL=0"_qs, u"PRODUCT_ID=0"_qs,
               u"IS_ACTIVE=false"_qs, u"CREATED_BY=0"_qs, u"MODIFIED_BY=0"_qs};
    QTest::newRow("updateCallback, assigned")
        << Operation([](VelquorDeligate &d) { d.updateCallback(callback(9)); }) << u"CallBackUpdateService"_qs
        << QStringList{u"CALLBACK_DETAILS_ID=41"_qs} + callbackBody + QStringList{u"STATUS=OPEN"_qs}
            + assigned;
    QTest::newRow("updateCallback, no assignee")
        << Operation([](VelquorDeligate &d) { d.updateCallback(callback(0)); }) << u"CallBackUpdateService"_qs
        << QStringList{u"CALLBACK_DETAILS_ID=41"_qs} + callbackBody + QStringList{u"STATUS=OPEN"_qs};

    QTest::newRow("callFeedbackInfo, no answer") << Operation([](VelquorDeligate &d) {
        d.callFeedbackInfo(feedback(Constants::ACTION_NO_ANSWER), callback(9));
    }) << u"FeedbackService"_qs << feedbackWith(Constants::ACTION_NO_ANSWER);
    const QStringList followUp
        = QStringList{u"ID=41"_qs, u"EMPLOYEE_ID=21"_qs, u"CALL_BACK_DATE="_qs + march5Object} + split
        + QStringList{u"POTENTIAL=3"_qs, u"ACTION=Call Scheduled"_qs, u"DETAILS=ask about oil"_qs,
            u"PRODUCT_ID=11"_qs, u"COMMENTS=c"_qs, u"IS_ACTIVE=true"_qs, u"CREATED_BY=4"_qs,
            u"CREATED_ON="_qs + nowText, u"MODIFIED_BY=5"_qs, u"MODIFIED_ON="_qs + nowText};
    QTest::newRow("callFeedbackInfo, rescheduled") << Operation([](VelquorDeligate &d) {
        d.callFeedbackInfo(feedback(Constants::ACTION_CALL_RESCHEDULE), callback(9));
    }) << u"FeedbackService"_qs << followUp + assigned + feedbackWith(Constants::ACTION_CALL_RESCHEDULE);
    QTest::newRow("callFeedbackInfo, callback requested, unassigned") << Operation([](VelquorDeligate &d) {
        d.callFeedbackInfo(feedback(Constants::ACTION_REQUEST_CALL_BACK), callback(0));
    }) << u"FeedbackService"_qs << followUp + feedbackWith(Constants::ACTION_REQUEST_CALL_BACK);
    QTest::newRow("callFeedbackInfo, rescheduled without a follow-up") << Operation([](VelquorDeligate &d) {
        d.callFeedbackInfo(feedback(Constants::ACTION_CALL_RESCHEDULE), {});
    }) << u"FeedbackService"_qs << feedbackWith(Constants::ACTION_CALL_RESCHEDULE);

    QTest::newRow("loadCountriesList")
        << Operation([](VelquorDeligate &d) { d.loadCountriesList(); }) << u"countryList"_qs << QStringList{};
    QTest::newRow("loadmyCallBacks") << Operation([](VelquorDeligate &d) {
        VelquorModel::getInstance()->setLoadCallBackID(8);
        d.loadmyCallBacks();
    }) << u"myCallBacksService"_qs << QStringList{u"ASSIGNED_TO=8"_qs};
    QTest::newRow("loadEmployeeCallBackHistory")
        << Operation([](VelquorDeligate &d) { d.loadEmployeeCallBackHistory(21); })
        << u"EmployeeCallBackHistoryService"_qs << QStringList{u"EMPLOYEE_ID=21"_qs};
    QTest::newRow("loadAssignCallBacks") << Operation([](VelquorDeligate &d) {
        VelquorModel::getInstance()->setLogedInUserInfo(user());
        d.loadAssignCallBacks();
    }) << u"CallBackAssigneService"_qs << QStringList{u"ASSIGNED_TO=8"_qs};
    QTest::newRow("callBackReport, user only")
        << Operation([](VelquorDeligate &d) { d.callBackReport(5, 0, {}, {}); })
        << u"CallBacksReportService"_qs << QStringList{u"USER_ID=5"_qs};
    QTest::newRow("callBackReport, manager and period")
        << Operation([](VelquorDeligate &d) { d.callBackReport(0, 3, march5, july1); })
        << u"CallBacksReportService"_qs
        << QStringList{u"RO_MANAGER=3"_qs, u"START_DATE=2024-3-5 9:7:3"_qs, u"END_DATE=2024-7-1 18:30:0"_qs};
}

void TestDeligate::requests()
{
    QFETCH(Operation, operation);
    QFETCH(QString, service);
    QFETCH(QStringList, fields);

    VelquorDeligate deligate(std::make_shared<Sink>());
    operation(deligate);
    QCOMPARE(deligate.service()->name(), service);
    QTRY_COMPARE(m_peer.requests().size(), 1);
    const ScriptedHttpPeer::Request &r = m_peer.requests().first();
    QCOMPARE(r.service, service);
    QStringList sent;
    for (const auto &[key, value] : r.form)
        sent << key + u'=' + value;
    QCOMPARE(sent, fields);
}

void TestDeligate::dateObjectText_data()
{
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("winter") << march5 << march5Object;
    QTest::newRow("summer") << july1 << july1Object;
    QTest::newRow("given in UTC") << QDateTime(QDate(2024, 12, 31), QTime(23, 0, 0), Qt::UTC)
                                  << u"Wed Jan 1 00:00:00 GMT+0100 2025"_qs;
    QTest::newRow("none") << QDateTime() << QString();
}

void TestDeligate::dateObjectText()
{
    QFETCH(QDateTime, date);
    QFETCH(QString, text);
    QCOMPARE(VelquorDeligate::dateObjectText(date), text);
}

int main(int argc, char **argv)
{
    // Central European time with its summer rule, without depending on installed zone data.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    QCoreApplication app(argc, argv);
    TestDeligate test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_deligate.moc"
