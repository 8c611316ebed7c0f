/*
 * Builds the shared parts of the custody capture dialogs: the date box bounded through the custody
 * service, the employee and date header row, buttons and buddy labels, the picture viewer request,
 * the discard question and the Escape and Enter handling. Each function stands alone. The dialog
 * creates its CajaEmpleados and QDateEdit before cabecera places them, and routes its key presses
 * through teclaDialogo along with its own cancel step.
 */
#include "CapturaResguardo.h"

#include "CajaEmpleados.h"
#include "ImageViewerRequest.h"
#include "ScreenContext.h"
#include "ScreenRegistry.h"
#include "clsSrvResguardos.h"
#include "modErrYMsg.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace CapturaResguardo {

namespace {
constexpr int MsgDescartar = 2811;
constexpr int SeccionResguardo = 9;
constexpr int TxtEmpleado = 2812;
constexpr int TxtFecha = 2813;
} // namespace

FechaDocumento::RangoFecha acotaFecha(const ScreenContext& context, QDateEdit& caja)
{
    // The service is built on each call from the context's database. ObtenFechaUltimoDocumento is
    // given today's date, and its answer goes to FechaDocumento::acota together with the box.
    clsSrvResguardos resguardos(context.database);
    return FechaDocumento::acota(context, caja,
                                 resguardos.ObtenFechaUltimoDocumento(FechaDocumento::hoy(context)));
}

QPushButton* boton(QWidget* padre, const QString& caption, const char* icono)
{
    auto* b = new QPushButton(QIcon::fromTheme(QString::fromLatin1(icono)), caption, padre);
    // With autoDefault off, Enter does not press this button while the focus is elsewhere;
    // teclaDialogo clicks a button only when it holds the focus.
    b->setAutoDefault(false);
    return b;
}

QLabel* etiqueta(QWidget* padre, const QString& caption, QWidget* campo)
{
    auto* l = new QLabel(caption, padre);
    // The buddy makes the caption's access key move the focus to campo.
    l->setBuddy(campo);
    return l;
}

QGridLayout* cabecera(QWidget* dialogo, const modErrYMsg& textos, CajaEmpleados* empleados, QDateEdit* fecha)
{
    auto* grid = new QGridLayout;
    auto* empleado = new QHBoxLayout;
    // Stretch 1 lets the employee box take the spare width, while the picture button keeps its own
    // size beside it.
    empleado->addWidget(empleados, 1);
    empleado->addWidget(empleados->botonImagen());
    grid->addWidget(etiqueta(dialogo, textos.text(TxtEmpleado, SeccionResguardo), empleados), 0, 0);
    grid->addLayout(empleado, 0, 1);
    grid->addWidget(etiqueta(dialogo, textos.text(TxtFecha, SeccionResguardo), fecha), 0, 2);
    grid->addWidget(fecha, 0, 3);
    // Only column 1, the employee layout, absorbs spare width; both labels and the date keep their
    // size hints.
    grid->setColumnStretch(1, 1);
    return grid;
}

void muestraImagen(const ScreenContext& context, qint64 idImagen)
{
    // Zero or negative ids mean there is no picture, so nothing is opened.
    if (idImagen <= 0) return;
    ImageViewerRequest visor{context, idImagen};
    context.screens.open(visor);
}

bool descartaCaptura(const ScreenContext& context, bool tecleado)
{
    // Short-circuit: with nothing typed the question is never shown; otherwise only a Yes answer
    // allows discarding.
    return !tecleado || context.messages.showMessage(MsgDescartar, MsgStyle::YesNo) == MsgButton::Yes;
}

bool teclaDialogo(QWidget& dialogo, QKeyEvent* event, const std::function<void()>& cancela)
{
    // Escape with any modifier is not handled here and falls through; the Return check below then
    // returns false for it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancela();
        return true;
    }
    // Both the main Return key and the keypad Enter count.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    QWidget* actual = dialogo.focusWidget();
    // A focused button is clicked directly, since boton turns autoDefault off.
    if (auto* b = qobject_cast<QPushButton*>(actual)) {
        b->click();
        return true;
    }
    // The next field that Tab would reach.
    for (QWidget* w = actual ? actual->nextInFocusChain() : nullptr; w && w != actual;
         w = w->nextInFocusChain()) {
        // A widget qualifies only if it is Tab-reachable, enabled, visible and inside this
        // dialog's window. The walk stops after one full lap back to the focused widget, so the
        // focus stays put when none qualifies.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
            w->window() == &dialogo) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    // Enter counts as handled even when no next field was found.
    return true;
}

} // namespace CapturaResguardo
