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
    {u"company_groups"_qs, u"the groups themselves: a group's id is its group id"_qs},
    {u"schema_version"_qs, u"the schema's own bookkeeping"_qs},
    {u"sign_in_failures"_qs, u"counted per account name before any group is known, unknown names too"_qs},
    {u"request_limits"_qs, u"counted per client address and target address before any group is known"_qs},
};

// Unique keys across all groups on purpose, as "table(columns)".
const QHash<QString, QString> globalUniqueKeys{
    {u"users(user_name_key)"_qs,
        u"a sign-in names the user only, so a user name is one account everywhere"_qs},
};

// Lookups that find a group's row before the group is known, and sweeps over all groups.
const QList<std::pair<QString, QString>> globalLookups{
    {u"user_name_key = ?"_qs, u"sign-in and the user name's uniqueness: the name alone names the account"_qs},
    {u"lower(u.email) = ?"_qs, u"account recovery names an e-mail address, not a group"_qs},
    {u"token_hash = ?"_qs, u"a session is found by its secret"_qs},
    {u"last_seen_at < ? OR created_at < ?"_qs, u"expired sessions are swept for all groups at once"_qs},
    {u"next_attempt_at <= ?"_qs, u"mail that is due is picked up for all groups at once"_qs},
    {u"window_start <= ?"_qs, u"spent request limits are swept for all addresses at once"_qs},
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
        return postgres() ? rows(u"SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                 u"current_schema() AND table_type = 'BASE TABLE' ORDER BY table_name"_qs)
                          : rows(u"SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                 u"'sqlite_%' ORDER BY name"_qs);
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
            ? rows(
                u"SELECT is_nullable FROM information_schema.columns WHERE table_schema = current_schema() "
                u"AND table_name = ? AND column_name = 'group_id'"_qs,
                {table})
            // The group id as a table's primary key names the group's one row (SQLite's pragma does
            // not count a primary key as NOT NULL).
            : rows(u"SELECT CASE WHEN \"notnull\" = 1 OR pk > 0 THEN 'NO' ELSE 'YES' END FROM "
                   u"pragma_table_info(?) "
                   u"WHERE name = 'group_id'"_qs,
                {table});
        QVERIFY2(notNull == QStringList{u"NO"_qs},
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
            ? rows(u"SELECT i.relname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN pg_class "
                   u"t ON "
                   u"t.oid = x.indrelid JOIN pg_namespace n ON n.oid = t.relnamespace WHERE n.nspname = "
                   u"current_schema() AND t.relname = ? AND x.indisunique AND NOT x.indisprimary"_qs,
                {table})
            : rows(
                u"SELECT name FROM pragma_index_list(?) WHERE \"unique\" = 1 AND origin <> 'pk'"_qs, {table});
        for (const QString &index : indexes) {
            const QStringList columns = postgres()
                ? rows(
                    u"SELECT a.attname FROM pg_index x JOIN pg_class i ON i.oid = x.indexrelid JOIN "
                    u"pg_namespace n "
                    u"ON n.oid = i.relnamespace JOIN pg_attribute a ON a.attrelid = x.indrelid AND a.attnum "
                    u"= "
                    u"ANY(x.indkey) WHERE n.nspname = current_schema() AND i.relname = ? ORDER BY a.attnum"_qs,
                    {index})
                : rows(u"SELECT name FROM pragma_index_info(?) ORDER BY seqno"_qs, {index});
            keys << QStringLiteral("%1(%2)").arg(table, columns.join(QStringLiteral(", ")));
        }
    }
    // The users' name key exists, so the check below sees the real unique keys.
    QVERIFY2(keys.contains(u"users(user_name_key)"_qs), qPrintable(keys.join(u"; "_qs)));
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
