#pragma once
// frmCambiosMovim: the movement document editor — captures new entry or exit documents, or shows a saved
// one.
//
// The caller sets the type (g_TipoMovGenerico / g_TipoMovim: 1 entry, 2 exit), the process (g_TipoProceso:
// 0 capture, 3 query), for a query the document (g_lngIDActivo, g_strDocumento), calls inicia() and runs
// it through the Ui port; afterwards g_HuboCambios tells whether a document was saved and g_lngIDActivo
// names the last one saved (0 for none).
//
// In capture it keeps the document in three local record sets (master built at save time, lines,
// serial rows) and the tools of the drop-down; the line grid is the shared GridPartidas, with the capture
// keys Ctrl+B (find a tool), Ctrl+N (add a tool to the catalogue) and Ctrl+Supr (delete the line): the
// main window's keys are single keys from the settings (F2, F3, F4, F8 by default), which a combination
// with Ctrl can never be. The date is bounded by the earliest date the movements service allows and
// today. Accept checks every line (naming it) and saves the whole document in one library call; a
// refused save leaves everything as it was. Add New saves and starts the next document. Errors go to the
// error reporter; the screen stays as it was.

#include "GridPartidas.h"
#include "PartidasDocumento.h"
#include "RecordSet.h"
#include "ReglasMovimiento.h"
#include "ScreenContext.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCambiosMovim : public QDialog, private GridPartidas::Anfitrion
{
    Q_OBJECT
public:
    explicit frmCambiosMovim(const ScreenContext& context, QWidget* parent = nullptr);
    ~frmCambiosMovim() override;

    int g_TipoMovGenerico = 1;
    int g_TipoMovim = 1;
    int g_TipoProceso = 0;
    qint64 g_lngIDActivo = 0;
    QString g_strDocumento;
    bool g_HuboCambios = false;

    // Title, concepts, record sets, tools and date bounds of the process.
    void inicia();

    // The capture keys of this editor.
    static GridPartidas::Teclas teclasCaptura();

    // --- commands, as their buttons run them ---
    // Accept (nuevo false: closes after a save) and Add New (nuevo true). True when a document was saved.
    bool acepta(bool nuevo);
    void editaSeries();
    void comentarios();
    void verImagen();
    void imprime();
    void cancela();

    // --- state, for the list screen and tests ---
    bool esCaptura() const { return g_TipoProceso != 3; }
    int tipo() const { return g_TipoMovim; }
    RecordSet& lineas() { return m_lineas; }
    RecordSet& series() { return m_series; }
    RecordSet& herramientas() { return m_herramientas; }
    PartidasDocumento& partidas() { return *m_partidas; }
    Decimal4 total() const { return m_total; }
    const ReglasMovimiento::RangoFecha& rango() const { return m_rango; }
    const QString& observacion() const { return m_observacion; }
    qint64 conceptoElegido() const;

    QComboBox* cboTipoMov;
    QDateEdit* cbodFechaMov;
    QLineEdit* txtRef;
    GridPartidas* grdDetalleMovim;
    QLabel* lblTotal;
    QLabel* lblProductoDescrLarga;
    QLabel* lblTeclas;
    QPushButton* cmdNuevo;
    QPushButton* cmdComentarios;
    QPushButton* cmdEditSeries;
    QPushButton* cmdVerImagen;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;
    QPushButton* cmdImprimir;
    QPushButton* cmdCerrar;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    // GridPartidas::Anfitrion
    qint64 eligeHerramienta(RecordSet& candidatas) override;
    qint64 agregaHerramienta() override;
    void herramientaPuesta(int fila, qint64 anterior) override;
    bool cantidadCambiada(int fila, bool conEnter) override;
    bool costoCambiado(int fila, bool conEnter) override;
    void partidaBorrada(qint64 idHerramienta) override;
    void filaCambiada(int fila) override;

    void construye();
    void llenaConceptos();
    void nuevoDocumento();
    void cargaDocumento();
    void cargaHerramientas();
    void acotaFecha();
    void recalculaTotal();
    void muestraEstados();
    bool revisa();
    void seriesDeLinea(int fila);
    void trap(const QString& source, const std::function<void()>& body);
    QString texto(int numero, int seccion = 8) const;

    ScreenContext m_context;
    RecordSet m_lineas;
    RecordSet m_series;
    RecordSet m_herramientas;
    RecordSet m_master; // query: the saved master row
    std::unique_ptr<PartidasDocumento> m_partidas;
    ReglasMovimiento::RangoFecha m_rango;
    Decimal4 m_total;
    QString m_observacion;
    qint64 m_ultimoGuardado = 0;
};
