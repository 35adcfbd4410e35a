// Sign-in to the home screen with all seven loads answered and read into the model, for an
// administrator of a group of 10,000 records, next to curl signing in and then fetching the
// same seven replies in parallel. The real client screens drive it: the sign-in form is
// filled and its button clicked; the clock stops once the eighth reply (the sign-in and the
// seven loads) has been handled.
#include "BenchSeed.h"
#include "BenchTable.h"
#include "Crypto.h"
#include "Database.h"
#include "ReadyThread.h"
#include "Velquor.h"
#include "VelquorServer.h"
#include "model/VelquorModel.h"
#include "services/VelquorServiceLocator.h"
#include "toolkit/ViewNavigator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <future>
#include <vector>

namespace {
// Odd, so the median is the one middle run and not a choice between two.
constexpr int runs = 5;
// Shared by the seeded hash, the sign-in form and curl's login, so the three can't drift apart.
const QString password = QStringLiteral("bench password 1");

// The ids the seeding leaves behind. curlSignIn needs them to build the same GROUP_ID and
// ASSIGNED_TO forms that the loads take.
struct Group
{
    qint64 groupId = 0;
    qint64 adminId = 0;
};

// 50 users, 100 companies, 2,000 contacts, 50 products and 7,800 open callbacks to assign.
Group seedGroup(Database &db)
{
    auto id = [&](const QString &sql, const QVariantList &values) { return insertedId(db, sql, values); };
    Group g;
    // One transaction around the roughly 10,000 inserts, so that SQLite does not commit each of
    // them separately.
    db.transaction();
    g.groupId = id(
        QStringLiteral("INSERT INTO company_groups (group_name, company) VALUES ('Bench', 'Bench Ltd')"), {});
    // Inserted before the other users because its id becomes their reporting_manager_id. It alone
    // gets a real password hash: it is the one account that signs in here.
    g.adminId = id(
        QStringLiteral("INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, role) "
                       "VALUES (?, 'Bench Admin', 'benchadmin', 'benchadmin', ?, 'ADMIN')"),
        {g.groupId, Crypto::hashPassword(password)});
    // Starts at 1 because the administrator is already the first of the 50 users.
    for (int i = 1; i < 50; ++i)
        id(QStringLiteral("INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, role, "
                          "reporting_manager_id) VALUES (?, ?, ?, ?, 'x', 'TEAM MEMBER', ?)"),
            {g.groupId, QStringLiteral("User %1").arg(i), QStringLiteral("user%1").arg(i),
                QStringLiteral("user%1").arg(i), g.adminId});
    // The ids are kept so that later rows can refer to them. Each list must be filled before the
    // loop that indexes it, since the modulo by its size needs at least one entry.
    std::vector<qint64> companies, employees, products;
    for (int i = 0; i < 100; ++i)
        companies.push_back(
            id(QStringLiteral("INSERT INTO companies (group_id, company_name, country, category) "
                              "VALUES (?, ?, 'Norway', 'Retail')"),
                {g.groupId, QStringLiteral("Company %1").arg(i)}));
    for (int i = 0; i < 2000; ++i)
        employees.push_back(
            id(QStringLiteral("INSERT INTO employees (group_id, company_id, name, email, phone_no) "
                              "VALUES (?, ?, ?, ?, '+47 555 0100')"),
                {g.groupId, companies[size_t(i) % companies.size()], QStringLiteral("Contact %1").arg(i),
                    QStringLiteral("contact%1@example.com").arg(i)}));
    for (int i = 0; i < 50; ++i)
        products.push_back(id(QStringLiteral("INSERT INTO products (group_id, product_name, price_per_unit) "
                                             "VALUES (?, ?, 12.5)"),
            {g.groupId, QStringLiteral("Product %1").arg(i)}));
    // Contacts and products are dealt out in turn: callback 2345 goes to contact 345 and product
    // 45. The dates stay valid in any month, with days 1 to 28, hours 8 to 17 and minutes 0 to 59,
    // all padded to two digits: callback 7799 is due on 2024-03-16 17:59:00.
    for (int i = 0; i < 7800; ++i)
        db.run(QStringLiteral(
                   "INSERT INTO callbacks (group_id, employee_id, product_id, callback_date, details, "
                   "created_by, created_on, modified_by, modified_on) VALUES (?, ?, ?, ?, ?, ?, "
                   "'2024-03-01 08:00:00', ?, '2024-03-01 08:00:00')"),
            {g.groupId, employees[size_t(i) % employees.size()], products[size_t(i) % products.size()],
                QStringLiteral("2024-03-%1 %2:%3:00")
                    .arg(1 + i % 28, 2, 10, QChar(u'0'))
                    .arg(8 + i % 10, 2, 10, QChar(u'0'))
                    .arg(i % 60, 2, 10, QChar(u'0')),
                QStringLiteral("Follow up on quote %1").arg(i), g.adminId, g.adminId});
    db.commit();
    return g;
}

struct ServerReady
{
    // Stays empty when the server could not start, which is how main() learns of it.
    QUrl baseUrl;
    Group group;
};

// Runs the server on a thread of its own, so that it can answer while the main thread drives the
// client's screens or blocks waiting for curl.
class ServerThread : public ReadyThread<ServerReady>
{
public:
    using Ready = ServerReady;
    explicit ServerThread(QString dir) : m_dir(std::move(dir)) { }

protected:
    void run() override
    {
        // A local of run(), so it is made, used and destroyed on this thread and lives exactly as
        // long as the event loop below.
        VelquorServer server(benchConfig(m_dir, QStringLiteral("bench.sqlite")));
        Ready r;
        if (server.start() != 0) {
            r.baseUrl = server.baseUrl();
            r.group = seedGroup(*server.database());
        }
        // Handed over after the seeding, so no sign-in can meet a half-filled group, and also
        // after a failed start, so that main() gets an answer either way.
        ready(r);
        exec();
    }

private:
    QString m_dir;
};

// One sign-in through the screens, in milliseconds, or -1. With `expected` 0 it waits until
// the client has been quiet for two seconds and puts the services it called into *called.
double clientSignIn(int expected, QStringList *called, bool assignList = false)
{
    // The model and the service locator are singletons that outlive the Velquor object below.
    // Without the reset, lists left by the previous run could satisfy complete() before this run's
    // replies are read.
    VelquorModel::getInstance()->resetToInitialState();
    VelquorServiceLocator::getInstance()->clearSession();
    Velquor app;
    app.show();
    app.navigator()->finishTransition();
    auto *user = app.window()->findChild<QLineEdit *>(QStringLiteral("userName"));
    auto *secret = app.window()->findChild<QLineEdit *>(QStringLiteral("password"));
    auto *login = app.window()->findChild<QAbstractButton *>(QStringLiteral("login"));
    if (!user || !secret || !login)
        return -1;
    user->setText(QStringLiteral("benchadmin"));
    secret->setText(password);

    int finished = 0;
    bool failed = false;
    qint64 lastFinish = 0;
    QElapsedTimer timer;
    QNetworkAccessManager *network = VelquorServiceLocator::getInstance()->networkAccessManager();
    // Counts each finished reply, whichever screen asked for it. The lambda refers to locals of
    // this function while the network manager lives on, so the connection has to be cut before
    // returning.
    const auto connection
        = QObject::connect(network, &QNetworkAccessManager::finished, [&](QNetworkReply *reply) {
              if (reply->error() != QNetworkReply::NoError)
                  failed = true;
              // The last part of the path is the bare service name, such as loginService, which is
              // the form curlSignIn compares with.
              if (called)
                  called->append(reply->url().path().section(u'/', -1));
              lastFinish = timer.elapsed();
              ++finished;
          });
    // The callbacks list is checked only when the caller knows that its service is among the
    // loads; otherwise it would never fill and the run would time out.
    const VelquorModel *model = VelquorModel::getInstance();
    // The lists came in whole (a refusal would be fast and empty).
    const auto complete = [&] {
        return model->allGroupEmployees() && model->allGroupEmployees()->rowCount() == 2000
            && (!assignList
                || (model->allCallbacksToAssign() && model->allCallbacksToAssign()->rowCount() == 7800));
    };
    // Stays -1 unless complete() holds, so a timeout is reported as a failure and not as a time.
    double ms = -1;
    timer.start();
    login->click();
    while (timer.elapsed() < 60000 && !failed) {
        // Discovery: the number of replies is not known yet, so silence ends the wait. lastFinish
        // moves with every reply, so the two seconds count from the latest one.
        if (expected == 0) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            if (finished > 0 && timer.elapsed() - lastFinish > 2000)
                break;
            continue;
        }
        // Once every reply is in, the clock stops when the client has read the last of them.
        if (finished < expected) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
            continue;
        }
        // The count can reach `expected` before the client's own handling has run, so events are
        // processed once more and the model is asked whether the lists are there.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (complete()) {
            ms = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }
    QObject::disconnect(connection);
    // A discovery run has no time to give; 0 only says that no reply failed.
    if (expected == 0)
        return failed ? -1 : 0;
    if (failed || ms < 0) {
        std::printf("sign-in: %d replies, %s\n", finished, failed ? "one failed" : "the model is not filled");
        return -1;
    }
    return ms;
}

// curl signing in, then fetching the seven loads in parallel, in milliseconds, or -1.
double curlSignIn(
    const QString &curl, const QUrl &base, const Group &g, const QString &dir, const QStringList &services)
{
    // The login writes its session cookie here and the parallel fetch reads it back. The old file
    // goes first, so that no run starts with the session of the one before.
    const QString jar = dir + QStringLiteral("/cookies.txt");
    QFile::remove(jar);
    const QString group = QString::number(g.groupId);
    const QString admin = QString::number(g.adminId);
    // The form each load is sent with, by service name. A load added to the client needs an entry
    // here, or the size check below ends the comparison.
    const QList<std::pair<QString, QString>> known{
        {QStringLiteral("GroupMasterService"), QStringLiteral("GROUP_ID=") + group},
        {QStringLiteral("loadAllGroupEmployeesService"), QStringLiteral("GROUP_ID=") + group},
        {QStringLiteral("loadAllGroupCompaniesService"), QStringLiteral("GROUP_ID=") + group},
        {QStringLiteral("loadAllGroupUsersService"), QStringLiteral("GROUP_ID=") + group},
        {QStringLiteral("loadAllGroupProductsService"), QStringLiteral("GROUP_ID=") + group},
        {QStringLiteral("countryList"), QString()},
        {QStringLiteral("CallBackAssigneService"), QStringLiteral("ASSIGNED_TO=") + admin}};
    QList<std::pair<QString, QString>> loads;
    for (const auto &load : known) {
        if (services.contains(load.first))
            loads.append(load);
    }
    // Eight services found means seven loads must match. An unknown or repeated service makes the
    // counts differ, and curl would then be timed on different work.
    if (loads.size() != services.size() - 1) // all but the sign-in
        return -1;
    QStringList parallel{
        QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("-Z"), QStringLiteral("-b"), jar};
    // curl forgets most options at --next, so the header, the cookie file, -s and -f are repeated
    // for each request, while -Z is global and given once. The empty form of countryList still
    // makes its request a POST.
    for (const auto &[service, form] : loads)
        parallel << QStringLiteral("-H") << QStringLiteral("X-Velquor-Client: bench") << QStringLiteral("-d")
                 << form << QStringLiteral("-o") << QStringLiteral("/dev/null")
                 << base.resolved(QUrl(QStringLiteral("velquor/") + service)).toString()
                 << QStringLiteral("--next") << QStringLiteral("-s") << QStringLiteral("-f")
                 << QStringLiteral("-b") << jar;
    parallel.resize(parallel.size() - 5); // the last --next and what follows it
    // Started before the first process, so the time includes starting curl twice.
    QElapsedTimer timer;
    timer.start();
    QProcess login;
    // Must finish before the fetch starts, since curl writes the cookie file as it ends. The
    // password is percent-encoded because it contains spaces: "bench%20password%201".
    login.start(curl,
        {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("-c"), jar, QStringLiteral("-o"),
            QStringLiteral("/dev/null"), QStringLiteral("-H"), QStringLiteral("X-Velquor-Client: bench"),
            QStringLiteral("-d"),
            QStringLiteral("userID=benchadmin&password=") + QUrl::toPercentEncoding(password),
            base.resolved(QUrl(QStringLiteral("velquor/loginService"))).toString()});
    if (!login.waitForFinished(60000) || login.exitCode() != 0)
        return -1;
    QProcess fetch;
    fetch.start(curl, parallel);
    if (!fetch.waitForFinished(60000) || fetch.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

// Takes a copy, so sorting leaves the caller's order alone. With five values it returns index 2.
// The list must not be empty; main() calls it only after a full set of runs.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    // Qt reads this while the application object is constructed, so it has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Points QStandardPaths at test locations, away from the user's own settings and data.
    QStandardPaths::setTestModeEnabled(true);
    // Declared before the server thread, so the directory with the database is removed only after
    // the thread object is gone.
    QTemporaryDir dir;
    ServerThread server(dir.path());
    const ServerThread::Ready ready = server.started();
    if (ready.baseUrl.isEmpty())
        return 1;
    const QString ini = dir.filePath(QStringLiteral("client.ini"));
    {
        // The inner scope matters: QSettings writes the file at the latest when destroyed, and
        // applyArguments is given its path right after.
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("server/baseUrl"), ready.baseUrl.toString());
    }
    Velquor::applyArguments({QStringLiteral("velquor"), QStringLiteral("--config"), ini});
    VelquorServiceLocator::getInstance()->reload();
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));

    // A first sign-in finds which loads the client makes (and warms everything up).
    QStringList services;
    clientSignIn(0, &services);
    std::vector<double> ours, reference;
    // Client and curl take turns, so a slow spell of the machine tends to touch both. Times are
    // kept only in pairs, and the first failure ends the loop; a curl that is not installed counts
    // as one.
    for (int i = 0; i < runs; ++i) {
        const double client = clientSignIn(
            int(services.size()), nullptr, services.contains(QStringLiteral("CallBackAssigneService")));
        const double fetched
            = curl.isEmpty() ? -1 : curlSignIn(curl, ready.baseUrl, ready.group, dir.path(), services);
        if (client < 0 || fetched < 0) {
            std::printf("P5: a sign-in failed (client %.0f ms, curl %.0f ms)\n", client, fetched);
            break;
        }
        ours.push_back(client);
        reference.push_back(fetched);
    }
    server.quit();
    server.wait();
    // A failed run left fewer times than `runs`, so no row is printed and the exit code tells of
    // it.
    if (ours.size() != size_t(runs))
        return 1;
    const QByteArray measure
        = QStringLiteral("P5 sign-in to home, its %1 loads answered, 10,000 records vs curl in parallel")
              .arg(services.size() - 1)
              .toUtf8();
    // The ratio is client over curl: medians of 300 ms and 240 ms would give 1.25, within the 1.5
    // limit shown.
    BenchTable::row(measure.constData(), BenchTable::number(median(ours), "ms"),
        BenchTable::number(median(reference), "ms"), median(ours) / median(reference), "<= 1.5");
    return 0;
}
