#pragma once
// frmResgDev: the returns screen — the units one employee holds, one row per unit (a fractional balance
// gives its remainder as the line's last row), of which the user marks those that come back now, each
// with its return state and notes, and saves them as one return document.
//
// The caller sets g_FechaResguardo (unused: the date is bounded as any new document's), calls inicia()
// and runs it through the Ui port; afterwards g_HuboCambios tells whether a return was saved and
// g_lngIDActivo names the last one.
//
// Keyboard first: the employee box as in the custody editor; the scan box marks the next unmarked unit of
// a scanned serial number or tool key; in the grid Space ticks a row and the digits 1 to 5 give its state.
// "Mark the document" marks every unit of the current row's custody document. Choosing state 3 ("written
// off") ticks the row, unticking a state-3 row puts it back to state 1; the units returned in state 3 are
// handed to the library with the return as its write-off exit, saved together or not at all. A refused
// save keeps every mark and names the tool and serial number. "Save and another" clears the screen only
// after a successful save.

#include "FechaDocumento.h"
#include "RecordSet.h"
#include "ReglasResguardo.h"
#include "ScreenContext.h"

#include <QDialog>

class CajaEmpleados;
class ModeloDevolucion;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;
struct ReturnCaptureRequest;

class frmResgDev : public QDialog
{
    Q_OBJECT
public:
    explicit frmResgDev(const ScreenContext& context, QWidget* parent = nullptr);
    ~frmResgDev() override;

    QDate g_FechaResguardo;
    bool g_HuboCambios = false;
    qint64 g_lngIDActivo = 0;

    void inicia();
    static void abre(ReturnCaptureRequest& request);

    // --- commands, as their buttons and keys run them ---
    // Loads what employee `idEmpleado` holds (702 when nothing).
    void cargaPendientes(qint64 idEmpleado);
    // Accept (otro false: closes after a save) and "save and another" (otro true). True when saved.
    bool acepta(bool otro);
    // Marks the unit a scanned serial number or key names (2807 when none is left unmarked).
    bool marcaEscaneo(const QString& texto);
    // Marks every unit of the current row's custody document.
    void marcaDocumento();
    void marca(int fila, bool devolver);
    void ponEstado(int fila, int estado);
    void comentarios();
    void notasUnidad();
    void verImagen();
    // Cancel, Escape and the window's close button: with units marked, message 2811 asks first.
    void reject() override;

    // --- state, for tests ---
    RecordSet& filas() { return m_filas; }
    const QString& observacion() const { return m_observacion; }
    int filaActual() const;

    CajaEmpleados* cboEmpleados;
    QToolButton* cmdVerImagenEmp;
    QDateEdit* cbodFechaMov;
    QLineEdit* txtEscanea;
    QTableView* grdDetalleMovim;
    QLabel* lblProductoDescrLarga;
    QLabel* lblMarcadas;
    QPushButton* cmdMarcaDocumento;
    QPushButton* cmdNotasUnidad;
    QPushButton* cmdComentariosDevol;
    QPushButton* cmdVerImagen;
    QPushButton* cmdOtro;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void construye();
    void limpia();
    void muestraEstados();
    void irA(int fila);
    qint64 guarda();
    QString texto(int numero, int seccion = 9) const;

    ScreenContext m_context;
    RecordSet m_filas;
    ModeloDevolucion* m_modelo;
    FechaDocumento::RangoFecha m_rango;
    QString m_observacion;
    qint64 m_ultimoGuardado = 0;
};
