/*
 * Sends the load and save events for companies, employees, products and users to a scripted HTTP
 * peer, then checks the model lists, the alert text, the requests sent and the view left on top.
 * Two tables, loaders() and savers(), describe the commands once; most _data functions put an
 * index into them in the row, so one test body serves the whole table. Replies are queued or held
 * on the peer before an event is dispatched, and outcomes are read after SETTLE() or a QTRY wait.
 * The model, the ScreenState flags and the login message outlive a single test, so init() starts
 * each row from the same sign-in and view stack.
 */
#include "CommandBench.h"

#include "command/SaveReading.h"
#include "command/VelquorCommand.h"
#include "controller/VelquorController.h"
#include "events/VelquorEvent.h"
#include "model/ScreenState.h"
#include "toolkit/View.h"
#include "toolkit/core/ObservableFlag.h"
#include "view/company/EditCompany.h"
#include "view/user/EditUser.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {
// Stand-ins for a management list and the form opened over it.
class StandInList : public View
{
protected:
    // The title is how the tests tell which view is on top: "list" after a pop, "form" when the
    // save left the form open.
    void createChildren() override { setTitle(QStringLiteral("list")); }
};
class StandInForm : public View
{
protected:
    void createChildren() override { setTitle(QStringLiteral("form")); }
};

// One load command as the tests see it: the event that starts it, the service it must call, the
// shape of its records and the text for a reply without data.
struct Loader
{
    QString event;
    QString service;
    // Element and identifier names are kept per entry because they follow no single pattern: a
    // company is COMPANY with COMPANY_ID, a user is User with plain ID.
    QString element;
    QString idKey;
    QString noData;
    // Reads the identifiers from the model when called, so the same entry can be asked before and
    // after a reply.
    std::function<QList<int>()> ids;
    std::function<void()> addStale; // one record with the identifier 99
};

// Collects one identifier per record in list order, so a comparison also checks the order. The
// getter is passed as a pointer to member function, which lets one template serve the four record
// types.
template <class List, class Id> QList<int> idsOf(List *list, Id id)
{
    QList<int> out;
    // The records are held by shared_ptr, which has no ->* operator; the raw pointer from get() is
    // needed to call through the member pointer.
    for (const auto &record : *list)
        out << (record.get()->*id)();
    return out;
}

// Built on the first call and kept for the whole run, so references into it stay valid. The
// position matters: the overlapping load and company reload tests take entry 0 as the companies,
// so a new entry belongs at the end.
const QList<Loader> &loaders()
{
    static const QList<Loader> all = {
        {VelquorEvent::LOAD_GROUP_COMPNIES_DATA_EVENT, QStringLiteral("loadAllGroupCompaniesService"),
            QStringLiteral("COMPANY"), QStringLiteral("COMPANY_ID"),
            QStringLiteral("No Company data found !"),
            [] { return idsOf(VelquorModel::getInstance()->allGroupCompnies(), &CompanyVo::companyID); },
            [] {
                // The identifier 99 is absent from the replies in loaderReplies_data(), so finding
                // it afterwards means the list was left alone, and not finding it means the list
                // was replaced or emptied.
                auto c = std::make_shared<CompanyVo>();
                c->setCompanyID(99);
                VelquorModel::getInstance()->allGroupCompnies()->append(c);
            }},
        {VelquorEvent::LOAD_GROUP_EMPLOYESS_DATA_EVENT, QStringLiteral("loadAllGroupEmployeesService"),
            QStringLiteral("EMPLOYEE"), QStringLiteral("EMPLOYEE_ID"),
            QStringLiteral("No Employee data found !"),
            [] { return idsOf(VelquorModel::getInstance()->allGroupEmployees(), &EmployeeVo::employeeID); },
            [] {
                auto e = std::make_shared<EmployeeVo>();
                e->setEmployeeID(99);
                VelquorModel::getInstance()->allGroupEmployees()->append(e);
            }},
        {VelquorEvent::LOAD_GROUP_PRODUCTS_DATA_EVENT, QStringLiteral("loadAllGroupProductsService"),
            QStringLiteral("PRODUCT"), QStringLiteral("PRODUCT_ID"),
            QStringLiteral("No Product data found !"),
            [] { return idsOf(VelquorModel::getInstance()->allGroupProducts(), &ProductVo::productID); },
            [] {
                auto p = std::make_shared<ProductVo>();
                p->setProductID(99);
                VelquorModel::getInstance()->allGroupProducts()->append(p);
            }},
        {VelquorEvent::LOAD_GROUP_USERS_DATA_EVENT, QStringLiteral("loadAllGroupUsersService"),
            QStringLiteral("User"), QStringLiteral("ID"), QStringLiteral("No User data found !"),
            [] { return idsOf(VelquorModel::getInstance()->allGroupUsersCollection(), &UserVO::userID); },
            [] {
                auto u = std::make_shared<UserVO>();
                u->setUserID(99);
                VelquorModel::getInstance()->allGroupUsersCollection()->append(u);
            }},
    };
    return all;
}

// Builds the record elements without the enclosing group_data, which the callers add. An empty id
// list gives an empty array.
QByteArray records(const Loader &loader, const QList<int> &ids)
{
    QByteArray out;
    for (int id : ids) {
        // The two-argument arg() fills %1 and %2 in one pass and leaves %3 for the number. For
        // companies and id 5 this gives
        // <COMPANY><COMPANY_ID>5</COMPANY_ID><PASSWORD>x</PASSWORD></COMPANY>.
        out += QStringLiteral("<%1><%2>%3</%2><PASSWORD>x</PASSWORD></%1>")
                   .arg(loader.element, loader.idKey)
                   .arg(id)
                   .toUtf8();
    }
    return out;
}

// Tells apart how an outcome is shown. Save and Edit are checked alike; UserEdit confirms a
// success and has its own fault text; UserSave reports a fault in the login message instead of an
// alert.
enum class Kind { Save, Edit, UserSave, UserEdit };

// One save command: the event, the service it must call, the load expected after a success, and
// the way its outcome is shown.
struct Saver
{
    QString event;
    QString service;
    QString reloadService; // empty: no reload
    Kind kind;
    // Puts a new, default-constructed record into the event field that belongs to this command.
    // Each dispatch gets its own record, so rows share none.
    std::function<void(VelquorEvent &)> fill;
};

// Adding and editing the same kind of record name the same reload service, the one loaders() lists
// for that kind. The rows refer to entries by index, as with loaders().
const QList<Saver> &savers()
{
    static const QList<Saver> all = {
        {VelquorEvent::ADD_PRODUCT_EVENT, QStringLiteral("productSaveService"),
            QStringLiteral("loadAllGroupProductsService"), Kind::Save,
            [](VelquorEvent &e) { e.newProductVo = std::make_shared<ProductVo>(); }},
        {VelquorEvent::EDIT_PRODUCT_EVENT, QStringLiteral("productEditService"),
            QStringLiteral("loadAllGroupProductsService"), Kind::Edit,
            [](VelquorEvent &e) { e.newProductVo = std::make_shared<ProductVo>(); }},
        {VelquorEvent::ADD_EMPLOYEE_EVENT, QStringLiteral("employeeSaveService"),
            QStringLiteral("loadAllGroupEmployeesService"), Kind::Save,
            [](VelquorEvent &e) { e.newEmployeeVo = std::make_shared<EmployeeVo>(); }},
        {VelquorEvent::EDIT_EMPLOYEE_EVENT, QStringLiteral("employeeEditService"),
            QStringLiteral("loadAllGroupEmployeesService"), Kind::Edit,
            [](VelquorEvent &e) { e.newEmployeeVo = std::make_shared<EmployeeVo>(); }},
        {VelquorEvent::ADD_NEWCOMPANY_EVENT, QStringLiteral("companySaveService"),
            QStringLiteral("loadAllGroupCompaniesService"), Kind::Save,
            [](VelquorEvent &e) { e.newCompanyVo = std::make_shared<CompanyVo>(); }},
        {VelquorEvent::EDIT_COMPANY_EVENT, QStringLiteral("companyEditService"),
            QStringLiteral("loadAllGroupCompaniesService"), Kind::Edit,
            [](VelquorEvent &e) { e.newCompanyVo = std::make_shared<CompanyVo>(); }},
        {VelquorEvent::ADD_NEWUSER_EVENT, QStringLiteral("UserSaveService"),
            QStringLiteral("loadAllGroupUsersService"), Kind::UserSave,
            [](VelquorEvent &e) { e.newUserVo = std::make_shared<UserVO>(); }},
        {VelquorEvent::EDIT_USER_EVENT, QStringLiteral("UserEditService"),
            QStringLiteral("loadAllGroupUsersService"), Kind::UserEdit,
            [](VelquorEvent &e) { e.newUserVo = std::make_shared<UserVO>(); }},
    };
    return all;
}
// The command keeps the address of this flag in its options, so it has to be one object with
// static lifetime, the same one the test raises and reads.
ObservableFlag &sketchBusy()
{
    static ObservableFlag flag(false);
    return flag;
}

// A save with its own success text, confirmation and busy display, as the callback
// commands have them.
class UpdateSketchCommand
    : public RecordSave<ProductVo, &VelquorEvent::newProductVo, &VelquorDeligate::editProduct>
{
public:
    // The options name no reload, and saveOutcomeOfItsOwn() checks that none is sent. The save
    // goes through editProduct, so the request arrives at productEditService. The success text is
    // matched as spelled here.
    UpdateSketchCommand()
        : RecordSave({.savedReply = QStringLiteral("Updated sucessfully"),
            .savedAlert = QStringLiteral("Updated !"),
            .busy = &sketchBusy()})
    { }
};
} // namespace

// Qt Test runs the private slots: initTestCase() once, then init() and cleanup() around each data
// row. A slot ending in _data supplies the rows for the slot of the same name without that ending.
class TestMasterDataCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { bench.setUp(); }
    void init();
    void cleanup() { bench.tearDown(); }

    void loaderReplies_data();
    void loaderReplies();
    void loaderFaults_data();
    void loaderFaults();
    void overlappingLoadsLastHandledWins();
    void aLoadOfAnEndedSignInChangesNothing_data();
    void aLoadOfAnEndedSignInChangesNothing();

    void saveReplies_data();
    void saveReplies();
    void saveFaults_data();
    void saveFaults();
    void savedCompanyArrivesWithTheReload();
    void deleteFromAListPopsTheList();
    void aDeleteAnsweredMeanwhileLeavesTheFormWaiting_data();
    void aDeleteAnsweredMeanwhileLeavesTheFormWaiting();
    void saveOutcomeOfItsOwn_data();
    void saveOutcomeOfItsOwn();
    void anEditTheServerDidNotKeepLeavesTheModelsRecord_data();
    void anEditTheServerDidNotKeepLeavesTheModelsRecord();

private:
    void dispatchLoad(const Loader &loader);
    // One bench serves all the tests, so what a test leaves on the peer or the navigator has to be
    // cleared by init() and cleanup().
    CommandBench bench;
};

// The order counts: the bench is reset first, so that the sign-in and the two views are what each
// test starts with.
void TestMasterDataCommands::init()
{
    bench.reset();
    CommandBench::signedIn(8, 2);
    // With these two the stack holds three views, the count loaderReplies() expects: one is left
    // by the reset, then the list, then the form on top.
    bench.navigator->pushView<StandInList>();
    bench.navigator->pushView<StandInForm>();
}

void TestMasterDataCommands::dispatchLoad(const Loader &loader)
{
    VelquorEvent event(loader.event);
    // Sent on as GROUP_ID, which loaderReplies() expects to be "2".
    event.groupID = 2;
    event.dispatch();
}

// Five replies for each loader. They separate a reply with group_data but no records, which
// empties the list silently, from one without group_data, which empties it and also shows the "no
// data" text.
void TestMasterDataCommands::loaderReplies_data()
{
    QTest::addColumn<int>("loader");
    QTest::addColumn<ScriptedHttpPeer::Reply>("reply");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<bool>("noDataAlert");
    for (int i = 0; i < loaders().size(); ++i) {
        const Loader &l = loaders()[i];
        // Returns the row by reference so that the values can be streamed into it after the call.
        // The name begins with the element, so a failing row shows which loader it belongs to.
        const auto row = [&](const char *what) -> QTestData & {
            return QTest::addRow("%s, %s", qPrintable(l.element), what);
        };
        // The ids are out of numerical order on purpose: a command that sorted its records would
        // give 1, 2, 3 and fail.
        row("three in document order")
            << i << ScriptedHttpPeer::Reply::xml("<group_data>" + records(l, {3, 1, 2}) + "</group_data>")
            << QList<int>{3, 1, 2} << false;
        row("one") << i << ScriptedHttpPeer::Reply::xml("<group_data>" + records(l, {5}) + "</group_data>")
                   << QList<int>{5} << false;
        row("group_data without records")
            << i << ScriptedHttpPeer::Reply::xml("<group_data><Group/></group_data>") << QList<int>{}
            << false;
        row("no group_data") << i << ScriptedHttpPeer::Reply::xml("<CallBacks/>") << QList<int>{} << true;
        row("empty reply") << i << ScriptedHttpPeer::Reply::text(QStringLiteral("")) << QList<int>{} << true;
    }
}

void TestMasterDataCommands::loaderReplies()
{
    QFETCH(int, loader);
    QFETCH(ScriptedHttpPeer::Reply, reply);
    QFETCH(QList<int>, ids);
    QFETCH(bool, noDataAlert);
    const Loader &l = loaders()[loader];
    // Without a record already in the list, the rows that expect an empty list would pass even if
    // the command never touched it.
    l.addStale();
    bench.peer->enqueue(l.service, reply);
    dispatchLoad(l);
    SETTLE();
    // Checks the count before looking at the first request, so the index below is valid and a
    // repeated call is noticed.
    QCOMPARE(bench.peer->requests().size(), 1);
    QCOMPARE(bench.peer->requests()[0].value(QStringLiteral("GROUP_ID")), QStringLiteral("2"));
    QCOMPARE(l.ids(), ids);
    QCOMPARE(CommandBench::alertText(), noDataAlert ? l.noData : QString());
    // Neither the loading nor the alert may push or pop a view: the three from init() remain.
    QCOMPARE(bench.navigator->length(), 3);
}

// Four ways a call can fail, for each loader: no server, an error status, a body that can't be
// read, and no answer in time.
void TestMasterDataCommands::loaderFaults_data()
{
    QTest::addColumn<int>("loader");
    QTest::addColumn<CommandBench::Failure>("failure");
    for (int i = 0; i < loaders().size(); ++i) {
        const QString e = loaders()[i].element;
        QTest::addRow("%s, server down", qPrintable(e)) << i << CommandBench::Failure::ServerDown;
        QTest::addRow("%s, HTTP 500", qPrintable(e)) << i << CommandBench::Failure::Http500;
        QTest::addRow("%s, garbage", qPrintable(e)) << i << CommandBench::Failure::GarbageBody;
        QTest::addRow("%s, timeout", qPrintable(e)) << i << CommandBench::Failure::Timeout;
    }
}

void TestMasterDataCommands::loaderFaults()
{
    QFETCH(int, loader);
    QFETCH(CommandBench::Failure, failure);
    const Loader &l = loaders()[loader];
    l.addStale();
    bench.fail(l.service, failure);
    dispatchLoad(l);
    // Polls until the fault has reached the alert. The list is compared after that, because before
    // the fault is handled it would hold 99 in any case.
    QTRY_COMPARE(CommandBench::alertText(), VelquorCommand::CONNECTION_FAILED_BANG);
    SETTLE();
    QCOMPARE(l.ids(), QList<int>{99}); // the list stays as it was
}

// Loads are not ranked by when they were asked for. The second load is answered first and fills
// the list with 1, 2; the first load's later answer still replaces that with 7.
void TestMasterDataCommands::overlappingLoadsLastHandledWins()
{
    const Loader &companies = loaders()[0];
    bench.peer->enqueue(companies.service, ScriptedHttpPeer::Reply::hold());
    bench.peer->enqueue(companies.service, ScriptedHttpPeer::Reply::hold());
    dispatchLoad(companies);
    dispatchLoad(companies);
    // Both requests have to be at the peer before either is answered, otherwise the loads would
    // not overlap.
    QTRY_COMPARE(bench.peer->heldRequests().size(), 2);
    const QList<int> held = bench.peer->heldRequests();

    bench.peer->answerHeld(
        held[1], ScriptedHttpPeer::Reply::xml("<group_data>" + records(companies, {1, 2}) + "</group_data>"));
    // The extra parentheses keep the comma inside the braces from being taken as a separator
    // between macro arguments.
    QTRY_COMPARE(companies.ids(), (QList<int>{1, 2}));
    bench.peer->answerHeld(
        held[0], ScriptedHttpPeer::Reply::xml("<group_data>" + records(companies, {7}) + "</group_data>"));
    QTRY_COMPARE(companies.ids(), QList<int>{7});
    // Looks once more after things have settled, so a change arriving after the first match with 7
    // would be caught.
    SETTLE();
    QCOMPARE(companies.ids(), QList<int>{7});
}

// Three answers that would each show if they were handled: records would replace the list, a
// missing group_data would empty it and raise an alert, and a 401 would report a fault.
void TestMasterDataCommands::aLoadOfAnEndedSignInChangesNothing_data()
{
    QTest::addColumn<int>("loader");
    QTest::addColumn<ScriptedHttpPeer::Reply>("reply");
    for (int i = 0; i < loaders().size(); ++i) {
        const Loader &l = loaders()[i];
        QTest::addRow("%s, records", qPrintable(l.element))
            << i << ScriptedHttpPeer::Reply::xml("<group_data>" + records(l, {5}) + "</group_data>");
        QTest::addRow("%s, no group_data", qPrintable(l.element))
            << i << ScriptedHttpPeer::Reply::xml("<CallBacks/>");
        // The session the sign-out (or a deleted account) ended, refused.
        QTest::addRow("%s, session refused", qPrintable(l.element))
            << i << ScriptedHttpPeer::Reply::text(QStringLiteral("Please sign in again."), 401);
    }
}

// The load is sent under one sign-in and answered under the next. The request has to be held at
// the peer before signedIn() is called again, so that it really belongs to the earlier session.
void TestMasterDataCommands::aLoadOfAnEndedSignInChangesNothing()
{
    QFETCH(int, loader);
    QFETCH(ScriptedHttpPeer::Reply, reply);
    const Loader &l = loaders()[loader];
    bench.peer->enqueue(l.service, ScriptedHttpPeer::Reply::hold());
    dispatchLoad(l);
    QTRY_COMPARE(bench.peer->heldRequests().size(), 1);
    // Another sign-in meanwhile, with its own list.
    CommandBench::signedIn(9, 3);
    // Added after the second sign-in, so the 99 stands for the new user's own data. If it is still
    // alone at the end, the late reply neither replaced nor emptied the list.
    l.addStale();
    bench.peer->answerHeld(bench.peer->heldRequests().first(), reply);
    SETTLE();
    QCOMPARE(l.ids(), QList<int>{99});
    QCOMPARE(CommandBench::alertText(), QString());
}

// Only the first of the five replies counts as a success. The others are words to show to the
// user, or no plain text at all.
void TestMasterDataCommands::saveReplies_data()
{
    QTest::addColumn<int>("saver");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QByteArray>("document"); // when set, the reply is this XML instead
    for (int i = 0; i < savers().size(); ++i) {
        const QString s = savers()[i].service;
        QTest::addRow("%s, saved", qPrintable(s)) << i << QStringLiteral("Saved sucessfully") << QByteArray();
        QTest::addRow("%s, refused", qPrintable(s))
            << i << QStringLiteral("The name is missing.") << QByteArray();
        // One letter away from the success text, and still treated as a refusal: the comparison is
        // exact, so the spelling "sucessfully" is part of the protocol between client and server.
        QTest::addRow("%s, correct spelling", qPrintable(s))
            << i << QStringLiteral("Saved successfully") << QByteArray();
        QTest::addRow("%s, empty reply", qPrintable(s)) << i << QStringLiteral("") << QByteArray();
        // Not a plain text: the alert is empty.
        QTest::addRow("%s, a document", qPrintable(s))
            << i << QStringLiteral("") << QByteArray("<group_data/>");
    }
}

void TestMasterDataCommands::saveReplies()
{
    QFETCH(int, saver);
    QFETCH(QString, reply);
    QFETCH(QByteArray, document);
    const Saver &s = savers()[saver];
    // Worked out from the reply rather than given as a column. A document row has an empty reply
    // text and so falls on the refused side.
    const bool saved = reply == QStringLiteral("Saved sucessfully");
    bench.peer->enqueue(s.service,
        document.isEmpty() ? ScriptedHttpPeer::Reply::text(reply) : ScriptedHttpPeer::Reply::xml(document));
    // Queued for refused rows as well, where nothing should fetch it. The list of services
    // compared below shows whether a reload was really sent.
    if (!s.reloadService.isEmpty())
        bench.peer->enqueue(s.reloadService, ScriptedHttpPeer::Reply::xml("<group_data/>"));

    // The form that sent it waits for this reply or fault.
    ScreenState::awaitingReply(u"MasterDataForm") = true;
    VelquorEvent event(s.event);
    // The record is empty, as these tests look only at how the answer is handled.
    s.fill(event);
    event.dispatch();
    SETTLE();
    QVERIFY(!ScreenState::awaitingReply(u"MasterDataForm"));

    // The full, ordered list of expected requests: the save alone, or the save followed by its
    // reload. Comparing the whole list also catches a retry or a reload after a refusal.
    QStringList sent = {s.service};
    if (saved && !s.reloadService.isEmpty())
        sent << s.reloadService;
    QCOMPARE(bench.sent.services, sent);
    // The event sets no group, so the reload's group 2 has to come from the sign-in made in
    // init().
    if (sent.size() > 1)
        QCOMPARE(bench.peer->requestsFor(s.reloadService).first().value(QStringLiteral("GROUP_ID")),
            QStringLiteral("2"));

    // Popped on success; otherwise the form stays on top with its entries.
    QCOMPARE(bench.navigator->activeView()->title(), saved ? QStringLiteral("list") : QStringLiteral("form"));

    // Saved: only the user edit confirms. Refused: every save and edit, the adds included,
    // opens the alert with the server's words (the empty text included).
    QCOMPARE(MobileAlert::alertPopUp()->isOpen(), !saved || s.kind == Kind::UserEdit);
    // QString compares a null and an empty text as equal, so this line can't tell an alert with
    // empty text from no alert. The isOpen() check above does that for the empty reply and the
    // document.
    QCOMPARE(CommandBench::alertText(),
        !saved                         ? reply
            : s.kind == Kind::UserEdit ? QStringLiteral("Record updated sucessfully !")
                                       : QString());
    // The login message is where UserSave reports a connection fault. A reply from the server,
    // accepted or refused, must leave it unset.
    QVERIFY(Login::message().value().isNull());
}

void TestMasterDataCommands::saveFaults_data()
{
    QTest::addColumn<int>("saver");
    QTest::addColumn<CommandBench::Failure>("failure");
    for (int i = 0; i < savers().size(); ++i) {
        const QString s = savers()[i].service;
        QTest::addRow("%s, server down", qPrintable(s)) << i << CommandBench::Failure::ServerDown;
        QTest::addRow("%s, HTTP 500", qPrintable(s)) << i << CommandBench::Failure::Http500;
        QTest::addRow("%s, garbage", qPrintable(s)) << i << CommandBench::Failure::GarbageBody;
        QTest::addRow("%s, timeout", qPrintable(s)) << i << CommandBench::Failure::Timeout;
    }
}

// A failed save must end the form's wait, keep the form open and be reported once, in the place
// that belongs to its kind.
void TestMasterDataCommands::saveFaults()
{
    QFETCH(int, saver);
    QFETCH(CommandBench::Failure, failure);
    const Saver &s = savers()[saver];
    // Only the save service is made to fail. No reload reply is prepared, since no reload is
    // expected.
    bench.fail(s.service, failure);
    // The form that sent it waits for this reply or fault.
    ScreenState::awaitingReply(u"MasterDataForm") = true;
    VelquorEvent event(s.event);
    s.fill(event);
    event.dispatch();
    SETTLE();
    QVERIFY(!ScreenState::awaitingReply(u"MasterDataForm"));
    QCOMPARE(bench.navigator->activeView()->title(), QStringLiteral("form"));
    QCOMPARE(bench.sent.services, QStringList{s.service}); // nothing reloaded, nothing retried
    // Which text appears, and where, depends on the command; a new kind needs its own case here.
    switch (s.kind) {
    case Kind::Save:
    case Kind::Edit:
        QCOMPARE(CommandBench::alertText(), VelquorCommand::CONNECTION_FAILED);
        break;
    case Kind::UserEdit:
        QCOMPARE(CommandBench::alertText(), VelquorCommand::CONNECTION_FAILED_STOP);
        break;
    case Kind::UserSave:
        // isNull() is stricter than a comparison with an empty text, which an open alert without
        // words would also satisfy.
        QVERIFY(CommandBench::alertText().isNull());
        QCOMPARE(Login::message().value(), VelquorCommand::CONNECTION_FAILED_STOP);
        break;
    }
}

// The save command must not insert the new company itself. The list changes when the reload is
// answered, and that reply replaces it as a whole.
void TestMasterDataCommands::savedCompanyArrivesWithTheReload()
{
    const Loader &companies = loaders()[0];
    companies.addStale();
    bench.peer->enqueue(QStringLiteral("companySaveService"),
        ScriptedHttpPeer::Reply::text(QStringLiteral("Saved sucessfully")));
    // Held so that the time between the pop and the reload's answer can be examined. With an
    // immediate reply the check for 99 alone could miss it.
    bench.peer->enqueue(companies.service, ScriptedHttpPeer::Reply::hold());
    VelquorEvent event(VelquorEvent::ADD_NEWCOMPANY_EVENT);
    event.newCompanyVo = std::make_shared<CompanyVo>();
    // Only a name is set. The identifier 77 appears for the first time in the reload's reply.
    event.newCompanyVo->setCompanyName(QStringLiteral("New"));
    event.dispatch();

    // Popped at once; the list keeps its content until the reload's reply.
    QTRY_COMPARE(bench.navigator->activeView()->title(), QStringLiteral("list"));
    QTRY_COMPARE(bench.peer->heldRequests().size(), 1);
    QCOMPARE(companies.ids(), QList<int>{99});
    // The reply repeats 99 beside the new 77, because a reload carries the complete list. A reply
    // with 77 alone would drop the old record.
    bench.peer->answerHeld(bench.peer->heldRequests()[0],
        ScriptedHttpPeer::Reply::xml("<group_data>" + records(companies, {99, 77}) + "</group_data>"));
    QTRY_COMPARE(companies.ids(), (QList<int>{99, 77}));
}

// Covers the same success handling with a list on top instead of a form: the command pops
// whichever view is active.
void TestMasterDataCommands::deleteFromAListPopsTheList()
{
    // A delete is an edit sent from the management list itself: the pop leaves it.
    bench.navigator->popView();
    bench.peer->enqueue(QStringLiteral("productEditService"),
        ScriptedHttpPeer::Reply::text(QStringLiteral("Saved sucessfully")));
    VelquorEvent event(VelquorEvent::EDIT_PRODUCT_EVENT);
    event.newProductVo = std::make_shared<ProductVo>();
    // Clearing the active flag is what makes this edit a delete; it goes through the ordinary edit
    // service with IS_ACTIVE as "false".
    event.newProductVo->setIsActive(false);
    event.dispatch();
    SETTLE();
    // Three views from init(), one popped at the start of the test and one by the successful
    // delete, leave 1.
    QCOMPARE(bench.navigator->length(), 1);
    QCOMPARE(bench.peer->requestsFor(QStringLiteral("productEditService"))
                 .first()
                 .value(QStringLiteral("IS_ACTIVE")),
        QStringLiteral("false"));
}

// The three ways the delete can end: accepted, refused in words, or the connection dropped. The
// form's wait has to survive each of them.
void TestMasterDataCommands::aDeleteAnsweredMeanwhileLeavesTheFormWaiting_data()
{
    QTest::addColumn<ScriptedHttpPeer::Reply>("deleteReply");
    QTest::newRow("deleted") << ScriptedHttpPeer::Reply::text(QStringLiteral("Saved sucessfully"));
    QTest::newRow("refused") << ScriptedHttpPeer::Reply::text(QStringLiteral("Not allowed."));
    QTest::newRow("failed") << ScriptedHttpPeer::Reply::drop();
}

// A delete tapped in a list on a slow network, then a new record entered and saved while the
// delete is still on its way: the delete's answer must not end the form's wait, or a second
// tap of Save would send the same record again and store it twice.
void TestMasterDataCommands::aDeleteAnsweredMeanwhileLeavesTheFormWaiting()
{
    QFETCH(ScriptedHttpPeer::Reply, deleteReply);
    // Both calls are held so that the test decides when each one is answered, with the delete
    // first.
    bench.peer->enqueue(QStringLiteral("productEditService"), ScriptedHttpPeer::Reply::hold());
    bench.peer->enqueue(QStringLiteral("productSaveService"), ScriptedHttpPeer::Reply::hold());
    // Two reload replies are queued because an accepted delete and the accepted save each ask for
    // one. In the other two rows the delete triggers no reload.
    bench.peer->enqueue(
        QStringLiteral("loadAllGroupProductsService"), ScriptedHttpPeer::Reply::xml("<group_data/>"));
    bench.peer->enqueue(
        QStringLiteral("loadAllGroupProductsService"), ScriptedHttpPeer::Reply::xml("<group_data/>"));

    // The flag is shared state and may still be raised from an earlier test. It has to be down
    // while the delete is dispatched, as that is what sets the delete apart from the add.
    ScreenState::awaitingReply(u"MasterDataForm") = false;
    VelquorEvent retire(VelquorEvent::EDIT_PRODUCT_EVENT);
    retire.newProductVo = std::make_shared<ProductVo>();
    retire.newProductVo->setIsActive(false);
    retire.dispatch(); // as the list sends it: nothing waits with a flag
    // Waits for the delete to reach the peer before the add is sent, so that held[0] is the delete
    // and held[1] the add.
    QTRY_COMPARE(bench.peer->heldRequests().size(), 1);
    ScreenState::awaitingReply(u"MasterDataForm") = true; // as the add form does as it sends
    VelquorEvent add(VelquorEvent::ADD_PRODUCT_EVENT);
    add.newProductVo = std::make_shared<ProductVo>();
    add.dispatch();
    QTRY_COMPARE(bench.peer->heldRequests().size(), 2);
    const QList<int> held = bench.peer->heldRequests();

    bench.peer->answerHeld(held[0], deleteReply);
    // One pending call means that the delete, with any reload it caused, is finished and only the
    // add is out. Checking the flag sooner could pass merely because the delete's answer had not
    // been handled yet.
    QTRY_COMPARE(CommandBench::pendingCalls(), 1);
    QVERIFY(ScreenState::awaitingReply(u"MasterDataForm").value());
    bench.peer->answerHeld(held[1], ScriptedHttpPeer::Reply::text(QStringLiteral("Saved sucessfully")));
    SETTLE();
    // The add's own answer is what lowers the flag.
    QVERIFY(!ScreenState::awaitingReply(u"MasterDataForm").value());
}

// The middle row sends the text that means success to the other save commands. Here it must not
// count, since this command was given a success text of its own.
void TestMasterDataCommands::saveOutcomeOfItsOwn_data()
{
    QTest::addColumn<QString>("reply"); // none: the call fails
    QTest::addColumn<bool>("saved");
    QTest::newRow("its success text") << QStringLiteral("Updated sucessfully") << true;
    QTest::newRow("another command's success text") << QStringLiteral("Saved sucessfully") << false;
    QTest::newRow("a failed call") << QString() << false;
}

// Checks that the options handed to RecordSave are honoured: the success text, the confirmation,
// the busy flag and the absence of a reload.
void TestMasterDataCommands::saveOutcomeOfItsOwn()
{
    QFETCH(QString, reply);
    QFETCH(bool, saved);
    const QString event = QStringLiteral("UPDATE_SKETCH_EVENT");
    // Registers the command under an event name used only here, so the real product edit event
    // keeps its own command.
    VelquorController::getInstance()->addCommand<UpdateSketchCommand>(event);
    if (reply.isNull())
        bench.fail(QStringLiteral("productEditService"), CommandBench::Failure::Http500);
    else
        bench.peer->enqueue(QStringLiteral("productEditService"), ScriptedHttpPeer::Reply::text(reply));
    // Raised before the dispatch, as a screen would do. The command has to lower it in each row,
    // including the failed call.
    sketchBusy() = true;
    VelquorEvent update(event);
    update.newProductVo = std::make_shared<ProductVo>();
    update.dispatch();
    SETTLE();
    QVERIFY(!sketchBusy());
    QCOMPARE(bench.navigator->activeView()->title(), saved ? QStringLiteral("list") : QStringLiteral("form"));
    QCOMPARE(bench.sent.services, QStringList{QStringLiteral("productEditService")}); // no reload asked for
    // Three outcomes: the confirmation on success, the connection text on a failed call, and an
    // empty text when the reply is not the success text. The last differs from saveReplies(),
    // where the server's words are shown.
    QCOMPARE(CommandBench::alertText(),
        saved                ? QStringLiteral("Updated !")
            : reply.isNull() ? VelquorCommand::CONNECTION_FAILED
                             : QString());
}

void TestMasterDataCommands::anEditTheServerDidNotKeepLeavesTheModelsRecord_data()
{
    QTest::addColumn<bool>("company"); // else a user
    QTest::addColumn<QString>("refusal"); // none: the call fails
    QTest::newRow("company, refused") << true << QStringLiteral("That company is no longer active.");
    QTest::newRow("company, connection fault") << true << QString();
    QTest::newRow("user, refused") << false << QStringLiteral("The user name ida is already taken.");
    QTest::newRow("user, connection fault") << false << QString();
}

// Drives the real edit forms through their widgets in two rounds: a save that is refused or fails,
// then the same entries accepted. The record the form was opened with must stay as loaded in both;
// the new value reaches the model through the reload alone.
void TestMasterDataCommands::anEditTheServerDidNotKeepLeavesTheModelsRecord()
{
    QFETCH(bool, company);
    QFETCH(QString, refusal);
    VelquorModel *model = VelquorModel::getInstance();
    // The record of the list the form is opened from, as loaded; a deleted user, so that the
    // active flag the edit sends is seen not to reach it.
    auto acme = std::make_shared<CompanyVo>();
    acme->setCompanyID(10);
    acme->setCompanyName(QStringLiteral("Acme"));
    acme->setCompany_address(QStringLiteral("Main Street"));
    acme->setCountry(QStringLiteral("France"));
    acme->setCategory(QStringLiteral("BPO/ITES"));
    acme->setIsActive(true);
    auto ida = std::make_shared<UserVO>();
    ida->setUserID(12);
    ida->setName(QStringLiteral("Ida Berg"));
    ida->setUserName(QStringLiteral("ida"));
    ida->setRole(QStringLiteral("TEAM MEMBER"));
    ida->setGroupID(2);
    ida->setIsActive(false);
    model->allCountriesList()->setStrings({QStringLiteral("France")});
    // The list holds the same shared record as the local pointer, and the form is opened with it
    // too. A form that wrote into its record would therefore be seen through acme or ida.
    model->allGroupCompnies()->setRecords({acme});
    model->allGroupUsersCollection()->setRecords({ida});
    const QString service
        = company ? QStringLiteral("companyEditService") : QStringLiteral("UserEditService");
    const QString field = company ? QStringLiteral("companyName") : QStringLiteral("userName");
    const QString key = company ? QStringLiteral("COMPANY_NAME") : QStringLiteral("USER_NAME");
    const QString typed = company ? QStringLiteral("Acme Group") : QStringLiteral("bo");
    // Reads the original record through the local pointers, not through the list, so it still
    // shows that record after the reload has replaced the list's content.
    const auto modelValue = [&] { return company ? acme->companyName() : ida->userName(); };
    // A copy of the text taken before the form opens, to compare with later.
    const QString loaded = modelValue();

    ScreenState::awaitingReply(u"MasterDataForm") = false;
    if (company)
        bench.navigator->pushView<EditCompany>(QVariant::fromValue(acme));
    else
        bench.navigator->pushView<EditUser>(QVariant::fromValue(ida));
    bench.navigator->finishTransition(); // the stack takes input again
    // The pointer is kept so that the later check is for this very form, not just one with the
    // same title.
    View *form = bench.navigator->activeView();
    // The entry is looked up by its object name, so renaming the widget in the form breaks this
    // test. The check stops the test before a null pointer would be used.
    auto *entry = form->findChild<QLineEdit *>(field);
    QVERIFY(entry);
    // The form opens on the loaded value; without clearing, the typed keys would be added to
    // "Acme" or "ida".
    entry->clear();
    QTest::keyClicks(entry, typed);
    auto *save = form->findChild<QPushButton *>(QStringLiteral("saveBtn"));

    if (refusal.isNull())
        bench.fail(service, CommandBench::Failure::Http500);
    else
        bench.peer->enqueue(service, ScriptedHttpPeer::Reply::text(refusal));
    QTest::mouseClick(save, Qt::LeftButton);
    SETTLE();
    QCOMPARE(CommandBench::alertText(),
        !refusal.isNull() ? refusal
            : company     ? VelquorCommand::CONNECTION_FAILED
                          : VelquorCommand::CONNECTION_FAILED_STOP);
    // The alert is closed before Save is clicked for the second time.
    CommandBench::closeAlert();
    // Every list, pick list and line showing the record shows it as loaded; the form keeps
    // what was typed.
    QCOMPARE(modelValue(), loaded);
    // The user was loaded as inactive while the edit sends IS_ACTIVE as "true". The flag still
    // being false shows that the edit worked on something other than the model's record.
    QVERIFY(!ida->isActive());
    QCOMPARE(bench.navigator->activeView(), form);
    QCOMPARE(entry->text(), typed);

    // Tapped again, the same entries go; kept, the reload brings them into the list.
    const QByteArray reloaded = company
        ? "<group_data><COMPANY><COMPANY_ID>10</COMPANY_ID><COMPANY_NAME>Acme Group</COMPANY_NAME></COMPANY>"
          "</group_data>"
        : "<group_data><User><ID>12</ID><USER_NAME>bo</USER_NAME><IS_ACTIVE>true</IS_ACTIVE></User>"
          "</group_data>";
    // The second round needs two replies: one for the repeated edit and one for the reload that
    // its success triggers.
    bench.peer->enqueue(service, ScriptedHttpPeer::Reply::text(QStringLiteral("Saved sucessfully")));
    bench.peer->enqueue(
        company ? QStringLiteral("loadAllGroupCompaniesService") : QStringLiteral("loadAllGroupUsersService"),
        ScriptedHttpPeer::Reply::xml(reloaded));
    QTest::mouseClick(save, Qt::LeftButton);
    SETTLE();
    const QList<ScriptedHttpPeer::Request> edits = bench.peer->requestsFor(service);
    // One request from each click. A third would mean the client had retried by itself.
    QCOMPARE(edits.size(), 2);
    // Both requests must carry the same typed value and the identifier of the loaded record, so
    // the refusal cost the form neither.
    for (const ScriptedHttpPeer::Request &edit : edits) {
        QCOMPARE(edit.value(key), typed);
        QCOMPARE(edit.value(company ? QStringLiteral("COMPANY_ID") : QStringLiteral("ID")),
            company ? QStringLiteral("10") : QStringLiteral("12"));
    }
    if (!company)
        QCOMPARE(edits.last().value(QStringLiteral("IS_ACTIVE")), QStringLiteral("true"));
    QCOMPARE(bench.navigator->activeView()->title(), QStringLiteral("form")); // the stand-in under it
    QCOMPARE(modelValue(), loaded); // the record the form had open is let go, not rewritten
    // Read from the list this time: its first entry now comes from the reload's reply, a different
    // record from the one the form was opened with.
    const QString listed = company ? model->allGroupCompnies()->at(0)->companyName()
                                   : model->allGroupUsersCollection()->at(0)->userName();
    QCOMPARE(listed, typed);
}

// Supplies main() with the application object that the views need. The .moc include below is
// required because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestMasterDataCommands)
#include "tst_masterdatacommands.moc"
