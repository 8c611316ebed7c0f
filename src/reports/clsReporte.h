#pragma once
// clsReporte: the report object — one report, set up operation by operation and run once by Ejecuta.
//
// The caller names the report file (AsignaArchivo), hands over data tables (AgregaTabla), parameters,
// formulas and date fields, and chooses the output: with a preview (AsignaVistaPrevia true) the user is
// asked through the Ui port where the report goes (preview window, printer or PDF file); without it the
// destination decides: 1 the preview window, 2 the default printer, 3 the PDF file of
// AsignaArchivoSalida. With an e-mail address the report is written to a PDF file in the temporary
// folder and a message to that address is started through the Ui port.
//
// Events: ClaveISO (the user changed the ISO key in the preview; the new key shows at once) and
// ObtieneDatosSeleccion (a table of a catalogue report needs its data: raised for each table of the
// file that names a `query`, with the user's pick list choice as a condition, or an empty one). The
// handler answers with AgregaTabla.
//
// Ejecuta throws ServiceError for what stops the report (no file 2500, file missing 2501, bad file 2502,
// no printer 2503, PDF not written 2504); formulas that fail print as the error mark and are listed to
// the user afterwards (message 2505) when the problems flag is on. Widgets are created only inside
// Ejecuta, on the GUI thread.

#include "RecordSet.h"
#include "ReportData.h"
#include "ReportLayout.h"

#include <QObject>
#include <QStringList>

class Database;
class MessageCatalog;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
struct AppFolders;
class Ui;

class clsReporte : public QObject
{
    Q_OBJECT
public:
    // Destinations when printing without preview.
    static constexpr int DestinoPantalla = 1;
    static constexpr int DestinoImpresora = 2;
    static constexpr int DestinoPdf = 3;

    clsReporte(Ui& ui, const MessageCatalog& catalog, QObject* parent = nullptr);

    void AsignaNombreDatos(const QString& nombre) { m_nombreDatos = nombre; }
    void AsignaArchivo(const QString& ruta) { m_archivo = ruta; }
    void AsignaVersion(const QString& version) { m_version = version; }
    void AsignaDestino(int destino) { m_destino = destino; }
    void AsignaAsunto(const QString& asunto) { m_asunto = asunto; }
    void AsignaMensaje(const QString& mensaje) { m_mensaje = mensaje; }
    void AsignaCorreo(const QString& correo) { m_correo = correo; }
    void AsignaConSeleccion(bool conSeleccion) { m_conSeleccion = conSeleccion; }
    // The three flags set before every report: the company header, the page footer, and telling the
    // user about formulas that could not be evaluated.
    void AsignaMuestraEncabezado(bool valor) { m_encabezado = valor; }
    void AsignaMuestraPie(bool valor) { m_pie = valor; }
    void AsignaAvisaProblemas(bool valor) { m_avisaProblemas = valor; }
    void AsignaConexion(Database* conexion) { m_conexion = conexion; }
    void AsignaVistaPrevia(bool vistaPrevia) { m_vistaPrevia = vistaPrevia; }
    // The session's printer (kept, not owned): printing and the preview use it and its set-up; null for
    // the system's default printer.
    void AsignaImpresora(QPrinter* impresora) { m_impresora = impresora; }
    // Where a report to be mailed is written: a folder of the user's alone, whose files older than 7 days
    // are removed on each mailing (the message names the file, so it must outlive the print). Empty: the
    // user's standard one.
    void AsignaCarpetaCorreo(const QString& carpeta) { m_carpetaCorreo = carpeta; }
    // The mail folder below the working folders: data/correo.
    static QString carpetaCorreo(const AppFolders& folders);
    void AsignaClaveISO(const QString& clave) { m_data.isoKey = clave; }
    // The PDF file written for destination 3.
    void AsignaArchivoSalida(const QString& ruta) { m_archivoSalida = ruta; }

    // The rows are copied once, when handed over (a temporary is moved); printing copies none.
    void AgregaTabla(const RecordSet& datos, const QString& nombre, int modo = 0);
    void AgregaTabla(RecordSet&& datos, const QString& nombre, int modo = 0);
    void AsignaParametro(const QString& nombre, const Value& valor) { m_data.setParameter(nombre, valor); }
    void AsignaFormula(const QString& nombre, const QString& formula) { m_data.setFormula(nombre, formula); }
    void AgregaColumnaSeleccion(const QString& columna, int ancho);
    // `modo` 1 shows the field (written "dao.FECHA") as a date; 0 takes that back.
    void FormatoFecha(const QString& campo, int modo);

    // Runs the report; returns true when it reached its output (false: the user cancelled).
    bool Ejecuta();
    bool Resultado() const { return m_resultado; }

    // What the last run left: its problems, its page count.
    const QStringList& problemas() const { return m_problemas; }
    int paginas() const { return m_paginas; }
    const QString& archivo() const { return m_archivo; }
    const QString& claveISO() const { return m_data.isoKey; }
    Database* conexion() const { return m_conexion; }

    // Paints the report loaded by the last Ejecuta (or by cargaDiseno) on `device`; returns the pages.
    int pinta(QPagedPaintDevice& device);
    // What the preview does: the pages the report takes on `device` (its page set-up applied), and page
    // `numero` of `paginas` alone, laid out for `device` and painted with `painter`.
    int cuentaPaginas(QPagedPaintDevice& device);
    void pintaPagina(int numero, int paginas, QPagedPaintDevice& device, QPainter& painter);
    // Reads and parses the report file; used by Ejecuta, public so a file can be checked alone.
    void cargaDiseno();
    const ReportLayout& diseno() const { return m_layout; }

signals:
    void ClaveISO(const QString& Valor);
    void ObtieneDatosSeleccion(const QString& TableName, const QString& Filtro);

private:
    // The layout and data one print uses: the header and footer left out as the flags say.
    struct Impresion
    {
        ReportLayout layout;
        ReportData data;
    };
    Impresion impresion();
    void anotaProblemas(const QStringList& problemas);
    bool eligeSeleccion(QString& filtro);
    bool salida();
    bool vistaPrevia();
    bool imprime(QPrinter& printer);
    void escribePdf(const QString& ruta);
    bool enviaCorreo();
    void avisaProblemas();
    QString texto(int number) const;

    Ui& m_ui;
    const MessageCatalog& m_catalog;
    QString m_nombreDatos = QStringLiteral("dao");
    QString m_archivo;
    QString m_version;
    int m_destino = DestinoPantalla;
    QString m_asunto;
    QString m_mensaje;
    QString m_correo;
    bool m_conSeleccion = false;
    bool m_encabezado = true;
    bool m_pie = true;
    bool m_avisaProblemas = true;
    Database* m_conexion = nullptr;
    bool m_vistaPrevia = true;
    QString m_archivoSalida;
    QList<std::pair<QString, int>> m_columnasSeleccion;

    ReportData m_data;
    ReportLayout m_layout;
    bool m_cargado = false;
    bool m_resultado = false;
    int m_paginas = 0;
    QStringList m_problemas;
    QPrinter* m_impresora = nullptr;
    QString m_carpetaCorreo;
};
