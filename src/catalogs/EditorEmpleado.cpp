/*
 * Reads an employee into plain fields, builds the one-row record the employee service stores, and
 * checks a save. guarda rejects a blank name and then a duplicate name before adding or modifying.
 * After a successful lee or guarda, m_id and m_nombreInicial hold the employee that was read or
 * saved, so a later guarda in modify mode knows which record to change and which name it started
 * from.
 */
#include "EditorEmpleado.h"

#include "Condition.h"
#include "clsSrvEmpleados.h"

namespace {

constexpr int MsgFaltanDatos = 508;
constexpr int MsgNombreExiste = 716;

// A column the record set lacks reads as an empty text instead of failing, so partial list rows
// still fill the fields.
QString texto(const RecordSet& rs, const char* campo)
{
    const QString nombre = QString::fromLatin1(campo);
    return rs.fieldIndex(nombre) < 0 ? QString() : rs.value(nombre).toString();
}

} // namespace

EditorEmpleado::EditorEmpleado(Database& db, int modo) : m_db(db), m_modo(modo) {}

CamposEmpleado EditorEmpleado::deFila(const RecordSet& fila)
{
    CamposEmpleado c;
    // Without a current row the defaults are returned: empty texts, no image (-1), active.
    if (fila.isEof() || fila.isBof()) return c;
    c.nombre = texto(fila, "NOMBRE");
    c.puesto = texto(fila, "PUESTO");
    c.departamento = texto(fila, "DEPARTAMENTO");
    c.telefono = texto(fila, "TELEFONO_DIRECTO");
    c.extension = texto(fila, "EXTENCION");
    c.correo = texto(fila, "CORREO_ELECTRONICO");
    const Value imagen =
        fila.fieldIndex(QStringLiteral("ID_IMAGEN")) < 0 ? Value() : fila.value(u"ID_IMAGEN");
    // Null, 0 and negative image ids all become -1.
    c.idImagen = imagen.isNull() || imagen.toInt64() <= 0 ? -1 : imagen.toInt64();
    const Value inactivo =
        fila.fieldIndex(QStringLiteral("INACTIVO")) < 0 ? Value() : fila.value(u"INACTIVO");
    c.inactivo = !inactivo.isNull() && inactivo.toBool();
    return c;
}

bool EditorEmpleado::lee(qint64 id, CamposEmpleado& campos)
{
    clsSrvEmpleados srv(m_db);
    RecordSet rs = srv.ObtenEmpleado(id);
    // An empty result means the employee no longer exists, and the remembered id and name stay as
    // they were.
    if (rs.recordCount() == 0) return false;
    rs.moveFirst();
    campos = deFila(rs);
    m_id = id;
    m_nombreInicial = campos.nombre;
    return true;
}

QString EditorEmpleado::condicionNombre(const QString& nombre)
{
    // The name is trimmed before quoting, so surrounding spaces never make a name look new.
    return QStringLiteral("NOMBRE = ") + quoteLiteral(nombre.trimmed());
}

RecordSet EditorEmpleado::registro(const CamposEmpleado& c)
{
    RecordSet r({{QStringLiteral("NOMBRE"), ColumnType::Text, 255},
                 {QStringLiteral("PUESTO"), ColumnType::Text, 255},
                 {QStringLiteral("DEPARTAMENTO"), ColumnType::Text, 255},
                 {QStringLiteral("TELEFONO_DIRECTO"), ColumnType::Text, 255},
                 {QStringLiteral("EXTENCION"), ColumnType::Text, 255},
                 {QStringLiteral("CORREO_ELECTRONICO"), ColumnType::Text, 255},
                 {QStringLiteral("ID_IMAGEN"), ColumnType::Integer, 0},
                 {QStringLiteral("INACTIVO"), ColumnType::Boolean, 0}});
    r.addNew();
    r.setValue(u"NOMBRE", c.nombre);
    r.setValue(u"PUESTO", c.puesto);
    r.setValue(u"DEPARTAMENTO", c.departamento);
    r.setValue(u"TELEFONO_DIRECTO", c.telefono);
    r.setValue(u"EXTENCION", c.extension);
    r.setValue(u"CORREO_ELECTRONICO", c.correo.trimmed());
    // -1 is stored for no picture instead of null.
    r.setValue(u"ID_IMAGEN", c.idImagen > 0 ? c.idImagen : qint64(-1));
    r.setValue(u"INACTIVO", c.inactivo);
    r.update();
    return r;
}

EditorEmpleado::Resultado EditorEmpleado::guarda(const CamposEmpleado& c, const QString& textoProceso)
{
    // Query mode stores nothing but reports success, so the screen can close as after a save.
    if (m_modo == 3) return {true, 0, Foco::Ninguno};
    if (c.nombre.trimmed().isEmpty()) return {false, MsgFaltanDatos, Foco::Nombre};

    const RecordSet rec = registro(c);
    clsSrvEmpleados srv(m_db);
    srv.AsignaTextoProceso(textoProceso);
    // In modify mode, "juan perez " against an initial "Juan Perez" counts as the same name and
    // skips the existence query.
    const bool mismoNombre =
        m_modo == 1 && c.nombre.trimmed().toUpper() == m_nombreInicial.trimmed().toUpper();
    if (!mismoNombre && srv.ExisteNombreEmpleado(condicionNombre(c.nombre)))
        return {false, MsgNombreExiste, Foco::Nombre};
    if (m_modo == 0) {
        m_id = srv.AgregaEmpleado(rec);
    } else {
        srv.ModificaEmpleado(rec, m_id);
    }
    // The saved name becomes the new starting point, so saving again with the same name asks no
    // existence question.
    m_nombreInicial = c.nombre;
    return {true, 0, Foco::Ninguno};
}
