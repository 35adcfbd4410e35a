#include "ScreenshotTour.h"
#include "StartFailure.h"
#include "StartOptions.h"
#include "Velquor.h"
#include "toolkit/FontConfiguration.h"
#include "util/CustomRuntimeDPIProvider.h"
#include "util/FirstPaintProbe.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    CustomRuntimeDPIProvider::apply();
    // Before Qt lays out any text; when it cannot, fontconfig loads its configuration itself.
    FontConfiguration::loadSystemConfiguration();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velquor"));

    const QStringList arguments = QApplication::arguments();
    StartOptions options;
    QString error;
    if (!options.parse(arguments, &error))
        return StartFailure::report(error);
    if (options.helpRequested) {
        std::fputs(qPrintable(StartOptions::helpText()), stdout);
        return 0;
    }
    if (!Velquor::applyOptions(options, &error))
        return StartFailure::report(error);
    // Start-up timing (bench/bench_startup): quit once the sign-in screen has painted.
    if (options.quitAfterFirstPaint)
        new FirstPaintProbe("Login", &app);
    Velquor velquor;
    velquor.show();
    if (options.screenshots)
        return ScreenshotTour::runFromArguments(velquor, arguments);
    return QApplication::exec();
}
