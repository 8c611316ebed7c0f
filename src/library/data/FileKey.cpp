#include "FileKey.h"

#include "BibliotecaCripto.h"

#include <QFile>
#include <sodium.h>

namespace {

void wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty()) sodium_memzero(bytes.data(), size_t(bytes.size()));
    // Clearing after zeroing makes isEmpty report the wiped state.
    bytes.clear();
}

} // namespace

FileKey::~FileKey()
{
    wipe(m_key);
}

FileKey::FileKey(const FileKey& other) : m_key(other.m_key)
{
    m_key.detach(); // our own bytes, so wiping this copy wipes nothing another still uses
}

FileKey& FileKey::operator=(const FileKey& other)
{
    if (this != &other) {
        // The old key is zeroed before it is replaced, so its bytes do not linger in the released
        // buffer.
        wipe(m_key);
        m_key = other.m_key;
        m_key.detach();
    }
    return *this;
}

FileKey FileKey::derive(const QString& password, const QByteArray& salt)
{
    // An empty result means no key: the file is opened unencrypted, or the salt cannot be used.
    if (password.isEmpty() || salt.size() != SaltBytes) return {};
    const BibliotecaCripto& crypto = BibliotecaCripto::delProceso(); // before the secret is copied
    QByteArray secret = password.toUtf8();
    QByteArray key(KeyBytes, '\0');
    const int ok = crypto.PKCS5_PBKDF2_HMAC_SHA1(
        secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
        int(salt.size()), Rounds, KeyBytes, reinterpret_cast<unsigned char*>(key.data()));
    // The UTF-8 copy of the password is zeroed on both paths, before the outcome is checked.
    wipe(secret);
    // The PBKDF2 call reports success as 1; on anything else the partly written key is zeroed and
    // no key is returned.
    if (ok != 1) {
        wipe(key);
        return {};
    }
    return FileKey(std::move(key));
}

FileKey FileKey::ofFile(const QString& path, const QString& password)
{
    const QByteArray salt = saltOf(path);
    // A plain SQLite file starts with this header text, so its first 16 bytes are not a salt, and
    // the result is an empty key.
    if (salt.startsWith(QByteArrayLiteral("SQLite format 3"))) return {};
    return derive(password, salt);
}

FileKey FileKey::companion(const QByteArray& salt) const
{
    if (isEmpty() || salt.size() != SaltBytes) return {};
    // The fixed purpose text ties this HMAC to companion keys only, so the same key fed the same
    // salt elsewhere gives a different result.
    static const QByteArray purpose = QByteArrayLiteral("toolcrib companion file key\n");
    const QByteArray message = purpose + salt;
    QByteArray key(crypto_auth_hmacsha256_BYTES, '\0');
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(m_key.constData()),
                                size_t(m_key.size()));
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.constData()),
                                  size_t(message.size()));
    crypto_auth_hmacsha256_final(&state, reinterpret_cast<unsigned char*>(key.data()));
    // The HMAC state holds material derived from the key, so it is zeroed before it goes out of
    // scope.
    sodium_memzero(&state, sizeof state);
    return FileKey(std::move(key));
}

QByteArray FileKey::pragmaValue(const QByteArray& newFileSalt) const
{
    // Written in place, so no copy of the key in hex is left behind in a temporary.
    QByteArray parts = m_key + newFileSalt;
    // The length is 2n hex digits plus the "x'" prefix and the closing quote. sodium_bin2hex
    // writes a terminating NUL, which lands where the closing quote is then written. A 32-byte key
    // plus a 16-byte salt gives 96 hex digits, 99 characters in all.
    QByteArray value(int(2 * parts.size()) + 3, '\0');
    value[0] = 'x';
    value[1] = '\'';
    sodium_bin2hex(value.data() + 2, size_t(2 * parts.size() + 1),
                   reinterpret_cast<const unsigned char*>(parts.constData()), size_t(parts.size()));
    value[value.size() - 1] = '\'';
    sodium_memzero(parts.data(), size_t(parts.size()));
    return value;
}

QByteArray FileKey::saltOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray salt = file.read(SaltBytes);
    // A file shorter than SaltBytes gives an empty salt.
    return salt.size() == SaltBytes ? salt : QByteArray();
}

QByteArray FileKey::newSalt()
{
    QByteArray salt(SaltBytes, '\0');
    randombytes_buf(salt.data(), size_t(salt.size()));
    return salt;
}
