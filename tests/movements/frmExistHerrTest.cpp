// The stock query on both back ends: the rows and total valued amount of the service, the commands that
// follow the row (serial numbers for tracked tools, custody query for tools in custody), and the cost
// change with and without the modify right.

#include "frmExistHerr.h"
#include "MovimientosFixture.h"
#include "RightsRows.h"
#include "frmCambiaPrecio.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class frmExistHerrTest : public MovimientosFixture
{
protected:
    // Builds the screen on the fixture's context for the given query type and loads it before
    // handing it over, so its record set, total and command buttons are already filled when a test
    // reads them.
    std::unique_ptr<frmExistHerr> abre(int tipo)
    {
        auto s = std::make_unique<frmExistHerr>(context(), tipo);
        s->load();
        return s;
    }
    // A command counts as active only when the screen has a button for that code and the button is
    // enabled; a missing button yields false instead of being dereferenced.
    static bool activo(frmExistHerr& s, int code) { return s.button(code) && s.button(code)->isEnabled(); }
    // Walks the screen's record set from the first row until the tool key matches, takes that
    // row's tool id as the active one and refreshes, so the command states follow the chosen row.
    static void ve(frmExistHerr& s, const QString& clave)
    {
        RecordSet& rs = s.recordSet();
        for (rs.moveFirst(); !rs.isEof(); rs.moveNext())
            if (rs.value(u"CLAVE_HERRAMIENTA").toString() == clave) break;
        s.setIdActivo(rs.value(u"ID_HERRAMIENTA").toInt64());
        s.gRefreshData();
    }
};

TEST_P(frmExistHerrTest, GeneralStockShowsTheServiceFiguresAndOffersCommandsByRow)
{
    const qint64 t1 = stock().herramienta(QStringLiteral("T-1"));
    const qint64 s1 = stock().herramienta(QStringLiteral("S-1"), true);
    // The stock is valued at 4 × 2.5 = 10 for T-1 plus 1 × 100 = 100 for the single unit A-1 of
    // S-1, which gives the total of 110 checked below.
    stock().entrada(t1, QStringLiteral("4"), {}, QStringLiteral("2.5"));
    stock().entrada(s1, QStringLiteral("1"), {QStringLiteral("A-1")}, QStringLiteral("100"));
    auto s = abre(frmExistHerr::General);
    EXPECT_EQ(s->recordSet().recordCount(), 2);
    EXPECT_EQ(s->montoTotal(), Decimal4::fromInt(110));
    EXPECT_TRUE(s->lblTotal->text().contains(QStringLiteral("110")));
    EXPECT_TRUE(s->cmdCambiaPrecio->isVisibleTo(s.get()));

    ve(*s, QStringLiteral("T-1"));
    EXPECT_FALSE(activo(*s, 31)) << "an untracked tool offers no serial numbers";
    EXPECT_FALSE(activo(*s, 3)) << "nothing in custody: no custody query";
    // S-1 was registered as serial-tracked, so its row enables the serial-number command that T-1
    // left disabled.
    ve(*s, QStringLiteral("S-1"));
    EXPECT_TRUE(activo(*s, 31));

    // Nothing has been lent, so the per-employee query has no rows, and the cost change is not
    // offered in that view at all.
    auto porEmpleado = abre(frmExistHerr::PorEmpleado);
    EXPECT_FALSE(porEmpleado->cmdCambiaPrecio->isVisibleTo(porEmpleado.get()));
    EXPECT_EQ(porEmpleado->recordSet().recordCount(), 0);
}

TEST_P(frmExistHerrTest, CostChangeStoresTheCostWithTheRightAndNotWithout)
{
    const qint64 t1 = stock().herramienta(QStringLiteral("T-1"));
    // Two pieces at a cost of 3, so the valued total starts at 6.
    stock().entrada(t1, QStringLiteral("2"), {}, QStringLiteral("3"));
    auto s = abre(frmExistHerr::General);
    ASSERT_TRUE(s->cmdCambiaPrecio->isEnabled());

    // The dialog shows the current cost with two decimals; its acceptance result decides what is
    // returned, so a refused value comes back as Rejected.
    ui().answerExecAs<frmCambiaPrecio>([](frmCambiaPrecio& d) {
        EXPECT_EQ(d.txtPrecio->text(), QStringLiteral("3.00"));
        d.txtPrecio->setText(QStringLiteral("-1"));
        return d.acepta() ? QDialog::Accepted : QDialog::Rejected;
    });
    ui().answerMessage(MsgButton::Ok); // the service refuses a negative cost
    s->cambiaPrecio();
    EXPECT_EQ(stock().precios(), "T-1=3");

    // The accepted cost of 15.5 over 2 pieces gives the total of 31, which the screen only shows
    // after reading its rows again.
    ui().answerExecAs<frmCambiaPrecio>([](frmCambiaPrecio& d) {
        d.txtPrecio->setText(QStringLiteral("15.5"));
        return d.acepta() ? QDialog::Accepted : QDialog::Rejected;
    });
    s->cambiaPrecio();
    EXPECT_EQ(stock().precios(), "T-1=15.5");
    EXPECT_EQ(s->montoTotal(), Decimal4::fromInt(31)) << "read again after the change";

    // A non-administrator whose rights query returns only the single row given here; the screen
    // opened afterwards keeps the cost command disabled.
    f->state.isAdministrator = false;
    f->state.userId = 7;
    f->permisos->setRightsQuery([](int, qint64) {
        return rightsOf({{2, 15, true, true, false, true, true}});
    });
    auto sinDerecho = abre(frmExistHerr::General);
    EXPECT_FALSE(sinDerecho->cmdCambiaPrecio->isEnabled());
    // Calling the command directly still ends in a message containing "permiso", and the stored
    // cost stays at 15.5.
    ui().answerMessage(MsgButton::Ok, QStringLiteral("permiso"));
    sinDerecho->cambiaPrecio();
    EXPECT_EQ(stock().precios(), "T-1=15.5");
}

TOOLCRIB_INSTANTIATE_BACKENDS(frmExistHerrTest);

} // namespace
