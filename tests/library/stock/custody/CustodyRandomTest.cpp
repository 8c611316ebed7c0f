// A long random run (fixed seed) of entries, exits, custody, returns with write-offs and cancellations of
// both kinds, through the services. After every operation no figure is negative and the stock check finds
// nothing wrong; a refused operation leaves the database as it was.
#include "CustodyFixture.h"

#include <map>
#include <random>

namespace {

// Every operation is followed by the full stock check; a server round trip costs more than a file's,
// so PostgreSQL runs the first part of the same sequence.
constexpr int Operaciones = 2000;
constexpr int OperacionesServidor = 600;

class CustodyRandomTest : public CustodyTest
{
protected:
    void SetUp() override
    {
        CustodyTest::SetUp();
        // Thousands of small commits: a test file need not survive a power cut.
        if (!IsSkipped() && backend() == Backend::SQLite) {
            db().executeRaw(QStringLiteral("PRAGMA synchronous = OFF"));
            db().executeRaw(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        }
    }

    // With a fixed seed every run draws the same choices, so the operation number SCOPED_TRACE
    // reports can be replayed.
    std::mt19937 azar{20240301};

    // Both ends are included: entre(1, 100) gives 1 through 100.
    int entre(int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar); }
    // Picks one element at random. The list must not be empty; each caller checks this or passes a
    // fixed list.
    template <typename T> const T& alguno(const QList<T>& lista)
    {
        return lista.at(entre(0, int(lista.size()) - 1));
    }

    QStringList textos(const QString& sql, const QList<Value>& params = {})
    {
        QStringList out;
        db().forEach(sql, params, {{QStringLiteral("T"), ColumnType::Text, 0}},
                     [&](const Value* v) { out << v[0].toString(); });
        return out;
    }
    QList<qint64> numeros(const QString& sql)
    {
        QList<qint64> out;
        db().forEach(sql, {}, {{QStringLiteral("N"), ColumnType::Integer, 0}},
                     [&](const Value* v) { out << v[0].toInt64(); });
        return out;
    }
    // Returns up to cuantas random serials of the tool in the store (UBICACION 1), fewer when
    // fewer are there: asking 3 with 2 in store gives both. Ordering by ID before the shuffle
    // makes the pick depend on the seed rather than on the back end's row order.
    QStringList enAlmacen(const QString& clave, int cuantas)
    {
        QStringList todas =
            textos(QStringLiteral("SELECT u.SERIE_DESC FROM SeriesHerramienta u JOIN CatHerramientas t "
                                  "ON t.ID_HERRAMIENTA = u.ID_HERRAMIENTA WHERE t.CLAVE_HERRAMIENTA = ? "
                                  "AND u.UBICACION = 1 ORDER BY u.ID_SERIE"),
                   {clave});
        std::shuffle(todas.begin(), todas.end(), azar);
        return todas.mid(0, cuantas);
    }
    // Counts tools with negative store or custody stock plus negative employee balances; any count
    // above 0 stops the run.
    qint64 negativos()
    {
        return db()
            .scalar(
                QStringLiteral("SELECT (SELECT count(*) FROM CatHerramientas WHERE EXISTENCIAS_ALMACEN < 0 "
                               "OR EXISTENCIAS_RESGUARDO < 0) + (SELECT count(*) FROM ExistenciasEmpleado "
                               "WHERE BALANCE < 0)"),
                {}, ColumnType::Integer)
            .toInt64();
    }
};

TEST_P(CustodyRandomTest, StockStaysRightThroughThousandsOfMixedOperations)
{
    // Keys starting with S are serial-numbered tools.
    const QStringList claves = {"T1", "T2", "T3", "S1", "S2", "S3"};
    const QStringList empleados = {"Ana", "Luis", "Eva", "Toño"};
    for (const QString& c : claves)
        herramienta(c, c.startsWith(u'S'));
    for (const QString& e : empleados)
        empleado(e);
    std::map<QString, int> siguienteSerie;
    std::map<std::string, int> hechas, rechazadas;

    const int operaciones = backend() == Backend::SQLite ? Operaciones : OperacionesServidor;
    for (int i = 0; i < operaciones; ++i) {
        // The die picks the operation: 1–15 entry, 16–25 exit, 26–55 custody, 56–85 return, 86–92
        // custody cancellation, 93–100 return cancellation.
        const int dado = entre(1, 100);
        const QString clave = alguno(claves);
        const bool serie = clave.startsWith(u'S');
        const QString nombre = alguno(empleados);
        std::string tipo;
        std::function<void()> operacion;
        if (dado <= 15) {
            tipo = "entrada";
            const int cantidad = entre(1, 4);
            QStringList series;
            for (int k = 0; serie && k < cantidad; ++k)
                series << clave + u'-' + QString::number(++siguienteSerie[clave]);
            // The lambda captures by value, so it owns its data when errorNumber runs it later.
            operacion = [=, this] { entrada(clave, cantidad, series); };
        } else if (dado <= 25) {
            tipo = "salida";
            const int cantidad = entre(1, 3);
            const QStringList series = serie ? enAlmacen(clave, cantidad) : QStringList();
            // A serial tool with nothing in store has nothing to take out, so the step is skipped
            // without being counted.
            if (serie && series.isEmpty()) continue;
            operacion = [=, this] { salida(clave, cantidad, series); };
        } else if (dado <= 55) {
            tipo = "resguardo";
            QList<Linea> lineas;
            QStringList usadas = claves;
            std::shuffle(usadas.begin(), usadas.end(), azar);
            // Takes one to three different tools, since usadas is a shuffled copy of the keys.
            for (const QString& c : usadas.mid(0, entre(1, 3))) {
                const int cantidad = entre(1, 3);
                if (c.startsWith(u'S')) {
                    const QStringList series = enAlmacen(c, cantidad);
                    if (!series.isEmpty()) lineas.append({c, {}, series});
                } else {
                    lineas.append({c, Decimal4::fromInt(cantidad), {}});
                }
            }
            if (lineas.isEmpty()) continue;
            operacion = [=, this] { resguardo(nombre, lineas); };
        } else if (dado <= 85) {
            tipo = "devolucion";
            // Rows come from what this employee still holds. About a third stay unmarked when
            // entre(0, 2) gives 0. Each marked row gets a random state from 1 to 5, and rows in
            // state 3 feed a write-off.
            RecordSet filas = filasDevolucion(nombre, {});
            if (filas.recordCount() == 0) continue;
            bool alguna = false;
            for (filas.moveFirst(); !filas.isEof(); filas.moveNext()) {
                if (entre(0, 2) == 0) continue;
                filas.setValue(u"DEVOLVER", true);
                filas.setValue(u"ESTADO_DEVOLUCION", entre(1, 5));
                filas.update();
                alguna = true;
            }
            if (!alguna) continue;
            if (std::optional<BajaDevolucion> baja = bajaDe(nombre, filas)) {
                // The type is renamed when bajaDe finds rows in state 3, so returns with a
                // write-off are counted on their own.
                tipo = "devolucion con baja";
                operacion = [=, this] { devolucionCon(nombre, filas, &*baja); };
            } else {
                operacion = [=, this] { devolucionCon(nombre, filas, nullptr); };
            }
        } else if (dado <= 92) {
            tipo = "cancela resguardo";
            // Mostly documents nothing came back against yet (the others are refused).
            const QList<qint64> vigentes = numeros(
                entre(0, 2)
                    ? QStringLiteral(
                          "SELECT m.FOLIO FROM ResguardosMaster m WHERE m.TIPO = 1 AND m.CANCELADO = 0 "
                          "AND NOT EXISTS (SELECT 1 FROM ResguardosDetalle d WHERE d.DOCUMENTO = m.DOCUMENTO "
                          "AND d.CANTIDAD_DEVUELTA > 0)")
                    : QStringLiteral("SELECT FOLIO FROM ResguardosMaster WHERE TIPO = 1 AND CANCELADO = 0"));
            if (vigentes.isEmpty()) continue;
            const qint64 folio = alguno(vigentes);
            operacion = [=, this] { srv().CancelaResguardo(folio); };
        } else {
            tipo = "cancela devolucion";
            const QList<qint64> vigentes = numeros(
                QStringLiteral("SELECT FOLIO FROM ResguardosMaster WHERE TIPO = 2 AND CANCELADO = 0"));
            if (vigentes.isEmpty()) continue;
            const qint64 folio = alguno(vigentes);
            operacion = [=, this] { srv().CancelaDevolucion(folio); };
        }

        SCOPED_TRACE("operation " + std::to_string(i) + ": " + tipo);
        // Takes a snapshot of stock and documents before the operation; it is compared afterwards
        // only when the operation is refused.
        const std::string antes = stock().huella() + documentos();
        // errorNumber runs the operation and yields 0 when it succeeds.
        const int error = errorNumber(operacion);
        if (error == 0) {
            ++hechas[tipo];
        } else {
            ++rechazadas[tipo];
            // Only what another document made impossible may be refused: stock or units gone, returns made.
            EXPECT_TRUE(error == 2200 || error == 2201 || error == 2252 || error == 2253)
                << "message " << error;
            EXPECT_EQ(stock().huella() + documentos(), antes);
        }
        // ASSERT stops at the first bad step, so later operations are not judged on a broken
        // state.
        ASSERT_EQ(negativos(), 0);
        ASSERT_EQ(verifica(), "");
    }
    // The run went through every kind of operation, and through refusals of each kind of risk.
    for (const char* tipo : {"entrada", "salida", "resguardo", "devolucion", "devolucion con baja",
                             "cancela resguardo", "cancela devolucion"})
        EXPECT_GE(hechas[tipo], 5) << tipo;
    for (const char* tipo : {"resguardo", "cancela resguardo", "cancela devolucion"})
        EXPECT_GE(rechazadas[tipo], 3) << tipo;
}

TOOLCRIB_INSTANTIATE_BACKENDS(CustodyRandomTest);

} // namespace
