#pragma once
// frmImportaCsv: tools or employees brought in from a spreadsheet's CSV file (under Utilerías).
//
// The user picks the kind and the file; the dialog shows the file's first rows, proposes which column
// feeds each field (by the column's title) and lets the user change it. "Revisar" is a dry run that lists
// every row that would be refused, with its column and why; "Importar" runs the same checks, asks before
// creating the units and classifications the file names that do not exist, and imports everything in one
// transaction with a progress window that can stop it (nothing is then kept). A file with one refused row
// imports nothing.

#include "ArchivoCsv.h"
#include "ImportaCatalogo.h"
#include "ScreenContext.h"

#include <QDialog>

class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QTableWidget;

class frmImportaCsv : public QDialog
{
    Q_OBJECT
public:
    explicit frmImportaCsv(const ScreenContext& context, QWidget* parent = nullptr);
    // Runs the dialog for the main window.
    static void abre(const ScreenContext& context, QWidget* parent);

    void gReFormLoad();
    // Reads the file, shows its first rows and proposes the columns (what choosing a file does).
    void cargaArchivo(const QString& ruta);

    // For each field of the kind, the index of the file column proposed for it (-1 for none): a column
    // whose title, folded and without accents' marks of spacing, names the field or one of its usual
    // titles ("Clave" for CLAVE_HERRAMIENTA, "Costo" for PRECIO …).
    static QList<int> propuesta(ImportaCatalogo::Tipo tipo, const QStringList& encabezado);

    QComboBox* cboTipo;
    QPushButton* cmdArchivo;
    QLabel* lblArchivo;
    QTableWidget* grdMuestra;
    QList<QComboBox*> cboColumnas; // one per field of the kind, in ImportaCatalogo::campos order
    QComboBox* cboDecimal;
    QPushButton* cmdRevisar;
    QPushButton* cmdImportar;
    QTableWidget* grdRechazos;
    QLabel* lblResumen;
    QPushButton* cmdCerrar;

private:
    ImportaCatalogo::Tipo tipo() const;
    void eligeArchivo();
    void muestraCampos();
    void muestraArchivo();
    bool renglones(QList<ImportaCatalogo::Renglon>& salida);
    bool revisa(ImportaCatalogo::Resultado& resultado);
    void muestraRechazos(const ImportaCatalogo::Resultado& resultado);
    void importa();
    void ajustaBotones();

    ScreenContext m_context;
    TablaCsv m_tabla;
    bool m_hayArchivo = false;
    QFormLayout* m_campos = nullptr;
    QWidget* m_panelCampos = nullptr;
};
