#pragma once
// frmCfgCaptura: the capture configuration — one tick box per catalogue field, telling which values a
// record editor keeps for the next record after "other".
//
// The editor owns a one-row record set of boolean flags and hands it in (CFGCaptura) with the kind
// (1 tools: CLAVE_HERRAMIENTA, DESCRIPCION, UNIDAD, CLASIFICACION, ESPECIFICACIONES; 2 employees:
// NOMBRE, PUESTO, DEPARTAMENTO, TELEFONO_DIRECTO, EXTENCION, CORREO_ELECTRONICO). A record set without
// columns is built here with every flag false. The tick boxes are bound to the row, so a tick changes the
// flag at once and there is no cancel: however the dialog closes, every tick stays and the record set is
// left on its first row. The record set must outlive the dialog's showing. Nothing is stored elsewhere.

#include "ScreenContext.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QGroupBox;
class QKeyEvent;
class QPushButton;
class RecordSet;

class frmCfgCaptura : public QDialog
{
    Q_OBJECT
public:
    explicit frmCfgCaptura(const ScreenContext& context, QWidget* parent = nullptr);

    // 1 tools, 2 employees: the field set and the group of tick boxes shown.
    void setTipo(int tipo);
    int tipo() const { return m_tipo; }
    // Takes the caller's flag record set (building it when it has no columns) and binds the tick boxes.
    void setCFGCaptura(RecordSet& rec);

    // The flag fields of a kind, in order; empty for another kind.
    static QStringList campos(int tipo);
    // Builds `rec` as a one-row record set of the kind's flags, all false, when it has no columns.
    static void construye(RecordSet& rec, int tipo);
    // The flag `campo` of `rec`; false when the record set lacks it or has no row.
    static bool marcado(const RecordSet& rec, const QString& campo);

    QGroupBox* fraHerramientas;
    QGroupBox* fraEmpleados;
    QList<QCheckBox*> chkHerr; // by field position
    QList<QCheckBox*> chkEmpl;
    QPushButton* cmdBtnCerrar;

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void enlaza();
    const QList<QCheckBox*>& casillas() const { return m_tipo == 2 ? chkEmpl : chkHerr; }

    ScreenContext m_context;
    int m_tipo = 1;
    RecordSet* m_rec = nullptr;
};
