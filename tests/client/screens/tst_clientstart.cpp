// The client's start as a user or an administrator meets it: the real program, its command
// line and its settings file; a start that cannot go on says why and ends non-zero.
#include "StartFailure.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// What one run of the program left behind. The code stays -1 after a timeout, a failed start or a
// crash, which keeps those apart from the 0 and 2 the tests expect.
struct Run
{
    int code = -1;
    QString out;
    QString err;
};
} // namespace

// Most tests run the program as a child process and judge it by exit code, output and files;
// alertShowsTheReason() calls StartFailure inside the test process instead.
class ClientStartTest : public QObject
{
    Q_OBJECT

private:
    // One scratch folder serves the whole class, so a file written for one row is still there for
    // the next unless it is removed.
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;

    // The real program, offscreen, with a config folder of its own so the user's
    // ~/.config/Velquor/velquor.ini never takes part.
    Run run(const QStringList &arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("home")));
        // Private (0700) as a session's is, so Qt has nothing of its own to say on stderr.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        process.setProcessEnvironment(env);
        // VELQUOR_BUILD_DIR must be set in the test's environment. If the program cannot be
        // started, the wait below fails and the caller gets code -1.
        process.start(
            qEnvironmentVariable("VELQUOR_BUILD_DIR") + QStringLiteral("/client/velquor"), arguments);
        Run r;
        if (!process.waitForFinished(60000)) {
            // The second wait lets the killed process end before QProcess is destroyed. The output
            // so far is dropped, so a hang shows as -1 with empty texts.
            process.kill();
            process.waitForFinished();
            return r;
        }
        // An exit code means something only after a normal exit, so a crash is mapped to -1.
        r.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(process.readAllStandardError());
        return r;
    }

    // Creates missing parent folders, replaces older content and returns the full path, or an
    // empty string when the file cannot be opened. The file is closed on return, so a program
    // started afterwards reads all of it.
    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(content);
        return path;
    }

    // A row's settings: into client.ini for a row with arguments, else into the default file.
    bool writeSettings(const QStringList &arguments, const QByteArray &content)
    {
        // Empty content means that no file is written, which the rows about missing files and "no
        // file at all" rely on.
        if (content.isEmpty())
            return true;
        const QString name
            = arguments.isEmpty() ? QStringLiteral("home/Velquor/velquor.ini") : QStringLiteral("client.ini");
        return !write(name, content).isEmpty();
    }

    // This is the XDG_CONFIG_HOME that run() sets plus Velquor/velquor.ini. The three places that
    // spell out "home" must stay in step.
    QString defaultFile() const { return m_dir.filePath(QStringLiteral("home/Velquor/velquor.ini")); }

    // "@NAME" in an argument is the file of that name under the scratch folder.
    QStringList expand(QStringList arguments) const
    {
        // Only a leading @ counts: "@client.ini" becomes a path in the scratch folder, while
        // "--config=@none.ini" begins with a dash and reaches the program as written.
        for (QString &arg : arguments)
            if (arg.startsWith(u'@'))
                arg = m_dir.filePath(arg.mid(1));
        return arguments;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. Without it the broken
    // default file of one row would also be read by later starts that name no file.
    void init() { QFile::remove(defaultFile()); }

    void refusesWhatItCannotUse_data();
    void refusesWhatItCannotUse();
    void startsOnUsableSettings_data();
    void startsOnUsableSettings();
    void helpListsTheOptions();
    void theTourTakesTheWindowSize();
    void alertShowsTheReason();
};

// Each row gives the arguments, the settings content and a piece of the message expected on
// stderr. The content goes to client.ini when there are arguments, otherwise to the default file.
void ClientStartTest::refusesWhatItCannotUse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");

    const QStringList named{QStringLiteral("--config"), QStringLiteral("@client.ini")};
    QTest::newRow("named file missing")
        << QStringList{QStringLiteral("--config"), QStringLiteral("@none/velquor.ini")} << QByteArray()
        << QStringLiteral("settings file not found: ");
    QTest::newRow("named path is a folder") << QStringList{QStringLiteral("--config"), m_dir.path()}
                                            << QByteArray() << QStringLiteral("not a file");
    QTest::newRow("joined value, missing")
        << QStringList{QStringLiteral("--config=@none.ini")} << QByteArray() << QStringLiteral("not found");
    QTest::newRow("not an INI file") << named << QByteArray("{\"server\": {\"baseUrl\": \"http://x\"}}\n")
                                     << QStringLiteral("line 1 is neither");
    // Differs from the real key only in case, so this row also pins that keys are matched
    // case-sensitively and that the nearest key is suggested.
    QTest::newRow("misspelt key")
        << named << QByteArray("[server]\nbaseURL=http://10.0.0.5:8080\n")
        << QStringLiteral("unknown setting \"server/baseURL\" (did you mean \"server/baseUrl\"?)");
    // With no section above it, the key is reported by its bare name, without a "server/" prefix.
    QTest::newRow("key outside its section") << named << QByteArray("baseUrl=http://10.0.0.5:8080\n")
                                             << QStringLiteral("unknown setting \"baseUrl\"");
    QTest::newRow("misspelt service") << named << QByteArray("[services/loginServce]\nendpoint=login\n")
                                      << QStringLiteral("unknown setting \"services/loginServce/endpoint\"");
    QTest::newRow("address without scheme") << named << QByteArray("[server]\nbaseUrl=10.0.0.5:8080\n")
                                            << QStringLiteral("server/baseUrl is not an http");
    QTest::newRow("address of another scheme") << named << QByteArray("[server]\nbaseUrl=ftp://10.0.0.5\n")
                                               << QStringLiteral("server/baseUrl is not an http");
    QTest::newRow("address empty") << named << QByteArray("[server]\nbaseUrl=\n")
                                   << QStringLiteral("server/baseUrl is empty");
    // A host and port without a scheme is refused, whereas the relative endpoint "auth/login" is
    // accepted in startsOnUsableSettings_data().
    QTest::newRow("endpoint host without scheme")
        << named << QByteArray("[services/loginService]\nendpoint=10.0.0.5:9000/velquor/loginService\n")
        << QStringLiteral("services/loginService/endpoint is not an http");
    QTest::newRow("endpoint not an address")
        << named << QByteArray("[services/loginService]\nendpoint=\"http://exa mple.com/\"\n")
        << QStringLiteral("services/loginService/endpoint is not an");
    // The timeout rows cover text after the digits, a negative number and zero, the last value
    // below the allowed minimum of 1.
    QTest::newRow("timeout with unit")
        << named << QByteArray("[server]\ntimeoutMs=30s\n")
        << QStringLiteral("server/timeoutMs must be a whole number of at least 1");
    QTest::newRow("timeout negative")
        << named << QByteArray("[server]\ntimeoutMs=-5\n") << QStringLiteral("server/timeoutMs must be");
    QTest::newRow("timeout zero") << named << QByteArray("[services/myCallBacksService]\ntimeoutMs=0\n")
                                  << QStringLiteral("services/myCallBacksService/timeoutMs must be");
    // The comma is unquoted here; the accepted parameters value "a=1&b=2,3" is in quotes.
    QTest::newRow("timeout with thousands comma") << named << QByteArray("[server]\ntimeoutMs=30,000\n")
                                                  << QStringLiteral("server/timeoutMs holds a comma");
    QTest::newRow("method unknown") << named << QByteArray("[services/countryList]\nmethod=PUT\n")
                                    << QStringLiteral("must be GET or POST");
    QTest::newRow("authorities file missing")
        << named << QByteArray("[server]\ncaCertificates=/nonexistent/ca.pem\n")
        << QStringLiteral("server/caCertificates names no file");
    // write() runs while the table is being built, so notes.txt exists before the row starts the
    // program, and its full path becomes part of the settings.
    QTest::newRow("authorities file of another kind") << named
                                                      << QByteArray("[server]\ncaCertificates=")
            + write(QStringLiteral("notes.txt"), "the CA is on the wiki\n").toUtf8()
            + "\n" << QStringLiteral("server/caCertificates holds no PEM certificate");
    // The PEM markers are there but the body is not a certificate, so finding the markers alone
    // must not be enough to pass.
    QTest::newRow("authorities file with a broken certificate") << named
                                                                << QByteArray("[server]\ncaCertificates=")
            + write(QStringLiteral("broken.pem"),
                "-----BEGIN CERTIFICATE-----\nnot a certificate\n-----END CERTIFICATE-----\n")
                  .toUtf8()
            + "\n" << QStringLiteral("server/caCertificates holds no PEM certificate");
    // Without arguments the content goes to the default file, so this shows that the file is
    // checked even when nobody named it.
    QTest::newRow("broken default file") << QStringList() << QByteArray("[server]\ntimeout=5000\n")
                                         << QStringLiteral("unknown setting \"server/timeout\"");
    // The content is not empty, so client.ini does exist and the refusal can only come from the
    // misspelt option.
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--conifg"), QStringLiteral("@client.ini")}
                                    << QByteArray("[server]\n") << QStringLiteral("Unknown option 'conifg'");
    QTest::newRow("stray argument") << QStringList{QStringLiteral("@client.ini")} << QByteArray("[server]\n")
                                    << QStringLiteral("unexpected argument");
    // --config has to be the last argument here. That is why the test puts
    // --quit-after-first-paint in front: placed behind, it could be taken as the missing value.
    QTest::newRow("option without its value") << QStringList{QStringLiteral("--config")} << QByteArray()
                                              << QStringLiteral("Missing value after '--config'");
}

void ClientStartTest::refusesWhatItCannotUse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);

    QVERIFY(writeSettings(arguments, file));
    // Told to quit once painted, a start that wrongly goes on ends at once, and with 0.
    const Run r = run(QStringList{QStringLiteral("--quit-after-first-paint")} + expand(arguments));
    // Bad settings and bad command lines share exit code 2. A start that goes on gives 0, and a
    // crash or hang gives -1 from run().
    QCOMPARE(r.code, 2);
    // The prefix must be the very first text on stderr, so a warning printed ahead of it fails the
    // row too.
    QVERIFY2(r.err.startsWith(QStringLiteral("velquor: ")), qPrintable(r.err));
    QVERIFY2(r.err.contains(reason), qPrintable(r.err));
    // One line, for a log or a terminal.
    QCOMPARE(r.err.count(u'\n'), 1);
    // The reason belongs on stderr alone, so a script reading stdout gets nothing from a refused
    // start.
    QVERIFY(r.out.isEmpty());
    // Keeps a later row with empty content from finding this row's file.
    QFile::remove(m_dir.filePath(QStringLiteral("client.ini")));
}

void ClientStartTest::startsOnUsableSettings_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("file");

    const QStringList named{QStringLiteral("--config"), QStringLiteral("@client.ini")};
    QTest::newRow("no file at all") << QStringList() << QByteArray();
    // One file gathers the forms that must be accepted: a byte order mark, both comment signs, a
    // space before a number, a zero maxReplyElements, a lower-case method, a quoted comma and an
    // empty service timeout.
    QTest::newRow("every kind of setting")
        << named
        << QByteArray("\xEF\xBB\xBF; the branch office\n[server]\nbaseUrl=https://velquor.example.com/\n"
                      "timeoutMs= 15000\nmaxReplyElements=0\n\n# overrides\n"
                      "[services/loginService]\nendpoint=auth/login\nmethod=get\nresultFormat=XML\n"
                      "parameters=\"a=1&b=2,3\"\ntimeoutMs=\n"
                      "[services/countryList]\nendpoint=http://10.0.0.7:9000/countries\n"
                      "[documentation]\nurl=file:///usr/share/doc/velquor/index.html\n");
    // Nothing needs to answer at this address, because the run ends after the first paint.
    QTest::newRow("usable default file")
        << QStringList() << QByteArray("[server]\nbaseUrl=http://127.0.0.1:1\n");
}

void ClientStartTest::startsOnUsableSettings()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);

    QVERIFY(writeSettings(arguments, file));
    // The quit option can go last here, since in these rows --config already has its value.
    const Run r = run(expand(arguments) << QStringLiteral("--quit-after-first-paint"));
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(r.out.contains(QStringLiteral("first paint")));
    // Other text on stderr is tolerated; only a line carrying the program's own prefix counts as a
    // complaint.
    QVERIFY2(!r.err.contains(QStringLiteral("velquor: ")), qPrintable(r.err));
}

void ClientStartTest::helpListsTheOptions()
{
    const Run r = run({QStringLiteral("--help")});
    QCOMPARE(r.code, 0);
    // The value placeholders are compared as well, so renaming one in the help text fails this
    // test.
    for (const char *option :
        {"--config <FILE>", "--screenshots <FOLDER>", "--sign-ins <FILE>", "--window-size <WxH>", "--help"})
        QVERIFY2(r.out.contains(QLatin1String(option)), option);
}

// The walk at a phone's size, to see each screen there: the option was read by the tour but
// refused by the command line before the tour ever saw it.
void ClientStartTest::theTourTakesTheWindowSize()
{
    // No server there: the walk stops at the sign-in, after its first picture.
    const QString config
        = write(QStringLiteral("tour.ini"), QByteArray("[server]\nbaseUrl=http://127.0.0.1:1\n"));
    const QString folder = m_dir.filePath(QStringLiteral("tour"));
    // The exit code is left unchecked, as the walk cannot get past the sign-in; the saved picture
    // is the proof.
    const Run r = run({QStringLiteral("--config"), config, QStringLiteral("--screenshots"), folder,
        QStringLiteral("--window-size"), QStringLiteral("360x640")});
    QVERIFY2(!r.err.contains(QStringLiteral("Unknown option")), qPrintable(r.err));
    // A missing or unreadable picture gives a null image of size 0x0, so the size comparison
    // covers that case as well.
    const QImage login(folder + QStringLiteral("/01-login.png"));
    QCOMPARE(login.size(), QSize(360, 640));

    // The size is passed as one argument, spaces included, because no shell splits it. The refusal
    // is therefore about its form, not about stray words.
    const Run wrong = run({QStringLiteral("--config"), config, QStringLiteral("--screenshots"), folder,
        QStringLiteral("--window-size"), QStringLiteral("360 by 640")});
    QCOMPARE(wrong.code, 2);
    QVERIFY2(wrong.err.contains(QStringLiteral("--window-size needs WIDTHxHEIGHT")), qPrintable(wrong.err));
}

void ClientStartTest::alertShowsTheReason()
{
    // On a display the reason is also shown where a user who started from the menu sees it.
    QString shown;
    // Queued before the alert opens, because the alert blocks in its own event loop until the box
    // is dismissed. The timer fires inside that loop, reads the box and accepts it, which lets
    // alert() return.
    QTimer::singleShot(0, this, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // With no message box up, shown stays empty and the comparison at the end fails.
        if (!box)
            return;
        // Joining the object name, text and informative text with bars lets one comparison check
        // all three.
        shown = box->objectName() + u'|' + box->text() + u'|' + box->informativeText();
        box->accept();
    });
    StartFailure::alert(QStringLiteral("settings file /etc/x.ini: unknown setting \"server/baseURL\""));
    QCOMPARE(shown,
        QStringLiteral("startFailureAlert|Velquor cannot start.|settings file /etc/x.ini: unknown setting "
                       "\"server/baseURL\""));
}

// The alert test needs a QApplication in this process, which this macro creates when the test is
// built with Qt Widgets.
QTEST_MAIN(ClientStartTest)
#include "tst_clientstart.moc"
