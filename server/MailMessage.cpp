#include "MailMessage.h"

#include <QRegularExpression>
#include <QUrl>

#include <functional>

namespace {

// Header lines should stay within 78 characters and must within 998; a relay refuses or cuts
// longer ones, and names from the forms have no length limit of their own.
constexpr qsizetype headerWidth = 78;
constexpr qsizetype bodyLineLimit = 998;
// UTF-8 bytes per encoded-word: "=?UTF-8?B?" and "?=" around at most 52 base64 characters, so
// that one fits on a line after "Subject: ".
constexpr qsizetype bytesPerWord = 39;

// Header values never carry line breaks or other controls: no header can be injected.
QString headerSafe(QString value)
{
    for (QChar &c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    }
    return value;
}

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The text as encoded-words, each of whole characters, to be folded between.
QList<QByteArray> encodedWords(const QString &text)
{
    QList<QByteArray> words;
    QByteArray chunk;
    const auto flush = [&] {
        if (!chunk.isEmpty())
            words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        i += length - 1;
        if (chunk.size() + character.size() > bytesPerWord)
            flush();
        chunk += character;
    }
    flush();
    return words;
}

// Plain text as its words, when it can stand in a header as it is: ASCII, single blanks, no
// word too long for a line, nothing a reader would take for an encoded-word.
bool plainWords(const QString &text, QList<QByteArray> *words)
{
    if (!isAscii(text) || text.contains(QLatin1String("=?")) || text.contains(QLatin1String("  "))
        || text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' ')))
        return false;
    for (const QString &word : text.split(QLatin1Char(' '))) {
        if (word.size() > headerWidth - 10)
            return false;
        words->append(word.toLatin1());
    }
    return true;
}

// Free text (a subject, a display name) as header words.
QList<QByteArray> textWords(const QString &text)
{
    QList<QByteArray> words;
    if (plainWords(text, &words))
        return words;
    return encodedWords(text);
}

// "Name: value", folded between words so that lines stay within headerWidth where they can.
QByteArray field(const char *name, const QList<QByteArray> &words)
{
    QByteArray out = QByteArray(name) + ':';
    qsizetype line = out.size();
    for (const QByteArray &word : words) {
        if (line > qsizetype(qstrlen(name)) + 1 && line + 1 + word.size() > headerWidth) {
            out += "\r\n";
            line = 0;
        }
        out += ' ' + word;
        line += 1 + word.size();
    }
    return out + "\r\n";
}

// An address with its domain in the form DNS knows (a non-ASCII one as xn--...).
QByteArray asciiDomain(const QString &address)
{
    const QString bare = headerSafe(address).trimmed();
    const qsizetype at = bare.lastIndexOf(QLatin1Char('@'));
    const QString domain = at >= 0 ? bare.mid(at + 1) : QString();
    if (isAscii(domain))
        return bare.toUtf8();
    const QByteArray ace = QUrl::toAce(domain);
    return bare.left(at + 1).toUtf8() + (ace.isEmpty() ? domain.toUtf8() : ace);
}

// The address for a header: with an ASCII name before the @ every relay carries it with the
// domain in its ASCII form; a name beyond ASCII needs a relay that takes such addresses anyway,
// and the header shows the address as it was written.
QByteArray addressBytes(const QString &address)
{
    const QString bare = headerSafe(address).trimmed();
    return isAscii(bare.left(bare.lastIndexOf(QLatin1Char('@')))) ? asciiDomain(bare) : bare.toUtf8();
}

// "Display Name <address>" or a bare address, as header words.
QList<QByteArray> mailboxWords(const QString &mailbox)
{
    const QString safe = headerSafe(mailbox).trimmed();
    const qsizetype open = safe.lastIndexOf(QLatin1Char('<'));
    if (open < 0 || !safe.endsWith(QLatin1Char('>')))
        return {addressBytes(safe)};
    const QString display = safe.left(open).trimmed();
    const QByteArray address = "<" + addressBytes(safe.mid(open + 1, safe.size() - open - 2)) + ">";
    QList<QByteArray> words;
    static const QRegularExpression atoms(QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~. -]*$"));
    const bool quoted
        = display.size() >= 2 && display.startsWith(QLatin1Char('"')) && display.endsWith(QLatin1Char('"'));
    if (display.isEmpty()) {
        // the address alone
    } else if (!isAscii(display)) {
        words = encodedWords(display);
    } else if (quoted || atoms.match(display).hasMatch()) {
        words = textWords(display);
    } else {
        // A comma or another special in the name would split it into addresses of its own.
        QString escaped = display;
        escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('"'), QLatin1String("\\\""));
        words = textWords(QLatin1Char('"') + escaped + QLatin1Char('"'));
    }
    words.append(address);
    return words;
}

// Quoted-printable, lines within 76 characters; the text's own line ends stay line ends.
QByteArray quotedPrintable(const QByteArray &text)
{
    QByteArray out;
    for (const QByteArray &line : text.split('\n')) {
        qsizetype width = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const auto c = uchar(line.at(i));
            const bool last = i + 1 == line.size();
            const bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last);
            const QByteArray piece = literal
                ? QByteArray(1, char(c))
                : "=" + QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
            if (width + piece.size() > 75) {
                out += "=\r\n";
                width = 0;
            }
            out += piece;
            width += piece.size();
        }
        out += "\r\n";
    }
    out.chop(2);
    return out;
}

// Whether the body can go as it is: 8bit text allows neither longer lines nor controls.
bool fitsEightBit(const QByteArray &text)
{
    for (const QByteArray &line : text.split('\n')) {
        if (line.size() > bodyLineLimit)
            return false;
        for (const char c : line) {
            if ((uchar(c) < 0x20 && c != '\t') || c == 0x7f)
                return false;
        }
    }
    return true;
}

} // namespace

QByteArray MailMessage::toRfc5322(
    const QString &from, const QDateTime &date, const QByteArray &messageId) const
{
    QString text = body;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    QByteArray bytes = text.toUtf8();
    const bool plain = fitsEightBit(bytes);

    QByteArray out;
    out += field("From", mailboxWords(from));
    out += field("To", {addressBytes(to)});
    out += field("Subject", textWords(headerSafe(subject)));
    out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    out += "Message-ID: <" + messageId + ">\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=utf-8\r\n";
    out += plain ? "Content-Transfer-Encoding: 8bit\r\n" : "Content-Transfer-Encoding: quoted-printable\r\n";
    out += "\r\n";
    bytes.chop(1);
    out += plain ? bytes.replace("\n", "\r\n") : quotedPrintable(bytes);
    return out + "\r\n";
}

QString MailMessage::envelopeAddress(const QString &address)
{
    return QString::fromUtf8(asciiDomain(address));
}

// Checks the form only; a domain without a dot is refused.
bool MailMessage::isPlausibleAddress(const QString &address)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^[^@\\s,;<>\"()\\[\\]\\\\]+@[^@\\s,;<>\"()\\[\\]\\\\]+\\.[^@\\s,;<>\"()\\[\\]\\\\.]+$"));
    return address.size() <= 254 && pattern.match(address).hasMatch();
}
