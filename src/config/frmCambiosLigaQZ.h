#pragma once
// frmCambiosLigaQZ: choosing another database to link with this one.
//
// The user says where the other database is (a file, or a server with its database and user) and types
// its password, which serves this call only and is never stored. "Buscar" opens it and reads its unique
// key; a database without key shows message 584 and accept stays disabled, as it does until a key is
// read, and any change to the fields asks for a new search. Accept registers this database on the other
// side and stores the link here in one service call (the link service keeps both sides consistent), then
// closes with g_HuboCambios set.

#include "Database.h"
#include "ScreenContext.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCambiosLigaQZ : public QDialog
{
    Q_OBJECT
public:
    explicit frmCambiosLigaQZ(const ScreenContext& context, QWidget* parent = nullptr);

    // The current database's connection record (`g_ConexionUdt`): who we are for the other side.
    ConnectionInfo g_ConexionUdt;
    bool g_HuboCambios = false;

    void gReFormLoad();
    // The connection the fields describe, with the typed password.
    ConnectionInfo conexionElegida() const;

    QComboBox* cboTipo; // 0 file, 1 server
    QLineEdit* txtArchivo;
    QPushButton* cmdArchivo;
    QLineEdit* txtServidor;
    QLineEdit* txtCatalogo;
    QLineEdit* txtUsuario;
    QLineEdit* txtClave;
    QLineEdit* txtDescripcion;
    QPushButton* cmdBuscar;
    QLabel* lblClaveUnica;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

private:
    void busca();
    void acepta();
    void cambioDatos();

    ScreenContext m_context;
    QString m_claveUnica;
};
