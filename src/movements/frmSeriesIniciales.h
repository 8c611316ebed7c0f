#pragma once
// frmSeriesIniciales: the serial numbers of one tool — typed for the units an entry brings in (process 1)
// or for the units already in the store (2 and 9, from the tool editor), chosen for the units an exit or
// a custody document takes out (5 and 6), or shown: every unit of the tool (3), the units of a saved
// movement line (4), the units an employee holds (7).
//
// The caller sets the public members (and, for 1, 2, 5, 6 and 9, hands over its own series rows, already
// filtered to the tool), calls inicia() and runs it through the Ui port; it works on the caller's rows in
// place and g_hayCambios tells whether a number or a choice changed. For a choice on empty rows it first
// copies in the tool's units in the store, none chosen. A serial number holds at most 30 characters (a
// longer one is cut, with message 740); no more units than g_Cantidad may be chosen (message 685). Each
// unit's place shows as text: the store, the employee who holds it, or gone. The viewing processes read
// their rows from the movements service and keep them. Errors go to the error reporter; the screen
// stays as it was. A caller may add a column of notes per unit (the state a unit last came back in).

#include "RecordSet.h"
#include "ScreenContext.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;
class SeriesModel;
struct SeriesRequest;

class frmSeriesIniciales : public QDialog
{
    Q_OBJECT
public:
    explicit frmSeriesIniciales(const ScreenContext& context, QWidget* parent = nullptr);
    ~frmSeriesIniciales() override;

    int g_TipoProceso = 3;
    qint64 g_IdHerramientas = -1;
    qint64 g_IdEmpleado = -1;
    qint64 g_IdDetalleMovim = -1;
    bool g_hayCambios = false;
    RecordSet* g_Series = nullptr; // the caller's rows (processes 1, 2, 5, 6, 9)
    int g_Cantidad = 0;            // units to choose (5, 6)
    int g_Partida = 1;             // line of the rows copied in for a choice
    QString g_NombreEmpleado;      // who receives the units (6)
    QString g_TituloNotas;         // a choice's notes column (empty: none) and its note per ID_SERIE
    QHash<qint64, QString> g_Notas;

    // Caption, label, columns and rows of the process.
    void inicia();
    // Shows the screen modally for `request` through the Ui port and fills its outputs.
    static void abre(SeriesRequest& request);

    // The rows shown (the caller's, or those read for viewing).
    RecordSet* filas() const { return m_filas; }
    int elegidas() const;
    bool capturaNumeros() const;
    bool eligeUnidades() const;
    // Types `texto` as the serial number of row `fila` / ticks or clears its choice, as the grid does.
    bool escribeSerie(int fila, const QString& texto);
    bool marca(int fila, bool elegida);

    QLabel* lblIndicacion;
    QLabel* lblCuenta;
    QLabel* lblAviso; // shown instead of the grid when there is nothing to show
    QTableView* grdHerrSerie;
    QPushButton* cmdCerrar;

private:
    void llenaEleccion();
    void muestraCuenta();
    QString texto(int numero) const;

    ScreenContext m_context;
    RecordSet m_leidas;
    RecordSet* m_filas = nullptr;
    SeriesModel* m_modelo;
    QStackedWidget* m_pila;
};
