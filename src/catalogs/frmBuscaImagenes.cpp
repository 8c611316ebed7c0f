/*
 * Builds the picture-selection form: a read-only path box with a browse button, a description, a
 * two-item classification list and a fixed-size preview. The caller sets gClasificacionImagen and
 * gPermiteCambiarClasificacion, calls inicia() and then runs the dialog. examina() gets a path
 * from clsCDImage's open dialog and passes it to tomaArchivo(), which fills the path, a suggested
 * description and a thumbnail. acepta() checks the fields and the file through ReglasImagenes, and
 * only then writes the public result fields and accepts.
 */
#include "frmBuscaImagenes.h"

#include "ReglasImagenes.h"
#include "clsCDImage.h"
#include "frmAltaCatalogo.h"
#include "modErrYMsg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int SeccionHerramientas = 1;
constexpr int SeccionImagenes = 12;
constexpr int TxtAncha = 2;
constexpr int TxtHerramienta = 3;
constexpr int TxtDescripcion = 4;
constexpr int TxtArchivo = 2710;
constexpr int TxtExaminar = 2711;
constexpr int TxtClasificacion = 2712;
constexpr int TxtTitulo = 2713;
constexpr int MsgFaltanDatos = 508;
// Side, in pixels, of the square preview label.
constexpr int Vista = 160;

} // namespace

frmBuscaImagenes::frmBuscaImagenes(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmBuscaImagenes"));
    const modErrYMsg& m = context.messages;
    auto t = [&m](int n, int s) { return m.text(n, s); };
    setWindowTitle(t(TxtTitulo, SeccionImagenes));
    txtArchivo = new QLineEdit(this);
    // Read-only, so a path only arrives through browsing or tomaArchivo().
    txtArchivo->setReadOnly(true);
    cmdExaminar = new QPushButton(t(TxtExaminar, SeccionImagenes), this);
    txtDescripcion = new QLineEdit(this);
    txtDescripcion->setMaxLength(255);
    cboClasificacion = new QComboBox(this);
    // The item data, 1 or 2, is the classification value that acepta() reads back.
    cboClasificacion->addItem(t(TxtAncha, SeccionImagenes), 1);
    cboClasificacion->addItem(t(TxtHerramienta, SeccionImagenes), 2);
    picVistaPrevia = new QLabel(this);
    picVistaPrevia->setFrameShape(QFrame::StyledPanel);
    picVistaPrevia->setFixedSize(Vista, Vista);
    picVistaPrevia->setAlignment(Qt::AlignCenter);
    cmdAceptar = new QPushButton(t(2354, SeccionHerramientas), this);
    cmdCancelar = new QPushButton(t(2356, SeccionHerramientas), this);
    cmdAceptar->setDefault(true);

    auto* archivo = new QHBoxLayout;
    archivo->addWidget(txtArchivo, 1);
    archivo->addWidget(cmdExaminar);
    auto* form = new QFormLayout;
    form->addRow(t(TxtArchivo, SeccionImagenes), archivo);
    form->addRow(t(TxtDescripcion, SeccionImagenes), txtDescripcion);
    form->addRow(t(TxtClasificacion, SeccionImagenes), cboClasificacion);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addLayout(form, 1);
    cuerpo->addWidget(picVistaPrevia, 0, Qt::AlignTop);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cuerpo);
    layout->addLayout(botones);
    // Tab runs from browse through the description and the list to the two buttons.
    setTabOrder(cmdExaminar, txtDescripcion);
    setTabOrder(txtDescripcion, cboClasificacion);
    setTabOrder(cboClasificacion, cmdAceptar);
    setTabOrder(cmdAceptar, cmdCancelar);

    connect(cmdExaminar, &QPushButton::clicked, this, [this] {
        m_context.messages.trap(QStringLiteral("frmBuscaImagenes.cmdExaminar"), [&] { examina(); });
    });
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        m_context.messages.trap(QStringLiteral("frmBuscaImagenes.cmdAceptar"), [&] { acepta(); });
    });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmBuscaImagenes::inicia()
{
    // Only 1 selects the first item. Any other preset, such as 0 or 2, selects the second.
    cboClasificacion->setCurrentIndex(gClasificacionImagen == 1 ? 0 : 1);
    cboClasificacion->setEnabled(gPermiteCambiarClasificacion);
    cmdExaminar->setFocus();
}

void frmBuscaImagenes::examina()
{
    clsCDImage imagenes(m_context.ui);
    const QString ruta = imagenes.ShowOpenFileDialog();
    // An empty path, as from a cancelled file dialog, keeps the earlier choice untouched.
    if (!ruta.isEmpty()) tomaArchivo(ruta);
}

void frmBuscaImagenes::tomaArchivo(const QString& ruta)
{
    txtArchivo->setText(ruta);
    // Each file taken replaces the description with the suggestion for its name, even if the user
    // had typed one.
    txtDescripcion->setText(ReglasImagenes::descripcionDeArchivo(ruta));
    // Cleared first, so a file whose thumbnail fails does not show the previous file's picture.
    picVistaPrevia->setPixmap(QPixmap());
    // A file that cannot be drawn shows nothing here; accepting says why.
    try {
        // The thumbnail is sized to the label's contents rectangle, inside its frame.
        const QImage vista =
            clsCDImage(m_context.ui).CreateThumbNail(ruta, picVistaPrevia->contentsRect().size());
        picVistaPrevia->setPixmap(QPixmap::fromImage(vista));
    } catch (const std::exception&) {
    }
}

void frmBuscaImagenes::acepta()
{
    const modErrYMsg& m = m_context.messages;
    const QString descripcion = txtDescripcion->text().trimmed();
    // The file is tested first: when both are missing, message 508 names the file and focus goes
    // to the browse button. Otherwise it names the description and focuses that box.
    if (descripcion.isEmpty() || txtArchivo->text().isEmpty()) {
        const bool sinArchivo = txtArchivo->text().isEmpty();
        m_context.messages.showMessage(
            MsgFaltanDatos, MsgStyle::Exclamation,
            {sinArchivo ? m.text(TxtArchivo, SeccionImagenes) : m.text(TxtDescripcion, SeccionImagenes)});
        (sinArchivo ? static_cast<QWidget*>(cmdExaminar) : txtDescripcion)->setFocus();
        return;
    }
    const int clasificacion = cboClasificacion->currentData().toInt();
    // Message 0 means the file passed. Otherwise the message and its arguments are shown and the
    // dialog stays open.
    ReglasImagenes::Revision r = ReglasImagenes::revisaArchivo(txtArchivo->text(), clasificacion);
    if (r.mensaje != 0) {
        // When the check carries a cause, its description is added as the last message argument.
        if (r.causa) r.argumentos << m.describe(*r.causa);
        m_context.messages.showMessage(r.mensaje, MsgStyle::Exclamation, r.argumentos);
        return;
    }
    // Result fields change only on success. A cancel leaves gCanceloFrm true and the fields as
    // they were.
    gImagenArchivoConRuta = txtArchivo->text();
    gDescripcion = descripcion;
    gClasificacionImagen = clasificacion;
    gCanceloFrm = false;
    accept();
}
