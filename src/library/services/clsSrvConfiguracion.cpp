/*
 * Keeps the settings of table Configuracion behind an in-memory hash keyed by section and key, and
 * also stores the company logo and renders two fixed schema statements. Refresca replaces the
 * whole cache from one query. Lee reads only the cache, so it returns defaults until Refresca has
 * run. Escribe and EscribeSiFalta write the row first and the cache after it. TextoSentencia
 * builds a schema statement for a back end and EjecutaSentencia runs it as raw SQL.
 */
#include "clsSrvConfiguracion.h"

#include "SchemaMigrator.h"
#include "ServiceError.h"

#include <QRegularExpression>

namespace {

// The newline keeps section "A" with key "BC" apart from section "AB" with key "C", as long as
// neither part contains a newline.
QString cacheKey(const QString& seccion, const QString& clave)
{
    return seccion + u'\n' + clave;
}

// The links table as external programs of the same family create it, piece by piece.
const char16_t* const ConexionesExternasPieces[] = {
    u"CREATE TABLE ConexionesExternas (",
    u"ID_LIGAS             int IDENTITY(1,1),",
    u"CN_DESCRIPCION       nvarchar(255) NULL,",
    u"CN_PROVEEDORID       smallint NULL DEFAULT 0,",
    u"CN_ARCHIVODB         nvarchar(255) NULL,",
    u"CN_CATALOGOINICIAL   nvarchar(255) NULL,",
    u"CN_MODELO            smallint NULL DEFAULT 0,",
    u"CN_USUARIOID         nvarchar(20) NULL,",
    u"CN_PASSWORDADMIN     nvarchar(20) NULL,",
    u"CN_ESTANDARDB        smallint NOT NULL,",
    u"CONSUME              smallint NOT NULL,",
    u"CALCULAABAST         smallint NOT NULL,",
    u"APLICACION           smallint NULL DEFAULT 0,",
    u"CLAVE_UNICA_DB       nvarchar(250) NULL,",
    u"ALMACEN              int NULL,",
    u"FECHA                datetime NULL,",
    u"PRIMARY KEY NONCLUSTERED (ID_LIGAS))",
};

// Each piece in the dialect: the identity column carries its own primary key, text types become VARCHAR,
// datetime becomes the date type; the separate key clause goes, and with it the comma before it.
QString renderConexionesExternas(Backend backend)
{
    QStringList pieces;
    for (const char16_t* piece : ConexionesExternasPieces) {
        QString p = QString::fromUtf16(piece);
        // At the key clause the previous piece loses its trailing comma and the clause becomes the
        // closing parenthesis, since the identity type brings the primary key.
        if (p.startsWith(u"PRIMARY KEY NONCLUSTERED")) {
            pieces.last().chop(1); // the comma of the previous piece
            p = QStringLiteral(")");
        }
        // Every replacement runs on every piece, but each text occurs in one kind of piece:
        // ID_LIGAS, the nvarchar columns, and FECHA.
        p.replace(QStringLiteral("int IDENTITY(1,1)"), SchemaMigrator::typeFor(u"{ID}", backend));
        p.replace(QStringLiteral("nvarchar("), QStringLiteral("VARCHAR("));
        p.replace(QStringLiteral("datetime"), SchemaMigrator::typeFor(u"{DATE}", backend));
        pieces << p;
    }
    // Each piece ends with its comma or parenthesis, so no separator is needed.
    return pieces.join(QString());
}

const QList<Column> LogoColumns = {{QStringLiteral("IMAGEN"), ColumnType::Bytes, 0},
                                   {QStringLiteral("FORMATO"), ColumnType::Text, 10}};

} // namespace

QString SeccionConfig::porNumero(int number)
{
    switch (number) {
    case 1:
        return General;
    case 2:
        return Empresa;
    case 3:
        return Almacen;
    case 5:
        return QzInterface;
    case 6:
        return Herramientas;
    default:
        return {};
    }
}

clsSrvConfiguracion::clsSrvConfiguracion(Database& db) : m_db(db) {}

void clsSrvConfiguracion::Refresca()
{
    QHash<QString, QString> fresh;
    m_db.forEach(
        QStringLiteral("SELECT SECCION, CLAVE, VALOR FROM Configuracion"), {},
        {{QStringLiteral("SECCION"), ColumnType::Text, 50},
         {QStringLiteral("CLAVE"), ColumnType::Text, 100},
         {QStringLiteral("VALOR"), ColumnType::Text, 0}},
        [&](const Value* v) { fresh.insert(cacheKey(v[0].toString(), v[1].toString()), v[2].toString()); });
    // Filled into a local hash first, so a failing query leaves the old cache whole; the swap then
    // also drops keys deleted from the table.
    m_cache.swap(fresh);
}

QString clsSrvConfiguracion::Lee(const QString& seccion, const QString& clave,
                                 const QString& porOmision) const
{
    const QString value = m_cache.value(cacheKey(seccion, clave));
    // An empty stored value and a missing key look the same here: both give porOmision.
    return value.isEmpty() ? porOmision : value;
}

void clsSrvConfiguracion::Escribe(const QString& seccion, const QString& clave, const QString& valor)
{
    // Update-then-insert would let two workstations both find nothing and one of them fail on the key.
    // PostgreSQL resolves the conflict in one statement; SQLite 3.15 has no UPSERT, but its write
    // transaction holds the file's lock, so an insert that may do nothing and an update cannot be split.
    if (m_db.backend() == Backend::PostgreSQL) {
        // A new key is inserted and an existing key gets the new value, in the same statement.
        m_db.execute(QStringLiteral("INSERT INTO Configuracion (SECCION, CLAVE, VALOR) VALUES (?, ?, ?) "
                                    "ON CONFLICT (SECCION, CLAVE) DO UPDATE SET VALOR = EXCLUDED.VALOR"),
                     {seccion, clave, valor});
    } else {
        // The insert adds the row only for a new key; the update then sets the value in both
        // cases, within one write transaction.
        Transaction tx(m_db);
        m_db.execute(
            QStringLiteral("INSERT OR IGNORE INTO Configuracion (SECCION, CLAVE, VALOR) VALUES (?, ?, ?)"),
            {seccion, clave, valor});
        m_db.execute(QStringLiteral("UPDATE Configuracion SET VALOR = ? WHERE SECCION = ? AND CLAVE = ?"),
                     {valor, seccion, clave});
        tx.commit();
    }
    // Reached only after the write succeeded, so a throw above leaves the cache unchanged.
    m_cache.insert(cacheKey(seccion, clave), valor);
}

QString clsSrvConfiguracion::EscribeSiFalta(const QString& seccion, const QString& clave,
                                            const QString& valor)
{
    Transaction tx(m_db);
    // Taken inside the transaction, so a second workstation reads the key only after the first
    // one's write.
    m_db.lockSchemaUpkeep();
    QString stored =
        m_db.scalar(QStringLiteral("SELECT VALOR FROM Configuracion WHERE SECCION = ? AND CLAVE = ?"),
                    {seccion, clave}, ColumnType::Text)
            .toString();
    // An empty text counts as missing, as in Lee, so an empty stored value is replaced by valor.
    if (stored.isEmpty()) {
        Escribe(seccion, clave, valor);
        stored = valor;
    }
    tx.commit();
    // The cache gets the text actually stored, which may be another workstation's value and not
    // valor.
    m_cache.insert(cacheKey(seccion, clave), stored);
    return stored;
}

bool clsSrvConfiguracion::FaltanDatosIniciales() const
{
    return Lee(SeccionConfig::Empresa, QStringLiteral("Nombre")).trimmed().isEmpty();
}

bool clsSrvConfiguracion::ExisteTabla(const QString& tabla)
{
    return m_db.tableExists(tabla);
}

QString clsSrvConfiguracion::TextoSentencia(SentenciaSistema sentencia, Backend backend)
{
    switch (sentencia) {
    case SentenciaSistema::CreaConexionesExternas:
        return renderConexionesExternas(backend);
    case SentenciaSistema::AgregaLocalizacion:
        return QStringLiteral("ALTER TABLE CatHerramientas ADD ") +
               QStringLiteral("LOCALIZACION varchar (50) NULL");
    }
    return {};
}

void clsSrvConfiguracion::EjecutaSentencia(SentenciaSistema sentencia)
{
    m_db.executeRaw(TextoSentencia(sentencia, m_db.backend()));
}

void clsSrvConfiguracion::GuardaLogo(const QByteArray& imagen, const QString& formato)
{
    Transaction tx(m_db);
    // Deleting first leaves at most one logo row, always with ID_LOGO 1.
    m_db.execute(QStringLiteral("DELETE FROM ConfiguracionLogo"));
    m_db.execute(QStringLiteral("INSERT INTO ConfiguracionLogo (ID_LOGO, IMAGEN, FORMATO) VALUES (1, ?, ?)"),
                 {imagen, formato});
    tx.commit();
}

void clsSrvConfiguracion::EliminaLogo()
{
    m_db.execute(QStringLiteral("DELETE FROM ConfiguracionLogo"));
}

RecordSet clsSrvConfiguracion::ObtenLogo()
{
    return m_db.query(QStringLiteral("SELECT IMAGEN, FORMATO FROM ConfiguracionLogo"), {}, LogoColumns);
}
