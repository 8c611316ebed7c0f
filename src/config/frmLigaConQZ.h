#pragma once
// frmLigaConQZ: the links of this database with other databases (module 11, for the administrator).
//
// The list shows each linked database (CN_ARCHIVODB). Add opens frmCambiosLigaQZ with the current
// connection record and reads the list again when it linked one; Enter or a double click shows the
// link's details (frmDetalleLiga); remove asks message 503, then the other database's password (never
// stored), and removes the link on both sides: when the other database cannot be reached the error is
// shown and the link stays here. Remove and details are disabled without rows.

#include "RecordSetModel.h"
#include "ScreenContext.h"

#include <QDialog>

class QPushButton;
class QTableView;

class frmLigaConQZ : public QDialog
{
    Q_OBJECT
public:
    explicit frmLigaConQZ(const ScreenContext& context, QWidget* parent = nullptr);

    // Runs the list for the main window (module 11).
    static void abre(const ScreenContext& context, QWidget* parent);

    void gReFormLoad();

    QTableView* TDBGridLigas;
    QPushButton* cmdAgregar;
    QPushButton* cmdEliminar;
    QPushButton* cmdDetalle;
    QPushButton* cmdCerrar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lee(qint64 seleccion);
    void agrega();
    void elimina();
    void detalle();
    void ajustaBotones();
    bool posiciona();

    ScreenContext m_context;
    RecordSet m_ligas;
    RecordSetModel m_modelo;
};

// frmDetalleLiga: what is known of one link, and a close button.
class frmDetalleLiga : public QDialog
{
    Q_OBJECT
public:
    // `liga`: the link rows, positioned on the link to show.
    frmDetalleLiga(const ScreenContext& context, const RecordSet& liga, QWidget* parent = nullptr);

    QPushButton* cmdCerrar;
};
