#pragma once

#include <QByteArray>
#include <QtGlobal>

// The server's threads wait on sockets only: Qt's own event loop serves them with less work per
// wake-up than the GLib one it picks by default where GLib is installed (about 5-10 % more
// requests a second in bench_cores). Called before the application object is made; a choice
// the environment already makes is kept.
namespace EventLoopChoice {
inline void preferQtOwn()
{
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", QByteArray("1"));
}
} // namespace EventLoopChoice
