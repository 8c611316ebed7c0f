/*
 * Fills a crib with synthetic history through the same services the program uses. It creates tools
 * and employees, an opening stock entry, then day by day a mix of entries, exits, custody
 * documents and returns until each day's target line counts are reached. Generador keeps an
 * in-memory mirror of each tool's store quantity and serial units, so every exit or loan asks only
 * for what the store holds. The mirror is adjusted beside each saved document, and serial units
 * are read back from the database after entries. Work runs in one open transaction at a time,
 * replaced every DocumentosPorTransaccion documents and committed at the end of corre. One
 * mt19937_64 seeded from the options drives every choice, so equal options give the same sequence
 * of choices.
 */
#include "GeneradorCrib.h"

#include "RecordSet.h"
#include "clsSrvConfiguracion.h"
#include "clsSrvEmpleados.h"
#include "clsSrvHerramientas.h"
#include "clsSrvMovimientos.h"
#include "clsSrvResguardos.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <set>
#include <unordered_map>
#include <vector>

namespace {

constexpr int Entrada = 1;
constexpr int Salida = 2;
// cuenta commits when its running document count reaches a multiple of this number.
constexpr int DocumentosPorTransaccion = 400;

// The kinds of tool a crib lends, each with its sizes ("|" between them), its unit and classification
// (seed rows of the catalogues), so a description reads like a keeper's.
struct Tipo
{
    const char* nombre;
    const char* medidas;
    const char* unidad;
    const char* clasificacion;
};
// The description of each tool is the kind's name plus one of its sizes split at "|". Unit and
// classification are looked up by these exact descriptions in catalogos.
const Tipo Tipos[] = {
    {"Llave española", "8 mm|10 mm|13 mm|17 mm|19 mm|3/8\"|1/2\"|3/4\"", "Pieza", "Herramienta manual"},
    {"Llave de estrías", "10 mm|13 mm|17 mm|19 mm|1/2\"|9/16\"", "Pieza", "Herramienta manual"},
    {"Juego de dados hexagonales", "1/4\" (10 piezas)|3/8\" (22 piezas)|1/2\" (24 piezas)", "Juego",
     "Herramienta manual"},
    {"Desarmador plano", "1/8\" x 4\"|1/4\" x 6\"|5/16\" x 8\"", "Pieza", "Herramienta manual"},
    {"Desarmador de cruz", "Ph1|Ph2|Ph3", "Pieza", "Herramienta manual"},
    {"Pinza de electricista", "8\"|9\"", "Pieza", "Herramienta manual"},
    {"Pinza de presión", "7\"|10\"", "Pieza", "Herramienta manual"},
    {"Martillo de bola", "16 oz|24 oz|32 oz", "Pieza", "Herramienta manual"},
    {"Arco con segueta", "12\"", "Pieza", "Herramienta manual"},
    {"Taladro percutor", "1/2\" 750 W|1/2\" 1 100 W|inalámbrico 20 V", "Pieza", "Herramienta eléctrica"},
    {"Esmeriladora angular", "4 1/2\" 850 W|7\" 2 200 W", "Pieza", "Herramienta eléctrica"},
    {"Extensión eléctrica uso rudo", "10 m|25 m", "Pieza", "Herramienta eléctrica"},
    {"Multímetro digital", "600 V CAT III|1 000 V CAT IV", "Pieza", "Instrumento de medición"},
    {"Calibrador vernier", "150 mm|200 mm|300 mm", "Pieza", "Instrumento de medición"},
    {"Micrómetro de exteriores", "0-25 mm|25-50 mm|50-75 mm", "Pieza", "Instrumento de medición"},
    {"Torquímetro de trinquete", "3/8\" 10-100 N·m|1/2\" 40-200 N·m", "Pieza", "Instrumento de medición"},
    {"Nivel de burbuja", "24\"|48\"", "Pieza", "Instrumento de medición"},
    {"Flexómetro", "3 m|5 m|8 m", "Pieza", "Instrumento de medición"},
    {"Arnés de seguridad de cuerpo completo", "talla M|talla G", "Pieza", "Equipo de seguridad"},
    {"Careta para soldar", "fotosensible|fija No. 10", "Pieza", "Equipo de seguridad"},
    {"Guantes de carnaza", "talla M|talla G", "Par", "Equipo de seguridad"},
    {"Broca de cobalto", "1/8\"|1/4\"|3/8\"|1/2\"", "Pieza", "Consumible"},
    {"Disco de corte", "4 1/2\" (25 piezas)|7\" (25 piezas)", "Caja", "Consumible"},
    {"Cinta de aislar", "19 mm x 20 m", "Rollo", "Consumible"},
};
// With 20 first names and 20 surnames used twice there are 8 000 combinations; repeats get
// numbered in catalogos.
const char* const Nombres[] = {"Ana",    "Luis",  "María",    "José",   "Carmen", "Jorge",    "Lucía",
                               "Miguel", "Elena", "Raúl",     "Sofía",  "Iván",   "Patricia", "Héctor",
                               "Rosa",   "Tomás", "Gabriela", "Andrés", "Marta",  "Ñeco"};
const char* const Apellidos[] = {"García", "Hernández", "López",   "Martínez", "González",
                                 "Pérez",  "Rodríguez", "Sánchez", "Ramírez",  "Cruz",
                                 "Flores", "Gómez",     "Díaz",    "Reyes",    "Morales",
                                 "Ortiz",  "Castillo",  "Muñoz",   "Núñez",    "Ibáñez"};
const char* const Departamentos[] = {"Mantenimiento", "Producción", "Calidad",  "Almacén",
                                     "Ensamble",      "Eléctrico",  "Soldadura"};

// N is deduced from the array, so the draw covers every entry with equal weight.
template <size_t N> QString una(std::mt19937_64& rng, const char* const (&lista)[N])
{
    return QString::fromUtf8(lista[std::uniform_int_distribution<size_t>(0, N - 1)(rng)]);
}

struct Herramienta
{
    qint64 id = 0;
    bool serie = false;
    qint64 almacen = 0;                // whole pieces in store (mirrors the database)
    Decimal4 costo;                    // the list cost purchases move around
    std::vector<qint64> unidades;      // units in the store, for a tracked tool
    std::map<qint64, QString> numeros; // unit -> serial number
    // The counter behind the serial numbers made by serieNueva (SN<id>-0001, SN<id>-0002, …); it
    // only grows, so numbers never repeat for a tool.
    int siguienteSerie = 1;
};

class Generador
{
public:
    Generador(Database& db, const OpcionesGenerador& o)
        : m_db(db), m_o(o), m_rng(o.semilla), m_mov(db), m_resg(db)
    {
    }

    // The order of the steps matters. abre opens the transaction that catalogos and
    // inventarioInicial write in. The opening stock is dated on the start day, and the daily loop
    // starts from the next day.
    ResumenGenerador corre()
    {
        abre();
        catalogos();
        inventarioInicial();
        for (int dia = 1; dia < m_o.dias; ++dia) {
            m_fecha = m_o.inicio.addDays(dia);
            // Targets grow linearly with integer division. With 2 400 lines over 180 days, day 1
            // aims at 2400 · 1 / 179 = 13 lines and day 179 at all 2 400. The division needs dias
            // of at least 2.
            const qint64 metaMov = m_o.lineasMovimiento * dia / (m_o.dias - 1);
            const qint64 metaResg = m_o.lineasResguardo * dia / (m_o.dias - 1);
            // Returns due today are saved before the new documents, so their pieces are back in
            // the mirror's stock for today's exits and loans.
            devolucionesDelDia(dia);
            while (m_r.lineasMovimiento < metaMov || m_r.lineasResguardo < metaResg) {
                // A movement is written when the custody target is already met, or with even odds
                // when both counts are behind.
                const bool movimiento =
                    m_r.lineasResguardo >= metaResg || (m_r.lineasMovimiento < metaMov && probabilidad(0.5));
                if (movimiento) {
                    const qint64 resto = metaMov - m_r.lineasMovimiento;
                    // In 45% of cases the document is an entry outright. Otherwise an exit is
                    // tried, and an entry is written instead when no tool has stock.
                    if (probabilidad(0.45) || !salida(resto)) entrada(resto);
                } else if (!resguardo(dia, metaResg - m_r.lineasResguardo)) {
                    entrada(12); // nothing in store to lend: the crib buys
                }
                // Called after every attempt, including an entry that found no tool and saved
                // nothing.
                cuenta();
            }
            // Progress is reported about twenty times: with 180 days, 180 / 20 = 9, so every ninth
            // day.
            if (dia % std::max(1, m_o.dias / 20) == 0 && m_o.avance)
                m_o.avance(QStringLiteral("%1: %2 líneas de movimiento, %3 de resguardo, %4 devoluciones")
                               .arg(m_fecha.toString(Qt::ISODate))
                               .arg(m_r.lineasMovimiento)
                               .arg(m_r.lineasResguardo)
                               .arg(m_r.devoluciones));
        }
        m_tx->commit();
        return m_r;
    }

private:
    bool probabilidad(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }
    qint64 entre(qint64 a, qint64 b) { return std::uniform_int_distribution<qint64>(a, b)(m_rng); }

    // cuenta commits the current transaction before calling this to replace it with a new one.
    void abre() { m_tx = std::make_unique<Transaction>(m_db); }
    // Commits every few hundred documents: large transactions, bounded journal.
    void cuenta()
    {
        // The 400th, 800th, … call commits and opens a new transaction; the other calls only
        // count.
        if (++m_documentos % DocumentosPorTransaccion != 0) return;
        m_tx->commit();
        abre();
    }

    void catalogos()
    {
        QHash<QString, qint64> unidades, clasificaciones; // by description
        // The callback receives the row's values in the order of the column list: description
        // first, then id.
        m_db.forEach(
            QStringLiteral("SELECT DESCRIPCION, ID_UNIDADES FROM CatUnidades"), {},
            {{QStringLiteral("D"), ColumnType::Text, 0}, {QStringLiteral("ID"), ColumnType::Integer, 0}},
            [&](const Value* v) { unidades.insert(v[0].toString(), v[1].toInt64()); });
        m_db.forEach(
            QStringLiteral("SELECT DESCRIPCION, ID_CLASIFICACIONES FROM CatClasificaciones"), {},
            {{QStringLiteral("D"), ColumnType::Text, 0}, {QStringLiteral("ID"), ColumnType::Integer, 0}},
            [&](const Value* v) { clasificaciones.insert(v[0].toString(), v[1].toInt64()); });
        // A kind whose unit or classification the catalogue lacks takes the first row of it.
        const auto id = [](const QHash<QString, qint64>& ids, const char* descripcion) {
            const auto it = ids.constFind(QString::fromUtf8(descripcion));
            if (it != ids.cend()) return *it;
            // The fallback is the smallest id in the catalogue, or 0 when the catalogue has no
            // rows.
            return ids.isEmpty() ? qint64(0) : *std::min_element(ids.cbegin(), ids.cend());
        };

        clsSrvHerramientas herramientas(m_db);
        herramientas.AsignaTextoProceso(QStringLiteral("Alta de herramienta"));
        RecordSet registro({{QStringLiteral("CLAVE_HERRAMIENTA"), ColumnType::Text, 255},
                            {QStringLiteral("DESCRIPCION"), ColumnType::Text, 255},
                            {QStringLiteral("ID_UNIDAD"), ColumnType::Integer, 0},
                            {QStringLiteral("ID_CLASIFICACIONES"), ColumnType::Integer, 0},
                            {QStringLiteral("ESPECIFICACIONES"), ColumnType::Text, 255},
                            {QStringLiteral("SERIE"), ColumnType::Boolean, 0},
                            {QStringLiteral("LOCALIZACION"), ColumnType::Text, 50}});
        // One row is added once and reused: each tool overwrites its fields and calls update
        // before AgregaHerramienta. ESPECIFICACIONES is never set.
        registro.addNew();
        registro.update();
        for (int i = 1; i <= m_o.herramientas; ++i) {
            Herramienta h;
            h.serie = probabilidad(m_o.proporcionSerie);
            // The raw value counts ten-thousandths, so 5..5000 whole units plus a two-digit
            // fraction: draws 37 and 25 give 372 500, that is 37.25.
            h.costo = Decimal4::fromRaw(entre(5, 5000) * 10000 + entre(0, 99) * 100);
            registro.setValue(u"CLAVE_HERRAMIENTA", QStringLiteral("H-%1").arg(i, 5, 10, QLatin1Char('0')));
            const Tipo& tipo = Tipos[size_t(entre(0, qint64(std::size(Tipos)) - 1))];
            const QStringList medidas = QString::fromUtf8(tipo.medidas).split(u'|');
            registro.setValue(u"DESCRIPCION",
                              QString::fromUtf8(tipo.nombre) + u' ' + medidas[entre(0, medidas.size() - 1)]);
            registro.setValue(u"ID_UNIDAD", id(unidades, tipo.unidad));
            registro.setValue(u"ID_CLASIFICACIONES", id(clasificaciones, tipo.clasificacion));
            registro.setValue(u"SERIE", h.serie);
            registro.setValue(u"LOCALIZACION",
                              QStringLiteral("Anaquel %1-%2").arg(entre(1, 40)).arg(entre(1, 8)));
            registro.update();
            h.id = herramientas.AgregaHerramienta(registro);
            // m_indice maps the database id to the tool's position in m_herramientas, which
            // herramienta() uses when returns come back by id.
            m_indice[h.id] = m_herramientas.size();
            m_herramientas.push_back(std::move(h));
            // Each call counts as one document and commits only when the count lands on a multiple
            // of DocumentosPorTransaccion.
            if (i % 2000 == 0) cuenta();
        }
        m_r.herramientas = m_o.herramientas;

        clsSrvEmpleados empleados(m_db);
        empleados.AsignaTextoProceso(QStringLiteral("Alta de empleado"));
        RecordSet empleado({{QStringLiteral("NOMBRE"), ColumnType::Text, 255},
                            {QStringLiteral("DEPARTAMENTO"), ColumnType::Text, 255},
                            {QStringLiteral("EXTENCION"), ColumnType::Text, 255},
                            {QStringLiteral("CORREO_ELECTRONICO"), ColumnType::Text, 255}});
        empleado.addNew();
        empleado.update();
        // The duplicate check covers names made in this run only. A second "Ana López Cruz" drawn
        // at i = 17 becomes "Ana López Cruz (17)".
        QSet<QString> nombres; // names are unique: a repeated one takes its number
        for (int i = 1; i <= m_o.empleados; ++i) {
            QString nombre =
                una(m_rng, Nombres) + u' ' + una(m_rng, Apellidos) + u' ' + una(m_rng, Apellidos);
            if (nombres.contains(nombre)) nombre = QStringLiteral("%1 (%2)").arg(nombre).arg(i);
            nombres.insert(nombre);
            empleado.setValue(u"NOMBRE", nombre);
            empleado.setValue(u"DEPARTAMENTO", una(m_rng, Departamentos));
            empleado.setValue(u"EXTENCION", QString::number(entre(100, 999)));
            empleado.setValue(u"CORREO_ELECTRONICO", QStringLiteral("empleado%1@planta.example").arg(i));
            empleado.update();
            // The returned employee ids are what resguardo draws from.
            m_empleados.push_back(empleados.AgregaEmpleado(empleado));
            if (i % 2000 == 0) cuenta();
        }
        m_r.empleados = m_o.empleados;
    }

    struct Documento
    {
        RecordSet master, detalle, series;
        int partidas = 0;
    };

    // Starts one document with its master row complete. Entries get an OC- reference and other
    // types a Vale reference; lines are added afterwards by linea.
    Documento documento(int tipo, int concepto)
    {
        Documento d{m_mov.ObtenMasterVacio(), m_mov.ObtenDetalleVacio(), m_mov.ObtenSeriesVacias()};
        d.master.addNew();
        d.master.setValue(u"TIPO", tipo);
        d.master.setValue(u"ID_CONCEPTO", concepto);
        d.master.setValue(u"ID_USUARIO", -1);
        d.master.setValue(u"FECHA", m_fecha);
        d.master.setValue(u"REFERENCIA", tipo == Entrada ? QStringLiteral("OC-%1").arg(entre(10000, 99999))
                                                         : QStringLiteral("Vale %1").arg(entre(1000, 9999)));
        d.master.update();
        return d;
    }

    void linea(Documento& d, const Herramienta& h, qint64 cantidad, Decimal4 costo)
    {
        d.detalle.addNew();
        // PARTIDA is the running line number. serieNueva tags serial rows with the current
        // d.partidas, so it must follow the linea call it belongs to.
        d.detalle.setValue(u"PARTIDA", QString::number(++d.partidas));
        d.detalle.setValue(u"ID_HERRAMIENTA", h.id);
        d.detalle.setValue(u"CANTIDAD", Decimal4::fromInt(cantidad));
        d.detalle.setValue(u"COSTO", costo);
        d.detalle.update();
    }

    void serieNueva(Documento& d, Herramienta& h)
    {
        d.series.addNew();
        d.series.setValue(u"ID_HERRAMIENTA", h.id);
        d.series.setValue(u"PARTIDA", d.partidas);
        d.series.setValue(u"SERIE_DESC", QStringLiteral("SN%1-%2").arg(h.id).arg(h.siguienteSerie++, 4, 10,
                                                                                 QLatin1Char('0')));
        d.series.update();
    }

    // Adds a selected existing unit. numeros.at throws for a unit the mirror never read, and units
    // come only from releeUnidades or from returns of units read that way.
    void elige(RecordSet& series, const Herramienta& h, qint64 unidad)
    {
        series.addNew();
        series.setValue(u"ID_SERIE", unidad);
        series.setValue(u"ID_HERRAMIENTA", h.id);
        series.setValue(u"PARTIDA", 1);
        series.setValue(u"SERIE_DESC", h.numeros.at(unidad));
        series.setValue(u"Ubicacion", 1);
        series.setValue(u"SELECCION", true);
        series.update();
    }

    // The tool's units in the store, read back after an entry created some.
    void releeUnidades(Herramienta& h)
    {
        // The list of units is replaced whole; numeros keeps old entries, since a unit that left
        // and came back keeps its number.
        const RecordSet unidades = m_mov.ObtenSeriesDisponibles(h.id, 0);
        h.unidades.clear();
        const int cId = unidades.fieldIndex(u"ID_SERIE"), cDesc = unidades.fieldIndex(u"SERIE_DESC");
        for (int i = 0; i < unidades.recordCount(); ++i) {
            const qint64 id = unidades.valueAt(i, cId).toInt64();
            h.unidades.push_back(id);
            h.numeros[id] = unidades.valueAt(i, cDesc).toString();
        }
    }

    // A closing row with PARTIDA "*" and tool -1 is appended after the real lines, as resguardo
    // also does; it is not counted in d.partidas.
    void guardaMovimiento(Documento& d, const std::vector<Herramienta*>& conSeries)
    {
        d.detalle.addNew();
        d.detalle.setValue(u"PARTIDA", QStringLiteral("*"));
        d.detalle.setValue(u"ID_HERRAMIENTA", -1);
        d.detalle.update();
        m_mov.GuardaMovimiento(d.master, d.detalle, d.series);
        // Units are read back only after the save, because new units get their ids when the entry
        // is stored.
        for (Herramienta* h : conSeries)
            releeUnidades(*h);
        ++m_r.documentosMovimiento;
        m_r.lineasMovimiento += d.partidas;
    }

    void inventarioInicial()
    {
        m_fecha = m_o.inicio;
        // Opening stock goes in entries of 50 tools each, so 300 tools make 6 documents. Tracked
        // tools get 2–6 pieces with that many new serial numbers; the others get 10–60 pieces.
        for (size_t i = 0; i < m_herramientas.size(); i += 50) {
            Documento d = documento(Entrada, 1);
            std::vector<Herramienta*> conSeries;
            for (size_t j = i; j < std::min(m_herramientas.size(), i + 50); ++j) {
                Herramienta& h = m_herramientas[j];
                const qint64 cantidad = h.serie ? entre(2, 6) : entre(10, 60);
                linea(d, h, cantidad, h.costo);
                if (h.serie) {
                    for (qint64 n = 0; n < cantidad; ++n)
                        serieNueva(d, h);
                    conSeries.push_back(&h);
                }
                h.almacen += cantidad;
            }
            guardaMovimiento(d, conSeries);
            cuenta();
        }
    }

    // Distinct random tools, optionally only those with something in store.
    std::vector<Herramienta*> algunas(qint64 cuantas, bool conExistencia)
    {
        std::vector<Herramienta*> elegidas;
        std::set<qint64> vistas;
        // At most 40 draws, so fewer tools than asked, or none, can come back when few tools have
        // stock.
        for (int intento = 0; intento < 40 && qint64(elegidas.size()) < cuantas; ++intento) {
            Herramienta& h = m_herramientas[size_t(entre(0, qint64(m_herramientas.size()) - 1))];
            if (vistas.contains(h.id) || (conExistencia && h.almacen == 0)) continue;
            vistas.insert(h.id);
            elegidas.push_back(&h);
        }
        return elegidas;
    }

    void entrada(qint64 resto)
    {
        // Concept 2 with probability 0.85, and concepts 3 and 4 with 0.075 each.
        Documento d = documento(Entrada, probabilidad(0.85) ? 2 : probabilidad(0.5) ? 3 : 4);
        std::vector<Herramienta*> conSeries;
        // The line count is capped by what the day still needs, so the last documents of a day do
        // not overshoot by much.
        for (Herramienta* h : algunas(std::min<qint64>(resto, entre(1, 12)), false)) {
            const qint64 cantidad = h->serie ? entre(1, 4) : entre(5, 40);
            // The purchase cost varies between 0.9 and 1.2 of the list cost: a raw 11 500 is 1.15.
            const Decimal4 costo = h->costo * Decimal4::fromRaw(entre(9000, 12000));
            linea(d, *h, cantidad, costo);
            if (h->serie) {
                for (qint64 n = 0; n < cantidad; ++n)
                    serieNueva(d, *h);
                conSeries.push_back(h);
            }
            h->almacen += cantidad;
        }
        // Nothing is saved when no tool was picked.
        if (d.partidas) guardaMovimiento(d, conSeries);
    }

    // False when no tool with stock was found.
    bool salida(qint64 resto)
    {
        const std::vector<Herramienta*> herramientas = algunas(std::min<qint64>(resto, entre(1, 8)), true);
        if (herramientas.empty()) return false;
        Documento d = documento(Salida, probabilidad(0.7)   ? 5
                                        : probabilidad(0.5) ? 6
                                        : probabilidad(0.5) ? 8
                                                            : 9);
        for (Herramienta* h : herramientas) {
            // The quantity never exceeds the store: at most 2 pieces for tracked tools and 8 for
            // others. algunas returns only tools with stock, so the range is never empty.
            const qint64 cantidad = entre(1, std::min<qint64>(h->almacen, h->serie ? 2 : 8));
            linea(d, *h, cantidad, Decimal4());
            for (qint64 n = 0; n < cantidad && h->serie; ++n) {
                // Units are taken from the back of the mirror's list. For a tracked tool almacen
                // and unidades change together, so the list holds at least cantidad units.
                elige(d.series, *h, h->unidades.back());
                h->unidades.pop_back();
            }
            h->almacen -= cantidad;
        }
        // No read-back is needed: the units taken were already removed from the mirror.
        guardaMovimiento(d, {});
        return true;
    }

    // False when no tool with stock was found.
    bool resguardo(int dia, qint64 resto)
    {
        const std::vector<Herramienta*> herramientas = algunas(std::min<qint64>(resto, entre(1, 5)), true);
        if (herramientas.empty()) return false;
        const qint64 empleado = m_empleados[size_t(entre(0, qint64(m_empleados.size()) - 1))];
        RecordSet master = m_resg.ObtenMasterResguardo();
        master.addNew();
        master.setValue(u"ID_EMPLEADO", empleado);
        master.setValue(u"ID_USUARIO", -1);
        master.setValue(u"FECHA", m_fecha);
        master.setValue(u"REFERENCIA", QStringLiteral("OT-%1").arg(entre(1000, 9999)));
        master.setValue(u"MONTO", Decimal4());
        // 30% of loans get a due date 1–30 days ahead.
        if (probabilidad(0.3)) master.setValue(u"FECHA_LIMITE", m_fecha.addDays(entre(1, 30)));
        master.update();
        RecordSet detalle = m_resg.ObtenDetalleResguardo(), series = m_resg.ObtenSeriesResguardo();
        int partida = 0;
        for (Herramienta* h : herramientas) {
            const qint64 cantidad = entre(1, std::min<qint64>(h->almacen, 3));
            detalle.addNew();
            detalle.setValue(u"PARTIDA", QString::number(++partida));
            detalle.setValue(u"ID_HERRAMIENTA", h->id);
            detalle.setValue(u"CANTIDAD", Decimal4::fromInt(cantidad));
            // EXISTENCIAS carries the store quantity before this line's pieces are subtracted.
            detalle.setValue(u"EXISTENCIAS", Decimal4::fromInt(h->almacen));
            detalle.setValue(u"SUBTOTAL", Decimal4());
            detalle.setValue(u"SERIE", h->serie);
            detalle.update();
            for (qint64 n = 0; n < cantidad && h->serie; ++n) {
                elige(series, *h, h->unidades.back());
                h->unidades.pop_back();
            }
            h->almacen -= cantidad;
        }
        detalle.addNew();
        detalle.setValue(u"PARTIDA", QStringLiteral("*"));
        detalle.setValue(u"ID_HERRAMIENTA", -1);
        detalle.update();
        m_resg.DescripcionResguardo(QStringLiteral("Resguardo de herramienta"));
        m_resg.GuardaResguardo(master, detalle, series);
        ++m_r.documentosResguardo;
        m_r.lineasResguardo += partida;
        // Each custody document schedules a return 1–45 days later; the queue's smallest day comes
        // first, and an employee can have several entries.
        m_pendientes.push({dia + int(entre(1, 45)), empleado});
        return true;
    }

    void devolucionesDelDia(int dia)
    {
        // Every entry due up to today is handled; devuelve can push a new, later entry for pieces
        // kept back.
        while (!m_pendientes.empty() && m_pendientes.top().first <= dia) {
            const qint64 empleado = m_pendientes.top().second;
            m_pendientes.pop();
            // Only a saved return counts as a document toward the next commit.
            if (devuelve(empleado)) cuenta();
        }
    }

    Herramienta& herramienta(qint64 id) { return m_herramientas[m_indice.at(id)]; }

    // A return of most of what the employee holds; false when he held nothing (already returned).
    bool devuelve(qint64 empleado)
    {
        // The pending lines cover everything the employee still holds. An entry whose pieces were
        // already returned through an earlier entry finds nothing.
        const RecordSet pendientes = m_resg.ObtenPendientesEmpleado(empleado);
        if (pendientes.recordCount() == 0) return false;
        RecordSet filas = m_resg.ObtenDetalleDevolucion();
        struct Regreso
        {
            qint64 herramienta, unidad;
            int estado;
        };
        std::vector<Regreso> regresos;
        bool quedan = false;
        RecordSet baja[3] = {m_mov.ObtenMasterVacio(), m_mov.ObtenDetalleVacio(), m_mov.ObtenSeriesVacias()};
        for (int p = 0; p < pendientes.recordCount(); ++p) {
            auto valor = [&](const char* campo) {
                return pendientes.valueAt(p, pendientes.fieldIndex(QString::fromLatin1(campo)));
            };
            // The balance is rounded to whole pieces and divided by the scale: a balance of 2.0000
            // gives two rows of one piece each.
            const qint64 unidades = valor("BALANCE").toDecimal().rounded(0).raw() / Decimal4::Scale;
            for (qint64 u = 0; u < unidades; ++u) {
                // Each piece is returned with probability 0.75. Its state is 1 at 85%, 2 at 5%, 3
                // at 3%, 4 at 4% and 5 at 3%.
                const bool devolver = probabilidad(0.75);
                const double suerte = std::uniform_real_distribution<double>(0, 1)(m_rng);
                const int estado = suerte < 0.85   ? 1
                                   : suerte < 0.90 ? 2
                                   : suerte < 0.93 ? 3
                                   : suerte < 0.97 ? 4
                                                   : 5;
                filas.addNew();
                for (const char* f : {"DOCUMENTO", "ID_DETALLERESG", "ID_HERRAMIENTA", "CLAVE_HERRAMIENTA",
                                      "DESCRIPCION", "UNIDAD", "ID_IMAGEN", "ID_SERIE"})
                    filas.setValue(QString::fromLatin1(f), valor(f));
                filas.setValue(u"SERIE_DESCRIP", valor("SERIE_DESC"));
                filas.setValue(u"CANTIDAD", Decimal4::fromInt(1));
                // Pieces kept back still get a row, with DEVOLVER false and state 1.
                filas.setValue(u"ESTADO_DEVOLUCION", QString::number(devolver ? estado : 1));
                filas.setValue(u"DEVOLVER", devolver);
                filas.update();
                if (!devolver) {
                    quedan = true;
                    continue;
                }
                regresos.push_back({valor("ID_HERRAMIENTA").toInt64(), valor("ID_SERIE").toInt64(), estado});
                // Pieces in state 3 get a write-off line and are never put back in the mirror's
                // stock.
                if (estado == 3) {
                    RecordSet& lineas = baja[1];
                    lineas.addNew();
                    lineas.setValue(u"PARTIDA", QStringLiteral("1"));
                    lineas.setValue(u"ID_HERRAMIENTA", valor("ID_HERRAMIENTA"));
                    lineas.setValue(u"ID_SERIE", valor("ID_SERIE"));
                    lineas.setValue(u"CANTIDAD", Decimal4::fromInt(1));
                    lineas.update();
                    // A write-off series row is added only when the piece has serial text.
                    if (!valor("SERIE_DESC").toString().isEmpty()) {
                        baja[2].addNew();
                        baja[2].setValue(u"ID_HERRAMIENTA", valor("ID_HERRAMIENTA"));
                        baja[2].setValue(u"SERIE_DESC", valor("SERIE_DESC"));
                        baja[2].setValue(u"SELECCION", true);
                        baja[2].update();
                    }
                }
            }
        }
        // When pieces remain, the employee is scheduled again 3–40 days after today, counted in
        // days from the start like the queue's other entries.
        if (quedan) m_pendientes.push({int(m_o.inicio.daysTo(m_fecha) + entre(3, 40)), empleado});
        // When every piece was kept back, nothing is saved.
        if (regresos.empty()) return false;

        RecordSet master = m_resg.ObtenMasterDevolucion();
        master.setValue(u"ID_USUARIO", -1);
        master.setValue(u"FECHA", m_fecha);
        master.setValue(u"ID_EMPLEADO", empleado);
        master.update();
        std::unique_ptr<BajaDevolucion> escrita;
        if (baja[1].recordCount() > 0) {
            baja[0].addNew();
            baja[0].setValue(u"TIPO", Salida);
            baja[0].setValue(u"ID_CONCEPTO", 7);
            baja[0].setValue(u"ID_USUARIO", -1);
            baja[0].setValue(u"REFERENCIA", QStringLiteral("Empleado %1 (Devolución #<?>)").arg(empleado));
            baja[0].setValue(u"FECHA", m_fecha);
            baja[0].update();
            // The write-off goes to GuardaResguardo only when at least one line exists; otherwise
            // `escrita` stays null.
            escrita = std::make_unique<BajaDevolucion>(BajaDevolucion{baja[0], baja[1], baja[2]});
            ++m_r.bajas;
        }
        m_resg.DescripcionResguardo(QStringLiteral("Devolución de herramienta"));
        // The return and its write-off are saved by one call.
        m_resg.GuardaResguardo(master, filas, RecordSet(), escrita.get());
        for (const Regreso& r : regresos) {
            if (r.estado == 3) continue;
            Herramienta& h = herramienta(r.herramienta);
            // The mirror is updated only after the save: one piece back to the store, and a
            // tracked unit back into the list.
            ++h.almacen;
            if (h.serie && r.unidad > 0) h.unidades.push_back(r.unidad);
        }
        ++m_r.devoluciones;
        m_r.unidadesDevueltas += qint64(regresos.size());
        return true;
    }

    Database& m_db;
    OpcionesGenerador m_o;
    std::mt19937_64 m_rng;
    clsSrvMovimientos m_mov;
    clsSrvResguardos m_resg;
    std::unique_ptr<Transaction> m_tx;
    qint64 m_documentos = 0;
    QDate m_fecha;
    std::vector<Herramienta> m_herramientas;
    std::unordered_map<qint64, size_t> m_indice;
    std::vector<qint64> m_empleados;
    // Employees who hold something, by the day they come back.
    std::priority_queue<std::pair<int, qint64>, std::vector<std::pair<int, qint64>>, std::greater<>>
        m_pendientes;
    ResumenGenerador m_r;
};

} // namespace

ResumenGenerador GeneradorCrib::genera(Database& db, const OpcionesGenerador& opciones)
{
    // A new Generador per call, so each run starts from the options' seed.
    return Generador(db, opciones).corre();
}

OpcionesGenerador OpcionesGenerador::demo(const QDate& hoy)
{
    OpcionesGenerador o;
    o.herramientas = 300;
    o.empleados = 40;
    o.lineasMovimiento = 2400;
    o.lineasResguardo = 900;
    o.dias = 180;
    // The start is set so the last day, dias − 1, falls on hoy: hoy + 1 − 180 + 179 = hoy.
    o.inicio = hoy.addDays(1 - o.dias);
    o.semilla = 7;
    return o;
}

void GeneradorCrib::datosEmpresa(Database& db)
{
    clsSrvConfiguracion config(db);
    const std::pair<const char*, const char*> datos[] = {
        {"Nombre", "Talleres Demostración del Norte, S.A. de C.V."},
        {"Domicilio", "Av. Industrial 1450, Parque Industrial Norte"},
        {"Poblacion", "Monterrey, N.L."},
        {"Rfc", "TDN990101AB1"},
        {"Telefono", "81 8300 1450"},
        {"Departamento", "Almacén de herramientas"},
    };
    // Each pair is written into the company section under its key.
    for (const auto& [clave, valor] : datos)
        config.Escribe(SeccionConfig::Empresa, QString::fromLatin1(clave), QString::fromUtf8(valor));
    // The one crib the program leaves unencrypted, and says so.
    config.Escribe(SeccionConfig::General, QStringLiteral("CribDemostracion"), QStringLiteral("1"));
}
