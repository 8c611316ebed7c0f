// Import and export screens on a real crib: a list exported and imported into an emptied crib gives the
// same tools; a file saved by a spreadsheet in Spanish (semicolons, decimal comma, mark, CRLF) or in
// Windows-1252 imports; a file with a bad row is listed in the dry run and imports nothing.
#include "frmImportaCsv.h"
#include "ConfigFixture.h"
#include "ImportaCatalogo.h"
#include "RecordSetDump.h"
#include "clsSrvHerramientas.h"
#include "frmExportaCsv.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Fixture that drives the import screen with files written into the test folder and compares the
// tools catalogue as text.
class frmImportaCsvTest : public ConfigFixture
{
protected:
    // Writes the bytes into the test folder and returns the path; a failed open is reported but
    // the test goes on.
    QString archivo(const QString& nombre, const QByteArray& contenido)
    {
        const QString ruta = QDir(folder()).filePath(nombre);
        QFile file(ruta);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contenido);
        return ruta;
    }
    // The open-file answer must be queued before cmdArchivo is clicked, because the click asks for
    // the file at once.
    std::unique_ptr<frmImportaCsv> importador(const QString& ruta)
    {
        auto d = std::make_unique<frmImportaCsv>(context());
        d->gReFormLoad();
        f.ui.answerOpenFile(ruta);
        d->cmdArchivo->click();
        return d;
    }
    // The whole tools catalogue, with no filter, as one string, so two imports compare with a
    // single equality.
    std::string herramientas()
    {
        return dump(ImportaCatalogo(db(), ImportaCatalogo::Herramientas).Lista({}));
    }
    // One "row column" string for each rejected row, for example "3 PRECIO".
    QStringList rechazos(const frmImportaCsv& d)
    {
        QStringList lineas;
        for (int r = 0; r < d.grdRechazos->rowCount(); ++r)
            lineas << d.grdRechazos->item(r, 0)->text() + u' ' + d.grdRechazos->item(r, 1)->text();
        return lineas;
    }
};

// Semicolons, decimal comma with dot thousands, CRLF endings and a quoted field holding a
// semicolon: "1.234,50" must read as 1234.5 and "12,5" as 12.5.
const QByteArray Espanol =
    QByteArray::fromHex("efbbbf") + QStringLiteral("Clave;Descripción;Unidad;Costo;Serie\r\n"
                                                   "T-1;Martillo de bola;Pieza;1.234,50;No\r\n"
                                                   "T-2;\"Llave; 10 mm\";Juego;12,5;Sí\r\n")
                                        .toUtf8();

TEST_P(frmImportaCsvTest, AnExportedListImportsBackIntoAnEmptiedCrib)
{
    auto d = importador(archivo(QStringLiteral("espanol.csv"), Espanol));
    // The column mapping is proposed from the header titles, and the decimal separator is detected
    // from the data.
    EXPECT_EQ(d->cboColumnas[0]->currentText(), QStringLiteral("Clave")) << "proposed by its title";
    EXPECT_EQ(d->cboDecimal->currentText(), QStringLiteral(","));
    // The sample grid shows the quoted field without its quotes and with its inner semicolon kept.
    EXPECT_EQ(d->grdMuestra->item(1, 1)->text(), QStringLiteral("Llave; 10 mm"));
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("Se importaron 2"));
    d->cmdImportar->click();
    // The catalogue after the first import is the reference each round trip must reproduce.
    const std::string antes = herramientas();
    EXPECT_EQ(antes, "T-1 Martillo de bola  Pieza NULL   false 1234.5 | "
                     "T-2 Llave; 10 mm  Juego NULL   true 12.5");

    // Each export format is written, the catalogue is emptied, and the file is imported back into
    // the empty catalogue.
    for (const int formato : {frmExportaCsv::CsvPuntoYComa, frmExportaCsv::CsvComa}) {
        frmExportaCsv exporta(context());
        exporta.gReFormLoad();
        exporta.cboFormato->setCurrentIndex(formato);
        // The format number goes into the file name, so the two exports never overwrite each
        // other.
        const QString ruta = QDir(folder()).filePath(QStringLiteral("exportadas%1.csv").arg(formato));
        f.ui.answerSaveFile(ruta);
        f.ui.answerMessage(MsgButton::Ok, QStringLiteral("Se exportaron 2"));
        exporta.cmdExportar->click();

        // Emptying the table makes any tool missing from the exported file show up as a
        // difference.
        db().execute(QStringLiteral("DELETE FROM CatHerramientas"), {});
        auto otra = importador(ruta);
        f.ui.answerMessage(MsgButton::Ok, QStringLiteral("Se importaron 2"));
        otra->cmdImportar->click();
        EXPECT_EQ(herramientas(), antes) << "format " << formato;
    }
}

TEST_P(frmImportaCsvTest, AFileWithABadRowImportsNothing)
{
    // Row 3 has a price that is not a number; row 4 repeats T-1 in lower case, and the key column
    // is where it is rejected. Rows count from the header as row 1.
    const QByteArray malo = QStringLiteral("CLAVE_HERRAMIENTA;DESCRIPCION;UNIDAD;PRECIO\r\n"
                                           "T-1;Martillo;Bolsa;10\r\n"
                                           "T-2;Pinza;Pieza;diez\r\n"
                                           "t-1;Otro martillo;Pieza;3\r\n")
                                .toUtf8();
    auto d = importador(archivo(QStringLiteral("malo.csv"), malo));
    d->cmdRevisar->click();
    EXPECT_EQ(rechazos(*d), (QStringList{QStringLiteral("3 PRECIO"), QStringLiteral("4 CLAVE_HERRAMIENTA")}));
    EXPECT_EQ(d->lblResumen->text(), QStringLiteral("1 renglones correctos y 2 rechazados."));
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("2 renglones rechazados"));
    // With any rejected row the import writes nothing, not even the one good row.
    d->cmdImportar->click();
    EXPECT_EQ(herramientas(), "");

    // Without the key column nothing is read at all.
    d->cboColumnas[0]->setCurrentIndex(0);
    // With the key column unmapped, the review ends in a message naming that column.
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("CLAVE_HERRAMIENTA"));
    d->cmdRevisar->click();
}

TEST_P(frmImportaCsvTest, AWindows1252FileImportsAfterTheNewUnitIsConfirmed)
{
    const QByteArray ansi = QByteArray("Clave;Descripci") + QByteArray::fromHex("f3") + "n;Unidad\r\nN-1;" +
                            QByteArray::fromHex("d1616e64fa") + ";Bols" + QByteArray::fromHex("f3") + "n\r\n";
    auto d = importador(archivo(QStringLiteral("ansi.csv"), ansi));
    // The label names the encoding detected from bytes that are not valid UTF-8.
    EXPECT_TRUE(d->lblArchivo->text().contains(QStringLiteral("Windows-1252")));
    // The unit is not yet in the catalogue; answering No to adding it stops the whole import.
    f.ui.answerMessage(MsgButton::No, QStringLiteral("Bolsón"));
    d->cmdImportar->click();
    EXPECT_EQ(herramientas(), "") << "the user said no";
    f.ui.answerMessage(MsgButton::Yes, QStringLiteral("Bolsón"));
    f.ui.answerMessage(MsgButton::Ok, QStringLiteral("Se importaron 1"));
    d->cmdImportar->click();
    // Without a cost column the cost imports as 0.
    EXPECT_EQ(herramientas(), "N-1 Ñandú  Bolsón NULL   false 0");
}

// Runs each test once per database backend.
TOOLCRIB_INSTANTIATE_BACKENDS(frmImportaCsvTest);

} // namespace
