#pragma once
// CapturaResguardo: the pieces the custody editor and the returns screen share — the document date bounded
// by the custody service, their header row (employee and date), command buttons and labels, the modal run
// for their requests, the one question before typed data is dropped, and the keys of a capture dialog
// (Enter moves on through the fields and presses only the button it is on; Escape cancels).

#include "FechaDocumento.h"
#include "ScreenContext.h"
#include "Ui.h"

#include <QString>
#include <functional>

class CajaEmpleados;
class QDateEdit;
class QGridLayout;
class modErrYMsg;
class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

namespace CapturaResguardo {

// Bounds `caja` by the earliest date the custody service allows (ObtenFechaUltimoDocumento) and today.
FechaDocumento::RangoFecha acotaFecha(const ScreenContext& context, QDateEdit& caja);

// A command button of `padre` with `caption` and the theme icon `icono`, never pressed by Enter elsewhere.
QPushButton* boton(QWidget* padre, const QString& caption, const char* icono);
// A label with `caption` whose access letter moves the focus to `campo`.
QLabel* etiqueta(QWidget* padre, const QString& caption, QWidget* campo);

// The header grid of a capture dialog with its first row: the employee box with its picture button, and
// the document date. The dialog adds its own second row.
QGridLayout* cabecera(QWidget* dialogo, const modErrYMsg& textos, CajaEmpleados* empleados, QDateEdit* fecha);

// Runs capture dialog `dialogo` (custody editor, returns screen) for `pedido`: modal through the Ui port,
// then whether it saved and the document to select afterwards.
template <class Dialogo, class Pedido> void ejecuta(Dialogo& dialogo, Pedido& pedido)
{
    dialogo.inicia();
    pedido.context.ui.exec(dialogo);
    pedido.huboCambios = dialogo.g_HuboCambios;
    pedido.idActivo = dialogo.g_HuboCambios ? dialogo.g_lngIDActivo : -1;
}

// Shows stored picture `idImagen` (nothing for none).
void muestraImagen(const ScreenContext& context, qint64 idImagen);

// True when the dialog may close without saving: nothing was typed (`tecleado` false) or the user agrees to
// drop it (message 2811).
bool descartaCaptura(const ScreenContext& context, bool tecleado);

// Handles Escape (calls `cancela`) and Enter (clicks the focused button, else moves to the next field) for
// `dialogo`; true when the key was one of those.
bool teclaDialogo(QWidget& dialogo, QKeyEvent* event, const std::function<void()>& cancela);

} // namespace CapturaResguardo
