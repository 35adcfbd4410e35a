#include "MailKeyFile.h"

#include "Crypto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool MailKeyFile::read(const QString &path, QByteArray *key, QString *error)
{
    QFile file(path);
    if (!file.exists()) {
        const QByteArray made = Crypto::newSealKey();
        QSaveFile out(path);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !out.open(QIODevice::WriteOnly)
            || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || out.write(made.toHex() + '\n') < 0 || !out.commit()) {
            *error = QStringLiteral("The mail key file %1 cannot be made.").arg(path);
            return false;
        }
        *key = made;
        return true;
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
