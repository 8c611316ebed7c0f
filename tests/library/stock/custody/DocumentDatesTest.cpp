// The date of a new document: never after today, never before the latest standing document, one rule
// for movements, custody and returns; a document already dated after today does not hold the crib back.
#include "CustodyFixture.h"
#include "ErrorCapture.h"
#include "FechasDocumento.h"

namespace {

class DocumentDatesTest : public CustodyTest
{
protected:
    void SetUp() override
    {
        CustodyTest::SetUp();
        if (IsSkipped()) return;
        herramienta(QStringLiteral("T1"));
        empleado(QStringLiteral("Ana"));
        entrada(QStringLiteral("T1"), 5); // dated today
        hoy = FechasDocumento::hoy(db());
    }

    // Saves a document of `kind` dated `fecha`; returns the message it was refused with, or 0.
    int saveDated(const char* kind, const QDate& fecha)
    {
        const QDate today = hoy;
        hoy = fecha;
        const int error = errorNumber([&] {
            if (kind == std::string("exit"))
                salida(QStringLiteral("T1"), 1);
            else if (kind == std::string("custody"))
                resguardo(QStringLiteral("Ana"), {{QStringLiteral("T1"), Decimal4::fromInt(1), {}}});
            else
                devolucion(QStringLiteral("Ana"), {{lent, QStringLiteral("T1"), {}, 1, 1}});
        });
        hoy = today;
        return error;
    }

    qint64 lent = 0;
};

TEST_P(DocumentDatesTest, NoDocumentIsDatedAfterTodayOrBeforeTheLatestOne)
{
    lent = resguardo(QStringLiteral("Ana"), {{QStringLiteral("T1"), Decimal4::fromInt(2), {}}});
    const struct
    {
        const char* kind;
        QDate fecha;
        int error;
    } cases[] = {
        {"exit", hoy.addDays(1), 2959},
        {"exit", QDate(9999, 12, 31), 2959},
        {"exit", QDate(1, 1, 1), 2257},
        {"exit", hoy.addDays(-1), 2257},
        {"custody", QDate(9999, 12, 31), 2959},
        {"custody", hoy.addDays(-1), 2257},
        {"return", hoy.addDays(1), 2959},
        {"return", QDate(1900, 1, 1), 2257},
        {"exit", hoy, 0},
        {"custody", hoy, 0},
        {"return", hoy, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.fecha.toString(Qt::ISODate).toStdString());
        Transaction aside(db()); // rolled back: each case starts from the same crib
        const std::string before = stock().huella() + documentos();
        EXPECT_EQ(saveDated(c.kind, c.fecha), c.error);
        if (c.error != 0) {
            EXPECT_EQ(stock().huella() + documentos(), before);
        }
    }
}

TEST_P(DocumentDatesTest, ADocumentAlreadyAfterTodayDoesNotRaiseTheEarliestDate)
{
    // As a crib made before the rule may hold it: an entry dated a month ahead.
    const QDate ahead = hoy.addDays(30);
    db().execute(QStringLiteral("UPDATE MovimientosMaster SET FECHA = ?"), {ahead});
    // The screens are still told of it (message 741), then date the document today, which is accepted.
    EXPECT_EQ(srv().ObtenFechaUltimoDocumento(hoy), ahead);
    EXPECT_EQ(clsSrvMovimientos(db()).ObtenFechaMinimaMovimiento(hoy), ahead);
    EXPECT_EQ(saveDated("custody", hoy), 0);
    EXPECT_EQ(saveDated("exit", hoy), 0);
    EXPECT_EQ(saveDated("exit", ahead), 2959);
    // And the stock check names the document so that it can be put right.
    const QString differences = QString::fromStdString(verifica());
    EXPECT_TRUE(differences.contains(
        QStringLiteral("fechado el %1, después de hoy").arg(ahead.toString(u"dd/MM/yyyy"))))
        << differences.toStdString();
}

TOOLCRIB_INSTANTIATE_BACKENDS(DocumentDatesTest);

} // namespace
