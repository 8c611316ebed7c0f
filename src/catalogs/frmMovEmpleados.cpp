/*
 * Runs the employee editor dialog in the mode chosen by gTipoProceso: 0 adds, 1 modifies and 3
 * queries. abre copies a request's inputs in, and inicia loads or proposes the fields and records
 * what they show in m_mostrados. The buttons then drive guarda, navega and abreCfgCaptura inside
 * trap. Validation and saving go through the EditorEmpleado in m_editor, which guarda replaces
 * with an add-mode editor after "other". reject compares campos() against m_mostrados to decide
 * whether to ask before closing, and m_cfgCaptura is shared by the capture configuration, the
 * field colouring and camposConservados.
 */
#include "frmMovEmpleados.h"

#include "CuadroImagen.h"
#include "EmployeeEditorRequest.h"
#include "Ui.h"
#include "frmAltaCatalogo.h"
#include "frmCfgCaptura.h"
#include "modErrYMsg.h"
#include "modPermisos.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int MsgDescartar = 2707;

constexpr int SeccionEmpleados = 2;
constexpr int SeccionHerramientas = 1;
constexpr int SeccionPrincipal = 10;
constexpr int TxtProceso = 7;
constexpr int TxtPuesto = 2701;
constexpr int TxtInactivo = 2702;
constexpr int GrupoCatalogos = 1;
constexpr int ModuloEmpleados = 2;
// CampoLargo caps each text field at 255 characters.
constexpr int CampoLargo = 255;

} // namespace

frmMovEmpleados::frmMovEmpleados(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmMovEmpleados"));
    const modErrYMsg& m = context.messages;
    auto t = [&m](int n, int s) { return m.text(n, s); };

    txtNombre = new QLineEdit(this);
    txtPuesto = new QLineEdit(this);
    txtDepartamento = new QLineEdit(this);
    txtTelefono_directo = new QLineEdit(this);
    txtExtencion = new QLineEdit(this);
    txtCorreo_Electronico = new QLineEdit(this);
    for (QLineEdit* e :
         {txtNombre, txtPuesto, txtDepartamento, txtTelefono_directo, txtExtencion, txtCorreo_Electronico})
        e->setMaxLength(CampoLargo);
    chkInactivo = new QCheckBox(t(TxtInactivo, SeccionEmpleados), this);
    cuadroImagen = new CuadroImagen(context, QStringLiteral("frmMovEmpleados"), this);
    // The picture box owns these widgets; the members only expose them.
    Image1 = cuadroImagen->Image1;
    cmdEligeImagen = cuadroImagen->cmdEligeImagen;
    cmdQuitaImagen = cuadroImagen->cmdQuitaImagen;
    cmdAceptar = new QPushButton(t(2354, SeccionHerramientas), this);
    cmdOtro = new QPushButton(t(2355, SeccionHerramientas), this);
    cmdCancelar = new QPushButton(t(2356, SeccionHerramientas), this);
    cmdAnterior = new QPushButton(QIcon::fromTheme(QStringLiteral("go-previous")), QString(), this);
    cmdSiguiente = new QPushButton(QIcon::fromTheme(QStringLiteral("go-next")), QString(), this);
    cmdAvanzado = new QPushButton(t(2361, SeccionHerramientas), this);

    auto* form = new QFormLayout;
    form->addRow(t(1, SeccionEmpleados), txtNombre);
    form->addRow(t(TxtPuesto, SeccionEmpleados), txtPuesto);
    form->addRow(t(2, SeccionEmpleados), txtDepartamento);
    form->addRow(t(3, SeccionEmpleados), txtTelefono_directo);
    form->addRow(t(4, SeccionEmpleados), txtExtencion);
    form->addRow(t(5, SeccionEmpleados), txtCorreo_Electronico);
    form->addRow(QString(), chkInactivo);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addLayout(form, 1);
    cuerpo->addWidget(cuadroImagen, 0, Qt::AlignTop);
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdAnterior);
    botones->addWidget(cmdSiguiente);
    botones->addWidget(cmdAvanzado);
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdOtro);
    botones->addWidget(cmdCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cuerpo);
    layout->addLayout(botones);

    // Chains the tab order pairwise through the fields, then the picture buttons, then the
    // commands; the 15 widgets give 14 setTabOrder calls.
    QWidget* const orden[] = {txtNombre,           txtPuesto,      txtDepartamento,
                              txtTelefono_directo, txtExtencion,   txtCorreo_Electronico,
                              chkInactivo,         cmdEligeImagen, cmdQuitaImagen,
                              cmdAnterior,         cmdSiguiente,   cmdAvanzado,
                              cmdAceptar,          cmdOtro,        cmdCancelar};
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdAceptar"), [&] { guarda(false); }); });
    connect(cmdOtro, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdOtro"), [&] { guarda(true); }); });
    // Cancelar goes through the overridden reject, so unsaved typing is confirmed first.
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject); // asks first: see reject()
    connect(cmdAvanzado, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdAvanzado"), [&] { abreCfgCaptura(); }); });
    connect(cmdAnterior, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdAnterior"), [&] { navega(-1); }); });
    connect(cmdSiguiente, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdSiguiente"), [&] { navega(1); }); });
}

frmMovEmpleados::~frmMovEmpleados() = default;

void frmMovEmpleados::abre(EmployeeEditorRequest& request)
{
    // The editor lives on the stack; results are copied back after exec.
    frmMovEmpleados editor(request.context);
    editor.gTipoProceso = request.proceso;
    editor.glngIDActivo = request.idActivo;
    editor.grecActive = request.lista;
    editor.gNombrePropuesto = request.nombrePropuesto;
    editor.inicia();
    // A modify on a vanished employee shows the message and never opens the dialog, leaving the
    // request's results as they were.
    if (editor.gNoExiste) {
        request.context.messages.showMessage(2702, MsgStyle::Exclamation);
        return;
    }
    request.context.ui.exec(editor);
    request.uvoCambios = editor.gUvoCambios;
    // The id changes only when something was saved.
    if (editor.gUvoCambios) request.idActivo = editor.glngIDActivo;
}

void frmMovEmpleados::trap(const QString& source, const std::function<void()>& body)
{
    m_context.messages.trap(QStringLiteral("frmMovEmpleados.") + source, body);
}

void frmMovEmpleados::inicia()
{
    // If this throws before m_editor is made, trap reports it and guarda and reject's unsaved
    // check then do nothing.
    trap(QStringLiteral("Form_Load"), [&] {
        setWindowTitle(frmAltaCatalogo::tituloProceso(m_context.messages, gTipoProceso,
                                                      m_context.messages.text(81, SeccionPrincipal)));
        m_editor = std::make_unique<EditorEmpleado>(m_context.database, gTipoProceso);
        // Query mode gets previous and next; add mode gets "other" and the capture configuration.
        const bool consulta = gTipoProceso == 3;
        cmdAnterior->setVisible(consulta);
        cmdSiguiente->setVisible(consulta);
        cmdOtro->setVisible(gTipoProceso == 0);
        cmdAvanzado->setVisible(gTipoProceso == 0);
        if (gTipoProceso == 1) {
            CamposEmpleado c;
            // lee returns false when the employee is not found, and abre then skips the dialog.
            gNoExiste = !m_editor->lee(glngIDActivo, c);
            if (!gNoExiste) muestra(c);
        } else if (consulta && grecActive) {
            muestra(EditorEmpleado::deFila(*grecActive));
        } else if (gTipoProceso == 0) {
            // The proposed name is shown with its surrounding spaces removed.
            txtNombre->setText(gNombrePropuesto.trimmed());
        }
        for (QLineEdit* e : {txtNombre, txtPuesto, txtDepartamento, txtTelefono_directo, txtExtencion,
                             txtCorreo_Electronico})
            e->setReadOnly(consulta);
        cuadroImagen->setSoloLectura(consulta);
        chkInactivo->setEnabled(!consulta);
        // Without the add right the notice covers the fields; nothing behind it can be reached by keys.
        if (gTipoProceso == 0 &&
            !m_context.permisos.VerificaAltaSilenciosa(*this, GrupoCatalogos, ModuloEmpleados))
            for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w != cmdCancelar && w->objectName() != QStringLiteral("picNoTienePermiso"))
                    w->setEnabled(false);
        // This snapshot of what was loaded is what reject compares against.
        m_mostrados = campos();
    });
}

void frmMovEmpleados::muestra(const CamposEmpleado& c)
{
    txtNombre->setText(c.nombre);
    txtPuesto->setText(c.puesto);
    txtDepartamento->setText(c.departamento);
    txtTelefono_directo->setText(c.telefono);
    txtExtencion->setText(c.extension);
    txtCorreo_Electronico->setText(c.correo);
    chkInactivo->setChecked(c.inactivo);
    cuadroImagen->muestraImagen(c.idImagen);
}

CamposEmpleado frmMovEmpleados::campos() const
{
    CamposEmpleado c;
    c.nombre = txtNombre->text();
    c.puesto = txtPuesto->text();
    c.departamento = txtDepartamento->text();
    c.telefono = txtTelefono_directo->text();
    c.extension = txtExtencion->text();
    c.correo = txtCorreo_Electronico->text();
    c.idImagen = cuadroImagen->idImagen();
    c.inactivo = chkInactivo->isChecked();
    return c;
}

void frmMovEmpleados::guarda(bool otro)
{
    // Without an editor (a failed load) the save does nothing.
    if (!m_editor) return;
    // In query mode Aceptar only closes.
    if (gTipoProceso == 3) {
        accept();
        return;
    }
    // The result carries whether it saved, a message number and the field to focus.
    const auto r = m_editor->guarda(campos(), m_context.messages.text(TxtProceso, SeccionEmpleados));
    if (!r.guardado) {
        QStringList argumentos;
        // For message 508, the name field's caption, with its ampersand removed, fills the
        // message's argument.
        if (r.mensaje == 508)
            argumentos << frmAltaCatalogo::sinAmpersand(m_context.messages.text(1, SeccionEmpleados));
        m_context.messages.showMessage(r.mensaje, MsgStyle::Exclamation, argumentos);
        if (r.foco == EditorEmpleado::Foco::Nombre) txtNombre->setFocus();
        return;
    }
    gUvoCambios = true;
    glngIDActivo = m_editor->idActivo();
    // Aceptar closes, while "other" keeps the dialog open for another add.
    if (!otro) {
        accept();
        return;
    }
    // The next employee keeps what the capture flags say; a new editor makes the next save an add.
    m_editor = std::make_unique<EditorEmpleado>(m_context.database, 0);
    muestra(camposConservados());
    // The snapshot is reset so that closing later only asks about what is typed next.
    m_mostrados = campos();
    txtNombre->setFocus();
}

// Pairs each field with the column name its capture flag is keyed by.
QList<std::pair<QLineEdit*, QString>> frmMovEmpleados::camposConBandera() const
{
    return {{txtNombre, QStringLiteral("NOMBRE")},
            {txtPuesto, QStringLiteral("PUESTO")},
            {txtDepartamento, QStringLiteral("DEPARTAMENTO")},
            {txtTelefono_directo, QStringLiteral("TELEFONO_DIRECTO")},
            {txtExtencion, QStringLiteral("EXTENCION")},
            {txtCorreo_Electronico, QStringLiteral("CORREO_ELECTRONICO")}};
}

CamposEmpleado frmMovEmpleados::camposConservados() const
{
    const CamposEmpleado actual = campos();
    // conserva reads one flag by column name; for example, with only PUESTO marked, the next
    // employee starts with the same post and every other field empty.
    const auto conserva = [this](const char* campo) {
        return frmCfgCaptura::marcado(m_cfgCaptura, QString::fromLatin1(campo));
    };
    CamposEmpleado siguiente; // the picture is never kept
    if (conserva("NOMBRE")) siguiente.nombre = actual.nombre;
    if (conserva("PUESTO")) siguiente.puesto = actual.puesto;
    if (conserva("DEPARTAMENTO")) siguiente.departamento = actual.departamento;
    if (conserva("TELEFONO_DIRECTO")) siguiente.telefono = actual.telefono;
    if (conserva("EXTENCION")) siguiente.extension = actual.extension;
    if (conserva("CORREO_ELECTRONICO")) siguiente.correo = actual.correo;
    return siguiente;
}

void frmMovEmpleados::abreCfgCaptura()
{
    frmCfgCaptura cfg(m_context, this);
    cfg.setTipo(2);
    cfg.setCFGCaptura(m_cfgCaptura);
    m_context.ui.exec(cfg);
    // Recolours the fields from m_cfgCaptura after the configuration closes.
    marcaCamposConservados();
}

void frmMovEmpleados::marcaCamposConservados()
{
    // A kept field wears the button face, so the user sees what "other" will leave in place.
    for (const auto& [widget, campo] : camposConBandera()) {
        // Sets the base colour to the button colour when the field is kept, and back to the
        // default base otherwise, so unmarking a field restores its look.
        QPalette p = widget->palette();
        p.setColor(QPalette::Base, frmCfgCaptura::marcado(m_cfgCaptura, campo)
                                       ? palette().color(QPalette::Button)
                                       : QPalette().color(QPalette::Base));
        widget->setPalette(p);
    }
}

void frmMovEmpleados::reject()
{
    // Query mode, or a load that made no editor, never asks; otherwise it asks only when the
    // fields differ from the snapshot, and answering no keeps the dialog open.
    const bool tecleado = gTipoProceso != 3 && m_editor && (campos() != m_mostrados);
    if (tecleado && !m_context.messages.confirmaSiNo(MsgDescartar)) return;
    QDialog::reject();
}

void frmMovEmpleados::keyPressEvent(QKeyEvent* event)
{
    // Keys that enterComoTab does not handle, Escape among them, get the default dialog handling.
    if (!frmAltaCatalogo::enterComoTab(*this, *event)) QDialog::keyPressEvent(event);
}

void frmMovEmpleados::navega(int paso)
{
    // With no list or an empty one, navigation does nothing.
    if (!grecActive || grecActive->recordCount() == 0) return;
    const int destino = grecActive->absolutePosition() + paso;
    // Beeps at either end; for example, row 0 with a paso of -1 gives a destino of -1.
    if (destino < 0 || destino >= grecActive->recordCount()) {
        m_context.ui.beep();
        return;
    }
    grecActive->setAbsolutePosition(destino);
    // Keeps glngIDActivo on the employee now shown.
    glngIDActivo = grecActive->value(u"ID_EMPLEADO").toInt64();
    muestra(EditorEmpleado::deFila(*grecActive));
}
