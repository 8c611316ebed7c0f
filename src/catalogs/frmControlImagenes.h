#pragma once
// frmControlImagenes: the image catalogue as a modal dialog — the stored images by description with a
// preview of the one chosen. It serves as the picker of the tool and employee editors (accept hands
// back the image's id and picture), as a read-only viewer of one image (the lists' view-image command),
// and as the place to add pictures: one file with its description and classification (frmBuscaImagenes)
// or many files at once with a progress window that can be cancelled and a report of the files refused.
//
// Inputs: gIDImageSelected (image to select or show), gbolSoloLectura (viewer only), gClasificacion (the
// classification new pictures take, 2 unless set). Outputs after it closes: gCancelo, gIDImagen (-1
// when cancelled) and gImagen (the picture's bytes). Pictures are read from the session's image
// database and decoded in memory by the picture class. Every handler traps its errors.

#include "RecordSet.h"
#include "ScreenContext.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>

struct ImageCatalogRequest;
class RecordSetModel;
class QLabel;
class QPushButton;
class QTableView;

class frmControlImagenes : public QDialog
{
    Q_OBJECT
public:
    explicit frmControlImagenes(const ScreenContext& context, QWidget* parent = nullptr);

    qint64 gIDImageSelected = -1;
    bool gbolSoloLectura = false;
    int gClasificacion = 2;
    bool gCancelo = true;
    qint64 gIDImagen = -1;
    QByteArray gImagen;

    // Reads the list (or, read-only, the one picture) and selects gIDImageSelected.
    void inicia();
    // Answers the image-catalogue request: read-only on one image, or the picker of the editors.
    static void abre(ImageCatalogRequest& request);

    QTableView* grdImagenes;
    QLabel* picVistaPrevia;
    QLabel* lblEstado;
    QPushButton* cmdAgregar;
    QPushButton* cmdAgregarVarias;
    QPushButton* cmdBuscar;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;
    QPushButton* cmdCerrar;

    const RecordSet& imagenes() const { return m_imagenes; }
    // The id of the current row; -1 without one.
    qint64 idActual() const;
    // The picture in the preview (full size); null when none.
    const QImage& vistaPrevia() const { return m_vista; }

    // The commands, as their buttons run them.
    void agrega();
    void agregaVarias();
    void busca();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lee(qint64 seleccion);
    void filaCambiada();
    void muestra(qint64 idImagen);
    void acepta();
    void abreVisor();
    void estados();
    void trap(const QString& source, const std::function<void()>& body);

    ScreenContext m_context;
    RecordSet m_imagenes;
    RecordSetModel* m_modelo;
    QByteArray m_bytes; // of the picture in the preview
    QImage m_vista;
    qint64 m_idVista = -1;
};
