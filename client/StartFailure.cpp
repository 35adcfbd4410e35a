#include "StartFailure.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

int StartFailure::report(const QString &message)
{
    const QString line = message.simplified();
    std::fputs(qPrintable(QStringLiteral("velquor: ") + line + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
    // Without a display nobody could close the alert, and a scripted start would hang on it.
    const QString platform = QGuiApplication::platformName();
    if (platform != u"offscreen" && platform != u"minimal")
        alert(line);
    return 2;
}

void StartFailure::alert(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Velquor"), QStringLiteral("Velquor cannot start."),
        QMessageBox::Ok);
    box.setObjectName(QStringLiteral("startFailureAlert"));
    box.setInformativeText(message);
    box.exec();
}
