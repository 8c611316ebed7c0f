#pragma once
// frmConsResgPorProducto: who holds a tool — the custody documents that still hold part of it, with the
// quantity held and the limit date (in red once past) — stepping through the tools of the screen that
// opened it (the stock query), printable (report 15) and with an e-mail to the row's employee.
//
// It answers CustodyByToolRequest: the caller's tool rows, positioned on the tool to show; the previous
// and next buttons move that record set's current row, stopping at its ends. A tool with nothing in
// custody shows lblNoHayResguardos and disables the grid, print and mail. Every command traps its errors.

#include "RecordSet.h"
#include "ScreenContext.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class RecordSetModel;
struct CustodyByToolRequest;

class frmConsResgPorProducto : public QDialog
{
    Q_OBJECT
public:
    frmConsResgPorProducto(const ScreenContext& context, RecordSet& herramientas, QWidget* parent = nullptr);

    static void abre(CustodyByToolRequest& request);

    // Shows the caller's current tool.
    void muestraHerramienta();
    // cmdMove: index 0 the previous tool, 1 the next.
    void mueve(int indice);
    void imprime();
    void enviaCorreo();

    const RecordSet& resguardos() const { return m_resguardos; }
    RecordSetModel& modelo() const { return *m_modelo; }

    QLabel* lblClaveHerr;
    QLabel* lblDescripcion;
    QLabel* lblUnidad;
    QLabel* lblNoHayResguardos;
    QTableView* TDBGridResg;
    QPushButton* cmdMove[2];
    QPushButton* cmdImprimir;
    QPushButton* cmdEnviaCorreo;
    QPushButton* cmdCerrar;

private:
    void trap(const char* source, const std::function<void()>& body);
    Value valorHerramienta(const QString& campo) const;

    ScreenContext m_context;
    RecordSet& m_herramientas;
    RecordSet m_resguardos;
    RecordSetModel* m_modelo;
};
