#pragma once
// frmResguardoMain: the custody list — the custody documents on one tab, the return documents on
// another, and the overdue lines on a third: what each employee still holds past its limit date, with
// the days overdue, printable as a clearance list.
//
// It is a ListScreen (module 9, settings section "ResguardoHerramienta") with three views. The custody
// and returns tabs keep their own saved filter ("FiltroActivoResg" … / "FiltroActivoDev" …) and share the
// sort keys "OrdenPor" and "TipoOrden" (both show the same columns; the returns tab hides the reference
// and the limit date); the overdue tab keeps its own filter and sort. The screen remembers the current
// document of each tab. A custody document not fully returned whose limit date is before the start-up
// date shows that date in red; the status bar shows how many documents are overdue.
//
// Commands: new (the custody editor or the returns screen, through their requests), query (the document
// query), search, filter, print (reports 11 and 17; the overdue tab prints its clearance list), notes
// (read only), e-mail to the row's employee, and cancel (36, after message 704; the library refuses a
// custody document with returns, 2252, and a return whose units left the store, 2253). Every command
// traps its errors; the list stays as it was.

#include "ListScreen.h"

#include <QDate>

#include <array>
#include <optional>

class QLabel;
class QTabBar;

class frmResguardoMain : public ListScreen
{
    Q_OBJECT
public:
    enum Comando
    {
        CmdNuevo = 0,
        CmdConsultar = 3,
        CmdBuscar = 4,
        CmdFiltrar = 5,
        CmdImprimir = 6,
        CmdNotas = 9,
        CmdCorreo = 34,
        CmdCancelar = 36
    };
    enum Vista
    {
        VistaResguardos = 0,
        VistaDevoluciones = 1,
        VistaVencidos = 2
    };

    explicit frmResguardoMain(const ScreenContext& context, QWidget* parent = nullptr);

    static Spec specDe(const ScreenContext& context);

    void gsbEnviaCorreo() override;
    bool ofreceCorreo() const override { return true; }

    // Shows tab `vista` as a click on it does.
    void muestraVista(int vista);
    QTabBar* pestanas() const { return m_tabs; }
    // The status bar's count of overdue documents.
    QLabel* etiquetaVencidos() const { return m_vencidos; }

protected:
    RecordSet ObtenRegistros(const QString& condition) override;
    void EjecutaComando(int code) override;
    QString textoOrden(const QString& field, const QString& direction) const override;
    void ajustaEstados(QMap<int, modPermisos::EstadoBoton>& states) override;
    void vistaCambiada(int index) override;

private:
    void nuevo();
    void consulta();
    void imprime();
    void notas();
    void cancela();
    // The current row's document number, or -1.
    qint64 documentoActual() const;
    // The kind (1 custody, 2 return) of the current row's document.
    int tipoActual() const;
    QString valorFila(const QString& campo) const;
    Value valorCampo(const QString& campo) const;
    // The notes of the current document, read as its status asks.
    QString notasActuales();
    // After every reload: the hidden columns of the tab and the overdue count.
    void despuesDeCargar();
    // The number of overdue documents, counted again only when the database changed (its change stamp
    // moved) or the day did: a filter or a tab switch reads no more than its own rows.
    qint64 cuentaVencidos();

    QTabBar* m_tabs;
    QLabel* m_vencidos;
    std::array<qint64, 3> m_actual{-1, -1, -1}; // the current row of each tab
    std::optional<quint64> m_selloVencidos;     // the change stamp the overdue count was taken at
    QDate m_diaVencidos;
    qint64 m_cuentaVencidos = 0;
};
