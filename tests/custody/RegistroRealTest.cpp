// The custody editor with the serial-number screen that the shell registers (the movement subsystem's),
// not a fake: the units a custody lends are chosen in the real screen, which refuses more than the line's
// quantity, and the choice reaches the save.

#include "CajaEmpleados.h"
#include "CustodiaFixture.h"
#include "CustodyScreens.h"
#include "MovementsScreens.h"
#include "frmResgHerr.h"

#include <QAbstractItemModel>
#include <QTableView>

namespace {

class RegistroRealTest : public CustodiaFixture
{
};

TEST_P(RegistroRealTest, TheUnitsOfASerialLineAreChosenInTheRealSerialScreen)
{
    const qint64 s1 = stock().herramienta(QStringLiteral("S-1"), true);
    stock().entrada(s1, QStringLiteral("3"),
                    {QStringLiteral("A-1"), QStringLiteral("A-2"), QStringLiteral("A-3")});
    stock().empleado(QStringLiteral("Ana"));
    ScreenRegistry registro;
    registerCustodyScreens(registro);
    registerMovementsScreens(registro);
    ScreenContext c{f->state,     db(),     *f->settings, *f->messages, f->ui,
                    *f->permisos, registro, f->host,      nullptr};

    frmResgHerr e(c);
    e.inicia();
    e.cboEmpleados->elige(QStringLiteral("Ana"));
    ui().answerExec([this](QDialog& pantalla) {
        auto* grid = pantalla.findChild<QTableView*>();
        if (!grid) {
            ADD_FAILURE() << "the serial screen shows no grid";
            return int(QDialog::Rejected);
        }
        QAbstractItemModel* m = grid->model();
        EXPECT_EQ(m->rowCount(), 3) << "every unit in the store is offered";
        int elegida = -1;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->flags(m->index(0, c)) & Qt::ItemIsUserCheckable) elegida = c;
        EXPECT_GE(elegida, 0);
        for (int r : {0, 2})
            m->setData(m->index(r, elegida), Qt::Checked, Qt::CheckStateRole);
        ui().answerMessage(MsgButton::Ok); // a third unit is more than the line's quantity
        m->setData(m->index(1, elegida), Qt::Checked, Qt::CheckStateRole);
        return int(QDialog::Accepted);
    });
    const int fila = e.partidas().filas() - 1;
    e.grdDetalleMovim->capturaClave(fila, QStringLiteral("S-1"), GridPartidas::Fin::Enter);
    e.grdDetalleMovim->capturaNumero(fila, QStringLiteral("CANTIDAD"), QStringLiteral("2"), true);

    ui().answerMessage(MsgButton::No, QStringLiteral("imprimir"));
    ASSERT_TRUE(e.acepta(false));
    EXPECT_EQ(stock().unidades(), "A-1=Ana A-2=store A-3=Ana");
}

TOOLCRIB_INSTANTIATE_BACKENDS(RegistroRealTest);

} // namespace
