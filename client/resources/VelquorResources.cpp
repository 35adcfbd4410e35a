/*
 * Registers the compiled-in resource bundle and reads icons and the style sheet from it.
 * Registration happens on demand: building an icon path or reading the theme triggers it first, so
 * callers need no set-up call.
 */
#include "resources/VelquorResources.h"

#include <QFile>

// Q_INIT_RESOURCE must be called outside any namespace.
static void registerBundle()
{
    Q_INIT_RESOURCE(Velquor);
}

void VelquorResources::ensureLoaded()
{
    // The comma expression registers the bundle and yields true. As the initialiser of a local
    // static it runs once, even when first calls overlap.
    static const bool done = (registerBundle(), true);
    Q_UNUSED(done);
}

QString VelquorResources::iconPath(const QString &name)
{
    ensureLoaded();
    return QStringLiteral(":/Velquor/icons/") + name + QStringLiteral(".svg");
}

QIcon VelquorResources::icon(const QString &name)
{
    const QString path = iconPath(name);
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QString VelquorResources::styleSheet()
{
    ensureLoaded();
    QFile file(QStringLiteral(":/Velquor/theme.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
