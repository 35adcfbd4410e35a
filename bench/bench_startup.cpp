// Start to the first paint of the sign-in screen: the real client executable, started again
// and again with --quit-after-first-paint, next to the least a Qt Widgets program does (a
// QApplication showing an empty QMainWindow, this program started with --reference). Both
// are timed from outside, from process start to their "first paint" line.
#include "BenchTable.h"
#include "util/FirstPaintProbe.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {
constexpr int runs = 9;

// Milliseconds from start to the first paint, or -1.
double timeToFirstPaint(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return -1;
    QByteArray out;
    while (!out.contains("first paint\n")) {
        if (!process.waitForReadyRead(20000))
            break;
        out += process.readAllStandardOutput();
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    process.waitForFinished(10000);
    return out.contains("first paint\n") ? ms : -1;
}

double median(const QString &program, const QStringList &arguments)
{
    std::vector<double> times;
    timeToFirstPaint(program, arguments); // warm the file cache
    for (int i = 0; i < runs; ++i) {
        const double ms = timeToFirstPaint(program, arguments);
        if (ms < 0)
            return -1;
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--reference") {
        QApplication app(argc, argv);
        new FirstPaintProbe("QMainWindow", &app);
        QMainWindow window;
        window.resize(1024, 768);
        window.show();
        return QApplication::exec();
    }
    QCoreApplication app(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    QFile settings(dir.filePath(QStringLiteral("velquor.ini")));
    settings.open(QIODevice::WriteOnly);
    settings.write("[server]\nbaseUrl=http://127.0.0.1:9\n");
    settings.close();
    const QString client
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../client/velquor"));
    const double ours = median(client,
        {QStringLiteral("--quit-after-first-paint"), QStringLiteral("--config"), settings.fileName()});
    const double reference = median(QCoreApplication::applicationFilePath(), {QStringLiteral("--reference")});
    if (ours < 0 || reference < 0) {
        std::printf("a program did not paint (client at %s)\n", qPrintable(client));
        return 1;
    }
    BenchTable::row("P4 start to the sign-in screen's first paint vs an empty QMainWindow",
        BenchTable::number(ours, "ms"), BenchTable::number(reference, "ms"), ours / reference, "<= 1.3");
    return 0;
}
