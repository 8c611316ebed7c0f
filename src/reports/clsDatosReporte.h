#pragma once
// clsDatosReporte: prints one report of the system — a fixed report kind (1 to 19) over the record set
// a screen hands over, or a report of the report catalogue (any other kind) — through a clsReporte.
//
// sbImprimeRep knows which file belongs to each kind, which named values each kind receives and from
// which position of Parametros, the date fields of each kind, and puts the company data, the logo, the
// "Página N de M" formula and the kind's ISO key (setting "ClaveISO_<kind>" of section GENERAL) on every
// report. It answers the report object's two events: a changed ISO key is stored for the kind, and a
// catalogue table's data is fetched through the report catalogue service, read-only.
//
// Errors (ServiceError from the report object or the services) go to the caller, whose error trap
// reports them; the hourglass shows while it works and is always taken down.

#include "RecordSet.h"
#include "ReportServices.h"

#include <QList>
#include <QObject>
#include <QString>

class clsReporte;

class clsDatosReporte : public QObject
{
    Q_OBJECT
public:
    explicit clsDatosReporte(const ReportServices& services, QObject* parent = nullptr);
    ~clsDatosReporte() override;

    // Prints report `TipoReporte`. `Parametros` are 1-based in the tables of each kind (Parametros[0] is
    // position 1). Returns the report object's result (false when the user cancelled).
    bool sbImprimeRep(int TipoReporte, const RecordSet* rsRepSel = nullptr, bool ImpAutomatica = false,
                      int Impresion = 0, const QString& EMail = {}, const QString& Asunto = {},
                      const QString& Mensaje = {}, const QList<Value>& Parametros = {});

    // The clearance list of overdue custody lines: a fixed report of our own, numbered below 1 so that it
    // never shadows a catalogue report (those are numbered above 19). Its first parameter, "FechaCorte",
    // is the date the lines were overdue on.
    static constexpr int ReporteVencidos = -11;
    static bool esFijo(int tipo) { return (tipo >= 1 && tipo <= 19) || tipo == ReporteVencidos; }

    // The file of each fixed kind ("QZHCherr.rpt" …); kind 12 takes its first parameter; empty when the
    // kind has no fixed file.
    static QString archivoDeTipo(int tipo, int parametro1 = 1);

    // For tests: a report object made for the next print is handed to this hook before it runs (to set
    // the PDF destination, say).
    void setPrepara(std::function<void(clsReporte&)> prepara) { m_prepara = std::move(prepara); }

public slots:
    void m_clsReport_ClaveISO(const QString& Valor);
    void m_clsReport_ObtieneDatosSeleccion(const QString& TableName, const QString& Filtro);

private:
    void valoresFijos(int tipo, const RecordSet* datos, const QList<Value>& parametros);
    void valoresCatalogo(int tipo);

    ReportServices m_services;
    int m_tipo = 0;
    clsReporte* m_reporte = nullptr;
    RecordSet m_definicion;
    std::function<void(clsReporte&)> m_prepara;
};
