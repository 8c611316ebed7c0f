/*
 * Dialog that chooses a second database to link with the current one. The fields describe either a
 * file or a server connection. busca asks clsSrvLigas for that database's unique key, and only a
 * key read since the last change of the fields enables accept. cambioDatos is the single reset
 * point: any change of kind, or typing in a connection field, clears the key and disables accept.
 * acepta passes the chosen connection, this database's record g_ConexionUdt, the state's link key
 * and the description to AsignaConexionPropia, then closes with g_HuboCambios set.
 */
#include "frmCambiosLigaQZ.h"

#include "AppState.h"
#include "clsSrvLigas.h"
#include "modErrYMsg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int SeccionHerramientas = 1;
constexpr int SeccionLigas = 11;
constexpr int MsgSinClaveUnica = 584;

} // namespace

frmCambiosLigaQZ::frmCambiosLigaQZ(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmCambiosLigaQZ"));
    const modErrYMsg& m = context.messages;
    // The dialog's own texts come from the links section; the button captions below come from the
    // tools section.
    auto t = [&](int n) { return m.text(n, SeccionLigas); };
    setWindowTitle(t(2851));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cboTipo = new QComboBox(this);
    // The file entry carries ConnectionInfo::FileDatabase and the server entry carries 1;
    // conexionElegida and cambioDatos read this data, not the index.
    cboTipo->addItem(t(2852), ConnectionInfo::FileDatabase);
    cboTipo->addItem(t(2853), 1);
    form->addRow(t(2854), cboTipo);
    txtArchivo = new QLineEdit(this);
    cmdArchivo = new QPushButton(QStringLiteral("..."), this);
    auto* filaArchivo = new QHBoxLayout;
    filaArchivo->addWidget(txtArchivo, 1);
    filaArchivo->addWidget(cmdArchivo);
    form->addRow(t(2855), filaArchivo);
    txtServidor = new QLineEdit(this);
    form->addRow(t(2856), txtServidor);
    txtCatalogo = new QLineEdit(this);
    form->addRow(t(2857), txtCatalogo);
    txtUsuario = new QLineEdit(this);
    form->addRow(t(2858), txtUsuario);
    txtClave = new QLineEdit(this);
    txtClave->setEchoMode(QLineEdit::Password);
    form->addRow(t(2859), txtClave);
    txtDescripcion = new QLineEdit(this);
    txtDescripcion->setMaxLength(100);
    form->addRow(t(2860), txtDescripcion);
    cmdBuscar = new QPushButton(t(2861), this);
    lblClaveUnica = new QLabel(this);
    lblClaveUnica->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* filaBuscar = new QHBoxLayout;
    filaBuscar->addWidget(cmdBuscar);
    filaBuscar->addWidget(lblClaveUnica, 1);
    form->addRow(filaBuscar);
    layout->addLayout(form);

    cmdAceptar = new QPushButton(m.text(2354, SeccionHerramientas), this);
    cmdCancelar = new QPushButton(m.text(2356, SeccionHerramientas), this);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    layout->addLayout(botones);
    setMinimumWidth(480);

    // Searching and accepting both reach a database, so they run inside messages.trap under a
    // source name; cancel and the file chooser do not.
    connect(cmdBuscar, &QPushButton::clicked, this, [this] {
        m_context.messages.trap(QStringLiteral("frmCambiosLigaQZ.cmdBuscar"), [&] { busca(); });
    });
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        m_context.messages.trap(QStringLiteral("frmCambiosLigaQZ.cmdAceptar"), [&] { acepta(); });
    });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdArchivo, &QPushButton::clicked, this, [this] {
        FileDialogRequest pide;
        pide.title = windowTitle();
        // The filter also includes "*", so a file with any extension can be chosen.
        pide.filters = {{m_context.messages.text(2862, SeccionLigas), QStringLiteral("*.db *.qzh *")}};
        const QString ruta = m_context.ui.chooseOpenFile(pide);
        if (!ruta.isEmpty()) txtArchivo->setText(ruta);
    });
    // Changing the kind, or the user typing in any connection field, calls cambioDatos. The
    // description field and the setText calls in busca do not, so filling in the description keeps
    // the key.
    connect(cboTipo, &QComboBox::currentIndexChanged, this, [this] { cambioDatos(); });
    for (QLineEdit* campo : {txtArchivo, txtServidor, txtCatalogo, txtUsuario, txtClave})
        connect(campo, &QLineEdit::textEdited, this, [this] { cambioDatos(); });
}

void frmCambiosLigaQZ::gReFormLoad()
{
    // Each load starts unchanged, with the fields enabled for the current kind, no key, and accept
    // disabled.
    g_HuboCambios = false;
    cambioDatos();
    txtArchivo->setFocus();
}

ConnectionInfo frmCambiosLigaQZ::conexionElegida() const
{
    ConnectionInfo c;
    c.kind = cboTipo->currentData().toInt();
    // A file connection takes the path as its source and leaves catalog and user empty; a server
    // connection takes the server name, catalog and user.
    c.dataSource = (c.isFile() ? txtArchivo : txtServidor)->text().trimmed();
    if (!c.isFile()) {
        c.catalog = txtCatalogo->text().trimmed();
        c.user = txtUsuario->text().trimmed();
    }
    // The password is taken exactly as typed, without trimming.
    c.password = txtClave->text();
    return c;
}

// A change of where or how to reach the other database makes the key read before stale.
void frmCambiosLigaQZ::cambioDatos()
{
    const bool archivo = cboTipo->currentData().toInt() == ConnectionInfo::FileDatabase;
    txtArchivo->setEnabled(archivo);
    cmdArchivo->setEnabled(archivo);
    for (QLineEdit* campo : {txtServidor, txtCatalogo, txtUsuario})
        campo->setEnabled(!archivo);
    // Clearing the key here stops acepta from using a key that was read for other field values.
    m_claveUnica.clear();
    lblClaveUnica->clear();
    cmdAceptar->setEnabled(false);
}

void frmCambiosLigaQZ::busca()
{
    // Reset first, so a search that throws or finds no key leaves accept disabled.
    cambioDatos();
    QString clave;
    {
        // The busy cursor lives only for this block, so it is gone before any message is shown.
        BusyCursor busy(m_context.ui);
        clave = clsSrvLigas(m_context.database).ObtenClaveUnicaDB(conexionElegida());
    }
    if (clave.isEmpty()) {
        m_context.messages.showMessage(MsgSinClaveUnica, MsgStyle::Exclamation);
        return;
    }
    m_claveUnica = clave;
    lblClaveUnica->setText(clave);
    // An empty description defaults to the file path or the server name.
    if (txtDescripcion->text().trimmed().isEmpty()) txtDescripcion->setText(conexionElegida().dataSource);
    cmdAceptar->setEnabled(true);
    cmdAceptar->setFocus();
}

void frmCambiosLigaQZ::acepta()
{
    // Without a key read there is nothing to register.
    if (m_claveUnica.isEmpty()) return;
    {
        BusyCursor busy(m_context.ui);
        // If this call throws, the lines below are skipped: the password stays in its field and
        // the dialog stays open for another try.
        clsSrvLigas(m_context.database)
            .AsignaConexionPropia(conexionElegida(), g_ConexionUdt, m_context.state.linkKey,
                                  txtDescripcion->text().trimmed());
    }
    // The password is cleared once it has been used, so it does not stay in the widget.
    txtClave->clear();
    g_HuboCambios = true;
    accept();
}
