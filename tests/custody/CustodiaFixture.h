#pragma once
// CustodiaFixture: a migrated crib on each back end under the custody screens — a ScreenContext over the
// test's database with a scripted Ui, the folder's own screens registered as the shell registers them, and
// fakes for the dialogs other subsystems answer (serial-number choice, package chooser, employee editor,
// tool chooser and editor, image viewer), each answering as the test says and recording what it was asked.

#include "BackendTest.h"
#include "ListScreenFixture.h"
#include "StockFixture.h"

#include <memory>

struct DialogosCustodia
{
    QStringList seriesElegidas;  // the units the serial choice ticks (by serial number), for any tool
    QList<int> cantidadesSeries; // the quantity each serial choice was asked for
    QStringList notasSeries;     // the last choice's notes column: its heading, then "number=note" per unit
    qint64 paquete = -1;         // the package chosen (-1: the user cancels)
    QString altaEmpleado;        // the employee the employee editor adds (empty: the user cancels)
    QString nombrePropuesto;     // the name the employee editor was asked to start with
    int altasEmpleado = 0;
};

class CustodiaFixture : public BackendTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    ScreenContext context();
    StockFixture& stock() { return *m_stock; }
    ScriptedUi& ui() { return f->ui; }

    // A package named `nombre` with (tool, quantity) lines.
    qint64 paquete(const QString& nombre, const QList<std::pair<qint64, QString>>& herramientas);
    void correo(qint64 empleado, const QString& direccion);
    // The documents of a kind (1 custody, 2 return) as "number=status" in number order.
    std::string documentos(int tipo);
    // The exits of concept 7 as "lines:quantity" each.
    std::string bajas();

    std::unique_ptr<ListScreenFixture> f;
    DialogosCustodia dialogos;

private:
    std::unique_ptr<StockFixture> m_stock;
};
