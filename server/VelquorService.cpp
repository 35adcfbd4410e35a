#include "VelquorService.h"

#include "AccountOperations.h"
#include "CallbackOperations.h"
#include "Database.h"
#include "GroupAccess.h"
#include "MasterDataOperations.h"
#include "OperationError.h"
#include "PasswordPool.h"
#include "RequestFields.h"
#include "Roles.h"
#include "Transaction.h"

#include <QDebug>

#include <exception>

static void initServerResources()
{
    Q_INIT_RESOURCE(server);
}

namespace {

enum class Access {
    Public, // no session: sign-in, registration, recovery, countries
    AnyRole, // every signed-in user
    AdminManager, // admins and managers: assigning callbacks, products, the accounts below admins
    AdminOnly, // "User Management" and "Company Management"
};

struct Rule
{
    const char *name;
    Access access;
    // Whether the operation may change stored data: it then runs as one transaction and is
    // answered only once that committed.
    bool writes = false;
};

// The role rules follow each role's home actions: a team member works on callbacks, reports
// and contacts; a manager also assigns callbacks, keeps products and the accounts below the
// admins; an admin does all.
const Rule rules[] = {
    {"loginService", Access::Public, true},
    {"AccountInfoService", Access::Public, true},
    {"GroupMasterService", Access::AnyRole},
    {"loadAllGroupUsersService", Access::AnyRole},
    {"loadAllGroupCompaniesService", Access::AnyRole},
    {"loadAllGroupEmployeesService", Access::AnyRole},
    {"loadAllGroupProductsService", Access::AnyRole},
    {"productSaveService", Access::AdminManager, true},
    {"productEditService", Access::AdminManager, true},
    {"employeeSaveService", Access::AnyRole, true},
    {"employeeEditService", Access::AnyRole, true},
    {"CreateCompanyGroup", Access::Public, true},
    // Managers keep the accounts below the administrators (see MasterDataOperations).
    {"UserSaveService", Access::AdminManager, true},
    {"UserEditService", Access::AdminManager, true},
    {"companySaveService", Access::AdminOnly, true},
    {"companyEditService", Access::AdminOnly, true},
    {"CallBackUpdateService", Access::AdminManager, true},
    {"FeedbackService", Access::AnyRole, true},
    {"CallBackSaveService", Access::AnyRole, true},
    {"countryList", Access::Public},
    {"myCallBacksService", Access::AnyRole},
    {"EmployeeCallBackHistoryService", Access::AnyRole},
    // The client loads this list at every sign-in, whatever the role; a team member's holds only
    // their own open callbacks (see CallbackOperations), so a refusal never reads as a failure.
    {"CallBackAssigneService", Access::AnyRole},
    {"CallBacksReportService", Access::AnyRole},
    // Ends the caller's session on the server; the client signs out locally without waiting.
    {"logoutService", Access::AnyRole, true},
};

const Rule *findRule(const QString &name)
{
    for (const Rule &rule : rules) {
        if (name == QLatin1String(rule.name))
            return &rule;
    }
    return nullptr;
}

bool roleMay(Access access, const QString &role)
{
    switch (access) {
    case Access::Public:
        return true;
    case Access::AnyRole:
        return Roles::isRole(role);
    case Access::AdminManager:
        return role == Roles::admin || role == Roles::manager;
    case Access::AdminOnly:
        return role == Roles::admin;
    }
    return false;
}

} // namespace

VelquorService::VelquorService(Database &database, Mailer &mailer, Limits limits)
    : m_database(database),
      m_outbox(database, mailer),
      m_sessions(database, limits.sessionIdleSeconds, limits.sessionAbsoluteSeconds),
      m_throttle(database),
      m_limiter(database),
      m_passwords(std::make_unique<PasswordPool>(PasswordPool::defaultWorkers(), maxWaitingSignIns))
{
    initServerResources();
}

VelquorService::~VelquorService() = default;

const QStringList &VelquorService::operationNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const Rule &rule : rules)
            list.append(QLatin1String(rule.name));
        return list;
    }();
    return names;
}

bool VelquorService::isOperation(const QString &name)
{
    return findRule(name) != nullptr;
}

OperationReply VelquorService::handle(const QString &operation, const QHash<QString, QString> &fields,
    const QByteArray &sessionToken, const QString &client)
{
    qint64 userId = 0;
    OperationReply reply = guarded(operation, [&] {
        OperationReply result = dispatch(operation, fields, sessionToken, client, userId);
        // The change it belongs to has committed: its mail may leave now.
        if (m_outbox.hasQueued())
            m_outbox.deliverDue();
        return result;
    });
    if (userId != 0)
        reply.userId = userId;
    return reply;
}

void VelquorService::handleLater(const QString &operation, const QHash<QString, QString> &fields,
    const QByteArray &sessionToken, const QString &client, std::function<void(OperationReply)> done)
{
    if (operation != QLatin1String("loginService")) {
        done(handle(operation, fields, sessionToken, client));
        return;
    }
    // The password check runs on a worker; what comes before and after it runs here.
    auto attempt = std::make_shared<AccountOperations::SignIn>();
    const OperationReply early = guarded(operation, [&] {
        AccountOperations account(m_database, m_outbox, m_sessions, m_throttle, m_limiter);
        auto begun = account.beginLogin(RequestFields(fields));
        if (auto *reply = std::get_if<OperationReply>(&begun))
            return *reply;
        *attempt = std::get<AccountOperations::SignIn>(std::move(begun));
        return OperationReply{};
    });
    if (attempt->key.isEmpty()) {
        done(early);
        return;
    }
    const bool queued = m_passwords->run([attempt] { return int(AccountOperations::verify(*attempt)); },
        [this, attempt, done, operation](int match) {
            done(guarded(operation, [&] {
                Transaction transaction(m_database);
                AccountOperations account(m_database, m_outbox, m_sessions, m_throttle, m_limiter);
                OperationReply reply = account.finishLogin(*attempt, AccountOperations::Match(match));
                transaction.commit();
                return reply;
            }));
        });
    if (!queued)
        done(OperationReply::text(
            QStringLiteral("The server is busy with other sign-ins. Please try again in a moment.")));
}

OperationReply VelquorService::guarded(const QString &operation, const std::function<OperationReply()> &work)
{
    try {
        return work();
    } catch (const OperationError &error) {
        return OperationReply::text(error.message(), error.status());
    } catch (const std::exception &error) {
        qWarning() << "velquor-server:" << operation << "failed:" << error.what();
        return OperationReply::text(QStringLiteral("The server could not complete the request."), 500);
    }
}

bool VelquorService::databaseAnswers()
{
    try {
        QSqlQuery query = m_database.run(QStringLiteral("SELECT 1"));
        return query.next();
    } catch (const std::exception &) {
        return false;
    }
}

OperationReply VelquorService::dispatch(const QString &operation, const QHash<QString, QString> &values,
    const QByteArray &sessionToken, const QString &client, qint64 &userId)
{
    const Rule *rule = findRule(operation);
    if (!rule)
        return OperationReply::text(QStringLiteral("Unknown service %1.").arg(operation), 404);
    const RequestFields fields(values);
    std::optional<Session> session;
    if (rule->access != Access::Public) {
        session = m_sessions.find(sessionToken);
        if (!session)
            return OperationReply::text(
                QStringLiteral("Please sign in: there is no session or it has expired."), 401);
        userId = session->userId;
        if (!roleMay(rule->access, session->role))
            return OperationReply::text(QStringLiteral("Your role may not use %1.").arg(operation), 403);
    }
    if (!rule->writes)
        return perform(operation, fields, session, client);
    Transaction transaction(m_database);
    OperationReply reply = operation == QLatin1String("logoutService")
        ? signOut(sessionToken)
        : perform(operation, fields, session, client);
    transaction.commit();
    return reply;
}

OperationReply VelquorService::signOut(const QByteArray &sessionToken)
{
    m_sessions.end(sessionToken);
    // No cookie in the answer: by the time it arrives the client may hold a newer session.
    return OperationReply::text(QStringLiteral("Signed out."));
}

OperationReply VelquorService::perform(const QString &operation, const RequestFields &fields,
    const std::optional<Session> &session, const QString &client)
{
    AccountOperations account(m_database, m_outbox, m_sessions, m_throttle, m_limiter);
    if (!session) {
        if (operation == QLatin1String("loginService"))
            return account.login(fields);
        if (operation == QLatin1String("CreateCompanyGroup"))
            return account.createGroup(fields, client);
        if (operation == QLatin1String("AccountInfoService"))
            return account.sendAccountInfo(fields, client);
        return account.countries();
    }

    const GroupAccess access(m_database, *session);

    if (operation == QLatin1String("GroupMasterService"))
        return account.groupMaster(fields, access);

    MasterDataOperations master(m_database, m_outbox, m_sessions, fields, access);
    if (operation == QLatin1String("loadAllGroupUsersService"))
        return master.loadUsers();
    if (operation == QLatin1String("loadAllGroupCompaniesService"))
        return master.loadCompanies();
    if (operation == QLatin1String("loadAllGroupEmployeesService"))
        return master.loadEmployees();
    if (operation == QLatin1String("loadAllGroupProductsService"))
        return master.loadProducts();
    if (operation == QLatin1String("UserSaveService"))
        return master.saveUser();
    if (operation == QLatin1String("UserEditService"))
        return master.editUser();
    if (operation == QLatin1String("companySaveService"))
        return master.saveCompany();
    if (operation == QLatin1String("companyEditService"))
        return master.editCompany();
    if (operation == QLatin1String("employeeSaveService"))
        return master.saveEmployee();
    if (operation == QLatin1String("employeeEditService"))
        return master.editEmployee();
    if (operation == QLatin1String("productSaveService"))
        return master.saveProduct();
    if (operation == QLatin1String("productEditService"))
        return master.editProduct();

    CallbackOperations callbacks(m_database, fields, access);
    if (operation == QLatin1String("myCallBacksService"))
        return callbacks.myCallbacks();
    if (operation == QLatin1String("CallBackAssigneService"))
        return callbacks.callbacksToAssign();
    if (operation == QLatin1String("EmployeeCallBackHistoryService"))
        return callbacks.employeeHistory();
    if (operation == QLatin1String("CallBacksReportService"))
        return callbacks.report();
    if (operation == QLatin1String("CallBackSaveService"))
        return callbacks.save();
    if (operation == QLatin1String("CallBackUpdateService"))
        return callbacks.update();
    return callbacks.feedback();
}
