#pragma once
// The fixture of the users, log-in and backup tests: a migrated database on each back end and a user
// service whose hashes use the smallest Argon2id cost, so a test may add many users quickly.

#include "BackendTest.h"
#include "ErrorCapture.h"
#include "RecordSetDump.h"
#include "ServiceError.h"
#include "clsSrvUsuarios.h"

#include <functional>

class UsuariosTest : public BackendTest
{
protected:
    void SetUp() override;

    // The seeded group "Administradores".
    static constexpr qint64 GrupoAdministradores = 1;

    std::shared_ptr<const UsuariosClave> clave =
        std::make_shared<const UsuariosClave>(UsuariosClave::costoMinimo());
    std::unique_ptr<clsSrvUsuarios> usuarios;
};
