#pragma once
// frmUsuarios: the administrator's screen of users, groups and rights (under Utilerías).
//
// Tab "Usuarios" lists every user with group, administrator flag and disabled mark; add, change, new
// password, delete and disable or enable act on the selected user (Enter or a double click changes it).
// A user who captured documents cannot be deleted: the screen offers to disable him instead. Nobody
// deletes or disables himself, and the library keeps an enabled administrator whatever is asked.
// Tab "Grupos y permisos" lists the groups (add, change, delete when empty) and edits the rights of one
// owner at a time (a group, or a user without group) as a grid of modules by the five rights; the grid
// is saved whole with one call. Rights take effect at the owner's next log-in.
//
// The dialog reads everything again after each change; it holds no database cursor. Its geometry is
// remembered in the screen settings of the database.

#include "RecordSetModel.h"
#include "ReglasUsuarios.h"
#include "ScreenContext.h"
#include "UsuariosClave.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

class frmUsuarios : public QDialog
{
    Q_OBJECT
public:
    explicit frmUsuarios(const ScreenContext& context,
                         std::shared_ptr<const UsuariosClave> clave = UsuariosClave::predeterminada(),
                         QWidget* parent = nullptr);
    ~frmUsuarios() override;

    // Runs the screen for the main window, with the modules that take rights.
    static void abre(const ScreenContext& context, QWidget* parent);

    // The modules whose rights the grid shows (the rights groups and modules of the main window).
    void defineModulos(QList<ReglasUsuarios::Modulo> modulos) { m_modulos = std::move(modulos); }
    void gReFormLoad();
    // Selects the user (tab 1) or group (tab 2) with that id; false when it is not listed.
    bool seleccionaUsuario(qint64 idUsuario);
    bool seleccionaGrupo(qint64 idGrupo);

    QTabWidget* tabOpciones;
    QTableView* grdUsuarios;
    QPushButton* cmdAgregar;
    QPushButton* cmdModificar;
    QPushButton* cmdClave;
    QPushButton* cmdEliminar;
    QPushButton* cmdDeshabilitar;
    QTableView* grdGrupos;
    QPushButton* cmdAgregarGrupo;
    QPushButton* cmdModificarGrupo;
    QPushButton* cmdEliminarGrupo;
    QComboBox* cboPermisosDe;
    QTableWidget* grdPermisos;
    QPushButton* cmdGuardarPermisos;
    QPushButton* cmdCerrar;

    // Rights columns of grdPermisos (after the module caption), in the order of the record set.
    static constexpr int PrimeraColumnaDerecho = 1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void leeUsuarios(qint64 seleccion);
    void leeGrupos(qint64 seleccion);
    void llenaDuenos();
    void muestraPermisos();
    void ajustaBotones();
    void editaUsuario(int tipo);
    void editaGrupo(int tipo);
    void eliminaUsuario();
    void deshabilitaUsuario();
    void eliminaGrupo();
    void guardaPermisos();
    qint64 idSeleccionado(QTableView* grid, RecordSet& rs, const char* campo) const;

    ScreenContext m_context;
    std::shared_ptr<const UsuariosClave> m_clave;
    QList<ReglasUsuarios::Modulo> m_modulos;
    RecordSet m_usuarios;
    RecordSet m_grupos;
    RecordSetModel m_modeloUsuarios;
    RecordSetModel m_modeloGrupos;
};
