/*
 * Provides an editable combo box of active employees that completes typed names from a list read
 * once by carga into m_empleados. Picking from the list, pressing Enter, or leaving the line edit
 * with a changed name all go through elige. elige searches m_empleados in memory, and ponElegido
 * then copies the employee's name, mail and picture id and emits elegido when the choice changes.
 * The registration key opens the employee editor, reloads the list and chooses the new employee.
 * The picture button is made here but placed by the caller, and ponElegido enables it.
 */
#include "CajaEmpleados.h"

#include "AppState.h"
#include "CapturaResguardo.h"
#include "Condition.h"
#include "EmployeeEditorRequest.h"
#include "ScreenRegistry.h"
#include "WindowsValues.h"
#include "clsSrvEmpleados.h"
#include "modErrYMsg.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QToolButton>

namespace {
constexpr int MsgNoRegistrar = 703;
constexpr int MsgDesconocido = 692;
constexpr int TxtFoto = 2845;
} // namespace

CajaEmpleados::CajaEmpleados(const ScreenContext& context, QWidget* parent)
    : QComboBox(parent), m_context(context)
{
    setObjectName(QStringLiteral("cboEmpleados"));
    // Typed text never becomes an item; elige handles unknown names.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMinimumContentsLength(30);
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    completer()->setFilterMode(Qt::MatchContains);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // While text is being typed the keys reach the line edit, so both objects are filtered.
    installEventFilter(this);
    lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::activated, this, [this](int indice) { elige(itemText(indice)); });
    // Parented to the box's parent, not the box, so the caller can lay it out beside it.
    m_botonImagen = new QToolButton(parent);
    m_botonImagen->setObjectName(QStringLiteral("cmdVerImagenEmp"));
    m_botonImagen->setIcon(QIcon::fromTheme(QStringLiteral("user-identity")));
    // Its caption says what it does even where the theme has no picture for it: never a blank square.
    m_botonImagen->setText(context.messages.text(TxtFoto, 9));
    m_botonImagen->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_botonImagen->setToolTip(context.messages.text(2653, 26));
    m_botonImagen->setEnabled(false);
    connect(m_botonImagen, &QToolButton::clicked, this, [this] { verImagen(); });
}

void CajaEmpleados::verImagen()
{
    if (m_imagen > 0) CapturaResguardo::muestraImagen(m_context, m_imagen);
}

Qt::Key CajaEmpleados::teclaAlta() const
{
    // The key comes from the application setting as a virtual key code.
    return WindowsValues::keyFromVirtualKey(m_context.state.appearance.LastKeyInsert);
}

void CajaEmpleados::carga()
{
    clsSrvEmpleados empleados(m_context.database);
    m_empleados = empleados.ObtenEmpleados(QStringLiteral("INACTIVO = FALSE"));
    // No signal fires while the items are replaced. Each item keeps ID_EMPLEADO as its data, which
    // findData uses.
    const QSignalBlocker quieto(this);
    clear();
    const int nombre = m_empleados.fieldIndex(u"NOMBRE");
    const int id = m_empleados.fieldIndex(u"ID_EMPLEADO");
    for (int fila = 0; fila < m_empleados.recordCount(); ++fila)
        addItem(m_empleados.valueAt(fila, nombre).toString(), m_empleados.valueAt(fila, id).toInt64());
    limpia();
}

void CajaEmpleados::limpia()
{
    const QSignalBlocker quieto(this);
    setCurrentIndex(-1);
    setEditText(QString());
    m_id = -1;
    m_nombre.clear();
    m_correo.clear();
    m_imagen = -1;
    m_botonImagen->setEnabled(false);
}

void CajaEmpleados::ponElegido(qint64 id)
{
    // Computed before m_id changes. Clearing emits -1 only when someone was chosen before.
    const bool otro = id != m_id;
    if (id <= 0) {
        const qint64 antes = m_id;
        limpia();
        if (antes > 0) emit elegido(-1);
        return;
    }
    m_id = id;
    // Reads the current record of m_empleados, so the caller must have positioned it on this
    // employee, as elige's find does.
    m_nombre = m_empleados.value(u"NOMBRE").toString();
    m_correo = m_empleados.value(u"CORREO_ELECTRONICO").toString().trimmed();
    const Value imagen = m_empleados.value(u"ID_IMAGEN");
    m_imagen = imagen.isNull() ? -1 : imagen.toInt64();
    m_botonImagen->setEnabled(m_imagen > 0);
    {
        const QSignalBlocker quieto(this);
        // Blocked so that moving the index does not re-enter the choosing code.
        setCurrentIndex(findData(id));
    }
    if (otro) emit elegido(id);
}

bool CajaEmpleados::elige(const QString& nombre)
{
    bool elegido = false;
    m_context.messages.trap(QStringLiteral("CajaEmpleados.elige"), [&] {
        const QString buscado = nombre.trimmed();
        if (buscado.isEmpty()) {
            ponElegido(-1);
            return;
        }
        // moveFirst makes find scan from the first record. Message 692 receives the registration
        // key's native name.
        m_empleados.moveFirst();
        if (m_empleados.recordCount() == 0 ||
            !m_empleados.find(QStringLiteral("NOMBRE = ") + quoteLiteral(buscado))) {
            m_context.messages.showMessage(MsgDesconocido, MsgStyle::Exclamation,
                                           {QKeySequence(teclaAlta()).toString(QKeySequence::NativeText)});
            ponElegido(-1);
            return;
        }
        ponElegido(m_empleados.value(u"ID_EMPLEADO").toInt64());
        elegido = true;
    });
    return elegido;
}

void CajaEmpleados::registra()
{
    m_context.messages.trap(QStringLiteral("CajaEmpleados.registra"), [&] {
        if (!m_context.state.general.PermitRegistCatEnLinea) {
            m_context.messages.showMessage(MsgNoRegistrar, MsgStyle::Exclamation);
            return;
        }
        EmployeeEditorRequest alta{m_context, EmployeeEditorRequest::Agregar};
        alta.nombrePropuesto = currentText().trimmed();
        // Stops when the editor did not open, saved nothing, or gave no id. carga then clears the
        // choice, and elige positions the record and emits.
        if (!m_context.screens.open(alta) || !alta.uvoCambios || alta.idActivo <= 0) return;
        carga();
        const int donde = findData(alta.idActivo);
        if (donde >= 0) elige(itemText(donde));
    });
}

bool CajaEmpleados::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // Only the bare key counts; with any modifier it passes on.
        if (tecla->key() == teclaAlta() && tecla->modifiers() == Qt::NoModifier) {
            registra();
            return true;
        }
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            // Enter is always consumed; focus moves on only when an employee was chosen.
            if (elige(currentText())) focusNextPrevChild(true);
            return true;
        }
    }
    // Leaving the line edit searches again only when the text differs, ignoring case, from the
    // chosen name. The event itself passes on.
    if (event->type() == QEvent::FocusOut && watched == lineEdit()) {
        const QString escrito = currentText().trimmed();
        if (escrito.compare(m_nombre, Qt::CaseInsensitive) != 0) elige(escrito);
    }
    return QComboBox::eventFilter(watched, event);
}
