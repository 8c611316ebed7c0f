/*
 * Shows one group of tick boxes for each kind (tools or employees) and binds the visible group to
 * row 0 of a boolean record set owned by the caller. setCFGCaptura builds the set when it has no
 * columns, stores a pointer to it and calls enlaza, which copies each flag into its box with
 * signals blocked. A toggle then writes its flag and updates the row at once. setTipo switches the
 * group and rebinds; done leaves the set on its first row.
 */
#include "frmCfgCaptura.h"

#include "RecordSet.h"
#include "frmAltaCatalogo.h"
#include "modErrYMsg.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int SeccionHerramientas = 1;
constexpr int SeccionDialogos = 20;

} // namespace

frmCfgCaptura::frmCfgCaptura(const ScreenContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmCfgCaptura"));
    const modErrYMsg& m = context.messages;
    setWindowTitle(m.text(2362, SeccionDialogos));

    // Boxes are added in caption order, so box i of chkHerr or chkEmpl stands for field i of
    // campos for that kind.
    const auto grupo = [this](const QString& titulo, const QList<QString>& textos,
                              QList<QCheckBox*>& casillas) {
        auto* box = new QGroupBox(titulo, this);
        auto* v = new QVBoxLayout(box);
        for (const QString& t : textos) {
            auto* chk = new QCheckBox(frmAltaCatalogo::sinAmpersand(t), box);
            v->addWidget(chk);
            casillas.append(chk);
        }
        return box;
    };
    fraHerramientas =
        grupo(m.text(2363, SeccionDialogos),
              {m.text(5, SeccionHerramientas), m.text(6, SeccionHerramientas), m.text(7, SeccionHerramientas),
               m.text(4, SeccionHerramientas), m.text(2357, SeccionHerramientas)},
              chkHerr);
    fraEmpleados =
        grupo(m.text(2364, SeccionDialogos),
              {m.text(2365, SeccionDialogos), m.text(2366, SeccionDialogos), m.text(2367, SeccionDialogos),
               m.text(2368, SeccionDialogos), m.text(2369, SeccionDialogos), m.text(2370, SeccionDialogos)},
              chkEmpl);
    cmdBtnCerrar = new QPushButton(m.text(2360, SeccionDialogos), this);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdBtnCerrar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraHerramientas);
    layout->addWidget(fraEmpleados);
    layout->addLayout(botones);
    connect(cmdBtnCerrar, &QPushButton::clicked, this, &QDialog::accept);

    for (QList<QCheckBox*>* lista : {&chkHerr, &chkEmpl})
        for (int i = 0; i < lista->size(); ++i)
            connect(lista->at(i), &QCheckBox::toggled, this, [this, lista, i](bool on) {
                // Toggles are ignored until a record set is bound, and for boxes of the hidden
                // kind. The write is trapped so that a failed update is reported rather than
                // thrown out of the slot.
                if (!m_rec || lista != &casillas()) return;
                m_context.messages.trap(QStringLiteral("frmCfgCaptura.chk"), [&] {
                    m_rec->setValue(campos(m_tipo).at(i), on);
                    m_rec->update();
                });
            });
    setTipo(1);
}

QStringList frmCfgCaptura::campos(int tipo)
{
    if (tipo == 1)
        return {QStringLiteral("CLAVE_HERRAMIENTA"), QStringLiteral("DESCRIPCION"), QStringLiteral("UNIDAD"),
                QStringLiteral("CLASIFICACION"), QStringLiteral("ESPECIFICACIONES")};
    if (tipo == 2)
        return {QStringLiteral("NOMBRE"),       QStringLiteral("PUESTO"),
                QStringLiteral("DEPARTAMENTO"), QStringLiteral("TELEFONO_DIRECTO"),
                QStringLiteral("EXTENCION"),    QStringLiteral("CORREO_ELECTRONICO")};
    return {};
}

void frmCfgCaptura::construye(RecordSet& rec, int tipo)
{
    // A set that already has columns is kept as it is, even when they belong to the other kind.
    // Otherwise a single row of Boolean columns, all false, is added and committed.
    if (rec.columnCount() > 0) return;
    QList<Column> columnas;
    for (const QString& campo : campos(tipo))
        columnas.append({campo, ColumnType::Boolean, 0});
    rec = RecordSet(columnas);
    rec.addNew();
    for (const QString& campo : campos(tipo))
        rec.setValue(campo, false);
    rec.update();
    rec.moveFirst();
}

bool frmCfgCaptura::marcado(const RecordSet& rec, const QString& campo)
{
    const int columna = rec.fieldIndex(campo);
    // A missing column, an empty set and a null value all read as unticked.
    if (columna < 0 || rec.recordCount() == 0) return false;
    const Value& v = rec.valueAt(0, columna);
    return !v.isNull() && v.toBool();
}

void frmCfgCaptura::setTipo(int tipo)
{
    // Any kind other than 2 becomes 1.
    m_tipo = tipo == 2 ? 2 : 1;
    fraHerramientas->setVisible(m_tipo == 1);
    fraEmpleados->setVisible(m_tipo == 2);
    if (m_rec) enlaza();
}

void frmCfgCaptura::setCFGCaptura(RecordSet& rec)
{
    construye(rec, m_tipo);
    m_rec = &rec;
    enlaza();
}

// Needs m_rec to be set. The boxes are set under a QSignalBlocker so that showing a flag does not
// write it back.
void frmCfgCaptura::enlaza()
{
    m_rec->moveFirst();
    const QStringList nombres = campos(m_tipo);
    for (int i = 0; i < casillas().size(); ++i) {
        const QSignalBlocker bloqueo(casillas().at(i));
        casillas().at(i)->setChecked(marcado(*m_rec, nombres.at(i)));
    }
}

void frmCfgCaptura::done(int result)
{
    // Whatever the result, the flags written by the ticks stay; only the cursor goes back to the
    // first row.
    if (m_rec) m_rec->moveFirst();
    QDialog::done(result);
}

void frmCfgCaptura::keyPressEvent(QKeyEvent* event)
{
    // When enterComoTab reports that it handled the key, QDialog's own handling of that key is
    // skipped.
    if (!frmAltaCatalogo::enterComoTab(*this, *event)) QDialog::keyPressEvent(event);
}
