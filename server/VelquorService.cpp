#include "VelquorService.h"

#include "AccountOperations.h"
#include "CallbackOperations.h"
#include "Crypto.h"
#include "Database.h"
#include "GroupAccess.h"
#include "MasterDataOperations.h"
#include "OperationError.h"
#include "PasswordPool.h"
#include "RequestFields.h"
#include "Roles.h"
#include "SessionLookups.h"
#include "SubmissionKeys.h"
#include "Transaction.h"

#include <QDebug>

#include <algorithm>
#include <exception>
#include <optional>

static void initServerResources()
{
    Q_INIT_RESOURCE(server);
}

namespace {

enum class Access {
    Public, // no session: sign-in, registration, recovery, countries
    AnyRole, // every signed-in user
    AdminManager, // the roles whose home lists "Assign Callbacks" and "Product Management"
    AdminOnly, // "User Management" and "Company Management"
};

// What a handler may need for one request; the operation classes are built from it on demand.
struct Call
{
    Database &database;
    MailOutbox &outbox;
    SessionStore &sessions;
    SignInThrottle &throttle;
    RequestLimiter &limiter;
    const RequestFields &fields;
    const QByteArray &sessionToken;
    const QString &client; // the caller's address, for the limits on registration and recovery
    const GroupAccess *access; // the signed-in user's rights; none for a public operation

    AccountOperations account() const
    {
        return AccountOperations(database, outbox, sessions, throttle, limiter);
    }
};

using Handler = OperationReply (*)(const Call &);
using HashingHandler = HashedWrite (*)(const Call &);

// A master-data operation; the one that hashes a password gives a HashedWrite.
template <auto operation> auto masterData(const Call &call)
{
    MasterDataOperations master(call.database, call.outbox, call.sessions, call.fields, *call.access);
    return (master.*operation)();
}

template <OperationReply (CallbackOperations::*operation)()> OperationReply callback(const Call &call)
{
    CallbackOperations callbacks(call.database, call.fields, *call.access);
    return (callbacks.*operation)();
}

// What an operation does to stored data. A write runs as one transaction and is answered only
// once that committed; an add is a write that stores a new record each time it runs, so a
// repeat carrying its first request's key is answered that request's outcome instead (see
// SubmissionKeys).
enum class Effect { Reads, Writes, Adds };

struct Rule
{
    const char *name;
    Access access;
    Handler handler;
    Effect effect = Effect::Reads;
    // A write that hashes passwords, instead of `handler`: its hashes are made between its two
    // steps, off the serving thread where possible, and it opens its own transaction after them
    // (see HashedWrite).
    HashingHandler hashing = nullptr;
};

// The one table of the operations: name, who may call it, and what runs. A row without a
// handler does not compile (see the check below), so no name can reach another's code.
// The role rules follow each role's home actions: a team member works on callbacks, reports
// and contacts; a manager also assigns callbacks, keeps products and the accounts below the
// admins; an admin does all.
constexpr Rule rules[] = {
    {"loginService", Access::Public, [](const Call &c) { return c.account().login(c.fields, c.client); },
        Effect::Writes},
    {"AccountInfoService", Access::Public, nullptr, Effect::Writes,
        [](const Call &c) { return c.account().sendAccountInfo(c.fields, c.client); }},
    {"GroupMasterService", Access::AnyRole,
        [](const Call &c) { return c.account().groupMaster(c.fields, *c.access); }},
    {"loadAllGroupUsersService", Access::AnyRole, masterData<&MasterDataOperations::loadUsers>},
    {"loadAllGroupCompaniesService", Access::AnyRole, masterData<&MasterDataOperations::loadCompanies>},
    {"loadAllGroupEmployeesService", Access::AnyRole, masterData<&MasterDataOperations::loadEmployees>},
    {"loadAllGroupProductsService", Access::AnyRole, masterData<&MasterDataOperations::loadProducts>},
    {"productSaveService", Access::AdminManager, masterData<&MasterDataOperations::saveProduct>,
        Effect::Adds},
    {"productEditService", Access::AdminManager, masterData<&MasterDataOperations::editProduct>,
        Effect::Writes},
    {"employeeSaveService", Access::AnyRole, masterData<&MasterDataOperations::saveEmployee>, Effect::Adds},
    {"employeeEditService", Access::AnyRole, masterData<&MasterDataOperations::editEmployee>, Effect::Writes},
    {"CreateCompanyGroup", Access::Public, nullptr, Effect::Adds,
        [](const Call &c) { return c.account().createGroup(c.fields, c.client); }},
    // Managers keep the accounts below the administrators (see MasterDataOperations).
    {"UserSaveService", Access::AdminManager, nullptr, Effect::Adds,
        masterData<&MasterDataOperations::saveUser>},
    {"UserEditService", Access::AdminManager, masterData<&MasterDataOperations::editUser>, Effect::Writes},
    {"companySaveService", Access::AdminOnly, masterData<&MasterDataOperations::saveCompany>, Effect::Adds},
    {"companyEditService", Access::AdminOnly, masterData<&MasterDataOperations::editCompany>, Effect::Writes},
    {"CallBackUpdateService", Access::AdminManager, callback<&CallbackOperations::update>, Effect::Writes},
    {"FeedbackService", Access::AnyRole, callback<&CallbackOperations::feedback>, Effect::Adds},
    {"CallBackSaveService", Access::AnyRole, callback<&CallbackOperations::save>, Effect::Adds},
    {"countryList", Access::Public, [](const Call &c) { return c.account().countries(); }},
    {"myCallBacksService", Access::AnyRole, callback<&CallbackOperations::myCallbacks>},
    {"EmployeeCallBackHistoryService", Access::AnyRole, callback<&CallbackOperations::employeeHistory>},
    // The client loads this list at every sign-in, whatever the role; a team member's holds only
    // their own open callbacks (see CallbackOperations), so a refusal never reads as a failure.
    {"CallBackAssigneService", Access::AnyRole, callback<&CallbackOperations::callbacksToAssign>},
    {"CallBacksReportService", Access::AnyRole, callback<&CallbackOperations::report>},
    // Ends the caller's session on the server; the client signs out locally without waiting.
    // No cookie in the answer: by the time it arrives the client may hold a newer session.
    {"logoutService", Access::AnyRole,
        [](const Call &c) {
            c.sessions.end(c.sessionToken);
            return OperationReply::text(QStringLiteral("Signed out."));
        },
        Effect::Writes},
};
static_assert(std::ranges::all_of(rules,
                  [](const Rule &rule) { return (rule.handler != nullptr) != (rule.hashing != nullptr); }),
    "every operation needs its one handler");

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

// Runs a write in one transaction. With a key, an add that is a repeat of one that committed
// is answered that one's outcome, and the write does not run (see SubmissionKeys).
OperationReply storeOnce(Database &database, qint64 groupId, const std::optional<QString> &key,
    const std::function<OperationReply()> &write)
{
    Transaction transaction(database);
    // The group's data version before any row, the submission key's included: two writes that
    // took their rows first and the version after could each wait for the other.
    if (groupId != 0)
        Transaction::holdGroup(database, groupId);
    SubmissionKeys submissions(database);
    if (key) {
        if (auto first = submissions.claim(groupId, *key))
            return *first;
    }
    OperationReply reply = write();
    if (key)
        submissions.record(groupId, *key, reply);
    transaction.commit();
    return reply;
}

} // namespace

VelquorService::VelquorService(
    Database &database, Limits limits, QByteArray mailKey, std::function<void()> mailQueued)
    : m_database(database),
      m_outbox(database, std::move(mailKey)),
      m_mailQueued(std::move(mailQueued)),
      m_sessions(database, limits.sessionIdleSeconds, limits.sessionAbsoluteSeconds),
      m_throttle(database),
      m_limiter(database),
      m_passwords(std::make_unique<PasswordPool>(PasswordPool::defaultWorkers(), maxWaitingSignIns)),
      m_replies(database)
{
    initServerResources();
    if (database.kind() == Database::Kind::Postgres) {
        // Without its connection it tries again later; meanwhile sessions are looked up as on SQLite.
        m_lookups = std::make_unique<SessionLookups>(database.postgresParameters());
        m_lookups->start();
    }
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

bool VelquorService::addsRecord(const QString &name)
{
    const Rule *rule = findRule(name);
    return rule && rule->effect == Effect::Adds;
}

OperationReply VelquorService::handle(const QString &operation, const QHash<QString, QString> &fields,
    const QByteArray &sessionToken, const QString &client)
{
    OperationReply reply = handleAs(operation, fields, sessionToken, client, nullptr, nullptr);
    deliverQueuedMail();
    return reply;
}

OperationReply VelquorService::handleAs(const QString &operation, const QHash<QString, QString> &fields,
    const QByteArray &sessionToken, const QString &client, const std::optional<Session> *session,
    std::optional<HashedWrite> *pending)
{
    qint64 userId = 0;
    OperationReply reply = guarded(operation,
        [&] { return dispatch(operation, fields, sessionToken, client, session, pending, userId); });
    if (userId != 0)
        reply.userId = userId;
    return reply;
}

void VelquorService::handleLater(const QString &operation, const QHash<QString, QString> &fields,
    const QByteArray &sessionToken, const QString &client, std::function<void(OperationReply)> done)
{
    if (operation != QLatin1String("loginService")) {
        const Rule *rule = findRule(operation);
        if (!m_lookups || !rule || rule->access == Access::Public || sessionToken.size() != 32) {
            respond(operation, fields, sessionToken, client, nullptr, done);
            return;
        }
        // The session is looked up without holding up this thread; the rest runs when it is known.
        const QByteArray hash = Crypto::tokenHash(sessionToken);
        m_lookups->lookup(hash, [=, this](SessionLookups::Outcome outcome, const SessionRow &row) {
            if (outcome == SessionLookups::Outcome::Failed) {
                respond(operation, fields, sessionToken, client, nullptr, done);
                return;
            }
            const std::optional<Session> session
                = m_sessions.settle(hash, outcome == SessionLookups::Outcome::Found ? &row : nullptr);
            respond(operation, fields, sessionToken, client, &session, done);
        });
        return;
    }
    // The password check runs on a worker; what comes before and after it runs here.
    auto attempt = std::make_shared<AccountOperations::SignIn>();
    const OperationReply early = guarded(operation, [&] {
        AccountOperations account(m_database, m_outbox, m_sessions, m_throttle, m_limiter);
        auto begun = account.beginLogin(RequestFields(fields), client);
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

void VelquorService::respond(const QString &operation, const QHash<QString, QString> &fields,
    const QByteArray &sessionToken, const QString &client, const std::optional<Session> *session,
    const std::function<void(OperationReply)> &done)
{
    auto pending = std::make_shared<std::optional<HashedWrite>>();
    const OperationReply first = handleAs(operation, fields, sessionToken, client, session, pending.get());
    // Answered before the mail is handed on: nothing about the mail may hold up the answer to a
    // change that has committed (the client would take it for a failure).
    if (!*pending) {
        done(first);
        deliverQueuedMail();
        return;
    }
    // The hashes are made on a password worker; the write's second step runs here once they are
    // back.
    auto hashes = std::make_shared<QStringList>();
    const auto finish = [this, pending, hashes, operation, userId = first.userId, done] {
        OperationReply reply
            = guarded(operation, [&] { return PasswordHashing::finish(**pending, *hashes); });
        reply.userId = userId;
        done(reply);
        deliverQueuedMail();
    };
    const bool queued = m_passwords->run(
        [passwords = (*pending)->passwords, hashes] {
            *hashes = PasswordHashing::hashAll(passwords);
            return 0;
        },
        [finish](int) { finish(); });
    if (!queued) {
        // The workers are full of sign-ins: hashed here instead, as rare as these writes are.
        *hashes = PasswordHashing::hashAll((*pending)->passwords);
        finish();
    }
}

void VelquorService::deliverQueuedMail()
{
    // The change it belongs to has committed (or was undone with its mail): it may leave now,
    // from the delivery thread, so that no request here waits for the relay.
    if (m_outbox.takeQueued() && m_mailQueued)
        m_mailQueued();
}

OperationReply VelquorService::guarded(const QString &operation, const std::function<OperationReply()> &work)
{
    if (!m_database.fileInPlace())
        return OperationReply::text(QStringLiteral("The server could not complete the request."), 500);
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
    if (!m_database.fileInPlace())
        return false;
    try {
        QSqlQuery query = m_database.run(QStringLiteral("SELECT 1"));
        return query.next();
    } catch (const std::exception &) {
        return false;
    }
}

OperationReply VelquorService::dispatch(const QString &operation, const QHash<QString, QString> &values,
    const QByteArray &sessionToken, const QString &client, const std::optional<Session> *lookedUp,
    std::optional<HashedWrite> *pending, qint64 &userId)
{
    const Rule *rule = findRule(operation);
    if (!rule)
        return OperationReply::text(QStringLiteral("Unknown service %1.").arg(operation), 404);
    const RequestFields fields(values);
    Call call{m_database, m_outbox, m_sessions, m_throttle, m_limiter, fields, sessionToken, client, nullptr};
    std::optional<GroupAccess> access;
    std::optional<Session> session;
    if (rule->access != Access::Public) {
        session = lookedUp ? *lookedUp : m_sessions.find(sessionToken);
        if (!session)
            return OperationReply::text(
                QStringLiteral("Please sign in: there is no session or it has expired."), 401);
        userId = session->userId;
        if (!roleMay(rule->access, session->role))
            return OperationReply::text(QStringLiteral("Your role may not use %1.").arg(operation), 403);
        access.emplace(m_database, *session);
        call.access = &*access;
    }
    if (rule->effect == Effect::Reads) {
        if (!session)
            return rule->handler(call);
        return m_replies.read(*session, operation, values, [&] { return rule->handler(call); });
    }
    // Keys are the caller's own, within the caller's group: another user's add that comes
    // with the same key (the same device after a sign-out, say) is that user's, and is stored.
    // A registration has no group or user yet, and its keys share none.
    std::optional<QString> key
        = rule->effect == Effect::Adds ? SubmissionKeys::of(fields) : std::optional<QString>();
    if (key && session)
        key = QString::number(session->userId) + u':' + *key;
    const qint64 keyGroup = session ? session->groupId : 0;
    if (rule->hashing) {
        // A repeat must not run the first step again: it would refuse the name the first one took.
        if (key) {
            if (auto first = SubmissionKeys(m_database).answered(keyGroup, *key))
                return *first;
        }
        HashedWrite write = rule->hashing(call);
        if (key && !write.reply) {
            write.finish = [&database = m_database, keyGroup, key, finish = std::move(write.finish)](
                               const QStringList &hashes) {
                return storeOnce(database, keyGroup, key, [&] { return finish(hashes); });
            };
        }
        if (!pending || write.reply || write.passwords.isEmpty())
            return write.runHere(m_database);
        *pending = std::move(write);
        return {};
    }
    return storeOnce(m_database, keyGroup, key, [&] { return rule->handler(call); });
}
