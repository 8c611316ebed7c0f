/*
 * Dialog for changing one tool's unit cost. The constructor builds the widgets. The caller then
 * fills ID_HERRAMIENTA, PRECIO and descripcion before calling inicia, which shows them. acepta
 * parses the typed text with the workstation's decimal separator and stores it through
 * clsSrvHerramientas. Only after a save succeeds does it update PRECIO, clear Cancelado and close.
 * Because Cancelado starts true, any close other than a successful accept reads as a cancel.
 */
#include "frmCambiaPrecio.h"

#include "AppState.h"
#include "CapturaTexto.h"
#include "clsSrvHerramientas.h"
#include "modErrYMsg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int Seccion = 8;
constexpr int MsgNoEsNumero = 2752;
} // namespace

frmCambiaPrecio::frmCambiaPrecio(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmCambiaPrecio"));
    setWindowTitle(context.messages.text(2780, Seccion));
    lblHerramienta = new QLabel(this);
    lblHerramienta->setWordWrap(true);
    txtPrecio = new QLineEdit(this);
    txtPrecio->setAlignment(Qt::AlignRight);
    cmdAceptar = new QPushButton(context.messages.text(2759, Seccion), this);
    cmdCancelar = new QPushButton(context.messages.text(2760, Seccion), this);
    // As the default button, Accept is the one Enter presses while the cost field has focus.
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { acepta(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        Cancelado = true;
        reject();
    });
    auto* form = new QFormLayout;
    form->addRow(context.messages.text(2781, Seccion), txtPrecio);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHerramienta);
    layout->addLayout(form);
    layout->addLayout(botones);
}

void frmCambiaPrecio::inicia()
{
    lblHerramienta->setText(descripcion);
    const int decimales = decimalesDeMascara(m_context.state.general.DecimalesMoneda);
    // The current cost is shown with at least two decimals, even when the money mask gives fewer.
    // For example, a mask with 0 decimals still shows 12.50.
    txtPrecio->setText(textoNumeroCapturado(PRECIO, qMax(decimales, 2), ObtenSeparadorDecimal()));
    // The text is selected so that typing replaces the old cost.
    txtPrecio->selectAll();
    txtPrecio->setFocus();
}

bool frmCambiaPrecio::acepta()
{
    bool hecho = false;
    // Any failure inside the trap leaves hecho false. The dialog then stays open with the typed
    // text.
    m_context.messages.trap(QStringLiteral("frmCambiaPrecio.acepta"), [&] {
        const std::optional<Decimal4> precio = leeNumeroCapturado(txtPrecio->text(), ObtenSeparadorDecimal());
        // For text that is not a number, the trimmed text goes into the message and focus returns
        // to the field.
        if (!precio) {
            m_context.messages.showMessage(MsgNoEsNumero, MsgStyle::Exclamation,
                                           {txtPrecio->text().trimmed()});
            txtPrecio->setFocus();
            return;
        }
        clsSrvHerramientas herramientas(m_context.database);
        // PRECIO and Cancelado change only after the service call returns. A refused cost
        // therefore leaves both as they were.
        herramientas.CambiaPrecio(ID_HERRAMIENTA, *precio);
        PRECIO = *precio;
        Cancelado = false;
        hecho = true;
    });
    if (hecho) accept();
    return hecho;
}
