#pragma once
// frmRespaldo: "Respaldar ahora" and "Restaurar" for the administrator (under Utilerías).
//
// A backup takes the whole crib (its pictures included) into the backup folder under the data folder,
// with a progress window while it runs; after a backup that succeeded the reminder's last-backup date
// becomes today. A restore asks for the backup and for a new place: a file backup goes into a new file
// (its password asked, never kept), a server dump into a new, empty database of the same server; the
// open database is never the target. Errors are shown and nothing is overwritten.

#include "ScreenContext.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

class frmRespaldo : public QDialog
{
    Q_OBJECT
public:
    explicit frmRespaldo(const ScreenContext& context, QWidget* parent = nullptr);
    // Runs the dialog for the main window.
    static void abre(const ScreenContext& context, QWidget* parent);

    void gReFormLoad();

    // The folder backups go to (the data folder's "respaldos" unless set).
    QString gCarpetaRespaldos;
    // What a backup or restore runs; tests replace the clock or the programs through these.
    std::function<QDate()> gHoy;

    QLabel* lblUltimo;
    QPushButton* cmdRespaldar;
    QPushButton* cmdRestaurar;
    QPushButton* cmdCerrar;

private:
    void respalda();
    void restaura();
    void muestraUltimo();

    ScreenContext m_context;
};
