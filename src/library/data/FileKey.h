#pragma once
// FileKey: the raw SQLCipher key of an encrypted crib file, and the one slow derivation it comes from.
//
// A crib's password goes through PBKDF2-HMAC-SHA1 with 256 000 rounds and the main file's salt (its first 16
// bytes), exactly as SQLCipher derives a passphrase key, so a file keyed with the password and one keyed with
// the derived raw key are the same file: cribs made before keep opening. That derivation is the slow part
// of opening a crib (about 0.1 s); it runs once per session. A companion file (the pictures) gets its own
// raw key from the derived one and the companion's own salt with one HMAC-SHA256, which costs nothing and is
// as hard to reach as the main file: knowing it needs the full derivation of the password.
//
// The key bytes live only in memory, wiped when the object goes; they are never logged or written.

#include <QByteArray>
#include <QString>

class FileKey
{
public:
    static constexpr int KeyBytes = 32;
    static constexpr int SaltBytes = 16;
    static constexpr int Rounds = 256000;

    FileKey() = default;
    ~FileKey();
    FileKey(const FileKey& other);
    FileKey& operator=(const FileKey& other);

    // The slow derivation of `password` with `salt` (SaltBytes). An empty password gives an empty key.
    // Throws ServiceError 2554 when libcrypto cannot be loaded (BibliotecaCripto).
    static FileKey derive(const QString& password, const QByteArray& salt);
    // The derivation of `password` with the salt of the encrypted file at `path`; empty when the file is
    // missing or plain, or the password is empty.
    static FileKey ofFile(const QString& path, const QString& password);
    // A companion file's key: this key and the companion's own salt, through HMAC-SHA256.
    FileKey companion(const QByteArray& salt) const;

    bool isEmpty() const { return m_key.isEmpty(); }
    // The text PRAGMA key / rekey take for this raw key: x'…' with the key (and, for a new file, its salt).
    QByteArray pragmaValue(const QByteArray& newFileSalt = {}) const;

    // The salt at the start of an existing encrypted file; empty when the file cannot be read that far.
    static QByteArray saltOf(const QString& path);
    // A fresh random salt for a new file.
    static QByteArray newSalt();

private:
    explicit FileKey(QByteArray key) : m_key(std::move(key)) {}
    QByteArray m_key;
};
