#pragma once
// ModeloDevolucion: the return rows of frmResgDev as its grid shows them — one row per held unit with its
// custody document, tool, quantity, unit, the "returned now" check box, serial number and return state
// (the catalogued texts of states 1 to 5, chosen from a list).
//
// Ticking and the state go through ReglasResguardo (choosing state 3 ticks the row; unticking a state-3
// row puts it back to state 1), so the grid can never hold a state-3 row that does not come back. A row
// with notes shows them as its tool tip. It owns neither the rows nor the texts' catalog.

#include "RecordSet.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>

class ModeloDevolucion : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Columna
    {
        ColDocumento,
        ColClave,
        ColDescripcion,
        ColCantidad,
        ColUnidad,
        ColDevolver,
        ColSerie,
        ColEstado,
        Columnas
    };

    // `titulos`: the column captions in order; `estados`: the texts of states 1 to 5.
    ModeloDevolucion(QStringList titulos, QStringList estados, QObject* parent = nullptr);

    // The rows shown (not owned); null shows none.
    void setFilas(RecordSet* filas);
    RecordSet* filas() const { return m_filas; }
    // Shows the rows again after they were changed outside the model.
    void refresca();
    void setDecimales(int decimales) { m_decimales = decimales; }
    const QStringList& estados() const { return m_estados; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A row was ticked, unticked or given a state by the user.
    void marcasCambiadas();

private:
    RecordSet* m_filas = nullptr;
    QStringList m_titulos;
    QStringList m_estados;
    int m_decimales = -1;
};

// The editor of the state column: a drop-down of the five state texts.
class DelegadoEstado : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};
