#pragma once

// Runs the offscreen platform on one screen described by `screen` (the platform's JSON for one
// screen), for a test about a device unlike the default one. Call before the application is
// made; the file lives in `dir`, which must outlive the application. False when the file
// cannot be written.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

inline bool useOffscreenScreen(const QTemporaryDir &dir, const QByteArray &screen)
{
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly))
        return false;
    file.write(R"({"screens": [)" + screen + "]}");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    return true;
}
