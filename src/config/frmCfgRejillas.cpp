/*
 * Builds one of the two grid dialogs from the list the caller passes in. For Apariencia the first
 * four values feed a check box, a two-item combo and two 0–9 spin boxes, and each value from the
 * fifth on gets a colour button; for Edicion every value is a colour. A picked colour is written
 * into gValores at once, but the four Apariencia controls are copied back only when Aceptar is
 * pressed, so gValores holds the whole result only after the dialog is accepted.
 */
#include "frmCfgRejillas.h"

#include "WindowsValues.h"
#include "modErrYMsg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int SeccionHerramientas = 1;
constexpr int SeccionCfgGeneral = 4;
constexpr int PrimerTextoRejilla = 2880; // captions of the 13 grid values, then the 4 editing colours

} // namespace

frmCfgRejillas::frmCfgRejillas(const ScreenContext& context, Tipo tipo, QList<quint32> valores,
                               QWidget* parent)
    : QDialog(parent), gValores(std::move(valores)), m_context(context), m_tipo(tipo)
{
    setObjectName(QStringLiteral("frmCfgRejillas"));
    const modErrYMsg& m = context.messages;
    auto t = [&](int n) { return m.text(n, SeccionCfgGeneral); };
    // The title text depends on the type; & mnemonic markers are removed so they don't show in the
    // title bar.
    setWindowTitle(t(tipo == Apariencia ? 2868 : 2869).remove(u'&'));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    if (tipo == Apariencia) {
        chkAlternar = new QCheckBox(t(PrimerTextoRejilla), this);
        // QList::value gives 0 for a position past the end, so a short list shows unchecked and
        // zeroed controls.
        chkAlternar->setChecked(gValores.value(0) != 0);
        form->addRow(chkAlternar);
        cboApariencia = new QComboBox(this);
        cboApariencia->addItem(t(2897), 0);
        cboApariencia->addItem(t(2898), 1);
        // Only 0 selects the first item; any other stored value shows as the second item and is
        // saved back as 1.
        cboApariencia->setCurrentIndex(gValores.value(1) == 0 ? 0 : 1);
        form->addRow(t(PrimerTextoRejilla + 1), cboApariencia);
        txtEstiloBorde = new QSpinBox(this);
        // QSpinBox clamps a stored value above 9 down to 9 when shown, and that clamped value is
        // what Aceptar saves.
        txtEstiloBorde->setRange(0, 9);
        txtEstiloBorde->setValue(int(gValores.value(2)));
        form->addRow(t(PrimerTextoRejilla + 2), txtEstiloBorde);
        txtEstiloLinea = new QSpinBox(this);
        txtEstiloLinea->setRange(0, 9);
        txtEstiloLinea->setValue(int(gValores.value(3)));
        form->addRow(t(PrimerTextoRejilla + 3), txtEstiloLinea);
    }
    // i walks the positions of the colour values in gValores, while indice is the button's 0-based
    // position among the colours; for Apariencia, gValores[4] is colour 0.
    for (int i = primerColor(); i < gValores.size(); ++i) {
        const int indice = int(cmdColores.size());
        auto* boton = new QPushButton(this);
        boton->setMinimumWidth(90);
        cmdColores.append(boton);
        // Apariencia captions are PrimerTextoRejilla + i (the colour at i = 4 takes 2884); Edicion
        // skips the 13 grid captions, so its colour 0 takes 2893.
        form->addRow(t(PrimerTextoRejilla + (tipo == Apariencia ? i : 13 + i)), boton);
        muestraColor(indice);
        connect(boton, &QPushButton::clicked, this, [this, indice] { eligeColor(indice); });
    }
    cmdAceptar = new QPushButton(m.text(2354, SeccionHerramientas), this);
    cmdCancelar = new QPushButton(m.text(2356, SeccionHerramientas), this);
    cmdAceptar->setDefault(true);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    layout->addLayout(botones);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        // Colours were already stored by eligeColor; only the four Apariencia controls are copied
        // here, into the positions the constructor read them from.
        if (m_tipo == Apariencia) {
            gValores[0] = chkAlternar->isChecked() ? 1 : 0;
            gValores[1] = quint32(cboApariencia->currentData().toInt());
            gValores[2] = quint32(txtEstiloBorde->value());
            gValores[3] = quint32(txtEstiloLinea->value());
        }
        accept();
    });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmCfgRejillas::muestraColor(int indice)
{
    // An invalid colour from the stored value leaves the button with no text and no style.
    const QColor color = WindowsValues::colorFromColorRef(gValores[primerColor() + indice], palette());
    cmdColores[indice]->setText(color.isValid() ? color.name().toUpper() : QString());
    // The text is white on dark colours (lightness below 128) and black otherwise, so the hex name
    // stays readable on its own background.
    cmdColores[indice]->setStyleSheet(color.isValid() ? QStringLiteral("background-color: %1; color: %2")
                                                            .arg(color.name(), color.lightness() < 128
                                                                                   ? QStringLiteral("white")
                                                                                   : QStringLiteral("black"))
                                                      : QString());
}

void frmCfgRejillas::eligeColor(int indice)
{
    const quint32 actual = gValores[primerColor() + indice];
    QColorDialog dialogo(WindowsValues::colorFromColorRef(actual, palette()), this);
    dialogo.setOption(QColorDialog::DontUseNativeDialog);
    // Cancelling leaves both gValores and the button unchanged.
    if (m_context.ui.exec(dialogo) != QDialog::Accepted) return;
    // The pick is stored as a COLORREF, so once a value is picked here it is a fixed colour and no
    // longer a system colour.
    gValores[primerColor() + indice] = WindowsValues::colorRefFromColor(dialogo.currentColor());
    muestraColor(indice);
}
