#pragma once
// frmAcercaDe: the about window — the product title and version, the caption of the about command,
// and the date and time of the program file (or "No Existe" and its path when it cannot be found).

#include <QDialog>

class QLabel;
class modErrYMsg;

class frmAcercaDe : public QDialog
{
    Q_OBJECT
public:
    frmAcercaDe(modErrYMsg& messages, const QString& titleAndVersion, const QString& programPath,
                QWidget* parent = nullptr);

    // The line about the program file.
    static QString fileLine(modErrYMsg& messages, const QString& programPath);
    QLabel* fileLabel() const { return m_file; }

private:
    QLabel* m_file;
};
