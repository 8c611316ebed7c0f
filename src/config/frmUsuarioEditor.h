#pragma once
// frmUsuarioEditor: the small modal dialog in which the administrator adds or changes a user or a group,
// or anyone sets a new password.
//
// The caller sets the work (gTipo), the record (gIdActual, for changes and passwords) and, for a user's
// own password, gPropia (the current password is then asked and checked first); calls gReFormLoad() and
// runs it through the Ui port. The dialog saves with one service call and closes; a refusal (a weak
// password, a name taken, the last administrator) is shown, the cursor goes to the field, and the dialog
// stays open with what was typed. Afterwards g_HuboCambios tells whether something was saved and
// gIdActual names the record. No password is kept beyond the service call.

#include "ScreenContext.h"
#include "UsuariosClave.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmUsuarioEditor : public QDialog
{
    Q_OBJECT
public:
    enum Tipo
    {
        AgregaUsuario,
        ModificaUsuario,
        CambiaClave,
        AgregaGrupo,
        ModificaGrupo
    };

    frmUsuarioEditor(const ScreenContext& context, std::shared_ptr<const UsuariosClave> clave,
                     QWidget* parent = nullptr);

    Tipo gTipo = AgregaUsuario;
    qint64 gIdActual = 0;
    bool gPropia = false;
    bool g_HuboCambios = false;

    void gReFormLoad();

    // "Change my password", open to every user: the editor on the signed-in user's own password (the
    // current one asked first). Without users there is no password to change, and a message says so.
    static void abrePropia(const ScreenContext& context, QWidget* parent);

    QLineEdit* txtNombre;
    QLineEdit* txtClaveActual;
    QLineEdit* txtClave;
    QLineEdit* txtClaveRepetida;
    QLabel* lblReglaClave;
    QCheckBox* chkAdministrador;
    QComboBox* cboGrupo;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

private:
    void guarda();
    bool claveValida();
    bool esUsuario() const { return gTipo == AgregaUsuario || gTipo == ModificaUsuario; }

    ScreenContext m_context;
    std::shared_ptr<const UsuariosClave> m_clave;
    QList<QWidget*> m_filasNombre, m_filasClave, m_filasActual, m_filasGrupo;
};
