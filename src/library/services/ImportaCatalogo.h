#pragma once
// ImportaCatalogo: tools or employees brought in from rows of a spreadsheet, all or nothing.
//
// Each row is a map from field name to text. Tools take CLAVE_HERRAMIENTA, CLAVE_FABRICANTE,
// DESCRIPCION, UNIDAD and CLASIFICACION (by name), ESPECIFICACIONES, LOCALIZACION, SERIE (sí / no) and
// PRECIO; employees take NOMBRE, PUESTO, DEPARTAMENTO, TELEFONO_DIRECTO, EXTENCION and
// CORREO_ELECTRONICO. A row is saved by the same service operations the editors use, each in a savepoint
// of one transaction, so every rule of the editors holds and a refused row is told with the editors' own
// message; a key repeated inside the file is refused like one already stored.
//
// Revisa is the dry run: the whole import inside a transaction that is always rolled back; it answers
// every refused row (row number, column, error) and the units and classifications the file names that do
// not exist yet. Importa does the same and commits only when no row was refused; the missing units and
// classifications are created in that transaction. Costs one savepoint and a few statements per row.

#include "Database.h"
#include "RecordSet.h"
#include "ServiceError.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>

class ImportaCatalogo
{
public:
    enum Tipo
    {
        Herramientas = 1,
        Empleados = 2
    };

    struct Renglon
    {
        int numero = 0; // as the user sees it in the file (the header is row 1)
        QHash<QString, QString> campos;
    };
    struct Rechazo
    {
        int renglon = 0;
        QString columna; // the field refused, empty when the refusal is of the whole row
        ServiceError error;
    };
    struct Resultado
    {
        QList<Rechazo> rechazos;
        QStringList unidadesNuevas;
        QStringList clasificacionesNuevas;
        int importados = 0; // rows saved (and kept, after Importa without refusals)
    };
    // Called after each row with the rows done and the total; answering false stops (nothing is kept).
    using Avance = std::function<bool(int hechos, int total)>;

    ImportaCatalogo(Database& db, Tipo tipo, QChar separadorDecimal = u'.');

    // The fields of a kind, in the order a file is expected to list them; the first ones are required.
    static QStringList campos(Tipo tipo);
    static QStringList camposObligatorios(Tipo tipo);

    // The rows to export: the fields of campos(tipo) (PRECIO as a decimal, SERIE as a boolean, UNIDAD and
    // CLASIFICACION by name) of the tools or employees that satisfy `filtro` (a condition of the list's
    // service, empty for all), ordered by key or name. What Importa reads back in.
    RecordSet Lista(const QString& filtro);

    Resultado Revisa(const QList<Renglon>& renglones, const Avance& avance = {});
    // Throws ServiceError 2874 when `avance` stopped it.
    Resultado Importa(const QList<Renglon>& renglones, const Avance& avance = {});

private:
    Resultado ejecuta(const QList<Renglon>& renglones, const Avance& avance, bool guardar);
    void guardaRenglon(const Renglon& renglon, Resultado& resultado, QHash<QString, qint64>& unidades,
                       QHash<QString, qint64>& clasificaciones);

    Database& m_db;
    Tipo m_tipo;
    QChar m_decimal;
};
