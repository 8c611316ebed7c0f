#pragma once
// The Aceptar and Cancelar buttons of the shell's small dialogs: the catalog's words on them, wired to the
// dialog's accept and reject (which a dialog may override to check what was typed first).

class QDialog;
class QDialogButtonBox;
class modErrYMsg;

QDialogButtonBox* botonesAceptarCancelar(QDialog& dialogo, const modErrYMsg& messages);
