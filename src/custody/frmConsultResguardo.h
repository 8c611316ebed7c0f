#pragma once
// frmConsultResguardo: one custody or return document, read only — its header, its lines with what was
// handed over, returned and is still held (or, for a return, each unit's return state) — with its
// receipt, an e-mail to the employee and the employee's picture.
//
// The custody list sets the public members, calls inicia() (which reads the lines) and runs it through
// the Ui port. The receipt is report 18 (custody) or 19 (return), with the store keeper's name typed in
// txtNombreAlmacenista; for a return that name is proposed from, and kept in, the application setting
// "Almacenista" (deleted when the name is cleared). Every command traps its errors; the screen stays as
// it was.

#include "RecordSet.h"
#include "ScreenContext.h"

#include <QDate>
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RecordSetModel;

class frmConsultResguardo : public QDialog
{
    Q_OBJECT
public:
    explicit frmConsultResguardo(const ScreenContext& context, QWidget* parent = nullptr);

    int g_nmTipoMov = 1; // 1 custody, 2 return
    qint64 g_Documento = 0;
    QDate g_FechaResguardo;
    QString g_Comentarios;
    QString g_EmpleadoNombre;
    QString g_Referencia;
    int g_EstatusResguardo = 0;
    QString g_DescripEstatus;
    qint64 g_IdEmpleado = -1;
    QString g_CorreoElectronico;

    // Caption, labels and lines from the members above.
    void inicia();

    // The commands, as their buttons run them.
    void imprime();
    void enviaCorreo();
    void verImagen();

    const RecordSet& lineas() const { return m_lineas; }
    RecordSetModel& modelo() const { return *m_modelo; }

    QLabel* lblDocumento;
    QLabel* lblFecha;
    QLabel* lblNombEmpl;
    QLabel* lblReferencia;
    QLabel* lblCorreoElectronico;
    QLabel* lbEstatus;
    QLabel* lblComentarios;
    QLineEdit* txtNombreAlmacenista;
    QTableView* grDetalle;
    QPushButton* cmdEnviaCorreo;
    QPushButton* cmdImprimir;
    QPushButton* cmdVerImagenEmp;
    QPushButton* cmdCerrar;

private:
    void trap(const char* source, const std::function<void()>& body);

    ScreenContext m_context;
    RecordSet m_lineas;
    RecordSetModel* m_modelo;
    qint64 m_idImagen = -1;
};
