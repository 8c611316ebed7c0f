#pragma once
// GeneradorCrib: fills an empty crib database with years of realistic activity, through the library's
// own services, so that every figure agrees with the documents (VerificaExistencias finds nothing).
//
// What it writes, all reproducible from the seed:
// - tools (a tenth tracked by serial number) and employees, through the catalogue services;
// - day 0: the initial inventory of every tool (entries of 50 lines, a serial number per tracked unit);
// - then, day by day in date order: purchases and exits (movement documents of 1 to 12 lines), custody
//   documents of 1 to 5 lines handed to random employees, and returns a few days to weeks later, unit by
//   unit, most in good state and a few unusable, written off in the same save. Some custody is still held
//   at the end, so the custody queries have work to do.
// The movement and custody line counts are met exactly (the day-0 inventory counts as movement lines).
// Everything runs in transactions of a few hundred documents, each save a savepoint of its own.
//
// Costs: about the time of the saves themselves, a few hundred thousand statements for the full size
// (the quantities are mirrored in memory, so the generator reads the database only for the units it
// chooses and for what an employee holds when he returns).

#include "Database.h"

#include <QDate>
#include <QString>
#include <functional>

struct OpcionesGenerador
{
    int herramientas = 20000;
    int empleados = 2000;
    qint64 lineasMovimiento = 300000; // the day-0 inventory included
    qint64 lineasResguardo = 150000;
    quint64 semilla = 1;
    QDate inicio = QDate(2021, 1, 4);
    int dias = 1000;
    double proporcionSerie = 0.10;
    std::function<void(const QString&)> avance; // progress lines, or nothing

    // The demonstration crib: 300 tools, 40 employees, half a year of activity ending on `hoy`.
    static OpcionesGenerador demo(const QDate& hoy);
};

struct ResumenGenerador
{
    qint64 herramientas = 0, empleados = 0;
    qint64 documentosMovimiento = 0, lineasMovimiento = 0;
    qint64 documentosResguardo = 0, lineasResguardo = 0;
    qint64 devoluciones = 0, unidadesDevueltas = 0, bajas = 0;
};

class GeneradorCrib
{
public:
    // `db` must hold the migrated, empty crib (the seed rows only). Throws ServiceError from the services.
    static ResumenGenerador genera(Database& db, const OpcionesGenerador& opciones);
    // Writes the company data of the demonstration crib (section EMPRESA), so no wizard is due.
    static void datosEmpresa(Database& db);
};
