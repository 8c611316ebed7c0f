#pragma once
// MovimientosFixture: a migrated crib on each back end under the screens of the movements subsystem — a
// ScreenContext over the test's database with a scripted Ui, a Dialogs that records what the screens
// open and answers the tool chooser as the test says, and the stock fixture's tools, entries and
// one-line pictures. The serial number screen of the subsystem is registered as the shell registers it.

#include "BackendTest.h"
#include "ListScreenFixture.h"
#include "StockFixture.h"

#include <memory>

// What the screens opened of other subsystems, answered as the test says.
struct DialogosMovimientos
{
    qint64 eleccion = -1;   // the tool chooser's answer
    QList<int> elegidas;    // the number of tools each chooser was offered
    QList<qint64> imagenes; // pictures shown in the viewer
    qint64 altaNueva = -1;  // the tool the tool editor adds (-1: the user cancels)
};

class MovimientosFixture : public BackendTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    ScreenContext context();
    StockFixture& stock() { return *m_stock; }
    ScriptedUi& ui() { return f->ui; }

    std::unique_ptr<ListScreenFixture> f;
    DialogosMovimientos dialogos;

private:
    std::unique_ptr<StockFixture> m_stock;
};
