#pragma once
// SqliteDatabase: the file back end, SQLCipher over SQLite 3.15.
//
// A non-empty password is the SQLCipher key (256 000 key-derivation rounds, run once per open by FileKey);
// an empty one gives a plain SQLite file. A companion file (the pictures) is keyed from the open crib's
// derived key, so opening it costs no second derivation. The page cache is sized to the file (up to 64 MB)
// so a list reads and decrypts each page once, not at every load. The key is checked on open with a read of
// the first page, so a wrong password (or a damaged first page, which looks the same) fails at once with
// message 2001 and never later; a crib whose schema cannot be read is refused as damaged (2978), and so is
// any read that meets damage later. Damage further in is found by the quick check (RevisionArchivo runs it
// without holding up the start). A file or folder this user may not write opens for reading, its saves
// refused (2976). Prepared statements are cached by their text; while one runs it is owned by a lease that
// resets it on every way out (a row callback may throw), so no read is ever left open to hold an old snapshot
// or keep the file from closing. Registers tc_fold, the Unicode upper-casing used for case-insensitive
// comparisons and unique indexes.

#include "Database.h"
#include "FileKey.h"

#include <memory>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class SqliteDatabase final : public Database
{
public:
    // Opens or creates the file. Throws ServiceError 2001 (wrong password or damaged first page), 2978
    // (damaged schema) or 2005.
    // With `mustExist`, a missing file is not created (ServiceError 2005) and the file's journal mode is
    // not changed.
    static std::unique_ptr<SqliteDatabase> open(const QString& path, const QString& password,
                                                bool mustExist = false);
    // Opens the companion file at `path` keyed from its crib's derived key `ownerKey` (fileKey() of the open
    // crib, or FileKey::ofFile). An empty `ownerKey` opens it as open() does with `password`. A companion
    // still keyed with the password itself (made before, or restored from a backup) opens with `password`
    // once and is re-keyed to its derived key. Throws as open.
    static std::unique_ptr<SqliteDatabase> openCompanion(const QString& path, const FileKey& ownerKey,
                                                         const QString& password, bool mustExist = false);
    ~SqliteDatabase() override;

    Backend backend() const override { return Backend::SQLite; }
    QString description() const override { return m_path; }
    // The derived key this file was opened with (empty for a plain file), for opening its companions.
    const FileKey& fileKey() const { return m_key; }

    qint64 execute(const QString& sql, const QList<Value>& params = {}) override;
    qint64 insert(const QString& sql, const QList<Value>& params, const QString& idColumn) override;
    RecordSet query(const QString& sql, const QList<Value>& params, const QList<Column>& columns) override;
    void forEach(const QString& sql, const QList<Value>& params, const QList<Column>& columns,
                 const std::function<void(const Value* values)>& row) override;
    bool tableExists(const QString& table) override;
    bool columnExists(const QString& table, const QString& column) override;
    void executeRaw(const QString& sql) override;
    quint64 changeStamp() override;

    // Copies the open database into a new file at `path` with SQLite's online backup, keyed with `password`
    // as open() keys a file (empty: a plain file). Throws ServiceError 2005 when the copy cannot be made.
    void backupTo(const QString& path, const QString& password);
    // Writes the whole database into the new file `path` keyed with `password` (empty: a plain file), by
    // SQLCipher's export, which, unlike the backup above, crosses between keys and from a plain file to an
    // encrypted one. Throws as execute.
    void exportTo(const QString& path, const QString& password);
    // SQLite's quick check of every page; false when it finds damage or cannot read a page (or was
    // interrupted).
    bool passesQuickCheck();
    // Makes the statement running on this connection stop soon; the only call another thread may make.
    void interrupt();

private:
    // The steps of an open: the handle (read-only where this user may not write), its key, the check that
    // the key reads the file, the settings.
    static std::unique_ptr<SqliteDatabase> openHandle(const QString& path, bool mustExist, bool& readOnly);
    bool keyReads(const QByteArray& keyValue);
    void configure(bool mustExist, bool readOnly);
    struct Finalizer
    {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;
    class Lease;

    SqliteDatabase(sqlite3* handle, QString path);
    Lease prepare(const QString& sql, const QList<Value>& params);
    void giveBack(const QString& sql, Statement stmt) noexcept;
    [[noreturn]] void fail(int code, const QString& sql);
    [[noreturn]] void fail(int code, const QString& message, const QString& sql);
    template <typename RowFn>
    void run(const QString& sql, const QList<Value>& params, const QList<Column>& columns, RowFn&& rowFn);

    sqlite3* m_db = nullptr;
    QString m_path;
    FileKey m_key;                                  // the derived key, for companions; empty for a plain file
    std::unordered_map<QString, Statement> m_cache; // idle statements, reset and unbound
};
