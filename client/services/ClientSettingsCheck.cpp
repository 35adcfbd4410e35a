/*
 * Validates a settings file in two passes and returns the first complaint as text, with an empty
 * string meaning none. The raw bytes are scanned line by line, then QSettings parses the same
 * path, and each key it yields is looked up in the known list, screened for commas and emptiness,
 * and judged by a rule chosen from its name. The helpers that report a problem leave out the
 * file's name; problem() puts it in front. Nothing but the constant key lists outlives a check.
 */
#include "services/ClientSettingsCheck.h"

#include "services/VelquorServiceLocator.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSslCertificate>
#include <QUrl>

namespace {

// A new server-wide setting must be listed here, or a file that uses it is refused as unknown. A
// listed key that matches no rule in valueProblem() passes with any non-empty text.
const QStringList &serverKeys()
{
    static const QStringList keys{QStringLiteral("server/baseUrl"), QStringLiteral("server/timeoutMs"),
        QStringLiteral("server/maxReplyBytes"), QStringLiteral("server/maxReplyDepth"),
        QStringLiteral("server/maxReplyElements"), QStringLiteral("server/caCertificates"),
        QStringLiteral("documentation/url")};
    return keys;
}

// The last part of a services/<name>/<key> setting. valueProblem() matches most of these without
// the service's name, so one rule covers the key in each service.
const QStringList &serviceKeys()
{
    static const QStringList keys{QStringLiteral("endpoint"), QStringLiteral("method"),
        QStringLiteral("resultFormat"), QStringLiteral("timeoutMs"), QStringLiteral("parameters")};
    return keys;
}

QStringList knownKeys()
{
    QStringList keys = serverKeys();
    // Each service adds one full key per entry of serviceKeys(): two services would give 7 + 2 * 5
    // = 17 known keys.
    for (const QString &name : VelquorServiceLocator::serviceNames())
        for (const QString &key : serviceKeys())
            keys.append(QStringLiteral("services/%1/%2").arg(name, key));
    return keys;
}

QString unknownKey(const QString &key, const QStringList &known)
{
    QString text = QStringLiteral("unknown setting \"%1\"").arg(key);
    // The hint covers a difference in case alone: "server/baseurl" suggests "server/baseUrl",
    // while a missing letter gets the plain message.
    for (const QString &candidate : known)
        if (candidate.compare(key, Qt::CaseInsensitive) == 0)
            return text + QStringLiteral(" (did you mean \"%1\"?)").arg(candidate);
    return text;
}

// QSettings skips what it cannot parse; a file that is not INI at all (a JSON file, a
// truncated copy) would otherwise read as empty, that is as all defaults.
QString badLine(QByteArray content)
{
    // With a UTF-8 byte-order mark left on, a first line "[server]" would not start with '[' and
    // would be reported.
    if (content.startsWith("\xEF\xBB\xBF"))
        content.remove(0, 3);
    const QList<QByteArray> lines = content.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Trimming also drops the '\r' of Windows line ends, which the split on '\n' leaves
        // behind.
        const QByteArray line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') && line.endsWith(']') && line.size() > 2)
            continue;
        const qsizetype equals = line.indexOf('=');
        // The name before '=' may not be empty, so "=5" is refused; so is "[a=b", a section header
        // never closed. The "{" that opens a JSON file fails here too.
        if (equals > 0 && !line.startsWith('['))
            continue;
        return QStringLiteral("line %1 is neither a [section] nor a key=value line").arg(i + 1);
    }
    return {};
}

bool isWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

QString addressProblem(const QString &key, const QString &text)
{
    // Strict mode refuses malformed text that the tolerant default would try to repair. Both texts
    // go into one arg() call, so a "%20" in the address is not taken for a placeholder.
    if (!isWebAddress(QUrl(text, QUrl::StrictMode)))
        return QStringLiteral("%1 is not an http:// or https:// address: \"%2\"").arg(key, text);
    return {};
}

// A relative endpoint is resolved against <baseUrl>/velquor/. One with a scheme must be a
// whole http(s) address; "host:port/path" without one would resolve into a path on the base.
QString endpointProblem(const QString &key, const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.scheme().isEmpty() || text.section(u'/', 0, 0).contains(u':'))
        return addressProblem(key, text);
    if (!url.isValid())
        return QStringLiteral("%1 is not an address or a path: \"%2\"").arg(key, text);
    return {};
}

QString numberProblem(const QString &key, const QString &text, qint64 lowest)
{
    bool ok = false;
    // Read as 64 bits so that 2147483648 is seen as one over the int range and refused rather than
    // wrapped. "30s" and "1.5" fail the conversion itself.
    const qint64 number = text.trimmed().toLongLong(&ok);
    if (!ok || number < lowest || number > std::numeric_limits<int>::max())
        return QStringLiteral("%1 must be a whole number of at least %2: \"%3\"")
            .arg(key, QString::number(lowest), text);
    return {};
}

QString valueProblem(const QString &key, const QString &text)
{
    // "services/<name>/timeoutMs" and "server/timeoutMs" both give "timeoutMs", so they share the
    // rule below. Expects non-empty text; the caller deals with empty values first.
    const QString leaf = key.section(u'/', -1);
    if (key == u"server/baseUrl")
        return addressProblem(key, text);
    if (key == u"documentation/url") {
        const QUrl url(text, QUrl::StrictMode);
        // Documentation may also be a local file, which the http(s) rule would refuse. The file's
        // existence is not tested.
        if (url.isValid() && url.scheme() == u"file" && !url.path().isEmpty())
            return {};
        return addressProblem(key, text);
    }
    if (key == u"server/caCertificates") {
        if (!QFileInfo(text).isFile())
            return QStringLiteral("%1 names no file: \"%2\"").arg(key, text);
        // Read now, not at the first https request: the server's certificate would then fail
        // to verify, and the user would hear only that nothing was sent.
        if (QSslCertificate::fromPath(text, QSsl::Pem).isEmpty())
            return QStringLiteral("%1 holds no PEM certificate: \"%2\"").arg(key, text);
        return {};
    }
    if (leaf == u"timeoutMs" || key == u"server/maxReplyBytes" || key == u"server/maxReplyDepth")
        return numberProblem(key, text, 1);
    if (key == u"server/maxReplyElements")
        return numberProblem(key, text, 0);
    if (leaf == u"endpoint")
        return endpointProblem(key, text);
    if (leaf == u"method") {
        // Case does not matter here: "get" passes, as HTTPService::setMethod() raises the case
        // itself.
        const QString method = text.trimmed().toUpper();
        return method == u"GET" || method == u"POST"
            ? QString()
            : QStringLiteral("%1 must be GET or POST: \"%2\"").arg(key, text);
    }
    if (leaf == u"resultFormat") {
        const QString format = text.trimmed().toLower();
        return format == u"auto" || format == u"xml" || format == u"text"
            ? QString()
            : QStringLiteral("%1 must be auto, xml or text: \"%2\"").arg(key, text);
    }
    // What is left, such as a service's "parameters", has no rule and is accepted as it stands.
    return {};
}

bool mayBeEmpty(const QString &key)
{
    // The "services/" prefix takes in a service's timeoutMs as well: empty there is accepted,
    // while an empty server/timeoutMs is a problem.
    return key == u"server/caCertificates" || key == u"documentation/url" || key.startsWith(u"services/");
}

} // namespace

QString ClientSettingsCheck::problem(const QString &path, bool named)
{
    const QString where = QStringLiteral("settings file %1: ").arg(path);
    const QFileInfo info(path);
    if (!info.exists())
        return named ? QStringLiteral("settings file not found: ") + path : QString();
    if (!info.isFile())
        return where + QStringLiteral("not a file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return where + file.errorString();
    // Must come before the QSettings pass, which would drop such a line without a word.
    if (const QString line = badLine(file.readAll()); !line.isEmpty())
        return where + line;

    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return where + QStringLiteral("not a valid INI file");
    const QStringList known = knownKeys();
    for (const QString &key : settings.allKeys()) {
        if (!known.contains(key))
            return where + unknownKey(key, known);
        const QVariant value = settings.value(key);
        // An unquoted comma makes a list, which every setting would read as empty.
        if (value.typeId() == QMetaType::QStringList)
            return where + QStringLiteral("%1 holds a comma; put the value in double quotes").arg(key);
        // The checks see trimmed text, so a value of blanks alone counts as empty.
        const QString text = value.toString().trimmed();
        // Where an empty value means "none" (no override, no extra authorities) it is read as
        // the key's absence; an empty server address or number has no such meaning.
        if (text.isEmpty() && !mayBeEmpty(key))
            return where + QStringLiteral("%1 is empty").arg(key);
        // An empty value must not reach valueProblem(): an empty server/caCertificates would be
        // reported there as naming no file.
        if (text.isEmpty())
            continue;
        if (const QString why = valueProblem(key, text); !why.isEmpty())
            return where + why;
    }
    return {};
}
