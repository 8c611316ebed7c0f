#pragma once
// frmCfgRejillas: the dialogs behind the general configuration's grid buttons: the grid appearance
// (alternate rows, appearance, border and line styles, and the nine grid colours) or the grid editing
// colours (colours 1, 2, 3 and 9 of the editing grids).
//
// The caller hands the values in (gValores), runs the dialog through the Ui port and, when it was
// accepted, reads them back. A colour is chosen with a colour dialog, also run through the Ui port; the
// values stay Windows colours (COLORREF, or a system colour until the user picks another).

#include "ScreenContext.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;

class frmCfgRejillas : public QDialog
{
    Q_OBJECT
public:
    enum Tipo
    {
        Apariencia, // 13 values: alternate rows, appearance, border style, line style, 9 colours
        Edicion     // 4 colours
    };

    frmCfgRejillas(const ScreenContext& context, Tipo tipo, QList<quint32> valores,
                   QWidget* parent = nullptr);

    QList<quint32> gValores;

    QCheckBox* chkAlternar = nullptr;
    QComboBox* cboApariencia = nullptr;
    QSpinBox* txtEstiloBorde = nullptr;
    QSpinBox* txtEstiloLinea = nullptr;
    QList<QPushButton*> cmdColores; // one per colour, in the order of the values
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

    // Shows a colour dialog for colour `indice` (0-based among the colours) through the Ui port.
    void eligeColor(int indice);

private:
    void muestraColor(int indice);
    int primerColor() const { return m_tipo == Apariencia ? 4 : 0; }

    ScreenContext m_context;
    Tipo m_tipo;
};
