#pragma once

class Database;

// The storage layout, one for SQLite and PostgreSQL. The database carries its version in
// schema_version; upgrade() applies each missing step in its own transaction, up to `target`
// (below the current version only to make the database an older server left, for its test).
class Schema
{
public:
    static constexpr int currentVersion = 6;

    static void upgrade(Database &database, int target = currentVersion);
    static int version(Database &database);
};
