#pragma once
// frmMovEmpleados: the modal employee editor — add an employee, change one, or look at one and page
// through the list with previous/next.
//
// The caller sets the mode (gTipoProceso: 0 add, 1 modify, 3 query), the employee (glngIDActivo) and,
// for query, the list's record set (grecActive), calls inicia(), and runs it through the Ui port unless
// gNoExiste says the employee was deleted meanwhile; afterwards gUvoCambios tells whether something was
// saved and glngIDActivo names the employee to select. The checks and the saving live in EditorEmpleado;
// this class holds the widgets and shows the messages. Every handler traps its errors and reports them;
// the dialog stays as it was.
//
// The capture flags (frmCfgCaptura, kind 2) say which values "other" keeps for the next employee; they
// live as long as the dialog. The picture box is the one the tool editor uses. Enter moves to the next
// field; Escape cancels.

#include "EditorEmpleado.h"
#include "RecordSet.h"
#include "ScreenContext.h"

#include <QDialog>
#include <memory>

struct EmployeeEditorRequest;
class CuadroImagen;
class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class frmMovEmpleados : public QDialog
{
    Q_OBJECT
public:
    explicit frmMovEmpleados(const ScreenContext& context, QWidget* parent = nullptr);
    ~frmMovEmpleados() override;

    int gTipoProceso = 0;
    qint64 glngIDActivo = -1;
    RecordSet* grecActive = nullptr;
    QString gNombrePropuesto; // add: the name typed where the caller did not find the employee
    bool gUvoCambios = false;
    bool gNoExiste = false; // modify: the employee no longer exists (set by inicia)

    // The title, the fields and, for modify and query, the employee.
    void inicia();
    // Answers the employee-editor request of other screens: the editor on its process and employee, run
    // modally; an employee deleted meanwhile is answered "no longer exists" (2702) and nothing is saved.
    static void abre(EmployeeEditorRequest& request);

    QLineEdit* txtNombre;
    QLineEdit* txtPuesto;
    QLineEdit* txtDepartamento;
    QLineEdit* txtTelefono_directo;
    QLineEdit* txtExtencion;
    QLineEdit* txtCorreo_Electronico;
    QCheckBox* chkInactivo; // he left
    CuadroImagen* cuadroImagen;
    QLabel* Image1; // the box's widgets
    QPushButton* cmdEligeImagen;
    QPushButton* cmdQuitaImagen;
    QPushButton* cmdAceptar;
    QPushButton* cmdOtro;
    QPushButton* cmdCancelar;
    QPushButton* cmdAnterior;
    QPushButton* cmdSiguiente;
    QPushButton* cmdAvanzado;

    // What the fields hold now.
    CamposEmpleado campos() const;
    // The capture flags (a record set without columns until the capture configuration first opens).
    const RecordSet& CFGCaptura() const { return m_cfgCaptura; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Escape, Cancelar and the window's close all come here: with typed data the user is asked first.
    void reject() override;

private:
    void guarda(bool otro);
    void muestra(const CamposEmpleado& c);
    void navega(int paso);
    void abreCfgCaptura();
    void marcaCamposConservados();
    CamposEmpleado camposConservados() const;
    QList<std::pair<QLineEdit*, QString>> camposConBandera() const;
    void trap(const QString& source, const std::function<void()>& body);

    ScreenContext m_context;
    std::unique_ptr<EditorEmpleado> m_editor;
    // What the fields showed when loaded or last saved: closing asks only when they differ.
    CamposEmpleado m_mostrados;
    RecordSet m_cfgCaptura;
};
