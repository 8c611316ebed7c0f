/*
 * Prints one report through a clsReporte that exists only during sbImprimeRep. It fills the report
 * with the logo, company data, page formula and ISO key, and then adds either the caller's rows
 * and the named values of a fixed kind, or the file and pick list of a catalogue definition. While
 * the report runs, m_reporte points at it so the two slots can answer its events. m_definicion
 * keeps the catalogue definition so the selection-data slot can find the query behind each table.
 * m_tipo lets the ISO-key slot store a changed key under the kind being printed.
 */
#include "clsDatosReporte.h"

#include "AppState.h"
#include "MessageCatalog.h"
#include "ServiceError.h"
#include "Ui.h"
#include "clsCatalogoReportes.h"
#include "clsReporte.h"
#include "clsSrvConfiguracion.h"

#include <QDir>

namespace {

constexpr int Module = MessageCatalog::ApplicationModule;

// One named value of a fixed kind: its name in the report, its 1-based position in Parametros,
// whether a text value is trimmed first, and whether it goes in as a formula (through reportText)
// instead of a parameter.
struct Nombrado
{
    const char* nombre;
    int posicion;
    bool recorta;
    bool formula = false;
};

// Named values of each fixed kind, from the 1-based positions of Parametros. Kind 12 has two lists.
QList<Nombrado> nombradosDe(int tipo, int parametro1)
{
    // Positions need not be contiguous or start at 1. Kind 17 reads only position 5, and kinds 18
    // and 19 skip position 6 except in kind 19, where it becomes the Estado formula.
    switch (tipo) {
    case 12:
        // parametro1 1 selects the first list and any other value the second. valoresFijos never
        // reaches this for a value other than 1 or 2, because archivoDeTipo then gives no file.
        if (parametro1 == 1)
            return {{"NombreEmpleado", 2, false},    {"DepartamentoEmpleado", 3, false},
                    {"TelefonoDirecto", 4, false},   {"Extencion", 5, false},
                    {"CorreoElectronico", 6, false}, {"Estado", 7, false, true}};
        return {{"ClaveHerramienta", 2, false},
                {"Descripcion", 3, false},
                {"Unidad", 4, false},
                {"Estado", 5, false, true}};
    case 13:
        return {{"TipoMovimiento", 1, false},
                {"Referencia", 2, false},
                {"Fecha", 3, false},
                {"Documento", 4, true}};
    case 14:
        return {{"Documento", 1, false},     {"EstadoDocumento", 2, true}, {"Fecha", 3, false},
                {"NombreEmpleado", 4, true}, {"Referencia", 5, false},     {"Email", 6, true},
                {"Estado", 7, false, true}};
    case 15:
        return {{"ClaveHerramienta", 1, false}, {"DescripcionHerramienta", 2, true}, {"Unidad", 3, false}};
    case 16:
        return {{"ClaveHerramienta", 1, true},
                {"DescripcionHerramienta", 2, true},
                {"Unidad", 3, true},
                {"Clasificacion", 4, true},
                {"ExistenciaAct", 5, true}};
    case 17:
        return {{"Estado", 5, false, true}};
    case clsDatosReporte::ReporteVencidos:
        return {{"FechaCorte", 1, true}};
    case 18:
    case 19: {
        QList<Nombrado> list = {{"Folio", 1, true},
                                {"Fecha", 2, true},
                                {"Empleado", 3, true},
                                {"Referencia", 4, true},
                                {"CorreoElectronico", 5, true},
                                {"Almacenista", 7, true},
                                {"Comentario", 8, true}};
        if (tipo == 19) list.append({"Estado", 6, true, true});
        return list;
    }
    // Catalogue kinds and unknown kinds receive no named values.
    default:
        return {};
    }
}

// Trims only text values, and only when the entry asks for it; numbers, dates and empty values
// come back unchanged. Example: "  ABC " with recorta true gives "ABC".
Value recortado(const Value& v, bool recorta)
{
    if (!recorta || v.kind() != Value::Kind::Text) return v;
    return Value(v.get<QString>()->trimmed());
}

} // namespace

// ReportServices holds references, so the objects it names must outlive this object.
clsDatosReporte::clsDatosReporte(const ReportServices& services, QObject* parent)
    : QObject(parent), m_services(services)
{
}

clsDatosReporte::~clsDatosReporte() = default;

// Kinds 1 to 19 index a 20-entry table directly, so slot 0 is unused. Kind 12 depends on
// parametro1 and ReporteVencidos lies outside the table, so both are answered first. Example: kind
// 7 gives "QZHmoVim.rpt", kind 12 with parametro1 2 gives "QZHhHerr.rpt", and kind 20 gives an
// empty string.
QString clsDatosReporte::archivoDeTipo(int tipo, int parametro1)
{
    static const char* const archivos[] = {nullptr,        "QZHCherr.rpt", "QZHCEmpl.rpt", "QZHCUnid.rpt",
                                           "QZHCCls.rpt",  "QZHCImg.rpt",  "QZHCPaqu.rpt", "QZHmoVim.rpt",
                                           "QZHmoViS.rpt", "QZHExisG.rpt", "QZHExisE.rpt", "QZHResgu.rpt",
                                           nullptr,        "QZHMoDet.rpt", "QZHreCon.rpt", "QZResPHe.rpt",
                                           "QZHmoKar.rpt", "QZHDevol.rpt", "QZRecibR.rpt", "QZRecibD.rpt"};
    if (tipo == 12) {
        if (parametro1 == 1) return QStringLiteral("QZHhEmpl.rpt");
        if (parametro1 == 2) return QStringLiteral("QZHhHerr.rpt");
        return {};
    }
    if (tipo == ReporteVencidos) return QStringLiteral("QZHResVe.rpt");
    // The range check keeps the index inside the table; the only null slot inside the range is 12,
    // which has already returned.
    if (tipo < 1 || tipo > 19) return {};
    return QString::fromLatin1(archivos[tipo]);
}

bool clsDatosReporte::sbImprimeRep(int TipoReporte, const RecordSet* rsRepSel, bool ImpAutomatica,
                                   int Impresion, const QString& EMail, const QString& Asunto,
                                   const QString& Mensaje, const QList<Value>& Parametros)
{
    BusyCursor busy(m_services.ui);
    m_tipo = TipoReporte;
    // Reset so that a catalogue definition left from the previous print cannot feed
    // ObtieneDatosSeleccion during a fixed-kind print.
    m_definicion = RecordSet();

    // The report lives on the stack for this call only. Release clears m_reporte on every exit, a
    // thrown ServiceError included, so the selection-data slot, which checks for null, never
    // reaches a destroyed report.
    clsReporte reporte(m_services.ui, m_services.catalog);
    m_reporte = &reporte;
    struct Release
    {
        clsReporte*& r;
        ~Release() { r = nullptr; }
    } release{m_reporte};
    connect(&reporte, &clsReporte::ClaveISO, this, &clsDatosReporte::m_clsReport_ClaveISO);
    connect(&reporte, &clsReporte::ObtieneDatosSeleccion, this,
            &clsDatosReporte::m_clsReport_ObtieneDatosSeleccion);

    clsSrvConfiguracion configuracion(m_services.database);
    configuracion.Refresca();
    reporte.AgregaTabla(configuracion.ObtenLogo(), QStringLiteral("LogoTipo"), 0);
    reporte.AsignaVersion(m_services.state.version);
    reporte.AsignaConexion(&m_services.database);
    reporte.AsignaImpresora(m_services.printer);
    reporte.AsignaCarpetaCorreo(clsReporte::carpetaCorreo(m_services.state.folders));
    // These two parameters and the "LogoTipo" table are what clsReporte leaves out when the header
    // flag is off.
    reporte.AsignaParametro(QStringLiteral("NombreCompañia"), Value(m_services.state.company.Nombre));
    reporte.AsignaParametro(QStringLiteral("Departamento"), Value(m_services.state.company.Departamento));

    reporte.AsignaCorreo(EMail);
    reporte.AsignaAsunto(Asunto);
    reporte.AsignaMensaje(Mensaje);
    // Reads the key stored for this kind, or an empty one. The ISO slot writes back under the same
    // name, e.g. "ClaveISO_7" for kind 7.
    reporte.AsignaClaveISO(
        configuracion.Lee(SeccionConfig::General, QStringLiteral("ClaveISO_%1").arg(TipoReporte), QString()));

    const MessageCatalog& catalog = m_services.catalog;
    // Builds a report formula from two catalogue texts A and B: 'A ' + totext(PageNumber, 0) + ' B
    // ' + totext(TotalPageCount, 0).
    reporte.AsignaFormula(QStringLiteral("Paginas_N_de_N"),
                          u'\'' + catalog.text(Module, 4, 5) +
                              QStringLiteral(" ' + totext(PageNumber, 0) + ' ") + catalog.text(Module, 4, 6) +
                              QStringLiteral(" ' + totext(TotalPageCount, 0)"));

    // A fixed kind takes the caller's rows as table "dao", or an empty table when rsRepSel is
    // null. A catalogue kind gets its file and tables from its definition instead.
    if (esFijo(TipoReporte)) {
        reporte.AsignaNombreDatos(QStringLiteral("dao"));
        reporte.AgregaTabla(rsRepSel ? *rsRepSel : RecordSet(), QStringLiteral("dao"), 0);
        valoresFijos(TipoReporte, rsRepSel, Parametros);
    } else {
        valoresCatalogo(TipoReporte);
    }

    reporte.AsignaMuestraEncabezado(true);
    // Without automatic printing, the destination is the screen and the preview asks the user
    // where the report goes. With it, Impresion (1 to 3) decides without asking.
    reporte.AsignaDestino(ImpAutomatica ? Impresion : clsReporte::DestinoPantalla);
    reporte.AsignaVistaPrevia(!ImpAutomatica);
    reporte.AsignaMuestraPie(true);
    reporte.AsignaAvisaProblemas(true);
    // The hook runs after every setting above, so it can override any of them.
    if (m_prepara) m_prepara(reporte);
    return reporte.Ejecuta();
}

void clsDatosReporte::valoresFijos(int tipo, const RecordSet* datos, const QList<Value>& parametros)
{
    clsReporte& reporte = *m_reporte;
    // Positions outside Parametros give an empty Value, so a short list leaves later named values
    // empty instead of failing. Example: with two parameters, p(3) is Value().
    const auto p = [&](int posicion) {
        return posicion >= 1 && posicion <= parametros.size() ? parametros[posicion - 1] : Value();
    };
    // Read for every kind; only kind 12's file choice and kind 11's Estado formula depend on it
    // directly.
    const int parametro1 = int(p(1).toInt64());
    const QString archivo = archivoDeTipo(tipo, parametro1);
    // A kind without a file gets none here; cargaDiseno then throws ServiceError(2500).
    if (!archivo.isEmpty()) reporte.AsignaArchivo(QDir(m_services.state.folders.reports).filePath(archivo));

    switch (tipo) {
    case 5:
        // Kind 5 receives the same rows a second time, under the name "IMAGEN".
        reporte.AgregaTabla(datos ? *datos : RecordSet(), QStringLiteral("IMAGEN"), 0);
        break;
    case 7:
    case 8:
    case 15:
    case 17:
        reporte.FormatoFecha(QStringLiteral("dao.FECHA"), 1);
        break;
    case ReporteVencidos:
        reporte.FormatoFecha(QStringLiteral("dao.FECHA"), 1);
        reporte.FormatoFecha(QStringLiteral("dao.FECHA_LIMITE"), 1);
        break;
    case 11:
        reporte.AsignaFormula(QStringLiteral("Estado"), reportText(p(1)));
        reporte.FormatoFecha(QStringLiteral("dao.FECHA"), 1);
        reporte.FormatoFecha(QStringLiteral("dao.FECHA_LIMITE"), 1);
        break;
    default:
        break;
    }
    // Kind 12 with parametro1 other than 1 or 2 gets no named values; the print then stops on the
    // missing file.
    if (tipo == 12 && archivo.isEmpty()) return;
    for (const Nombrado& n : nombradosDe(tipo, parametro1)) {
        const Value valor = recortado(p(n.posicion), n.recorta);
        if (n.formula)
            reporte.AsignaFormula(QString::fromLatin1(n.nombre), reportText(valor));
        else
            reporte.AsignaParametro(QString::fromLatin1(n.nombre), valor);
    }
}

void clsDatosReporte::valoresCatalogo(int tipo)
{
    clsReporte& reporte = *m_reporte;
    clsCatalogoReportes catalogo(m_services.database);
    const QString carpeta = m_services.state.folders.reports;
    // Kept in m_definicion after this call, because m_clsReport_ObtieneDatosSeleccion later looks
    // through its rows for each table's query; the file and pick list come from row 0.
    m_definicion = catalogo.ObtenDefinicionReporte(tipo, carpeta);
    if (m_definicion.recordCount() == 0) return; // no file: the report object says so
    const auto campo = [&](const char* nombre) {
        return m_definicion.valueAt(0, m_definicion.fieldIndex(QString::fromLatin1(nombre)));
    };
    reporte.AsignaArchivo(QDir(carpeta).filePath(campo("NOMBREREPORTE").toString().trimmed()));
    const QString tablaSeleccion = campo("SEL_TABLA").toString().trimmed();
    // Without a selection table, no pick list is offered and every table is requested with an
    // empty filter.
    if (tablaSeleccion.isEmpty()) return;
    reporte.AsignaConSeleccion(true);
    QStringList columnas;
    // Up to three shown columns. A blank name skips its slot, so filling columns 1 and 3 gives two
    // shown columns. The widths come from the SEL_COLUMNA_WITH<n> fields.
    for (int i = 1; i <= 3; ++i) {
        const QString columna =
            campo(QStringLiteral("SEL_COLUMNA_DESCRIP%1").arg(i).toLatin1().constData()).toString().trimmed();
        if (columna.isEmpty()) continue;
        reporte.AgregaColumnaSeleccion(
            columna,
            int(campo(QStringLiteral("SEL_COLUMNA_WITH%1").arg(i).toLatin1().constData()).toInt64()));
        columnas.append(columna);
    }
    // Stored under "RepTablaSeleccion", the name eligeSeleccion looks for; the shown columns are
    // passed comma-joined, e.g. "CLAVE,NOMBRE".
    reporte.AgregaTabla(catalogo.ObtenTablaSeleccion(tablaSeleccion,
                                                     campo("SEL_COLUMNA_VALOR").toString().trimmed(),
                                                     columnas.join(u',')),
                        QStringLiteral("RepTablaSeleccion"), 0);
}

// Stores the key the user changed in the preview under m_tipo, the kind set at the start of
// sbImprimeRep.
void clsDatosReporte::m_clsReport_ClaveISO(const QString& Valor)
{
    clsSrvConfiguracion configuracion(m_services.database);
    configuracion.Escribe(SeccionConfig::General, QStringLiteral("ClaveISO_%1").arg(m_tipo), Valor);
    configuracion.Refresca();
}

// Every definition row whose TABLAREPORTE matches TableName, ignoring case, runs its query with
// the user's filter. The rows are added under the row's SUBREPORTE name, or under the table name
// when that is blank.
void clsDatosReporte::m_clsReport_ObtieneDatosSeleccion(const QString& TableName, const QString& Filtro)
{
    // Null outside sbImprimeRep, when no report is running.
    if (!m_reporte) return;
    const int tabla = m_definicion.fieldIndex(u"TABLAREPORTE");
    const auto texto = [&](int fila, const char* nombre) {
        return m_definicion.valueAt(fila, m_definicion.fieldIndex(QString::fromLatin1(nombre))).toString();
    };
    for (int fila = 0; fila < m_definicion.recordCount(); ++fila) {
        const QString nombre = m_definicion.valueAt(fila, tabla).toString().trimmed();
        if (nombre.compare(TableName, Qt::CaseInsensitive) != 0) continue;
        // IMAGEN_TTX tables read from the image database when one was given; otherwise from the
        // main database.
        Database& db =
            nombre.compare(QLatin1String("IMAGEN_TTX"), Qt::CaseInsensitive) == 0 && m_services.images
                ? *m_services.images
                : m_services.database;
        clsCatalogoReportes catalogo(db);
        m_reporte->AgregaTabla(
            catalogo.EjecutaConsultaReporte(texto(fila, "SENTENCIA_SQL"), texto(fila, "SENTENCIA_SQL_WHERE"),
                                            texto(fila, "SENTENCIA_SQL_SORT"), Filtro),
            texto(fila, "SUBREPORTE").trimmed().isEmpty() ? nombre : texto(fila, "SUBREPORTE").trimmed(), 0);
    }
}
