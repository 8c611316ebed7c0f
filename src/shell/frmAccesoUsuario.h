#pragma once
// frmAccesoUsuario: the log-in dialog — the users of the database, a password, and the check.
//
// The list shows the users' names (from the users service); accepting checks the name and password with
// `check` (clsAccesoUsuario in the program). A wrong pair shows message 2180 — which says neither which
// one was wrong — clears the password and keeps the dialog up; cancelling rejects it. The user found is
// read with user() after the dialog was accepted. The password is not kept.

#include "clsAccesoUsuario.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class Ui;
class modErrYMsg;

class frmAccesoUsuario : public QDialog
{
    Q_OBJECT
public:
    using Check =
        std::function<std::optional<clsAccesoUsuario::Usuario>(const QString& name, const QString& password)>;

    // `mode` is kept for the callers that pass it (2: log-in of the program).
    frmAccesoUsuario(modErrYMsg& messages, Ui& ui, const QStringList& users, const QString& title, int mode,
                     Check check, QWidget* parent = nullptr);

    const std::optional<clsAccesoUsuario::Usuario>& user() const { return m_user; }
    int mode() const { return m_mode; }

    QComboBox* userBox() const { return m_users; }
    QLineEdit* passwordEdit() const { return m_password; }
    QPushButton* okButton() const { return m_ok; }

    void accept() override;

private:
    modErrYMsg& m_messages;
    Ui& m_ui;
    int m_mode;
    Check m_check;
    std::optional<clsAccesoUsuario::Usuario> m_user;
    QComboBox* m_users;
    QLineEdit* m_password;
    QPushButton* m_ok;
};
