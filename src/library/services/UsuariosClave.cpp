/*
 * Wraps libsodium password hashing. The cost chosen at construction feeds every hash, while a
 * check reads the cost and salt back from the stored string itself. The decoy hash is built lazily
 * under a once flag, so threads that ask for it at the same time compute it only once.
 */
#include "UsuariosClave.h"

#include "ServiceError.h"

#include <sodium.h>

namespace {

// A UTF-8 copy of a password that wipes itself.
class ClaveUtf8
{
public:
    explicit ClaveUtf8(const QString& clave) : m_bytes(clave.toUtf8()) {}
    // The bytes are wiped in the destructor, so they are cleared even when a throw leaves the
    // function that made the copy.
    ~ClaveUtf8() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    ClaveUtf8(const ClaveUtf8&) = delete;
    ClaveUtf8& operator=(const ClaveUtf8&) = delete;
    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace

UsuariosClave::Costo UsuariosClave::costoInteractivo()
{
    return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

UsuariosClave::Costo UsuariosClave::costoMinimo()
{
    return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

UsuariosClave::UsuariosClave(Costo costo) : m_costo(costo)
{
    // Safe to call again and from several threads; only the first call does the work.
    if (sodium_init() < 0) throw ServiceError(2175);
}

QByteArray UsuariosClave::calcula(const QString& clave) const
{
    const ClaveUtf8 utf8(clave);
    // crypto_pwhash_str writes a NUL-terminated string into this buffer, and QByteArray(hash)
    // copies up to that NUL.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.data(), utf8.size(), m_costo.operaciones, m_costo.memoria) != 0)
        throw ServiceError(2175); // out of memory
    return QByteArray(hash);
}

bool UsuariosClave::verifica(const QByteArray& hash, const QString& clave) const
{
    // A stored hash must fit in crypto_pwhash_STRBYTES together with its terminator. Empty or
    // too-long values are refused without calling the library.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    const ClaveUtf8 utf8(clave);
    return crypto_pwhash_str_verify(hash.constData(), utf8.data(), utf8.size()) == 0;
}

const QByteArray& UsuariosClave::hashFicticio() const
{
    // The 32 random bytes are turned into a 44-character Base64 password that nobody knows, and
    // the raw bytes are wiped afterwards.
    std::call_once(m_ficticioHecho, [this] {
        unsigned char azar[32];
        randombytes_buf(azar, sizeof azar);
        m_ficticio = calcula(
            QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(azar), sizeof azar).toBase64()));
        sodium_memzero(azar, sizeof azar);
    });
    return m_ficticio;
}

std::shared_ptr<const UsuariosClave> UsuariosClave::predeterminada()
{
    // This function-local static is built once, even when several threads call at the same time;
    // every caller then shares it.
    static const std::shared_ptr<const UsuariosClave> shared = std::make_shared<const UsuariosClave>();
    return shared;
}
