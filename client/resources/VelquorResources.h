#pragma once

#include <QIcon>
#include <QString>

// The program's own images and theme, compiled into the client library as the resource
// bundle "Velquor". The library is static, so the bundle is registered explicitly.
class VelquorResources
{
public:
    static void ensureLoaded();

    // An icon of the bundle by its name ("mycallbackImage"); a null icon for unknown names.
    static QIcon icon(const QString &name);
    static QString iconPath(const QString &name);
    static QString styleSheet();

    VelquorResources() = delete;
};
