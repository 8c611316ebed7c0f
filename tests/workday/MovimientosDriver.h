#pragma once
// MovimientosDriver: the movement and stock screens driven as a user drives them — entries and exits
// typed into the movement editor opened from the movement list, the serial numbers typed into the serial
// screen it opens, the cost change of the stock query, and the prints of the stock, a tool's kardex and
// an employee's history.

#include "Decimal4.h"

#include <QList>
#include <QString>
#include <QStringList>

class Jornada;

class MovimientosDriver
{
public:
    explicit MovimientosDriver(Jornada& jornada) : m_j(jornada) {}

    struct Linea
    {
        QString clave;
        QString cantidad;
        QString costo = {};      // entries only
        QStringList series = {}; // the serial numbers typed for a serial-numbered tool
    };

    // Captures an entry (or an exit) with reference `referencia` and saves it; returns its number.
    qint64 entrada(const QString& referencia, const QList<Linea>& lineas)
    {
        return captura(0, referencia, lineas);
    }
    qint64 salida(const QString& referencia, const QList<Linea>& lineas)
    {
        return captura(1, referencia, lineas);
    }
    // The documents of the entries (0) or exits (1) tab of the movement list as "number:reference".
    QStringList documentos(int vista);
    // Changes the unit cost of tool `clave` in the stock query.
    void cambiaCosto(const QString& clave, const QString& costo);
    // The valued total the stock query shows.
    Decimal4 valorTotal();
    // Prints the stock query, the kardex of tool `clave` and the history of employee `nombre` to PDF
    // files; each returns the file's path.
    QString imprimeExistencias();
    QString imprimeKardex(const QString& clave);
    QString imprimeHistoria(const QString& nombre);

private:
    qint64 captura(int vista, const QString& referencia, const QList<Linea>& lineas);

    Jornada& m_j;
};
