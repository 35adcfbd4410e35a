#pragma once

class Database;

// The storage layout, one for SQLite and PostgreSQL. The database carries its version in
// schema_version; upgrade() applies each missing step in its own transaction.
class Schema
{
public:
    static constexpr int currentVersion = 6;

    static void upgrade(Database &database);
    static int version(Database &database);
};
