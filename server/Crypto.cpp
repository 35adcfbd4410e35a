#include "Crypto.h"

#include <sodium.h>

#include <stdexcept>

namespace {

void ensureInitialised()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString Crypto::hashPassword(const QString &password)
{
    ensureInitialised();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    return QString::fromLatin1(out);
}

bool Crypto::verifyPassword(const QString &hash, const QString &password)
{
    ensureInitialised();
    const QByteArray stored = hash.toLatin1();
    const QByteArray bytes = password.toUtf8();
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(), quint64(bytes.size())) == 0;
}

void Crypto::verifyDummy(const QString &password)
{
    static const QString dummy = hashPassword(QStringLiteral("no user has this password"));
    verifyPassword(dummy, password);
}

QString Crypto::generatePassword()
{
    ensureInitialised();
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    const quint32 size = sizeof(alphabet) - 1;
    QString password;
    for (int i = 0; i < 12; ++i)
        password.append(QLatin1Char(alphabet[randombytes_uniform(size)]));
    return password;
}

QByteArray Crypto::newSessionToken()
{
    ensureInitialised();
    QByteArray raw(16, Qt::Uninitialized);
    randombytes_buf(raw.data(), size_t(raw.size()));
    return raw.toHex();
}

QByteArray Crypto::tokenHash(const QByteArray &token)
{
    ensureInitialised();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(
        digest, reinterpret_cast<const unsigned char *>(token.constData()), quint64(token.size()));
    return QByteArray(reinterpret_cast<const char *>(digest), sizeof(digest)).toHex();
}
