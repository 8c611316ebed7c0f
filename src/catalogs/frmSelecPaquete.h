#pragma once
// frmSelecPaquete: the modal package chooser — the custody editor's way to pick a package whose tools it
// copies into a document.
//
// The caller calls inicia() and runs it through the Ui port; afterwards gCancelo is true unless a
// package was chosen, and glngIDPaquete names it (-1 otherwise). The list starts on an entry that is no
// package, so accepting without choosing is a cancel. Without the right to open the auxiliary
// catalogues a notice replaces the list. Cost: one read of the packages.

#include "ScreenContext.h"

#include <QDialog>

struct PackageChooserRequest;
class QComboBox;
class QLabel;
class QPushButton;

class frmSelecPaquete : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelecPaquete(const ScreenContext& context, QWidget* parent = nullptr);

    bool gCancelo = true;
    qint64 glngIDPaquete = -1;

    void inicia();
    // Answers the package-chooser request of other screens (the custody editor's package import).
    static void abre(PackageChooserRequest& request);

    QComboBox* cboPaquete; // first a "choose" entry, then the packages by description
    QLabel* lblSinPermiso;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

private:
    void acepta();

    ScreenContext m_context;
};
