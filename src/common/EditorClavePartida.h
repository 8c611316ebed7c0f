#pragma once
// EditorClavePartida: the editor of the key cell of a capture grid — a line edit for a typed or scanned
// tool key, with a drop-down list of the tools (key, description, stock) under it.
//
// The drop-down opens with its button, Alt+Down or F4, positioned on the first tool whose key starts with
// what was typed; Enter or a double click in it puts that tool's key in the editor and calls `alElegir`
// (the grid then completes the cell as with Enter); Escape closes it. The list is a view over the grid's
// model of the tools (not owned): opening it reads only the visible rows.

#include <QFrame>
#include <QLineEdit>
#include <functional>

class QAbstractItemModel;
class QTableView;

class ListaHerramientasPopup : public QFrame
{
    Q_OBJECT
public:
    ListaHerramientasPopup(QAbstractItemModel* modelo, int columnaClave, QWidget* parent);

    QTableView* vista() const { return m_vista; }
    // Shows the list under `ancla`, on the first row whose key starts with `prefijo`.
    void abre(QWidget* ancla, const QString& prefijo);
    // The key of the current row; empty without one.
    QString claveActual() const;

    std::function<void(const QString& clave)> alElegir;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void elige();

    QTableView* m_vista;
    int m_columnaClave;
};

class EditorClavePartida : public QLineEdit
{
    Q_OBJECT
public:
    EditorClavePartida(QAbstractItemModel* herramientas, int columnaClave, QWidget* parent);

    // Opens the drop-down (does nothing without tools).
    void abreLista();
    ListaHerramientasPopup* lista() const { return m_lista; }

    // Called when a tool was picked in the drop-down, with its key already in the editor.
    std::function<void()> alElegir;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QAbstractItemModel* m_herramientas;
    int m_columnaClave;
    ListaHerramientasPopup* m_lista = nullptr;
};
