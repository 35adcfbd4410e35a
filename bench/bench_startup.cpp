// Start to the first paint of the sign-in screen: the real client executable, started again
// and again with --quit-after-first-paint, next to the least a Qt Widgets program does
// (bench_startup_reference: a QApplication showing an empty QMainWindow, linked with Qt
// Widgets only). Both are timed from outside, from process start to their "first paint" line,
// in turn (client, reference, client, ...) so that a change in the machine's speed during the
// run moves both alike, and on one processor: both do their work before the first paint on
// one thread, and left to move between processors the ratio ranged from 1.5 to 2.6 between
// runs within an hour here, against 2.2 to 2.3 on one processor.
#include "BenchTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <sched.h>
#include <vector>

namespace {
constexpr int runs = 21;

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

struct Program
{
    QString path;
    QStringList arguments;
    std::vector<double> times;
};

// Starts each program `runs` times, in turn, keeping its times; false when one did not paint.
bool timeInTurn(std::vector<Program> &programs)
{
    for (Program &program : programs)
        timeToFirstPaint(program.path, program.arguments); // warm the file cache
    for (int i = 0; i < runs; ++i) {
        for (Program &program : programs) {
            const double ms = timeToFirstPaint(program.path, program.arguments);
            if (ms < 0)
                return false;
            program.times.push_back(ms);
        }
    }
    return true;
}

// Keeps this process, and so the programs it starts, on the last processor it may use.
void useOneProcessor()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
            return;
        }
    }
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

// Times the client and the reference on one Qt platform and prints their row; false when one
// did not paint.
bool measure(const QByteArray &platform, const char *name, std::vector<Program> programs)
{
    qputenv("QT_QPA_PLATFORM", platform);
    if (!timeInTurn(programs)) {
        std::printf("on %s a program did not paint (%s, %s)\n", platform.constData(),
            qPrintable(programs[0].path), qPrintable(programs[1].path));
        return false;
    }
    const double ours = median(programs[0].times);
    const double reference = median(programs[1].times);
    BenchTable::row(name, BenchTable::number(ours, "ms"), BenchTable::number(reference, "ms"),
        ours / reference, "<= 1.3");
    return true;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QFile settings(dir.filePath(QStringLiteral("velquor.ini")));
    settings.open(QIODevice::WriteOnly);
    settings.write("[server]\nbaseUrl=http://127.0.0.1:9\n");
    settings.close();
    const QDir here(QCoreApplication::applicationDirPath());
    const std::vector<Program> programs{
        {here.filePath(QStringLiteral("../client/velquor")),
            {QStringLiteral("--quit-after-first-paint"), QStringLiteral("--config"), settings.fileName()},
            {}},
        {here.filePath(QStringLiteral("bench_startup_reference")), {}, {}},
    };
    useOneProcessor();
    // Without a display server the programs pay only for their own work: the harshest
    // comparison. On a display (here Xvfb, which scripts/bench starts) both also connect, make
    // a window and hand their frame over, as they do for a user.
    bool painted = measure("offscreen",
        "P4 start to the sign-in screen's first paint vs an empty QMainWindow, offscreen", programs);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        std::printf("no X display: P4a not measured (scripts/bench runs this under xvfb-run)\n");
    else
        painted = measure("xcb", "P4a the same on an X display", programs) && painted;
    return painted ? 0 : 1;
}
