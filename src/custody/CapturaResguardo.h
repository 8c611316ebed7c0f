#pragma once
// CapturaResguardo: the pieces the custody editor and the returns screen share — the document date bounded
// by the custody service, their command buttons and labels, and the keys of a capture dialog (Enter moves
// on through the fields and presses only the button it is on; Escape cancels).

#include "FechaDocumento.h"

#include <QString>
#include <functional>

class QDateEdit;
class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;
struct ScreenContext;

namespace CapturaResguardo {

// Bounds `caja` by the earliest date the custody service allows (ObtenFechaUltimoDocumento) and today.
FechaDocumento::RangoFecha acotaFecha(const ScreenContext& context, QDateEdit& caja);

// A command button of `padre` with `caption` and the theme icon `icono`, never pressed by Enter elsewhere.
QPushButton* boton(QWidget* padre, const QString& caption, const char* icono);
// A label with `caption` whose access letter moves the focus to `campo`.
QLabel* etiqueta(QWidget* padre, const QString& caption, QWidget* campo);

// Shows stored picture `idImagen` (nothing for none).
void muestraImagen(const ScreenContext& context, qint64 idImagen);

// Handles Escape (calls `cancela`) and Enter (clicks the focused button, else moves to the next field) for
// `dialogo`; true when the key was one of those.
bool teclaDialogo(QWidget& dialogo, QKeyEvent* event, const std::function<void()>& cancela);

} // namespace CapturaResguardo
