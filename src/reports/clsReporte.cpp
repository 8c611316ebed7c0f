/*
 * Runs one report that was set up through its Asigna… calls. Ejecuta loads and parses the layout
 * file, offers the pick list when one was requested, and raises ObtieneDatosSeleccion for each
 * layout table with a query so the handler can add its rows. The result then goes to the preview,
 * a printer, a PDF file or a mail message. Each paint builds its own copy of layout and data
 * through impresion(), with header and footer removed as the flags say, and a fresh
 * ReportRenderer. Problems from every paint are collected without repeats and shown together at
 * the end of Ejecuta.
 */
#include "clsReporte.h"

#include "AppFolders.h"
#include "MailUrl.h"
#include "MessageCatalog.h"
#include "PrivateFiles.h"
#include "ReportFiles.h"
#include "ReportPreviewDialog.h"
#include "ReportRenderer.h"
#include "ReportSelectionDialog.h"
#include "ServiceError.h"
#include "Ui.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUuid>

namespace {
constexpr int DiasCorreo = 7; // how long a mailed report is kept
constexpr int Module = MessageCatalog::ApplicationModule;
} // namespace

clsReporte::clsReporte(Ui& ui, const MessageCatalog& catalog, QObject* parent)
    : QObject(parent), m_ui(ui), m_catalog(catalog)
{
}

// The mode argument is not used; m_data keeps tables by name.
void clsReporte::AgregaTabla(const RecordSet& datos, const QString& nombre, int)
{
    m_data.addTable(nombre, datos);
}

void clsReporte::AgregaTabla(RecordSet&& datos, const QString& nombre, int)
{
    m_data.addTable(nombre, std::move(datos));
}

void clsReporte::AgregaColumnaSeleccion(const QString& columna, int ancho)
{
    m_columnasSeleccion.append({columna, ancho});
}

void clsReporte::FormatoFecha(const QString& campo, int modo)
{
    // Field names are stored trimmed and in lower case, so " dao.FECHA" and "dao.fecha" name the
    // same field.
    if (modo == 1)
        m_data.dateFields.insert(campo.trimmed().toLower());
    else
        m_data.dateFields.remove(campo.trimmed().toLower());
}

QString clsReporte::texto(int number) const
{
    return m_catalog.message(Module, number);
}

void clsReporte::cargaDiseno()
{
    // A blank file name stops with 2500; a name ReportFiles::locate cannot find, or a file that
    // will not open, stops with 2501 naming it. m_cargado lets impresion skip a second load.
    if (m_archivo.trimmed().isEmpty()) throw ServiceError(2500);
    const QString path = ReportFiles::locate(m_archivo);
    if (path.isEmpty()) throw ServiceError(2501, {m_archivo});
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw ServiceError(2501, {m_archivo});
    m_layout = ReportLayout::parse(QString::fromUtf8(file.readAll()), QFileInfo(m_archivo).fileName());
    m_cargado = true;
}

bool clsReporte::Ejecuta()
{
    // State from a previous run is cleared first, so problemas() and paginas() describe this run
    // only.
    m_resultado = false;
    m_problemas.clear();
    m_paginas = 0;
    cargaDiseno();

    QString filtro;
    // A cancelled pick list ends the run with false before any data is requested.
    if (m_conSeleccion && !eligeSeleccion(filtro)) return false;
    // The handler answers by calling AgregaTabla during the emit, so the rows are in m_data before
    // output starts.
    for (const ReportTable& table : m_layout.tables)
        if (!table.query.isEmpty()) emit ObtieneDatosSeleccion(table.query, filtro);

    // An e-mail address takes precedence over the preview and destination settings.
    m_resultado = m_correo.trimmed().isEmpty() ? salida() : enviaCorreo();
    avisaProblemas();
    return m_resultado;
}

bool clsReporte::eligeSeleccion(QString& filtro)
{
    const RecordSet* rows = m_data.table(QStringLiteral("RepTablaSeleccion"));
    if (!rows) return true; // nothing to pick from: the whole report
    ReportSelectionDialog dialog(m_catalog, m_layout.title, *rows, m_columnasSeleccion);
    if (m_ui.exec(dialog) != QDialog::Accepted) return false;
    filtro = dialog.condition();
    return true;
}

clsReporte::Impresion clsReporte::impresion()
{
    // Loads the layout when pinta or the preview is used without Ejecuta.
    if (!m_cargado) cargaDiseno();
    // Copies share the rows (ReportData holds them shared), so leaving the header out copies none.
    Impresion i{m_layout, m_data};
    if (!m_encabezado) {
        // The removed keys are the lower-case forms of "LogoTipo", "NombreCompañia" and
        // "Departamento".
        i.data.tables.remove(QStringLiteral("logotipo"));
        i.data.parameters.remove(QStringLiteral("nombrecompañia"));
        i.data.parameters.remove(QStringLiteral("departamento"));
    }
    // The footer formulas are blanked in this copy only; m_layout keeps them for later paints.
    if (!m_pie) i.layout.footerLeft = i.layout.footerCenter = i.layout.footerRight = ReportFormula();
    return i;
}

void clsReporte::anotaProblemas(const QStringList& problemas)
{
    // Keeps first-seen order and drops repeats, because the preview may paint the same page many
    // times.
    for (const QString& p : problemas)
        if (!m_problemas.contains(p)) m_problemas.append(p);
}

int clsReporte::pinta(QPagedPaintDevice& device)
{
    const Impresion i = impresion();
    ReportRenderer renderer(i.layout, i.data);
    renderer.setUpPage(device);
    m_paginas = renderer.render(device);
    anotaProblemas(renderer.problems());
    return m_paginas;
}

int clsReporte::cuentaPaginas(QPagedPaintDevice& device)
{
    const Impresion i = impresion();
    ReportRenderer renderer(i.layout, i.data);
    renderer.setUpPage(device);
    m_paginas = renderer.countPages(device);
    return m_paginas;
}

void clsReporte::pintaPagina(int numero, int paginas, QPagedPaintDevice& device, QPainter& painter)
{
    const Impresion i = impresion();
    ReportRenderer renderer(i.layout, i.data);
    renderer.paintPage(numero, paginas, device, painter);
    anotaProblemas(renderer.problems());
}

bool clsReporte::salida()
{
    // With the preview on, the user's choice decides and m_destino is ignored.
    if (m_vistaPrevia) {
        const PrintChoice choice = m_ui.choosePrintOutput(m_layout.title);
        switch (choice.target) {
        case PrintTarget::Cancel:
            return false;
        case PrintTarget::Preview:
            return vistaPrevia();
        case PrintTarget::Printer: {
            QPrinter own(QPrinter::HighResolution);
            // The session printer keeps what the user changes in the print dialog; the local one
            // lasts only for this print.
            QPrinter& printer = m_impresora ? *m_impresora : own;
            QPrintDialog dialog(&printer, QApplication::activeWindow());
            if (m_ui.exec(dialog) != QDialog::Accepted) return false;
            return imprime(printer);
        }
        case PrintTarget::PdfFile:
            escribePdf(choice.pdfPath);
            return true;
        }
        return false;
    }
    switch (m_destino) {
    case DestinoImpresora: {
        if (m_impresora) return imprime(*m_impresora);
        // With no session printer and no system default printer, printing stops with 2503.
        if (QPrinterInfo::defaultPrinter().isNull()) throw ServiceError(2503);
        QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
        return imprime(printer);
    }
    case DestinoPdf:
        // Destination 3 needs AsignaArchivoSalida; without it, 2504 is thrown with an empty path.
        if (m_archivoSalida.isEmpty()) throw ServiceError(2504, {QString()});
        escribePdf(m_archivoSalida);
        return true;
    default:
        // Destination 1 and any unknown value open the preview.
        return vistaPrevia();
    }
}

bool clsReporte::vistaPrevia()
{
    QPrinter own(QPrinter::HighResolution);
    QPrinter& printer = m_impresora ? *m_impresora : own;
    // The dialog paints through callbacks into this object, so problems from every page it draws
    // are collected. The function returns true once the dialog closes, whatever the user did in
    // it.
    ReportPreviewDialog dialog(
        m_ui, m_catalog, m_layout.title, m_data.isoKey, printer, [this](QPrinter& p) { pinta(p); },
        ReportPreviewDialog::Pages{[this](QPrinter& p) { return cuentaPaginas(p); },
                                   [this](int numero, int paginas, QPrinter& p, QPainter& painter) {
                                       pintaPagina(numero, paginas, p, painter);
                                   }},
        [this](const QString& path) { escribePdf(path); });
    // A new key goes into m_data at once, so pages painted afterwards show it; ClaveISO then
    // passes it on to be stored.
    connect(&dialog, &ReportPreviewDialog::isoKeyChanged, this, [this](const QString& key) {
        m_data.isoKey = key;
        emit ClaveISO(key);
    });
    m_ui.exec(dialog);
    return true;
}

bool clsReporte::imprime(QPrinter& printer)
{
    printer.setDocName(m_layout.title);
    // A paint that produced no pages is reported as 2503.
    if (pinta(printer) == 0) throw ServiceError(2503);
    return true;
}

void clsReporte::escribePdf(const QString& ruta)
{
    QPdfWriter writer(ruta);
    writer.setTitle(m_layout.title);
    writer.setCreator(MessageCatalog::applicationTitle() +
                      (m_version.isEmpty() ? QString() : u' ' + m_version));
    // The PDF is written at 600 dpi, independent of any printer set-up.
    writer.setResolution(600);
    if (pinta(writer) == 0) throw ServiceError(2504, {ruta});
}

QString clsReporte::carpetaCorreo(const AppFolders& folders)
{
    return QDir(folders.data).filePath(QStringLiteral("correo"));
}

bool clsReporte::enviaCorreo()
{
    // The name is the file's base name, "-", the first 8 characters of a random UUID, then ".pdf".
    // For example, "QZHCherr.rpt" gives "QZHCherr-1a2b3c4d.pdf", so repeated mailings do not
    // overwrite each other.
    const QString name = QFileInfo(m_archivo).completeBaseName() + u'-' +
                         QUuid::createUuid().toString(QUuid::WithoutBraces).left(8) + QStringLiteral(".pdf");
    const QString folder =
        m_carpetaCorreo.isEmpty() ? carpetaCorreo(AppFolders::standard()) : m_carpetaCorreo;
    PrivateFiles::makeFolder(folder);
    // Old files are removed before the new PDF is written, so the file just made is never removed
    // by this call.
    PrivateFiles::removeOlderThan(folder, DiasCorreo);
    const QString path = QDir(folder).filePath(name);
    escribePdf(path);
    PrivateFiles::restrict(path);
    // The body is the user's message, followed by a blank line when there is one, then a catalogue
    // text and the PDF's native path.
    const QString body = m_mensaje + (m_mensaje.isEmpty() ? QString() : QStringLiteral("\n\n")) +
                         m_catalog.text(Module, 25, 2529) + u' ' + QDir::toNativeSeparators(path);
    const auto url = MailUrl::build(m_correo, m_asunto, body);
    // MailUrl::build gives no URL for an address it cannot use; that stops with 2506 naming the
    // address.
    if (!url) throw ServiceError(2506, {m_correo});
    return m_ui.openUrl(*url);
}

void clsReporte::avisaProblemas()
{
    // Nothing is shown when there were no problems or the flag is off; in message 2505 the "<?>"
    // mark is replaced with the report's file name.
    if (m_problemas.isEmpty() || !m_avisaProblemas) return;
    m_ui.detailBox(MessageCatalog::applicationTitle(),
                   texto(2505).replace(QStringLiteral("<?>"), QFileInfo(m_archivo).fileName()), m_problemas);
}
