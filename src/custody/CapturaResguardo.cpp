#include "CapturaResguardo.h"

#include "ImageViewerRequest.h"
#include "ScreenContext.h"
#include "ScreenRegistry.h"
#include "clsSrvResguardos.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace CapturaResguardo {

FechaDocumento::RangoFecha acotaFecha(const ScreenContext& context, QDateEdit& caja)
{
    clsSrvResguardos resguardos(context.database);
    return FechaDocumento::acota(context, caja,
                                 resguardos.ObtenFechaUltimoDocumento(FechaDocumento::hoy(context)));
}

QPushButton* boton(QWidget* padre, const QString& caption, const char* icono)
{
    auto* b = new QPushButton(QIcon::fromTheme(QString::fromLatin1(icono)), caption, padre);
    b->setAutoDefault(false);
    return b;
}

QLabel* etiqueta(QWidget* padre, const QString& caption, QWidget* campo)
{
    auto* l = new QLabel(caption, padre);
    l->setBuddy(campo);
    return l;
}

void muestraImagen(const ScreenContext& context, qint64 idImagen)
{
    if (idImagen <= 0) return;
    ImageViewerRequest visor{context, idImagen};
    context.screens.open(visor);
}

bool teclaDialogo(QWidget& dialogo, QKeyEvent* event, const std::function<void()>& cancela)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancela();
        return true;
    }
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    QWidget* actual = dialogo.focusWidget();
    if (auto* b = qobject_cast<QPushButton*>(actual)) {
        b->click();
        return true;
    }
    // The next field that Tab would reach.
    for (QWidget* w = actual ? actual->nextInFocusChain() : nullptr; w && w != actual;
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
            w->window() == &dialogo) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

} // namespace CapturaResguardo
