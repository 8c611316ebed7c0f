#pragma once
// ArchivoCsv: spreadsheet files in and out: CSV read with libcsv, CSV and .xlsx (libxlsxwriter) written.
//
// Reading takes what a spreadsheet saves: UTF-8 with or without its mark, UTF-16 with its mark, or
// Windows-1252 (a Spanish spreadsheet's "CSV" without UTF-8); the separator (";", "," or tab) is the one
// the header line uses most, and the decimal separator follows it (";" files write a decimal comma). A
// byte that no encoding explains is refused with its line, before any row is used.
//
// Writing gives UTF-8 with its mark and CRLF line ends, the separator chosen; numbers are written with
// the decimal separator that goes with it. A text cell that starts with "=", "+", "-", "@", a tab or a
// carriage return is written with a leading apostrophe, so a spreadsheet never runs it as a formula. The
// .xlsx file writes texts as texts (never formulas) and numbers as numbers.
//
// libcsv and libxlsxwriter are loaded at their first use (BibliotecaCsv, BibliotecaXlsx): without them,
// reading a CSV throws 2551 and writing an .xlsx 2552, each naming the package to install.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct TablaCsv
{
    QStringList encabezado;
    QList<QStringList> renglones; // without the header; blank lines left out
    QList<int> numeros;           // each row's line number in the file (the header is 1)
    QChar separador = u';';
    QChar decimal = u',';
    QString codificacion; // "UTF-8", "UTF-16", "Windows-1252"
};

class ArchivoCsv
{
public:
    // Throws ServiceError: 2871 an encoding that does not fit (file, line), 2872 no header, 2873 the file
    // cannot be read, 2551 libcsv missing.
    static TablaCsv lee(const QString& ruta);
    static TablaCsv leeBytes(const QByteArray& bytes, const QString& nombre);

    // Rows of values: QString cells are texts; numbers (int, qlonglong, double) are numbers. Throws
    // ServiceError 2873 when the file cannot be written (2552 when libxlsxwriter is missing); a failed
    // write leaves no file.
    static void escribeCsv(const QString& ruta, const QStringList& encabezado,
                           const QList<QVariantList>& renglones, QChar separador);
    static void escribeXlsx(const QString& ruta, const QStringList& encabezado,
                            const QList<QVariantList>& renglones);

    // A cell as written to CSV: a number with the separator's decimal mark; a text with an apostrophe
    // before a formula start, quoted when it must be.
    static QString celdaCsv(const QVariant& valor, QChar separador);
};
