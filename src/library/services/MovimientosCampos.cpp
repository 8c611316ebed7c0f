/*
 * Builds the column lists of the master, line and unit record sets. Each list is a function-local
 * static that is built once on first call and returned by reference, so every caller shares one
 * instance and sees the same names, types and order. Each Column is name, type and a size: the
 * text length for bounded text columns (the reference and serial-number lengths come from the
 * header's constants), 0 for non-text columns and for OBSERVACION.
 */
#include "MovimientosCampos.h"

namespace MovimientosCampos {

const QList<Column>& master()
{
    // MONTO is listed here but guarda recomputes it from the stored subtotals, so a value a screen
    // puts in this column is not saved.
    static const QList<Column> columns = {
        {QStringLiteral("ID_MASTERMOVIMIENTO"), ColumnType::Integer, 0},
        {QStringLiteral("TIPO"), ColumnType::Integer, 0},
        {QStringLiteral("ID_CONCEPTO"), ColumnType::Integer, 0},
        {QStringLiteral("ID_USUARIO"), ColumnType::Integer, 0},
        {QStringLiteral("REFERENCIA"), ColumnType::Text, LargoReferencia},
        {QStringLiteral("FECHA"), ColumnType::Date, 0},
        {QStringLiteral("OBSERVACION"), ColumnType::Text, 0},
        {QStringLiteral("MONTO"), ColumnType::Decimal, 0},
    };
    return columns;
}

const QList<Column>& detalle()
{
    // PARTIDA is Text here because the capture grid's blank line carries "*"; the unit set below
    // declares its own PARTIDA as Integer. ID_SERIE lets a write-off line name its unit.
    static const QList<Column> columns = {
        {QStringLiteral("ID_DETALLEMOV"), ColumnType::Integer, 0},
        {QStringLiteral("PARTIDA"), ColumnType::Text, 10},
        {QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
        {QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 255},
        {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
        {QStringLiteral("UNIDAD"), ColumnType::Text, 100},
        {QStringLiteral("CANTIDAD"), ColumnType::Decimal, 0},
        {QStringLiteral("COSTO"), ColumnType::Decimal, 0},
        {QStringLiteral("SUBTOTAL"), ColumnType::Decimal, 0},
        {QStringLiteral("EXISTENCIAS"), ColumnType::Decimal, 0},
        {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
        {QStringLiteral("ID_IMAGEN"), ColumnType::Integer, 0},
        {QStringLiteral("ID_SERIE"), ColumnType::Integer, 0},
    };
    return columns;
}

const QList<Column>& series()
{
    // SELECCION marks the units an exit takes. The column name Ubicacion is written in mixed case,
    // unlike the others, and callers must look it up in that form.
    static const QList<Column> columns = {
        {QStringLiteral("ID_SERIE"), ColumnType::Integer, 0},
        {QStringLiteral("ID_HERRAMIENTA"), ColumnType::Integer, 0},
        {QStringLiteral("PARTIDA"), ColumnType::Integer, 0},
        {QStringLiteral("SERIE_DESC"), ColumnType::Text, LargoSerie},
        {QStringLiteral("Ubicacion"), ColumnType::Integer, 0},
        {QStringLiteral("SELECCION"), ColumnType::Boolean, 0},
        {QStringLiteral("ID_DETALLEMOV"), ColumnType::Integer, 0},
        {QStringLiteral("NOMBRE_EMPLEADO"), ColumnType::Text, 255},
        {QStringLiteral("ID_EMPLEADO"), ColumnType::Integer, 0},
    };
    return columns;
}

} // namespace MovimientosCampos
