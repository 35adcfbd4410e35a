#include "SqliteProcessSettings.h"

#include <QDebug>

#include <mutex>

#include <sqlite3.h>

void SqliteProcessSettings::apply()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Refused (SQLITE_MISUSE) once the library has started, which only costs the speed-up.
        if (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK)
            qInfo() << "velquor-server: SQLite was already started; its allocation count stays on";
    });
}
