#pragma once
// clsSrvConfiguracion: the database's own settings, by section and key, and the company logo.
//
// Values are texts in table Configuracion. Reads come from a cache filled by Refresca (one query), so the
// many reads of start-up cost nothing; writes go to the database at once and to the cache. A key is
// matched exactly within its section. The statements this store runs for schema upkeep are the system's
// own (an enum, not a text), so no caller can hand it SQL.

#include "Database.h"
#include "RecordSet.h"

#include <QHash>
#include <QString>

// Section names of the database settings, by their number.
namespace SeccionConfig {
inline const QString General = QStringLiteral("GENERAL");
inline const QString Empresa = QStringLiteral("EMPRESA");
inline const QString Almacen = QStringLiteral("ALMACEN");
inline const QString QzInterface = QStringLiteral("QZINTERFACE");
inline const QString Herramientas = QStringLiteral("HERRAMIENTAS");
// 1 GENERAL, 2 EMPRESA, 3 ALMACEN, 5 QZINTERFACE, 6 HERRAMIENTAS; empty for any other number.
QString porNumero(int number);
} // namespace SeccionConfig

class clsSrvConfiguracion
{
public:
    // The statements of schema upkeep that this store may run.
    enum class SentenciaSistema
    {
        CreaConexionesExternas, // the links table, rendered in the back end's dialect
        AgregaLocalizacion,     // "ALTER TABLE CatHerramientas ADD LOCALIZACION varchar (50) NULL"
    };

    explicit clsSrvConfiguracion(Database& db);

    // Reloads every setting from the database.
    void Refresca();
    // The stored text, or `porOmision` when the key is missing or empty.
    QString Lee(const QString& seccion, const QString& clave, const QString& porOmision = {}) const;
    // Stores a value (an empty text is stored as empty) in one statement that two workstations writing the
    // same new key cannot both lose. Throws ServiceError when the database refuses.
    void Escribe(const QString& seccion, const QString& clave, const QString& valor);
    // Stores `valor` only while the key holds no text, one workstation at a time (schema upkeep lock), and
    // returns the key's text afterwards: of two workstations creating the key at once, both get the
    // first one's value.
    QString EscribeSiFalta(const QString& seccion, const QString& clave, const QString& valor);
    // True while the company name has not been set: the company data wizard is due.
    bool FaltanDatosIniciales() const;
    bool ExisteTabla(const QString& tabla);
    // Runs one of the system's own statements; throws ServiceError when the database refuses it.
    void EjecutaSentencia(SentenciaSistema sentencia);
    // The SQL of a system statement on a back end (for tests and for the log).
    static QString TextoSentencia(SentenciaSistema sentencia, Backend backend);

    // Company logo: the picture bytes and their format ("png", "jpg" …).
    void GuardaLogo(const QByteArray& imagen, const QString& formato);
    void EliminaLogo();
    // A record set with IMAGEN (bytes) and FORMATO: one row, or none without a logo.
    RecordSet ObtenLogo();

private:
    Database& m_db;
    QHash<QString, QString> m_cache; // "SECCION\nCLAVE" -> value
};
