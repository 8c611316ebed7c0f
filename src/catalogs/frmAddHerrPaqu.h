#pragma once
// frmAddHerrPaqu: the modal dialog that adds tools to a package with their quantities, or changes the
// quantity of one tool of it.
//
// The caller sets the mode (gTipoProceso: 0 add, 1 change), the package (glngIDPaqueteActivo, with its
// name gDescPaquete for the caption) and, to change, the tool line (glngIDHerrActiva, gClavHerramienta,
// gDescHerramienta, gCantidadHerr, gUnidadHerramienta); calls inicia() and runs it through the Ui port.
// Afterwards gUvoCambios tells whether at least one line was saved. "Other" saves and stays open for
// the next tool. A line without a tool or with a quantity of 0 or less is refused with message 522 and
// nothing is saved. The find key in the tool list opens the tool chooser. Each save is one service call.

#include "Decimal4.h"
#include "RecordSet.h"
#include "ScreenContext.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QKeyEvent;
class QLabel;
class QPushButton;

class frmAddHerrPaqu : public QDialog
{
    Q_OBJECT
public:
    explicit frmAddHerrPaqu(const ScreenContext& context, QWidget* parent = nullptr);

    int gTipoProceso = 0;
    QString gDescPaquete;
    qint64 glngIDPaqueteActivo = -1;
    qint64 glngIDHerrActiva = -1;
    QString gClavHerramienta;
    QString gDescHerramienta;
    Decimal4 gCantidadHerr = Decimal4::fromInt(1);
    QString gUnidadHerramienta;
    bool gUvoCambios = false;

    void inicia();

    // The refusal of a line: 522 without a tool or with a quantity of 0 or less; 0 when it may be saved.
    static int revisaLinea(qint64 idHerramienta, Decimal4 cantidad);

    QLabel* lblPaquete;
    QComboBox* cboHerramienta; // key, description and the hidden id
    QLabel* lblDescripcion;
    QLabel* lblUnidad;
    QDoubleSpinBox* txtCantidad;
    QLabel* lblEstado;
    QPushButton* cmdAceptar;
    QPushButton* cmdOtro;
    QPushButton* cmdCancelar;

    // The id of the tool chosen in the list; -1 for none.
    qint64 herramientaElegida() const;
    // Chooses tool `id` in the list (-1 clears the choice).
    void eligeHerramienta(qint64 id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void guarda(bool otro);
    void herramientaCambiada();
    void abreBuscador();
    void trap(const QString& source, const std::function<void()>& body);

    ScreenContext m_context;
    RecordSet m_herramientas;
};
