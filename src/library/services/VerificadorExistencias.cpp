/*
 * Rebuilds stock figures, employee holdings, custody statuses, unit places, movement amounts and
 * dates from the documents, then compares each with the stored value. Each mismatch adds one
 * Spanish message to a list, and nothing is written to the database. VerificaExistencias runs six
 * passes in a fixed order. Each pass runs its own grouped queries, folds the rows into maps keyed
 * by id, and compares afterwards. Sums use a 128-bit accumulator, so a stored figure that
 * overflowed shows up as a difference.
 */
#include "VerificadorExistencias.h"

#include "FechasDocumento.h"

#include <QHash>
#include <map>

namespace {

// __int128 is a GCC and Clang extension; __extension__ keeps pedantic builds quiet about it.
__extension__ typedef __int128 Int128;

// An exact sum or product of figures in ten-thousandths: it never wraps, so a stored figure that did
// (or a sum past Decimal4's range) shows up as a difference instead of agreeing with itself.
class Exacta
{
public:
    Exacta() = default;
    // This conversion is implicit, so stored Decimal4 values can be added to, and compared with,
    // Exacta sums directly.
    Exacta(Decimal4 d) : m_raw(d.raw()) {}
    // a × b rounded half away from zero to ten-thousandths, as Decimal4 rounds.
    static Exacta producto(Decimal4 a, Decimal4 b)
    {
        // Two raw values with four decimals each give eight decimals, and dividing by Scale brings
        // the result back to four. For example, 0.0001 × 0.5 gives 1 × 5000 = 5000; adding 5000
        // makes 10000, and dividing by 10000 gives raw 1, which is 0.0001.
        const Int128 p = Int128(a.raw()) * b.raw();
        Exacta e;
        e.m_raw = (p >= 0 ? p + Decimal4::Scale / 2 : p - Decimal4::Scale / 2) / Decimal4::Scale;
        return e;
    }
    Exacta& operator+=(Exacta o)
    {
        m_raw += o.m_raw;
        return *this;
    }
    Exacta& operator-=(Exacta o)
    {
        m_raw -= o.m_raw;
        return *this;
    }
    auto operator<=>(const Exacta&) const = default;
    bool isZero() const { return m_raw == 0; }
    // The shortest exact text, as Decimal4::toPlainString writes it, at any size.
    QString texto() const
    {
        __extension__ typedef unsigned __int128 U128;
        // The magnitude is taken as -(raw+1)+1, so the most negative value never overflows when
        // negated.
        U128 magnitud = m_raw < 0 ? U128(-(m_raw + 1)) + 1 : U128(m_raw);
        QString cifras;
        do {
            cifras.prepend(QChar(u'0' + int(magnitud % 10)));
            magnitud /= 10;
        } while (magnitud != 0);
        // Padding to five digits keeps a digit before the point. Raw 25 becomes "00025" and then
        // "0.0025". Raw 30000 becomes "3.0000", loses its zeros and its point, and reads "3".
        cifras = cifras.rightJustified(5, u'0');
        cifras.insert(cifras.size() - 4, u'.');
        while (cifras.endsWith(u'0'))
            cifras.chop(1);
        if (cifras.endsWith(u'.')) cifras.chop(1);
        return m_raw < 0 ? u'-' + cifras : cifras;
    }

private:
    Int128 m_raw = 0;
};

struct Herramienta
{
    QString clave;
    bool serie = false;
    Decimal4 almacen;
    Decimal4 resguardo;
};

// The names are only labels here; every pass reads values by position, v[i].
Column integer(const char* name)
{
    return {QString::fromLatin1(name), ColumnType::Integer, 0};
}
Column decimal(const char* name)
{
    return {QString::fromLatin1(name), ColumnType::Decimal, 0};
}
Column text(const char* name)
{
    return {QString::fromLatin1(name), ColumnType::Text, 0};
}

QString n(Exacta d)
{
    return d.texto();
}

// A return line counts while neither it nor its document is cancelled.
const QString DevolucionEnPie = QStringLiteral("dd.CANCELADO = 0 AND EXISTS (SELECT 1 FROM ResguardosMaster "
                                               "rr WHERE rr.DOCUMENTO = dd.DOCUMENTO AND rr.CANCELADO = 0)");

} // namespace

VerificadorExistencias::VerificadorExistencias(Database& db) : m_db(db) {}

// Every pass appends to the same list, so messages come out grouped by pass in this order.
QStringList VerificadorExistencias::VerificaExistencias()
{
    QStringList diferencias;
    herramientas(diferencias);
    tenencias(diferencias);
    resguardos(diferencias);
    unidades(diferencias);
    montos(diferencias);
    fechas(diferencias);
    return diferencias;
}

void VerificadorExistencias::herramientas(QStringList& diferencias)
{
    // The catalog drives the comparison below. Document rows for a tool id that is not in the
    // catalog are summed but never reported.
    std::map<qint64, Herramienta> registradas;
    m_db.forEach(
        QStringLiteral(
            "SELECT ID_HERRAMIENTA, CLAVE_HERRAMIENTA, SERIE, EXISTENCIAS_ALMACEN, EXISTENCIAS_RESGUARDO "
            "FROM CatHerramientas"),
        {},
        {integer("ID"),
         text("CLAVE"),
         {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
         decimal("A"),
         decimal("R")},
        [&](const Value* v) {
            registradas[v[0].toInt64()] = {v[1].toString(), v[2].toBool(), v[3].toDecimal(),
                                           v[4].toDecimal()};
        });

    std::map<qint64, Exacta> almacen, resguardo;
    m_db.forEach(QStringLiteral("SELECT d.ID_HERRAMIENTA, m.TIPO, SUM(d.CANTIDAD) FROM MovimientosDetalle d "
                                "JOIN MovimientosMaster m ON m.ID_MASTERMOVIMIENTO = d.ID_MASTERMOVIMIENTO "
                                "WHERE m.CANCELADO = 0 GROUP BY d.ID_HERRAMIENTA, m.TIPO"),
                 {}, {integer("ID"), integer("TIPO"), decimal("Q")}, [&](const Value* v) {
                     // Type 1 adds to the store and every other type subtracts. Cancelled
                     // movements are left out.
                     if (v[1].toInt64() == 1)
                         almacen[v[0].toInt64()] += v[2].toDecimal();
                     else
                         almacen[v[0].toInt64()] -= v[2].toDecimal();
                 });
    m_db.forEach(
        QStringLiteral("SELECT rd.ID_HERRAMIENTA, SUM(rd.CANTIDAD_RESGUARDO) FROM ResguardosDetalle rd "
                       "JOIN ResguardosMaster rm ON rm.DOCUMENTO = rd.DOCUMENTO WHERE rm.CANCELADO = 0 "
                       "GROUP BY rd.ID_HERRAMIENTA"),
        {}, {integer("ID"), decimal("Q")}, [&](const Value* v) {
            // A live custody line moves its quantity from the store to custody.
            almacen[v[0].toInt64()] -= v[1].toDecimal();
            resguardo[v[0].toInt64()] += v[1].toDecimal();
        });
    m_db.forEach(
        QStringLiteral("SELECT dd.ID_HERRAMIENTA, SUM(dd.CANTIDAD) FROM DevolucionesDetalle dd WHERE ") +
            DevolucionEnPie + QStringLiteral(" GROUP BY dd.ID_HERRAMIENTA"),
        {}, {integer("ID"), decimal("Q")}, [&](const Value* v) {
            // A live return moves its quantity back from custody to the store.
            almacen[v[0].toInt64()] += v[1].toDecimal();
            resguardo[v[0].toInt64()] -= v[1].toDecimal();
        });

    std::map<qint64, qint64> unidadesEnAlmacen;
    m_db.forEach(QStringLiteral("SELECT ID_HERRAMIENTA, count(*) FROM SeriesHerramienta WHERE UBICACION = 1 "
                                "GROUP BY ID_HERRAMIENTA"),
                 {}, {integer("ID"), integer("N")},
                 [&](const Value* v) { unidadesEnAlmacen[v[0].toInt64()] = v[1].toInt64(); });

    for (const auto& [id, h] : registradas) {
        // operator[] gives zero for a tool with no documents. For example, a tool stored with 5 in
        // the store and no movements reports "almacén 0 según los documentos, 5 registrado".
        const Exacta a = almacen[id], r = resguardo[id];
        if (a != h.almacen)
            diferencias << QStringLiteral("%1: almacén %2 según los documentos, %3 registrado")
                               .arg(h.clave, n(a), n(h.almacen));
        if (r != h.resguardo)
            diferencias << QStringLiteral("%1: resguardo %2 según los documentos, %3 registrado")
                               .arg(h.clave, n(r), n(h.resguardo));
        const qint64 enAlmacen = unidadesEnAlmacen[id];
        // For a tracked tool, the count of units at place 1 must equal the store figure. Three
        // units against a stock of 4 give a message.
        if (h.serie && Exacta(Decimal4::fromInt(enAlmacen)) != h.almacen)
            diferencias << QStringLiteral("%1: %2 unidades en el almacén para una existencia de %3")
                               .arg(h.clave)
                               .arg(enAlmacen)
                               .arg(n(h.almacen));
    }
}

void VerificadorExistencias::tenencias(QStringList& diferencias)
{
    using Clave = std::pair<qint64, qint64>; // employee, tool
    std::map<Clave, Exacta> esperadas, registradas;
    std::map<Clave, qint64> unidades;
    QHash<qint64, QString> empleados;
    QHash<qint64, std::pair<QString, bool>> claves; // tool -> key, tracked
    m_db.forEach(QStringLiteral("SELECT ID_EMPLEADO, NOMBRE FROM CatHerrEmpleados"), {},
                 {integer("ID"), text("NOMBRE")},
                 [&](const Value* v) { empleados.insert(v[0].toInt64(), v[1].toString()); });
    m_db.forEach(QStringLiteral("SELECT ID_HERRAMIENTA, CLAVE_HERRAMIENTA, SERIE FROM CatHerramientas"), {},
                 {integer("ID"), text("CLAVE"), {QStringLiteral("SERIE"), ColumnType::Boolean, 0}},
                 [&](const Value* v) {
                     claves.insert(v[0].toInt64(), {v[1].toString(), v[2].toBool()});
                 });
    m_db.forEach(
        QStringLiteral(
            "SELECT rm.ID_EMPLEADO, rd.ID_HERRAMIENTA, SUM(rd.CANTIDAD_RESGUARDO) FROM ResguardosDetalle rd "
            "JOIN ResguardosMaster rm ON rm.DOCUMENTO = rd.DOCUMENTO WHERE rm.CANCELADO = 0 "
            "GROUP BY rm.ID_EMPLEADO, rd.ID_HERRAMIENTA"),
        {}, {integer("E"), integer("H"), decimal("Q")}, [&](const Value* v) {
            // What an employee should hold is what was lent on live custody documents, minus the
            // live returns below.
            esperadas[{v[0].toInt64(), v[1].toInt64()}] += v[2].toDecimal();
        });
    m_db.forEach(QStringLiteral(
                     "SELECT rm.ID_EMPLEADO, dd.ID_HERRAMIENTA, SUM(dd.CANTIDAD) FROM DevolucionesDetalle dd "
                     "JOIN ResguardosDetalle rd ON rd.ID_DETALLERESG = dd.ID_DETALLERESG "
                     "JOIN ResguardosMaster rm ON rm.DOCUMENTO = rd.DOCUMENTO WHERE ") +
                     DevolucionEnPie + QStringLiteral(" GROUP BY rm.ID_EMPLEADO, dd.ID_HERRAMIENTA"),
                 {}, {integer("E"), integer("H"), decimal("Q")}, [&](const Value* v) {
                     esperadas[{v[0].toInt64(), v[1].toInt64()}] -= v[2].toDecimal();
                 });
    m_db.forEach(QStringLiteral("SELECT ID_EMPLEADO, ID_HERRAMIENTA, BALANCE FROM ExistenciasEmpleado"), {},
                 {integer("E"), integer("H"), decimal("Q")}, [&](const Value* v) {
                     registradas[{v[0].toInt64(), v[1].toInt64()}] = v[2].toDecimal();
                 });
    m_db.forEach(
        QStringLiteral(
            "SELECT ID_EMPLEADO, ID_HERRAMIENTA, count(*) FROM SeriesHerramienta WHERE UBICACION = 2 "
            "GROUP BY ID_EMPLEADO, ID_HERRAMIENTA"),
        {}, {integer("E"), integer("H"), integer("N")}, [&](const Value* v) {
            unidades[{v[0].toInt64(), v[1].toInt64()}] = v[2].toInt64();
        });

    // This is the union of keys from the three maps. A holding found in only one of them is still
    // compared, against zero in the others.
    std::map<Clave, bool> todas;
    for (const auto& [k, q] : esperadas)
        todas[k] = true;
    for (const auto& [k, q] : registradas)
        todas[k] = true;
    for (const auto& [k, q] : unidades)
        todas[k] = true;
    for (const auto& [k, _] : todas) {
        const Exacta esperada = esperadas[k], registrada = registradas[k];
        // An employee missing from the catalog is named by id. A missing tool gets an empty key
        // and counts as untracked.
        const QString quien = empleados.value(k.first, QString::number(k.first));
        const auto [que, serie] = claves.value(k.second);
        if (esperada != registrada)
            diferencias << QStringLiteral("%1, %2: en resguardo %3 según los documentos, %4 registrado")
                               .arg(quien, que, n(esperada), n(registrada));
        // For a tracked tool, the units an employee holds (place 2) must match the stored holding.
        if (serie && Exacta(Decimal4::fromInt(unidades[k])) != registrada)
            diferencias << QStringLiteral("%1, %2: %3 unidades en su poder para un resguardo de %4")
                               .arg(quien, que)
                               .arg(unidades[k])
                               .arg(n(registrada));
    }
}

void VerificadorExistencias::resguardos(QStringList& diferencias)
{
    struct Documento
    {
        qint64 estatus = 0;
        Exacta prestado, devuelto;
    };
    std::map<qint64, Documento> documentos;
    m_db.forEach(
        QStringLiteral(
            "SELECT rd.DOCUMENTO, rd.PARTIDA, rd.CANTIDAD_RESGUARDO, rd.CANTIDAD_DEVUELTA, rm.ESTATUS, "
            "(SELECT COALESCE(SUM(dd.CANTIDAD), 0) FROM DevolucionesDetalle dd "
            "WHERE dd.ID_DETALLERESG = rd.ID_DETALLERESG AND ") +
            DevolucionEnPie +
            QStringLiteral(
                ") FROM ResguardosDetalle rd JOIN ResguardosMaster rm ON rm.DOCUMENTO = rd.DOCUMENTO "
                "WHERE rm.CANCELADO = 0 ORDER BY rd.DOCUMENTO, rd.PARTIDA"),
        {},
        {integer("DOC"), integer("PARTIDA"), decimal("PRESTADO"), decimal("DEVUELTA"), integer("ESTATUS"),
         decimal("SUMA")},
        [&](const Value* v) {
            // Lines come ordered by document, and each line adds to its document's lent and
            // returned totals.
            Documento& d = documentos[v[0].toInt64()];
            d.estatus = v[4].toInt64();
            d.prestado += v[2].toDecimal();
            d.devuelto += v[5].toDecimal();
            // The returned quantity stored on the line must equal the sum of its live returns.
            if (v[3].toDecimal() != v[5].toDecimal())
                diferencias
                    << QStringLiteral(
                           "Resguardo %1, partida %2: devuelto %3 según las devoluciones, %4 registrado")
                           .arg(v[0].toInt64())
                           .arg(v[1].toInt64())
                           .arg(n(v[5].toDecimal()), n(v[3].toDecimal()));
        });
    for (const auto& [documento, d] : documentos) {
        // The status is 1 when nothing has come back, 3 when everything has (or more), and 2 in
        // between. For example, 5 lent and 2 returned gives 2.
        const qint64 esperado = d.devuelto.isZero() ? 1 : d.devuelto >= d.prestado ? 3 : 2;
        if (esperado != d.estatus)
            diferencias << QStringLiteral("Resguardo %1: estatus %2 según sus partidas, %3 registrado")
                               .arg(documento)
                               .arg(esperado)
                               .arg(d.estatus);
    }
}

void VerificadorExistencias::unidades(QStringList& diferencias)
{
    QHash<qint64, qint64> salidas;
    // This counts, per unit, the live type-2 movements it took part in.
    m_db.forEach(QStringLiteral("SELECT ms.ID_SERIE, count(*) FROM MovimientosSeries ms "
                                "JOIN MovimientosDetalle d ON d.ID_DETALLEMOV = ms.ID_DETALLEMOV "
                                "JOIN MovimientosMaster m ON m.ID_MASTERMOVIMIENTO = d.ID_MASTERMOVIMIENTO "
                                "WHERE m.TIPO = 2 AND m.CANCELADO = 0 GROUP BY ms.ID_SERIE"),
                 {}, {integer("ID"), integer("N")},
                 [&](const Value* v) { salidas.insert(v[0].toInt64(), v[1].toInt64()); });
    QHash<qint64, QList<qint64>> prestadas; // unit -> employees of the custody lines still holding it
    // This lists, per unit, the employee of each live custody line whose unit has no live return.
    m_db.forEach(
        QStringLiteral("SELECT rs.ID_SERIE, rm.ID_EMPLEADO FROM ResguardosSeries rs "
                       "JOIN ResguardosDetalle rd ON rd.ID_DETALLERESG = rs.ID_DETALLERESG "
                       "JOIN ResguardosMaster rm ON rm.DOCUMENTO = rd.DOCUMENTO WHERE rm.CANCELADO = 0 "
                       "AND NOT EXISTS (SELECT 1 FROM DevolucionesDetalle dd WHERE dd.ID_DETALLERESG = "
                       "rs.ID_DETALLERESG "
                       "AND dd.ID_SERIE = rs.ID_SERIE AND ") +
            DevolucionEnPie + u')',
        {}, {integer("ID"), integer("E")},
        [&](const Value* v) { prestadas[v[0].toInt64()].append(v[1].toInt64()); });

    m_db.forEach(
        QStringLiteral(
            "SELECT s.ID_SERIE, s.SERIE_DESC, h.CLAVE_HERRAMIENTA, s.UBICACION, s.ID_EMPLEADO, h.SERIE "
            "FROM SeriesHerramienta s JOIN CatHerramientas h ON h.ID_HERRAMIENTA = s.ID_HERRAMIENTA "
            "ORDER BY s.ID_SERIE"),
        {},
        {integer("ID"),
         text("SERIE"),
         text("CLAVE"),
         integer("UBICACION"),
         integer("EMPLEADO"),
         {QStringLiteral("SERIE_HERRAMIENTA"), ColumnType::Boolean, 0}},
        [&](const Value* v) {
            const qint64 id = v[0].toInt64();
            const QList<qint64> con = prestadas.value(id);
            const qint64 fuera = salidas.value(id);
            const QString unidad = QStringLiteral("Unidad %1 de %2").arg(v[1].toString(), v[2].toString());
            // A unit that is lent twice, taken out twice, or lent and taken out at once gets one
            // message, and its place is not checked.
            if (con.size() > 1 || fuera > 1 || (con.size() == 1 && fuera == 1)) {
                diferencias << unidad + QStringLiteral(": prestada %1 veces y sacada %2 veces a la vez")
                                            .arg(con.size())
                                            .arg(fuera);
                return;
            }
            // A unit neither lent nor taken out is in the store while its tool is tracked. Switching tracking
            // off retires the store's units (3) without a document, so a retired unit stays retired even
            // after tracking is switched on again; only a unit left in the store of an untracked tool is
            // wrong.
            if (con.isEmpty() && fuera == 0) {
                if (v[3].toInt64() == 3 && v[4].toInt64() == 0) return;
                if (v[3].toInt64() == 1 && !v[5].toBool()) {
                    diferencias << unidad + QStringLiteral(
                                                ": en el almacén, pero la herramienta ya no se controla "
                                                "por número de serie");
                    return;
                }
            }
            // The expected place is 2 when the unit is lent, 3 when it was taken out, and 1
            // otherwise. Only a lent unit expects a non-zero employee.
            const qint64 lugar = con.size() == 1 ? 2 : fuera == 1 ? 3 : 1;
            const qint64 quien = con.size() == 1 ? con.front() : 0;
            if (lugar != v[3].toInt64() || quien != v[4].toInt64())
                diferencias << unidad + QStringLiteral(": ubicación %1 (empleado %2) según los documentos, "
                                                       "%3 (empleado %4) registrada")
                                            .arg(lugar)
                                            .arg(quien)
                                            .arg(v[3].toInt64())
                                            .arg(v[4].toInt64());
        });
}

void VerificadorExistencias::montos(QStringList& diferencias)
{
    qint64 actual = 0;
    Exacta registrado, suma;
    // cierra compares the movement just finished. An actual of 0 means no movement has been read
    // yet, so it does nothing.
    auto cierra = [&] {
        if (actual != 0 && suma != registrado)
            diferencias << QStringLiteral("Movimiento %1: monto %2 según sus partidas, %3 registrado")
                               .arg(actual)
                               .arg(n(suma), n(registrado));
    };
    // Cancelled movements are checked here as well. A movement without lines never appears,
    // because of the join.
    m_db.forEach(
        QStringLiteral("SELECT m.ID_MASTERMOVIMIENTO, m.MONTO, d.PARTIDA, d.CANTIDAD, d.COSTO, d.SUBTOTAL "
                       "FROM MovimientosMaster m JOIN MovimientosDetalle d ON d.ID_MASTERMOVIMIENTO = "
                       "m.ID_MASTERMOVIMIENTO "
                       "ORDER BY m.ID_MASTERMOVIMIENTO, d.PARTIDA"),
        {},
        {integer("ID"), decimal("MONTO"), integer("PARTIDA"), decimal("CANTIDAD"), decimal("COSTO"),
         decimal("SUBTOTAL")},
        [&](const Value* v) {
            // Rows arrive ordered by movement, so a new id closes the previous movement before the
            // running totals reset.
            if (v[0].toInt64() != actual) {
                cierra();
                actual = v[0].toInt64();
                registrado = v[1].toDecimal();
                suma = Exacta();
            }
            // The subtotal is recomputed as cost × quantity, with the same rounding as Decimal4.
            // For example, 2.3333 × 3 gives 6.9999.
            const Exacta subtotal = Exacta::producto(v[4].toDecimal(), v[3].toDecimal());
            if (subtotal != v[5].toDecimal())
                diferencias
                    << QStringLiteral(
                           "Movimiento %1, partida %2: subtotal %3 según costo y cantidad, %4 registrado")
                           .arg(actual)
                           .arg(v[2].toInt64())
                           .arg(n(subtotal), n(v[5].toDecimal()));
            // The stored subtotals, not the recomputed ones, are summed. A wrong line is therefore
            // reported once, at line level, and the movement's amount is judged against its own
            // lines.
            suma += v[5].toDecimal();
        });
    cierra();
}

void VerificadorExistencias::fechas(QStringList& diferencias)
{
    // The other dates are compared against this one date, taken from FechasDocumento for this
    // database.
    const QDate hoy = FechasDocumento::hoy(m_db);
    const struct
    {
        const char* documento;
        const char* sql;
    } tablas[] = {
        {"Movimiento",
         "SELECT ID_MASTERMOVIMIENTO, FECHA FROM MovimientosMaster WHERE CANCELADO = 0 AND FECHA > ? "
         "ORDER BY ID_MASTERMOVIMIENTO"},
        {"Resguardo", "SELECT DOCUMENTO, FECHA FROM ResguardosMaster WHERE CANCELADO = 0 AND FECHA > ? "
                      "ORDER BY DOCUMENTO"},
    };
    // Each query takes today as its only parameter and returns only the live documents dated after
    // it, in id order.
    for (const auto& t : tablas)
        m_db.forEach(QString::fromLatin1(t.sql), {hoy},
                     {integer("ID"), {QStringLiteral("FECHA"), ColumnType::Date, 0}}, [&](const Value* v) {
                         diferencias << QStringLiteral("%1 %2: fechado el %3, después de hoy (%4)")
                                            .arg(QLatin1String(t.documento))
                                            .arg(v[0].toInt64())
                                            .arg(FechasDocumento::texto(v[1].toDate()),
                                                 FechasDocumento::texto(hoy));
                     });
}
