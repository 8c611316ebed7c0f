#pragma once
// frmHistHerr: the history screen (module 13) — which tools an employee received and returned, and which
// employees a tool went to — as two views of one list screen, chosen with the tabs above the grid.
//
// The upper grid lists the employees (by employee) or the tools (by tool); the lower grid the custody and
// return lines of the row under the cursor, from the history service, with the lent or returned
// quantity, the unit's serial number and the document's status. Each view remembers its row across a
// refresh, and each grid of each view its own sort ("Orden1" … "Orden4" with "TipoOrden1" …, in the
// "HerrHistoria" section); the lines have no tie-break. Commands: search over the upper rows, print the
// lines (report 12 with the employee's or the tool's data), the row's picture, and the units of a
// serial-numbered tool (by tool only).

#include "ListScreen.h"

class GridDetalle;
class QLabel;
class QTabBar;

class frmHistHerr : public ListScreen
{
    Q_OBJECT
public:
    static constexpr int PorEmpleado = 1;
    static constexpr int PorHerramienta = 2;

    explicit frmHistHerr(const ScreenContext& context, QWidget* parent = nullptr);

    // 1 by employee, 2 by tool.
    int modo() const { return vista() + 1; }
    void muestraModo(int modo);
    RecordSet& historia();
    // Sorts the lines by their grid column `columna` (0 ascending, 1 descending) and saves the choice.
    void ordenaLineas(int columna, int direccion);

    QTabBar* tabHistoria;
    GridDetalle* grDetalle;
    QLabel* lblDetalle;

protected:
    RecordSet ObtenRegistros(const QString& condition) override;
    void EjecutaComando(int code) override;
    void ajustaEstados(QMap<int, modPermisos::EstadoBoton>& states) override;
    void filaCambiada() override;
    void vistaCambiada(int index) override;

private:
    static Spec specDe(const ScreenContext& context);
    Value valorFila(const QString& campo) const;
    void cargaLineas();
    void aplicaOrdenLineas();
    void columnasLineas();
    // The commands, line columns and line sort of view `index`.
    void preparaVista(int index);
    void imprime();
    QString texto(int numero, int seccion = 8) const;

    qint64 m_filaLineas = -1;      // the master row whose lines are shown
    qint64 m_idModo[2] = {-1, -1}; // per view, the row to show again when it comes back
    int m_ordenLineas = 0;
    int m_direccionLineas = SinOrden;
};
