#pragma once
// frmMuestraDetalle: a main message with a numbered list of detail lines under it, and a close button.
//
// What QtUi shows for Ui::detailBox (the detail message box of modErrYMsg): the details are joined in
// their order as "1. text", "2. text" … each followed by a blank line, in a read-only box that scrolls.
// Holds nothing beyond its widgets.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class MessageCatalog;

class frmMuestraDetalle : public QDialog
{
    Q_OBJECT
public:
    frmMuestraDetalle(const MessageCatalog& catalog, const QString& title, const QString& message,
                      const QStringList& details, QWidget* parent = nullptr);

    // The text of the details box for `details`; empty for none.
    static QString textoDetalles(const QStringList& details);

    QLabel* lblmsgPrincipal;
    QPlainTextEdit* txtDetallesAMostrar;
    QPushButton* cmdCerrar;
};
