#include "services/ClientSettingsCheck.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <unistd.h>

// What docs/deployment.md and docs/user-guide.md tell an operator to type, held against the
// programs: a setting the guide names that the server or the client does not know (or one the
// server has that the guide leaves out) sends an operator to a start failure or a default, and
// the nginx site file has to work the way the guide installs it, next to Debian's own site.
class OperatorGuideTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theGuideNamesEveryServerSetting_data();
    void theGuideNamesEveryServerSetting();
    void theGuideLeavesNoServerSettingOut();
    void clientSettingsInTheGuidesAreKnown_data();
    void clientSettingsInTheGuidesAreKnown();
    void theSiteServesItsNameBesideDebiansDefaultSite();

private:
    static QString source(const QString &path)
    {
        return qEnvironmentVariable("VELQUOR_SOURCE_DIR") + QLatin1Char('/') + path;
    }
    static QString read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    struct Run
    {
        int code = -1;
        QString out;
    };
    static Run run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
    }
    static quint16 freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    // The rows of the guide's settings table: option, INI key.
    QList<std::pair<QString, QString>> m_rows;
    // What the server says of itself in --help: its options and its settings file's keys.
    QSet<QString> m_options;
    QSet<QString> m_keys;
};

void OperatorGuideTest::initTestCase()
{
    static const QRegularExpression row(
        QStringLiteral("^\\| `(--[a-z-]+)` \\| `([a-z_]+)` \\|"), QRegularExpression::MultilineOption);
    for (auto match = row.globalMatch(read(source(QStringLiteral("docs/deployment.md")))); match.hasNext();) {
        const auto found = match.next();
        m_rows.append({found.captured(1), found.captured(2)});
    }
    QVERIFY2(m_rows.size() > 5, "the settings table of docs/deployment.md was not found");

    const Run help = run(qEnvironmentVariable("VELQUOR_BUILD_DIR") + QStringLiteral("/server/velquor-server"),
        {QStringLiteral("--help")});
    QCOMPARE(help.code, 0);
    static const QRegularExpression option(
        QStringLiteral("^\\s+(?:-\\w, )?(--[a-z-]+)"), QRegularExpression::MultilineOption);
    for (auto match = option.globalMatch(help.out); match.hasNext();)
        m_options.insert(match.next().captured(1));
    // "--config <FILE>  INI file with the settings below (keys: a, b, ...)." over several lines.
    const QString flat = help.out.simplified().remove(QStringLiteral("- "));
    static const QRegularExpression keys(QStringLiteral("\\(keys: ([a-z_, ]+)\\)"));
    const auto listed = keys.match(flat);
    QVERIFY2(listed.hasMatch(), qPrintable(help.out));
    for (const QString &key : listed.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        m_keys.insert(key.trimmed());
}

void OperatorGuideTest::theGuideNamesEveryServerSetting_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("key");
    for (const auto &[option, key] : std::as_const(m_rows))
        QTest::newRow(qPrintable(option)) << option << key;
}

// Each row of the guide's table is an option the server takes and a key its file accepts.
void OperatorGuideTest::theGuideNamesEveryServerSetting()
{
    QFETCH(QString, option);
    QFETCH(QString, key);
    QVERIFY2(
        m_options.contains(option), qPrintable(option + QStringLiteral(" is not in velquor-server --help")));
    QVERIFY2(m_keys.contains(key), qPrintable(key + QStringLiteral(" is not a key of the settings file")));
    // The key is the option's name written the INI way.
    QCOMPARE(key, option.mid(2).replace(QLatin1Char('-'), QLatin1Char('_')));
}

// The guide says --help lists every option and the table has them all: a setting added to the
// server is added to the guide too.
void OperatorGuideTest::theGuideLeavesNoServerSettingOut()
{
    QSet<QString> documented;
    QSet<QString> documentedKeys;
    for (const auto &[option, key] : std::as_const(m_rows)) {
        documented.insert(option);
        documentedKeys.insert(key);
    }
    QSet<QString> options = m_options;
    for (const char *own : {"--help", "--help-all", "--version", "--config"})
        options.remove(QLatin1String(own));
    QCOMPARE(options - documented, QSet<QString>{});
    QCOMPARE(m_keys - documentedKeys, QSet<QString>{});
}

void OperatorGuideTest::clientSettingsInTheGuidesAreKnown_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("guide");
    // `server/baseUrl=https://...` in the text, or a `baseUrl=...` line under [server] in an example.
    static const QRegularExpression inline_(QStringLiteral("`(server/[A-Za-z]+)=([^`]*)`"));
    static const QRegularExpression block(
        QStringLiteral("```ini\\n\\[server\\]\\n((?:[A-Za-z]+=.*\\n)+)```"));
    for (const char *guide : {"docs/deployment.md", "docs/user-guide.md"}) {
        const QString text = read(source(QLatin1String(guide)));
        QVERIFY(!text.isEmpty());
        for (auto match = inline_.globalMatch(text); match.hasNext();) {
            const auto found = match.next();
            QTest::addRow("%s %s", guide, qPrintable(found.captured(1)))
                << found.captured(0).mid(1).chopped(1) << QString::fromLatin1(guide);
        }
        for (auto match = block.globalMatch(text); match.hasNext();) {
            for (const QString &line : match.next().captured(1).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                QTest::addRow("%s server/%s", guide, qPrintable(line.section(QLatin1Char('='), 0, 0)))
                    << QStringLiteral("server/") + line << QString::fromLatin1(guide);
        }
    }
}

// A setting the guides show is one the client takes: at worst its value is refused (a path
// that is only an example), never the name.
void OperatorGuideTest::clientSettingsInTheGuidesAreKnown()
{
    QFETCH(QString, line);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velquor.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const qsizetype slash = line.indexOf(QLatin1Char('/'));
    file.write(QStringLiteral("[%1]\n%2\n").arg(line.left(slash), line.mid(slash + 1)).toUtf8());
    file.close();
    const QString problem = ClientSettingsCheck::problem(path, true);
    QVERIFY2(!problem.contains(QStringLiteral("unknown setting")), qPrintable(problem));
}

// The site file installed as the guide says, in Debian's layout where the default site answers
// whatever no other server block names: a device that asks for http://NAME/ must be sent to
// https://NAME/, not get the nginx welcome page. And nginx -t passes on it.
void OperatorGuideTest::theSiteServesItsNameBesideDebiansDefaultSite()
{
    const QString nginx
        = QStandardPaths::findExecutable(QStringLiteral("nginx"), {QStringLiteral("/usr/sbin")});
    if (nginx.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("curl")).isEmpty())
        QSKIP("nginx, openssl or curl is not installed");
    QTemporaryDir dir;
    const QString etc = dir.filePath(QStringLiteral("nginx"));
    for (const char *folder : {"velquor", "sites-available", "sites-enabled", "tmp", "ssl"})
        QVERIFY(QDir().mkpath(etc + QLatin1Char('/') + QLatin1String(folder)));
    for (const char *name : {"velquor-http.conf", "velquor-proxy.conf", "velquor-locations.conf"})
        QVERIFY(QFile::copy(source(QStringLiteral("deploy/nginx/")) + QLatin1String(name),
            etc + QStringLiteral("/velquor/") + QLatin1String(name)));

    const QString ssl = etc + QStringLiteral("/ssl/");
    const Run certificate = run(QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
            QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=velquor.example.com"),
            QStringLiteral("-keyout"), ssl + QStringLiteral("velquor.key"), QStringLiteral("-out"),
            ssl + QStringLiteral("velquor.pem")});
    QVERIFY2(certificate.code == 0, qPrintable(certificate.out));

    // Only the ports and the certificate's place change, as on a machine where 80 and 443 are taken.
    const quint16 plain = freePort();
    const quint16 tls = freePort();
    QString site = read(source(QStringLiteral("deploy/nginx/velquor-site.conf")));
    QVERIFY(!site.isEmpty());
    site.replace(QStringLiteral("listen 80;"), QStringLiteral("listen 127.0.0.1:%1;").arg(plain))
        .replace(QStringLiteral("listen 443 ssl http2;"),
            QStringLiteral("listen 127.0.0.1:%1 ssl http2;").arg(tls))
        .remove(QStringLiteral("listen [::]:80;"))
        .remove(QStringLiteral("listen [::]:443 ssl http2;"))
        .replace(QStringLiteral("/etc/ssl/certs/"), ssl)
        .replace(QStringLiteral("/etc/ssl/private/"), ssl);
    QFile siteFile(etc + QStringLiteral("/sites-available/velquor"));
    QVERIFY(siteFile.open(QIODevice::WriteOnly));
    siteFile.write(site.toUtf8());
    siteFile.close();
    QVERIFY(QFile::link(
        QStringLiteral("../sites-available/velquor"), etc + QStringLiteral("/sites-enabled/velquor")));
    QFile defaultSite(etc + QStringLiteral("/sites-enabled/default"));
    QVERIFY(defaultSite.open(QIODevice::WriteOnly));
    defaultSite.write(QStringLiteral("server {\n    listen 127.0.0.1:%1 default_server;\n    server_name _;\n"
                                     "    return 200 \"Welcome to nginx!\";\n}\n")
                          .arg(plain)
                          .toUtf8());
    defaultSite.close();
    QFile main(etc + QStringLiteral("/nginx.conf"));
    QVERIFY(main.open(QIODevice::WriteOnly));
    main.write(QStringLiteral("%1pid %2/nginx.pid;\nerror_log %2/error.log warn;\nevents {}\nhttp {\n"
                              "    access_log off;\n    client_body_temp_path tmp/body;\n"
                              "    proxy_temp_path tmp/proxy;\n    fastcgi_temp_path tmp/fastcgi;\n"
                              "    uwsgi_temp_path tmp/uwsgi;\n    scgi_temp_path tmp/scgi;\n"
                              "    include %2/sites-enabled/*;\n}\n")
                   .arg(geteuid() == 0 ? QStringLiteral("user root root;\n") : QString(), etc)
                   .toUtf8());
    main.close();

    const QStringList prefix{
        QStringLiteral("-p"), etc + QLatin1Char('/'), QStringLiteral("-c"), main.fileName()};
    const Run check = run(nginx, prefix + QStringList{QStringLiteral("-t")});
    QVERIFY2(check.code == 0, qPrintable(check.out));
    const Run start = run(nginx, prefix);
    QVERIFY2(start.code == 0, qPrintable(start.out));
    const auto stop = qScopeGuard([&] {
        run(nginx, prefix + QStringList{QStringLiteral("-s"), QStringLiteral("stop")});
        // The signal returns at once; the folder goes only once nginx has left it.
        for (QDeadlineTimer left(10000);
             QFile::exists(etc + QStringLiteral("/nginx.pid")) && !left.hasExpired();)
            QThread::msleep(20);
    });

    const Run answer = run(QStringLiteral("curl"),
        {QStringLiteral("-sS"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-w"),
            QStringLiteral("%{http_code} %{redirect_url}"), QStringLiteral("-H"),
            QStringLiteral("Host: velquor.example.com"),
            QStringLiteral("http://127.0.0.1:%1/velquor/loginService").arg(plain)});
    QCOMPARE(answer.out, QStringLiteral("301 https://velquor.example.com/velquor/loginService"));
}

QTEST_GUILESS_MAIN(OperatorGuideTest)
#include "tst_operator_guide.moc"
