#pragma once
// ConfigFixture: the configuration screens over a migrated crib on each back end, with everything else a
// screen's context names (settings in a temporary folder, catalog, scripted Ui, rights) from the list
// screen fixture. Passwords are hashed at the smallest cost.

#include "BackendTest.h"
#include "ListScreenFixture.h"
#include "UsuariosClave.h"

class ConfigFixture : public BackendTest
{
protected:
    void SetUp() override;
    ScreenContext context();

    ListScreenFixture f;
    std::shared_ptr<const UsuariosClave> clave =
        std::make_shared<const UsuariosClave>(UsuariosClave::costoMinimo());
};
