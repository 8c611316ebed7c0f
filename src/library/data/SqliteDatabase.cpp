#include "SqliteDatabase.h"

#include "BibliotecaCripto.h"
#include "BibliotecaSqlite.h"
#include "RecordSet.h"
#include "ServiceError.h"
#include "TextFold.h"
#include "TextoSeguro.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace {

constexpr int StatementCacheLimit = 64;

// SQLCipher, loaded by the first open of the process (2553 when it is missing): every other call here
// works on what an open made.
const BibliotecaSqlite& sq()
{
    return BibliotecaSqlite::delProceso();
}

void sqliteFold(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sq().sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sq().sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sq().sqlite3_value_text(args[0]));
    const int bytes = sq().sqlite3_value_bytes(args[0]);
    const QByteArray folded = foldText(QString::fromUtf8(text, bytes)).toUtf8();
    sq().sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

void wipe(QByteArray& secret)
{
    secret.fill('\0');
    secret.clear();
}

QString lastError(sqlite3* db)
{
    return QString::fromUtf8(sq().sqlite3_errmsg(db));
}

bool isIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,127}$"));
    return re.match(name).hasMatch();
}

// Text and blob readers get NULL as a null pointer, so only the number kinds ask for the storage class.
// `lib` is passed in, not asked for per call: a list reads millions of cells.
Value readCell(const BibliotecaSqlite& lib, sqlite3_stmt* stmt, int i, ColumnType type)
{
    switch (type) {
    case ColumnType::Integer: {
        const int storage = lib.sqlite3_column_type(stmt, i);
        if (storage == SQLITE_NULL) return {};
        if (storage == SQLITE_TEXT)
            return Value(QString::fromUtf8(reinterpret_cast<const char*>(lib.sqlite3_column_text(stmt, i))))
                .coerced(type)
                .value_or(Value());
        return Value(qint64(lib.sqlite3_column_int64(stmt, i)));
    }
    case ColumnType::Boolean:
        if (lib.sqlite3_column_type(stmt, i) == SQLITE_NULL) return {};
        return Value(lib.sqlite3_column_int64(stmt, i) != 0);
    case ColumnType::Decimal: {
        const int storage = lib.sqlite3_column_type(stmt, i);
        if (storage == SQLITE_NULL) return {};
        if (storage == SQLITE_FLOAT) {
            // Only an integer sum that left the 64-bit range is stored as a float: it has no exact value.
            const double stored = std::round(lib.sqlite3_column_double(stmt, i));
            if (!(stored > -9223372036854775808.0 && stored < 9223372036854775808.0))
                throw ServiceError(2956, {QString::number(stored / Decimal4::Scale, 'g', 17)});
            return Value(Decimal4::fromRaw(qint64(stored)));
        }
        return Value(Decimal4::fromRaw(lib.sqlite3_column_int64(stmt, i)));
    }
    case ColumnType::Date: {
        const auto* text = reinterpret_cast<const char*>(lib.sqlite3_column_text(stmt, i));
        if (!text) return {};
        const QDate d = isoDateFromText(text, lib.sqlite3_column_bytes(stmt, i));
        return d.isValid() ? Value(d) : Value();
    }
    case ColumnType::Text: {
        const auto* text = reinterpret_cast<const char*>(lib.sqlite3_column_text(stmt, i));
        if (!text) return {};
        return Value(QString::fromUtf8(text, lib.sqlite3_column_bytes(stmt, i)));
    }
    case ColumnType::Bytes: {
        if (lib.sqlite3_column_type(stmt, i) == SQLITE_NULL) return {};
        const void* blob = lib.sqlite3_column_blob(stmt, i);
        return Value(QByteArray(static_cast<const char*>(blob), lib.sqlite3_column_bytes(stmt, i)));
    }
    }
    return {};
}

int bindValue(sqlite3_stmt* stmt, int index, const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Null:
        return sq().sqlite3_bind_null(stmt, index);
    case Value::Kind::Integer:
        return sq().sqlite3_bind_int64(stmt, index, *v.get<qint64>());
    case Value::Kind::Boolean:
        return sq().sqlite3_bind_int64(stmt, index, *v.get<bool>() ? -1 : 0);
    case Value::Kind::Decimal:
        return sq().sqlite3_bind_int64(stmt, index, v.get<Decimal4>()->raw());
    case Value::Kind::Date: {
        const QByteArray text = v.get<QDate>()->toString(Qt::ISODate).toUtf8();
        return sq().sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    case Value::Kind::Text: {
        TextoSeguro::revisaNul(*v.get<QString>(), {});
        const QByteArray text = v.get<QString>()->toUtf8();
        return sq().sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    case Value::Kind::Bytes: {
        const QByteArray& bytes = *v.get<QByteArray>();
        return sq().sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    }
    return SQLITE_MISUSE;
}

bool writable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// A copy holds the whole crib, user hashes included: it is the owner's alone from its first byte. SQLite's
// journal files take the permissions of the file they belong to.
void makeOwnerOnly(const QString& path)
{
    constexpr auto OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile file(path);
    if (!file.exists()) {
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly)) file.close();
        return;
    }
    file.setPermissions(OwnerOnly);
}

} // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::openHandle(const QString& path, bool mustExist,
                                                           bool& readOnly)
{
    // Only a path that does not exist becomes a new crib. A file of no bytes is what is left of a crib
    // that never got its first page (or of a copy that failed): opening it would make a new, empty crib
    // where the user expects theirs.
    const QFileInfo file(path);
    if (file.exists() && file.isFile() && file.size() == 0) throw ServiceError(2958, {path});
    // A crib this user may not write (a read-only file, or a folder where SQLite cannot make its journal)
    // opens for reading, its saves refused with a message, instead of failing at the first write lock.
    const bool readOnlyFolder = file.exists() && !writable(file.absolutePath());
    readOnly = readOnlyFolder || (file.exists() && !writable(path));
    QByteArray name = path.toUtf8();
    int flags = SQLITE_OPEN_NOMUTEX;
    if (!readOnly) {
        flags |= SQLITE_OPEN_READWRITE | (mustExist ? 0 : SQLITE_OPEN_CREATE);
    } else if (!readOnlyFolder) {
        flags |= SQLITE_OPEN_READONLY;
    } else {
        // With no folder to put its shared-memory file in, this SQLite reads a file only as one that does
        // not change while it is open.
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = "file:" + QUrl::toPercentEncoding(file.absoluteFilePath(), "/") + "?immutable=1";
    }
    sqlite3* handle = nullptr;
    const int rc = sq().sqlite3_open_v2(name.constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = handle ? lastError(handle) : QStringLiteral("sin memoria");
        sq().sqlite3_close(handle);
        throw ServiceError(2005, {path, why});
    }
    return std::unique_ptr<SqliteDatabase>(new SqliteDatabase(handle, path));
}

// Sets the key (an empty one leaves the file plain) and reads the first page: false when the key does not
// read it (a wrong key, or a damaged first page, which looks the same). A crib whose schema cannot be read
// is refused as damaged (2978).
bool SqliteDatabase::keyReads(const QByteArray& keyValue)
{
    if (!keyValue.isEmpty() &&
        sq().sqlite3_key(m_db, keyValue.constData(), int(keyValue.size())) != SQLITE_OK)
        throw ServiceError(2005, {m_path, lastError(m_db)});
    int rc = sq().sqlite3_exec(m_db, "PRAGMA user_version", nullptr, nullptr, nullptr);
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) return false;
    if (rc != SQLITE_OK) throw ServiceError(2005, {m_path, lastError(m_db)});
    rc = sq().sqlite3_exec(m_db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) throw ServiceError(2978, {m_path}, lastError(m_db));
    if (rc != SQLITE_OK) throw ServiceError(2005, {m_path, lastError(m_db)});
    return true;
}

void SqliteDatabase::configure(bool mustExist, bool readOnly)
{
    sq().sqlite3_busy_timeout(m_db, 5000);
    sq().sqlite3_create_function(m_db, "tc_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqliteFold,
                                 nullptr, nullptr);
    executeRaw(QStringLiteral("PRAGMA foreign_keys = ON"));
    if (!mustExist && !readOnly) executeRaw(QStringLiteral("PRAGMA journal_mode = WAL"));
    executeRaw(QStringLiteral("PRAGMA synchronous = NORMAL"));
    // SQLite's default 2 MB cache no longer holds a crib of some thousand tools, and then every load reads
    // and decrypts every page again. The cache grows with the file (and its log), up to 64 MB.
    constexpr qint64 MinimumKiB = 2000, MaximumKiB = 64 * 1024;
    const qint64 fileKiB =
        (QFileInfo(m_path).size() + QFileInfo(m_path + QStringLiteral("-wal")).size()) / 1024;
    const qint64 cacheKiB = std::clamp(fileKiB + fileKiB / 4, MinimumKiB, MaximumKiB);
    executeRaw(QStringLiteral("PRAGMA cache_size = -%1").arg(cacheKiB));
    if (readOnly) refuseWrites(2976, {m_path});
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const QString& path, const QString& password,
                                                     bool mustExist)
{
    // An existing file carries its salt; a new one gets a fresh salt, given with the key. (Opening makes
    // the file, so whether it is new is asked first.)
    const bool isNew = !QFileInfo::exists(path);
    // The key derivation's library before the file: opening makes it, and a new file left empty by a
    // failed derivation would be refused at the next open (2958).
    if (!password.isEmpty()) BibliotecaCripto::delProceso();
    bool readOnly = false;
    std::unique_ptr<SqliteDatabase> db = openHandle(path, mustExist, readOnly);
    QByteArray keyValue;
    if (!password.isEmpty()) {
        const QByteArray salt = isNew ? FileKey::newSalt() : FileKey::saltOf(path);
        db->m_key = FileKey::derive(password, salt);
        if (db->m_key.isEmpty()) throw ServiceError(2001, {path}); // too short to be an encrypted file
        keyValue = db->m_key.pragmaValue(isNew ? salt : QByteArray());
    }
    const bool reads = db->keyReads(keyValue);
    wipe(keyValue);
    if (!reads) throw ServiceError(2001, {path});
    db->configure(mustExist, readOnly);
    return db;
}

std::unique_ptr<SqliteDatabase> SqliteDatabase::openCompanion(const QString& path, const FileKey& ownerKey,
                                                              const QString& password, bool mustExist)
{
    if (ownerKey.isEmpty()) return open(path, password, mustExist);
    const bool isNew = !QFileInfo::exists(path);
    bool readOnly = false;
    std::unique_ptr<SqliteDatabase> db = openHandle(path, mustExist, readOnly);
    const QByteArray salt = isNew ? FileKey::newSalt() : FileKey::saltOf(path);
    db->m_key = ownerKey.companion(salt);
    if (db->m_key.isEmpty()) throw ServiceError(2001, {path});
    QByteArray keyValue = db->m_key.pragmaValue(isNew ? salt : QByteArray());
    bool reads = db->keyReads(keyValue);
    if (!reads && !isNew) {
        // Keyed with the password itself: opened that way once (the slow derivation) and re-keyed, after its
        // log is emptied into the file, so the whole file goes over to the new key.
        db = openHandle(path, mustExist, readOnly);
        const FileKey legacy = FileKey::derive(password, salt);
        QByteArray legacyValue = legacy.pragmaValue();
        reads = !legacy.isEmpty() && db->keyReads(legacyValue);
        wipe(legacyValue);
        if (reads && !readOnly) {
            db->m_key = ownerKey.companion(salt);
            // Another workstation using the file keeps it from being re-keyed now: it still opens with the
            // password, and the next open tries again.
            if (sq().sqlite3_exec(db->m_db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) ==
                SQLITE_OK)
                sq().sqlite3_rekey(db->m_db, keyValue.constData(), int(keyValue.size()));
        }
    }
    wipe(keyValue);
    if (!reads) throw ServiceError(2001, {path});
    db->configure(mustExist, readOnly);
    return db;
}

void SqliteDatabase::interrupt()
{
    sq().sqlite3_interrupt(m_db);
}

bool SqliteDatabase::passesQuickCheck()
{
    bool ok = true;
    try {
        forEach(QStringLiteral("PRAGMA quick_check"), {}, {Column{QStringLiteral("R"), ColumnType::Text, 0}},
                [&](const Value* v) { ok = ok && v[0].toString() == u"ok"; });
    } catch (const ServiceError&) {
        ok = false; // a page that cannot even be read (or decrypted)
    }
    return ok;
}

// A statement taken from the cache (or newly prepared) for one run. Whatever way the run ends, the lease
// resets the statement, which ends its read, and gives it back to the cache or finalizes it.
class SqliteDatabase::Lease
{
public:
    Lease(SqliteDatabase& owner, const QString& sql, Statement stmt)
        : m_owner(owner), m_sql(sql), m_stmt(std::move(stmt))
    {
    }
    ~Lease() { m_owner.giveBack(m_sql, std::move(m_stmt)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    sqlite3_stmt* get() const { return m_stmt.get(); }

private:
    SqliteDatabase& m_owner;
    const QString& m_sql;
    Statement m_stmt;
};

void SqliteDatabase::Finalizer::operator()(sqlite3_stmt* stmt) const
{
    sq().sqlite3_finalize(stmt);
}

SqliteDatabase::SqliteDatabase(sqlite3* handle, QString path) : m_db(handle), m_path(std::move(path)) {}

SqliteDatabase::~SqliteDatabase()
{
    m_cache.clear(); // every statement finalized, so the close below releases the file
    sq().sqlite3_close(m_db);
}

void SqliteDatabase::fail(int code, const QString& sql)
{
    fail(code, lastError(m_db), sql);
}

void SqliteDatabase::fail(int code, const QString& message, const QString& sql)
{
    // The user reads what happened and what to do; the engine's own text goes to the error log only.
    const QString detail = message + u'\n' + sql;
    const int primary = code & 0xFF;
    // The key was proved at open: what cannot be read now is damage.
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throw ServiceError(2978, {m_path}, detail);
    if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY ||
        (primary == SQLITE_CONSTRAINT && message.contains(QLatin1String("UNIQUE"))))
        throw ServiceError(2004, {}, detail);
    if (code == SQLITE_CONSTRAINT_FOREIGNKEY) throw ServiceError(2600, {}, detail);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw ServiceError(2601, {}, detail);
    if (primary == SQLITE_FULL) throw ServiceError(2975, {m_path}, detail);
    if (primary == SQLITE_READONLY) throw ServiceError(2976, {m_path}, detail);
    if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
        primary == SQLITE_NOLFS)
        throw ServiceError(2977, {m_path}, detail);
    throw ServiceError(2003, {}, detail);
}

SqliteDatabase::Lease SqliteDatabase::prepare(const QString& sql, const QList<Value>& params)
{
    Statement stmt;
    if (auto cached = m_cache.find(sql); cached != m_cache.end()) {
        stmt = std::move(cached->second);
        m_cache.erase(cached);
    } else {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* prepared = nullptr;
        const int rc = sq().sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &prepared, nullptr);
        stmt.reset(prepared);
        if (rc != SQLITE_OK) fail(rc, sql);
    }
    const int expected = sq().sqlite3_bind_parameter_count(stmt.get());
    if (expected != params.size())
        throw ServiceError(2000,
                           {QStringLiteral("%1 parameters bound to a statement that takes %2")
                                .arg(params.size())
                                .arg(expected)},
                           sql);
    for (int i = 0; i < params.size(); ++i) {
        const int rc = bindValue(stmt.get(), i + 1, params[i]);
        if (rc != SQLITE_OK) fail(rc, sql);
    }
    return Lease(*this, sql, std::move(stmt));
}

void SqliteDatabase::giveBack(const QString& sql, Statement stmt) noexcept
{
    if (!stmt) return;
    sq().sqlite3_reset(stmt.get());
    sq().sqlite3_clear_bindings(stmt.get());
    if (m_cache.size() >= StatementCacheLimit || m_cache.count(sql) > 0) return; // finalized here
    try {
        m_cache.emplace(sql, std::move(stmt));
    } catch (...) {
        // Out of memory: the statement is finalized instead of cached.
    }
}

template <typename RowFn>
void SqliteDatabase::run(const QString& sql, const QList<Value>& params, const QList<Column>& columns,
                         RowFn&& rowFn)
{
    const Lease lease = prepare(sql, params);
    sqlite3_stmt* stmt = lease.get();
    const BibliotecaSqlite& lib = sq();
    // A statement that yields no rows may have no columns at all (PRAGMA on a missing table).
    const int available = lib.sqlite3_column_count(stmt);
    if (columns.size() > available && available > 0)
        throw ServiceError(
            2000, {QStringLiteral("query gives %1 columns, %2 declared").arg(available).arg(columns.size())},
            sql);
    for (;;) {
        const int rc = lib.sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            rowFn(stmt);
            continue;
        }
        if (rc == SQLITE_DONE) return;
        sq().sqlite3_reset(stmt); // makes the extended error code available
        fail(sq().sqlite3_extended_errcode(m_db), sql);
    }
}

qint64 SqliteDatabase::execute(const QString& sql, const QList<Value>& params)
{
    run(sql, params, {}, [](sqlite3_stmt*) {});
    return sq().sqlite3_changes(m_db);
}

qint64 SqliteDatabase::insert(const QString& sql, const QList<Value>& params, const QString&)
{
    execute(sql, params);
    return sq().sqlite3_last_insert_rowid(m_db);
}

RecordSet SqliteDatabase::query(const QString& sql, const QList<Value>& params, const QList<Column>& columns)
{
    RecordSet result(columns);
    const int n = int(columns.size());
    const BibliotecaSqlite& lib = sq();
    run(sql, params, columns, [&](sqlite3_stmt* stmt) {
        Value* row = result.appendBlankRow();
        for (int i = 0; i < n; ++i)
            row[i] = readCell(lib, stmt, i, columns[i].type);
    });
    result.moveFirst();
    return result;
}

void SqliteDatabase::forEach(const QString& sql, const QList<Value>& params, const QList<Column>& columns,
                             const std::function<void(const Value*)>& row)
{
    const int n = int(columns.size());
    std::vector<Value> values(n);
    const BibliotecaSqlite& lib = sq();
    run(sql, params, columns, [&](sqlite3_stmt* stmt) {
        for (int i = 0; i < n; ++i)
            values[i] = readCell(lib, stmt, i, columns[i].type);
        row(values.data());
    });
}

bool SqliteDatabase::tableExists(const QString& table)
{
    return scalar(QStringLiteral(
                      "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                  {table}, ColumnType::Integer)
               .toInt64() > 0;
}

bool SqliteDatabase::columnExists(const QString& table, const QString& column)
{
    if (!isIdentifier(table)) return false;
    bool found = false;
    forEach(
        QStringLiteral("PRAGMA table_info(\"%1\")").arg(table), {},
        {Column{QStringLiteral("cid"), ColumnType::Integer, 0},
         Column{QStringLiteral("name"), ColumnType::Text, 0}},
        [&](const Value* v) { found = found || v[1].toString().compare(column, Qt::CaseInsensitive) == 0; });
    return found;
}

void SqliteDatabase::executeRaw(const QString& sql)
{
    char* error = nullptr;
    const int rc = sq().sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    sq().sqlite3_free(error);
    if (rc != SQLITE_OK) fail(sq().sqlite3_extended_errcode(m_db), sql);
}

quint64 SqliteDatabase::changeStamp()
{
    // data_version moves when another connection commits; this connection's own commits are counted apart.
    const auto others =
        quint64(scalar(QStringLiteral("PRAGMA data_version"), {}, ColumnType::Integer).toInt64());
    return (others << 32) + (ownCommits() & 0xFFFFFFFFu);
}

void SqliteDatabase::exportTo(const QString& path, const QString& password)
{
    makeOwnerOnly(path);
    // ATTACH takes the file name and the key as bound values: neither is spliced into the statement.
    execute(QStringLiteral("ATTACH DATABASE ? AS tc_export KEY ?"), {path, password});
    try {
        if (!password.isEmpty()) executeRaw(QStringLiteral("PRAGMA tc_export.kdf_iter = 256000"));
        scalar(QStringLiteral("SELECT sqlcipher_export('tc_export')"), {}, ColumnType::Text);
    } catch (...) {
        try {
            executeRaw(QStringLiteral("DETACH DATABASE tc_export"));
        } catch (...) {
        }
        throw;
    }
    executeRaw(QStringLiteral("DETACH DATABASE tc_export"));
}

void SqliteDatabase::backupTo(const QString& path, const QString& password)
{
    makeOwnerOnly(path);
    sqlite3* target = nullptr;
    int rc = sq().sqlite3_open_v2(path.toUtf8().constData(), &target,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto failWith = [&](const QString& why) {
        sq().sqlite3_close(target);
        throw ServiceError(2005, {path, why});
    };
    if (rc != SQLITE_OK) failWith(target ? lastError(target) : QStringLiteral("sin memoria"));
    if (!password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        if (sq().sqlite3_key(target, key.constData(), int(key.size())) != SQLITE_OK ||
            sq().sqlite3_exec(target, "PRAGMA kdf_iter = 256000", nullptr, nullptr, nullptr) != SQLITE_OK)
            failWith(lastError(target));
    }
    sqlite3_backup* backup = sq().sqlite3_backup_init(target, "main", m_db, "main");
    if (!backup) failWith(lastError(target));
    rc = sq().sqlite3_backup_step(backup, -1);
    sq().sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) failWith(QString::fromUtf8(sq().sqlite3_errstr(rc)));
    sq().sqlite3_close(target);
}
