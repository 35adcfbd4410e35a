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
#include "RequestLimiter.h"
#include "Roles.h"
#include "SessionStore.h"
#include "SignInThrottle.h"
#include "Transaction.h"
#include "WireDate.h"

#include "toolkit/core/Clock.h"

#include <QFile>
#include <QStringList>

namespace {

const QString invalidSignIn = QStringLiteral("Invalid User ID and Password !");
const QString notActive = QStringLiteral("This account is not active. Please ask your administrator.");

// Falls back to the current time when the request gives no date for the key.
QString storedDate(const RequestFields &fields, const QString &key)
{
    return WireDate::toStorage(fields.date(key).value_or(WireDate::now()));
}

} // namespace

AccountOperations::AccountOperations(Database &database, MailOutbox &outbox, SessionStore &sessions,
    SignInThrottle &throttle, RequestLimiter &limiter)
    : m_database(database), m_outbox(outbox), m_sessions(sessions), m_throttle(throttle), m_limiter(limiter)
{ }

std::variant<OperationReply, AccountOperations::SignIn> AccountOperations::beginLogin(
    const RequestFields &fields, const QString &client)
{
    SignIn attempt;
    const QString userName = fields.trimmed(QStringLiteral("userID")).value_or(QString());
    attempt.password = fields.text(QStringLiteral("password")).value_or(QString());
    // A name longer than any account's is no account's: neither looked up nor counted against
    // the throttle, whose records would otherwise keep whatever size was sent.
    if (userName.isEmpty() || userName.size() > maxUserNameLength || attempt.password.isEmpty())
        return OperationReply::text(invalidSignIn);
    const QString name = userName.toLower();
    attempt.key = SignInThrottle::key(name, client);
    if (m_throttle.isHeldBack(name, client)) {
        return OperationReply::text(QStringLiteral(
            "Too many failed sign-ins for this user ID. Please wait a few minutes and try again."));
    }

    QSqlQuery query = m_database.run(
        QStringLiteral(
            "SELECT u.id, u.password_hash, u.temp_password_hash, u.temp_password_expires, "
            "u.is_active, g.is_active, u.group_id FROM users u JOIN company_groups g ON g.id = u.group_id "
            "WHERE u.user_name_key = ?"),
        {name});
    // An unknown name is checked against a stand-in hash, so it takes as long as a known one.
    if (!query.next())
        return attempt;
    attempt.userId = query.value(0).toLongLong();
    attempt.hash = query.value(1).toString();
    if (Clock::now().toSecsSinceEpoch() < query.value(3).toLongLong())
        attempt.temporaryHash = query.value(2).toString();
    attempt.active = query.value(4).toInt() == 1 && query.value(5).toInt() == 1;
    attempt.groupId = query.value(6).toLongLong();
    return attempt;
}

AccountOperations::Match AccountOperations::verify(const SignIn &attempt)
{
    // Id 0 stands for a name that was not found.
    if (attempt.userId == 0) {
        Crypto::verifyDummy(attempt.password);
        return Match::None;
    }
    // The regular password comes first, so signing in with it leaves a pending temporary password
    // untouched until that is used or expires.
    if (Crypto::verifyPassword(attempt.hash, attempt.password))
        return Match::Password;
    if (!attempt.temporaryHash.isEmpty() && Crypto::verifyPassword(attempt.temporaryHash, attempt.password))
        return Match::Temporary;
    return Match::None;
}

OperationReply AccountOperations::finishLogin(const SignIn &attempt, Match match)
{
    if (match == Match::None) {
        m_throttle.recordFailure(attempt.key);
        return OperationReply::text(invalidSignIn);
    }
    if (!attempt.active)
        return OperationReply::text(notActive);
    // The account as it is now, not as it was before the password check: an administrator may
    // have deactivated it meanwhile, and that ended the user's sessions then, so a session made
    // now would be one the deactivation never ended (alive again once the account is). On
    // PostgreSQL the row is held until this commits, so a deactivation either comes first and
    // is seen here, or comes after and ends this session too (held for update, not shared: two
    // sign-ins with one temporary password would each wait for the other's share to update it).
    // That update raises the group's data version, which is taken first, as every write does.
    if (match == Match::Temporary)
        Transaction::holdGroup(m_database, attempt.groupId);
    QSqlQuery now = m_database.run(
        QStringLiteral(
            "SELECT u.is_active, g.is_active FROM users u JOIN company_groups g ON g.id = u.group_id "
            "WHERE u.id = ? AND u.group_id = ?%1")
            .arg(m_database.kind() == Database::Kind::Postgres ? QStringLiteral(" FOR NO KEY UPDATE OF u")
                                                               : QString()),
        {attempt.userId, attempt.groupId});
    // Gone while its password was checked.
    if (!now.next())
        return OperationReply::text(invalidSignIn);
    if (now.value(0).toInt() != 1 || now.value(1).toInt() != 1)
        return OperationReply::text(notActive);
    now.finish();
    if (match == Match::Temporary) {
        // The temporary password is used once, by a sign-in that succeeds: it becomes the password.
        m_database.run(QStringLiteral("UPDATE users SET password_hash = ?, temp_password_hash = NULL, "
                                      "temp_password_expires = NULL WHERE id = ? AND group_id = ?"),
            {attempt.temporaryHash, attempt.userId, attempt.groupId});
        // The password changed, and a recovery is what a user does who fears for it: the
        // sessions signed in with the old one end (on another device the next request asks
        // for a sign-in), or one stolen with the password would outlive the recovery.
        m_sessions.endAllFor(attempt.userId, attempt.groupId);
    }

    m_throttle.clear(attempt.key);
    QSqlQuery user = m_database.run(
        QStringLiteral("SELECT %1 FROM users WHERE id = ? AND group_id = ?").arg(RecordXml::userColumns),
        {attempt.userId, attempt.groupId});
    if (!user.next())
        return OperationReply::text(invalidSignIn);
    ReplyWriter writer(QStringLiteral("login"));
    RecordXml::writeUser(writer, user);
    user.finish();
    const QByteArray token = m_sessions.create(attempt.userId, attempt.groupId);
    OperationReply reply = OperationReply::xml(writer.finish());
    reply.cookies.append("velquor_session=" + token + "; HttpOnly; SameSite=Strict; Path=/velquor");
    reply.userId = attempt.userId;
    return reply;
}

OperationReply AccountOperations::login(const RequestFields &fields, const QString &client)
{
    auto begun = beginLogin(fields, client);
    if (auto *reply = std::get_if<OperationReply>(&begun))
        return *reply;
    const SignIn &attempt = std::get<SignIn>(begun);
    return finishLogin(attempt, verify(attempt));
}

HashedWrite AccountOperations::createGroup(const RequestFields &fields, const QString &client)
{
    const auto groupName = fields.trimmed(QStringLiteral("GROUP_NAME"));
    const auto company = fields.trimmed(QStringLiteral("COMPANY"));
    const auto owner = fields.trimmed(QStringLiteral("GROUP_OWNER"));
    const auto email = fields.trimmed(QStringLiteral("PRIMARY_EMAIL"));
    const auto contact = fields.trimmed(QStringLiteral("CONTACT_NO"));
    const auto website = fields.trimmed(QStringLiteral("WEBSITE"));
    const QString createdOn = storedDate(fields, QStringLiteral("CREATED_ON"));
    if (!groupName)
        return OperationReply::text(QStringLiteral("Please enter the group name."));
    if (!owner)
        return OperationReply::text(QStringLiteral("Please enter the group owner's name."));
    if (!company)
        return OperationReply::text(QStringLiteral("Please enter the company name."));
    if (!email || !MailMessage::isPlausibleAddress(*email))
        return OperationReply::text(QStringLiteral("Please enter a valid primary e-mail address."));

    // The super user signs in with the primary e-mail address.
    const QString userName = *email;
    const auto taken = [&database = m_database, userName] { return userNameTaken(database, userName); };
    const QString existsText = QStringLiteral("An account for %1 already exists. Please use another "
                                              "primary e-mail address, or recover the account's password.")
                                   .arg(userName);
    const OperationReply exists = OperationReply::text(existsText);
    if (taken())
        return exists;
    if (!m_limiter.admit(QStringLiteral("registration from"), RequestLimiter::clientSource(client),
            registrationsPerClient))
        return OperationReply::text(tooManyFromClient);
    if (!m_limiter.admit(QStringLiteral("registration to"), email->toLower(), registrationsPerAddress))
        return OperationReply::text(tooManyToAddress.arg(*email));

    HashedWrite write;
    const QString password = Crypto::generatePassword();
    write.passwords = {password};
    write.finish = [&database = m_database, &outbox = m_outbox, taken, exists, existsText, userName, password,
                       groupName = *groupName, company = *company, owner = *owner, email = *email,
                       contact = contact.value_or(QString()), website = website.value_or(QString()),
                       createdOn](const QStringList &hashes) {
        Transaction transaction(database);
        // Asked again: another registration may have taken the address meanwhile.
        if (taken())
            return exists;
        const qint64 groupId = database.insert(
            QStringLiteral(
                "INSERT INTO company_groups (group_name, company, contact_no, group_owner, primary_email, "
                "website, is_active, created_by, created_on, modified_by, modified_on) "
                "VALUES (?, ?, ?, ?, ?, ?, 1, 0, ?, 0, ?) RETURNING id"),
            {groupName, company, contact, owner, email, website, createdOn, createdOn});
        qint64 userId = 0;
        storeUserName(
            [&] {
                userId = database.insert(
                    QStringLiteral(
                        "INSERT INTO users (group_id, name, user_name, user_name_key, password_hash, email, "
                        "role, phone_no, is_active, created_by, created_on, modified_by, modified_on) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 0, ?, 0, ?) RETURNING id"),
                    {groupId, owner, userName, userName.toLower(), hashes.first(), email, Roles::admin,
                        contact, createdOn, createdOn});
            },
            existsText);
        database.run(QStringLiteral("UPDATE company_groups SET created_by = ?, modified_by = ? WHERE id = ?"),
            {userId, userId, groupId});
        outbox.queue(groupId,
            {email, QStringLiteral("Your Velquor account for %1").arg(groupName),
                QStringLiteral("Hello %1,\n\nthe group \"%2\" is registered and you are its super user.\n\n"
                               "User ID: %3\nPassword: %4\n\nPlease sign in and keep this password safe.\n")
                    .arg(owner, groupName, userName, password)});
        transaction.commit();
        return OperationReply::text(QStringLiteral("Saved sucessfully"));
    };
    return write;
}

HashedWrite AccountOperations::sendAccountInfo(const RequestFields &fields, const QString &client)
{
    const QString notFound = QStringLiteral("Account information could not be found for the given email ID.");
    const auto email = fields.trimmed(QStringLiteral("EMAIL"));
    if (!email)
        return OperationReply::text(notFound);
    // Counted for unknown addresses too: asking is what is limited, not only mailing.
    if (!m_limiter.admit(
            QStringLiteral("recovery from"), RequestLimiter::clientSource(client), recoveriesPerClient))
        return OperationReply::text(tooManyFromClient);

    // Both sides lowered by the storage: its lower() and Qt's differ beyond ASCII (SQLite's
    // leaves every other letter as it is), and an address must at least find itself.
    QSqlQuery query = m_database.run(
        QStringLiteral(
            "SELECT u.id, u.user_name, u.name, u.email, u.temp_password_expires, u.group_id FROM users u "
            "JOIN company_groups g ON g.id = u.group_id "
            "WHERE lower(u.email) = lower(?) AND u.is_active = 1 AND g.is_active = 1 ORDER BY u.id"),
        {*email});
    struct Account
    {
        qint64 id;
        QString userName, name, email;
        qint64 tempExpires;
        qint64 groupId;
    };
    QList<Account> accounts;
    while (query.next())
        accounts.append({query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toString(), query.value(4).toLongLong(), query.value(5).toLongLong()});
    query.finish();
    if (accounts.isEmpty())
        return OperationReply::text(notFound);
    if (!m_limiter.admit(QStringLiteral("recovery to"), email->toLower(), recoveriesPerAddress))
        return OperationReply::text(tooManyToAddress.arg(*email));

    const qint64 now = Clock::now().toSecsSinceEpoch();
    const qint64 expires = now + temporaryPasswordSeconds;
    // One mail a minute per account at most, so nobody can flood a mailbox through this form.
    QList<Account> due;
    HashedWrite write;
    for (const Account &account : std::as_const(accounts)) {
        if (account.tempExpires - temporaryPasswordSeconds + 60 > now)
            continue;
        due.append(account);
        write.passwords.append(Crypto::generatePassword());
    }
    write.finish = [&database = m_database, &outbox = m_outbox, due, passwords = write.passwords, expires](
                       const QStringList &hashes) {
        Transaction transaction(database);
        // The accounts' groups before any account: each update raises its group's version, and
        // one that held an account while waiting for the version would deadlock with a write of
        // that group holding the version and moving the account (a manager's deactivation).
        QList<qint64> groups;
        for (const Account &account : due)
            groups.append(account.groupId);
        Transaction::holdGroups(database, groups);
        for (qsizetype i = 0; i < due.size(); ++i) {
            const Account &account = due.at(i);
            // Only while the account is as it was read: a recovery that got there first keeps its
            // mail and its password, and this one sends none.
            QSqlQuery updated = database.run(
                QStringLiteral("UPDATE users SET temp_password_hash = ?, temp_password_expires = ? "
                               "WHERE id = ? AND group_id = ? AND COALESCE(temp_password_expires, 0) = ?"),
                {hashes.at(i), expires, account.id, account.groupId, account.tempExpires});
            if (updated.numRowsAffected() != 1)
                continue;
            outbox.queue(account.groupId,
                {account.email, QStringLiteral("Your Velquor account information"),
                    QStringLiteral("Hello %1,\n\nyou asked for your account information.\n\nUser ID: %2\n"
                                   "Temporary password: %3\n\nThe temporary password works once, within one "
                                   "hour, and then becomes your password. Until you use it your old password "
                                   "keeps working; if you did not ask for this mail, ignore it.\n")
                        .arg(account.name, account.userName, passwords.at(i))});
        }
        transaction.commit();
        return OperationReply::text(QStringLiteral("Account information sent sucessfully !"));
    };
    return write;
}

// Compares the lowered key, so names differing only in case count as taken. The user with
// exceptUserId is left out, so a user's own name does not clash with itself.
bool AccountOperations::userNameTaken(Database &database, const QString &userName, qint64 exceptUserId)
{
    return database
        .run(QStringLiteral("SELECT 1 FROM users WHERE user_name_key = ? AND id <> ?"),
            {userName.toLower(), exceptUserId})
        .next();
}

void AccountOperations::storeUserName(const std::function<void()> &write, const QString &taken)
{
    try {
        write();
    } catch (const OperationError &error) {
        // Only a duplicate becomes the given text; other database errors pass on unchanged.
        if (!error.isDuplicate())
            throw;
        // Thrown: the whole transaction is undone, whatever it wrote before.
        throw OperationError::refusal(taken);
    }
}

OperationReply AccountOperations::countries()
{
    // Built on the first call and kept for the life of the process. C++ makes the initialisation
    // of a local static run once, even when several threads arrive together.
    static const QByteArray reply = [] {
        QFile file(QStringLiteral(":/velquor/countries.txt"));
        file.open(QIODevice::ReadOnly);
        ReplyWriter writer(QStringLiteral("countries"));
        // Splitting at line feeds leaves an empty piece after a final one, which is skipped;
        // trimming also removes the carriage return of a file with CRLF line ends.
        for (const QString &line :
            QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            writer.item(QStringLiteral("country"), line.trimmed());
        return writer.finish();
    }();
    return OperationReply::xml(reply);
}

OperationReply AccountOperations::groupMaster(const RequestFields &fields, const GroupAccess &access)
{
    // Called for its check alone. The query below then takes the group id from the session and not
    // from the request.
    access.requireOwnGroup(fields.requiredInteger(QStringLiteral("GROUP_ID")));
    QSqlQuery query = m_database.run(
        QStringLiteral("SELECT %1 FROM company_groups WHERE id = ?").arg(RecordXml::groupColumns),
        {access.session().groupId});
    ReplyWriter writer(QStringLiteral("group_data"));
    // Without a matching row the reply is still well formed: a group_data element with no Group
    // record in it.
    if (query.next()) {
        writer.beginRecord(QStringLiteral("Group"));
        RecordXml::writeGroup(writer, query);
        writer.endRecord();
    }
    return OperationReply::xml(writer.finish());
}
