#pragma once
// frmCfgGeneral: the modal dialog of the general configuration: company data and logo, the general
// options of the database and the appearance options of the workstation, on four tabs.
//
// Loading fills every control from the values the program holds and keeps them; OK writes only what
// changed (CfgGeneralValores says where each value goes and in which order), updates the program's copy
// at once and calls gReaplica so the main window shows the new colour, keys, grids and refresh time.
// Two commands on the same key stop the save with message 647 and the dialog stays open (what was
// written before that check stays written). Cancel writes nothing.

#include "CfgGeneralValores.h"
#include "ScreenContext.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

class frmCfgGeneral : public QDialog
{
    Q_OBJECT
public:
    explicit frmCfgGeneral(const ScreenContext& context, QWidget* parent = nullptr);
    // Runs the dialog for the main window (module 5).
    static void abre(const ScreenContext& context, QWidget* parent);

    // Called after a save that changed what the running windows show.
    std::function<void()> gReaplica;

    void gReFormLoad();

    QTabWidget* tabCfg;
    std::array<QLineEdit*, 4> txtGrupEmpresa{}; // name, tax number, telephone, department
    QPlainTextEdit* rtfDomicilio;
    QLabel* picLogoEmpresa;
    QPushButton* cmdLogo;
    QPushButton* cmdQuitarLogo;
    QSpinBox* TxtNumGen;
    QComboBox* cboFormatosFecha;
    QLabel* lblMuestraFecha;
    QCheckBox* chkSalvafiltros;
    QCheckBox* chkGenAyudaEmergente;
    QLabel* lblColorFondo;
    QPushButton* cmdColorFondo;
    QPushButton* cmdCofigGrids;
    QPushButton* cmdCofigGridsEdit;
    std::array<QComboBox*, 4> cboTeclasFuncion{}; // add, find, calculator, delete
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

    // The values the controls show now.
    CfgGeneralValores valores() const;

private:
    void muestra(const CfgGeneralValores& v);
    void muestraMuestraFecha();
    void muestraColorFondo();
    void muestraLogo(const QByteArray& imagen);
    void eligeLogo();
    void quitaLogo();
    void eligeColorFondo();
    void configuraRejillas(bool edicion);
    void guarda();

    ScreenContext m_context;
    CfgGeneralValores m_cargados;
    quint32 m_colorFondo = 0;
    std::array<quint32, 13> m_rejilla{};
    std::array<quint32, 4> m_rejillaEdicion{};
    CambioLogo m_logo;
};
