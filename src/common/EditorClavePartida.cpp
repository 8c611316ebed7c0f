/*
 * Implements the key-cell editor and its drop-down. The editor creates the popup on its first
 * abreLista, sharing the grid's model and key column. It sets the popup's alElegir to write the
 * key, take focus back and then call the editor's own alElegir. The popup is a Qt::Popup frame
 * around a table view. It places itself under the editor (or above it near the screen's bottom),
 * selects the first key matching the typed prefix, and takes Enter and Escape through a filter on
 * the view.
 */
#include "EditorClavePartida.h"

#include <QAction>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

ListaHerramientasPopup::ListaHerramientasPopup(QAbstractItemModel* modelo, int columnaClave, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_vista(new QTableView(this)), m_columnaClave(columnaClave)
{
    setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_vista);
    m_vista->setModel(modelo);
    m_vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_vista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_vista->verticalHeader()->hide();
    m_vista->verticalHeader()->setDefaultSectionSize(m_vista->fontMetrics().height() + 6);
    m_vista->horizontalHeader()->setStretchLastSection(true);
    // The first two columns get fixed widths; the last one stretches.
    m_vista->setColumnWidth(0, 120);
    m_vista->setColumnWidth(1, 300);
    // The filter sees Enter and Escape before the table view handles them.
    m_vista->installEventFilter(this);
    connect(m_vista, &QTableView::doubleClicked, this, [this] { elige(); });
    resize(560, 280);
}

void ListaHerramientasPopup::abre(QWidget* ancla, const QString& prefijo)
{
    QAbstractItemModel* modelo = m_vista->model();
    // The search is linear in model order and case-insensitive: the prefix "ab" stops at the first
    // key such as "ABC-10". Without a match, row 0 stays current.
    int fila = 0;
    if (!prefijo.isEmpty()) {
        for (int r = 0; r < modelo->rowCount(); ++r) {
            if (modelo->index(r, m_columnaClave).data().toString().startsWith(prefijo, Qt::CaseInsensitive)) {
                fila = r;
                break;
            }
        }
    }
    // With no rows there is no current index, so claveActual answers empty and elige only hides.
    if (modelo->rowCount() > 0) {
        m_vista->setCurrentIndex(modelo->index(fila, m_columnaClave));
        m_vista->scrollTo(m_vista->currentIndex(), QAbstractItemView::PositionAtTop);
    }
    QPoint donde = ancla->mapToGlobal(QPoint(0, ancla->height()));
    if (const QScreen* pantalla = ancla->screen()) {
        const QRect area = pantalla->availableGeometry();
        // When the popup would pass the screen's bottom, it opens above the editor instead.
        if (donde.y() + height() > area.bottom()) donde.setY(ancla->mapToGlobal(QPoint(0, 0)).y() - height());
        // Keeps the right edge on screen; qMax stops the bound from falling below the left edge
        // when the popup is wider than the screen.
        donde.setX(qBound(area.left(), donde.x(), qMax(area.left(), area.right() - width())));
    }
    move(donde);
    show();
    // Focus goes to the view, so typed keys reach it and its filter.
    m_vista->setFocus();
}

QString ListaHerramientasPopup::claveActual() const
{
    const QModelIndex actual = m_vista->currentIndex();
    if (!actual.isValid()) return {};
    return m_vista->model()->index(actual.row(), m_columnaClave).data().toString();
}

void ListaHerramientasPopup::elige()
{
    const QString clave = claveActual();
    // The popup is hidden before the callback runs, so the callback sees it closed.
    hide();
    // An empty key, from no current row or a blank key cell, calls nothing.
    if (!clave.isEmpty() && alElegir) alElegir(clave);
}

bool ListaHerramientasPopup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_vista && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            elige();
            return true;
        }
        if (key == Qt::Key_Escape) {
            hide();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

EditorClavePartida::EditorClavePartida(QAbstractItemModel* herramientas, int columnaClave, QWidget* parent)
    : QLineEdit(parent), m_herramientas(herramientas), m_columnaClave(columnaClave)
{
    setFrame(false);
    QAction* abrir = addAction(QIcon::fromTheme(QStringLiteral("go-down")), QLineEdit::TrailingPosition);
    connect(abrir, &QAction::triggered, this, &EditorClavePartida::abreLista);
}

void EditorClavePartida::abreLista()
{
    // Does nothing without a model or with an empty one.
    if (!m_herramientas || m_herramientas->rowCount() == 0) return;
    // Built once and reused; as a child of the editor it is destroyed with it.
    if (!m_lista) {
        m_lista = new ListaHerramientasPopup(m_herramientas, m_columnaClave, this);
        m_lista->alElegir = [this](const QString& clave) {
            setText(clave);
            // Focus comes back to the editor, because the popup had taken it.
            setFocus();
            if (alElegir) alElegir();
        };
    }
    // The trimmed text is the prefix the popup searches for.
    m_lista->abre(this, text().trimmed());
}

void EditorClavePartida::keyPressEvent(QKeyEvent* event)
{
    const bool abajoConAlt = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    // Down opens the list with Alt held, even alongside other modifiers; F4 opens it only with
    // none.
    if (abajoConAlt || (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier)) {
        abreLista();
        // Consumed here, so the line edit never sees these keys.
        return;
    }
    QLineEdit::keyPressEvent(event);
}
