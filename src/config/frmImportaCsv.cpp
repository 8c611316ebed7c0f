/*
 * Maps the columns of a delimited text file onto the fields of a tool or employee catalogue and
 * passes the rows to ImportaCatalogo. Loading a file fills m_tabla, a sample grid of up to eight
 * rows, and one column combo per field, each starting on a column proposed from the header names;
 * changing the catalogue rebuilds those combos. Revisar checks that every mandatory field has a
 * column, builds one Renglon per file row and lists what Revisa rejects. Importar runs the same
 * review, stops on any rejection, asks Yes/No about the new units and classifications the review
 * reports, then imports with a progress dialog the user can cancel.
 */
#include "frmImportaCsv.h"

#include "TextFold.h"
#include "modErrYMsg.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int SeccionImportar = 17;
constexpr int MsgFaltaColumna = 2870;
constexpr int MsgCreaCatalogos = 2875;
constexpr int MsgImportados = 2876;
constexpr int MsgHayRechazos = 2877;
// Number of file rows shown in grdMuestra; the whole file is still reviewed and imported.
constexpr int RenglonesMuestra = 8;

QString plano(QString texto)
{
    // Field names and column titles both pass through here, so they are compared in the same form;
    // underscores become spaces and simplified() trims the ends and squeezes inner runs of
    // whitespace to single spaces.
    texto = foldText(texto.trimmed());
    texto.replace(u'_', u' ');
    const QString con = QStringLiteral("ÁÉÍÓÚÜ"), sin = QStringLiteral("AEIOUU");
    // Only the capital accented vowels listed are replaced, one character for one.
    for (int i = 0; i < con.size(); ++i)
        texto.replace(con[i], sin[i]);
    return texto.simplified();
}

// Usual column titles of each field, already plain.
const QHash<QString, QStringList>& sinonimos()
{
    // Built once on first use and kept for the life of the program; fields without an entry match
    // only on their own name.
    static const QHash<QString, QStringList> s = {
        {QStringLiteral("CLAVE_HERRAMIENTA"), {QStringLiteral("CLAVE"), QStringLiteral("CODIGO")}},
        {QStringLiteral("CLAVE_FABRICANTE"),
         {QStringLiteral("CLAVE DEL FABRICANTE"), QStringLiteral("FABRICANTE")}},
        {QStringLiteral("DESCRIPCION"), {QStringLiteral("NOMBRE DE LA HERRAMIENTA")}},
        {QStringLiteral("PRECIO"), {QStringLiteral("COSTO"), QStringLiteral("COSTO UNITARIO")}},
        {QStringLiteral("SERIE"), {QStringLiteral("NUMERO DE SERIE"), QStringLiteral("CON SERIE")}},
        {QStringLiteral("LOCALIZACION"), {QStringLiteral("UBICACION")}},
        {QStringLiteral("TELEFONO_DIRECTO"), {QStringLiteral("TELEFONO")}},
        {QStringLiteral("EXTENCION"), {QStringLiteral("EXTENSION")}},
        {QStringLiteral("CORREO_ELECTRONICO"), {QStringLiteral("CORREO"), QStringLiteral("EMAIL")}},
    };
    return s;
}

QTableWidget* nuevaTabla(QWidget* parent)
{
    auto* t = new QTableWidget(parent);
    // Both grids are read-only and select whole rows; the last column stretches to fill the width.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

} // namespace

frmImportaCsv::frmImportaCsv(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmImportaCsv"));
    const modErrYMsg& m = context.messages;
    auto t = [&](int n) { return m.text(n, SeccionImportar); };
    setWindowTitle(t(2850));
    auto* layout = new QVBoxLayout(this);

    auto* arriba = new QHBoxLayout;
    cboTipo = new QComboBox(this);
    cboTipo->addItem(t(2852), int(ImportaCatalogo::Herramientas));
    cboTipo->addItem(t(2853), int(ImportaCatalogo::Empleados));
    auto* etiquetaTipo = new QLabel(t(2851), this);
    etiquetaTipo->setBuddy(cboTipo);
    cmdArchivo = new QPushButton(t(2854), this);
    lblArchivo = new QLabel(this);
    arriba->addWidget(etiquetaTipo);
    arriba->addWidget(cboTipo);
    arriba->addWidget(cmdArchivo);
    arriba->addWidget(lblArchivo, 1);
    layout->addLayout(arriba);

    auto* centro = new QHBoxLayout;
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(new QLabel(t(2864), this));
    grdMuestra = nuevaTabla(this);
    grdMuestra->setObjectName(QStringLiteral("grdMuestra"));
    izquierda->addWidget(grdMuestra, 1);
    centro->addLayout(izquierda, 3);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(new QLabel(t(2856), this));
    m_panelCampos = new QWidget(this);
    m_campos = new QFormLayout(m_panelCampos);
    m_campos->setContentsMargins(0, 0, 0, 0);
    derecha->addWidget(m_panelCampos);
    cboDecimal = new QComboBox(this);
    cboDecimal->addItem(QStringLiteral(","), QStringLiteral(","));
    cboDecimal->addItem(QStringLiteral("."), QStringLiteral("."));
    auto* filaDecimal = new QFormLayout;
    filaDecimal->addRow(t(2858), cboDecimal);
    derecha->addLayout(filaDecimal);
    derecha->addStretch(1);
    centro->addLayout(derecha, 2);
    layout->addLayout(centro, 2);

    grdRechazos = nuevaTabla(this);
    grdRechazos->setObjectName(QStringLiteral("grdRechazos"));
    // The three columns are row number, column name and error text, in the order muestraRechazos
    // fills them.
    grdRechazos->setColumnCount(3);
    grdRechazos->setHorizontalHeaderLabels({t(2861), t(2862), t(2863)});
    layout->addWidget(grdRechazos, 1);
    lblResumen = new QLabel(this);
    layout->addWidget(lblResumen);

    auto* botones = new QHBoxLayout;
    cmdRevisar = new QPushButton(t(2859), this);
    cmdImportar = new QPushButton(t(2860), this);
    cmdCerrar = new QPushButton(m.text(2873, 7), this);
    botones->addStretch(1);
    botones->addWidget(cmdRevisar);
    botones->addWidget(cmdImportar);
    botones->addWidget(cmdCerrar);
    layout->addLayout(botones);
    resize(900, 600);

    // Wraps a button handler so it runs inside modErrYMsg::trap with the given source name.
    auto trap = [this](const char* fuente, auto body) {
        return [this, fuente, body] { m_context.messages.trap(QString::fromLatin1(fuente), body); };
    };
    connect(cmdArchivo, &QPushButton::clicked, this,
            trap("frmImportaCsv.cmdArchivo", [this] { eligeArchivo(); }));
    // The review result is kept only long enough to fill the rejection grid.
    connect(cmdRevisar, &QPushButton::clicked, this, trap("frmImportaCsv.cmdRevisar", [this] {
                ImportaCatalogo::Resultado r;
                revisa(r);
            }));
    connect(cmdImportar, &QPushButton::clicked, this,
            trap("frmImportaCsv.cmdImportar", [this] { importa(); }));
    // A change of catalogue changes the field list, so the combos, proposals and old rejections
    // are rebuilt or cleared.
    connect(cboTipo, &QComboBox::currentIndexChanged, this, [this] { muestraCampos(); });
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);
}

void frmImportaCsv::gReFormLoad()
{
    // Builds the field combos before the first file; with no header each combo has only its "no
    // column" item.
    muestraCampos();
    cmdArchivo->setFocus();
}

ImportaCatalogo::Tipo frmImportaCsv::tipo() const
{
    return static_cast<ImportaCatalogo::Tipo>(cboTipo->currentData().toInt());
}

// Returns one column index per field, in the order of campos(tipo), or -1 when no header matches.
// A field matches its own name or any synonym, and the first matching column wins, so two fields
// can propose the same column. For example, a header that reads UBICACION at column 3 proposes 3
// for LOCALIZACION.
QList<int> frmImportaCsv::propuesta(ImportaCatalogo::Tipo tipo, const QStringList& encabezado)
{
    QList<int> indices;
    for (const QString& campo : ImportaCatalogo::campos(tipo)) {
        QStringList nombres = {plano(campo)};
        for (const QString& s : sinonimos().value(campo))
            nombres << s;
        int indice = -1;
        for (int c = 0; c < encabezado.size() && indice < 0; ++c) {
            if (nombres.contains(plano(encabezado[c]))) indice = c;
        }
        indices << indice;
    }
    return indices;
}

void frmImportaCsv::muestraCampos()
{
    // removeRow also deletes the row's label and combo, so the old combos must be dropped from
    // cboColumnas as well.
    while (m_campos->rowCount() > 0)
        m_campos->removeRow(0);
    cboColumnas.clear();
    const QStringList campos = ImportaCatalogo::campos(tipo());
    const QStringList obligatorios = ImportaCatalogo::camposObligatorios(tipo());
    const QList<int> propuestas = propuesta(tipo(), m_tabla.encabezado);
    for (int i = 0; i < campos.size(); ++i) {
        auto* lista = new QComboBox(m_panelCampos);
        // Item 0 means no column, with data -1; header column c sits at item c + 1 with data c.
        lista->addItem(m_context.messages.text(2857, SeccionImportar), -1);
        for (int c = 0; c < m_tabla.encabezado.size(); ++c)
            lista->addItem(m_tabla.encabezado[c], c);
        // The +1 turns a proposal of -1 into item 0 and column c into item c + 1.
        lista->setCurrentIndex(propuestas[i] + 1);
        // cboColumnas[i] always belongs to campos[i]; renglones relies on this order.
        cboColumnas << lista;
        // Mandatory fields are marked with " *".
        m_campos->addRow(campos[i] + (obligatorios.contains(campos[i]) ? QStringLiteral(" *") : QString()),
                         lista);
    }
    // Any earlier review was made with a different mapping, so its rejections and summary are
    // cleared.
    grdRechazos->setRowCount(0);
    lblResumen->clear();
    ajustaBotones();
}

void frmImportaCsv::eligeArchivo()
{
    FileDialogRequest pide;
    pide.title = m_context.messages.text(2850, SeccionImportar);
    pide.filters = {{m_context.messages.text(2868, SeccionImportar), QStringLiteral("*.csv *.CSV *.txt")}};
    const QString ruta = m_context.ui.chooseOpenFile(pide);
    // An empty path means the user cancelled; the current file stays loaded.
    if (!ruta.isEmpty()) cargaArchivo(ruta);
}

void frmImportaCsv::cargaArchivo(const QString& ruta)
{
    // The table is cleared before the read, and m_hayArchivo becomes true only after lee returns.
    m_hayArchivo = false;
    m_tabla = {};
    {
        BusyCursor busy(m_context.ui);
        m_tabla = ArchivoCsv::lee(ruta);
    }
    m_hayArchivo = true;
    // The placeholders are the file name, the detected encoding, the separator (a tab is shown as
    // "Tab") and the number of data rows.
    lblArchivo->setText(modErrYMsg::fillPlaceholders(
        m_context.messages.text(2855, SeccionImportar),
        {QFileInfo(ruta).fileName(), m_tabla.codificacion,
         m_tabla.separador == u'\t' ? QStringLiteral("Tab") : QString(m_tabla.separador),
         QString::number(m_tabla.renglones.size())}));
    // The detected decimal mark sets the starting choice: ',' selects item 0 and any other mark
    // selects '.'.
    cboDecimal->setCurrentIndex(m_tabla.decimal == u',' ? 0 : 1);
    muestraArchivo();
    // This runs after m_tabla is filled so the proposals come from the new header.
    muestraCampos();
}

void frmImportaCsv::muestraArchivo()
{
    // clear() removes both the items and the header labels left from the last file.
    grdMuestra->clear();
    grdMuestra->setColumnCount(int(m_tabla.encabezado.size()));
    grdMuestra->setHorizontalHeaderLabels(m_tabla.encabezado);
    const int filas = int(std::min<qsizetype>(RenglonesMuestra, m_tabla.renglones.size()));
    grdMuestra->setRowCount(filas);
    for (int r = 0; r < filas; ++r) {
        // Cells beyond the header's column count are not shown, and a short row leaves its last
        // cells blank.
        for (int c = 0; c < m_tabla.renglones[r].size() && c < m_tabla.encabezado.size(); ++c)
            grdMuestra->setItem(r, c, new QTableWidgetItem(m_tabla.renglones[r][c]));
    }
}

void frmImportaCsv::ajustaBotones()
{
    // Reviewing and importing need a loaded file.
    cmdRevisar->setEnabled(m_hayArchivo);
    cmdImportar->setEnabled(m_hayArchivo);
}

bool frmImportaCsv::renglones(QList<ImportaCatalogo::Renglon>& salida)
{
    const QStringList campos = ImportaCatalogo::campos(tipo());
    // Every mandatory field must have a column; the first one without a column is named in a
    // message, gets the focus, and nothing is built.
    for (const QString& obligatorio : ImportaCatalogo::camposObligatorios(tipo())) {
        // This relies on each mandatory field also being listed in campos.
        QComboBox* lista = cboColumnas[campos.indexOf(obligatorio)];
        if (lista->currentData().toInt() < 0) {
            m_context.messages.showMessage(MsgFaltaColumna, MsgStyle::Exclamation, {obligatorio});
            lista->setFocus();
            return false;
        }
    }
    salida.clear();
    for (int r = 0; r < m_tabla.renglones.size(); ++r) {
        ImportaCatalogo::Renglon renglon;
        // The file's own row number for this row, read by position; value() gives 0 when there is
        // none.
        renglon.numero = m_tabla.numeros.value(r);
        for (int i = 0; i < campos.size(); ++i) {
            const int columna = cboColumnas[i]->currentData().toInt();
            // Only fields with a column go into the map; a row shorter than the chosen column
            // gives an empty string. For example, a field on column 5 of a 4-cell row gets "".
            if (columna >= 0) renglon.campos.insert(campos[i], m_tabla.renglones[r].value(columna));
        }
        salida << renglon;
    }
    return true;
}

bool frmImportaCsv::revisa(ImportaCatalogo::Resultado& resultado)
{
    QList<ImportaCatalogo::Renglon> filas;
    // Returns false only when a mandatory field has no column; rejected rows still count as a
    // finished review.
    if (!renglones(filas)) return false;
    {
        BusyCursor busy(m_context.ui);
        // The decimal mark passed is the first character of the chosen item's data, ',' or '.'.
        resultado = ImportaCatalogo(m_context.database, tipo(), cboDecimal->currentData().toString().front())
                        .Revisa(filas);
    }
    muestraRechazos(resultado);
    return true;
}

void frmImportaCsv::muestraRechazos(const ImportaCatalogo::Resultado& resultado)
{
    grdRechazos->setRowCount(int(resultado.rechazos.size()));
    for (int i = 0; i < resultado.rechazos.size(); ++i) {
        const auto& r = resultado.rechazos[i];
        grdRechazos->setItem(i, 0, new QTableWidgetItem(QString::number(r.renglon)));
        grdRechazos->setItem(i, 1, new QTableWidgetItem(r.columna));
        grdRechazos->setItem(i, 2, new QTableWidgetItem(m_context.messages.describe(r.error)));
    }
    grdRechazos->resizeColumnsToContents();
    const qsizetype rechazados = resultado.rechazos.size();
    // The first number is total rows minus rejections, the second is the rejections; for example,
    // 120 rows with 3 rejections gives 117 and 3.
    lblResumen->setText(modErrYMsg::fillPlaceholders(
        m_context.messages.text(2865, SeccionImportar),
        {QString::number(m_tabla.renglones.size() - rechazados), QString::number(rechazados)}));
}

void frmImportaCsv::importa()
{
    ImportaCatalogo::Resultado revision;
    // The full review runs first, so nothing is written unless every row passes.
    if (!revisa(revision)) return;
    if (!revision.rechazos.isEmpty()) {
        m_context.messages.showMessage(MsgHayRechazos, MsgStyle::Exclamation,
                                       {QString::number(revision.rechazos.size())});
        grdRechazos->setFocus();
        return;
    }
    const QStringList nuevos = revision.unidadesNuevas + revision.clasificacionesNuevas;
    // New units and classifications are listed together; any answer other than Yes stops the
    // import before any row is written.
    if (!nuevos.isEmpty() &&
        m_context.messages.showMessage(MsgCreaCatalogos, MsgStyle::YesNo,
                                       {nuevos.join(QStringLiteral(", "))}) != MsgButton::Yes)
        return;
    QList<ImportaCatalogo::Renglon> filas;
    // Rebuilds the same rows the review used; the mapping was checked just above, so the result is
    // not tested again.
    renglones(filas);
    QProgressDialog avance(m_context.messages.text(2866, SeccionImportar),
                           m_context.messages.text(2867, SeccionImportar), 0, int(filas.size()), this);
    avance.setWindowModality(Qt::WindowModal);
    // The progress dialog appears only when the import takes longer than 500 ms.
    avance.setMinimumDuration(500);
    ImportaCatalogo::Resultado resultado;
    {
        BusyCursor busy(m_context.ui);
        resultado = ImportaCatalogo(m_context.database, tipo(), cboDecimal->currentData().toString().front())
                        .Importa(filas, [&](int hechos, int) {
                            avance.setValue(hechos);
                            // After each step the callback returns whether the user has not yet
                            // pressed cancel, and Importa receives that answer.
                            return !avance.wasCanceled();
                        });
    }
    muestraRechazos(resultado);
    // Rejections found while importing are shown in the grid and the success message is skipped.
    if (!resultado.rechazos.isEmpty()) {
        m_context.messages.showMessage(MsgHayRechazos, MsgStyle::Exclamation,
                                       {QString::number(resultado.rechazos.size())});
        return;
    }
    m_context.messages.showMessage(MsgImportados, MsgStyle::Information,
                                   {QString::number(resultado.importados)});
}

void frmImportaCsv::abre(const ScreenContext& context, QWidget* parent)
{
    frmImportaCsv d(context, parent);
    // Builds the field combos and focuses the file button before the modal loop starts.
    d.gReFormLoad();
    context.ui.exec(d);
}
