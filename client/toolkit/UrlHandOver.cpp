/*
 * Turns away empty, malformed or scheme-less addresses before asking the desktop services; the
 * text overload trims, parses and delegates.
 */
#include "toolkit/UrlHandOver.h"

#include <QDesktopServices>

bool UrlHandOver::open(const QUrl &url)
{
    if (url.isEmpty() || !url.isValid() || url.scheme().isEmpty())
        return false;
    return QDesktopServices::openUrl(url);
}

bool UrlHandOver::open(const QString &address)
{
    return open(QUrl(address.trimmed(), QUrl::TolerantMode));
}
