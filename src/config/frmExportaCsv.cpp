/*
 * Lets the user pick a catalogue (tools or employees) and a file format, asks for a path through
 * the Ui port, and writes the rows ImportaCatalogo::Lista returns into that file. Each press of
 * Exportar runs exporta under the message module's trap, and the dialog closes only through
 * Cerrar, so several exports can be made in one session. Cell values are converted by column type
 * before ArchivoCsv writes a delimited text file or an .xlsx workbook, and the number of rows
 * written is reported at the end.
 */
#include "frmExportaCsv.h"

#include "ArchivoCsv.h"
#include "ImportaCatalogo.h"
#include "SettingText.h"
#include "modCfgAplicacion.h"
#include "modErrYMsg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int SeccionImportar = 17;
constexpr int MsgExportados = 2878;

} // namespace

frmExportaCsv::frmExportaCsv(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmExportaCsv"));
    const modErrYMsg& m = context.messages;
    auto t = [&](int n) { return m.text(n, SeccionImportar); };
    setWindowTitle(t(2870));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cboTipo = new QComboBox(this);
    // The combo data holds the enum value that exporta reads back through currentData, so the item
    // order can change without breaking the mapping.
    cboTipo->addItem(t(2852), int(ImportaCatalogo::Herramientas));
    cboTipo->addItem(t(2853), int(ImportaCatalogo::Empleados));
    form->addRow(t(2876), cboTipo);
    cboFormato = new QComboBox(this);
    cboFormato->addItem(t(2872), int(CsvPuntoYComa));
    cboFormato->addItem(t(2873), int(CsvComa));
    cboFormato->addItem(t(2874), int(Xlsx));
    form->addRow(t(2871), cboFormato);
    layout->addLayout(form);
    auto* nota = new QLabel(t(2877), this);
    nota->setWordWrap(true);
    layout->addWidget(nota);
    auto* botones = new QHBoxLayout;
    cmdExportar = new QPushButton(t(2875), this);
    cmdCerrar = new QPushButton(m.text(2873, 7), this);
    botones->addStretch(1);
    botones->addWidget(cmdExportar);
    botones->addWidget(cmdCerrar);
    layout->addLayout(botones);
    setMinimumWidth(420);
    connect(cmdExportar, &QPushButton::clicked, this, [this] {
        // Each export runs inside modErrYMsg::trap, tagged with the control's name.
        m_context.messages.trap(QStringLiteral("frmExportaCsv.cmdExportar"), [&] { exporta(); });
    });
    // Closing accepts the dialog; abre ignores the result.
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);
}

void frmExportaCsv::gReFormLoad()
{
    cboTipo->setFocus();
}

void frmExportaCsv::exporta()
{
    const auto tipo = static_cast<ImportaCatalogo::Tipo>(cboTipo->currentData().toInt());
    const auto formato = static_cast<Formato>(cboFormato->currentData().toInt());
    FileDialogRequest pide;
    pide.title = m_context.messages.text(2870, SeccionImportar);
    // A single filter matching the chosen format, so the save dialog offers only .xlsx or only
    // .csv.
    pide.filters = {
        formato == Xlsx
            ? FileFilter{m_context.messages.text(2874, SeccionImportar), QStringLiteral("*.xlsx")}
            : FileFilter{m_context.messages.text(2868, SeccionImportar), QStringLiteral("*.csv")}};
    // For example, employees in either CSV format suggest "empleados.csv"; the two CSV formats
    // share the .csv extension.
    pide.suggestedName = (tipo == ImportaCatalogo::Herramientas ? QStringLiteral("herramientas")
                                                                : QStringLiteral("empleados")) +
                         (formato == Xlsx ? QStringLiteral(".xlsx") : QStringLiteral(".csv"));
    const QString ruta = m_context.ui.chooseSaveFile(pide);
    // An empty path means the user cancelled the save dialog; nothing is queried or written.
    if (ruta.isEmpty()) return;

    // The filter the list screen keeps saved, when it is on (screen sections 1 tools, 2 employees).
    const int seccion = tipo == ImportaCatalogo::Herramientas ? 1 : 2;
    QString filtro;
    // FiltroActivo is read as text with "0" as its default, and toBool falls back to false; when
    // it is off, filtro stays empty and Lista gets no filter.
    if (SettingText::toBool(m_context.settings.read(seccion, QStringLiteral("FiltroActivo"),
                                                    QStringLiteral("0"), modCfgAplicacion::ScreenForm),
                            false))
        filtro = m_context.settings.read(seccion, QStringLiteral("FiltroActivoSql"), {},
                                         modCfgAplicacion::ScreenForm);

    // The busy cursor lasts until the function returns, so it covers the query, the conversion and
    // the write.
    BusyCursor busy(m_context.ui);
    const RecordSet lista = ImportaCatalogo(m_context.database, tipo).Lista(filtro);
    QStringList encabezado;
    // The header row is the list's column names, in column order.
    for (const Column& c : lista.columns())
        encabezado << c.name;
    QList<QVariantList> renglones;
    for (int r = 0; r < lista.recordCount(); ++r) {
        QVariantList fila;
        for (int c = 0; c < lista.columnCount(); ++c) {
            const Value& v = lista.valueAt(r, c);
            switch (lista.columns()[c].type) {
            case ColumnType::Decimal:
                // Decimals go out as doubles so the spreadsheet receives numbers; a null decimal
                // becomes an empty cell rather than 0.
                fila << (v.isNull() ? QVariant(QString()) : QVariant(v.toDecimal().toDouble()));
                break;
            case ColumnType::Boolean:
                // Booleans are written as the text Sí or No, not as true/false values.
                fila << (v.toBool() ? QStringLiteral("Sí") : QStringLiteral("No"));
                break;
            default:
                fila << v.toString();
            }
        }
        renglones << fila;
    }
    if (formato == Xlsx)
        ArchivoCsv::escribeXlsx(ruta, encabezado, renglones);
    else
        ArchivoCsv::escribeCsv(ruta, encabezado, renglones, formato == CsvPuntoYComa ? u';' : u',');
    // The placeholders are the number of data rows written (header not counted) and the path.
    m_context.messages.showMessage(MsgExportados, MsgStyle::Information,
                                   {QString::number(renglones.size()), ruta});
}

void frmExportaCsv::abre(const ScreenContext& context, QWidget* parent)
{
    // The dialog lives on the stack for the length of the modal exec call.
    frmExportaCsv d(context, parent);
    d.gReFormLoad();
    context.ui.exec(d);
}
