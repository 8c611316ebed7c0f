#pragma once
// frmClaveArchivo: asks the password of a file database named on the command line.
//
// A line of text naming the file and one password field; accepting hands the password back with
// password(). Nothing is kept once the dialog is gone. Shown through the Ui port.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class modErrYMsg;

class frmClaveArchivo : public QDialog
{
    Q_OBJECT
public:
    frmClaveArchivo(modErrYMsg& messages, const QString& path, QWidget* parent = nullptr);

    QString password() const;
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* okButton() const { return m_ok; }

private:
    QLineEdit* m_password;
    QPushButton* m_ok;
};
