#include "UsuariosFixture.h"

void UsuariosTest::SetUp()
{
    BackendTest::SetUp();
    if (IsSkipped()) return;
    migrate();
    usuarios = std::make_unique<clsSrvUsuarios>(db(), clave);
}

int messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ServiceError& e) {
        return e.messageNumber() ? e.messageNumber() : -1;
    }
    return 0;
}
