/*
 * Builds and runs the modal package chooser. The constructor lays out a combo box, a hidden notice
 * label and two buttons. inicia() either swaps the combo for the notice or fills it with a leading
 * -1 entry followed by the packages in description order. acepta() turns the current entry's data
 * into gCancelo and glngIDPaquete. abre() calls these in order for a request (construct, inicia,
 * run through the Ui port, copy the outcome back), so the list is only filled when inicia runs
 * before the dialog is shown.
 */
#include "frmSelecPaquete.h"

#include "PackageChooserRequest.h"
#include "RecordSet.h"
#include "Ui.h"
#include "clsSrvCatalogos.h"
#include "frmAltaCatalogo.h"
#include "modErrYMsg.h"
#include "modPermisos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Text and section numbers passed to modErrYMsg::text as (text, section). The group and module
// numbers are the ones passed to the permission check.
constexpr int SeccionHerramientas = 1;
constexpr int SeccionCatalogos = 3;
constexpr int SeccionResguardos = 9;
constexpr int TxtPaquetes = 8;
constexpr int TxtEligePaquete = 21;
constexpr int TxtSinPermiso = 61;
constexpr int GrupoCatalogos = 1;
constexpr int ModuloCatalogosAuxiliares = 3;

} // namespace

frmSelecPaquete::frmSelecPaquete(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmSelecPaquete"));
    const modErrYMsg& m = context.messages;
    setWindowTitle(frmAltaCatalogo::sinAmpersand(m.text(TxtPaquetes, SeccionCatalogos)));
    cboPaquete = new QComboBox(this);
    cboPaquete->setMinimumWidth(320);
    lblSinPermiso = new QLabel(m.text(TxtSinPermiso, 0), this);
    lblSinPermiso->setObjectName(QStringLiteral("picNoTienePermiso"));
    lblSinPermiso->setWordWrap(true);
    // Stays hidden unless inicia finds the user lacks the right, in which case it takes the
    // combo's place.
    lblSinPermiso->hide();
    cmdAceptar = new QPushButton(m.text(2354, SeccionHerramientas), this);
    cmdCancelar = new QPushButton(m.text(2356, SeccionHerramientas), this);
    // Enter in the dialog triggers Aceptar and so acepta().
    cmdAceptar->setDefault(true);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cboPaquete);
    layout->addWidget(lblSinPermiso);
    layout->addLayout(botones);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmSelecPaquete::acepta);
    // Cancelar leaves gCancelo at its initial true and glngIDPaquete at -1.
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSelecPaquete::inicia()
{
    m_context.messages.trap(QStringLiteral("frmSelecPaquete.Form_Load"), [&] {
        // Without the execution right, Aceptar is disabled and the combo is left empty and hidden,
        // so only Cancelar can close the dialog and the caller sees a cancel.
        if (!m_context.permisos.TienePermiso(GrupoCatalogos, ModuloCatalogosAuxiliares,
                                             modPermisos::Ejecucion, false)) {
            cboPaquete->hide();
            cmdAceptar->setEnabled(false);
            lblSinPermiso->show();
            return;
        }
        clsSrvCatalogos srv(m_context.database);
        RecordSet paquetes = srv.ObtenCatalogo(TipoCatalogo::Paquetes, 0);
        // The sort is set before moveFirst, so the loop below walks the rows in description order.
        paquetes.setSort(QStringLiteral("DESCRIPCION"));
        // Clearing first keeps a second call to inicia from duplicating the entries.
        cboPaquete->clear();
        // This entry carries -1 as its data, so accepting it reads as a cancel in acepta().
        cboPaquete->addItem(m_context.messages.text(TxtEligePaquete, SeccionResguardos), qint64(-1));
        // Each package adds its DESCRIPCION as the text and its ID_PAQUETE as qint64 data, which
        // acepta() reads back with toLongLong.
        for (paquetes.moveFirst(); !paquetes.isEof(); paquetes.moveNext())
            cboPaquete->addItem(paquetes.value(u"DESCRIPCION").toString(),
                                paquetes.value(u"ID_PAQUETE").toInt64());
        cboPaquete->setCurrentIndex(0);
    });
}

void frmSelecPaquete::abre(PackageChooserRequest& request)
{
    // The dialog lives on the stack for this call only; nothing outlives it but the values copied
    // into the request.
    frmSelecPaquete dialogo(request.context);
    dialogo.inicia();
    request.context.ui.exec(dialogo);
    request.cancelado = dialogo.gCancelo;
    request.idPaquete = dialogo.gCancelo ? -1 : dialogo.glngIDPaquete;
}

void frmSelecPaquete::acepta()
{
    // currentIndex is -1 when the combo is empty, for example when inicia returned early. Worked
    // case: choosing a package whose ID_PAQUETE is 5 gives glngIDPaquete 5, gCancelo false and
    // accept(); the first entry gives -1, gCancelo true and reject().
    const qint64 id = cboPaquete->currentIndex() < 0 ? -1 : cboPaquete->currentData().toLongLong();
    glngIDPaquete = id;
    gCancelo = id < 0;
    // Rejecting on -1 makes the dialog's result agree with gCancelo.
    if (gCancelo)
        reject();
    else
        accept();
}
