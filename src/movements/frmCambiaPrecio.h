#pragma once
// frmCambiaPrecio: the small dialog that changes a tool's unit cost (PRECIO).
//
// The caller sets the tool and its current cost, calls inicia() and runs it through the Ui port. Accept
// stores the typed cost through the tool service (CambiaPrecio, which refuses a negative cost) and closes;
// a refused or failed save is reported and the dialog stays open with what was typed. Cancel sets
// Cancelado and closes. The cost is read with the workstation's decimal separator.

#include "Decimal4.h"
#include "ScreenContext.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QLabel;

class frmCambiaPrecio : public QDialog
{
    Q_OBJECT
public:
    explicit frmCambiaPrecio(const ScreenContext& context, QWidget* parent = nullptr);

    qint64 ID_HERRAMIENTA = -1;
    Decimal4 PRECIO;
    QString descripcion; // shown above the field
    bool Cancelado = true;

    void inicia();
    // Accept, as its button does; true when the cost was stored.
    bool acepta();

    QLabel* lblHerramienta;
    QLineEdit* txtPrecio;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

private:
    ScreenContext m_context;
};
