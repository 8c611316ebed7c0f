#pragma once
// ToolsFixture: a migrated database (seed units and classifications included) on each back end, with
// the tool and employee services, and shortcuts that put history in place the way the stock engine would
// leave it (a movement line, a custody line, holdings, units), written straight into the tables.

#include "BackendTest.h"
#include "ErrorCapture.h"
#include "RecordSet.h"
#include "RecordSetDump.h"
#include "ServiceError.h"
#include "clsSrvEmpleados.h"
#include "clsSrvHerramientas.h"

#include <functional>
#include <memory>

class ToolsFixture : public BackendTest
{
protected:
    void SetUp() override;

    // The tool editor's one-row record, with every field it writes, in its order.
    static RecordSet toolRecord(const QString& clave, const QString& descripcion, qint64 idUnidad,
                                qint64 idClasificacion = -1, bool serie = false);
    // The employee editor's one-row record.
    static RecordSet employeeRecord(const QString& nombre, const QString& departamento = {});
    // Sets one field of the (only) row of a record built above.
    static void set(RecordSet& record, const QString& field, const Value& v);

    // A seeded unit or classification by its description.
    qint64 unidad(const QString& descripcion);
    qint64 clasificacion(const QString& descripcion);

    qint64 addTool(const QString& clave, const QString& descripcion = QStringLiteral("Herramienta"),
                   bool serie = false);
    qint64 addEmployee(const QString& nombre);

    // Stock as the library keeps it (store, custody).
    void setStock(qint64 idHerramienta, int almacen, int resguardo = 0);
    // An entry document with one line of the tool; returns the line's ID_DETALLEMOV.
    qint64 movementLine(qint64 idHerramienta);
    // A custody document of the employee with one line of the tool; returns ID_DETALLERESG.
    qint64 custodyLine(qint64 idEmpleado, qint64 idHerramienta);
    // A return document of the employee against a custody line.
    void returnLine(qint64 idEmpleado, qint64 idDetalleResg, qint64 idHerramienta);
    void holdings(qint64 idEmpleado, qint64 idHerramienta, int balance);
    // A unit of the tool: location 1 store, 2 held by `idEmpleado`, 3 gone.
    qint64 unit(qint64 idHerramienta, const QString& serie, int ubicacion = 1, qint64 idEmpleado = 0);
    void packageLine(qint64 idHerramienta);

    qint64 count(const QString& table);
    // "S1@1 S2@2" : the tool's units, by number, with their location.
    std::string units(qint64 idHerramienta);

    std::unique_ptr<clsSrvHerramientas> tools;
    std::unique_ptr<clsSrvEmpleados> employees;
};
