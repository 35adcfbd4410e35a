/*
 * Wraps libsodium for password hashes, random secrets, token digests and sealed text. Functions
 * that call the library initialise it first, so callers need no set-up or order of calls. Password
 * hashes and sealed boxes carry their own salt or nonce, so nothing else has to be stored beside
 * them except the seal key.
 */
#include "Crypto.h"

#include <sodium.h>

#include <stdexcept>

namespace {

void ensureInitialised()
{
    // Returns 1 when the library is already initialised, so repeated calls are fine and only a
    // negative result is a failure.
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
    // The constant counts the terminating zero, so a valid hash is at least one character shorter.
    // An empty hash, as left by failed hashing, matches no password.
    if (stored.isEmpty() || stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    // The salt and cost limits are read from the stored string, so hashes made with other limits
    // still verify.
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
    // Leaves out the terminating zero: 55 characters, indexes 0 to 54.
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

// A fast hash without salt is enough because tokens are random, and equal tokens must give equal
// hashes to be found again.
QByteArray Crypto::tokenHash(const QByteArray &token)
{
    ensureInitialised();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(
        digest, reinterpret_cast<const unsigned char *>(token.constData()), quint64(token.size()));
    return QByteArray(reinterpret_cast<const char *>(digest), sizeof(digest)).toHex();
}

QByteArray Crypto::newSealKey()
{
    ensureInitialised();
    // Ties the header's constant to the library's.
    static_assert(sealKeyBytes == crypto_secretbox_KEYBYTES);
    QByteArray key(sealKeyBytes, Qt::Uninitialized);
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(key.data()));
    return key;
}

QByteArray Crypto::seal(const QByteArray &key, const QByteArray &plain)
{
    ensureInitialised();
    if (key.size() != crypto_secretbox_KEYBYTES)
        throw std::invalid_argument("a seal key has 32 bytes");
    // The layout is nonce, authentication tag, ciphertext. Ten plain bytes make 24 + 16 + 10 = 50,
    // or 68 characters of Base64.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    // A nonce must never repeat under one key. It is not secret and travels in front.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
        reinterpret_cast<const unsigned char *>(plain.constData()), quint64(plain.size()), nonce,
        reinterpret_cast<const unsigned char *>(key.constData()));
    return box.toBase64();
}

bool Crypto::open(const QByteArray &key, const QByteArray &sealed, QByteArray *plain)
{
    ensureInitialised();
    const auto decoded = QByteArray::fromBase64Encoding(sealed, QByteArray::AbortOnBase64DecodingErrors);
    // The length test keeps the size computed below from going negative. Exactly 40 bytes is a
    // sealed empty text. On failure `plain` is left untouched.
    if (key.size() != crypto_secretbox_KEYBYTES || !decoded
        || decoded.decoded.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return false;
    const QByteArray &box = decoded.decoded;
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    QByteArray out(box.size() - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(out.data()),
            nonce + crypto_secretbox_NONCEBYTES, quint64(box.size() - crypto_secretbox_NONCEBYTES), nonce,
            reinterpret_cast<const unsigned char *>(key.constData()))
        != 0)
        return false;
    *plain = out;
    return true;
}
