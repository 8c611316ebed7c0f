/*
 * Sets up each users test: a migrated database, then a user service built on the low-cost key.
 */
#include "UsuariosFixture.h"

void UsuariosTest::SetUp()
{
    BackendTest::SetUp();
    if (IsSkipped()) return;
    migrate();
    usuarios = std::make_unique<clsSrvUsuarios>(db(), clave);
}
