#pragma once
// frmResgHerr: the custody editor — captures a new custody document: the employee who receives the tools,
// the date, a reference, an optional limit date, notes and the lines (tool, quantity, the serial numbers
// of the units that go out), and saves it whole in one library call.
//
// The caller sets g_CorreoElectronico (kept for the list; the receipt goes to the chosen employee), calls
// inicia() and runs it through the Ui port; afterwards g_HuboCambios tells whether a document was saved
// and g_lngIDActivo names the last one saved.
//
// Keyboard first: the employee box completes a typed name (the catalogue-registration key, F2 by default,
// adds a new employee); the line grid is the shared GridPartidas (a scanned key and Enter finds the tool,
// Enter on the quantity opens the serial choice of a serial-numbered tool and then the next line), with
// Ctrl+B (find a tool), Ctrl+N (add a tool) and Ctrl+Supr (delete the line). Choosing an employee who
// holds tools past their limit date warns (a database setting makes it a refusal). Accept checks every
// line, naming it, and saves; a refused save leaves everything as it was. "Save and another" saves and
// starts the next document. After a save the receipt and an e-mail to the employee are offered.

#include "FechaDocumento.h"
#include "GridPartidas.h"
#include "PartidasDocumento.h"
#include "RecordSet.h"
#include "ReglasResguardo.h"
#include "ScreenContext.h"

#include <QDialog>
#include <memory>

class CajaEmpleados;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
struct CustodyCaptureRequest;

class frmResgHerr : public QDialog, private GridPartidas::Anfitrion
{
    Q_OBJECT
public:
    explicit frmResgHerr(const ScreenContext& context, QWidget* parent = nullptr);
    ~frmResgHerr() override;

    int g_TipoProceso = 0;
    QString g_CorreoElectronico;
    bool g_HuboCambios = false;
    qint64 g_lngIDActivo = 0;

    // Title, record sets, employees, tools and date bounds of a new document.
    void inicia();
    // Shows the editor modally for `request` through the Ui port and fills its outputs.
    static void abre(CustodyCaptureRequest& request);

    // --- commands, as their buttons and keys run them ---
    // Accept (otro false: closes after a save) and "save and another" (otro true). True when saved.
    bool acepta(bool otro);
    void importaPaquete();
    void editaSeries();
    void comentarios();
    void verImagen();
    // Cancel, Escape and the window's close button: with lines typed, message 2811 asks first.
    void reject() override;

    // --- state, for the list screen and tests ---
    RecordSet& lineas() { return m_lineas; }
    RecordSet& series() { return m_series; }
    RecordSet& herramientas() { return m_herramientas; }
    PartidasDocumento& partidas() { return *m_partidas; }
    const FechaDocumento::RangoFecha& rango() const { return m_rango; }
    const QString& observacion() const { return m_observacion; }

    CajaEmpleados* cboEmpleados;
    QToolButton* cmdVerImagenEmp;
    QLineEdit* txtRef;
    QDateEdit* cbodFechaMov;
    QCheckBox* chkAplicaFechaLimite;
    QDateEdit* cboFechaLimite;
    GridPartidas* grdDetalleMovim;
    QLabel* lblProductoDescrLarga;
    QLabel* lblTeclas;
    QPushButton* cmdOtro;
    QPushButton* cmdImportaHerrDePaquete;
    QPushButton* cmdComentarios;
    QPushButton* cmdEditSeries;
    QPushButton* cmdVerImagen;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // GridPartidas::Anfitrion
    qint64 eligeHerramienta(RecordSet& candidatas) override;
    qint64 agregaHerramienta() override;
    bool aceptaHerramienta(int fila, const RecordSet& herramienta) override;
    void herramientaPuesta(int fila, qint64 anterior) override;
    bool cantidadCambiada(int fila, bool conEnter) override;
    void partidaBorrada(qint64 idHerramienta) override;
    void filaCambiada(int fila) override;

    void construye();
    void nuevoDocumento();
    void cargaHerramientas();
    void acotaFecha();
    void muestraEstados();
    bool revisa();
    bool revisaVencidos(bool alGuardar);
    void seriesDeLinea(int fila);
    void trap(const QString& source, const std::function<void()>& body);
    QString texto(int numero, int seccion = 9) const;

    ScreenContext m_context;
    RecordSet m_lineas;
    RecordSet m_series;
    RecordSet m_herramientas;
    std::unique_ptr<PartidasDocumento> m_partidas;
    FechaDocumento::RangoFecha m_rango;
    QString m_observacion;
    qint64 m_ultimoGuardado = 0;
};
