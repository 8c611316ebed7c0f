#pragma once
// CuadroImagen: the picture box of the tool and employee editors — the picture of an image of the image
// catalogue (Image1), with the buttons that choose one from the catalogue and clear it; a double click
// opens the full-size viewer.
//
// It holds the image id (-1: none) and the decoded picture. A stored picture is read from the session's
// image database and decoded by the picture class, in memory: nothing is written to disk. A picture that
// is gone (deleted from the catalogue) leaves the box empty with id -1; one that cannot be decoded is
// reported and leaves the box empty with the id kept, since the image exists. The picture is shown at
// its own size when it fits the square box and reduced with its proportions kept when it does not,
// drawn with the screen's device pixels so it stays sharp at any scale. Every handler traps its errors
// under the owner's name.

#include "ScreenContext.h"

#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;

class CuadroImagen : public QWidget
{
    Q_OBJECT
public:
    // `owner` names the editor in the error log ("frmMovEmpleados").
    CuadroImagen(const ScreenContext& context, const QString& owner, QWidget* parent = nullptr);

    // The side of the square box: pictures of tools and employees are at most this size.
    static constexpr int Lado = 215;

    QLabel* Image1;
    QPushButton* cmdEligeImagen;
    QPushButton* cmdQuitaImagen;

    // The image id the box holds; -1 when it holds none.
    qint64 idImagen() const { return m_idImagen; }
    // The picture shown at full size; null when none.
    const QImage& imagen() const { return m_imagen; }

    // Shows the stored picture of image `idImagen` (-1 or 0: none).
    void muestraImagen(qint64 idImagen);
    // The image catalogue in selection mode; a cancelled choice keeps what the box held.
    void eligeImagen();
    // Empties the box (id -1).
    void quitaImagen();
    // Query mode: the box shows, the buttons do nothing.
    void setSoloLectura(bool soloLectura);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ponImagen(const QImage& imagen);
    void dibuja();
    void trap(const QString& source, const std::function<void()>& body);

    ScreenContext m_context;
    QString m_owner;
    qint64 m_idImagen = -1;
    QImage m_imagen;
};
