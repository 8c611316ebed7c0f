#pragma once
// frmExportaCsv: the tool or employee list written to a spreadsheet file (under Utilerías).
//
// The list is the one its screen shows: the filter the screen keeps saved (when it is on), ordered by key
// or name, with the fields an import reads back, titled by their field names so the file imports as it
// is. Formats: CSV with semicolons and decimal comma (a spreadsheet in Spanish), CSV with commas and
// decimal point, and an .xlsx workbook; ArchivoCsv keeps text cells from running as formulas.

#include "ScreenContext.h"

#include <QDialog>

class QComboBox;
class QPushButton;

class frmExportaCsv : public QDialog
{
    Q_OBJECT
public:
    explicit frmExportaCsv(const ScreenContext& context, QWidget* parent = nullptr);
    // Runs the dialog for the main window.
    static void abre(const ScreenContext& context, QWidget* parent);

    void gReFormLoad();

    enum Formato
    {
        CsvPuntoYComa,
        CsvComa,
        Xlsx
    };

    QComboBox* cboTipo;
    QComboBox* cboFormato;
    QPushButton* cmdExportar;
    QPushButton* cmdCerrar;

private:
    void exporta();

    ScreenContext m_context;
};
