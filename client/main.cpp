#include "ScreenshotTour.h"
#include "Velquor.h"
#include "toolkit/FontConfiguration.h"
#include "util/CustomRuntimeDPIProvider.h"
#include "util/FirstPaintProbe.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    CustomRuntimeDPIProvider::apply();
    // Before Qt lays out any text; when it cannot, fontconfig loads its configuration itself.
    FontConfiguration::loadSystemConfiguration();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velquor"));

    const QStringList arguments = QApplication::arguments();
    QString error;
    if (!Velquor::applyArguments(arguments, &error)) {
        QTextStream(stderr) << "velquor: " << error << '\n';
        return 2;
    }
    // Start-up timing (bench/bench_startup): quit once the sign-in screen has painted.
    if (arguments.contains(QStringLiteral("--quit-after-first-paint")))
        new FirstPaintProbe("Login", &app);
    Velquor velquor;
    velquor.show();
    if (arguments.contains(QStringLiteral("--screenshots")))
        return ScreenshotTour::runFromArguments(velquor, arguments);
    return QApplication::exec();
}
