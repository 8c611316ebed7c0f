#pragma once
// frmBuscaImagenes: the modal dialog that takes a picture file from disk, with its description and
// classification, so that the image catalogue can store it.
//
// The caller may preset the classification (gClasificacionImagen: 1 wide, 2 tool or employee) and
// forbid changing it (gPermiteCambiarClasificacion), then runs it through the Ui port. Afterwards
// gCanceloFrm is true unless a file was accepted; gImagenArchivoConRuta, gDescripcion (trimmed) and
// gClasificacionImagen say what to store. Accepting checks in order: description and file (508 naming
// the field), a picture of a known kind that can be read (2704, 2705), and the size limit of the
// classification (727, 735 with the maximum height and width); a refusal keeps the dialog open.

#include "ScreenContext.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmBuscaImagenes : public QDialog
{
    Q_OBJECT
public:
    explicit frmBuscaImagenes(const ScreenContext& context, QWidget* parent = nullptr);

    int gClasificacionImagen = 2;
    bool gPermiteCambiarClasificacion = true;
    bool gCanceloFrm = true;
    QString gImagenArchivoConRuta;
    QString gDescripcion;

    // Selects the preset classification and locks the list when the caller says so.
    void inicia();

    QLineEdit* txtArchivo;
    QPushButton* cmdExaminar;
    QLineEdit* txtDescripcion;
    QComboBox* cboClasificacion; // texts 12.2 (1) and 12.3 (2)
    QLabel* picVistaPrevia;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

    // Takes `ruta` as if the user had browsed to it: path, suggested description, preview.
    void tomaArchivo(const QString& ruta);

private:
    void examina();
    void acepta();

    ScreenContext m_context;
};
