#pragma once
// BibliotecaCripto: OpenSSL's libcrypto, for the key derivation of the file cribs (FileKey), loaded at
// the first derivation.
//
// Not linked, for the same reason as SQLCipher (BibliotecaSqlite), which loads it too: every start would
// load and relocate it before the main window paints. A missing library or function throws ServiceError
// 2554 (which package to install). The types come from openssl/evp.h at compile time only.

#include "BibliotecaDinamica.h"

#include <openssl/evp.h>

#define TOOLCRIB_CRIPTO_FUNCTIONS(X) X(PKCS5_PBKDF2_HMAC_SHA1)

class BibliotecaCripto : public BibliotecaAlUsar<BibliotecaCripto>
{
public:
    static constexpr char Archivo[] = "libcrypto.so.3";
    static constexpr int Mensaje = 2554;

    // Loads the given library file; throws ServiceError 2554 when the file or the function is missing.
    explicit BibliotecaCripto(const QByteArray& archivo)
    {
        BibliotecaDinamica biblioteca(archivo, Mensaje);
        TOOLCRIB_CRIPTO_FUNCTIONS(TOOLCRIB_BUSCA)
    }

    TOOLCRIB_CRIPTO_FUNCTIONS(TOOLCRIB_MIEMBRO)
};
