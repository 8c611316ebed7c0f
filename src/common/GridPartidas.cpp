/*
 * Implements the line grid. PartidasModel exposes the document's lines and decides per column
 * which cells are editable. DelegadoPartidas builds a key editor or a numeric line edit per cell
 * and routes Enter, Tab and capture keys back to the grid. GridPartidas turns a completed cell
 * into capturaClave or capturaNumero, which update the document, refresh the model, consult the
 * Anfitrion and move the cursor. The capture handlers run inside trap, whose m_ocupado flag drops
 * reentrant calls. The tool RecordSet's current row is shared state: idDeClave and buscaPorId move
 * it and ponHerramienta reads it.
 */
#include "GridPartidas.h"

#include "CapturaTexto.h"
#include "Condition.h"
#include "EditorClavePartida.h"
#include "modErrYMsg.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {
// Message numbers passed to the error reporter.
constexpr int MsgNoExiste = 711;
constexpr int MsgRepetida = 713;
constexpr int MsgBorrar = 503;
constexpr int MsgSinPermiso = 523;
constexpr int MsgNoEsNumero = 2752;

// Return on the main keyboard and Enter on the number pad both count.
bool esEnter(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}
} // namespace

// The lines as the grid shows them: RecordSetModel's display, with the cells that may be edited marked
// so and the key cell's prompt never handed to an editor.
class PartidasModel : public RecordSetModel
{
public:
    explicit PartidasModel(GridPartidas& grid) : RecordSetModel(&grid), m_grid(grid) {}

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = RecordSetModel::flags(index);
        const GridPartidas::Columna* c = m_grid.columnaEn(index.column());
        // Nothing is editable without a document, in read-only mode or outside a configured
        // column. The key cell is editable even on the blank line, while quantity and cost are
        // editable only on a non-blank line.
        if (!index.isValid() || !c || m_grid.soloLectura() || !m_grid.documento()) return f;
        if (c->tipo == GridPartidas::Tipo::Clave) return f | Qt::ItemIsEditable;
        if (c->tipo != GridPartidas::Tipo::Fijo && !m_grid.documento()->esBlanco(index.row()))
            return f | Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only EditRole is changed; display and every other role come from RecordSetModel.
        if (role != Qt::EditRole) return RecordSetModel::data(index, role);
        const GridPartidas::Columna* c = m_grid.columnaEn(index.column());
        PartidasDocumento* partidas = m_grid.documento();
        if (!c || !partidas) return {};
        const Value v = partidas->valor(index.row(), c->campo);
        if (c->tipo == GridPartidas::Tipo::Clave) {
            const QString clave = ConvierteTexto(v);
            // The blank line's prompt becomes empty text so the editor starts empty.
            // terminaEdicion and editorConfirmado compare typed text against this same value to
            // tell whether the key changed.
            return clave == partidas->indicacion() ? QString() : clave;
        }
        if (c->tipo == GridPartidas::Tipo::Fijo) return ConvierteTexto(v);
        // Formatted with the column's decimals and the grid's separator, the same separator
        // capturaNumero parses with.
        return textoNumeroCapturado(v.toDecimal(), c->decimales, m_grid.separador());
    }

    // Rows added or removed reset the model; otherwise every cell is repainted.
    void actualiza()
    {
        // m_filas is the row count at the last reset. A different count needs a full reset, while
        // the same count only repaints every cell. Zero rows with no change in count emits
        // nothing.
        if (!recordSet() || rowCount() != m_filas) {
            reset();
            m_filas = rowCount();
        } else if (m_filas > 0) {
            emit dataChanged(index(0, 0), index(m_filas - 1, columnCount() - 1));
        }
    }
    void nuevoConjunto(const RecordSet* set)
    {
        setRecordSet(set);
        // Records the new set's row count so the next actualiza compares against this set and not
        // the previous one.
        m_filas = rowCount();
    }

private:
    GridPartidas& m_grid;
    int m_filas = 0;
};

// Editors of the cells, and the keys that end them: Enter and Tab complete the cell through the grid
// (so the grid, not Qt's edit hints, decides where the cursor goes), a capture key is handed to the grid.
class DelegadoPartidas : public QStyledItemDelegate
{
public:
    explicit DelegadoPartidas(GridPartidas& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        Q_UNUSED(option);
        const GridPartidas::Columna* c = m_grid.columnaEn(index.column());
        if (!c) return nullptr;
        QLineEdit* editor = nullptr;
        // The key cell gets EditorClavePartida over the tools model. Picking a tool from its list
        // completes the cell as Enter would, and the persistent index keeps tracking the cell if
        // rows move before the pick.
        if (c->tipo == GridPartidas::Tipo::Clave) {
            auto* clave = new EditorClavePartida(m_grid.modeloHerramientas(), 0, parent);
            const QPersistentModelIndex donde(index);
            clave->alElegir = [this, clave, donde] { m_grid.terminaEdicion(clave, donde, true); };
            editor = clave;
        } else {
            editor = new QLineEdit(parent);
            editor->setFrame(false);
            editor->setAlignment(Qt::AlignRight);
            const QString separador = m_grid.separador();
            // Each user edit rewrites the text with the session decimal separator and puts the
            // cursor back. setText does not emit textEdited, so the rewrite does not loop.
            QObject::connect(editor, &QLineEdit::textEdited, editor, [editor, separador](const QString& t) {
                const QString puesto = ponSeparadorDecimal(t, separador);
                if (puesto == t) return;
                const int cursor = editor->cursorPosition();
                editor->setText(puesto);
                editor->setCursorPosition(cursor);
            });
        }
        // The grid keeps this editor so keyPressEvent can open the key editor's list right after
        // calling edit().
        m_grid.editorCreado(index, editor);
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Both editors createEditor makes derive from QLineEdit, which this cast relies on.
        auto* line = static_cast<QLineEdit*>(editor);
        line->setText(index.data(Qt::EditRole).toString());
        line->selectAll();
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        Q_UNUSED(model);
        // Called when the editor commits on focus loss. The model is not written here; the grid
        // completes the cell later through editorConfirmado.
        m_grid.editorConfirmado(index, static_cast<QLineEdit*>(editor)->text());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* editor = qobject_cast<QLineEdit*>(watched);
        if (editor && event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QModelIndex index = m_grid.currentIndex();
            // Enter and Tab are consumed after the grid completes the cell, so Qt's own commit and
            // cursor movement do not also run.
            if (esEnter(key)) {
                m_grid.terminaEdicion(editor, index, true);
                return true;
            }
            if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                // Tab and Backtab complete without Enter and then move one visible column right or
                // left.
                m_grid.terminaEdicion(editor, index, false, key->key() == Qt::Key_Tab ? 1 : -1);
                return true;
            }
            const GridPartidas::Teclas& t = m_grid.teclas();
            const QKeyCombination k = key->keyCombination();
            if (k == t.buscar || k == t.nueva || k == t.borrar) {
                const QString texto = editor->text();
                // An invalid index makes terminaEdicion skip cell completion. The editor's text is
                // saved first and handed to teclaCaptura, where the search key uses it as the
                // filter.
                m_grid.terminaEdicion(editor, QModelIndex(), false);
                m_grid.teclaCaptura(key, texto);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    GridPartidas& m_grid;
};

GridPartidas::GridPartidas(modErrYMsg& mensajes, QWidget* parent)
    : QTableView(parent), m_mensajes(mensajes), m_modelo(new PartidasModel(*this)),
      m_modeloHerramientas(new RecordSetModel(this)), m_separador(ObtenSeparadorDecimal())
{
    setModel(m_modelo);
    setItemDelegate(new DelegadoPartidas(*this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    // Tab is not used to move between cells; inside an editor the delegate's filter handles it.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // Rows are the font height plus 8 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setStretchLastSection(true);
}

GridPartidas::~GridPartidas() = default;

GridPartidas::Teclas GridPartidas::teclasCaptura()
{
    return {QKeyCombination(Qt::ControlModifier, Qt::Key_B), QKeyCombination(Qt::ControlModifier, Qt::Key_N),
            QKeyCombination(Qt::ControlModifier, Qt::Key_Delete)};
}

void GridPartidas::configura(QList<Columna> columnas, Teclas teclas, Anfitrion* anfitrion)
{
    m_columnas = std::move(columnas);
    m_teclas = teclas;
    m_anfitrion = anfitrion;
    QList<RecordSetModel::ColumnSpec> specs;
    for (const Columna& c : std::as_const(m_columnas)) {
        RecordSetModel::ColumnSpec s;
        s.field = c.campo;
        s.caption = c.titulo;
        s.decimals = c.decimales;
        // Sorting is off on every column, so a view row stays the document row that filaActual and
        // irA hand to PartidasDocumento.
        s.sortable = false;
        specs.append(s);
    }
    m_modelo->setColumns(specs);
}

void GridPartidas::setHerramientas(RecordSet* herramientas, QList<RecordSetModel::ColumnSpec> columnas)
{
    m_herramientas = herramientas;
    m_modeloHerramientas->setColumns(std::move(columnas));
    m_modeloHerramientas->setRecordSet(herramientas);
}

void GridPartidas::setDocumento(PartidasDocumento* partidas)
{
    m_partidas = partidas;
    m_modelo->nuevoConjunto(partidas ? &partidas->lineas() : nullptr);
    if (partidas && partidas->filas() > 0)
        setCurrentIndex(m_modelo->index(0, qMax(0, columnaDe(QStringLiteral("CLAVE_HERRAMIENTA")))));
}

void GridPartidas::setSoloLectura(bool soloLectura)
{
    m_soloLectura = soloLectura;
    setEditTriggers(soloLectura ? QAbstractItemView::NoEditTriggers
                                : QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
}

void GridPartidas::refresca()
{
    // Row and column are read before actualiza, since a model reset clears the current index. The
    // row is then clamped; for example, row 5 after the document shrank to 3 lines becomes row 2.
    const int fila = filaActual();
    const int columna = qMax(0, currentIndex().column());
    m_modelo->actualiza();
    if (m_partidas && m_partidas->filas() > 0)
        setCurrentIndex(m_modelo->index(qBound(0, fila, m_partidas->filas() - 1), columna));
}

int GridPartidas::filaActual() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int GridPartidas::columnaDe(const QString& campo) const
{
    for (int i = 0; i < m_columnas.size(); ++i)
        if (m_columnas.at(i).campo.compare(campo, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

const GridPartidas::Columna* GridPartidas::columnaEn(int column) const
{
    return column >= 0 && column < m_columnas.size() ? &m_columnas.at(column) : nullptr;
}

void GridPartidas::irA(int fila, const QString& campo, bool editar)
{
    const int columna = columnaDe(campo);
    // Does nothing without a document, for a row out of range, or for a field with no column.
    if (!m_partidas || fila < 0 || fila >= m_partidas->filas() || columna < 0) return;
    const QModelIndex index = m_modelo->index(fila, columna);
    setCurrentIndex(index);
    scrollTo(index);
    // An editor already open there (the cell is still being typed in) stays as it is.
    if (editar && !m_soloLectura && state() != QAbstractItemView::EditingState &&
        (m_modelo->flags(index) & Qt::ItemIsEditable))
        edit(index);
}

void GridPartidas::siguientePartida()
{
    if (!m_partidas || m_soloLectura) return;
    // Opens the key editor on the row index agregaBlanco returns.
    irA(m_partidas->agregaBlanco(), QStringLiteral("CLAVE_HERRAMIENTA"), true);
}

void GridPartidas::trap(const QString& source, const std::function<void()>& body)
{
    // A call made while another handler is running returns at once, so a completion fired while a
    // message box is up is dropped. The flag is cleared once m_mensajes.trap returns.
    if (m_ocupado) return;
    m_ocupado = true;
    m_mensajes.trap(source, body);
    m_ocupado = false;
}

qint64 GridPartidas::idDeClave(const QString& clave)
{
    if (!m_herramientas || m_herramientas->recordCount() == 0) return -1;
    // The search starts from the first row. On a match the set is left on that row, which
    // ponHerramienta reads. -1 means there are no tools or no exact key.
    m_herramientas->moveFirst();
    if (!m_herramientas->find(QStringLiteral("CLAVE_HERRAMIENTA = ") + quoteLiteral(clave))) return -1;
    return m_herramientas->value(u"ID_HERRAMIENTA").toInt64();
}

bool GridPartidas::buscaPorId(qint64 id)
{
    // Moves the cursor like idDeClave, by id. An id of zero or below, such as -1 from a cancelled
    // chooser, returns false without searching.
    if (!m_herramientas || id <= 0 || m_herramientas->recordCount() == 0) return false;
    m_herramientas->moveFirst();
    return m_herramientas->find(QStringLiteral("ID_HERRAMIENTA = %1").arg(id));
}

bool GridPartidas::ponHerramienta(int fila, Fin fin)
{
    // Precondition: the tool set's current row is the tool to place. The duplicate check (713)
    // runs first, then the host's acceptance; either refusal clears the line and returns to its
    // key cell.
    const qint64 id = m_herramientas->value(u"ID_HERRAMIENTA").toInt64();
    const int otra = m_partidas->filaConHerramienta(id, fila);
    if (otra >= 0) {
        m_mensajes.showMessage(MsgRepetida, MsgStyle::Exclamation,
                               {m_herramientas->value(u"CLAVE_HERRAMIENTA").toString()});
        m_partidas->limpia(fila);
        m_modelo->actualiza();
        irA(fila, QStringLiteral("CLAVE_HERRAMIENTA"));
        return false;
    }
    if (m_anfitrion && !m_anfitrion->aceptaHerramienta(fila, *m_herramientas)) {
        m_partidas->limpia(fila);
        m_modelo->actualiza();
        irA(fila, QStringLiteral("CLAVE_HERRAMIENTA"));
        return false;
    }
    // Read before the line is overwritten, so herramientaPuesta learns which tool was replaced.
    const qint64 anterior = m_partidas->valor(fila, u"ID_HERRAMIENTA").toInt64();
    m_partidas->ponHerramienta(fila, *m_herramientas);
    m_modelo->actualiza();
    irA(fila, QStringLiteral("CLAVE_HERRAMIENTA"));
    if (m_anfitrion) m_anfitrion->herramientaPuesta(fila, anterior);
    // After Salida, focus has already left the cell, so the quantity editor is not opened.
    if (fin != Fin::Salida) irA(fila, QStringLiteral("CANTIDAD"), true);
    return true;
}

void GridPartidas::capturaClave(int fila, const QString& texto, Fin fin)
{
    trap(QStringLiteral("GridPartidas.capturaClave"), [&] {
        if (!m_partidas || fila < 0 || fila >= m_partidas->filas()) return;
        const QString clave = texto.trimmed();
        // An empty entry or the blank-line prompt only clears the line (if it held a tool) and
        // looks nothing up.
        if (clave.isEmpty() || clave == m_partidas->indicacion()) {
            if (!m_partidas->esBlanco(fila)) m_partidas->limpia(fila);
            m_modelo->actualiza();
            return;
        }
        if (idDeClave(clave) <= 0) {
            qint64 elegida = -1;
            // With no exact key, the host's chooser is offered the tools whose key or description
            // contains the text. This is skipped when a capture key ended the edit.
            if (fin != Fin::TeclaCaptura && m_anfitrion && m_herramientas) {
                RecordSet candidatas = candidatasCon(clave);
                if (candidatas.recordCount() > 0) elegida = m_anfitrion->eligeHerramienta(candidatas);
            }
            // With no choice, or an id not found, the line is cleared and the host told the row
            // changed. 711 is shown unless a capture key ended the edit.
            if (!buscaPorId(elegida)) {
                if (fin != Fin::TeclaCaptura)
                    m_mensajes.showMessage(MsgNoExiste, MsgStyle::Exclamation, {clave});
                m_partidas->limpia(fila);
                m_modelo->actualiza();
                irA(fila, QStringLiteral("CLAVE_HERRAMIENTA"));
                if (m_anfitrion) m_anfitrion->filaCambiada(fila);
                return;
            }
            // A tool picked in the chooser is placed as with Enter, so the quantity editor opens
            // even when focus had left.
            fin = Fin::Enter;
        }
        ponHerramienta(fila, fin);
    });
}

void GridPartidas::capturaNumero(int fila, const QString& campo, const QString& texto, bool conEnter)
{
    trap(QStringLiteral("GridPartidas.capturaNumero"), [&] {
        // A blank line (no tool yet) takes no numbers.
        if (!m_partidas || fila < 0 || fila >= m_partidas->filas() || m_partidas->esBlanco(fila)) return;
        const std::optional<Decimal4> valor = leeNumeroCapturado(texto, m_separador);
        // Text that does not parse shows the message and reopens the same cell's editor.
        if (!valor) {
            m_mensajes.showMessage(MsgNoEsNumero, MsgStyle::Exclamation, {texto.trimmed()});
            irA(fila, campo, true);
            return;
        }
        m_partidas->ponValor(fila, campo, *valor);
        m_modelo->actualiza();
        irA(fila, campo);
        const bool esCosto = campo.compare(QLatin1String("COSTO"), Qt::CaseInsensitive) == 0;
        bool seguir = true;
        if (m_anfitrion)
            seguir = esCosto ? m_anfitrion->costoCambiado(fila, conEnter)
                             : m_anfitrion->cantidadCambiada(fila, conEnter);
        // Refreshed again because the host may have changed the line while answering.
        m_modelo->actualiza();
        // The cursor moves on only after Enter and with the host's agreement. From the quantity it
        // goes to a visible COSTO column; otherwise, and from the cost, it goes to the blank line.
        if (!seguir || !conEnter) return;
        const int costo = columnaDe(QStringLiteral("COSTO"));
        if (!esCosto && costo >= 0 && !isColumnHidden(costo))
            irA(fila, QStringLiteral("COSTO"), true);
        else
            siguientePartida();
    });
}

void GridPartidas::editorConfirmado(const QModelIndex& index, const QString& texto)
{
    // Focus left an open editor (a click elsewhere): complete the cell once the view is done with it.
    const QPersistentModelIndex donde(index);
    // Queued so it runs after Qt has finished closing the editor. A cell whose persistent index
    // became invalid in the meantime is ignored.
    QMetaObject::invokeMethod(
        this,
        [this, donde, texto] {
            const Columna* c = columnaEn(donde.column());
            if (!donde.isValid() || !c) return;
            if (c->tipo == Tipo::Clave) {
                // Key text equal to what the cell showed is left alone, so clicking away without
                // typing does not look the tool up again.
                if (texto != m_modelo->data(donde, Qt::EditRole).toString())
                    capturaClave(donde.row(), texto, Fin::Salida);
            } else if (c->tipo != Tipo::Fijo) {
                capturaNumero(donde.row(), c->campo, texto, false);
            }
        },
        Qt::QueuedConnection);
}

void GridPartidas::terminaEdicion(QWidget* editor, const QModelIndex& index, bool conEnter, int moverColumnas)
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    // The text is taken before closeEditor releases the editor.
    const QString texto = line ? line->text() : QString();
    const QPersistentModelIndex donde(index);
    // NoHint leaves cursor movement to the code below instead of Qt.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    const Columna* c = columnaEn(donde.column());
    if (!donde.isValid() || !c) return;
    const int fila = donde.row();
    if (c->tipo == Tipo::Clave) {
        const bool cambio = texto != m_modelo->data(donde, Qt::EditRole).toString();
        // Enter always completes the key cell, even unchanged; leaving the cell completes it only
        // when the text changed.
        if (conEnter || cambio) capturaClave(fila, texto, conEnter ? Fin::Enter : Fin::Salida);
    } else if (c->tipo != Tipo::Fijo) {
        capturaNumero(fila, c->campo, texto, conEnter);
    }
    // Tab moves after completion and skips hidden columns. For example, from column 1 with column
    // 2 hidden it lands on column 3; past the last column the cursor stays.
    if (moverColumnas != 0 && !conEnter) {
        const QModelIndex actual = currentIndex();
        int columna = actual.column() + moverColumnas;
        while (columna >= 0 && columna < m_columnas.size() && isColumnHidden(columna))
            columna += moverColumnas;
        if (columna >= 0 && columna < m_columnas.size())
            setCurrentIndex(m_modelo->index(actual.row(), columna));
    }
}

RecordSet GridPartidas::candidatasCon(const QString& texto) const
{
    // What was typed may be part of a key or of a description: the tools holding it.
    RecordSet candidatas = *m_herramientas;
    if (texto.isEmpty()) return candidatas;
    // The text is wrapped in % wildcards and quoted, so typing ab matches keys or descriptions
    // containing ab anywhere.
    const QString patron = quoteLiteral(u'%' + texto + u'%');
    candidatas.setFilter(QStringLiteral("CLAVE_HERRAMIENTA LIKE %1 OR DESCRIPCION LIKE %1").arg(patron));
    return candidatas;
}

void GridPartidas::buscaHerramienta(const QString& texto)
{
    trap(QStringLiteral("GridPartidas.buscaHerramienta"), [&] {
        const int fila = filaActual();
        const Columna* c = columnaEn(currentIndex().column());
        // Acts only on the key column of a current row, and needs a host and a tool set.
        if (!m_partidas || !m_anfitrion || !m_herramientas || fila < 0 || !c || c->tipo != Tipo::Clave)
            return;
        const QString clave = texto.trimmed();
        RecordSet candidatas = candidatasCon(clave);
        // With no matches the filter is cleared, so the chooser lists every tool.
        if (candidatas.recordCount() == 0) candidatas.setFilter({});
        const qint64 elegida = m_anfitrion->eligeHerramienta(candidatas);
        // A cancelled chooser (-1) leaves the line untouched.
        if (elegida < 0) return;
        if (!buscaPorId(elegida)) {
            m_mensajes.showMessage(MsgNoExiste, MsgStyle::Exclamation, {clave});
            return;
        }
        ponHerramienta(fila, Fin::TeclaCaptura);
    });
}

void GridPartidas::nuevaHerramienta()
{
    trap(QStringLiteral("GridPartidas.nuevaHerramienta"), [&] {
        const int fila = filaActual();
        const Columna* c = columnaEn(currentIndex().column());
        if (!m_partidas || !m_anfitrion || fila < 0 || !c || c->tipo != Tipo::Clave) return;
        if (!m_permiteAlta) {
            m_mensajes.showMessage(MsgSinPermiso, MsgStyle::Exclamation);
            return;
        }
        const qint64 nueva = m_anfitrion->agregaHerramienta();
        // An id of zero or below, or one not found among the tools, places nothing. A found tool
        // is placed with TeclaCaptura, so the quantity editor opens.
        if (nueva > 0 && buscaPorId(nueva)) ponHerramienta(fila, Fin::TeclaCaptura);
    });
}

void GridPartidas::borraPartida()
{
    trap(QStringLiteral("GridPartidas.borraPartida"), [&] {
        const int fila = filaActual();
        // The blank line cannot be deleted.
        if (!m_partidas || fila < 0 || m_partidas->esBlanco(fila)) return;
        if (m_mensajes.showMessage(MsgBorrar, MsgStyle::YesNo) != MsgButton::Yes) return;
        // Id and column are read before elimina removes the line.
        const qint64 id = m_partidas->valor(fila, u"ID_HERRAMIENTA").toInt64();
        const int columna = qMax(0, currentIndex().column());
        m_partidas->elimina(fila);
        m_modelo->actualiza();
        // The cursor stays on the same row number, or on the new last row. For example, deleting
        // row 4 of 5 lines moves to row 3.
        setCurrentIndex(m_modelo->index(qMin(fila, m_partidas->filas() - 1), columna));
        if (m_anfitrion) m_anfitrion->partidaBorrada(id);
        if (m_anfitrion) m_anfitrion->filaCambiada(filaActual());
    });
}

bool GridPartidas::teclaCaptura(QKeyEvent* event, const QString& textoEditor)
{
    // Returns false in read-only mode and for any other key, so the caller handles the key
    // normally; a handled key is accepted.
    if (m_soloLectura || !m_partidas) return false;
    const QKeyCombination k = event->keyCombination();
    if (k == m_teclas.buscar)
        buscaHerramienta(textoEditor);
    else if (k == m_teclas.nueva)
        nuevaHerramienta();
    else if (k == m_teclas.borrar)
        borraPartida();
    else
        return false;
    event->accept();
    return true;
}

void GridPartidas::keyPressEvent(QKeyEvent* event)
{
    // Capture keys are handled here only while no editor is open; inside an editor the delegate's
    // filter takes them.
    if (state() != QAbstractItemView::EditingState && teclaCaptura(event)) return;
    const Columna* c = columnaEn(currentIndex().column());
    const bool abreLista = event->key() == Qt::Key_F4 ||
                           (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    // F4 or Alt+Down on the key cell opens the editor and then its drop-down. edit() creates the
    // editor at once, so m_editor already holds it.
    if (abreLista && c && c->tipo == Tipo::Clave && !m_soloLectura &&
        state() != QAbstractItemView::EditingState) {
        edit(currentIndex());
        if (auto* clave = qobject_cast<EditorClavePartida*>(m_editor.data())) clave->abreLista();
        return;
    }
    if (esEnter(event) && state() != QAbstractItemView::EditingState && currentIndex().isValid()) {
        // Enter on an editable cell opens its editor instead of moving; otherwise the table's
        // default handling runs.
        if (m_modelo->flags(currentIndex()) & Qt::ItemIsEditable) {
            edit(currentIndex());
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void GridPartidas::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // The host and the signal hear only row changes, plus the first valid index, not column moves
    // within a row.
    if (current.row() == previous.row() && previous.isValid()) return;
    if (m_anfitrion) m_anfitrion->filaCambiada(current.row());
    emit filaCambiadaSenal(current.row());
}
