#pragma once
// StockFixture: the few rows a stock test starts from and one-line pictures of where everything is.
//
// Tools and employees are plain INSERTs (no catalogue service needed); stock enters through the real
// movements service. The pictures read the database, never the services under test:
//   existencias()  "T-1 store=3 custody=2 total=5 | S-1 store=1 custody=0 total=1"   (tools by id)
//   tenencias()    "Ana T-1=2 | Luis S-1=1"    (employee holdings above 0, by employee then tool)
//   unidades()     "A-1=store A-2=gone A-3=Ana"   (units by id)
//   precios()      "T-1=12.5 S-1=0"
//   huella()       all of the above plus the row count of every document table: equal before and after a
//                  refused save means nothing of it was left behind.

#include "Database.h"

#include <QString>
#include <QStringList>
#include <string>

class StockFixture
{
public:
    explicit StockFixture(Database& db);

    qint64 herramienta(const QString& clave, bool serie = false);
    qint64 empleado(const QString& nombre);
    // Saves an entry of `cantidad` pieces at `costo` (concept 1) with one unit per serial number given;
    // returns the document number.
    qint64 entrada(qint64 herramienta, const QString& cantidad, const QStringList& series = {},
                   const QString& costo = QStringLiteral("0"));
    // Saves an exit of `cantidad` pieces of an untracked tool (concept 7); returns the document number.
    qint64 salida(qint64 herramienta, const QString& cantidad);

    std::string existencias();
    std::string tenencias();
    std::string unidades();
    std::string precios();
    std::string huella();

private:
    qint64 documento(int tipo, qint64 concepto, qint64 herramienta, const QString& cantidad,
                     const QStringList& series, const QString& costo);

    Database& m_db;
};
