#pragma once
// frmMovHerramienta: the modal tool editor — add a tool, change one, or look at one and page through the
// list with previous/next.
//
// The caller sets the mode (gTipoProceso: 0 add, 1 modify, 3 query), the tool (glngIDActivo) and, for
// query, the list's record set (grecActive), calls inicia(), and runs it through the Ui port; afterwards
// gUvoCambios tells whether something was saved and glngIDActivo names the tool to select. The checks and
// the saving live in EditorHerramienta; this class holds the widgets and shows the messages. Every
// handler traps its errors and reports them; the dialog stays as it was.
//
// The unit and classification lists take typed text: the add key (LastKeyInsert) registers a new entry
// through frmAltaCatalogo and chooses it; leaving a list whose text is no entry says how to add it. The
// capture flags (frmCfgCaptura, kind 1) say which values "other" keeps for the next tool; they live as
// long as the dialog. Enter moves to the next field; Escape cancels.
//
// The picture box (CuadroImagen, shared with the employee editor) shows the picture of the image id the
// tool keeps (-1: none); Image1 and its two buttons are the box's own.

#include "EditorHerramienta.h"
#include "RecordSet.h"
#include "ScreenContext.h"

#include <QDialog>
#include <memory>

class CuadroImagen;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmMovHerramienta : public QDialog
{
    Q_OBJECT
public:
    explicit frmMovHerramienta(const ScreenContext& context, QWidget* parent = nullptr);
    ~frmMovHerramienta() override;

    int gTipoProceso = 0;
    qint64 glngIDActivo = -1;
    RecordSet* grecActive = nullptr;
    bool gUvoCambios = false;

    // Fills the lists and, for modify and query, shows the tool.
    void inicia();

    QLineEdit* txtClave;
    QLineEdit* txtDescripcion;
    QComboBox* cboUnidad;
    QComboBox* cboClasificacion;
    QPlainTextEdit* txtEspecificaciones;
    QLineEdit* txtLocalizacion;
    QCheckBox* chkPedirNumeroDeSerie;
    QPushButton* cmdModifiSeries;
    QPushButton* cmdAceptar;
    QPushButton* cmdOtro;
    QPushButton* cmdCancelar;
    QPushButton* cmdAnterior;
    QPushButton* cmdSiguiente;
    QPushButton* cmdAvanzado;
    CuadroImagen* cuadroImagen;
    QLabel* Image1; // the box's widgets
    QPushButton* cmdEligeImagen;
    QPushButton* cmdQuitaImagen;

    // The image id the picture box holds; -1 when it holds none.
    qint64 idImagen() const;

    // The capture flags (a record set without columns until the capture configuration first opens).
    const RecordSet& CFGCaptura() const { return m_cfgCaptura; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Escape, Cancelar and the window's close all come here: with typed data the user is asked first.
    void reject() override;

private:
    void guarda(bool otro);
    void muestra(const CamposHerramienta& c);
    CamposHerramienta campos() const;
    void llenaLista(QComboBox* lista, int tipo);
    void modificaSeries();
    void serieCambiada(bool nuevo);
    void navega(int paso);
    void trap(const QString& source, const std::function<void()>& body);
    void registraEnLinea(QComboBox* lista, int tipo);
    void validaLista(QComboBox* lista, int tipo);
    // Message 545 or 546 naming the add key, and the focus back on `lista`.
    void avisaNoExiste(QComboBox* lista, int tipo);
    void abreCfgCaptura();
    void marcaCamposConservados();
    CamposHerramienta camposConservados() const;
    ScreenContext m_context;
    std::unique_ptr<EditorHerramienta> m_editor;
    // What the fields showed when loaded or last saved: closing asks only when they differ.
    CamposHerramienta m_mostrados;
    bool m_mostrando = false;
    bool m_registrando = false;
    RecordSet m_cfgCaptura;
};
