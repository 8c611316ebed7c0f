/*
 * Runs the tool editor dialog in one of three modes set by gTipoProceso: 0 adds, 1 modifies, and 3
 * shows a tool and pages through grecActive. The caller sets the mode, the tool id and, for a
 * query, the record set, and then calls inicia(). inicia() fills the unit and classification
 * lists, builds the EditorHerramienta that checks and saves, shows the tool and snapshots the
 * fields into m_mostrados. Every button and list event runs through trap(). Saving hands campos()
 * to the editor, and cancelling compares campos() with m_mostrados. m_mostrando silences the check
 * box handler while code fills the fields, and m_registrando silences the lists' leave check while
 * the add dialog is open.
 */
#include "frmMovHerramienta.h"

#include "AppState.h"
#include "CuadroImagen.h"
#include "RecordSet.h"
#include "ScreenRegistry.h"
#include "SeriesRequest.h"
#include "Ui.h"
#include "WindowsValues.h"
#include "clsSrvCatalogos.h"
#include "frmAltaCatalogo.h"
#include "frmCfgCaptura.h"
#include "modErrYMsg.h"
#include "modPermisos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {
// The yes/no question reject() asks before discarding typed data; answering no keeps the dialog
// open.
constexpr int MsgDescartar = 2707;

// Section numbers passed with each text id to the message texts; the screen's own captions and
// messages come from SeccionHerramientas.
constexpr int SeccionHerramientas = 1;
constexpr int SeccionPrincipal = 10;
constexpr int TxtProceso = 10;
// Catalogue kinds: passed to ObtenCatalogo and to frmAltaCatalogo, and picked in eventFilter by
// which list sent the event.
constexpr int TipoUnidades = 1;
constexpr int TipoClasificaciones = 2;
// Group and module that VerificaAltaSilenciosa checks, only in add mode.
constexpr int GrupoCatalogos = 1;
constexpr int ModuloHerramientas = 1;
// Warnings: online adding switched off, and a typed unit or classification that matches no entry.
constexpr int MsgAltaEnLineaDesactivada = 703;
constexpr int MsgUnidadNoExiste = 545;
constexpr int MsgClasificacionNoExiste = 546;

// A negative id, or an id the list lacks (findData gives -1), leaves nothing selected, so a tool
// without a unit shows an empty list.
void eligeId(QComboBox* lista, qint64 id)
{
    lista->setCurrentIndex(id < 0 ? -1 : lista->findData(id));
}

// The entry whose text is the list's text, whatever its letter case; -1 for none.
int entradaEscrita(const QComboBox* lista)
{
    // Spaces around the text are dropped first; MatchFixedString without MatchCaseSensitive
    // compares ignoring case, so " kg " finds the entry "KG".
    const QString texto = lista->currentText().trimmed();
    return texto.isEmpty() ? -1 : lista->findText(texto, Qt::MatchFixedString);
}

// The id comes from the typed text, not from currentIndex: text edited away from the chosen entry
// gives -1, and so does an entry without data.
qint64 idElegido(const QComboBox* lista)
{
    const int i = entradaEscrita(lista);
    const QVariant v = i < 0 ? QVariant() : lista->itemData(i);
    return v.isValid() ? v.toLongLong() : -1;
}

// The user can type in the list, but the typed text never becomes a new entry; inline completion
// fills in the first entry that starts with the typed letters, in any case.
void haceEditable(QComboBox* lista)
{
    lista->setEditable(true);
    lista->setInsertPolicy(QComboBox::NoInsert);
    lista->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    lista->completer()->setCompletionMode(QCompleter::InlineCompletion);
}

} // namespace

// Only builds, lays out and connects the widgets; nothing is read from the database until
// inicia().
frmMovHerramienta::frmMovHerramienta(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmMovHerramienta"));
    const modErrYMsg& m = context.messages;
    // t(n, s) fetches caption n of section s.
    auto t = [&m](int n, int s) { return m.text(n, s); };

    txtClave = new QLineEdit(this);
    txtDescripcion = new QLineEdit(this);
    cboUnidad = new QComboBox(this);
    cboClasificacion = new QComboBox(this);
    txtEspecificaciones = new QPlainTextEdit(this);
    txtLocalizacion = new QLineEdit(this);
    // The check box reuses the series button's caption, passed through
    // frmAltaCatalogo::sinAmpersand first.
    chkPedirNumeroDeSerie = new QCheckBox(frmAltaCatalogo::sinAmpersand(t(2353, SeccionHerramientas)), this);
    cmdModifiSeries = new QPushButton(t(2353, SeccionHerramientas), this);
    cmdAceptar = new QPushButton(t(2354, SeccionHerramientas), this);
    cmdOtro = new QPushButton(t(2355, SeccionHerramientas), this);
    cmdCancelar = new QPushButton(t(2356, SeccionHerramientas), this);
    cmdAnterior = new QPushButton(QIcon::fromTheme(QStringLiteral("go-previous")), QString(), this);
    cmdSiguiente = new QPushButton(QIcon::fromTheme(QStringLiteral("go-next")), QString(), this);
    cmdAvanzado = new QPushButton(t(2361, SeccionHerramientas), this);
    // The picture box creates Image1 and its two buttons; the dialog keeps pointers to them so
    // they can join the tab order below.
    cuadroImagen = new CuadroImagen(context, QStringLiteral("frmMovHerramienta"), this);
    Image1 = cuadroImagen->Image1;
    cmdEligeImagen = cuadroImagen->cmdEligeImagen;
    cmdQuitaImagen = cuadroImagen->cmdQuitaImagen;
    haceEditable(cboUnidad);
    haceEditable(cboClasificacion);
    // eventFilter watches both lists for the add key and for the focus leaving them.
    cboUnidad->installEventFilter(this);
    cboClasificacion->installEventFilter(this);
    // Tab moves to the next field instead of typing a tab into the specifications, so the whole
    // form can be walked by keys.
    txtEspecificaciones->setTabChangesFocus(true);
    txtClave->setMaxLength(255);
    txtDescripcion->setMaxLength(255);
    txtLocalizacion->setMaxLength(50);

    auto* form = new QFormLayout;
    form->addRow(t(5, SeccionHerramientas), txtClave);
    form->addRow(t(6, SeccionHerramientas), txtDescripcion);
    form->addRow(t(7, SeccionHerramientas), cboUnidad);
    form->addRow(t(4, SeccionHerramientas), cboClasificacion);
    form->addRow(t(2350, SeccionHerramientas), txtLocalizacion);
    form->addRow(t(2357, SeccionHerramientas), txtEspecificaciones);
    auto* serie = new QHBoxLayout;
    serie->addWidget(chkPedirNumeroDeSerie);
    serie->addWidget(cmdModifiSeries);
    form->addRow(serie);
    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdAnterior);
    botones->addWidget(cmdSiguiente);
    botones->addWidget(cmdAvanzado);
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdOtro);
    botones->addWidget(cmdCancelar);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->addLayout(form, 1);
    cuerpo->addWidget(cuadroImagen, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cuerpo);
    layout->addLayout(botones);

    // Tab and Enter follow the form as laid out, not the order the widgets were made in.
    QWidget* const orden[] = {txtClave,
                              txtDescripcion,
                              cboUnidad,
                              cboClasificacion,
                              txtLocalizacion,
                              txtEspecificaciones,
                              chkPedirNumeroDeSerie,
                              cmdModifiSeries,
                              cmdEligeImagen,
                              cmdQuitaImagen,
                              cmdAnterior,
                              cmdSiguiente,
                              cmdAvanzado,
                              cmdAceptar,
                              cmdOtro,
                              cmdCancelar};
    // Links each widget to the one after it, which makes 15 links for the 16 widgets.
    for (size_t i = 1; i < std::size(orden); ++i)
        setTabOrder(orden[i - 1], orden[i]);
    cmdAceptar->setDefault(true);
    connect(cmdAceptar, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdAceptar"), [&] { guarda(false); }); });
    // Aceptar saves and closes; Otro saves and then clears the form for another add.
    connect(cmdOtro, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdOtro"), [&] { guarda(true); }); });
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject); // asks first: see reject()
    connect(cmdModifiSeries, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdModifiSeries"), [&] { modificaSeries(); }); });
    // Toggles made by muestra(), or by undoing a refused change, happen while m_mostrando is set
    // and are ignored; only the user's clicks reach serieCambiada.
    connect(chkPedirNumeroDeSerie, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_mostrando) trap(QStringLiteral("chkPedirNumeroDeSerie"), [&] { serieCambiada(on); });
    });
    connect(cmdAvanzado, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdAvanzado"), [&] { abreCfgCaptura(); }); });
    // Previous and next move one row in grecActive; inicia() shows them only in query mode.
    connect(cmdAnterior, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdAnterior"), [&] { navega(-1); }); });
    connect(cmdSiguiente, &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("cmdSiguiente"), [&] { navega(1); }); });
}

frmMovHerramienta::~frmMovHerramienta() = default;

// Adds the form name to the source, so an error is reported as, for example,
// "frmMovHerramienta.cmdAceptar".
void frmMovHerramienta::trap(const QString& source, const std::function<void()>& body)
{
    m_context.messages.trap(QStringLiteral("frmMovHerramienta.") + source, body);
}

// Reloads a list from the catalogue of the given kind. The text comes from DESCRIPCION and the
// data from ID_UNIDADES for units or ID_CLASIFICACIONES otherwise. The list ends with nothing
// selected.
void frmMovHerramienta::llenaLista(QComboBox* lista, int tipo)
{
    clsSrvCatalogos srv(m_context.database);
    RecordSet rs = srv.ObtenCatalogo(tipo, 0);
    const QString campoId =
        tipo == TipoUnidades ? QStringLiteral("ID_UNIDADES") : QStringLiteral("ID_CLASIFICACIONES");
    // Clearing first means registraEnLinea can reload the list after an add without doubling its
    // entries.
    lista->clear();
    for (rs.moveFirst(); !rs.isEof(); rs.moveNext())
        lista->addItem(rs.value(u"DESCRIPCION").toString(), rs.value(campoId).toInt64());
    lista->setCurrentIndex(-1);
}

void frmMovHerramienta::inicia()
{
    trap(QStringLiteral("Form_Load"), [&] {
        setWindowTitle(frmAltaCatalogo::tituloProceso(m_context.messages, gTipoProceso,
                                                      m_context.messages.text(80, SeccionPrincipal)));
        llenaLista(cboUnidad, TipoUnidades);
        llenaLista(cboClasificacion, TipoClasificaciones);
        // The editor gets the mode; guarda() later replaces it with a mode-0 editor when the user
        // chooses "other".
        m_editor = std::make_unique<EditorHerramienta>(m_context.database, gTipoProceso);
        // Previous and next appear only in a query; Otro and the capture configuration appear only
        // in add.
        const bool consulta = gTipoProceso == 3;
        cmdAnterior->setVisible(consulta);
        cmdSiguiente->setVisible(consulta);
        cmdOtro->setVisible(gTipoProceso == 0);
        cmdAvanzado->setVisible(gTipoProceso == 0);
        // muestra() enables the series button when the tool asks for serial numbers.
        cmdModifiSeries->setEnabled(false);
        if (gTipoProceso != 0) {
            CamposHerramienta c;
            // When the tool cannot be read, the fields stay empty and the dialog still opens.
            if (m_editor->lee(glngIDActivo, c)) muestra(c);
        }
        // A query shows the fields read-only, in full contrast, rather than disabled: the texts can be
        // selected and copied, and the lists and the check box cannot be changed by mouse or keys.
        for (QLineEdit* e : {txtClave, txtDescripcion, txtLocalizacion})
            e->setReadOnly(consulta);
        txtEspecificaciones->setReadOnly(consulta);
        if (consulta) {
            for (QWidget* w : {static_cast<QWidget*>(cboUnidad), static_cast<QWidget*>(cboClasificacion),
                               static_cast<QWidget*>(chkPedirNumeroDeSerie)}) {
                w->setAttribute(Qt::WA_TransparentForMouseEvents);
                w->setFocusPolicy(Qt::NoFocus);
            }
            for (QComboBox* lista : {cboUnidad, cboClasificacion})
                if (lista->lineEdit()) lista->lineEdit()->setReadOnly(true);
        }
        // In a query the picture cannot be chosen or removed either.
        cuadroImagen->setSoloLectura(consulta);
        // Without the add right the notice covers the fields; nothing behind it can be reached by keys.
        if (gTipoProceso == 0 &&
            !m_context.permisos.VerificaAltaSilenciosa(*this, GrupoCatalogos, ModuloHerramientas))
            for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (w != cmdCancelar && w->objectName() != QStringLiteral("picNoTienePermiso"))
                    w->setEnabled(false);
        // The snapshot is taken last, after any read tool is shown, so a dialog the user never
        // touched closes without the discard question.
        m_mostrados = campos();
    });
}

// The guard keeps m_mostrando set only until this method returns.
void frmMovHerramienta::muestra(const CamposHerramienta& c)
{
    const QScopedValueRollback<bool> guard(m_mostrando, true);
    txtClave->setText(c.clave);
    txtDescripcion->setText(c.descripcion);
    txtEspecificaciones->setPlainText(c.especificaciones);
    txtLocalizacion->setText(c.localizacion);
    eligeId(cboUnidad, c.idUnidad);
    eligeId(cboClasificacion, c.idClasificacion);
    chkPedirNumeroDeSerie->setChecked(c.serie);
    // The series button follows the stored flag, not the user.
    cmdModifiSeries->setEnabled(c.serie);
    cuadroImagen->muestraImagen(c.idImagen);
}

qint64 frmMovHerramienta::idImagen() const
{
    return cuadroImagen->idImagen();
}

CamposHerramienta frmMovHerramienta::campos() const
{
    CamposHerramienta c;
    c.clave = txtClave->text();
    c.descripcion = txtDescripcion->text();
    c.especificaciones = txtEspecificaciones->toPlainText();
    c.localizacion = txtLocalizacion->text();
    c.idUnidad = idElegido(cboUnidad);
    c.idClasificacion = idElegido(cboClasificacion);
    c.idImagen = cuadroImagen->idImagen();
    c.serie = chkPedirNumeroDeSerie->isChecked();
    return c;
}

void frmMovHerramienta::guarda(bool otro)
{
    if (!m_editor) return;
    if (gTipoProceso == 3) {
        accept();
        return;
    }
    // A classification typed that is no entry of the list is refused, as the unit is, not saved blank.
    if (idElegido(cboClasificacion) < 0 && !cboClasificacion->currentText().trimmed().isEmpty()) {
        avisaNoExiste(cboClasificacion, TipoClasificaciones);
        return;
    }
    const auto r = m_editor->guarda(campos(), m_context.messages.text(TxtProceso, SeccionHerramientas));
    // On refusal the editor returns a message number, an optional argument and the field to focus.
    if (!r.guardado) {
        using Foco = EditorHerramienta::Foco;
        QStringList argumentos;
        if (!r.argumento.isEmpty()) argumentos << r.argumento;
        // A missing value is named by its field's caption.
        const int campo = r.foco == Foco::Clave ? 5 : r.foco == Foco::Unidad ? 7 : 6;
        // Only message 508 gets the caption, and it goes after any argument the editor gave.
        if (r.mensaje == 508) argumentos << m_context.messages.text(campo, SeccionHerramientas);
        m_context.messages.showMessage(r.mensaje, MsgStyle::Exclamation, argumentos);
        if (r.foco == Foco::Clave)
            txtClave->setFocus();
        else if (r.foco == Foco::Descripcion)
            txtDescripcion->setFocus();
        else if (r.foco == Foco::Unidad)
            cboUnidad->setFocus();
        return;
    }
    // The caller reads these after the dialog closes; glngIDActivo becomes the saved tool's id.
    gUvoCambios = true;
    glngIDActivo = m_editor->idActivo();
    if (!otro) {
        accept();
        return;
    }
    // The next tool keeps what the capture flags say; the editor is made anew so the next save is an add.
    m_editor = std::make_unique<EditorHerramienta>(m_context.database, 0);
    // The fields the flags do not keep come from a default CamposHerramienta, the picture and the
    // series flag among them.
    muestra(camposConservados());
    // A new snapshot, so kept values count as unchanged for the discard question.
    m_mostrados = campos();
    txtClave->setFocus();
}

// Copies into a blank record only the five fields whose capture flag is marked; the location is
// never carried over.
CamposHerramienta frmMovHerramienta::camposConservados() const
{
    const CamposHerramienta actual = campos();
    const auto conserva = [this](const char* campo) {
        return frmCfgCaptura::marcado(m_cfgCaptura, QString::fromLatin1(campo));
    };
    CamposHerramienta siguiente;
    if (conserva("CLAVE_HERRAMIENTA")) siguiente.clave = actual.clave;
    if (conserva("DESCRIPCION")) siguiente.descripcion = actual.descripcion;
    if (conserva("UNIDAD")) siguiente.idUnidad = actual.idUnidad;
    if (conserva("CLASIFICACION")) siguiente.idClasificacion = actual.idClasificacion;
    if (conserva("ESPECIFICACIONES")) siguiente.especificaciones = actual.especificaciones;
    return siguiente;
}

// The flags are edited in the capture configuration of kind 1; afterwards the fields are repainted
// from m_cfgCaptura.
void frmMovHerramienta::abreCfgCaptura()
{
    frmCfgCaptura cfg(m_context, this);
    cfg.setTipo(1);
    cfg.setCFGCaptura(m_cfgCaptura);
    m_context.ui.exec(cfg);
    marcaCamposConservados();
}

void frmMovHerramienta::marcaCamposConservados()
{
    // A kept field wears the button face, so the user sees what "other" will leave in place.
    const std::pair<QWidget*, const char*> campos[] = {{txtClave, "CLAVE_HERRAMIENTA"},
                                                       {txtDescripcion, "DESCRIPCION"},
                                                       {cboUnidad, "UNIDAD"},
                                                       {cboClasificacion, "CLASIFICACION"},
                                                       {txtEspecificaciones, "ESPECIFICACIONES"}};
    // A kept field gets the dialog's Button color as its Base; a field that is not kept goes back
    // to the default palette's Base.
    for (const auto& [widget, campo] : campos) {
        QPalette p = widget->palette();
        const bool conserva = frmCfgCaptura::marcado(m_cfgCaptura, QString::fromLatin1(campo));
        p.setColor(QPalette::Base,
                   conserva ? palette().color(QPalette::Button) : QPalette().color(QPalette::Base));
        widget->setPalette(p);
        // An editable list draws its text through its line edit, so the line edit gets the same
        // palette.
        if (auto* lista = qobject_cast<QComboBox*>(widget); lista && lista->lineEdit())
            lista->lineEdit()->setPalette(p);
    }
}

// Only the two lists are handled. Every event still passes on to QDialog::eventFilter except the
// add key, which is consumed.
bool frmMovHerramienta::eventFilter(QObject* watched, QEvent* event)
{
    auto* lista = qobject_cast<QComboBox*>(watched);
    if (lista != cboUnidad && lista != cboClasificacion) return QDialog::eventFilter(watched, event);
    const int tipo = lista == cboUnidad ? TipoUnidades : TipoClasificaciones;
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        const Qt::Key alta = WindowsValues::keyFromVirtualKey(m_context.state.appearance.LastKeyInsert);
        // Only the keypad modifier is allowed. With LastKeyInsert mapped to Insert, both Insert
        // and keypad Insert add an entry, but Shift+Insert does not.
        if (tecla->key() == alta && (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            trap(QStringLiteral("RegistraEnLinea"), [&] { registraEnLinea(lista, tipo); });
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Only the user leaving the list asks: not a message box or a popup taking the focus, nor Cancel.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(event)->reason();
        const bool saleElUsuario = razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason ||
                                   razon == Qt::MouseFocusReason || razon == Qt::ShortcutFocusReason;
        // m_registrando covers the focus lost to the add dialog; when Cancelar is the focus
        // widget, the check is skipped.
        if (saleElUsuario && !m_registrando && focusWidget() != cmdCancelar)
            trap(QStringLiteral("ValidaLista"), [&] { validaLista(lista, tipo); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmMovHerramienta::registraEnLinea(QComboBox* lista, int tipo)
{
    // When the general settings switch online adding off, the user gets a warning and nothing
    // opens.
    if (!m_context.state.general.PermitRegistCatEnLinea) {
        m_context.messages.showMessage(MsgAltaEnLineaDesactivada, MsgStyle::Exclamation);
        return;
    }
    // m_registrando stays set until return, so focus moves caused by the add dialog do not trigger
    // validaLista.
    const QScopedValueRollback<bool> guard(m_registrando, true);
    frmAltaCatalogo alta(m_context, this);
    alta.glbytCatalogoDe = tipo;
    alta.glbytTipoDeProceso = 0;
    alta.gReFormLoad();
    // What the user typed and the list lacks is what they want to add.
    if (entradaEscrita(lista) < 0) alta.entrada()->setText(lista->currentText().trimmed());
    m_context.ui.exec(alta);
    // A cancelled add leaves the list as it was.
    if (alta.gFormaCancelada) return;
    // The list is reloaded to include the new entry and then set to the id the add dialog reports;
    // focus moves on as if Tab were pressed.
    llenaLista(lista, tipo);
    eligeId(lista, alta.gIdCatalogoActual);
    focusNextChild();
}

// Three outcomes: text that matches an entry selects it ("kg" becomes "KG"), blank text clears the
// choice, and any other text gives a warning.
void frmMovHerramienta::validaLista(QComboBox* lista, int tipo)
{
    const int entrada = entradaEscrita(lista);
    if (entrada >= 0) {
        lista->setCurrentIndex(entrada);
        return;
    }
    if (lista->currentText().trimmed().isEmpty()) {
        lista->setCurrentIndex(-1);
        return;
    }
    avisaNoExiste(lista, tipo);
}

void frmMovHerramienta::avisaNoExiste(QComboBox* lista, int tipo)
{
    // The add key is written in the platform's own notation and passed as the message's argument.
    const QString tecla =
        QKeySequence(WindowsValues::keyFromVirtualKey(m_context.state.appearance.LastKeyInsert))
            .toString(QKeySequence::NativeText);
    m_context.messages.showMessage(tipo == TipoUnidades ? MsgUnidadNoExiste : MsgClasificacionNoExiste,
                                   MsgStyle::Exclamation, {tecla});
    // The add key the warning names must reach this list, not the field the user was moving to.
    lista->setFocus(Qt::OtherFocusReason);
}

void frmMovHerramienta::reject()
{
    // Nothing is asked in a query. Otherwise the question comes when the fields differ from the
    // last snapshot or when the editor reports changed series.
    const bool tecleado =
        gTipoProceso != 3 && m_editor && (campos() != m_mostrados || m_editor->seModificoSerie());
    if (tecleado && !m_context.messages.confirmaSiNo(MsgDescartar)) return;
    QDialog::reject();
}

void frmMovHerramienta::keyPressEvent(QKeyEvent* event)
{
    // QDialog handles only the keys that enterComoTab did not take, and QDialog's handling is
    // where Escape turns into reject().
    if (!frmAltaCatalogo::enterComoTab(*this, *event)) QDialog::keyPressEvent(event);
}

void frmMovHerramienta::modificaSeries()
{
    // A query opens the series query screen for the tool; in add mode the button does nothing.
    if (gTipoProceso == 3) {
        SeriesRequest consulta{m_context, SeriesRequest::ConsultaHerramienta, glngIDActivo};
        m_context.screens.open(consulta);
        return;
    }
    // Editing series needs modify mode and the check box set.
    if (gTipoProceso != 1 || !chkPedirNumeroDeSerie->isChecked()) return;
    // preparaSeries returns a message number to show, or 0 to go on.
    const int mensaje = m_editor->preparaSeries();
    if (mensaje != 0) {
        m_context.messages.showMessage(mensaje, MsgStyle::Exclamation);
        return;
    }
    SeriesRequest captura{m_context, SeriesRequest::EditorAlta, glngIDActivo};
    captura.series = &m_editor->series();
    // The series are marked changed only if the screen opened and reports changes; reject() then
    // counts these as typed data.
    if (m_context.screens.open(captura) && captura.hayCambios) m_editor->marcaSeriesModificadas();
}

// Runs only in modify mode. The editor either refuses, wants the series captured now, or leaves
// the button to follow the box.
void frmMovHerramienta::serieCambiada(bool nuevo)
{
    if (gTipoProceso != 1) return;
    bool capturaAhora = false;
    const int mensaje = m_editor->cambiaSerie(nuevo, capturaAhora);
    if (mensaje != 0) {
        m_context.messages.showMessage(mensaje, MsgStyle::Exclamation);
        const QScopedValueRollback<bool> guard(m_mostrando, true);
        // The box is set back with m_mostrando raised, so this handler is not entered again by its
        // own undo.
        chkPedirNumeroDeSerie->setChecked(!nuevo);
        return;
    }
    if (capturaAhora)
        modificaSeries();
    else
        cmdModifiSeries->setEnabled(nuevo);
}

// paso is -1 or 1. For example, previous on row 0 targets -1, and next on the last row targets
// recordCount; both beep and stay put.
void frmMovHerramienta::navega(int paso)
{
    if (!grecActive || grecActive->recordCount() == 0) return;
    const int destino = grecActive->absolutePosition() + paso;
    if (destino < 0 || destino >= grecActive->recordCount()) {
        m_context.ui.beep();
        return;
    }
    // This moves the record set's current row, so the caller's list follows the tool shown.
    grecActive->setAbsolutePosition(destino);
    const qint64 id = grecActive->value(u"ID_HERRAMIENTA").toInt64();
    CamposHerramienta c;
    // If the tool cannot be read, the row has still moved, but the fields and glngIDActivo keep
    // the earlier tool.
    if (m_editor->lee(id, c)) {
        glngIDActivo = id;
        muestra(c);
    }
}
