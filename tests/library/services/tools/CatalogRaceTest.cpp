// Two workstations adding the same key or name in different case at the same moment: the database's
// folded unique index lets exactly one of them in, and the other gets the service's message.
#include "ServiceError.h"
#include "ToolsFixture.h"

#include <QThread>
#include <thread>

namespace {

using CatalogRaceTest = ToolsFixture;

struct Race
{
    const char* name;
    bool firstCommits; // the first workstation commits (else it rolls back, and the second wins)
};

TEST_P(CatalogRaceTest, SameKeyInAnotherCaseFromTwoWorkstations)
{
    const Race races[] = {{"first commits", true}, {"first rolls back", false}};
    int n = 0;
    for (const Race& race : races) {
        SCOPED_TRACE(race.name);
        const QString upper = QStringLiteral("ABC-%1").arg(++n), lower = upper.toLower();
        const QString nameUpper = QStringLiteral("ÑANDÚ %1").arg(n), nameLower = nameUpper.toLower();
        auto second = openAgain();
        clsSrvHerramientas secondTools(*second);
        clsSrvEmpleados secondEmployees(*second);

        // The first workstation is inside a longer unit of work when it adds them.
        db().begin();
        tools->AgregaHerramienta(
            toolRecord(upper, QStringLiteral("Primera"), unidad(QStringLiteral("Pieza"))));
        employees->AgregaEmpleado(employeeRecord(nameUpper));
        int toolError = -1, employeeError = -1;
        std::thread other([&] {
            toolError = errorNumber(
                [&] { secondTools.AgregaHerramienta(toolRecord(lower, QStringLiteral("Segunda"), 0)); });
            employeeError = errorNumber([&] { secondEmployees.AgregaEmpleado(employeeRecord(nameLower)); });
        });
        QThread::msleep(150); // let the second one reach the index and wait there
        if (race.firstCommits)
            db().commit();
        else
            db().rollback();
        other.join();

        EXPECT_EQ(toolError, race.firstCommits ? 2100 : 0);
        EXPECT_EQ(employeeError, race.firstCommits ? 2101 : 0);
        const QString winner = race.firstCommits ? upper : lower;
        EXPECT_EQ(dump(tools->ObtenHerramientas(QStringLiteral("CLAVE_HERRAMIENTA = '%1'").arg(upper)),
                       {QStringLiteral("CLAVE_HERRAMIENTA")}),
                  winner.toStdString());
        EXPECT_EQ(dump(employees->ObtenEmpleados(QStringLiteral("NOMBRE = '%1'").arg(nameLower)),
                       {QStringLiteral("NOMBRE")}),
                  (race.firstCommits ? nameUpper : nameLower).toStdString());
    }
}

TOOLCRIB_INSTANTIATE_BACKENDS(CatalogRaceTest);

} // namespace
