/*
 * One dialog serves five edits chosen by gTipo: adding or modifying a user, changing a password,
 * and adding or modifying a group. gTipo, gIdActual and gPropia must be set before gReFormLoad.
 * gReFormLoad shows only the rows that apply, fills the group list and, when editing, loads the
 * record whose id is gIdActual. guarda checks the input, calls the matching clsSrvUsuarios method,
 * sets g_HuboCambios and accepts. When the service refuses, the focus goes to the field that its
 * message number points to.
 */
#include "frmUsuarioEditor.h"

#include "AppState.h"
#include "ReglasUsuarios.h"
#include "ServiceError.h"
#include "clsAccesoUsuario.h"
#include "clsSrvUsuarios.h"
#include "modErrYMsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int SeccionHerramientas = 1;
constexpr int SeccionConfig = 7;
constexpr int MsgFaltanDatos = 508;
constexpr int MsgClaveActual = 2857;
constexpr int MsgSinUsuarios = 2879;

// Every password field is masked and limited to 128 characters.
QLineEdit* campoClave(QWidget* parent)
{
    auto* campo = new QLineEdit(parent);
    campo->setEchoMode(QLineEdit::Password);
    campo->setMaxLength(128);
    return campo;
}

} // namespace

void frmUsuarioEditor::abrePropia(const ScreenContext& context, QWidget* parent)
{
    // Without users everyone works as the administrator, who has no password of his own.
    if (context.state.userId <= 0) {
        context.messages.showMessage(MsgSinUsuarios, 64);
        return;
    }
    frmUsuarioEditor editor(context, UsuariosClave::predeterminada(), parent);
    editor.gTipo = CambiaClave;
    editor.gIdActual = context.state.userId;
    // Own-password mode shows the current-password row and checks it before saving.
    editor.gPropia = true;
    editor.gReFormLoad();
    context.ui.exec(editor);
}

frmUsuarioEditor::frmUsuarioEditor(const ScreenContext& context, std::shared_ptr<const UsuariosClave> clave,
                                   QWidget* parent)
    : QDialog(parent), m_context(context), m_clave(std::move(clave))
{
    setObjectName(QStringLiteral("frmUsuarioEditor"));
    const modErrYMsg& m = context.messages;
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Adds a labelled row and records the label and its field in a group list, so gReFormLoad can
    // show or hide them together.
    auto fila = [&](int texto, QWidget* campo, QList<QWidget*>& grupo) {
        auto* etiqueta = new QLabel(m.text(texto, SeccionConfig), this);
        etiqueta->setBuddy(campo);
        form->addRow(etiqueta, campo);
        grupo << etiqueta << campo;
    };
    txtNombre = new QLineEdit(this);
    txtNombre->setMaxLength(50);
    fila(2863, txtNombre, m_filasNombre);
    txtClaveActual = campoClave(this);
    fila(2888, txtClaveActual, m_filasActual);
    txtClave = campoClave(this);
    fila(2874, txtClave, m_filasClave);
    txtClaveRepetida = campoClave(this);
    fila(2875, txtClaveRepetida, m_filasClave);
    lblReglaClave = new QLabel(m.text(2876, SeccionConfig), this);
    lblReglaClave->setWordWrap(true);
    form->addRow(lblReglaClave);
    // The rule text belongs to the password group, so it hides with the password fields.
    m_filasClave << lblReglaClave;
    chkAdministrador = new QCheckBox(m.text(2865, SeccionConfig), this);
    form->addRow(chkAdministrador);
    cboGrupo = new QComboBox(this);
    fila(2864, cboGrupo, m_filasGrupo);

    cmdAceptar = new QPushButton(m.text(2354, SeccionHerramientas), this);
    cmdCancelar = new QPushButton(m.text(2356, SeccionHerramientas), this);
    cmdAceptar->setDefault(true);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    layout->addLayout(botones);
    setMinimumWidth(380);

    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        m_context.messages.trap(QStringLiteral("frmUsuarioEditor.cmdAceptar"), [&] { guarda(); });
    });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmUsuarioEditor::gReFormLoad()
{
    m_context.messages.trap(QStringLiteral("frmUsuarioEditor.Form_Load"), [&] {
        // Cleared on each load, so it reports only changes saved in this run.
        g_HuboCambios = false;
        const modErrYMsg& m = m_context.messages;
        // A password is entered only when adding a user or changing a password.
        const bool clave = gTipo == AgregaUsuario || gTipo == CambiaClave;
        for (QWidget* w : std::as_const(m_filasNombre))
            w->setVisible(gTipo != CambiaClave);
        for (QWidget* w : std::as_const(m_filasClave))
            w->setVisible(clave);
        // The current password is asked only when users change their own.
        for (QWidget* w : std::as_const(m_filasActual))
            w->setVisible(gTipo == CambiaClave && gPropia);
        for (QWidget* w : std::as_const(m_filasGrupo))
            w->setVisible(esUsuario());
        chkAdministrador->setVisible(gTipo != CambiaClave);
        // Group kinds label the name row with text 6 of section 1, the others with text 2863 of
        // section 7.
        const int nombre = gTipo == AgregaGrupo || gTipo == ModificaGrupo ? 6 : 2863;
        // first() is the name row's label, because fila appends the label before its field.
        qobject_cast<QLabel*>(m_filasNombre.first())
            ->setText(nombre == 6 ? m.text(6, SeccionHerramientas) : m.text(2863, SeccionConfig));

        clsSrvUsuarios srv(m_context.database, m_clave);
        cboGrupo->clear();
        // The first entry carries an invalid QVariant, which guarda turns into no group.
        cboGrupo->addItem(m.text(2877, SeccionConfig), QVariant());
        RecordSet grupos = srv.ObtenGrupos();
        for (grupos.moveFirst(); !grupos.isEof(); grupos.moveNext())
            cboGrupo->addItem(grupos.value(u"DESCRIPCION").toString(),
                              grupos.value(u"ID_GRUPO_USUARIO").toInt64());

        // gTipo indexes this array directly, so it must be between 0 and 4.
        const int titulo[] = {2867, 2868, 2872, 2867, 2868};
        const QString que =
            esUsuario() || gTipo == CambiaClave ? m.text(2861, SeccionConfig) : m.text(2891, SeccionConfig);
        setWindowTitle(m.text(titulo[gTipo], SeccionConfig).remove(u'&') + QStringLiteral(" - ") + que);

        // Every row is scanned for gIdActual; if none matches, the fields stay empty.
        if (gTipo == ModificaUsuario || gTipo == CambiaClave) {
            RecordSet usuarios = srv.ObtenUsuarios();
            for (usuarios.moveFirst(); !usuarios.isEof(); usuarios.moveNext()) {
                if (usuarios.value(u"ID_USUARIO").toInt64() != gIdActual) continue;
                txtNombre->setText(usuarios.value(u"NOMBRE").toString());
                chkAdministrador->setChecked(usuarios.value(u"ADMINISTRADOR").toBool());
                const Value grupo = usuarios.value(u"ID_GRUPO_USUARIO");
                // A null group selects the none entry; findData gives -1 for a group not listed,
                // which leaves nothing selected.
                cboGrupo->setCurrentIndex(grupo.isNull() ? 0 : cboGrupo->findData(grupo.toInt64()));
                if (gTipo == CambiaClave)
                    setWindowTitle(windowTitle() + QStringLiteral(": ") + txtNombre->text());
            }
        } else if (gTipo == ModificaGrupo) {
            RecordSet grupo = srv.ObtenGrupos();
            for (grupo.moveFirst(); !grupo.isEof(); grupo.moveNext()) {
                if (grupo.value(u"ID_GRUPO_USUARIO").toInt64() != gIdActual) continue;
                txtNombre->setText(grupo.value(u"DESCRIPCION").toString());
                chkAdministrador->setChecked(grupo.value(u"ADMINISTRADOR").toBool());
            }
        }
        (gTipo == CambiaClave ? (gPropia ? txtClaveActual : txtClave) : txtNombre)->setFocus();
        // Shrinks the dialog to the rows left visible.
        adjustSize();
    });
}

bool frmUsuarioEditor::claveValida()
{
    if (gTipo == CambiaClave && gPropia) {
        // Checked as at log-in, so a workstation left open cannot have its password changed.
        if (!clsAccesoUsuario(m_context.database, m_clave)
                 .ValidaUsuario(txtNombre->text(), txtClaveActual->text())) {
            m_context.messages.showMessage(MsgClaveActual, MsgStyle::Exclamation);
            txtClaveActual->selectAll();
            txtClaveActual->setFocus();
            return false;
        }
    }
    // 0 means the password passes; any other value is the number of the message to show.
    const int regla = ReglasUsuarios::validaClave(txtClave->text(), txtClaveRepetida->text());
    if (regla == 0) return true;
    m_context.messages.showMessage(regla, MsgStyle::Exclamation);
    // Message 2850 sends the focus to the repeated field, any other number to the new password.
    QLineEdit* campo = regla == 2850 ? txtClaveRepetida : txtClave;
    campo->selectAll();
    campo->setFocus();
    return false;
}

void frmUsuarioEditor::guarda()
{
    // A name is required in every kind except a password change.
    if (gTipo != CambiaClave && txtNombre->text().trimmed().isEmpty()) {
        m_context.messages.showMessage(MsgFaltanDatos, MsgStyle::Exclamation);
        txtNombre->setFocus();
        return;
    }
    if ((gTipo == AgregaUsuario || gTipo == CambiaClave) && !claveValida()) return;
    // An invalid item value (the none entry) becomes nullopt, meaning no group.
    const QVariant dato = cboGrupo->currentData();
    const std::optional<qint64> grupo =
        dato.isValid() ? std::optional<qint64>(dato.toLongLong()) : std::nullopt;
    clsSrvUsuarios srv(m_context.database, m_clave);
    try {
        // Inside the try, so the busy cursor ends during unwinding, before the error is reported.
        BusyCursor busy(m_context.ui);
        switch (gTipo) {
        case AgregaUsuario:
            // The adding kinds store the new id in gIdActual, where the caller can read it.
            gIdActual =
                srv.AgregaUsuario(txtNombre->text(), txtClave->text(), chkAdministrador->isChecked(), grupo);
            break;
        case ModificaUsuario:
            srv.ModificaUsuario(gIdActual, txtNombre->text(), chkAdministrador->isChecked(), grupo);
            break;
        case CambiaClave:
            srv.CambiaClave(gIdActual, txtClave->text());
            break;
        case AgregaGrupo:
            gIdActual = srv.AgregaGrupo(txtNombre->text(), chkAdministrador->isChecked());
            break;
        case ModificaGrupo:
            srv.ModificaGrupo(gIdActual, txtNombre->text(), chkAdministrador->isChecked());
            break;
        }
    } catch (const ServiceError& e) {
        m_context.messages.reportError(e, QStringLiteral("frmUsuarioEditor.Guarda"));
        const int n = e.messageNumber();
        QWidget* campo = chkAdministrador;
        // Name-related refusals focus the name and 2168 focuses the password; any other number
        // focuses the administrator box.
        if (n == 2165 || n == 2166 || n == 2167 || n == 2176) campo = txtNombre;
        if (n == 2168) campo = txtClave;
        campo->setFocus();
        return;
    }
    // The passwords are cleared from the fields before the dialog closes.
    txtClaveActual->clear();
    txtClave->clear();
    txtClaveRepetida->clear();
    g_HuboCambios = true;
    accept();
}
