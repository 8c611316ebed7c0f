#pragma once
// frmQryHerr: the tool chooser — picks one tool by its description from a drop-down, for capture screens
// whose own tool lists are ordered by key (opened with the find key from their tool lists).
//
// It is handed the caller's tool rows (ID_HERRAMIENTA, CLAVE_HERRAMIENTA, DESCRIPCION) and sorts them by
// description while it is open; closing puts the caller's sort back. It never moves the caller's current
// row, so closing without a choice leaves the caller's selection as it was. After it closes, Cancel is
// true unless a tool was chosen, and ID_HERRAMIENTA names the tool chosen (-1 otherwise). Accepting an
// empty list closes it with Cancel. Cost: one sort of the rows each way and one pass to fill the list.

#include "ScreenContext.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class RecordSet;

class frmQryHerr : public QDialog
{
    Q_OBJECT
public:
    frmQryHerr(const ScreenContext& context, RecordSet& herramientas, QWidget* parent = nullptr);
    ~frmQryHerr() override;

    bool Cancel = true;
    qint64 ID_HERRAMIENTA = -1;

    QComboBox* cboHerramienta; // description, key and the hidden id, by description
    QLabel* lblEstado;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

    void done(int result) override;

private:
    void acepta();
    void restauraOrden();

    ScreenContext m_context;
    RecordSet& m_herramientas;
    QString m_ordenAnterior;
    bool m_ordenRestaurado = false;
};
