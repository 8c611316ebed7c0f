#pragma once
// CustodyScreenTest: the custody screens over a real crib on each back end — the custody documents built
// as the library tests build them (CustodyTest), a recording main window that also records what is
// printed and the status bar text, and fakes for the dialogs the screens open.
//
// escenario() leaves a small crib that shows every status: Ana holds R1 (3 of T-1, limit in 2 days,
// 1 back: status 2) and R3 (1 of T-1, limit tomorrow, all back: status 3); Luis holds R2 (2 of T-1, no
// limit: status 1); D1 and D2 are the two returns. With the screens' "today" five days ahead, R1 alone is
// overdue.

#include "CustodyFixture.h"
#include "ListScreenFixture.h"

#include <memory>

class CustodyHost : public RecordingHost
{
public:
    struct Impresion
    {
        int tipo = 0;
        int filas = -1;
        QList<Value> parametros;
    };
    QList<Impresion> impresiones;
    QString estado; // the main window's status bar text

    void MuestraEstado(const QString& text) override { estado = text; }
    bool ImprimeReporte(int TipoReporte, const RecordSet* rsRepSel, const QList<Value>& Parametros) override
    {
        impresiones.append({TipoReporte, rsRepSel ? rsRepSel->recordCount() : -1, Parametros});
        return true;
    }
};

class CustodyScreenTest : public CustodyTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    ScreenContext context();

    struct Escenario
    {
        qint64 r1 = 0, r2 = 0, r3 = 0, d1 = 0, d2 = 0;
    };
    Escenario escenario();

    // The position of the row whose `campo` is `valor` in the set's current order; -1 when none.
    static int fila(const RecordSet& rs, const QString& campo, qint64 valor);

    std::unique_ptr<ListScreenFixture> f;
    CustodyHost host;
    ScreenRegistry registry;
    QDate manana;         // the screens' "today": five days after the documents
    QStringList abiertos; // the dialogs opened through the registry, with what they were given
};
