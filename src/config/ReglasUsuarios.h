#pragma once
// ReglasUsuarios: the checks of the users and rights screen that need no widget.
//
// The password rule (stated on the screen): at least eight characters, with a letter and a digit, typed
// the same twice. Users are removed or disabled by an administrator, never the one logged in (he would
// lock himself out halfway). The rights grid shows every module that takes rights, one row each, with the
// five rights; a module the owner has no row for shows every right, as the look-up grants them, and the
// grid is saved whole, one row per module.

#include "RecordSet.h"

#include <QList>
#include <QString>

class ReglasUsuarios
{
public:
    static constexpr int LargoMinimoClave = 8;

    // 0 when the password may be used; else the message: 2168 empty, 2850 the two differ, 2851 weak.
    static int validaClave(const QString& clave, const QString& repetida);

    // 0 when the user `idUsuario` may be deleted or disabled by `idActual`; 2852 when it is himself.
    static int validaRetiro(qint64 idUsuario, qint64 idActual);

    // A module that takes rights: its module group (1 catalogues, 2 store), number and caption.
    struct Modulo
    {
        int grupo = 0;
        int modulo = 0;
        QString titulo;
    };

    // The rights grid of an owner: ID_GRUPO, ID_MODULO, MODULO (caption) and the five rights, one row per
    // module of `modulos` in their order; values from `guardados` where it has the module's row, else
    // every right granted.
    static RecordSet rejillaPermisos(const QList<Modulo>& modulos, const RecordSet& guardados);
};
