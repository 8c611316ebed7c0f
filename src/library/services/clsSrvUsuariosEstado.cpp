// clsSrvUsuarios: disabling a user, kept apart from adding and changing users.
#include "clsSrvUsuarios.h"

#include "ServiceError.h"

void clsSrvUsuarios::DeshabilitaUsuario(qint64 idUsuario, bool deshabilitado)
{
    Transaction tx(m_db);
    bloqueaUsuarios();
    if (!existeUsuario(idUsuario)) throw ServiceError(2169);
    m_db.execute(QStringLiteral("UPDATE Usuarios SET DESHABILITADO = ? WHERE ID_USUARIO = ?"),
                 {deshabilitado, idUsuario});
    exigeAdministrador();
    tx.commit();
}
