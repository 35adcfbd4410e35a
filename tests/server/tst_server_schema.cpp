// The schema and the statements are ready to be spread over several databases by group: every
// table of a group's data carries group_id, every statement on it filters by group_id, and a
// unique key of a group's data includes group_id. The few global exceptions are listed here,
// each with its reason, so a new one is a decision and not an accident.
#include "ServerFixture.h"

#include "Database.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

namespace {

// Tables that hold no group's rows.
const QHash<QString, QString> globalTables{
    {QStringLiteral("company_groups"), QStringLiteral("the groups themselves: a group's id is its group id")},
    {QStringLiteral("schema_version"), QStringLiteral("the schema's own bookkeeping")},
    {QStringLiteral("sign_in_failures"),
        QStringLiteral("counted per account name before any group is known, unknown names too")},
    {QStringLiteral("request_limits"),
        QStringLiteral("counted per client address and target address before any group is known")},
};

// Unique keys across all groups on purpose, as "table(columns)".
const QHash<QString, QString> globalUniqueKeys{
    {QStringLiteral("users(user_name_key)"),
        QStringLiteral("a sign-in names the user only, so a user name is one account everywhere")},
};

// Lookups that find a group's row before the group is known, and sweeps over all groups.
const QList<std::pair<QString, QString>> globalLookups{
    {QStringLiteral("user_name_key = ?"),
        QStringLiteral("sign-in and the user name's uniqueness: the name alone names the account")},
    {QStringLiteral("lower(u.email) = lower(?)"),
        QStringLiteral("account recovery names an e-mail address, not a group")},
    {QStringLiteral("token_hash = ?"), QStringLiteral("a session is found by its secret")},
    {QStringLiteral("last_seen_at < ? OR created_at < ?"),
        QStringLiteral("expired sessions are swept for all groups at once")},
    {QStringLiteral("next_attempt_at <= ?"),
        QStringLiteral("mail that is due is picked up for all groups at once")},
    {QStringLiteral("window_start <= ?"),
        QStringLiteral("spent request limits are swept for all addresses at once")},
};

struct Statement
{
    QString file;
    QString text;
};

// The SQL the server's sources hold: every string literal (adjacent ones joined) cut into one
// piece per SELECT, INSERT, UPDATE and DELETE, so a subquery is checked on its own.
QList<Statement> serverStatements()
{
    static const QRegularExpression literal(
        QStringLiteral(R"re(QStringLiteral\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\))re"));
    static const QRegularExpression part(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    static const QRegularExpression verb(
        QStringLiteral(R"(\b(?=SELECT\b|INSERT INTO\b|UPDATE\b|DELETE FROM\b))"));
    QList<Statement> statements;
    const QDir server(qEnvironmentVariable("VELQUOR_SOURCE_DIR") + QStringLiteral("/server"));
    for (const QString &name : server.entryList({QStringLiteral("*.cpp")}, QDir::Files)) {
        // The upgrade steps work on whole tables by design.
        if (name == QLatin1String("Schema.cpp"))
            continue;
        QFile file(server.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto it = literal.globalMatch(source); it.hasNext();) {
            QString text;
            for (auto p = part.globalMatch(it.next().captured(1)); p.hasNext();)
                text += p.next().captured(1);
            const QStringList pieces = text.split(verb);
            for (const QString &piece : pieces) {
                if (verb.match(piece).capturedStart() == 0)
                    statements.append({name, piece});
            }
        }
    }
    return statements;
}

QStringList tablesOf(const QString &statement)
{
    static const QRegularExpression table(QStringLiteral(R"(\b(?:FROM|JOIN|UPDATE|INTO)\s+([a-z_]+))"));
    QStringList tables;
    for (auto it = table.globalMatch(statement); it.hasNext();)
        tables << it.next().captured(1);
    return tables;
}

} // namespace

class ServerSchemaTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { VELQUOR_START(f); }
    void cleanup() { f.stop(); }

    void everyTableOfAGroupsDataCarriesGroupId();
    void uniqueKeysOfAGroupsDataIncludeGroupId();
    void everyStatementOnAGroupsDataFiltersByGroupId();

private:
    QStringList rows(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query = f.database().run(sql, values);
        QStringList list;
        while (query.next())
            list << query.value(0).toString();
        return list;
    }
    bool postgres() { return f.database().kind() == Database::Kind::Postgres; }
    QStringList tables()
    {
        return postgres()
            ? rows(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                  "current_schema() AND table_type = 'BASE TABLE' ORDER BY table_name"))
            : rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                  "'sqlite_%' ORDER BY name"));
    }

    ServerFixture f;
};

void ServerSchemaTest::everyTableOfAGroupsDataCarriesGroupId()
{
    const QStringList all = tables();
    for (auto it = globalTables.cbegin(); it != globalTables.cend(); ++it)
        QVERIFY2(
            all.contains(it.key()), qPrintable(it.key() + QStringLiteral(" is listed as global but gone")));
    int groupTables = 0;
    for (const QString &table : all) {
        if (globalTables.contains(table))
            continue;
        ++groupTables;
        const QStringList notNull = postgres()
            ? rows(QStringLiteral("SELECT is_nullable FROM information_schema.columns WHERE table_schema = "
                                  "current_schema() "
                                  "AND table_name = ? AND column_name = 'group_id'"),
                {table})
            // The group id as a table's primary key names the group's one row (SQLite's pragma does
            // not count a primary key as NOT NULL).
            : rows(QStringLiteral("SELECT CASE WHEN \"notnull\" = 1 OR pk > 0 THEN 'NO' ELSE 'YES' END FROM "
                                  "pragma_table_info(?) "
                                  "WHERE name = 'group_id'"),
                {table});
        QVERIFY2(notNull == QStringList{QStringLiteral("NO")},
            qPrintable(table + QStringLiteral(" lacks a NOT NULL group_id")));
    }
    QVERIFY(groupTables >= 6);
}

void ServerSchemaTest::uniqueKeysOfAGroupsDataIncludeGroupId()
{
    // Each unique key as "table(column, ...)", primary keys apart: a primary key is one generated
    // id or a random token, unique across all groups by construction.
    QStringList keys;
    for (const QString &table : tables()) {
        if (globalTables.contains(table))
            continue;
        const QStringList indexes = postgres()
            ? rows(
                QStringLiteral(
                    "SELECT i.relname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class "
                    "t ON "
                    "t.oid = x.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace WHERE n.nspname = "
                    "current_schema() AND t.relname = ? AND x.indisunique AND NOT x.indisprimary"),
                {table})
            : rows(QStringLiteral(
                       "SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1 AND origin <> 'pk'"),
                {table});
        for (const QString &index : indexes) {
            const QStringList columns = postgres()
                ? rows(QStringLiteral(
                           "SELECT a.attname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN "
                           "pg_namespace n "
                           "ON n.oid = i.relnamespace JOIN pg_attribute a ON a.attrelid = x.indrelid AND "
                           "a.attnum "
                           "= "
                           "ANY(x.indkey) WHERE n.nspname = current_schema() AND i.relname = ? ORDER BY "
                           "a.attnum"),
                    {index})
                : rows(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {index});
            keys << QStringLiteral("%1(%2)").arg(table, columns.join(QStringLiteral(", ")));
        }
    }
    // The users' name key exists, so the check below sees the real unique keys.
    QVERIFY2(
        keys.contains(QStringLiteral("users(user_name_key)")), qPrintable(keys.join(QStringLiteral("; "))));
    for (const QString &key : keys) {
        if (globalUniqueKeys.contains(key))
            continue;
        QVERIFY2(key.contains(QRegularExpression(QStringLiteral(R"([(, ]group_id[,)])"))),
            qPrintable(key + QStringLiteral(" is unique across groups")));
    }
}

void ServerSchemaTest::everyStatementOnAGroupsDataFiltersByGroupId()
{
    const QStringList groupTables = [this] {
        QStringList list;
        for (const QString &table : tables()) {
            if (!globalTables.contains(table))
                list << table;
        }
        return list;
    }();
    const QList<Statement> statements = serverStatements();
    QVERIFY(statements.size() > 50);
    int checked = 0;
    for (const Statement &statement : statements) {
        const QStringList touched = tablesOf(statement.text);
        if (std::none_of(
                touched.cbegin(), touched.cend(), [&](const QString &t) { return groupTables.contains(t); }))
            continue;
        ++checked;
        const QString where = QStringLiteral("%1: %2").arg(statement.file, statement.text);
        if (statement.text.startsWith(QLatin1String("INSERT INTO"))) {
            const QString columns
                = statement.text.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
            QVERIFY2(
                columns.contains(QRegularExpression(QStringLiteral(R"(\bgroup_id\b)"))), qPrintable(where));
            continue;
        }
        const qsizetype at = statement.text.indexOf(QLatin1String(" WHERE "));
        const QString condition = at < 0 ? QString() : statement.text.mid(at);
        const bool global = std::any_of(globalLookups.cbegin(), globalLookups.cend(),
            [&](const auto &lookup) { return condition.contains(lookup.first); });
        QVERIFY2(global || condition.contains(QRegularExpression(QStringLiteral(R"(\bgroup_id\s*=)"))),
            qPrintable(where));
    }
    QVERIFY(checked > 40);
}

QTEST_GUILESS_MAIN(ServerSchemaTest)
#include "tst_server_schema.moc"
