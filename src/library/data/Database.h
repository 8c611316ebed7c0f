#pragma once
// Database: one open connection to the crib's database, on either back end.
//
// Two back ends stand behind it: a SQLCipher file (the database password is the key; an empty password
// gives a plain SQLite file) and a PostgreSQL server through libpq. Statements use `?` placeholders and
// bound values only; the PostgreSQL back end renumbers them. Every query declares its result columns'
// names and types, so the record set it returns is the same on both back ends, whatever each engine's own
// typing says. Values are stored as the record set's table says: Decimal4 as an integer of
// ten-thousandths, booleans as 0 / -1, dates as YYYY-MM-DD text (SQLite) or DATE (PostgreSQL).
//
// Failures throw ServiceError with a catalogued message, classified once here for both engines: a wrong file
// password (or a damaged file) 2001, an unreachable server 2002, a duplicate key 2004, a row still referred
// to by another (foreign key) 2600, another workstation's lock that did not clear in time or a deadlock
// 2601, any other refused statement 2003 (the engine's text as detail). Not thread-safe and not copyable:
// one connection belongs to one thread.

#include "Column.h"
#include "Value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class RecordSet;

enum class Backend
{
    SQLite,
    PostgreSQL
};

// What a transaction may do. A write transaction takes the write lock at once (SQLite: BEGIN IMMEDIATE), so
// two workstations saving never deadlock midway; a read transaction takes no lock and reads one snapshot
// (SQLite: deferred BEGIN; PostgreSQL: REPEATABLE READ, READ ONLY), so a read never waits for a save.
enum class TransactionMode
{
    Write,
    Read
};

// What is needed to open a database: the connection record's fields that reach the back end.
struct ConnectionInfo
{
    static constexpr int FileDatabase = 3;
    int kind = FileDatabase; // 3: SQLCipher file; any other value: PostgreSQL server
    QString dataSource;      // file path, or host[:port]
    QString catalog;         // database name on the server
    QString user;
    QString password; // file key, or the server password; never logged or stored
    QString schema;   // server only: the schema the crib's tables live in; empty for the default
    // Open only a database that exists, changing nothing in it: no file is created and a file's journal
    // mode is left as it is (for looking into another program's or another crib's database).
    bool mustExist = false;

    bool isFile() const { return kind == FileDatabase; }

    // A server given as a keyword line ("host=… port=… dbname=… user=… password=…"), as tests, benchmarks
    // and tools receive it from the environment; nullopt for a blank line. Other keywords are ignored.
    static std::optional<ConnectionInfo> fromConnectionLine(const QString& line);
};

class Database
{
public:
    Database() = default;
    virtual ~Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens (a missing file is created; a missing server database is not). Checks a file's key at once.
    static std::unique_ptr<Database> open(const ConnectionInfo& info);

    virtual Backend backend() const = 0;
    // A short description for messages and status bars: the file path, or user@host/catalog.
    virtual QString description() const = 0;

    // Runs a statement; returns the number of rows it changed.
    virtual qint64 execute(const QString& sql, const QList<Value>& params = {}) = 0;
    // Runs an INSERT into a table whose key column `idColumn` is an identity; returns the new key.
    virtual qint64 insert(const QString& sql, const QList<Value>& params, const QString& idColumn) = 0;
    // Runs a query; the result has exactly `columns`, in order, converted to their types.
    virtual RecordSet query(const QString& sql, const QList<Value>& params, const QList<Column>& columns) = 0;
    // Runs a query and hands each row to `row` (values in the order of `columns`) without building a set.
    virtual void forEach(const QString& sql, const QList<Value>& params, const QList<Column>& columns,
                         const std::function<void(const Value* values)>& row) = 0;
    // First column of the first row, or NULL when there is no row.
    Value scalar(const QString& sql, const QList<Value>& params, ColumnType type);

    virtual bool tableExists(const QString& table) = 0;
    virtual bool columnExists(const QString& table, const QString& column) = 0;

    // A number that moves whenever the data this connection reads may have changed: another connection
    // committed (SQLite's data_version; PostgreSQL's change notices) or this one committed a write. The
    // lists compare it before an automatic reload, so an idle list reads nothing; asking costs no disk
    // read and no server round trip. A back end that cannot tell answers a new number every time.
    virtual quint64 changeStamp() { return ++m_unknownChanges; }
    // The socket on which another workstation's change notices arrive (PostgreSQL), so the event loop can
    // wake a list as soon as one comes; -1 when changes are only seen by asking changeStamp().
    virtual int changeNoticeSocket() { return -1; }

    // Transactions nest: the outermost begin starts a transaction, inner ones a savepoint. A write begun
    // inside a read transaction throws 2000 (it could not take the write lock it needs).
    // Prefer the Transaction guard below.
    void begin(TransactionMode mode = TransactionMode::Write);
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }
    // Mode of the outermost open transaction (Write when none is open).
    TransactionMode transactionMode() const { return m_mode; }

    // While a refusal is set, every write transaction is refused with its catalogued message (a crib
    // opened read-only, a damaged crib, a crib whose check has not passed yet); reads go on as before.
    // Message number 0 lifts it.
    void refuseWrites(int messageNumber, const QStringList& arguments = {});
    // The message a write transaction is refused with; 0 when saves are allowed.
    int writesRefused() const { return m_refusal; }

    // Makes schema upkeep (migrations, the link key) one workstation at a time until the end of the open
    // write transaction: PostgreSQL takes a transaction-scoped advisory lock of this schema; SQLite's write
    // transaction already holds the file's write lock. Throws 2000 outside a write transaction.
    void lockSchemaUpkeep();

    // SQL of this back end's dialect for the text-folding function used in case-insensitive comparisons
    // ("tc_fold"); both back ends define it with the same Unicode upper-casing.
    static QString foldFunction() { return QStringLiteral("tc_fold"); }

    // Runs a statement without parameters or result (BEGIN, SAVEPOINT, a migration's DDL).
    virtual void executeRaw(const QString& sql) = 0;

protected:
    // Write transactions this connection committed (part of every back end's change stamp).
    quint64 ownCommits() const { return m_ownCommits; }
    // Runs inside a write transaction just before its COMMIT: a back end that tells other connections of
    // changes (PostgreSQL's NOTIFY, delivered only if the commit succeeds) does it here.
    virtual void announceChange() {}

private:
    // The statement that opens the outermost transaction of a mode on this back end.
    QString beginStatement(TransactionMode mode) const;

    quint64 m_ownCommits = 0;
    quint64 m_unknownChanges = 0;

    int m_depth = 0;
    TransactionMode m_mode = TransactionMode::Write;
    int m_refusal = 0;
    QStringList m_refusalArguments;
};

// Unit of work: rolls back in its destructor unless committed. Saves use the default write mode; reads of
// more than one statement use TransactionMode::Read (a single statement needs no transaction).
class Transaction
{
public:
    explicit Transaction(Database& db, TransactionMode mode = TransactionMode::Write) : m_db(db)
    {
        m_db.begin(mode);
    }
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    Database& db() { return m_db; }

private:
    Database& m_db;
    bool m_done = false;
};
