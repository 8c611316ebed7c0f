/*
 * Builds a dialog with three panels, one input box each for the units, classifications and
 * packages catalogues, and edits one entry's description. The caller sets glbytCatalogoDe,
 * glbytTipoDeProceso and gIdCatalogoActual, calls gReFormLoad() and then runs the dialog.
 * gReFormLoad() shows the matching panel, sets the title and, in change mode, loads the stored
 * description and keeps an upper-case copy in m_descripcionInicial. guarda() later compares
 * against that copy, builds a one-row RecordSet and hands it to clsSrvCatalogos to add or modify,
 * and writes the result fields before accepting.
 */
#include "frmAltaCatalogo.h"

#include "RecordSet.h"
#include "clsSrvCatalogos.h"
#include "modErrYMsg.h"
#include "modPermisos.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Section numbers are the second argument of messages.text(). Message numbers go to showMessage().
// The group and module are passed to the add-right check.
constexpr int SeccionHerramientas = 1;
constexpr int SeccionCatalogos = 3;
constexpr int SeccionPrincipal = 10;
constexpr int MsgFaltanDatos = 508;
constexpr int MsgDescripcionUsada = 547;
constexpr int GrupoCatalogos = 1;
constexpr int ModuloCatalogosAuxiliares = 3;

} // namespace

frmAltaCatalogo::frmAltaCatalogo(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmAltaCatalogo"));
    const modErrYMsg& m = context.messages;
    auto* layout = new QVBoxLayout(this);
    // Slot 0 is unused in both arrays so that index i is the catalogue number, as in txtInputGen.
    const char* nombres[] = {nullptr, "piCfgCatUnidades", "picCfgCatClasificacion", "picCfgCatPaquetes"};
    // Pointers to the panel members, so the loop below can store each new panel in its named
    // member.
    QWidget** paneles[] = {nullptr, &piCfgCatUnidades, &picCfgCatClasificacion, &picCfgCatPaquetes};
    for (int i = 1; i <= 3; ++i) {
        auto* panel = new QWidget(this);
        panel->setObjectName(QString::fromLatin1(nombres[i]));
        auto* form = new QFormLayout(panel);
        form->setContentsMargins(0, 0, 0, 0);
        txtInputGen[i] = new QLineEdit(panel);
        // 255 matches the size of the DESCRIPCION column built in guarda().
        txtInputGen[i]->setMaxLength(255);
        // Every panel's label is text 1.6, the same caption that the missing-data message names.
        form->addRow(m.text(6, SeccionHerramientas), txtInputGen[i]);
        layout->addWidget(panel);
        *paneles[i] = panel;
    }
    cmdAceptar = new QPushButton(m.text(2354, SeccionHerramientas), this);
    cmdCancelar = new QPushButton(m.text(2356, SeccionHerramientas), this);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);
    layout->addLayout(botones);
    setMinimumWidth(360);

    // guarda() runs inside trap, so an error it throws is reported under this name instead of
    // leaving the handler.
    connect(cmdAceptar, &QPushButton::clicked, this, [this] {
        m_context.messages.trap(QStringLiteral("frmAltaCatalogo.cmdAceptar"), [&] { guarda(); });
    });
    // Cancel only rejects. gFormaCancelada keeps the true set by gReFormLoad().
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

int frmAltaCatalogo::textoCatalogo() const
{
    // Text number in section 3 for the catalogue name: 1 gives 4, 2 gives 5, and any other value
    // gives 9.
    return glbytCatalogoDe == TipoCatalogo::Unidades          ? 4
           : glbytCatalogoDe == TipoCatalogo::Clasificaciones ? 5
                                                              : 9;
}

QLineEdit* frmAltaCatalogo::entrada() const
{
    // A catalogue number outside 1..3 falls back to the units box, so the result is never the null
    // slot 0. For example, glbytCatalogoDe 0 returns txtInputGen[1].
    return glbytCatalogoDe >= 1 && glbytCatalogoDe <= 3 ? txtInputGen[glbytCatalogoDe] : txtInputGen[1];
}

void frmAltaCatalogo::gReFormLoad()
{
    m_context.messages.trap(QStringLiteral("frmAltaCatalogo.Form_Load"), [&] {
        // Reset on every load, so closing without a save reports cancelled even when the dialog
        // object is reused.
        gFormaCancelada = true;
        // Cleared so that an add never compares against a description loaded by an earlier change.
        m_descripcionInicial.clear();
        QWidget* paneles[] = {nullptr, piCfgCatUnidades, picCfgCatClasificacion, picCfgCatPaquetes};
        for (int i = 1; i <= 3; ++i)
            paneles[i]->setVisible(i == glbytCatalogoDe);
        // For example, process 1 on catalogue 2 gives text 10.21, a space, and text 3.5, both
        // without "&".
        setWindowTitle(tituloProceso(m_context.messages, glbytTipoDeProceso,
                                     m_context.messages.text(textoCatalogo(), SeccionCatalogos)));
        entrada()->clear();
        // Only change mode reads the stored entry. An empty result leaves the box empty and
        // m_descripcionInicial empty.
        if (glbytTipoDeProceso == 1) {
            clsSrvCatalogos srv(m_context.database);
            RecordSet rs = srv.ObtenCatalogo(glbytCatalogoDe, gIdCatalogoActual);
            if (rs.recordCount() > 0) {
                rs.moveFirst();
                entrada()->setText(rs.value(u"DESCRIPCION").toString());
                // Stored upper-cased so the comparison in guarda() ignores letter case.
                m_descripcionInicial = entrada()->text().toUpper();
            }
        }
        entrada()->setFocus();
        // Without the add right the notice covers the input; nothing behind it can be reached by keys.
        const bool permitido =
            glbytTipoDeProceso != 0 ||
            m_context.permisos.VerificaAltaSilenciosa(*this, GrupoCatalogos, ModuloCatalogosAuxiliares);
        // The add right is only asked for in add mode (process 0). Every other process leaves the
        // box and Accept enabled without calling the check.
        entrada()->setEnabled(permitido);
        cmdAceptar->setEnabled(permitido);
    });
}

void frmAltaCatalogo::guarda()
{
    // The text is used as typed. Only gstrDescCatalogoSel gets the trimmed copy.
    const QString descripcion = entrada()->text();
    // Text of spaces only counts as empty. Message 508 names the field with text 1.6.
    if (descripcion.trimmed().isEmpty()) {
        m_context.messages.showMessage(MsgFaltanDatos, MsgStyle::Exclamation,
                                       {m_context.messages.text(6, SeccionHerramientas)});
        entrada()->setFocus();
        return;
    }
    // The classifications catalogue also carries a TIPO column, always stored as 0.
    QList<Column> columnas{{QStringLiteral("DESCRIPCION"), ColumnType::Text, 255}};
    if (glbytCatalogoDe == TipoCatalogo::Clasificaciones)
        columnas.append({QStringLiteral("TIPO"), ColumnType::Integer, 0});
    RecordSet registro(columnas);
    registro.addNew();
    registro.setValue(u"DESCRIPCION", descripcion);
    if (glbytCatalogoDe == TipoCatalogo::Clasificaciones) registro.setValue(u"TIPO", qint64(0));
    // update() completes the new row before the record set is passed to the service.
    registro.update();

    clsSrvCatalogos srv(m_context.database);
    // The catalogue name goes to the service without its "&" marks.
    srv.AsignaTextoProceso(sinAmpersand(m_context.messages.text(textoCatalogo(), SeccionCatalogos)));
    // An add always checks uniqueness. A change checks only when the upper-case text differs. For
    // example, "Caja" was loaded as "CAJA" and the user now types "caja": this gives "CAJA" again,
    // so no check is made and "caja" is saved.
    const bool cambiaDescripcion = glbytTipoDeProceso != 1 || descripcion.toUpper() != m_descripcionInicial;
    // In change mode the entry's own id is passed, so the entry is not counted as its own
    // duplicate. An add passes 0.
    if (cambiaDescripcion &&
        !srv.ValidaDescripcionCatalogo(glbytCatalogoDe, descripcion,
                                       glbytTipoDeProceso == 1 ? gIdCatalogoActual : 0)) {
        m_context.messages.showMessage(MsgDescripcionUsada, MsgStyle::Exclamation);
        entrada()->setFocus();
        return;
    }
    // A change keeps gIdCatalogoActual, while an add takes the new id returned by the service.
    if (glbytTipoDeProceso == 1)
        srv.ModificaCatalogo(glbytCatalogoDe, registro, gIdCatalogoActual);
    else
        gIdCatalogoActual = srv.AgregaCatalogo(glbytCatalogoDe, registro);
    gstrDescCatalogoSel = descripcion.trimmed();
    // Set only after a successful save, and just before accept(), so an error or a refusal above
    // leaves it true.
    gFormaCancelada = false;
    accept();
}

QString frmAltaCatalogo::sinAmpersand(QString texto)
{
    // Removes every "&". For example, "A&b&c" becomes "Abc".
    return texto.remove(u'&');
}

QString frmAltaCatalogo::tituloProceso(const modErrYMsg& messages, int proceso, const QString& nombre)
{
    // Process 0 gives text 20 and 1 gives 21; any other value, such as 3, gives 23, all in section
    // 10.
    const int titulo = proceso == 0 ? 20 : proceso == 1 ? 21 : 23;
    return sinAmpersand(messages.text(titulo, SeccionPrincipal)) + u' ' + sinAmpersand(nombre);
}

bool frmAltaCatalogo::enterComoTab(QWidget& dialog, QKeyEvent& event)
{
    // Keys other than Return and keypad Enter go back to normal handling.
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) return false;
    // Keypad Enter carries KeypadModifier and still counts. Shift+Enter or Ctrl+Enter is left
    // alone.
    if (event.modifiers() & ~Qt::KeypadModifier) return false;
    // The focused widget let the key through (a button or a multi-line box would have used it): the
    // same as Tab, so the default button is never pressed from inside a field.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // QWidget's event handling turns a Tab key press into a move to the next focusable child.
    QApplication::sendEvent(&dialog, &tab);
    // Accepted so the Enter goes no further.
    event.accept();
    return true;
}

void frmAltaCatalogo::keyPressEvent(QKeyEvent* event)
{
    // Only an unhandled key reaches QDialog, whose Enter handling would press the default button.
    if (!enterComoTab(*this, *event)) QDialog::keyPressEvent(event);
}
