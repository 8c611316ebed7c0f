/*
 * A modal dialog where the user builds a filter as a list of rows. Each row has a joiner (and/or,
 * blank on the first row), a field from the given list, an operator that fits the field's type,
 * and a value in an editor chosen by that type. When the dialog opens, the rows are rebuilt from a
 * saved state text. On acceptance they are read back as Renglon values, which give both the
 * condition and a new state text. The dialog owns each row widget and tracks it in m_filas, whose
 * order is the row order; slots find their row by its widget because removals shift the indexes.
 */
#include "clsFiltro.h"

#include "AppState.h"
#include "ServiceError.h"
#include "modErrYMsg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sections and numbers of the dialog's texts in the message catalog, read through text(); the
// button captions come from section 20.
constexpr int SeccionDialogos = 23;
constexpr int SeccionBotones = 20;
constexpr int TxtTitulo = 2336;
constexpr int TxtCampo = 2337;
constexpr int TxtOperador = 2338;
constexpr int TxtValor = 2339;
constexpr int TxtY = 2340;
constexpr int TxtO = 2341;
constexpr int TxtAgregar = 2342;
constexpr int TxtLimpiar = 2343;
constexpr int TxtQuitar = 2344;
constexpr int TxtContiene = 2345;
constexpr int TxtEmpiezaCon = 2346;
constexpr int TxtIndicacion = 2347;
constexpr int TxtAceptar = 2050;
constexpr int TxtCancelar = 2051;
constexpr int TxtSi = 2055;
constexpr int TxtNo = 2056;

// Editor pages of a row's value, by the field's type.
enum Pagina
{
    // The values double as stack indexes, so they must stay in the order agregaFila adds the
    // editors: text, number, date, boolean.
    PaginaTexto,
    PaginaNumero,
    PaginaFecha,
    PaginaLogico
};

Pagina paginaDe(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::Decimal:
        return PaginaNumero;
    case ColumnType::Date:
        return PaginaFecha;
    case ColumnType::Boolean:
        return PaginaLogico;
    // Any other type, text included, gets the plain text editor.
    default:
        return PaginaTexto;
    }
}

} // namespace

// --- the dialog ---

clsFiltro::clsFiltro(const ScreenContext& context, QList<Campo> campos, const QString& estado,
                     QWidget* parent)
    : QDialog(parent), m_context(context), m_campos(std::move(campos)), m_lista(new QVBoxLayout)
{
    setObjectName(QStringLiteral("clsFiltro"));
    setWindowTitle(text(TxtTitulo, SeccionDialogos));
    setModal(true);

    auto* indicacion = new QLabel(text(TxtIndicacion, SeccionDialogos), this);
    indicacion->setWordWrap(true);
    auto* encabezado = new QHBoxLayout;
    for (int t : {TxtCampo, TxtOperador, TxtValor}) {
        auto* l = new QLabel(text(t, SeccionDialogos), this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        // The value heading gets twice the stretch of the others, matching the value editor's
        // stretch of 2 in each row.
        encabezado->addWidget(l, t == TxtValor ? 2 : 1);
    }
    // The spacings leave room over each row's joiner combo, fixed at 60 wide, and its remove
    // button, so the headings line up with the row columns.
    encabezado->insertSpacing(0, 60);
    encabezado->addSpacing(30);

    cmdAgregar = new QPushButton(QIcon::fromTheme(QStringLiteral("list-add")),
                                 text(TxtAgregar, SeccionDialogos), this);
    cmdLimpiar = new QPushButton(QIcon::fromTheme(QStringLiteral("edit-clear")),
                                 text(TxtLimpiar, SeccionDialogos), this);
    cmdAceptar = new QPushButton(text(TxtAceptar, SeccionBotones), this);
    cmdCancelar = new QPushButton(text(TxtCancelar, SeccionBotones), this);
    cmdAgregar->setObjectName(QStringLiteral("cmdAgregar"));
    cmdLimpiar->setObjectName(QStringLiteral("cmdLimpiar"));
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdAceptar->setDefault(true);
    connect(cmdAgregar, &QPushButton::clicked, this, [this] { agregaFila(); });
    connect(cmdLimpiar, &QPushButton::clicked, this, &clsFiltro::limpia);
    connect(cmdAceptar, &QPushButton::clicked, this, &clsFiltro::acepta);
    connect(cmdCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* botones = new QHBoxLayout;
    botones->addWidget(cmdAgregar);
    botones->addWidget(cmdLimpiar);
    botones->addStretch(1);
    botones->addWidget(cmdAceptar);
    botones->addWidget(cmdCancelar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(indicacion);
    layout->addLayout(encabezado);
    layout->addLayout(m_lista);
    layout->addStretch(1);
    layout->addLayout(botones);
    resize(640, 260);

    // An unreadable or empty state gives no rows, and setRenglones then adds one blank row, so the
    // dialog never opens empty.
    setRenglones(renglonesDe(estado, m_campos).value_or(QList<Renglon>{}));
}

clsFiltro::~clsFiltro() = default;

QString clsFiltro::text(int number, int section) const
{
    return m_context.messages.text(number, section);
}

const clsFiltro::Campo* clsFiltro::campoDe(const QString& field) const
{
    return campoDe(m_campos, field);
}

// All of a row's widgets are children of its row widget, so deleting that widget removes the whole
// row. The returned reference is to the new entry of m_filas and holds only until m_filas changes
// again.
const clsFiltro::Fila& clsFiltro::agregaFila()
{
    auto* renglon = new QWidget(this);
    auto* h = new QHBoxLayout(renglon);
    h->setContentsMargins(0, 0, 0, 0);
    Fila f{};
    f.renglon = renglon;
    f.cboUnion = new QComboBox(renglon);
    f.cboUnion->addItem(text(TxtY, SeccionDialogos));
    f.cboUnion->addItem(text(TxtO, SeccionDialogos));
    f.cboUnion->setFixedWidth(60);
    f.cboCampo = new QComboBox(renglon);
    for (const Campo& c : m_campos)
        f.cboCampo->addItem(c.caption, c.field);
    f.cboOperador = new QComboBox(renglon);
    f.valor = new QStackedWidget(renglon);
    f.txtTexto = new QLineEdit(f.valor);
    f.txtNumero = new QLineEdit(f.valor);
    // Accepts an optional minus, digits and up to four decimals after a point or a comma;
    // renglones() turns the comma into a point.
    f.txtNumero->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]*([.,][0-9]{0,4})?")), f.txtNumero));
    f.txtNumero->setAlignment(Qt::AlignRight);
    f.dtpFecha = new QDateEdit(f.valor);
    f.dtpFecha->setCalendarPopup(true);
    // The minimum date shows as the blank special value text and is read back as no value, so a
    // new row starts with no date.
    f.dtpFecha->setMinimumDate(QDate(1753, 1, 1));
    f.dtpFecha->setSpecialValueText(QStringLiteral(" "));
    const QString formato = m_context.state.general.FormatoFechaGen;
    if (!formato.isEmpty()) f.dtpFecha->setDisplayFormat(formato);
    f.dtpFecha->setDate(f.dtpFecha->minimumDate());
    f.cboLogico = new QComboBox(f.valor);
    // The first entry is blank and means no value; Yes and No carry -1 and 0 as their data, which
    // renglones() returns as the value.
    f.cboLogico->addItem(QString(), QString());
    f.cboLogico->addItem(text(TxtSi, SeccionBotones), QStringLiteral("-1"));
    f.cboLogico->addItem(text(TxtNo, SeccionBotones), QStringLiteral("0"));
    for (QWidget* w : {static_cast<QWidget*>(f.txtTexto), static_cast<QWidget*>(f.txtNumero),
                       static_cast<QWidget*>(f.dtpFecha), static_cast<QWidget*>(f.cboLogico)})
        f.valor->addWidget(w);
    f.cmdQuitar = new QToolButton(renglon);
    f.cmdQuitar->setIcon(QIcon::fromTheme(QStringLiteral("list-remove")));
    f.cmdQuitar->setToolTip(text(TxtQuitar, SeccionDialogos));
    f.cmdQuitar->setAutoRaise(true);

    h->addWidget(f.cboUnion);
    h->addWidget(f.cboCampo, 1);
    h->addWidget(f.cboOperador, 1);
    h->addWidget(f.valor, 2);
    h->addWidget(f.cmdQuitar);
    m_lista->addWidget(renglon);
    m_filas.append(f);

    // The slots capture the row widget rather than an index, because quitaFila shifts the indexes
    // of later rows.
    connect(f.cboCampo, &QComboBox::currentIndexChanged, this,
            [this, renglon] { campoCambiado(indiceDe(renglon)); });
    connect(f.cmdQuitar, &QToolButton::clicked, this, [this, renglon] { quitaFila(indiceDe(renglon)); });
    // The field combo took its first item before the connect, so the operators and editor page for
    // that field are set here by hand.
    campoCambiado(int(m_filas.size()) - 1);
    renumera();
    f.cboCampo->setFocus();
    return m_filas.last();
}

int clsFiltro::indiceDe(const QWidget* renglon) const
{
    for (int i = 0; i < m_filas.size(); ++i)
        if (m_filas.at(i).renglon == renglon) return i;
    // -1 when the widget is no longer a row; both callers then do nothing.
    return -1;
}

void clsFiltro::quitaFila(int i)
{
    if (i < 0 || i >= m_filas.size()) return;
    delete m_filas.takeAt(i).renglon;
    // Removing the last row adds a blank one, so at least one row always remains.
    if (m_filas.isEmpty()) agregaFila();
    renumera();
}

void clsFiltro::limpia()
{
    setRenglones({});
}

void clsFiltro::renumera()
{
    for (int i = 0; i < m_filas.size(); ++i) {
        // The first row has no joiner; a hidden combo would still take the room, so it is only blanked.
        QSizePolicy p = m_filas[i].cboUnion->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        m_filas[i].cboUnion->setSizePolicy(p);
        m_filas[i].cboUnion->setVisible(i > 0);
    }
}

void clsFiltro::campoCambiado(int i)
{
    if (i < 0 || i >= m_filas.size()) return;
    const Fila& f = m_filas.at(i);
    // A field not found in the list, such as no choice at all, is treated as text.
    const Campo* c = campoDe(f.cboCampo->currentData().toString());
    const ColumnType type = c ? c->type : ColumnType::Text;
    // Read before clear(), which drops the current item.
    const QVariant antes = f.cboOperador->currentData();
    f.cboOperador->clear();
    for (Operador op : operadoresDe(type)) {
        const QString nombre = op == Operador::Contiene     ? text(TxtContiene, SeccionDialogos)
                               : op == Operador::EmpiezaCon ? text(TxtEmpiezaCon, SeccionDialogos)
                                                            : nombreDe(op);
        f.cboOperador->addItem(nombre, int(op));
    }
    // The operator chosen before is kept when the new type offers it too; otherwise the first
    // operator is taken.
    const int conservado = f.cboOperador->findData(antes);
    f.cboOperador->setCurrentIndex(conservado >= 0 ? conservado : 0);
    f.valor->setCurrentIndex(paginaDe(type));
}

QList<clsFiltro::Renglon> clsFiltro::renglones() const
{
    QList<Renglon> lista;
    for (int i = 0; i < m_filas.size(); ++i) {
        const Fila& f = m_filas.at(i);
        Renglon r;
        // The first row's joiner is hidden, so it never gives an Or, whatever its combo holds.
        r.unionO = i > 0 && f.cboUnion->currentIndex() == 1;
        r.field = f.cboCampo->currentData().toString();
        r.operador = Operador(f.cboOperador->currentData().toInt());
        // The value is read only from the page on show, which follows the field's type, so text
        // left in the other editors is ignored.
        switch (f.valor->currentIndex()) {
        case PaginaNumero:
            // For example, " 3,50 " becomes "3.50".
            r.valor = f.txtNumero->text().trimmed().replace(u',', u'.');
            break;
        case PaginaFecha:
            // The minimum date leaves the value empty; any other date is written in ISO form, year
            // first.
            if (f.dtpFecha->date() != f.dtpFecha->minimumDate())
                r.valor = f.dtpFecha->date().toString(Qt::ISODate);
            break;
        case PaginaLogico:
            r.valor = f.cboLogico->currentData().toString();
            break;
        default:
            r.valor = f.txtTexto->text();
            break;
        }
        lista.append(r);
    }
    return lista;
}

void clsFiltro::setRenglones(const QList<Renglon>& renglones)
{
    // Deleting each row widget also deletes its child widgets, and with them their connections.
    while (!m_filas.isEmpty())
        delete m_filas.takeLast().renglon;
    for (const Renglon& r : renglones) {
        const Fila& f = agregaFila();
        f.cboUnion->setCurrentIndex(r.unionO ? 1 : 0);
        // MatchFixedString compares the field names without regard to case. A field no longer
        // offered gives -1, which is raised to 0, the first field. Changing the field fires
        // campoCambiado, so the operator list and editor page below already fit the restored
        // field.
        f.cboCampo->setCurrentIndex(
            std::max(0, f.cboCampo->findData(r.field, Qt::UserRole, Qt::MatchFixedString)));
        // An operator that the field's type does not offer falls back to the first one.
        f.cboOperador->setCurrentIndex(std::max(0, f.cboOperador->findData(int(r.operador))));
        switch (f.valor->currentIndex()) {
        case PaginaNumero:
            f.txtNumero->setText(r.valor);
            break;
        case PaginaFecha: {
            const QDate d = QDate::fromString(r.valor, Qt::ISODate);
            // An empty or invalid date restores as no date.
            f.dtpFecha->setDate(d.isValid() ? d : f.dtpFecha->minimumDate());
            break;
        }
        case PaginaLogico:
            // An unknown value selects the blank entry.
            f.cboLogico->setCurrentIndex(std::max(0, f.cboLogico->findData(r.valor)));
            break;
        default:
            f.txtTexto->setText(r.valor);
            break;
        }
    }
    // With no saved rows, one blank row is shown.
    if (m_filas.isEmpty()) agregaFila();
}

void clsFiltro::acepta()
{
    // accept() runs last in the work handed to trap, so if reading the rows or building the
    // condition throws, the dialog is not accepted.
    m_context.messages.trap(QStringLiteral("clsFiltro.Aceptar"), [&] {
        const QList<Renglon> lista = renglones();
        m_condicion = condicionDe(lista, m_campos);
        // The state is kept only when the rows give a condition, so accepting rows without one
        // leaves an empty state.
        m_estado = m_condicion.isEmpty() ? QString() : estadoDe(lista);
        accept();
    });
}
