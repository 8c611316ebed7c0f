#pragma once
// frmBuscar: the search dialog of the list screens — a field, a text, "from the start of the field" or
// "anywhere in it", and next/previous. It moves the list's own record set to the row found, so the
// list's grid follows (encontrado() is emitted after every move).
//
// Matching folds both sides the way record sets and conditions compare texts (TextFold.h): case does not
// count, accents do ("ñ" finds "Ñ", never "n"). A search starts at the row after the current one (before
// it, backwards) and wraps round the end once, saying so in the status line; when no row matches,
// message 2335 is shown and the record set stays where it was. Its captions are the texts 1 to 16 of
// section 0 of module 10, the search control's own module. Cost: one pass over the rows per search, one
// folding per value looked at.

#include "ScreenContext.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RecordSet;

class frmBuscar : public QDialog
{
    Q_OBJECT
public:
    // A field the list lets the user search, with its column caption.
    struct Campo
    {
        QString field;
        QString caption;
    };

    // The position of the first row of `records`' view, from `desde` (exclusive) in the direction asked and
    // wrapping round once (so `desde` itself is looked at last), whose `column` matches `texto`; -1 when
    // none does or the text is empty. `desde` -1 starts at the first row (the last, backwards).
    static int buscaFila(const RecordSet& records, int column, const QString& texto, bool desdeInicio,
                         int desde, bool haciaAtras);

    frmBuscar(const ScreenContext& context, RecordSet& records, QList<Campo> campos,
              QWidget* parent = nullptr);
    ~frmBuscar() override;

    // Searches down (up) from the current row. True when a row was found and made current.
    bool buscaSiguiente();
    bool buscaAnterior();

    QComboBox* cboCampo;
    QLineEdit* txtTexto;
    QRadioButton* optInicio;
    QRadioButton* optCualquierParte;
    QPushButton* cmdSiguiente;
    QPushButton* cmdAnterior;
    QPushButton* cmdCerrar;
    QLabel* lblEstado;

signals:
    // The record set moved to a row found.
    void encontrado();

private:
    bool busca(bool haciaAtras);
    QString text(int number) const;

    ScreenContext m_context;
    RecordSet& m_records;
    QList<Campo> m_campos;
};
