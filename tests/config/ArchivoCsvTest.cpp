// Spreadsheet files: what spreadsheets in Spanish save is read right (separator, decimal comma, marks,
// CRLF, Windows-1252), a byte no encoding explains is refused with its line, and what is written can
// never run as a formula.
#include "ArchivoCsv.h"
#include "ServiceError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds raw bytes from hex, so that single bytes outside ASCII can be placed in a file.
QByteArray bytes(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// Flattens a table into one string: the header, each row prefixed by the file line it started on,
// then separator, decimal mark and encoding, so a single comparison checks everything read.
std::string describe(const TablaCsv& t)
{
    QStringList partes = {t.encabezado.join(u'|')};
    for (int i = 0; i < t.renglones.size(); ++i)
        partes << QStringLiteral("%1:%2").arg(t.numeros[i]).arg(t.renglones[i].join(u'|'));
    return QStringLiteral("%1 sep=%2 dec=%3 %4")
        .arg(partes.join(QStringLiteral(" / ")), t.separador, t.decimal, t.codificacion)
        .toStdString();
}

TEST(ArchivoCsvTest, WhatSpreadsheetsSaveIsRead)
{
    const struct
    {
        const char* label;
        QByteArray archivo;
        std::string esperado;
    } cases[] = {
        {"Spanish spreadsheet: mark, semicolons, decimal comma, CRLF, a quoted line break",
         QByteArray::fromHex("efbbbf") +
             QStringLiteral(
                 "Clave;Descripción;Costo\r\nT-1;\"Llave; 10\r\nmm\";1.234,50\r\n\r\nT-2;Pinza;12,5\r\n")
                 .toUtf8(),
         "Clave|Descripción|Costo / 2:T-1|Llave; 10\r\nmm|1.234,50 / 5:T-2|Pinza|12,5 sep=; dec=, UTF-8"},
        {"Windows-1252",
         QByteArray("Clave;Descripci") + bytes("f3") + QByteArray("n\r\nT-1;") + bytes("d1616e64fa") +
             QByteArray(" ") + bytes("80") + QByteArray("\r\n"),
         "Clave|Descripción / 2:T-1|Ñandú € sep=; dec=, Windows-1252"},
        {"commas and points, no mark", QByteArray("CLAVE_HERRAMIENTA,PRECIO\nT-1,\"1,234.50\"\n"),
         "CLAVE_HERRAMIENTA|PRECIO / 2:T-1|1,234.50 sep=, dec=. UTF-8"},
        {"UTF-16 with its mark",
         QByteArray::fromHex("fffe") +
             QByteArray::fromRawData(reinterpret_cast<const char*>(u"A;B\r\nñ;2\r\n"), 20),
         "A|B / 2:ñ|2 sep=; dec=, UTF-16"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(ArchivoCsv::leeBytes(c.archivo, QStringLiteral("f.csv"))), c.esperado) << c.label;
}

TEST(ArchivoCsvTest, UnreadableFilesAreRefusedWithTheirLine)
{
    // Message 2871 carries the line number as its second argument. A file with only blank lines or
    // empty cells gets 2872, which has no line to check.
    const struct
    {
        const char* label;
        QByteArray archivo;
        int mensaje;
        QString linea;
    } cases[] = {
        {"a byte Windows-1252 leaves undefined", QByteArray("A;B\r\nx;y\r\nz;") + bytes("81") + "\r\n", 2871,
         QStringLiteral("3")},
        {"a NUL byte", QByteArray("A;B\n", 4) + QByteArray(1, '\0'), 2871, QStringLiteral("2")},
        {"nothing but blank lines", QByteArray("\r\n;;\r\n"), 2872, QString()},
    };
    for (const auto& c : cases) {
        try {
            ArchivoCsv::leeBytes(c.archivo, QStringLiteral("f.csv"));
            ADD_FAILURE() << c.label << ": read";
        } catch (const ServiceError& e) {
            EXPECT_EQ(e.messageNumber(), c.mensaje) << c.label;
            if (!c.linea.isEmpty()) {
                EXPECT_EQ(e.arguments().value(1), c.linea) << c.label;
            }
        }
    }
}

TEST(ArchivoCsvTest, CellsAreWrittenSafeAndReadBack)
{
    // A text starting with =, +, - or @ gets a leading apostrophe, and a cell holding the
    // separator or a quote is quoted with inner quotes doubled. Numbers use a decimal comma with ;
    // and a point with , and the negative numbers here are not prefixed.
    const struct
    {
        QVariant valor;
        QChar separador;
        QString escrito;
    } cases[] = {
        {QStringLiteral("=HYPERLINK(\"x\")"), u';', QStringLiteral("\"'=HYPERLINK(\"\"x\"\")\"")},
        {QStringLiteral("+52 81 1234"), u';', QStringLiteral("'+52 81 1234")},
        {QStringLiteral("-"), u',', QStringLiteral("'-")},
        {QStringLiteral("@SUMA"), u',', QStringLiteral("'@SUMA")},
        {QStringLiteral("Llave; 10 mm"), u';', QStringLiteral("\"Llave; 10 mm\"")},
        {QStringLiteral("Llave; 10 mm"), u',', QStringLiteral("Llave; 10 mm")},
        {QVariant(-12.5), u';', QStringLiteral("-12,5")},
        {QVariant(1234.5), u',', QStringLiteral("1234.5")},
        {QVariant(qlonglong(-3)), u';', QStringLiteral("-3")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArchivoCsv::celdaCsv(c.valor, c.separador), c.escrito) << c.valor.toString().toStdString();

    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("herramientas.csv"));
    // Written with ; so 2.5 reads back as 2,5. The file starts with a UTF-8 mark and uses CRLF,
    // and the apostrophe added to =1+1 stays in the text read back.
    ArchivoCsv::escribeCsv(ruta, {QStringLiteral("Clave"), QStringLiteral("Costo")},
                           {{QStringLiteral("=1+1"), 2.5}, {QStringLiteral("Ñandú \"grande\""), 0}}, u';');
    QFile file(ruta);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray escrito = file.readAll();
    EXPECT_TRUE(escrito.startsWith(QByteArray::fromHex("efbbbf")));
    EXPECT_TRUE(escrito.contains("\r\n"));
    EXPECT_EQ(describe(ArchivoCsv::leeBytes(escrito, ruta)),
              "Clave|Costo / 2:'=1+1|2,5 / 3:Ñandú \"grande\"|0 sep=; dec=, UTF-8");

    // escribeXlsx writes a zip, checked by its first two bytes.
    const QString libro = dir.filePath(QStringLiteral("herramientas.xlsx"));
    ArchivoCsv::escribeXlsx(libro, {QStringLiteral("Clave")}, {{QStringLiteral("=1+1")}});
    QFile xlsx(libro);
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    EXPECT_TRUE(xlsx.read(2) == "PK") << "a zip, as .xlsx files are";
}

} // namespace
