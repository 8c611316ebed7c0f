#pragma once
// frmPrincipalMovim: the movement list — the entry documents, the exit documents and the kardex, as
// three views of one list screen (module 8), chosen with the tabs above the grid.
//
// The entries and exits views list the documents of their type by number (the gap-free number of the
// type) from the movements service, each with its own saved filter ("FiltroActivoE" / "FiltroActivoS" …)
// and sort ("OrdenPor1" / "OrdenPor2"); Add captures a document of the view's type in the movement
// editor and Query shows the chosen one; afterwards the list is read again on the document saved. The
// kardex view lists the tools with their total stock (sort "HerrOrdenPor") and, in a second grid below,
// the movement lines of the tool under the cursor with the running balance the library computes; Query
// there shows the line's document. On the exits view the cancel command cancels the chosen exit after
// asking (its tools go back to the store); the library refuses what it cannot undo and says why.
// Print prints the view's report (7, 8, or 16 over the kardex lines with the tool's figures).

#include "ListScreen.h"

class GridDetalle;
class QLabel;
class QTabBar;

class frmPrincipalMovim : public ListScreen
{
    Q_OBJECT
public:
    static constexpr int VistaEntradas = 0;
    static constexpr int VistaSalidas = 1;
    static constexpr int VistaKardex = 2;

    explicit frmPrincipalMovim(const ScreenContext& context, QWidget* parent = nullptr);

    // The movement type of the view shown: 1 entries, 2 exits, 0 the kardex.
    int tipoMovimiento() const;
    // Shows view `index`, as a click on its tab does.
    void muestraVista(int index);
    // The kardex lines of the tool under the cursor.
    RecordSet& kardex();

    QTabBar* tabMovimientos;
    GridDetalle* grdKardex;
    QLabel* lblKardex;

protected:
    RecordSet ObtenRegistros(const QString& condition) override;
    void EjecutaComando(int code) override;
    QString textoOrden(const QString& field, const QString& direction) const override;
    void ajustaEstados(QMap<int, modPermisos::EstadoBoton>& states) override;
    void filaCambiada() override;
    void vistaCambiada(int index) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static Spec specDe(const ScreenContext& context);
    Value valorFila(const QString& campo) const;
    void abreEditor(int proceso, int tipo, qint64 documento);
    void consulta();
    void cancelaSalida();
    void imprime();
    void cargaKardex();
    // The kardex grid, shown on its view only.
    void muestraPartes();
    QString texto(int numero, int seccion = 8) const;

    qint64 m_herramientaKardex = -1;
};
