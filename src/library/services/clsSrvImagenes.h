#pragma once
// clsSrvImagenes: the image database, where the pictures of tools and employees are kept as bytes.
//
// On a file database the images live in a second file beside the main one: same folder, same base name,
// extension ".tcimg", encrypted with a key of its own derived from the main file's (SqliteDatabase::
// openCompanion), so the same password opens both with one slow derivation. On a server they are the table
// CatImagenes of the same catalog. Either way their schema is the migration set "images".
//
// Opening at start-up (AbreBaseImagenes) creates an image database only where none exists. A file that
// exists but cannot be opened (wrong password, damage, not a database) or that is some other database is
// reported with a clear message and left exactly as it was: this service never deletes, replaces or
// re-creates an existing file.
//
// A picture is stored whole: AgregaImagen reads the file's bytes once, so the picture stays when the file
// is moved or deleted; nothing is ever written back to disk. The list (ObtenImagenes) never carries the
// pictures; ObtenImagen reads one. Every operation is one transaction; failures throw ServiceError.
// Not thread-safe: one service object per connection.

#include "Database.h"
#include "RecordSet.h"

#include <QByteArray>
#include <QString>
#include <memory>

class clsSrvImagenes
{
public:
    // The image database file of a main database file: "/datos/taller.db" -> "/datos/taller.tcimg".
    static QString RutaBaseImagenes(const QString& archivoPrincipal);
    // Opens the image database of the main database `principal` (a file beside it, or the same server
    // catalog), creating it when none exists and bringing its schema up to date. Throws 2145 for a file
    // that exists but does not open with the password, 2146 for a file that is another database, 2147 when
    // the main file itself has the image extension, 2006 for an image database of a newer program.
    // `abierta` is the main database when it is open: a file's image database is then keyed from the main
    // file's key without deriving it again from the password.
    static std::unique_ptr<Database> AbreBaseImagenes(const ConnectionInfo& principal,
                                                      const Database* abierta = nullptr);

    // Works on an open image database (from AbreBaseImagenes, or any database that has the "images" set).
    explicit clsSrvImagenes(Database& imagenes);

    // Stores the picture file `archivo` with its description (trimmed, not blank: 2131) and classification
    // (1 wide, 2 tool or employee, 3 read as 2; else 2143); returns the new ID_IMAGEN. A missing file
    // gives 2140, an unreadable one 2141, an empty one 2142.
    qint64 AgregaImagen(const QString& archivo, const QString& descripcion, int clasificacion);
    // The stored picture's bytes; empty when there is no such image (it was deleted).
    QByteArray ObtenImagen(qint64 idImagen);
    // The images without their pictures: ID_Imagen, DESCRIPCION, CLASIFICACION, FORMATO, ANCHO, ALTO (NULL
    // when not known), ordered by description (folded). The screens' image folder is not needed: pictures
    // never pass through files.
    RecordSet ObtenImagenes();
    // The same rows with the pictures (IMAGEN), for printing the image catalogue.
    RecordSet ObtenImagenesReporte();
    // Deletes the image; false when there was none. The tools and employees that showed it are the tool
    // and employee services' business (QuitaImagenHerramientas).
    bool EliminaImagen(qint64 idImagen);

private:
    Database& m_db;
};
