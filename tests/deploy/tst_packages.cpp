/*
 * Has CPack build the two Debian packages, unpacks them into a scratch root without installing
 * anything, and checks the declared dependencies, the files, the systemd units and the maintainer
 * scripts before starting the unpacked server. initTestCase prepares what the other tests read:
 * the file tree under "root", the server package's control files under "control", and the map from
 * package name to .deb file. Outside programs go through run() where only the outcome matters,
 * while the script and server tests drive a QProcess themselves to control its environment or its
 * lifetime.
 */
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An exit code of -1 stands for a program that could not be started, ran out of time or crashed,
// so a check for 0 covers those cases too.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString &program, const QStringList &arguments, const QString &folder = {})
{
    QProcess process;
    // Without a folder the program runs in the test's own working directory.
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    Run result;
    // False both when the program did not start and when it is still running after two minutes;
    // the result then keeps its defaults. A program still running is killed when `process` is
    // destroyed.
    if (!process.waitForFinished(120000))
        return result;
    // After a crash the exit code has no meaning, so it is replaced by -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

// A file that is missing or cannot be opened reads as empty text, so the checks for expected
// content fail without a separate test for existence.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Set when the test is compiled. The three paths are appended to the scratch root without a
// separator, so each has to begin with a slash.
const QString prefix = QStringLiteral(VELQUOR_INSTALL_PREFIX);
const QString bin = QStringLiteral(VELQUOR_INSTALL_BINDIR);
const QString config = QStringLiteral(VELQUOR_INSTALL_CONFIGDIR);

} // namespace

// The two .deb packages as CPack builds them from this build, taken apart into a scratch root
// the way dpkg would lay them out, and the server started from there.
class PackagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void packagesDeclareTheirDependencies_data();
    void packagesDeclareTheirDependencies();
    void filesAreInPlace_data();
    void filesAreInPlace();
    void theServiceRunsAsItsOwnUserAndRestarts();
    void theSettingsAreAConffile();
    void upgradesAndRemovalKeepWhatTheOperatorTurnedOff_data();
    void upgradesAndRemovalKeepWhatTheOperatorTurnedOff();
    void theInstalledServerStarts();

private:
    QString deb(const QString &name) const { return m_debs.value(name); }

    // Holds the built packages, the unpacked tree, the control files, the unit copies and the data
    // of the started server, and is removed with the test object.
    QTemporaryDir m_dir;
    // From package name to the path of its .deb file; deb() gives an empty string for an unknown
    // name.
    QHash<QString, QString> m_debs;
};

void PackagesTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    if (QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty())
        QSKIP("dpkg-deb is not installed");
    const QString build = qEnvironmentVariable("VELQUOR_BUILD_DIR");
    // Runs in the build folder because cpack reads its configuration from the working directory.
    // -B sends the packages to the scratch folder and leaves the build folder's own output alone.
    const Run cpack = run(
        QStringLiteral(VELQUOR_CPACK), {QStringLiteral("-B"), m_dir.filePath(QStringLiteral("out"))}, build);
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.out + cpack.err));
    for (const QFileInfo &file :
        QDir(m_dir.filePath(QStringLiteral("out"))).entryInfoList({QStringLiteral("*.deb")}, QDir::Files)) {
        // The name is taken from the package's own Package field, so the lookup does not depend on
        // how the file is named. dpkg-deb ends its output with a line break, hence the trim.
        const Run name = run(
            QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), file.filePath(), QStringLiteral("Package")});
        m_debs.insert(name.out.trimmed(), file.filePath());
        // Both packages go into the same root, as on a machine that has both. -x only unpacks the
        // files; it runs no maintainer script.
        const Run unpack = run(QStringLiteral("dpkg-deb"),
            {QStringLiteral("-x"), file.filePath(), m_dir.filePath(QStringLiteral("root"))});
        QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.err));
    }
    // An exact count, so an extra package fails the test as well as a missing one.
    QCOMPARE(m_debs.size(), 2);
    QVERIFY(m_debs.contains(QStringLiteral("velquor")));
    QVERIFY(m_debs.contains(QStringLiteral("velquor-server")));
    // -e extracts the control files, which -x leaves out: the list of conffiles and the maintainer
    // scripts that later tests read.
    QCOMPARE(run(QStringLiteral("dpkg-deb"),
                 {QStringLiteral("-e"), deb(QStringLiteral("velquor-server")),
                     m_dir.filePath(QStringLiteral("control"))})
                 .exitCode,
        0);
}

void PackagesTest::packagesDeclareTheirDependencies_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QStringList>("depends");
    QTest::newRow("client") << QStringLiteral("velquor")
                            << QStringList{QStringLiteral("libqt6widgets6"), QStringLiteral("libqt6network6"),
                                   QStringLiteral("libqt6svg6"), QStringLiteral("libssl3")};
    // The sqlite and psql entries are Qt database drivers, which Qt loads as plugins at run time;
    // the program is not linked to them, so they deserve a check of their own.
    QTest::newRow("server") << QStringLiteral("velquor-server")
                            << QStringList{QStringLiteral("libqt6httpserver6"),
                                   QStringLiteral("libqt6sql6-sqlite"), QStringLiteral("libqt6sql6-psql"),
                                   QStringLiteral("libsodium23"), QStringLiteral("libcurl4")};
}

void PackagesTest::packagesDeclareTheirDependencies()
{
    QFETCH(QString, package);
    QFETCH(QStringList, depends);
    const Run fields
        = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb(package), QStringLiteral("Depends")});
    QCOMPARE(fields.exitCode, 0);
    const QStringList declared = fields.out.split(QLatin1Char(','));
    for (const QString &dependency : depends) {
        // An entry such as " libssl3 (>= 3.0)" is trimmed and cut at the first space, leaving
        // "libssl3". The names are compared whole, so libqt6sql6 does not pass for
        // libqt6sql6-sqlite.
        const bool listed = std::any_of(declared.cbegin(), declared.cend(), [&](const QString &entry) {
            return entry.trimmed().section(QLatin1Char(' '), 0, 0) == dependency;
        });
        QVERIFY2(listed, qPrintable(dependency + QStringLiteral(" missing from ") + fields.out));
    }
}

void PackagesTest::filesAreInPlace_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    QTest::newRow("client") << bin + QStringLiteral("/velquor") << true;
    QTest::newRow("desktop file") << prefix + QStringLiteral("/share/applications/velquor.desktop") << false;
    QTest::newRow("icon") << prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/velquor.svg")
                          << false;
    QTest::newRow("server") << bin + QStringLiteral("/velquor-server") << true;
    QTest::newRow("unit") << prefix + QStringLiteral("/lib/systemd/system/velquor-server.service") << false;
    QTest::newRow("instance unit") << prefix + QStringLiteral("/lib/systemd/system/velquor-server@.service")
                                   << false;
    QTest::newRow("service user") << prefix + QStringLiteral("/lib/sysusers.d/velquor-server.conf") << false;
    QTest::newRow("settings") << config + QStringLiteral("/velquor-server.ini") << false;
    QTest::newRow("nginx rules") << prefix
            + QStringLiteral("/share/velquor-server/nginx/velquor-locations.conf")
                                 << false;
}

// Looks up the installed path below the scratch root, so a wrong folder is found as well as a file
// that was left out.
void PackagesTest::filesAreInPlace()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo file(m_dir.filePath(QStringLiteral("root")) + path);
    QVERIFY2(file.isFile(), qPrintable(path));
    // Checked in both directions: a unit or settings file marked executable fails just like a
    // program that is not.
    QCOMPARE(file.isExecutable(), executable);
    if (path.endsWith(QLatin1String(".desktop"))) {
        const QString text = readFile(file.filePath());
        // The line breaks on both sides make this match a whole line, so an added argument or a
        // full path after Exec= would fail.
        QVERIFY(text.contains(QStringLiteral("\nExec=velquor\n")));
        QVERIFY(text.contains(QStringLiteral("\nIcon=velquor\n")));
    }
}

void PackagesTest::theServiceRunsAsItsOwnUserAndRestarts()
{
    const QString root = m_dir.filePath(QStringLiteral("root"));
    // The plain unit and the template for several instances have to meet the same rules.
    for (const QString &unit :
        {QStringLiteral("velquor-server.service"), QStringLiteral("velquor-server@.service")}) {
        const QString text = readFile(root + prefix + QStringLiteral("/lib/systemd/system/") + unit);
        QVERIFY(text.contains(QStringLiteral("\nUser=velquor\n")));
        QVERIFY(text.contains(QStringLiteral("\nRestart=on-failure\n")));
        // A database that answers only a minute after boot must not leave the server down for good.
        QVERIFY(text.contains(QStringLiteral("\nStartLimitIntervalSec=0\n")));
        // Has no line break at its end, unlike the checks above, so further arguments may follow
        // the settings file.
        QVERIFY(text.contains(
            QStringLiteral("\nExecStart=%1/velquor-server --config %2/velquor-server.ini").arg(bin, config)));

        // Only the deeper check depends on this tool; the text checks above have already run for
        // this unit.
        if (QStandardPaths::findExecutable(QStringLiteral("systemd-analyze")).isEmpty())
            continue;
        // Verified as installed, with the program where the scratch root holds it.
        QString copy = text;
        // The verification also looks for the program that the unit starts, and that exists only
        // below the scratch root.
        copy.replace(QStringLiteral("ExecStart=") + bin, QStringLiteral("ExecStart=") + root + bin);
        const QString path = m_dir.filePath(unit);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(copy.toUtf8());
        file.close();
        const QString name = unit.contains(QLatin1Char('@'))
            ? m_dir.filePath(QStringLiteral("velquor-server@8081.service"))
            : path;
        const Run verify = run(QStringLiteral("systemd-analyze"), {QStringLiteral("verify"), name});
        // Warnings may come with exit code 0, so any output at all counts as a failure.
        QVERIFY2(verify.exitCode == 0 && verify.err.trimmed().isEmpty() && verify.out.trimmed().isEmpty(),
            qPrintable(verify.out + verify.err));
    }
    const QString users = readFile(root + prefix + QStringLiteral("/lib/sysusers.d/velquor-server.conf"));
    // The units run as this user, so the package has to declare it under the same name.
    QVERIFY(users.contains(QStringLiteral("\nu velquor ")));
}

void PackagesTest::theSettingsAreAConffile()
{
    const QString control = m_dir.filePath(QStringLiteral("control"));
    // The list must hold this one path and nothing else. dpkg treats a conffile as the operator's:
    // an upgrade does not silently overwrite local changes to it.
    QCOMPARE(readFile(control + QStringLiteral("/conffiles")).trimmed(),
        config + QStringLiteral("/velquor-server.ini"));
    for (const char *script : {"postinst", "prerm", "postrm"}) {
        const QString path = control + QLatin1Char('/') + QLatin1String(script);
        // dpkg runs the scripts directly, so the executable bit has to be set in the package.
        QVERIFY(QFileInfo(path).isExecutable());
        // With -n the shell only parses the script, so syntax errors show up without anything
        // being executed.
        QCOMPARE(run(QStringLiteral("sh"), {QStringLiteral("-n"), path}).exitCode, 0);
    }
}

// Each row gives a script with the arguments dpkg would pass, the answer to "is the single
// instance enabled", and the systemctl calls that must or must not appear. A call is written as
// its arguments joined by spaces.
void PackagesTest::upgradesAndRemovalKeepWhatTheOperatorTurnedOff_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("singleEnabled");
    QTest::addColumn<QStringList>("called");
    QTest::addColumn<QStringList>("notCalled");
    const QString single = QStringLiteral("velquor-server.service");
    const QString instances = QStringLiteral("velquor-server@*.service");
    // The empty second argument means that no earlier version was configured. Only this case may
    // enable the service, although it is reported as not enabled, just as in the upgrade of
    // several instances.
    QTest::newRow("first installation")
        << QStringLiteral("postinst") << QStringList{QStringLiteral("configure"), QString()} << false
        << QStringList{QStringLiteral("enable ") + single} << QStringList{};
    // The second argument is the version configured before, which marks an upgrade. An enabled
    // single instance is restarted, but must not be enabled again.
    QTest::newRow("upgrade of the single instance")
        << QStringLiteral("postinst") << QStringList{QStringLiteral("configure"), QStringLiteral("0.1")}
        << true
        << QStringList{QStringLiteral("restart ") + single, QStringLiteral("try-restart ") + instances}
        << QStringList{QStringLiteral("enable ") + single};
    // The guide turns the single instance off once several velquor-server@PORT serve.
    QTest::newRow("upgrade of several instances")
        << QStringLiteral("postinst") << QStringList{QStringLiteral("configure"), QStringLiteral("0.1")}
        << false << QStringList{QStringLiteral("try-restart ") + instances}
        << QStringList{QStringLiteral("enable ") + single, QStringLiteral("start ") + single,
               QStringLiteral("restart ") + single};
    // Both units are stopped by one call, so the expected text names them in this order on one
    // line.
    QTest::newRow("removal") << QStringLiteral("prerm") << QStringList{QStringLiteral("remove")} << true
                             << QStringList{QStringLiteral("stop %1 %2").arg(single, instances)}
                             << QStringList{};
    // The old package's prerm also runs during an upgrade, with "upgrade" as its first argument;
    // the services must not be stopped then.
    QTest::newRow("upgrade's removal of the old package")
        << QStringLiteral("prerm") << QStringList{QStringLiteral("upgrade"), QStringLiteral("0.2")} << true
        << QStringList{} << QStringList{QStringLiteral("stop %1 %2").arg(single, instances)};
}

// The package's maintainer scripts run against stand-ins for systemctl and the tools that need
// root, on a machine that looks as if systemd ran it.
void PackagesTest::upgradesAndRemovalKeepWhatTheOperatorTurnedOff()
{
    QFETCH(QString, script);
    QFETCH(QStringList, arguments);
    QFETCH(bool, singleEnabled);
    QFETCH(QStringList, called);
    QFETCH(QStringList, notCalled);
    QTemporaryDir scratch;
    const QString log = scratch.filePath(QStringLiteral("calls"));
    const QString stubs = scratch.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(stubs));
    // The scripts look for systemd's run folder to learn whether it manages the machine; this
    // empty one makes them believe so.
    QVERIFY(QDir().mkpath(scratch.filePath(QStringLiteral("run-systemd"))));
    // Writes each call to the log as one line. For is-enabled it exits with 0 or 1 as the row
    // asks; for any other call the test before || is true, so the script ends with 0.
    const QString systemctl = QStringLiteral("#!/bin/sh\necho \"$*\" >>'%1'\n"
                                             "[ \"$1\" != is-enabled ] || exit %2\n")
                                  .arg(log)
                                  .arg(singleEnabled ? 0 : 1);
    // The tools besides systemctl get an empty script that succeeds and leaves no trace, so
    // nothing on the real machine changes owner, mode or users.
    for (const QString &tool : {QStringLiteral("systemctl"), QStringLiteral("systemd-sysusers"),
             QStringLiteral("chown"), QStringLiteral("chmod")}) {
        QFile stub(stubs + QLatin1Char('/') + tool);
        QVERIFY(stub.open(QIODevice::WriteOnly));
        stub.write(tool == QLatin1String("systemctl") ? systemctl.toUtf8() : QByteArray("#!/bin/sh\n"));
        stub.close();
        // The shell finds a command through PATH only if the file is executable.
        QVERIFY(
            stub.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    QString text = readFile(m_dir.filePath(QStringLiteral("control/") + script));
    // replace() does nothing when the text is absent, and the script would then look at the real
    // machine; this check catches a changed path.
    QVERIFY(text.contains(QStringLiteral("/run/systemd/system")));
    text.replace(QStringLiteral("/run/systemd/system"), scratch.filePath(QStringLiteral("run-systemd")));
    // This folder is never created, so the script finds it missing whatever the real machine holds
    // there.
    text.replace(QStringLiteral("/etc/systemd/system"), scratch.filePath(QStringLiteral("etc-systemd")));
    const QString copy = scratch.filePath(script);
    QFile file(copy);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(
        QStringLiteral("PATH"), stubs + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    process.setProcessEnvironment(environment);
    // The arguments are passed as a list, so the empty one of a first installation reaches the
    // script as an argument of its own.
    process.start(QStringLiteral("sh"), QStringList{copy} + arguments);
    QVERIFY(process.waitForFinished(20000));
    QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
    // If systemctl was never called there is no log file, and the list is simply empty.
    const QStringList calls = readFile(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Whole lines are compared, so "try-restart velquor-server.service" would not pass for
    // "restart velquor-server.service".
    for (const QString &call : called)
        QVERIFY2(calls.contains(call),
            qPrintable(call + QStringLiteral(" missing from: ") + calls.join(QStringLiteral("; "))));
    for (const QString &call : notCalled)
        QVERIFY2(!calls.contains(call),
            qPrintable(call + QStringLiteral(" among: ") + calls.join(QStringLiteral("; "))));
}

void PackagesTest::theInstalledServerStarts()
{
    const QString root = m_dir.filePath(QStringLiteral("root"));
    QProcess server;
    // The address is then found whether the server prints it to standard output or to standard
    // error.
    server.setProcessChannelMode(QProcess::MergedChannels);
    // The installed settings, with the data kept in the scratch folder instead of /var/lib.
    server.start(root + bin + QStringLiteral("/velquor-server"),
        {QStringLiteral("--config"), root + config + QStringLiteral("/velquor-server.ini"),
            QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--database"),
            QStringLiteral("sqlite:") + m_dir.filePath(QStringLiteral("data/velquor.sqlite")),
            QStringLiteral("--outbox"), m_dir.filePath(QStringLiteral("data/outbox"))});
    // Port 0 lets the system pick a free one, so the test cannot collide with a running server;
    // the real port is read from the output. The data folder is not created here, so the server
    // has to do that itself.
    QVERIFY(server.waitForStarted());
    static const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+)"));
    QString output;
    // The check is repeated: each round appends what has newly arrived, since readAll() returns it
    // only once, and then searches the whole text. The outer parentheses keep the comma from
    // splitting the macro's arguments.
    QTRY_VERIFY_WITH_TIMEOUT(
        (output += QString::fromUtf8(server.readAll()), listening.match(output).hasMatch()), 20000);
    QNetworkAccessManager network;
    QNetworkReply *health
        = network.get(QNetworkRequest(QUrl(listening.match(output).captured(1) + QStringLiteral("/health"))));
    QTRY_VERIFY_WITH_TIMEOUT(health->isFinished(), 20000);
    // A healthy answer shows that the unpacked program found its libraries and could open its
    // database.
    QCOMPARE(health->readAll(), QByteArray("ok"));
    delete health;
    // On Unix this sends SIGTERM, as systemd does by default when it stops a service, and the
    // server has ten seconds to end by itself.
    server.terminate();
    QVERIFY(server.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(PackagesTest)
#include "tst_packages.moc"
