#pragma once
// frmNotas: the free-text notes of a document, shown to edit or only to read.
//
// The caller sets g_strComentario (the notes) and g_TipoNota (1 read only), calls carga() and runs it
// through the Ui port; closing with cmdCerrar copies the box back into g_strComentario, which the caller
// then writes into the document's OBSERVACION. Escape (or the window's close) leaves g_strComentario as
// it was handed in. Read only, the box can be scrolled and copied from but not changed. Enter in the box
// starts a new line. Holds nothing beyond its widgets and the two members.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class Ui;
class modErrYMsg;

class frmNotas : public QDialog
{
    Q_OBJECT
public:
    explicit frmNotas(const modErrYMsg& messages, QWidget* parent = nullptr);

    QString g_strComentario;
    int g_TipoNota = 0; // 1: read only

    // The opening: the caption, the notes in the box, the box locked when read only.
    void carga();

    // Shows `comentario` modally through `ui`, read only or to edit; returns the notes as the dialog
    // hands them back (unchanged when read only or closed without cmdCerrar).
    static QString muestra(Ui& ui, const modErrYMsg& messages, const QString& comentario, bool soloLectura,
                           QWidget* parent = nullptr);

    QPlainTextEdit* txtNota;
    QPushButton* cmdCerrar;

private:
    void cierra();
};
