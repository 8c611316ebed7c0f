// The receipt step the custody screens share: the saved document's lines read back from the custody
// service and printed as report 18 with the eight values in their places.
#include "ReportPrintFixture.h"

#include "StockFixture.h"
#include "clsSrvResguardos.h"
#include "modReportes.h"

#include "modReportes.h"
#include <QRegularExpression>

namespace {

// Only gives these tests their own fixture name.
class ReceiptTest : public ReportPrintFixture
{
};

TEST_F(ReceiptTest, CustodyReceiptShowsTheSavedLinesAndTheEightValues)
{
    StockFixture stock(*db);
    const qint64 tool = stock.herramienta(QStringLiteral("LL-14"));
    const qint64 employee = stock.empleado(QStringLiteral("Marta Cano"));
    // Five pieces of the tool go into stock before three of them are handed out below.
    stock.entrada(tool, QStringLiteral("5"));

    clsSrvResguardos resguardos(*db);
    RecordSet master = resguardos.ObtenMasterResguardo();
    master.addNew();
    master.setValue(u"ID_USUARIO", qint64(1));
    master.setValue(u"FECHA", QDate::currentDate());
    master.setValue(u"ID_EMPLEADO", employee);
    master.setValue(u"REFERENCIA", QStringLiteral("OT-31"));
    master.setValue(u"MONTO", Decimal4());
    // The master row carries user, date, employee, reference and a zero amount. GuardaResguardo
    // takes it together with the detail rows and series.
    master.update();
    RecordSet detalle = resguardos.ObtenDetalleResguardo();
    detalle.addNew();
    detalle.setValue(u"PARTIDA", QStringLiteral("1"));
    detalle.setValue(u"ID_HERRAMIENTA", tool);
    detalle.setValue(u"CLAVE_HERRAMIENTA", QStringLiteral("LL-14"));
    detalle.setValue(u"CANTIDAD", Decimal4::fromInt(3));
    detalle.setValue(u"SUBTOTAL", Decimal4());
    detalle.setValue(u"SERIE", false);
    detalle.update();
    resguardos.DescripcionResguardo(QStringLiteral("Resguardo de herramienta"));
    // The folio returned by the save is the document whose lines the receipt reads back.
    const qint64 folio = resguardos.GuardaResguardo(master, detalle, resguardos.ObtenSeriesResguardo());

    modReportes::DatosRecibo recibo;
    recibo.documento = folio;
    recibo.tipo = 1;
    recibo.fecha = QDate(2024, 5, 17);
    recibo.empleado = QStringLiteral("Marta Cano");
    recibo.referencia = QStringLiteral("OT-31");
    recibo.correo = QStringLiteral("marta@taller.mx");
    recibo.almacenista = QStringLiteral("Jorge Salas");
    recibo.comentario = QStringLiteral("Para la línea 3. ") + QString(300, u'z');
    // With this general format, the receipt date 2024-05-17 prints as 17/05/2024.
    state.general.FormatoFechaGen = QStringLiteral("dd/MM/yyyy");
    const QString path = pdfPath(QStringLiteral("recibo"));
    answerPdf(path);
    EXPECT_TRUE(modReportes::ImprimeRecibo(services(), recibo));

    const QString text = pdfText(path);
    for (const QString& s :
         {QStringLiteral("Recibo de resguardo de herramientas"), QString::number(folio),
          QStringLiteral("17/05/2024"), QStringLiteral("Marta Cano"), QStringLiteral("OT-31"),
          QStringLiteral("marta@taller.mx"), QStringLiteral("LL-14"), QStringLiteral("Jorge Salas"),
          QStringLiteral("Para la línea 3."), QStringLiteral("Total de piezas"),
          QStringLiteral("Página 1 de 1")})
        EXPECT_TRUE(text.contains(s)) << "missing \"" << s.toStdString() << "\" in:\n" << text.toStdString();
    // The notes are cut to 254 characters: the 300 z's never all reach the page.
    const QString flat = QString(text).remove(QRegularExpression(QStringLiteral("[\\s\\x{200B}]")));
    // The prefix "Para la línea 3. " is 17 characters, so 254 - 17 = 237 z's fit in the cut notes
    // and 238 must not appear. Whitespace and zero-width spaces are stripped first so that a
    // wrapped run of z's still matches as one.
    EXPECT_TRUE(flat.contains(QString(254 - 17, u'z')));
    EXPECT_FALSE(flat.contains(QString(254 - 16, u'z')));
    // After printing, every busy indication the receipt opened has been closed again.
    EXPECT_EQ(ui.busyDepth(), 0);
}

} // namespace
