#pragma once
// UsuariosClave: how the users' passwords are turned into stored hashes and checked against them.
//
// A password becomes a self-describing Argon2id hash string (libsodium's crypto_pwhash_str: algorithm,
// cost, salt and digest in one text); the password itself is never kept, and the UTF-8 copies made here
// are wiped after use. The cost is fixed per object: the interactive figures by default (about 64 MiB and
// a tenth of a second per hash or check), the smallest figures for tests that make many users.
//
// `hashFicticio` is a hash of a random password, made once per object with the same cost, against which a
// log-in for an unknown user is checked so that it takes as long as a wrong password. Checking is
// virtual so a test can watch it. Safe to share between threads once built.

#include <QByteArray>
#include <QString>
#include <memory>
#include <mutex>

class UsuariosClave
{
public:
    struct Costo
    {
        unsigned long long operaciones;
        size_t memoria; // bytes
    };
    static Costo costoInteractivo();
    static Costo costoMinimo();

    // Throws ServiceError 2175 when the crypto library cannot start.
    explicit UsuariosClave(Costo costo = costoInteractivo());
    virtual ~UsuariosClave() = default;

    // The hash string to store for `clave`; throws ServiceError 2175 when it cannot be computed.
    QByteArray calcula(const QString& clave) const;
    // True when `clave` is the password of `hash`; false for any other password and for a malformed hash.
    virtual bool verifica(const QByteArray& hash, const QString& clave) const;
    // A valid hash of this cost that no typed password matches (computed on first use).
    const QByteArray& hashFicticio() const;

    const Costo& costo() const { return m_costo; }

    // The shared object of the interactive cost, as the program uses it.
    static std::shared_ptr<const UsuariosClave> predeterminada();

private:
    Costo m_costo;
    mutable std::once_flag m_ficticioHecho;
    mutable QByteArray m_ficticio;
};
