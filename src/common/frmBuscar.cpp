/*
 * Runs the list screens' search. buscaFila is a static scan of one record set column that needs no
 * widget. The dialog reads the field, text and match mode from its widgets, calls buscaFila from
 * the record set's current position and moves the record set to the row found. The record set is
 * held by reference, so it must outlive the dialog. Each move updates the status line and emits
 * encontrado.
 */
#include "frmBuscar.h"

#include "RecordSet.h"
#include "TextFold.h"
#include "Ui.h"
#include "modErrYMsg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int ModuloBuscar = 10;
constexpr int SeccionBuscar = 0;
// Caption numbers in section 0 of module 10, counted from 1 in this order; inserting a name
// renumbers every name after it.
enum Texto
{
    TxtTitulo = 1,
    TxtCampo,
    TxtTexto,
    TxtCoincidir,
    TxtDesdeInicio,
    TxtCualquierParte,
    TxtSiguiente,
    TxtAnterior,
    TxtCerrar,
    TxtDioVueltaAlFinal,
    TxtDioVueltaAlPrincipio,
    TxtRegistroDe,
    TxtEscribaTexto,
    TxtAyudaSiguiente,
    TxtAyudaAnterior,
    TxtMayusculas
};
constexpr int MsgNoEncontrado = 2335;

} // namespace

int frmBuscar::buscaFila(const RecordSet& records, int column, const QString& texto, bool desdeInicio,
                         int desde, bool haciaAtras)
{
    const int n = records.recordCount();
    // An empty text, an empty record set or a column outside 0 to columnCount() - 1 finds nothing.
    if (texto.isEmpty() || n == 0 || column < 0 || column >= records.columnCount()) return -1;
    const QString buscado = foldText(texto);
    int inicio = desde;
    if (inicio < 0 || inicio >= n) inicio = haciaAtras ? 0 : n - 1; // the first step lands on the end
    const int paso = haciaAtras ? n - 1 : 1;                        // -1 modulo n
    int pos = inicio;
    // Trace with n = 5: forward from desde 2 the loop looks at 3, 4, 0, 1, 2, and from -1 the
    // first step lands on 0. Backward, paso 4 steps down by one, so from 2 it looks at 1, 0, 4, 3,
    // 2.
    for (int i = 0; i < n; ++i) {
        pos = (pos + paso) % n;
        const Value& v = records.valueAt(pos, column);
        if (v.isNull()) continue;
        const QString valor = foldText(v.toString());
        if (desdeInicio ? valor.startsWith(buscado) : valor.contains(buscado)) return pos;
    }
    return -1;
}

frmBuscar::frmBuscar(const ScreenContext& context, RecordSet& records, QList<Campo> campos, QWidget* parent)
    : QDialog(parent), m_context(context), m_records(records), m_campos(std::move(campos))
{
    setObjectName(QStringLiteral("frmBuscar"));
    setWindowTitle(text(TxtTitulo));

    cboCampo = new QComboBox(this);
    for (const Campo& c : m_campos)
        cboCampo->addItem(QString(c.caption).remove(u'&'), c.field);
    txtTexto = new QLineEdit(this);
    txtTexto->setMinimumWidth(260);
    optInicio = new QRadioButton(text(TxtDesdeInicio), this);
    optCualquierParte = new QRadioButton(text(TxtCualquierParte), this);
    optInicio->setChecked(true);
    cmdSiguiente = new QPushButton(QIcon::fromTheme(QStringLiteral("go-down")), text(TxtSiguiente), this);
    cmdAnterior = new QPushButton(QIcon::fromTheme(QStringLiteral("go-up")), text(TxtAnterior), this);
    cmdCerrar = new QPushButton(text(TxtCerrar), this);
    cmdSiguiente->setToolTip(text(TxtAyudaSiguiente));
    cmdAnterior->setToolTip(text(TxtAyudaAnterior));
    // Enter in the text box runs a forward search.
    cmdSiguiente->setDefault(true);
    lblEstado = new QLabel(this);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    lblEstado->setText(text(TxtMayusculas));

    auto* form = new QFormLayout;
    auto* etiquetaCampo = new QLabel(text(TxtCampo), this);
    etiquetaCampo->setBuddy(cboCampo);
    auto* etiquetaTexto = new QLabel(text(TxtTexto), this);
    etiquetaTexto->setBuddy(txtTexto);
    form->addRow(etiquetaCampo, cboCampo);
    form->addRow(etiquetaTexto, txtTexto);
    auto* coincidir = new QGroupBox(text(TxtCoincidir), this);
    auto* opciones = new QVBoxLayout(coincidir);
    opciones->addWidget(optInicio);
    opciones->addWidget(optCualquierParte);

    auto* botones = new QVBoxLayout;
    botones->addWidget(cmdSiguiente);
    botones->addWidget(cmdAnterior);
    botones->addStretch(1);
    botones->addWidget(cmdCerrar);
    auto* izquierda = new QVBoxLayout;
    izquierda->addLayout(form);
    izquierda->addWidget(coincidir);
    auto* arriba = new QHBoxLayout;
    arriba->addLayout(izquierda, 1);
    arriba->addLayout(botones);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(arriba);
    layout->addWidget(lblEstado);

    connect(cmdSiguiente, &QPushButton::clicked, this, [this] { buscaSiguiente(); });
    connect(cmdAnterior, &QPushButton::clicked, this, [this] { buscaAnterior(); });
    connect(cmdCerrar, &QPushButton::clicked, this, &QDialog::accept);
    txtTexto->setFocus();
}

frmBuscar::~frmBuscar() = default;

QString frmBuscar::text(int number) const
{
    return m_context.messages.text(number, SeccionBuscar, ModuloBuscar);
}

bool frmBuscar::buscaSiguiente()
{
    return busca(false);
}

bool frmBuscar::buscaAnterior()
{
    return busca(true);
}

bool frmBuscar::busca(bool haciaAtras)
{
    bool hallado = false;
    // hallado is set only after setAbsolutePosition returns, so a throw while moving leaves the
    // result false.
    m_context.messages.trap(QStringLiteral("frmBuscar.Busca"), [&] {
        const QString texto = txtTexto->text();
        // An empty text gets a prompt and a beep here instead of a silent -1 from buscaFila.
        if (texto.isEmpty()) {
            lblEstado->setText(text(TxtEscribaTexto));
            m_context.ui.beep();
            return;
        }
        const int column = m_records.fieldIndex(cboCampo->currentData().toString());
        const int actual = m_records.absolutePosition();
        const int pos = buscaFila(m_records, column, texto, optInicio->isChecked(), actual, haciaAtras);
        if (pos < 0) {
            // The message gets the typed text and the field's caption, and the record set does not
            // move.
            m_context.messages.showMessage(MsgNoEncontrado, 64, {texto, cboCampo->currentText()});
            return;
        }
        // A wrap is a find at or before the current row going forward, or at or after it going
        // backward, e.g. forward from row 7 finding row 2. With no current row (-1) a find never
        // counts as a wrap.
        const bool vuelta = actual >= 0 && (haciaAtras ? pos >= actual : pos <= actual);
        m_records.setAbsolutePosition(pos);
        hallado = true;
        // Otherwise the two placeholders get the 1-based position and the row count: pos 4 of 10
        // rows shows 5 and 10.
        lblEstado->setText(vuelta ? text(haciaAtras ? TxtDioVueltaAlPrincipio : TxtDioVueltaAlFinal)
                                  : modErrYMsg::fillPlaceholders(text(TxtRegistroDe),
                                                                 {QString::number(pos + 1),
                                                                  QString::number(m_records.recordCount())}));
        emit encontrado();
    });
    return hallado;
}
