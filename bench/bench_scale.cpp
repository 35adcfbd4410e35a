// A large group used for real: 1,000 users, 20,000 companies, 100,000 contacts, 1,000 products
// and 500,000 callbacks, on a SQLite file, or on PostgreSQL when VELQUOR_BENCH_POSTGRES_URL
// names a database (an empty one: the program fills it).
//
// The server side, without HTTP: each read the client makes, for the group's administrator,
// with the size of its reply, the time to make it afresh, the time when its kept reply is
// current, and how far the process's peak resident memory rose while it was made.
//
// The client side, over real HTTP: the sign-in through the real screens until the seven loads
// are in the model; the contacts' screen opened and searched; the callback form's pickers
// opened; the assign list opened and scrolled; and the team report over every callback of the
// group (about 475,000), decoded with the limits the client gives that operation and counted.
// Each step prints its time and the peak memory it reached above what the process held before.
#include "BenchSeed.h"
#include "Crypto.h"
#include "Database.h"
#include "ReadyThread.h"
#include "Velquor.h"
#include "VelquorServer.h"
#include "VelquorService.h"
#include "command/CallBackReportCommand.h"
#include "components/mobile/MobileComboBox.h"
#include "components/mobile/MobileComboPopUp.h"
#include "model/VelquorModel.h"
#include "services/HTTPService.h"
#include "services/PendingCall.h"
#include "services/Responder.h"
#include "services/VelquorServiceLocator.h"
#include "toolkit/ViewNavigator.h"
#include "toolkit/core/Clock.h"
#include "view/ManagementFilterModel.h"
#include "view/callbacks/AddCallBack.h"
#include "view/callbacks/AssignCallBack.h"
#include "view/employee/EmployeeManagement.h"
#include "view/reporting/ReportVo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <cstdio>
#include <functional>
#include <memory>

namespace {
// The first four totals count the single row seedGroup inserts on its own, so its bulk inserts add
// one fewer. measureClient waits until the client's models hold exactly these numbers, so the
// seeding and the totals must change together. The callbacks have no such single row.
constexpr int users = 1000;
constexpr int companies = 20000;
constexpr int contacts = 100000;
constexpr int products = 1000;
constexpr int callbacks = 500000;
// seedGroup stores its hash for the administrator and measureClient types it into the sign-in
// form.
const QString password = QStringLiteral("bench password 1");

// A figure of /proc/self/status in MB: VmRSS, the memory resident now, or VmHWM, its peak since
// the last reset; resetting it lets each step be read on its own (Linux: /proc/self/clear_refs).
double statusMb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line reads like "VmHWM:   204800 kB". The colon in the match keeps a longer field name
    // from matching, and the first word after it, 204800, divided by 1024 gives 200 MB.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024;
    }
    // A missing field reads as 0, as does a system without /proc, so the memory columns lose their
    // meaning there while the times still hold.
    return 0;
}
double peakMb()
{
    return statusMb("VmHWM");
}
double residentMb()
{
    return statusMb("VmRSS");
}
void resetPeak()
{
    // Writing 5 sets VmHWM back to the memory resident now. Where the file can't be opened the
    // peak stays that of the whole process so far, and a later step may show an earlier step's
    // rise.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Runs `step` and prints its time and how far the peak memory rose above the memory before it.
template <class Step> double measured(const char *what, Step step)
{
    // Resident memory belongs to the process, and the server runs in a thread of the same one, so
    // a client step's rise includes what the server took to answer it. With 300 MB before and a
    // peak of 420 MB the line prints +120.
    const double before = residentMb();
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    step();
    // The time is taken before /proc is read again, so that reading is not part of it.
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%-58s %9.1f ms  peak +%6.0f MB\n", what, ms, peakMb() - before);
    // Flushed so that each line shows as soon as its step ends, even when the output goes to a
    // pipe or a file.
    std::fflush(stdout);
    return ms;
}

// Inserts rows many to a statement: one round trip per row would take minutes on PostgreSQL.
void insertRows(Database &db, const QString &table, const QStringList &columns, int count,
    const std::function<QVariantList(int)> &row)
{
    // The widest table here, callbacks, has 11 columns, so a full statement binds 200 x 11 = 2,200
    // values. A larger batch or more columns must stay within the databases' limit on parameters
    // in one statement.
    constexpr int perStatement = 200;
    // The placeholders of one row: three columns give "(?,?,?)".
    const QString one = QStringLiteral("(") + QStringList(columns.size(), QStringLiteral("?")).join(u',')
        + QStringLiteral(")");
    for (int first = 0; first < count; first += perStatement) {
        // The last statement takes what is left: 999 users go in as four statements of 200 rows
        // and one of 199. A count of 0 runs no statement.
        const int n = qMin(perStatement, count - first);
        QVariantList values;
        values.reserve(n * columns.size());
        // Adds the row's values one after another, not as one nested list, so they line up with
        // the question marks. The row function must therefore return exactly one value for each
        // column, in the order of the columns.
        for (int i = first; i < first + n; ++i)
            values.append(row(i));
        // Table and column names become part of the SQL text, so callers pass literals; the values
        // are bound. The row placeholders are repeated n times to match the batch.
        db.run(QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(u','))
                + QStringList(n, one).join(u','),
            values);
    }
}

// What the measurements need to know of the seeded data. It is filled in the server's thread and
// copied to the main thread inside ServerReady.
struct Group
{
    qint64 groupId = 0;
    qint64 adminId = 0;
    // The contact with index 0; the others are reached by adding to it, so firstContact + 5 is the
    // sixth contact.
    qint64 firstContact = 0;
    // The administrator's session for the direct calls in measureOperations. The client does not
    // use it: it signs in with the password.
    QByteArray token;
};

// A step of 127 seconds is longer than a minute, so no two callbacks share one: index 0 is due at
// 08:00:00 and index 1 at 08:02:07. 500,000 steps come to about 735 days. The zero-padded format
// makes the order of the texts the order of the times.
QString due(int i)
{
    // Spread over two years, a different minute for each.
    return QDateTime(QDate(2024, 1, 1), QTime(8, 0))
        .addSecs(qint64(i) * 127)
        .toString(u"yyyy-MM-dd HH:mm:ss");
}

// Fills an empty database, parents before children, because later rows carry the ids of earlier
// ones. Only the first id of each table is read back; the rest are taken to follow it one by one.
// That holds while nothing else inserts into these tables, and a row added between a first insert
// and its bulk insert would shift every reference after it.
Group seedGroup(Database &db)
{
    auto id = [&](const QString &sql, const QVariantList &values) { return insertedId(db, sql, values); };
    Group g;
    // A statement a transaction: the version trigger updates one row per inserted row, and on
    // PostgreSQL the versions of a row updated many times in one transaction pile up.
    g.groupId = id(
        QStringLiteral("INSERT INTO company_groups (group_name, company) VALUES ('Scale', 'Scale Ltd')"), {});
    g.adminId = id(
        QStringLiteral("INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, role) "
                       "VALUES (?, 'Scale Admin', 'scaleadmin', 'scaleadmin', ?, 'ADMIN')"),
        {g.groupId, Crypto::hashPassword(password)});
    // Everyone reports to the administrator, so the team report covers the whole group; one
    // user in fifty has left.
    insertRows(db, QStringLiteral("users"),
        {QStringLiteral("group_id"), QStringLiteral("name"), QStringLiteral("user_name"),
            QStringLiteral("user_name_key"), QStringLiteral("password_hash"), QStringLiteral("role"),
            QStringLiteral("email"), QStringLiteral("reporting_manager_id"), QStringLiteral("is_active")},
        users - 1, [&](int i) -> QVariantList {
            // Managers are indexes 0, 20, 40 and so on, 50 in all; those who have left are 7, 57,
            // up to 957, 20 in all. The program signs in only as the administrator, so the
            // password_hash of the others holds just "x".
            return {g.groupId, QStringLiteral("User %1").arg(i), QStringLiteral("user%1").arg(i),
                QStringLiteral("user%1").arg(i), QStringLiteral("x"),
                i % 20 == 0 ? QStringLiteral("MANAGER") : QStringLiteral("TEAM MEMBER"),
                QStringLiteral("user%1@example.com").arg(i), g.adminId, i % 50 == 7 ? 0 : 1};
        });
    // The user with index 0 in the bulk insert, as the administrator's row came right before it.
    const qint64 firstUser = g.adminId + 1;
    // Inserted on its own to learn its id. The bulk rows are named from i + 1, so Company 1 has
    // the id firstCompany + 1.
    const qint64 firstCompany
        = id(QStringLiteral("INSERT INTO companies (group_id, company_name) VALUES (?, 'Company 0')"),
            {g.groupId});
    insertRows(db, QStringLiteral("companies"),
        {QStringLiteral("group_id"), QStringLiteral("company_name"), QStringLiteral("address"),
            QStringLiteral("country"), QStringLiteral("category"), QStringLiteral("primary_email"),
            QStringLiteral("primary_phone")},
        companies - 1, [&](int i) -> QVariantList {
            return {g.groupId, QStringLiteral("Company %1").arg(i + 1),
                QStringLiteral("%1 Harbour Street, Bergen").arg(i), QStringLiteral("Norway"),
                QStringLiteral("Retail"), QStringLiteral("office%1@company.example.com").arg(i),
                QStringLiteral("+47 555 %1").arg(i, 5, 10, QChar(u'0'))};
        });
    const QStringList first{QStringLiteral("Anna"), QStringLiteral("Bob"), QStringLiteral("Chloe"),
        QStringLiteral("Dmitri"), QStringLiteral("Elena"), QStringLiteral("Farid"), QStringLiteral("Grace")};
    const QStringList last{QStringLiteral("Smith"), QStringLiteral("Okafor"), QStringLiteral("Ivanova"),
        QStringLiteral("Garcia"), QStringLiteral("Nakamura"), QStringLiteral("Meyer")};
    g.firstContact
        = id(QStringLiteral("INSERT INTO employees (group_id, company_id, name) VALUES (?, ?, 'First')"),
            {g.groupId, firstCompany});
    insertRows(db, QStringLiteral("employees"),
        {QStringLiteral("group_id"), QStringLiteral("company_id"), QStringLiteral("name"),
            QStringLiteral("email"), QStringLiteral("phone_no"), QStringLiteral("position"),
            QStringLiteral("is_active")},
        contacts - 1, [&](int i) -> QVariantList {
            // The index modulo the companies deals the contacts out evenly: five to a company, but
            // six to the first, which also has the contact inserted above, and four to the last.
            // The 7 first and 6 last names repeat after 42 contacts, so the index ends the name to
            // keep it unique: index 8 is "Bob Okafor 8". One in ten is inactive, and the client's
            // wait counts on those being loaded too.
            return {g.groupId, firstCompany + i % companies,
                first.at(i % first.size()) + u' ' + last.at(i / 7 % last.size()) + u' ' + QString::number(i),
                QStringLiteral("contact%1@customer.example.com").arg(i), QStringLiteral("+47 555 0100"),
                QStringLiteral("Buyer"), i % 10 == 9 ? 0 : 1};
        });
    const qint64 firstProduct = id(
        QStringLiteral("INSERT INTO products (group_id, product_name) VALUES (?, 'Product 0')"), {g.groupId});
    insertRows(db, QStringLiteral("products"),
        {QStringLiteral("group_id"), QStringLiteral("product_name"), QStringLiteral("description"),
            QStringLiteral("price_per_unit")},
        products - 1, [&](int i) -> QVariantList {
            return {g.groupId, QStringLiteral("Product %1").arg(i + 1), QStringLiteral("A product to sell"),
                12.5};
        });
    // Three in five answered; one in twenty open and unassigned, for an admin to hand out.
    const QStringList outcomes = CallBackReportCommand::rowTypes().mid(0, 12);
    insertRows(db, QStringLiteral("callbacks"),
        {QStringLiteral("group_id"), QStringLiteral("employee_id"), QStringLiteral("product_id"),
            QStringLiteral("callback_date"), QStringLiteral("details"), QStringLiteral("action"),
            QStringLiteral("assigned_to"), QStringLiteral("created_by"), QStringLiteral("created_on"),
            QStringLiteral("modified_by"), QStringLiteral("modified_on")},
        callbacks, [&](int i) -> QVariantList {
            // Indexes 3, 23, 43 and so on have no assignee, 25,000 in all, which leaves 475,000
            // for the team report. The remainder 3 matters: such an index also leaves 3 when
            // divided by 5, so the unassigned callbacks are all among those without an outcome
            // below. The others go round the 999 bulk users and never to the administrator.
            const QVariant assignee
                = i % 20 == 3 ? Database::nullInteger() : QVariant(firstUser + i % (users - 1));
            // Remainders 0 to 2 get an outcome, 300,000 callbacks in all. Of the 200,000 open ones
            // 25,000 are unassigned, so 175,000 are open with an assignee.
            const QVariant action
                = i % 5 < 3 ? QVariant(outcomes.at(i % outcomes.size())) : Database::nullText();
            // Each contact gets 500,000 / 100,000 = 5 callbacks and each product 500. Both
            // remainders start at 0, so the rows inserted on their own get their share too.
            return {g.groupId, g.firstContact + i % contacts, firstProduct + i % products, due(i),
                QStringLiteral("Follow up on quote %1").arg(i), action, assignee, g.adminId,
                QStringLiteral("2024-01-01 08:00:00"), g.adminId, QStringLiteral("2024-01-01 08:00:00")};
        });
    // What autovacuum does on its own within a minute of a load this size: without the tables'
    // statistics the planner guesses a group's share of the callbacks, and a contact's history
    // went through the whole group's index (30 ms instead of 0.2).
    if (db.kind() == Database::Kind::Postgres)
        db.run(QStringLiteral("ANALYZE"));
    // measureOperations calls the service directly, without signing in, so it needs a session made
    // here.
    g.token = liveSession(db, g.adminId);
    return g;
}

// Each read the client makes, twice: made afresh, then from the kept reply.
void measureOperations(VelquorService &service, const Group &g)
{
    const QString group = QString::number(g.groupId);
    const QString admin = QString::number(g.adminId);
    // A list of pairs, not a hash, because the report appears twice, over all dates and over one
    // month, and the table keeps this order. The user asked for is "User 1", who is active, and
    // the contact has a history of five callbacks.
    const QList<std::pair<QString, QHash<QString, QString>>> reads{
        {QStringLiteral("GroupMasterService"), {{QStringLiteral("GROUP_ID"), group}}},
        {QStringLiteral("loadAllGroupUsersService"), {{QStringLiteral("GROUP_ID"), group}}},
        {QStringLiteral("loadAllGroupCompaniesService"), {{QStringLiteral("GROUP_ID"), group}}},
        {QStringLiteral("loadAllGroupEmployeesService"), {{QStringLiteral("GROUP_ID"), group}}},
        {QStringLiteral("loadAllGroupProductsService"), {{QStringLiteral("GROUP_ID"), group}}},
        {QStringLiteral("CallBackAssigneService"), {{QStringLiteral("ASSIGNED_TO"), admin}}},
        {QStringLiteral("myCallBacksService"),
            {{QStringLiteral("ASSIGNED_TO"), QString::number(g.adminId + 2)}}},
        {QStringLiteral("EmployeeCallBackHistoryService"),
            {{QStringLiteral("EMPLOYEE_ID"), QString::number(g.firstContact + 5)}}},
        {QStringLiteral("CallBacksReportService"), {{QStringLiteral("RO_MANAGER"), admin}}},
        {QStringLiteral("CallBacksReportService"),
            {{QStringLiteral("RO_MANAGER"), admin},
                {QStringLiteral("START_DATE"), QStringLiteral("2024-6-1 0:0:0")},
                {QStringLiteral("END_DATE"), QStringLiteral("2024-6-30 0:0:0")}}},
    };
    std::printf("%-34s %6s %10s %10s %10s %10s\n", "server operation", "status", "bytes", "fresh ms",
        "kept ms", "peak +MB");
    for (const auto &[operation, fields] : reads) {
        const double before = residentMb();
        resetPeak();
        QElapsedTimer timer;
        timer.start();
        // The first call with these fields, so its reply has to be made. The call after it must
        // repeat the same operation, fields and token, with no write in between, to be answered
        // from the kept reply.
        const OperationReply fresh = service.handle(operation, fields, g.token);
        const double freshMs = double(timer.nsecsElapsed()) / 1e6;
        // Read before the second call, so the figure belongs to the fresh reply alone.
        const double peak = peakMb() - before;
        timer.restart();
        const OperationReply kept = service.handle(operation, fields, g.token);
        const double keptMs = double(timer.nsecsElapsed()) / 1e6;
        std::printf("%-34s %6d %10lld %10.1f %10.1f %10.0f\n", qPrintable(operation), fresh.status,
            static_cast<long long>(fresh.body.size()), freshMs, keptMs, peak);
        if (kept.body.size() != fresh.body.size())
            std::printf("  (the second reply differs)\n");
    }
    std::fflush(stdout);
}

// What the server's thread hands to the main thread. An empty baseUrl means the server did not
// start, and main then ends with 1.
struct ServerReady
{
    QUrl baseUrl;
    Group group;
};

// Runs the server with an event loop in a thread of its own, so that it can answer while the main
// thread runs the client's screens. Seeding and the server's measurements come before ready(), so
// the client's steps never overlap them.
class ServerThread : public ReadyThread<ServerReady>
{
public:
    explicit ServerThread(QString dir) : m_dir(std::move(dir)) { }

protected:
    void run() override
    {
        ServerConfig config = benchConfig(m_dir, QStringLiteral("scale.sqlite"));
        // Unset or empty leaves the SQLite file in the temporary directory.
        const QString postgres = qEnvironmentVariable("VELQUOR_BENCH_POSTGRES_URL");
        if (!postgres.isEmpty())
            config.databaseUrl = postgres;
        // Lives on this function's stack, so it is created and destroyed in this thread and lasts
        // until quit() ends exec().
        VelquorServer server(config);
        ServerReady r;
        if (server.start() != 0) {
            std::printf("database: %s\n", qPrintable(server.databaseDescription()));
            measured("seed the group", [&] { r.group = seedGroup(*server.database()); });
            measureOperations(*server.service(), r.group);
            r.baseUrl = server.baseUrl();
        }
        // Called after a failed start as well, with an empty baseUrl, so that the main thread gets
        // its answer either way.
        ready(r);
        exec();
    }

private:
    QString m_dir;
};

// Runs the event loop until `done` holds or a minute has passed.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    // The client's replies and timers arrive as events in this thread, so a plain sleep here would
    // keep them from ever coming. A condition that already holds returns without running any
    // event.
    while (!done() && timer.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    // Asked once more, so a condition met during the last round still counts; false means the time
    // ran out.
    return done();
}

// Pushes a screen and paints it, measured.
template <class Screen> void opened(ViewNavigator &navigator, const char *what)
{
    // The transition is ended first, so that the active view is the new screen in its final place.
    // grab() then renders it to an image, which forces the layout and painting to happen inside
    // the measured time.
    measured(what, [&] {
        navigator.pushView<Screen>();
        navigator.finishTransition();
        navigator.activeView()->grab();
    });
}

// Takes the report's reply and counts it on arrival, so the counting falls within the measured
// step. Success and failure both set finished, which is what measureClient waits for; a failure
// leaves rows empty and puts its message in error.
class Counting : public Responder
{
public:
    void result(const ServiceReply &reply) override
    {
        // The clock is the one main fixed, so open callbacks fall before or after "now" in the
        // same way on every run.
        rows = CallBackReportCommand::countRows(reply.result, Clock::now());
        finished = true;
    }
    void fault(const ServiceFault &info) override
    {
        error = info.message;
        finished = true;
    }
    QList<std::shared_ptr<ReportVo>> rows;
    QString error;
    bool finished = false;
};

// The steps build on each other: the sign-in fills the models that the later screens show, and
// each screen is popped before the next is pushed. If the form's fields are not found or the loads
// do not arrive, the rest is skipped.
void measureClient(Velquor &app, const Group &g)
{
    VelquorModel *model = VelquorModel::getInstance();
    auto *user = app.window()->findChild<QLineEdit *>(QStringLiteral("userName"));
    auto *secret = app.window()->findChild<QLineEdit *>(QStringLiteral("password"));
    auto *login = app.window()->findChild<QAbstractButton *>(QStringLiteral("login"));
    if (!user || !secret || !login)
        return;
    user->setText(QStringLiteral("scaleadmin"));
    secret->setText(password);
    bool loaded = false;
    measured("client: sign-in until the seven loads are in the model", [&] {
        login->click();
        // The first four models must reach the seeded totals exactly, so a partly filled model
        // does not end the wait. The assign list has no constant for its total and only needs a
        // row.
        loaded = waitFor([&] {
            return model->allGroupEmployees()->rowCount() == contacts
                && model->allGroupCompnies()->rowCount() == companies
                && model->allGroupUsersCollection()->rowCount() == users
                && model->allGroupProducts()->rowCount() == products
                && model->allCallbacksToAssign()->rowCount() > 0;
        });
    });
    if (!loaded) {
        std::printf("  the loads did not all arrive\n");
        return;
    }
    std::printf("  callbacks to assign: %lld; resident now %.0f MB\n",
        static_cast<long long>(model->allCallbacksToAssign()->rowCount()), residentMb());

    ViewNavigator *navigator = app.navigator();
    // Ends a transition the sign-in may have left running, so the next push starts from a settled
    // screen.
    navigator->finishTransition();
    opened<EmployeeManagement>(*navigator, "client: the contacts' screen opened and painted");
    // The cast relies on the push just above having made this screen the active one. The pointer
    // is good only until popView below.
    auto *contactsScreen = static_cast<EmployeeManagement *>(navigator->activeView());
    // The texts grow letter by letter as a user would type them, then reach across first and last
    // name; the last is written as a regular expression.
    for (const char *text : {"a", "an", "ann", "anna sm", "an+a|jo.*e"}) {
        const QByteArray what = QByteArray("client: contacts searched for \"") + text + "\"";
        measured(what.constData(), [&] {
            contactsScreen->searchCriteria()->setText(QString::fromLatin1(text));
            // Called directly, so the search runs here and now, and the grab after it paints the
            // rows it left.
            contactsScreen->employeeSearchHandler();
            contactsScreen->list()->grab();
        });
    }
    // The last search text is still in its field, so this scrolls the list as that search left it.
    measured("client: the contacts' list scrolled to its end", [&] {
        contactsScreen->list()->scrollToBottom();
        contactsScreen->list()->grab();
    });
    navigator->popView();
    navigator->finishTransition();

    opened<AddCallBack>(*navigator, "client: the add-callback form opened");
    for (const char *name : {"companyName", "productName", "assignedTo"}) {
        auto *box = navigator->activeView()->findChild<MobileComboBox *>(QString::fromLatin1(name));
        if (!box)
            continue;
        const QByteArray what = QByteArray("client: callback form, ") + name + " picker opened";
        measured(what.constData(), [&] {
            box->displayDropDown();
            box->displayComboPopup()->grab();
        });
        // Closed outside the measured step, so that the next picker opens with no other one in
        // front and its time is its own.
        box->displayComboPopup()->closePopUp();
    }
    auto *company = navigator->activeView()->findChild<MobileComboBox *>(QStringLiteral("companyName"));
    auto *contact = navigator->activeView()->findChild<MobileComboBox *>(QStringLiteral("empName"));
    if (company && contact) {
        // Opening the picker first gives its list the companies to choose from. Selecting row 5
        // through the selection model raises the same signal as a user's choice, and the events
        // are run inside the step so that reactions queued by it are counted.
        measured("client: callback form, a company picked (its contacts found)", [&] {
            company->displayDropDown();
            QListView *list = company->displayComboPopup()->displayList();
            list->selectionModel()->select(list->model()->index(5, 0), QItemSelectionModel::ClearAndSelect);
            QCoreApplication::processEvents();
        });
        // Must follow the step above, as the contacts offered depend on the company picked.
        measured("client: callback form, that company's contact picker opened", [&] {
            contact->displayDropDown();
            contact->displayComboPopup()->grab();
        });
        // -1 tells a picker that was given no list at all from one with an empty list, which
        // prints 0.
        std::printf(
            "  contacts offered: %d\n", contact->dataProvider() ? contact->dataProvider()->rowCount() : -1);
        contact->displayComboPopup()->closePopUp();
    }
    navigator->popView();
    navigator->finishTransition();

    opened<AssignCallBack>(*navigator, "client: the assign list opened and painted");
    measured("client: the assign list scrolled to its end", [&] {
        if (auto *list = navigator->activeView()->findChild<QListView *>()) {
            list->scrollToBottom();
            list->grab();
        }
    });
    navigator->popView();
    navigator->finishTransition();

    HTTPService *service
        = VelquorServiceLocator::getInstance()->getHTTPService(QStringLiteral("CallBacksReportService"));
    std::printf("report reply limit: %lld bytes\n", static_cast<long long>(service->limits().maxBytes));
    // Shared, because the call holds it as a responder while this function reads its rows after
    // the wait.
    auto counting = std::make_shared<Counting>();
    measured("client: team report over the whole group, fetched and counted", [&] {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("RO_MANAGER"), QString::number(g.adminId));
        // The responder is attached before waitFor runs the event loop that brings the reply.
        service->send(query)->addResponder(counting);
        waitFor([&] { return counting->finished; });
    });
    if (!counting->error.isEmpty())
        std::printf("  the report failed: %s\n", qPrintable(counting->error));
    // For the seeded group, the figure to compare with is 500,000 less the 25,000 unassigned, or
    // 475,000.
    qint64 counted = 0;
    for (const auto &row : counting->rows)
        counted += row->noOfActionType;
    std::printf("  callbacks counted: %lld\n", static_cast<long long>(counted));
}
} // namespace

int main(int argc, char **argv)
{
    // Has to come before the QApplication, which picks its platform plugin when constructed. With
    // offscreen the program needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Sends the standard paths to test locations, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    // The due times lie in 2024 and 2025; "now" in between.
    Clock::setFixed(QDateTime(QDate(2025, 1, 1), QTime(12, 0)));
    // Holds the SQLite file and the client's settings. Declared before the server's thread, so it
    // is removed after it.
    QTemporaryDir dir;
    ServerThread server(dir.path());
    const ServerReady ready = server.started();
    if (ready.baseUrl.isEmpty())
        return 1;
    const QString ini = dir.filePath(QStringLiteral("client.ini"));
    {
        // The inner scope matters: the destructor writes the settings to disk, and the file must
        // be complete before the client reads it.
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("server/baseUrl"), ready.baseUrl.toString());
        settings.setValue(QStringLiteral("server/timeoutMs"), 120000);
    }
    // First names the settings file, then reloads the services so that they take the address and
    // timeout from it. Both come before the client is built.
    Velquor::applyArguments({QStringLiteral("velquor"), QStringLiteral("--config"), ini});
    VelquorServiceLocator::getInstance()->reload();
    {
        Velquor client;
        // A fixed size keeps the number of rows painted, and so the times, comparable between
        // runs.
        client.window()->resize(1280, 800);
        client.show();
        client.navigator()->finishTransition();
        measureClient(client, ready.group);
    }
    // The client is already destroyed here, so it never outlives its server. quit() ends exec() in
    // the thread, and wait() lets the server shut down before the thread object and the directory
    // go.
    server.quit();
    server.wait();
    return 0;
}
