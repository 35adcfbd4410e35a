#pragma once

#include <QByteArray>
#include <QString>

// The server's few cryptographic steps, all through libsodium.
class Crypto
{
public:
    // An Argon2id hash string (interactive limits) of the password; empty when hashing failed.
    static QString hashPassword(const QString &password);
    static bool verifyPassword(const QString &hash, const QString &password);
    // Burns the same time as a verification, so an unknown user name answers no faster.
    static void verifyDummy(const QString &password);

    // A password for a mail: 12 characters from an alphabet without look-alikes (about 70 bits).
    static QString generatePassword();
    // 128 random bits as 32 hex digits: the session cookie's value.
    static QByteArray newSessionToken();
    // What the server stores for a token: its SHA-256, hex encoded.
    static QByteArray tokenHash(const QByteArray &token);

    // A key for seal() and open(): 32 random bytes.
    static constexpr int sealKeyBytes = 32;
    static QByteArray newSealKey();
    // `plain` encrypted and authenticated under `key` (XSalsa20-Poly1305 with a random nonce),
    // as printable text; open() gives it back, and fails for another key or any changed byte.
    static QByteArray seal(const QByteArray &key, const QByteArray &plain);
    static bool open(const QByteArray &key, const QByteArray &sealed, QByteArray *plain);
};
