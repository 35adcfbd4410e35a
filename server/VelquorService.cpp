#include "VelquorService.h"

#include "AccountOperations.h"
#include "CallbackOperations.h"
#include "Database.h"
#include "GroupAccess.h"
#include "MasterDataOperations.h"
#include "OperationError.h"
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
      m_mailer(mailer),
      m_sessions(database, limits.sessionIdleSeconds, limits.sessionAbsoluteSeconds),
      m_throttle(database),
      m_replies(database)
{
    initServerResources();
}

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

OperationReply VelquorService::handle(
    const QString &operation, const QHash<QString, QString> &fields, const QByteArray &sessionToken)
{
    qint64 userId = 0;
    OperationReply reply;
    try {
        reply = dispatch(operation, fields, sessionToken, userId);
    } catch (const OperationError &error) {
        reply = OperationReply::text(error.message(), error.status());
    } catch (const std::exception &error) {
        qWarning() << "velquor-server:" << operation << "failed:" << error.what();
        reply = OperationReply::text(QStringLiteral("The server could not complete the request."), 500);
    }
    if (userId != 0)
        reply.userId = userId;
    return reply;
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
    const QByteArray &sessionToken, qint64 &userId)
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
    if (!rule->writes) {
        if (!session)
            return perform(operation, fields, session);
        return m_replies.read(
            *session, operation, values, [&] { return perform(operation, fields, session); });
    }
    Transaction transaction(m_database);
    OperationReply reply = perform(operation, fields, session);
    transaction.commit();
    return reply;
}

OperationReply VelquorService::perform(
    const QString &operation, const RequestFields &fields, const std::optional<Session> &session)
{
    AccountOperations account(m_database, m_mailer, m_sessions, m_throttle);
    if (!session) {
        if (operation == QLatin1String("loginService"))
            return account.login(fields);
        if (operation == QLatin1String("CreateCompanyGroup"))
            return account.createGroup(fields);
        if (operation == QLatin1String("AccountInfoService"))
            return account.sendAccountInfo(fields);
        return account.countries();
    }

    const GroupAccess access(m_database, *session);

    if (operation == QLatin1String("GroupMasterService"))
        return account.groupMaster(fields, access);

    MasterDataOperations master(m_database, m_mailer, m_sessions, fields, access);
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
