/*
 * Answers the requests that list, add and edit a group's users, companies, contacts and products.
 * An operation reads its values from the request fields, has GroupAccess check the group or the
 * records named, and then runs SQL bound to the session's group, not to one taken from the
 * request. Input the user can correct comes back as a plain text reply before anything is written;
 * refusals from deeper checks are thrown as OperationError. Adding a user works in two stages,
 * since the password must be hashed between the checks and the insert. Editing a user is the other
 * long path: it also moves a retired user's team and guards the group's last administrator, all in
 * one transaction.
 */
#include "MasterDataOperations.h"

#include "AccountOperations.h"
#include "Crypto.h"
#include "Database.h"
#include "GroupAccess.h"
#include "MailOutbox.h"
#include "OperationError.h"
#include "PasswordHashing.h"
#include "RecordXml.h"
#include "ReplyWriter.h"
#include "RequestFields.h"
#include "Roles.h"
#include "SessionStore.h"
#include "Transaction.h"
#include "WireDate.h"

namespace {

const QString saved = QStringLiteral("Saved sucessfully");
const QString onlyAdminsGiveAdmin = QStringLiteral("Only an administrator can give the ADMIN role.");
const QString onlyAdminsChangeAdmins
    = QStringLiteral("Only an administrator can change an administrator's account.");
const QString onlyOwnTeam
    = QStringLiteral("You may change only your own account and those of the users who report to you.");

// Only a missing value becomes NULL; a text that is present but empty is passed on as it is.
QVariant textOrNull(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : Database::nullText();
}

QVariant realOrNull(const std::optional<double> &value)
{
    return value ? QVariant(*value) : Database::nullReal();
}

// Zero stands for "none" in this code, so it must not reach a reference column as a number: 0
// gives NULL, 7 gives 7.
QVariant idOrNull(qint64 id)
{
    return id > 0 ? QVariant(id) : Database::nullInteger();
}

QString userNameTakenText(const QString &userName)
{
    return QStringLiteral("The user name %1 is already taken.").arg(userName);
}

// Folds three states into the 1 or 0 the tables store: with a fallback of true, a missing value
// gives 1 and an explicit false still gives 0.
int flag(std::optional<bool> value, bool fallback)
{
    return value.value_or(fallback) ? 1 : 0;
}

// The optional text fields a record's add and edit both store, in the statements' column order.
const QStringList companyTexts = {QStringLiteral("ADDRESS"), QStringLiteral("WEBSITE"),
    QStringLiteral("REGISTRATION_NO"), QStringLiteral("COUNTRY"), QStringLiteral("PRIMARY_EMAIL"),
    QStringLiteral("PRIMARY_PHONE"), QStringLiteral("CATEGORY")};
// A key added to one of these lists needs its column and its ? at the same place in both the
// INSERT and the UPDATE that use the list; here the three keys fill email, phone_no and position.
const QStringList employeeTexts
    = {QStringLiteral("EMAIL"), QStringLiteral("PHONE_NO"), QStringLiteral("POSITION")};
const QStringList productTexts = {QStringLiteral("DESCRIPTION"), QStringLiteral("COMMENTS")};

// Each field's text, or a typed null where the request has none.
QVariantList textsOrNull(const RequestFields &fields, const QStringList &keys)
{
    QVariantList values;
    values.reserve(keys.size());
    // One value goes in for each key, present or not: the placeholders are filled by position, so
    // leaving out a missing field would shift all later values into the wrong columns.
    for (const QString &key : keys)
        values.append(textOrNull(fields.text(key)));
    return values;
}

} // namespace

MasterDataOperations::MasterDataOperations(Database &database, MailOutbox &outbox, SessionStore &sessions,
    const RequestFields &fields, const GroupAccess &access)
    : m_database(database), m_outbox(outbox), m_sessions(sessions), m_fields(fields), m_access(access)
{ }

// The client's own date wins, and the server's clock fills in only when the request has none. An
// add calls this once for each of its two dates, so with both missing they come from two separate
// readings of the clock.
QString MasterDataOperations::auditDate(const QString &key) const
{
    return WireDate::toStorage(m_fields.date(key).value_or(WireDate::now()));
}

// Shared body of the four lists. The statement must have exactly one placeholder, the group id,
// and must select its columns as `write` expects them. A group without rows gives a group_data
// document with no records in it, not an error.
OperationReply MasterDataOperations::load(const QString &sql, const QString &element, RowWriter write)
{
    m_access.requireOwnGroup(m_fields.requiredInteger(QStringLiteral("GROUP_ID")));
    // The session's group is bound even though the request's GROUP_ID was just checked, so the
    // rows returned follow from the sign-in alone.
    QSqlQuery query = m_database.run(sql, {m_access.session().groupId});
    ReplyWriter writer(QStringLiteral("group_data"));
    while (query.next()) {
        writer.beginRecord(element);
        write(writer, query);
        writer.endRecord();
    }
    return OperationReply::xml(writer.finish());
}

// The column list and the row writer both come from RecordXml and belong together: changing one of
// them, here or in the three lists below, means changing the other. Ordering by id keeps the list
// in the same order from one load to the next.
OperationReply MasterDataOperations::loadUsers()
{
    return load(
        QStringLiteral("SELECT %1 FROM users WHERE group_id = ? ORDER BY id").arg(RecordXml::userColumns),
        QStringLiteral("User"), &RecordXml::writeUser);
}

OperationReply MasterDataOperations::loadCompanies()
{
    return load(QStringLiteral("SELECT %1 FROM companies WHERE group_id = ? ORDER BY id")
                    .arg(RecordXml::companyColumns),
        QStringLiteral("COMPANY"), &RecordXml::writeCompany);
}

OperationReply MasterDataOperations::loadEmployees()
{
    return load(QStringLiteral("SELECT %1 FROM employees WHERE group_id = ? ORDER BY id")
                    .arg(RecordXml::employeeColumns),
        QStringLiteral("EMPLOYEE"), &RecordXml::writeEmployee);
}

OperationReply MasterDataOperations::loadProducts()
{
    return load(QStringLiteral("SELECT %1 FROM products WHERE group_id = ? ORDER BY id")
                    .arg(RecordXml::productColumns),
        QStringLiteral("PRODUCT"), &RecordXml::writeProduct);
}

// Gives the manager id to store, or 0 for none, and throws when the choice is not allowed.
// `current` is the manager already stored: if user 5 reports to the retired user 3, sending 3
// again passes, while changing to another retired user is refused. A new user is checked with 0
// for both arguments, so only an active manager passes.
qint64 MasterDataOperations::reportingManager(qint64 userId, qint64 current) const
{
    const qint64 manager = m_fields.integer(QStringLiteral("REPORTING_MANAGER_ID")).value_or(0);
    // Must come before the comparison below: for a new user `userId` is 0 too, and a request
    // without a manager would otherwise be refused as reporting to oneself. On an edit, a missing
    // field therefore clears the stored manager.
    if (manager == 0)
        return 0;
    if (manager == userId)
        throw OperationError::refusal(QStringLiteral("A user cannot report to themselves."));
    // A user comes to report only to an active one: to a retired manager they would hand follow-ups
    // the server refuses, and no active manager would see their calls. A manager already stored
    // stays acceptable, so that the user's other details can still be changed.
    if (!m_access.requireUser(manager).active && manager != current)
        throw OperationError::refusal(QStringLiteral("The chosen reporting manager is no longer active."));
    return manager;
}

// Only checks and prepares; the row is written by `finish`, which is called with the hashes of the
// listed passwords. When a check fails, a plain reply is returned in place of the write, so no
// password is hashed and no transaction is opened for it.
HashedWrite MasterDataOperations::saveUser()
{
    m_access.requireOwnGroup(m_fields.integer(QStringLiteral("GROUP_ID")));
    const auto name = m_fields.trimmed(QStringLiteral("NAME"));
    const auto userName = m_fields.trimmed(QStringLiteral("USER_NAME"));
    const auto email = m_fields.trimmed(QStringLiteral("EMAIL"));
    const QString role = m_fields.trimmed(QStringLiteral("ROLE")).value_or(QString());
    const auto phone = m_fields.text(QStringLiteral("PHONE_NO"));
    // Read with text(), not trimmed() as the names are, so spaces typed at either end stay part of
    // the password. Empty or missing means the server is to make one.
    const QString password = m_fields.text(QStringLiteral("PASSWORD")).value_or(QString());
    const bool active = m_fields.truth(QStringLiteral("IS_ACTIVE")).value_or(true);
    const QString createdOn = auditDate(QStringLiteral("CREATED_ON"));
    const QString modifiedOn = auditDate(QStringLiteral("MODIFIED_ON"));
    // This can throw, so a bad manager is reported ahead of a missing name or role.
    const qint64 manager = reportingManager(0, 0);
    if (!name)
        return OperationReply::text(QStringLiteral("Please enter the user's name."));
    if (!userName)
        return OperationReply::text(QStringLiteral("Please enter a user name."));
    if (userName->size() > AccountOperations::maxUserNameLength)
        return OperationReply::text(AccountOperations::userNameTooLong);
    if (!Roles::isRole(role))
        return OperationReply::text(QStringLiteral("Please choose the user's role."));
    if (role == Roles::admin && !m_access.isAdmin())
        return OperationReply::text(onlyAdminsGiveAdmin);
    if (email && !MailMessage::isPlausibleAddress(*email))
        return OperationReply::text(QStringLiteral("Please enter a valid e-mail address."));
    // The mail in `finish` reads the address without testing it, and relies on this check: a
    // generated password implies that an address is present.
    if (password.isEmpty() && !email)
        return OperationReply::text(
            QStringLiteral("Please enter an e-mail address: the new user's password is sent there."));
    // Holds its own copy of the name, because the check is used twice: here, and again inside
    // `finish`, after this method has returned.
    const auto taken = [&database = m_database, userName = *userName] {
        return AccountOperations::userNameTaken(database, userName);
    };
    const QString takenText = userNameTakenText(*userName);
    const OperationReply takenReply = OperationReply::text(takenText);
    // An early answer that spares the hashing when the name is plainly gone; it reserves nothing,
    // which is why `finish` asks again.
    if (taken())
        return takenReply;

    // Without a password from the form the server makes one and mails it.
    HashedWrite write;
    // The clear text is needed twice: for hashing, and for the mail if the server made it. The row
    // gets only the hash.
    const QString effective = password.isEmpty() ? Crypto::generatePassword() : password;
    write.passwords = {effective};
    // Carries copies of the session and the field values, and does not touch this object, so it
    // can run after the object is gone. The database and the outbox are held by reference and must
    // outlive it.
    write.finish = [&database = m_database, &outbox = m_outbox, taken, takenReply, takenText,
                       session = m_access.session(), name = *name, userName = *userName, email, role, phone,
                       manager, active, createdOn, modifiedOn, mailIt = password.isEmpty(),
                       effective](const QStringList &hashes) {
        Transaction transaction(database);
        // An add that comes with a key holds it already (see storeOnce); one without would take
        // the new name and the manager's row (the reference) first, and deadlock with a write
        // holding the version that renames that manager.
        Transaction::holdGroup(database, session.groupId);
        // Asked again: another request may have taken the name meanwhile.
        if (taken())
            return takenReply;
        AccountOperations::storeUserName(
            [&] {
                // The name is stored beside its lower-case key, so "Anna" and "anna" share the key
                // "anna". The creator is also entered as the first modifier, and hashes.first()
                // belongs to the single password listed above.
                database.insert(
                    QStringLiteral(
                        "INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, email, "
                        "role, phone_no, reporting_manager_id, is_active, created_by, created_on, "
                        "modified_by, modified_on) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                        "RETURNING id"),
                    {session.groupId, name, userName, userName.toLower(), hashes.first(), textOrNull(email),
                        role, textOrNull(phone), idOrNull(manager), active ? 1 : 0, session.userId, createdOn,
                        session.userId, modifiedOn});
            },
            takenText);
        // A password typed into the form is not mailed, only a generated one. Queued before the
        // commit, so the account and the message that carries its password are stored together or
        // not at all. The texts go into a single arg() call, which fills all places in one pass: a
        // user called "%4" keeps that name, where chained calls would put the password there.
        if (mailIt) {
            outbox.queue(session.groupId,
                {*email, QStringLiteral("Your Velquor account"),
                    QStringLiteral("Hello %1,\n\n%2 created a Velquor account for you.\n\n"
                                   "User ID: %3\nPassword: %4\n\nPlease keep this password safe.\n")
                        .arg(name, session.name, userName, effective)});
        }
        transaction.commit();
        return OperationReply::text(saved);
    };
    return write;
}

// Replaces the editable details as a whole: an optional text the request leaves out is stored as
// NULL, and a missing IS_ACTIVE counts as active. The password and the creation columns are left
// alone. Retiring a user also reassigns the team and ends the user's sessions.
OperationReply MasterDataOperations::editUser()
{
    m_access.requireOwnGroup(m_fields.integer(QStringLiteral("GROUP_ID")));
    const qint64 id = m_fields.requiredInteger(QStringLiteral("ID"));
    // The account as stored before the edit. The permission checks, the exception for an already
    // stored manager and the test for a lost administrator all compare the request with it.
    const GroupAccess::User before = m_access.requireUser(id);
    const auto name = m_fields.trimmed(QStringLiteral("NAME"));
    const auto userName = m_fields.trimmed(QStringLiteral("USER_NAME"));
    const auto email = m_fields.trimmed(QStringLiteral("EMAIL"));
    const QString role = m_fields.trimmed(QStringLiteral("ROLE")).value_or(QString());
    const auto phone = m_fields.text(QStringLiteral("PHONE_NO"));
    const bool active = m_fields.truth(QStringLiteral("IS_ACTIVE")).value_or(true);
    const QString modifiedOn = auditDate(QStringLiteral("MODIFIED_ON"));
    const qint64 manager = reportingManager(id, before.reportingManagerId);
    if (!name)
        return OperationReply::text(QStringLiteral("Please enter the user's name."));
    if (!userName)
        return OperationReply::text(QStringLiteral("Please enter a user name."));
    if (userName->size() > AccountOperations::maxUserNameLength)
        return OperationReply::text(AccountOperations::userNameTooLong);
    if (!Roles::isRole(role))
        return OperationReply::text(QStringLiteral("Please choose the user's role."));
    // A manager keeps the accounts below the administrators: no administrator's account, and
    // nobody, the manager included, raised to one.
    if (!m_access.isAdmin() && before.role == Roles::admin)
        return OperationReply::text(onlyAdminsChangeAdmins);
    // Nor anyone outside their team: a fellow manager's e-mail, changed, would have the
    // account recovery mail that account's sign-in to the manager.
    const qint64 me = m_access.session().userId;
    // Goes by the stored manager, not the requested one: manager 7 may edit account 7 and accounts
    // already reporting to 7, and cannot gain another account by naming 7 as its new manager in
    // the same request.
    if (!m_access.isAdmin() && before.id != me && before.reportingManagerId != me)
        return OperationReply::text(onlyOwnTeam);
    if (!m_access.isAdmin() && role == Roles::admin)
        return OperationReply::text(onlyAdminsGiveAdmin);
    if (email && !MailMessage::isPlausibleAddress(*email))
        return OperationReply::text(QStringLiteral("Please enter a valid e-mail address."));
    // The user's own id is passed along so that an edit which keeps the name does not find it
    // taken by the very account being edited.
    if (AccountOperations::userNameTaken(m_database, *userName, id))
        return OperationReply::text(userNameTakenText(*userName));

    // True only if the group has one active administrator fewer afterwards: an active one demoted
    // or retired. Demoting an already inactive one gives false, as that account was not counted
    // before either, and so does a mere change of phone number.
    const bool losesAdmin = before.role == Roles::admin && before.active && (role != Roles::admin || !active);
    Transaction transaction(m_database);
    // Two edits that each retire one of the last two admins must not both pass: on PostgreSQL
    // they queue on the group's row; SQLite lets one writer in at a time anyway. Not FOR UPDATE:
    // that would also hold up every insert that names the group, and a write already holding
    // the group's data version (a feedback about to add its follow-up) would deadlock with it.
    if (losesAdmin && m_database.kind() == Database::Kind::Postgres)
        m_database.run(QStringLiteral("SELECT id FROM company_groups WHERE id = ? FOR NO KEY UPDATE"),
            {m_access.session().groupId});
    AccountOperations::storeUserName(
        [&] {
            // Setting the name can clash with another account just as an add can, so this update
            // goes through storeUserName as well, with the same text for a taken name.
            m_database.run(
                QStringLiteral("UPDATE users SET name = ?, user_name = ?, user_name_key = ?, email = ?, "
                               "role = ?, phone_no = ?, reporting_manager_id = ?, is_active = ?, "
                               "modified_by = ?, modified_on = ? WHERE id = ? AND group_id = ?"),
                {*name, *userName, userName->toLower(), textOrNull(email), role, textOrNull(phone),
                    idOrNull(manager), active ? 1 : 0, m_access.session().userId, modifiedOn, id,
                    m_access.session().groupId});
        },
        userNameTakenText(*userName));
    // A retired user's team moves up to the retired user's own manager, or to none when that
    // is no active user: left reporting to an inactive user, its members could no longer hand
    // a follow-up to their manager, and no active manager would see their calls.
    if (!active) {
        // Uses the manager from this request, which may differ from the one stored before. With
        // user 5 retired under the active user 3, those who reported to 5 now report to 3; if 3 is
        // inactive too, they report to nobody. Testing for 0 first keeps requireUser from being
        // asked about a user that does not exist.
        const qint64 above = manager != 0 && m_access.requireUser(manager).active ? manager : 0;
        const qint64 group = m_access.session().groupId;
        // Nobody comes to report to themselves (the manager above reporting to the retired one).
        if (above != 0)
            m_database.run(QStringLiteral("UPDATE users SET reporting_manager_id = NULL, modified_by = ?, "
                                          "modified_on = ? WHERE id = ? AND reporting_manager_id = ? "
                                          "AND group_id = ?"),
                {me, modifiedOn, above, id, group});
        // Has to follow the update above. If 3 and 5 report to each other and 5 is retired, 3 has
        // just been set to NULL and no longer matches here; in the other order 3 would end up
        // reporting to 3.
        m_database.run(QStringLiteral("UPDATE users SET reporting_manager_id = ?, modified_by = ?, "
                                      "modified_on = ? WHERE reporting_manager_id = ? AND group_id = ?"),
            {idOrNull(above), me, modifiedOn, id, group});
    }
    // A group keeps at least one active admin, or nobody could manage its users any more.
    // Counted after the change, inside its transaction, so the count is the one that commits.
    if (losesAdmin) {
        // With two active administrators, the first edit to retire one counts 1 and passes; the
        // next, for the other, counts 0 and is refused.
        QSqlQuery admins = m_database.run(
            QStringLiteral("SELECT COUNT(*) FROM users WHERE group_id = ? AND role = ? AND is_active = 1"),
            {m_access.session().groupId, Roles::admin});
        // Thrown, not returned: the update above is already made and must be rolled back with
        // every transaction it runs in.
        if (!admins.next() || admins.value(0).toInt() == 0)
            throw OperationError::refusal(
                QStringLiteral("The group needs at least one active administrator."));
    }
    // Placed after the last check that can refuse the edit, so a refused retirement does not sign
    // the user out.
    if (!active)
        m_sessions.endAllFor(id, m_access.session().groupId);
    transaction.commit();
    return OperationReply::text(saved);
}

// A single insert, so it opens no transaction of its own, unlike the user operations.
OperationReply MasterDataOperations::saveCompany()
{
    m_access.requireOwnGroup(m_fields.integer(QStringLiteral("GROUP_ID")));
    const auto name = m_fields.trimmed(QStringLiteral("COMPANY_NAME"));
    const QString createdOn = auditDate(QStringLiteral("CREATED_ON"));
    const QString modifiedOn = auditDate(QStringLiteral("MODIFIED_ON"));
    const int active = flag(m_fields.truth(QStringLiteral("IS_ACTIVE")), true);
    if (!name)
        return OperationReply::text(QStringLiteral("Please enter the company name."));
    const qint64 me = m_access.session().userId;
    // The values are joined from three pieces that must add up to the 14 columns: 2 leading ones,
    // the 7 optional texts, and 5 for the active flag and the audit columns.
    m_database.insert(
        QStringLiteral(
            "INSERT INTO companies (group_id, company_name, address, website, registration_no, country, "
            "primary_email, primary_phone, category, is_active, created_by, created_on, modified_by, "
            "modified_on) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
        QVariantList{m_access.session().groupId, *name} + textsOrNull(m_fields, companyTexts)
            + QVariantList{active, me, createdOn, me, modifiedOn});
    return OperationReply::text(saved);
}

// The form is taken as the full record: an optional text missing from the request clears its
// column, and a missing IS_ACTIVE makes the company active. Who created it, and when, stays as
// stored.
OperationReply MasterDataOperations::editCompany()
{
    m_access.requireOwnGroup(m_fields.integer(QStringLiteral("GROUP_ID")));
    const qint64 id = m_fields.requiredInteger(QStringLiteral("COMPANY_ID"));
    m_access.requireCompany(id);
    const auto name = m_fields.trimmed(QStringLiteral("COMPANY_NAME"));
    const QString modifiedOn = auditDate(QStringLiteral("MODIFIED_ON"));
    const int active = flag(m_fields.truth(QStringLiteral("IS_ACTIVE")), true);
    if (!name)
        return OperationReply::text(QStringLiteral("Please enter the company name."));
    // Of the 13 values, the last two belong to the WHERE clause, so id and group must stay at the
    // end of the list.
    m_database.run(
        QStringLiteral(
            "UPDATE companies SET company_name = ?, address = ?, website = ?, registration_no = ?, "
            "country = ?, primary_email = ?, primary_phone = ?, category = ?, is_active = ?, "
            "modified_by = ?, modified_on = ? WHERE id = ? AND group_id = ?"),
        QVariantList{*name} + textsOrNull(m_fields, companyTexts)
            + QVariantList{active, m_access.session().userId, modifiedOn, id, m_access.session().groupId});
    return OperationReply::text(saved);
}

// A contact always belongs to a company, and the company is what ties the request to the group: it
// is checked through requireCompany, while the group id stored comes from the session.
OperationReply MasterDataOperations::saveEmployee()
{
    const auto company = m_fields.integer(QStringLiteral("COMPANY_ID"));
    const auto name = m_fields.trimmed(QStringLiteral("NAME"));
    const QString createdOn = auditDate(QStringLiteral("CREATED_ON"));
    const QString modifiedOn = auditDate(QStringLiteral("MODIFIED_ON"));
    // The two flags default in opposite directions: a request that mentions neither stores a
    // contact with is_dnd_active 0 and is_active 1.
    const int dnd = flag(m_fields.truth(QStringLiteral("IS_DND_ACTIVE")), false);
    const int active = flag(m_fields.truth(QStringLiteral("IS_ACTIVE")), true);
    // Tested ahead of requireCompany so that a form with no company chosen, whether missing or 0,
    // gets a prompt to choose one.
    if (!company || *company == 0)
        return OperationReply::text(QStringLiteral("Please choose the contact's company."));
    m_access.requireCompany(*company);
    if (!name)
        return OperationReply::text(QStringLiteral("Please enter the contact's name."));
    const qint64 me = m_access.session().userId;
    // Twelve values for twelve columns: 3 leading ones, the 3 optional texts, then 6 for flags and
    // audit.
    m_database.insert(
        QStringLiteral("INSERT INTO employees (group_id, company_id, name, email, phone_no, position, "
                       "is_dnd_active, is_active, created_by, created_on, modified_by, modified_on) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
        QVariantList{m_access.session().groupId, *company, *name} + textsOrNull(m_fields, employeeTexts)
            + QVariantList{dnd, active, me, createdOn, me, modifiedOn});
    return OperationReply::text(saved);
}

// An edit may move the contact to another company, so two records are checked: the contact itself
// and the company it is to belong to.
OperationReply MasterDataOperations::editEmployee()
{
    const qint64 id = m_fields.requiredInteger(QStringLiteral("EMPLOYEE_ID"));
    m_access.requireEmployee(id);
    const auto company = m_fields.integer(QStringLiteral("COMPANY_ID"));
    const auto name = m_fields.trimmed(QStringLiteral("NAME"));
    const QString modifiedOn = auditDate(QStringLiteral("MODIFIED_ON"));
    const int dnd = flag(m_fields.truth(QStringLiteral("IS_DND_ACTIVE")), false);
    const int active = flag(m_fields.truth(QStringLiteral("IS_ACTIVE")), true);
    if (!company || *company == 0)
        return OperationReply::text(QStringLiteral("Please choose the contact's company."));
    m_access.requireCompany(*company);
    if (!name)
        return OperationReply::text(QStringLiteral("Please enter the contact's name."));
    // company_id is written even when it has not changed; the first two values and the three texts
    // follow the SET order, and the contact's id and the group close the list for the WHERE
    // clause.
    m_database.run(QStringLiteral("UPDATE employees SET company_id = ?, name = ?, email = ?, phone_no = ?, "
                                  "position = ?, is_dnd_active = ?, is_active = ?, modified_by = ?, "
                                  "modified_on = ? WHERE id = ? AND group_id = ?"),
        QVariantList{*company, *name} + textsOrNull(m_fields, employeeTexts)
            + QVariantList{
                dnd, active, m_access.session().userId, modifiedOn, id, m_access.session().groupId});
    return OperationReply::text(saved);
}

OperationReply MasterDataOperations::saveProduct()
{
    m_access.requireOwnGroup(m_fields.integer(QStringLiteral("GROUP_ID")));
    const auto name = m_fields.trimmed(QStringLiteral("PRODUCT_NAME"));
    // Stays optional down to the table: a product without a price is stored with NULL, which keeps
    // "no price given" apart from a price of 0.
    const auto price = m_fields.real(QStringLiteral("PRICE_PER_UNIT_KG"));
    const QString createdOn = auditDate(QStringLiteral("CREATED_ON"));
    const QString modifiedOn = auditDate(QStringLiteral("MODIFIED_ON"));
    const int forSale = flag(m_fields.truth(QStringLiteral("IS_OPEN_FOR_SALE")), true);
    const int active = flag(m_fields.truth(QStringLiteral("IS_ACTIVE")), true);
    if (!name)
        return OperationReply::text(QStringLiteral("Please enter the product name."));
    const qint64 me = m_access.session().userId;
    // The request's PRICE_PER_UNIT_KG is stored in price_per_unit. It sits between the two flags,
    // so the order in the last piece of the list matters: for sale, price, active.
    m_database.insert(
        QStringLiteral(
            "INSERT INTO products (group_id, product_name, description, comments, is_open_for_sale, "
            "price_per_unit, is_active, created_by, created_on, modified_by, modified_on) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
        QVariantList{m_access.session().groupId, *name} + textsOrNull(m_fields, productTexts)
            + QVariantList{forSale, realOrNull(price), active, me, createdOn, me, modifiedOn});
    return OperationReply::text(saved);
}

// As with the other edits, whatever the request omits is reset and not kept: the price and the
// texts become NULL, and both flags return to 1.
OperationReply MasterDataOperations::editProduct()
{
    m_access.requireOwnGroup(m_fields.integer(QStringLiteral("GROUP_ID")));
    const qint64 id = m_fields.requiredInteger(QStringLiteral("PRODUCT_ID"));
    m_access.requireProduct(id);
    const auto name = m_fields.trimmed(QStringLiteral("PRODUCT_NAME"));
    const auto price = m_fields.real(QStringLiteral("PRICE_PER_UNIT_KG"));
    const QString modifiedOn = auditDate(QStringLiteral("MODIFIED_ON"));
    const int forSale = flag(m_fields.truth(QStringLiteral("IS_OPEN_FOR_SALE")), true);
    const int active = flag(m_fields.truth(QStringLiteral("IS_ACTIVE")), true);
    if (!name)
        return OperationReply::text(QStringLiteral("Please enter the product name."));
    // Ten values: the name, the 2 texts and 7 more, of which the last two pick the row by product
    // id and group.
    m_database.run(QStringLiteral("UPDATE products SET product_name = ?, description = ?, comments = ?, "
                                  "is_open_for_sale = ?, price_per_unit = ?, is_active = ?, modified_by = ?, "
                                  "modified_on = ? WHERE id = ? AND group_id = ?"),
        QVariantList{*name} + textsOrNull(m_fields, productTexts)
            + QVariantList{forSale, realOrNull(price), active, m_access.session().userId, modifiedOn, id,
                m_access.session().groupId});
    return OperationReply::text(saved);
}
