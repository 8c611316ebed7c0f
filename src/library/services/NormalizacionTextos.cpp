/*
 * Runs a one-time cleanup of a fixed set of catalog text fields. Each value has its hidden
 * characters removed, is brought to a Unicode normal form and is trimmed. For fields under a
 * unique folded index, rows whose cleaned values would fold alike are not written and are listed
 * as conflicts instead. Aplica runs the cleanup once per database, recorded in VersionEsquema
 * under the set name, and stores the conflict lines in Configuracion; Pendientes reads them back
 * and Vistos deletes them.
 */
#include "NormalizacionTextos.h"

#include "RecordSet.h"
#include "TextFold.h"
#include "TextoSeguro.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>

namespace {

const QString Conjunto = QStringLiteral("textos");
const QString Seccion = QStringLiteral("Mantenimiento");
const QString ClaveConflictos = QStringLiteral("ConflictosNormalizacion");

// One text column to normalize, named by its table, key column and field.
struct Campo
{
    const char* tabla;
    const char* id;
    const char* campo;
    const char* rotulo; // how the list names the row's kind
    bool clave;         // NFKC, else NFC
    bool unico;         // a unique index on its folded text: collisions are listed, not written
};

// Keys use NFKC, so compatibility forms such as full-width digits become plain ones; descriptions
// and names keep their characters under NFC.
constexpr Campo Campos[] = {
    {"CatHerramientas", "ID_HERRAMIENTA", "CLAVE_HERRAMIENTA", "Herramienta", true, true},
    {"CatHerramientas", "ID_HERRAMIENTA", "DESCRIPCION", "Descripción", false, false},
    {"CatHerramientas", "ID_HERRAMIENTA", "CLAVE_FABRICANTE", "Clave del fabricante", false, false},
    {"CatHerrEmpleados", "ID_EMPLEADO", "NOMBRE", "Empleado", false, true},
};

// Hidden characters are dropped first and trimming comes last, so spaces exposed or produced by
// either earlier step are also removed.
QString normalizado(const QString& texto, bool clave)
{
    QString limpio;
    limpio.reserve(texto.size());
    // Iterating UCS-4 code points lets a character outside the Basic Multilingual Plane be tested
    // as one code point rather than as two surrogates.
    for (const char32_t c : texto.toUcs4())
        if (!TextoSeguro::esOculto(c)) limpio.append(QString::fromUcs4(&c, 1));
    return limpio.normalized(clave ? QString::NormalizationForm_KC : QString::NormalizationForm_C).trimmed();
}

struct Fila
{
    qint64 id;
    QString actual;
    QString nuevo;
};

QStringList normalizaCampo(Database& db, const Campo& c)
{
    const QString tabla = QString::fromLatin1(c.tabla), id = QString::fromLatin1(c.id),
                  campo = QString::fromLatin1(c.campo);
    QList<Fila> filas;
    // NULL values are not read, so they are never touched.
    db.forEach(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 IS NOT NULL").arg(id, campo, tabla), {},
               {Column{id, ColumnType::Integer, 0}, Column{campo, ColumnType::Text, 0}}, [&](const Value* v) {
                   const QString actual = v[1].toString();
                   filas.append({v[0].toInt64(), actual, normalizado(actual, c.clave)});
               });
    // Rows that would meet under the unique index: each group of more than one is listed and left alone.
    QMap<QString, QList<int>> grupos;
    // Groups are keyed by the folded new value, so any rows that would collide once cleaned land
    // in the same group; QMap keeps the conflict lines in key order.
    if (c.unico)
        for (int i = 0; i < filas.size(); ++i)
            grupos[foldText(filas[i].nuevo)].append(i);
    QStringList conflictos;
    QSet<int> intocables;
    for (const QList<int>& grupo : std::as_const(grupos)) {
        if (grupo.size() < 2) continue;
        QStringList nombres;
        for (const int i : grupo) {
            intocables.insert(i);
            nombres << QStringLiteral("'%1' (id %2)").arg(filas[i].actual).arg(filas[i].id);
        }
        // Each conflict line reads: the row's kind, then every member of the group as 'text' (id
        // N), joined by " = ".
        conflictos << QString::fromUtf8(c.rotulo) + u' ' + nombres.join(QStringLiteral(" = "));
    }
    for (int i = 0; i < filas.size(); ++i) {
        // A row is left as it is when it is in a conflict, when cleaning changes nothing, or when
        // cleaning would leave it empty.
        if (intocables.contains(i) || filas[i].nuevo == filas[i].actual || filas[i].nuevo.isEmpty()) continue;
        db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(tabla, campo, id),
                   {filas[i].nuevo, filas[i].id});
    }
    return conflictos;
}

} // namespace

namespace NormalizacionTextos {

QStringList Aplica(Database& db)
{
    // On a database that refuses writes, nothing is done and no conflicts are reported.
    if (db.writesRefused()) return {};
    Transaction tx(db);
    // The upkeep lock is taken before the done-marker is read, within the same transaction.
    db.lockSchemaUpkeep();
    const bool hecha = db.scalar(QStringLiteral("SELECT count(*) FROM VersionEsquema WHERE CONJUNTO = ?"),
                                 {Conjunto}, ColumnType::Integer)
                           .toInt64() > 0;
    // Already applied: an empty list is returned and nothing is written.
    if (hecha) return {};
    QStringList conflictos;
    for (const Campo& c : Campos)
        conflictos << normalizaCampo(db, c);
    // The stored list is replaced only when there are new conflicts; a run without conflicts
    // leaves any earlier list in place.
    if (!conflictos.isEmpty()) {
        db.execute(QStringLiteral("DELETE FROM Configuracion WHERE SECCION = ? AND CLAVE = ?"),
                   {Seccion, ClaveConflictos});
        db.execute(QStringLiteral("INSERT INTO Configuracion (SECCION, CLAVE, VALOR) VALUES (?, ?, ?)"),
                   {Seccion, ClaveConflictos, conflictos.join(u'\n')});
    }
    // The marker is written even when there are conflicts, so conflicting rows stay unchanged and
    // are not retried on a later start.
    db.execute(QStringLiteral("INSERT INTO VersionEsquema (CONJUNTO, VERSION, FECHA) VALUES (?, 1, ?)"),
               {Conjunto, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
    tx.commit();
    return conflictos;
}

QStringList Pendientes(Database& db)
{
    const QString texto =
        db.scalar(QStringLiteral("SELECT VALOR FROM Configuracion WHERE SECCION = ? AND CLAVE = ?"),
                  {Seccion, ClaveConflictos}, ColumnType::Text)
            .toString();
    // A missing or empty value gives an empty list; otherwise there is one entry per stored line.
    return texto.isEmpty() ? QStringList() : texto.split(u'\n');
}

void Vistos(Database& db)
{
    // Deleting the list in its own committed transaction means Pendientes reports nothing
    // afterwards.
    Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM Configuracion WHERE SECCION = ? AND CLAVE = ?"),
               {Seccion, ClaveConflictos});
    tx.commit();
}

} // namespace NormalizacionTextos
