// make-crib-db: builds a realistic crib database for benchmarks and demonstrations.
//
//   make-crib-db [--tools 20000] [--employees 2000] [--movement-lines 300000] [--custody-lines 150000]
//                [--days 1000] [--seed 1] [--check] (--database PATH | --pg [--schema NAME])
//   make-crib-db --demo --database PATH
//
// --demo builds the demonstration crib instead: a few hundred tools, a few dozen employees and half a
// year of activity ending today, with the company data filled in, so the program opens it straight to
// the main window (a database without users runs as "Administrador").
// --database creates a new file (an existing file is never touched); its key, when one is wanted, comes
// from the environment variable TOOLCRIB_DB_PASSWORD, never from the command line. --pg takes the server
// from TOOLCRIB_PG ("host=… port=… dbname=… user=… password=…"), and --schema names a new schema to
// fill there. --check runs the stock check afterwards and fails when it finds a difference.
#include "CatalogosDemo.h"
#include "GeneradorCrib.h"
#include "SchemaMigrator.h"
#include "ServiceError.h"
#include "VerificadorExistencias.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

namespace {

void out(const QString& line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

std::optional<ConnectionInfo> servidor(const QString& schema)
{
    auto info = ConnectionInfo::fromConnectionLine(qEnvironmentVariable("TOOLCRIB_PG"));
    if (info) info->schema = schema;
    return info;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds a crib database with years of activity."));
    parser.addHelpOption();
    const QCommandLineOption tools(QStringLiteral("tools"), QStringLiteral("Tools."), QStringLiteral("n"),
                                   QStringLiteral("20000"));
    const QCommandLineOption employees(QStringLiteral("employees"), QStringLiteral("Employees."),
                                       QStringLiteral("n"), QStringLiteral("2000"));
    const QCommandLineOption movementLines(QStringLiteral("movement-lines"),
                                           QStringLiteral("Movement lines."), QStringLiteral("n"),
                                           QStringLiteral("300000"));
    const QCommandLineOption custodyLines(QStringLiteral("custody-lines"), QStringLiteral("Custody lines."),
                                          QStringLiteral("n"), QStringLiteral("150000"));
    const QCommandLineOption days(QStringLiteral("days"), QStringLiteral("Days of activity."),
                                  QStringLiteral("n"), QStringLiteral("1000"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Random seed."), QStringLiteral("n"),
                                  QStringLiteral("1"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("New database file."),
                                      QStringLiteral("path"));
    const QCommandLineOption pg(QStringLiteral("pg"), QStringLiteral("Use the server named by TOOLCRIB_PG."));
    const QCommandLineOption schema(QStringLiteral("schema"), QStringLiteral("New schema on the server."),
                                    QStringLiteral("name"));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("Run the stock check afterwards."));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("The demonstration crib (sizes fixed)."));
    parser.addOptions(
        {tools, employees, movementLines, custodyLines, days, seed, database, pg, schema, check, demo});
    parser.process(app);

    OpcionesGenerador o;
    bool ok = true;
    auto numero = [&](const QCommandLineOption& option) {
        bool bien = false;
        const qint64 n = parser.value(option).toLongLong(&bien);
        if (!bien || n < 0) ok = false;
        return n;
    };
    o.herramientas = int(numero(tools));
    o.empleados = int(numero(employees));
    o.lineasMovimiento = numero(movementLines);
    o.lineasResguardo = numero(custodyLines);
    o.dias = int(numero(days));
    o.semilla = quint64(numero(seed));
    if (parser.isSet(demo)) o = OpcionesGenerador::demo(QDate::currentDate());
    if (!ok || o.herramientas < 1 || o.empleados < 1 || o.dias < 2 ||
        parser.isSet(database) == parser.isSet(pg)) {
        out(QStringLiteral("Give positive sizes and exactly one of --database PATH or --pg."));
        return 2;
    }
    o.avance = out;

    try {
        ConnectionInfo info;
        if (parser.isSet(database)) {
            if (QFileInfo::exists(parser.value(database))) {
                out(QStringLiteral("%1 exists; choose a new file.").arg(parser.value(database)));
                return 2;
            }
            info.dataSource = parser.value(database);
            info.password = qEnvironmentVariable("TOOLCRIB_DB_PASSWORD");
        } else {
            const auto server = servidor(parser.value(schema));
            if (!server) {
                out(QStringLiteral("--pg needs TOOLCRIB_PG."));
                return 2;
            }
            info = *server;
            if (!info.schema.isEmpty()) {
                // The name becomes part of a statement: a plain identifier only.
                static const QRegularExpression identificador(
                    QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
                if (!identificador.match(info.schema).hasMatch()) {
                    out(QStringLiteral("--schema takes a plain name (letters, digits, _)."));
                    return 2;
                }
                ConnectionInfo admin = info;
                admin.schema.clear();
                Database::open(admin)->executeRaw(QStringLiteral("CREATE SCHEMA %1").arg(info.schema));
            }
        }
        auto db = Database::open(info);
        SchemaMigrator::upgrade(*db, QStringLiteral("main"));
        if (db->scalar(QStringLiteral("SELECT count(*) FROM CatHerramientas"), {}, ColumnType::Integer)
                .toInt64() > 0) {
            out(QStringLiteral("The database already has tools; give an empty one."));
            return 2;
        }
        QElapsedTimer reloj;
        reloj.start();
        const ResumenGenerador r = GeneradorCrib::genera(*db, o);
        if (parser.isSet(demo)) {
            GeneradorCrib::datosEmpresa(*db);
            const CatalogosDemo::Resumen c = CatalogosDemo::agrega(*db, info);
            std::printf("packages %d pictures %d\n", c.paquetes, c.imagenes);
        }
        std::printf("tools %lld employees %lld | movement documents %lld lines %lld | custody documents %lld "
                    "lines %lld | "
                    "returns %lld units %lld write-offs %lld | %.1f s\n",
                    r.herramientas, r.empleados, r.documentosMovimiento, r.lineasMovimiento,
                    r.documentosResguardo, r.lineasResguardo, r.devoluciones, r.unidadesDevueltas, r.bajas,
                    double(reloj.elapsed()) / 1000);
        if (parser.isSet(check)) {
            const QStringList diferencias = VerificadorExistencias(*db).VerificaExistencias();
            for (const QString& d : diferencias)
                out(d);
            std::printf("stock check: %lld differences\n", qint64(diferencias.size()));
            if (!diferencias.isEmpty()) return 1;
        }
    } catch (const ServiceError& e) {
        out(QStringLiteral("error %1: %2 %3 %4")
                .arg(e.messageNumber())
                .arg(e.arguments().join(QStringLiteral(" | ")), e.text(), e.detail()));
        return 1;
    }
    return 0;
}
