#pragma once
// clsCatalogoReportes: the report catalogue — reports defined in the database (table CatReportes) for
// report kinds other than 1 to 19 — and the queries that fill them.
//
// A catalogue report's statements are the catalogue's own SQL and are run as written, but never with
// the power to change data: each runs inside a read-only transaction (PostgreSQL: SET TRANSACTION READ
// ONLY; SQLite: PRAGMA query_only for the duration), and only its first statement runs. A statement
// that fails — a syntax error, a write the database refuses — throws ServiceError 2510 naming the
// statement's table and carrying the engine's text; nothing is changed.
//
// Result columns are found by describing the statement (a temporary view, created and dropped inside a
// transaction that is rolled back), so each query returns a record set whose columns are the
// statement's own, in its spelling (PostgreSQL folds unquoted names to lower case; record set names
// compare without regard to case). Stored values come back as stored: money and quantities as
// ten-thousandths, booleans as 0 / -1; a statement divides or converts them itself when it wants to.
//
// The user's filter (a condition text, see Condition) restricts the statement's result by the
// statement's own column names and travels as bound parameters. Costs: one describe and one query.

#include "Database.h"
#include "RecordSet.h"

#include <QString>
#include <QStringList>

class clsCatalogoReportes
{
public:
    explicit clsCatalogoReportes(Database& db);

    // The definition rows of catalogue report `tipo` in their order (ORDEN): NOMBREREPORTE, DESCRIPCION,
    // SEL_TABLA … SUBREPORTE (the fields of CatReportes). `carpetaReportes` is kept for the callers' sake
    // (the file is found there); no rows when the catalogue has no such kind.
    RecordSet ObtenDefinicionReporte(int tipo, const QString& carpetaReportes = {});

    // Runs `sentencia`, with `condicion` as its WHERE and `orden` as its ORDER BY when given (either may
    // start with its keyword), restricted by `filtro` on the result's columns. Read-only; see above.
    RecordSet EjecutaConsultaReporte(const QString& sentencia, const QString& condicion, const QString& orden,
                                     const QString& filtro);

    // The pick list: `columnaValor` first, then the shown columns (`columnas` joined with ","; empty
    // names skipped) of table `tabla`, ordered by the first shown column. Names must be plain
    // identifiers (letters, digits, '_', one optional "schema." prefix): anything else throws 2511.
    RecordSet ObtenTablaSeleccion(const QString& tabla, const QString& columnaValor, const QString& columnas);

    // The catalogue reports module `modulo` offers (TIPOREPORTE, DESCRIPCION, NOMBREREPORTE), one row per
    // kind, by kind: the kinds one of whose rows names the module in CatReportes.MODULO, with the title
    // of the kind's first row. A kind whose rows name no module is offered by none.
    RecordSet ObtenReportesModulo(int modulo);

    // A statement's result columns, in order, without running it (exposed for tests).
    QList<Column> describe(const QString& sql);

private:
    RecordSet runReadOnly(const QString& sql, const QList<Value>& params, const QList<Column>& columns);

    Database& m_db;
};
