/*
 * Edits or shows a document's notes. muestra builds the dialog, sets its two public members, calls
 * carga and runs the dialog through the Ui port. It then returns g_strComentario, which only
 * cierra overwrites.
 */
#include "frmNotas.h"

#include "Ui.h"
#include "modErrYMsg.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmNotas::frmNotas(const modErrYMsg& messages, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNotas"));
    setWindowTitle(messages.text(115, 10));
    txtNota = new QPlainTextEdit(this);
    // Tab moves on to the button instead of typing a tab.
    txtNota->setTabChangesFocus(true);
    cmdCerrar = new QPushButton(messages.text(2360, 20), this);
    connect(cmdCerrar, &QPushButton::clicked, this, &frmNotas::cierra);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdCerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtNota);
    layout->addLayout(botones);
    resize(420, 260);
}

void frmNotas::carga()
{
    txtNota->setPlainText(g_strComentario);
    // Only 1 locks the box; any other number leaves it editable.
    const bool soloLectura = g_TipoNota == 1;
    txtNota->setReadOnly(soloLectura);
    QPalette p = txtNota->palette();
    // A locked box takes the dialog's button colour as its background, so it looks unlike an
    // editable one.
    p.setColor(QPalette::Base,
               soloLectura ? palette().color(QPalette::Button) : QPalette().color(QPalette::Base));
    txtNota->setPalette(p);
    txtNota->setFocus();
}

void frmNotas::cierra()
{
    g_strComentario = txtNota->toPlainText();
    accept();
}

QString frmNotas::muestra(Ui& ui, const modErrYMsg& messages, const QString& comentario, bool soloLectura,
                          QWidget* parent)
{
    frmNotas notas(messages, parent);
    notas.g_strComentario = comentario;
    notas.g_TipoNota = soloLectura ? 1 : 0;
    notas.carga();
    ui.exec(notas);
    return notas.g_strComentario;
}
