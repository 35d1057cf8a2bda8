/*
 * Encrypts a password for storage and decrypts it again, both with a key that KeyFor derives from
 * the database password. The stored text is the marker followed by the Base64 of nonce, cipher
 * text and tag in that order, and the reading side cuts it apart by the same fixed sizes. A
 * cryptographic failure on either side gives an empty string, not an exception.
 */
#include "core/remembered_password.h"

#include <QByteArray>
#include <QHash>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>

namespace {
const QString Marker = QStringLiteral("\u203B1:"); // "※1:"
// The sizes, Iterations and Salt are part of the stored format: after a change to one of them,
// existing protected values no longer open.
constexpr int KeyBytes = 32;
constexpr int NonceBytes = 12;
constexpr int TagBytes = 16;
constexpr int Iterations = 100000;
const QByteArray Salt = QByteArrayLiteral("Quellaro RememberPSW v1");

// Derived once per password and process: the derivation is deliberately slow.
QByteArray KeyFor(const QString &databasePassword)
{
    static QHash<QString, QByteArray> cache;
    const auto it = cache.constFind(databasePassword);
    if (it != cache.constEnd())
        return *it;
    const QByteArray pw = databasePassword.toUtf8();
    QByteArray key(KeyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char *>(Salt.constData()),
                          int(Salt.size()), Iterations, EVP_sha256(), KeyBytes,
                          reinterpret_cast<unsigned char *>(key.data())) != 1)
        return {};
    // Reached only on success, so a failed derivation is tried again at the next call.
    cache.insert(databasePassword, key);
    return key;
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

auto *U(QByteArray &b) { return reinterpret_cast<unsigned char *>(b.data()); }
auto *U(const QByteArray &b) { return reinterpret_cast<const unsigned char *>(b.constData()); }
} // namespace

QString ProtectRememberedPassword(const QString &clear, const QString &databasePassword)
{
    if (clear.isEmpty())
        return {};
    const QByteArray key = KeyFor(databasePassword);
    if (key.isEmpty())
        return {};
    const QByteArray plain = clear.toUtf8();
    // GCM must not use a nonce twice under one key, and the key is the same for all users of an
    // installation, so each call draws a new one.
    QByteArray nonce(NonceBytes, '\0');
    if (RAND_bytes(U(nonce), NonceBytes) != 1)
        return {};
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // GCM cipher text is as long as the plain text, so the tag goes right behind it, at
    // plain.size().
    QByteArray out(plain.size() + TagBytes, '\0');
    int len = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, U(key), U(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), U(out), &len, U(plain), int(plain.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), U(out) + len, &len) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagBytes, U(out) + plain.size()) != 1)
        return {};
    const QString stored = Marker + QString::fromLatin1((nonce + out).toBase64());
    // An 8-byte password gives 12 + 8 + 16 = 36 bytes, 48 Base64 characters and 51 with the
    // marker. The longest that fits has 161 bytes in UTF-8.
    return stored.size() <= RememberPSWWidth ? stored : QString();
}

QString RevealRememberedPassword(const QString &stored, const QString &databasePassword)
{
    if (!stored.startsWith(Marker))
        return stored;
    const QByteArray raw = QByteArray::fromBase64(stored.mid(Marker.size()).toLatin1());
    if (raw.size() < NonceBytes + TagBytes)
        return {};
    const QByteArray key = KeyFor(databasePassword);
    if (key.isEmpty())
        return {};
    const QByteArray nonce = raw.left(NonceBytes);
    const QByteArray cipher = raw.mid(NonceBytes, raw.size() - NonceBytes - TagBytes);
    QByteArray tag = raw.right(TagBytes);
    QByteArray plain(cipher.size(), '\0');
    int len = 0;
    CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // The tag must be set before the final call, which checks it; the decrypted bytes are
    // unverified until then and are returned only when it succeeds.
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, U(key), U(nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), U(plain), &len, U(cipher), int(cipher.size())) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagBytes, U(tag)) != 1
        || EVP_DecryptFinal_ex(ctx.get(), U(plain) + len, &len) != 1)
        return {};
    return QString::fromUtf8(plain);
}
