/*
 * Reads a tool into plain fields, builds the one-row record the tool service stores, and runs the
 * checks of a save in their order. lee sets the tool's id, its initial key and serial flag, and
 * clears the serial list. preparaSeries reads the serial numbers once per record. guarda checks
 * any read numbers before the change goes to the service with them. cambiaSerie answers whether
 * serial tracking may be switched and whether numbers must be captured right away. Each check
 * answers a message number and the field to focus.
 */
#include "EditorHerramienta.h"

#include "Condition.h"
#include "clsSrvHerramientas.h"
#include "clsSrvMovimientos.h"
#include "clsSrvResguardos.h"

namespace {

constexpr int MsgFaltanDatos = 508;
constexpr int MsgClaveExiste = 710;
constexpr int MsgSerieEnBlanco = 718;
constexpr int MsgSinSeries = 739;
constexpr int MsgEnResguardo = 719;
constexpr int MsgSeriesNoValidas = 1060;

EditorHerramienta::Resultado guardado()
{
    EditorHerramienta::Resultado r;
    r.guardado = true;
    return r;
}

Value idOrNull(qint64 id)
{
    // Negative ids, the editor's mark for none, are written as null.
    return id < 0 ? Value() : Value(id);
}

} // namespace

EditorHerramienta::EditorHerramienta(Database& db, int modo) : m_db(db), m_modo(modo) {}

bool EditorHerramienta::lee(qint64 id, CamposHerramienta& campos)
{
    clsSrvHerramientas srv(m_db);
    RecordSet rs = srv.ObtenHerramienta(id);
    if (rs.recordCount() == 0) return false;
    rs.moveFirst();
    const auto texto = [&rs](const char* f) { return rs.value(QString::fromLatin1(f)).toString(); };
    const auto idDe = [&rs](const char* f) {
        const Value v = rs.value(QString::fromLatin1(f));
        return v.isNull() ? qint64(-1) : v.toInt64();
    };
    campos.clave = texto("CLAVE_HERRAMIENTA");
    campos.descripcion = texto("DESCRIPCION");
    campos.especificaciones = texto("ESPECIFICACIONES");
    campos.localizacion = texto("LOCALIZACION");
    campos.idUnidad = idDe("ID_UNIDAD");
    campos.idClasificacion = idDe("ID_CLASIFICACION");
    campos.idImagen = idDe("ID_IMAGEN");
    // An image id of 0 is treated as none, like -1.
    if (campos.idImagen == 0) campos.idImagen = -1;
    campos.serie = !rs.value(u"SERIE").isNull() && rs.value(u"SERIE").toBool();
    campos.unidad = texto("UNIDAD");
    campos.clasificacion = texto("CLASIFICACION");

    // Reading a record resets the serial state, so numbers read for another tool are never saved
    // with this one.
    m_id = id;
    m_claveInicial = campos.clave;
    m_serieInicial = campos.serie;
    m_seriesLeidas = false;
    m_seModificoSerie = false;
    m_series = RecordSet();
    return true;
}

QString EditorHerramienta::condicionClave(const QString& clave)
{
    return QStringLiteral("CLAVE_HERRAMIENTA = ") + quoteLiteral(clave);
}

RecordSet EditorHerramienta::registro(const CamposHerramienta& c) const
{
    RecordSet r({{QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 255},
                 {QStringLiteral("CLAVE_FABRICANTE"), ColumnType::Text, 255},
                 {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
                 {QStringLiteral("ID_CLASIFICACIONES"), ColumnType::Integer, 0},
                 {QStringLiteral("ID_UNIDAD"), ColumnType::Integer, 0},
                 {QStringLiteral("ESPECIFICACIONES"), ColumnType::Text, 255},
                 {QStringLiteral("ID_IMAGEN"), ColumnType::Integer, 0},
                 {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
                 {QStringLiteral("SE_MODIFICO_SERIE"), ColumnType::Boolean, 0},
                 {QStringLiteral("ELIMINA_SERIES"), ColumnType::Boolean, 0},
                 {QStringLiteral("SE_INICIALIZA_SERIES"), ColumnType::Boolean, 0},
                 {QStringLiteral("LOCALIZACION"), ColumnType::Text, 50}});
    r.addNew();
    r.setValue(u"CLAVE_HERRAMIENTA", c.clave);
    r.setValue(u"DESCRIPCION", c.descripcion);
    r.setValue(u"ID_CLASIFICACIONES", idOrNull(c.idClasificacion));
    r.setValue(u"ID_UNIDAD", idOrNull(c.idUnidad));
    r.setValue(u"ID_IMAGEN", c.idImagen > 0 ? Value(c.idImagen) : Value(qint64(-1)));
    r.setValue(u"ESPECIFICACIONES", c.especificaciones);
    r.setValue(u"SERIE", c.serie);
    r.setValue(u"SE_MODIFICO_SERIE", m_seModificoSerie);
    // Eliminate-series is set only when tracking goes from on to off, and initialise-series only
    // when it goes from off to on; when the flag is unchanged, neither is set.
    r.setValue(u"ELIMINA_SERIES", !c.serie && m_serieInicial);
    r.setValue(u"SE_INICIALIZA_SERIES", c.serie && !m_serieInicial);
    r.setValue(u"LOCALIZACION", c.localizacion);
    r.update();
    return r;
}

EditorHerramienta::Resultado EditorHerramienta::guarda(const CamposHerramienta& c,
                                                       const QString& textoProceso)
{
    // Query mode saves nothing. The required fields are checked in this order: description, then
    // key, then unit, so a record missing both description and key focuses the description first.
    if (m_modo == 3) return guardado();
    if (c.descripcion.trimmed().isEmpty()) return {false, MsgFaltanDatos, {}, Foco::Descripcion};
    if (c.clave.trimmed().isEmpty()) return {false, MsgFaltanDatos, {}, Foco::Clave};
    if (c.idUnidad < 0) return {false, MsgFaltanDatos, {}, Foco::Unidad};

    const RecordSet rec = registro(c);
    clsSrvHerramientas srv(m_db);
    srv.AsignaTextoProceso(textoProceso);

    if (m_modo == 0) {
        // In add mode the key is always checked for existence; in modify mode only when it
        // changed.
        if (srv.ExisteClaveHerramienta(condicionClave(c.clave)))
            return {false, MsgClaveExiste, {}, Foco::Clave};
        m_id = srv.AgregaHerramienta(rec);
        return guardado();
    }

    // Serial numbers go to the service only when they were read and there is at least one.
    const bool conSeries = m_seriesLeidas && m_series.recordCount() > 0;
    if (m_seriesLeidas) {
        // Each read serial number must be non-blank; the first blank one stops the save.
        for (m_series.moveFirst(); !m_series.isEof(); m_series.moveNext())
            if (m_series.value(u"SERIE_DESC").toString().trimmed().isEmpty())
                return {false, MsgSerieEnBlanco, {}, Foco::Ninguno};
        clsSrvMovimientos mov(m_db);
        const QString respuesta = mov.ValidaSeries(m_series);
        // A non-empty answer from the service rejects the numbers, and its text is returned with
        // the message for the screen to show.
        if (!respuesta.isEmpty()) return {false, MsgSeriesNoValidas, respuesta, Foco::Ninguno};
    }
    // A change of letter case alone ("ab-1" to "AB-1") is not a new key and asks no existence
    // question.
    if (c.clave.toUpper() != m_claveInicial.toUpper()) {
        if (srv.ExisteClaveHerramienta(condicionClave(c.clave)))
            return {false, MsgClaveExiste, {}, Foco::Clave};
    }
    srv.ModificaHerramienta(rec, m_id, conSeries ? &m_series : nullptr);
    m_claveInicial = c.clave;
    return guardado();
}

int EditorHerramienta::preparaSeries()
{
    // The serial numbers are read at most once per record; later calls keep the list the user may
    // be editing.
    if (m_seriesLeidas) return 0;
    clsSrvMovimientos mov(m_db);
    RecordSet rs = mov.ObtenSeriesIniciales(m_id);
    // When there are no numbers, nothing is kept and the list stays unread, so a later call tries
    // again.
    if (rs.recordCount() == 0) return MsgSinSeries;
    m_series = std::move(rs);
    m_seriesLeidas = true;
    return 0;
}

int EditorHerramienta::cambiaSerie(bool nuevo, bool& capturaAhora)
{
    capturaAhora = false;
    clsSrvResguardos resg(m_db);
    // Any custody that includes the tool blocks switching serial tracking either way.
    if (resg.CuentaResguardosHerramienta(m_id) > 0) return MsgEnResguardo;
    // Switching tracking off needs no numbers; switching it on needs them for stock not yet numbered.
    if (nuevo) {
        clsSrvMovimientos mov(m_db);
        // Only switching tracking on asks the service whether numbers must be captured now.
        capturaAhora = mov.RequiereCapturaSeries(m_id);
    }
    return 0;
}
