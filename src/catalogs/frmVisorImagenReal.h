#pragma once
// frmVisorImagenReal: one picture at its own size in a scrollable window, with "fit to window" to see a
// large one whole; a double click or Escape closes it, the print command prints the picture (through the
// Ui port's choice of printer or PDF file) and closes it.
//
// The picture is handed in decoded (setImagen) or read from the image database by id (muestraImagen,
// false when there is no such image or it cannot be decoded, reported). Drawn with the screen's device
// pixels, so a picture is shown pixel for pixel on any scale.

#include "ScreenContext.h"

#include <QDialog>
#include <QImage>

struct ImageViewerRequest;
class QLabel;
class QScrollArea;
class QToolButton;

class frmVisorImagenReal : public QDialog
{
    Q_OBJECT
public:
    explicit frmVisorImagenReal(const ScreenContext& context, QWidget* parent = nullptr);

    // Answers the image-viewer request: the stored picture at full size, modally.
    static void abre(ImageViewerRequest& request);

    void setImagen(const QImage& imagen);
    bool muestraImagen(qint64 idImagen);
    const QImage& imagen() const { return m_imagen; }

    // Fit the picture to the window (true) or show it at its own size.
    void setAjustar(bool ajustar);
    bool ajustar() const { return m_ajustar; }

    QScrollArea* scrImagen;
    QLabel* picImagen;
    QToolButton* cmdAjustar;
    QToolButton* cmdImprimir;
    QToolButton* cmdSalir;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void dibuja();
    void imprime();

    ScreenContext m_context;
    QImage m_imagen;
    bool m_ajustar = false;
};
