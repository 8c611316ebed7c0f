#pragma once
// frmAltaCatalogo: the small modal dialog in which one entry of the units, classifications or packages
// catalogue is added or its description changed.
//
// The caller sets the catalogue (glbytCatalogoDe: 1 units, 2 classifications, 3 packages), the work
// (glbytTipoDeProceso: 0 add, 1 change) and, to change, the entry (gIdCatalogoActual); calls
// gReFormLoad() and runs it through the Ui port. Afterwards gFormaCancelada tells whether nothing was
// saved; after a save gIdCatalogoActual names the entry and gstrDescCatalogoSel holds its description.
// A description is unique in its catalogue whatever its letter case: a change of case alone asks the
// service nothing. Each save is one service call; handlers trap their errors and the dialog stays open.

#include "ScreenContext.h"

#include <QDialog>
#include <array>

class QKeyEvent;
class QLineEdit;
class QPushButton;
class modErrYMsg;

class frmAltaCatalogo : public QDialog
{
    Q_OBJECT
public:
    explicit frmAltaCatalogo(const ScreenContext& context, QWidget* parent = nullptr);

    int glbytCatalogoDe = 1;
    int glbytTipoDeProceso = 0;
    qint64 gIdCatalogoActual = 0;
    bool gFormaCancelada = true;
    QString gstrDescCatalogoSel;

    // The opening steps: the add right, the panel of the catalogue, the title, the entry to change.
    void gReFormLoad();

    // The input box of the catalogue shown (txtInputGen[glbytCatalogoDe]).
    QLineEdit* entrada() const;

    // A caption without its "&" marks.
    static QString sinAmpersand(QString texto);
    // The title of an editor: the caption of its process (text 10.20 add, 10.21 change, 10.23 any other)
    // and `nombre`, both without "&".
    static QString tituloProceso(const modErrYMsg& messages, int proceso, const QString& nombre);

    // Enter in an editor: moves to the next field as Tab does, and presses a focused button. A
    // multi-line box keeps its Enter. Returns true when it handled the key.
    static bool enterComoTab(QWidget& dialog, QKeyEvent& event);

    QWidget* piCfgCatUnidades;
    QWidget* picCfgCatClasificacion;
    QWidget* picCfgCatPaquetes;
    std::array<QLineEdit*, 4> txtInputGen{}; // 1 units, 2 classifications, 3 packages
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void guarda();
    int textoCatalogo() const;

    ScreenContext m_context;
    QString m_descripcionInicial; // upper case, for the change of case alone
};
