#pragma once
// CustodyTest: a migrated database on each back end, the documents a custody test needs built the way
// the screens build them, and the whole stock state in a few lines.
//
// Tools, employees, entries and the stock pictures come from StockFixture; exits go through the movements
// service; custody and return documents go through clsSrvResguardos with record sets filled as the
// custody editor and the returns screen fill them (the returns screen's rows come from
// ObtenPendientesEmpleado, one per unit, and its write-off from the rows marked DEVOLVER in state 3).

#include "BackendTest.h"
#include "Decimal4.h"
#include "ErrorCapture.h"
#include "RecordSet.h"
#include "RecordSetDump.h"
#include "StockFixture.h"
#include "clsSrvMovimientos.h"
#include "clsSrvResguardos.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class CustodyTest : public BackendTest
{
protected:
    void SetUp() override;

    qint64 herramienta(const QString& clave, bool serie = false);
    qint64 empleado(const QString& nombre);

    // Movement documents dated today: an entry of `cantidad` (the serial numbers `series` for a
    // serial-numbered tool) at `costo`, and an exit of `cantidad` or of the named units.
    qint64 entrada(const QString& clave, int cantidad, const QStringList& series = {},
                   const QString& costo = QStringLiteral("0"));
    qint64 salida(const QString& clave, int cantidad, const QStringList& series = {});

    // A custody line: a tool key, its quantity (0: as many as the serial numbers) and the serial numbers
    // ticked for it.
    struct Linea
    {
        QString clave;
        Decimal4 cantidad;
        QStringList series;
    };
    struct DocumentoResguardo
    {
        RecordSet master, detalle, series;
    };
    // The record sets the custody editor hands over for such a document, and their save.
    DocumentoResguardo armaResguardo(const QString& nombre, const QList<Linea>& lineas, QDate fecha = {},
                                     QDate limite = {});
    qint64 resguardo(const QString& nombre, const QList<Linea>& lineas, QDate fecha = {}, QDate limite = {});

    // One unit (or quantity) coming back: the custody document, the tool key, the serial number or the
    // number of units of a tool without serial numbers, and the return state.
    struct Regreso
    {
        qint64 documento;
        QString clave;
        QString serie;
        int unidades = 1;
        int estado = 1;
    };
    // The rows the returns screen shows for `nombre`, marked as `regresos` say.
    RecordSet filasDevolucion(const QString& nombre, const QList<Regreso>& regresos);
    // The write-off exit the returns screen builds from the rows marked DEVOLVER in state 3, or nullopt
    // when there is none.
    std::optional<BajaDevolucion> bajaDe(const QString& nombre, const RecordSet& filas);
    // Saves a return like the screen: rows, marks and write-off.
    qint64 devolucion(const QString& nombre, const QList<Regreso>& regresos, QDate fecha = {});
    qint64 devolucionCon(const QString& nombre, const RecordSet& filas, const BajaDevolucion* baja,
                         QDate fecha = {});
    RecordSet masterDevolucion(const QString& nombre, QDate fecha = {});

    // "R1=2 R2=1 D1=4 D2=cancelled": every custody (R) and return (D) document by number.
    std::string documentos();
    // Stock, holdings, units (StockFixture's pictures) and documents, one part per line.
    std::string estado();
    // What the stock check finds wrong, one difference per line; empty when all agrees.
    std::string verifica();

    // Rows of a table (count(*)).
    qint64 filas(const QString& tabla);

    qint64 idHerramienta(const QString& clave);
    qint64 idEmpleado(const QString& nombre);
    qint64 idSerie(const QString& serie);

    clsSrvResguardos& srv();

    StockFixture& stock() { return *m_stock; }

    QDate hoy = QDate::currentDate();

private:
    std::unique_ptr<StockFixture> m_stock;
    std::unique_ptr<clsSrvResguardos> m_srv;
};
