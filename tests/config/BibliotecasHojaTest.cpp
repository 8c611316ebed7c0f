// The spreadsheet libraries are loaded when a CSV is first read (libcsv) or an .xlsx first written
// (libxlsxwriter), never at start: a workstation without them starts, and gets message 2551 or 2552 (which
// package to install) only when it imports or exports, and the next try works once the package is there.
// What the files hold is ArchivoCsvTest's.
//
// The cases look at the process's libraries, so they run in the order written when the executable runs
// whole (ctest runs each in a process of its own).
#include "ArchivoCsv.h"
#include "BibliotecaCsv.h"
#include "BibliotecaXlsx.h"
#include "ErrorCapture.h"
#include "LoadedLibraries.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray Csv = QByteArrayLiteral("Clave;Costo\r\nT-1;12,5\r\n");

TEST(BibliotecasHoja, TheProgramStartsWithoutThem)
{
    EXPECT_FALSE(libraryInProcess(BibliotecaCsv::Archivo)) << "something linked libcsv into the program";
    EXPECT_FALSE(libraryInProcess(BibliotecaXlsx::Archivo)) << "something linked libxlsxwriter";
    EXPECT_FALSE(libraryInProcess("libminizip.so.1")) << "something linked libxlsxwriter's minizip";
}

TEST(BibliotecasHoja, AMissingLibraryOrFunctionIsItsMessageNamingTheFile)
{
    {
        SCOPED_TRACE("libcsv");
        expectRefusesMissingLibrary([](const QByteArray& file) { BibliotecaCsv lib(file); }, 2551);
    }
    SCOPED_TRACE("libxlsxwriter");
    expectRefusesMissingLibrary([](const QByteArray& file) { BibliotecaXlsx lib(file); }, 2552);
}

TEST(BibliotecasHoja, WithoutThemImportAndExportFailWithTheirMessageAndTryAgainOnTheNext)
{
    if (BibliotecaCsv::estaCargada() || BibliotecaXlsx::estaCargada())
        GTEST_SKIP() << "an earlier case of this process loaded them";
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(QStringLiteral("herramientas.xlsx"));
    const QString csv = dir.filePath(QStringLiteral("herramientas.csv"));
    const QList<QVariantList> rows = {{QStringLiteral("T-1"), 12.5}};
    const QStringList header = {QStringLiteral("Clave"), QStringLiteral("Costo")};

    BibliotecaCsv::usaArchivoParaPruebas(MissingLibraryFile);
    BibliotecaXlsx::usaArchivoParaPruebas(MissingLibraryFile);
    EXPECT_EQ(errorNumber([] { ArchivoCsv::leeBytes(Csv, QStringLiteral("h.csv")); }), 2551);
    EXPECT_EQ(errorNumber([&] { ArchivoCsv::escribeXlsx(xlsx, header, rows); }), 2552);
    EXPECT_FALSE(QFile::exists(xlsx)) << "a failed export leaves no file";
    // CSV is written by the program itself: the export to CSV needs neither library.
    EXPECT_EQ(errorNumber([&] { ArchivoCsv::escribeCsv(csv, header, rows, u';'); }), 0);
    EXPECT_FALSE(BibliotecaCsv::estaCargada() || BibliotecaXlsx::estaCargada());

    // The packages installed: the next import and export load them and work.
    BibliotecaCsv::usaArchivoParaPruebas(BibliotecaCsv::Archivo);
    BibliotecaXlsx::usaArchivoParaPruebas(BibliotecaXlsx::Archivo);
    EXPECT_EQ(ArchivoCsv::leeBytes(Csv, QStringLiteral("h.csv")).renglones,
              (QList<QStringList>{{QStringLiteral("T-1"), QStringLiteral("12,5")}}));
    ArchivoCsv::escribeXlsx(xlsx, header, rows);
    QFile written(xlsx);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(2) == "PK") << "an .xlsx is a zip file";
    EXPECT_TRUE(libraryInProcess(BibliotecaCsv::Archivo));
    EXPECT_TRUE(libraryInProcess(BibliotecaXlsx::Archivo));
}

} // namespace
