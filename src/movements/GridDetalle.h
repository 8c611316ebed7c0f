#pragma once
// GridDetalle: the second grid of a list screen that shows the lines of the row chosen above it (the
// kardex of a tool in the movement list, the history lines of an employee or a tool).
//
// It owns the lines it shows (a record set the screen reads and hands over) and shows them read-only
// with the main grid's colours. Some columns show a number as text (a kind or a status code through a
// table of captions) and some show zero as an empty cell, so what moved stands out. A click on a
// heading only reports the column: the screen decides whether and how its lines sort.

#include "RecordSet.h"
#include "RecordSetModel.h"

#include <QHash>
#include <QSet>
#include <QTableView>

class QLabel;
class QTabBar;

class GridDetalle : public QTableView
{
    Q_OBJECT
public:
    explicit GridDetalle(QWidget* parent = nullptr);

    void setColumnas(const QList<RecordSetModel::ColumnSpec>& columnas);
    // Grid column `columna` shows these captions in place of its whole numbers (an unknown number blank).
    void setTextos(int columna, QHash<qint64, QString> textos);
    // Grid column `columna` shows a zero as an empty cell.
    void setVacioEnCero(int columna);
    // The colours, lines and date format of `principal`, the screen's main grid.
    void copiaApariencia(const QTableView& principal, const QString& formatoFecha);

    // Shows `lineas` (empty for none), on its first line, or its last with `enUltima`. The grid is reset once
    // and its cursor set once, so choosing a row above costs one selection and one scroll here.
    void muestra(RecordSet lineas, bool enUltima = false);
    RecordSet& lineas() { return m_lineas; }
    RecordSetModel& modelo();
    // The line under the cursor, kept in step with the grid; false when there is none.
    bool enLinea();

    // Lays out a list screen with views and lines: `pestanas` (one tab per caption) above the screen's
    // grid `principal`, then `etiqueta` (what the lines are) and this grid below it, taking the height
    // left with the main grid.
    void colocaBajo(QTableView* principal, QTabBar* pestanas, const QStringList& vistas, QLabel* etiqueta);

signals:
    void encabezadoPulsado(int columna);

protected:
    void showEvent(QShowEvent* event) override;

private:
    class Modelo;
    void ajustaAnchos();
    void cursorALaVistaLuego();

    RecordSet m_lineas;
    Modelo* m_modelo;
    bool m_anchosPuestos = false;
    bool m_cursorAlMostrar = false; // lines set while hidden: bring the cursor's line into view when shown
};
