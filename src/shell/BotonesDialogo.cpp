/*
 * Creates the Aceptar/Cancelar button box as a child of the dialog. Its captions are texts 2050
 * and 2051 of section 20, and its signals are wired to the dialog's accept and reject.
 */
#include "BotonesDialogo.h"

#include "modErrYMsg.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* botonesAceptarCancelar(QDialog& dialogo, const modErrYMsg& messages)
{
    // The dialog is the parent, so the box is deleted with the dialog.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    buttons->button(QDialogButtonBox::Ok)->setText(messages.text(2050, 20));
    buttons->button(QDialogButtonBox::Cancel)->setText(messages.text(2051, 20));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    return buttons;
}
