#pragma once
// frmClaveNueva: asks the password a file crib is to be encrypted with, twice.
//
// Used when a new file crib is made from the command line and when a plain file is given a password. The
// text states the minimum length (CambioClaveArchivo::LargoMinimo); accepting checks the length and that
// both fields agree, and stays open with a message otherwise. Nothing is kept once the dialog is gone.
// Shown through the Ui port.

#include <QDialog>

class QLineEdit;
class QPushButton;
class modErrYMsg;

class frmClaveNueva : public QDialog
{
    Q_OBJECT
public:
    frmClaveNueva(modErrYMsg& messages, const QString& path, QWidget* parent = nullptr);

    QString password() const;
    QLineEdit* passwordEdit() const { return m_password; }
    QLineEdit* confirmEdit() const { return m_confirm; }
    QPushButton* okButton() const { return m_ok; }

    void accept() override;

private:
    modErrYMsg& m_messages;
    QLineEdit* m_password;
    QLineEdit* m_confirm;
    QPushButton* m_ok;
};
