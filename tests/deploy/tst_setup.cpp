#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Standard output of a program that ran to its end; with anyStatus also when it said some
// of what it was asked was not found.
QString output(const QString &program, const QStringList &arguments, bool anyStatus = false)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || (process.exitCode() != 0 && !anyStatus))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString source(const QString &path)
{
    QFile file(qEnvironmentVariable("VELQUOR_SOURCE_DIR") + QLatin1Char('/') + path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The system's own copy: a program a user put earlier on the PATH belongs to no package.
QString systemProgram(const QString &name)
{
    // The scripts run PostgreSQL's own programs from its folder, not the wrappers in /usr/bin.
    QStringList folders;
    const QDir postgres(QStringLiteral("/usr/lib/postgresql"));
    for (const QString &version : postgres.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders << postgres.filePath(version + QStringLiteral("/bin"));
    folders << QStringLiteral("/usr/bin") << QStringLiteral("/usr/sbin") << QStringLiteral("/bin")
            << QStringLiteral("/sbin");
    return QStandardPaths::findExecutable(name, folders);
}

// The package a file came with, without its architecture. On a merged /usr, dpkg knows
// /sbin/runuser, not /usr/sbin/runuser.
QString owner(const QString &path)
{
    for (QString candidate : {path, path.startsWith(QLatin1String("/usr/")) ? path.mid(4) : QString()}) {
        if (candidate.isEmpty())
            continue;
        const QString line = output(QStringLiteral("dpkg-query"), {QStringLiteral("-S"), candidate});
        if (!line.isEmpty())
            return line.section(QLatin1Char(':'), 0, 0).trimmed();
    }
    return {};
}

} // namespace

// scripts/setup is the one list of what a fresh machine needs: every program the scripts, tests
// and benchmarks run must come with a package it installs (or one such a package depends on,
// or one every Debian system has). A program found here only because someone installed it by
// hand would fail on the next fresh machine.
class SetupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyProgramComesWithAListedPackage_data();
    void everyProgramComesWithAListedPackage();

private:
    QSet<QString> m_listed;
    QSet<QString> m_pulledIn;
};

void SetupTest::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("dpkg-query")).isEmpty())
        QSKIP("not a Debian system: dpkg-query is missing");
    static const QRegularExpression list(QStringLiteral("\\npackages=\\(([^)]*)\\)"));
    const QRegularExpressionMatch match = list.match(source(QStringLiteral("scripts/setup")));
    QVERIFY(match.hasMatch());
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList names = match.captured(1).split(blanks, Qt::SkipEmptyParts);
    m_listed = QSet<QString>(names.cbegin(), names.cend());
    QVERIFY(m_listed.contains(QStringLiteral("cmake")));
    // And what they bring along, all the way down ("postgresql" brings "postgresql-client-15").
    QStringList next = names;
    static const QRegularExpression separators(QStringLiteral("[,|\\n]"));
    while (!next.isEmpty()) {
        const QString depends = output(QStringLiteral("dpkg-query"),
            QStringList{QStringLiteral("-W"), QStringLiteral("-f=${Depends}, ${Pre-Depends}\\n")} + next,
            true);
        next.clear();
        for (const QString &entry : depends.split(separators, Qt::SkipEmptyParts)) {
            const QString name
                = entry.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char(':'), 0, 0);
            if (!name.isEmpty() && !m_pulledIn.contains(name) && !m_listed.contains(name)) {
                m_pulledIn.insert(name);
                next << name;
            }
        }
    }
}

void SetupTest::everyProgramComesWithAListedPackage_data()
{
    QTest::addColumn<QString>("program");
    // The programs the scripts run beyond those every system has.
    QStringList programs{QStringLiteral("cmake"), QStringLiteral("cpack"), QStringLiteral("ninja"),
        QStringLiteral("clang++"), QStringLiteral("clang-format"), QStringLiteral("python3"),
        QStringLiteral("dbus-run-session"), QStringLiteral("xvfb-run"), QStringLiteral("column"),
        QStringLiteral("initdb"), QStringLiteral("pg_ctl"), QStringLiteral("createdb"),
        QStringLiteral("sqlite3")};
    // Those the tests and benchmarks look for.
    static const QRegularExpression looked(
        QStringLiteral("findExecutable\\(QStringLiteral\\(\"([^\"]+)\"\\)"));
    const QString root = qEnvironmentVariable("VELQUOR_SOURCE_DIR");
    for (const char *folder : {"tests", "bench"}) {
        QDirIterator files(root + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.cpp")},
            QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            for (const QRegularExpressionMatch &match : looked.globalMatch(QString::fromUtf8(file.readAll())))
                if (!programs.contains(match.captured(1)))
                    programs << match.captured(1);
        }
    }
    QVERIFY(programs.contains(QStringLiteral("nginx")));
    for (const QString &program : std::as_const(programs))
        QTest::newRow(qPrintable(program)) << program;
}

void SetupTest::everyProgramComesWithAListedPackage()
{
    QFETCH(QString, program);
    const QString path = systemProgram(program);
    if (path.isEmpty())
        QSKIP("not installed here");
    const QString package = owner(path);
    QVERIFY2(!package.isEmpty(), qPrintable(path + QStringLiteral(" belongs to no package")));
    if (m_listed.contains(package) || m_pulledIn.contains(package))
        return;
    const QString status = output(QStringLiteral("dpkg-query"),
        {QStringLiteral("-W"), QStringLiteral("-f=${Essential} ${Priority}"), package});
    QVERIFY2(status.startsWith(QLatin1String("yes ")) || status.endsWith(QLatin1String(" required")),
        qPrintable(
            QStringLiteral("%1 comes with %2, which scripts/setup does not install").arg(path, package)));
}

QTEST_GUILESS_MAIN(SetupTest)
#include "tst_setup.moc"
