/*
 * Static checks for the users screen. The password and removal rules return a message number or 0,
 * and rejillaPermisos builds the rights grid from the module list and the stored rows.
 */
#include "ReglasUsuarios.h"

#include "clsSrvUsuarios.h"

int ReglasUsuarios::validaClave(const QString& clave, const QString& repetida)
{
    if (clave.isEmpty()) return 2168;
    if (clave != repetida) return 2850;
    bool letra = false, digito = false;
    for (const QChar c : clave) {
        letra = letra || c.isLetter();
        digito = digito || c.isDigit();
    }
    // toUcs4 counts code points, so a character outside the basic plane counts once. For example,
    // "abc1234" has 7 and returns 2851, and so does "abcdefgh", which has no digit.
    if (clave.toUcs4().size() < LargoMinimoClave || !letra || !digito) return 2851;
    return 0;
}

int ReglasUsuarios::validaRetiro(qint64 idUsuario, qint64 idActual)
{
    return idUsuario == idActual ? 2852 : 0;
}

RecordSet ReglasUsuarios::rejillaPermisos(const QList<Modulo>& modulos, const RecordSet& guardados)
{
    QList<Column> columnas = clsSrvUsuarios::columnasPermisos();
    // MODULO is inserted at index 2, after the two ids, so the rights start at column 3, where the
    // loop below begins.
    columnas.insert(2, {QStringLiteral("MODULO"), ColumnType::Text, 100});
    RecordSet rejilla(columnas);
    for (const Modulo& m : modulos) {
        rejilla.addNew();
        rejilla.setValue(u"ID_GRUPO", m.grupo);
        rejilla.setValue(u"ID_MODULO", m.modulo);
        rejilla.setValue(u"MODULO", m.titulo);
        std::optional<int> guardado;
        // Every stored row is scanned for each module; if two rows match, the later one wins.
        for (int i = 0; i < guardados.recordCount(); ++i) {
            if (guardados.valueAt(i, guardados.fieldIndex(u"ID_GRUPO")).toInt64() == m.grupo &&
                guardados.valueAt(i, guardados.fieldIndex(u"ID_MODULO")).toInt64() == m.modulo)
                guardado = i;
        }
        for (int c = 3; c < columnas.size(); ++c) {
            const QString& campo = columnas[c].name;
            rejilla.setValue(
                campo, guardado ? guardados.valueAt(*guardado, guardados.fieldIndex(campo)).toBool() : true);
        }
        rejilla.update();
    }
    return rejilla;
}
