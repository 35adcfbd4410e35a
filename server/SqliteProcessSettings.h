#pragma once

// Settings of the SQLite library for the whole process, made once before its first
// connection. SQLite counts every allocation of every connection under one global lock by
// default; with one connection per worker thread that lock, not the work, limits how many
// requests the workers serve together, so the count is turned off (nothing here reads it).
class SqliteProcessSettings
{
public:
    static void apply();

    SqliteProcessSettings() = delete;
};
