#include "MailKeyFile.h"

#include "Crypto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <unistd.h>

bool MailKeyFile::read(const QString &path, QByteArray *key, QString *error)
{
    QFile file(path);
    if (!file.exists()) {
        // Written whole under a name of its own, then linked into place only while no other
        // is there: instances first starting side by side would otherwise each keep a key of
        // their own, and the file the last one's, so mail one of them sealed could never leave.
        const QByteArray made = Crypto::newSealKey();
        const QString folder = QFileInfo(path).absolutePath();
        QTemporaryFile out(QDir(folder).filePath(QStringLiteral(".mail.key-XXXXXX")));
        const bool written = QDir().mkpath(folder) && out.open()
            && out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            && out.write(made.toHex() + '\n') > 0 && out.flush() && ::fsync(int(out.handle())) == 0;
        const QByteArray from = QFile::encodeName(out.fileName());
        const QByteArray to = QFile::encodeName(path);
        const int linked = written ? ::link(from.constData(), to.constData()) : -1;
        const int why = errno;
        if (linked == 0) {
            *key = made;
            return true;
        }
        if (!written || why != EEXIST) {
            *error = QStringLiteral("The mail key file %1 cannot be made.").arg(path);
            return false;
        }
        // Another instance made it first: its key is the one.
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("The mail key file %1 cannot be read.").arg(path);
        return false;
    }
    const QByteArray text = file.read(1024).trimmed();
    const QByteArray bytes = QByteArray::fromHex(text);
    if (bytes.size() != Crypto::sealKeyBytes || bytes.toHex() != text.toLower()) {
        *error = QStringLiteral("The mail key file %1 holds no key: it wants %2 hexadecimal digits.")
                     .arg(path)
                     .arg(Crypto::sealKeyBytes * 2);
        return false;
    }
    *key = bytes;
    return true;
}
