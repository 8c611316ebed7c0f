#pragma once
// clsFiltro: the filter builder — a modal dialog in which the user writes a filter as rows of field,
// operator and value, each row after the first joined to the ones above by "Y" (AND) or "O" (OR).
//
// The list screen hands it its filterable fields (name in the record set, caption, type) and the form
// state of its last filter; the dialog hands back a new form state and a condition in the condition
// grammar (Condition.h) that names only those fields, so it parses against the list's own columns and
// against the service's field map alike. Values travel as literals quoted by quoteLiteral, so a value
// such as O'BRIEN stays a value. Rows are read left to right: "A O B Y C" is (A OR B) AND C, the way
// the rows are read on screen, not SQL's precedence.
//
// Value editors follow the field's type: a line for texts, a line that accepts a number for numbers, a
// date box (in the general date format) for dates, "Sí"/"No" for booleans; operators follow it too
// (texts add "contiene" and "empieza con", booleans have only = and <>). A row with an empty value is
// left out, so a new or cleared row never hides every row. LIKE has no escape character, so a % or _
// typed in a value acts as a wildcard.
//
// The form state is our own versioned JSON text. A state that is damaged, of another program, or names
// a field or operator the list does not offer opens the dialog empty, never with part of a filter.
// The rules (state text, condition text) are static and need no widget; the dialog is thin around them.

#include "ScreenContext.h"
#include "Value.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <optional>

class QComboBox;
class QDateEdit;
class QVBoxLayout;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

class clsFiltro : public QDialog
{
    Q_OBJECT
public:
    // A field the list lets the user filter by.
    struct Campo
    {
        QString field;   // record set field, as the condition names it ("UNIDAD")
        QString caption; // as the list's column shows it
        ColumnType type = ColumnType::Text;
    };

    enum class Operador
    {
        Igual,
        Distinto,
        Menor,
        MenorIgual,
        Mayor,
        MayorIgual,
        Contiene,
        EmpiezaCon
    };

    // One row of the filter. `valor` is kept as a plain text: a text as typed, a number with a point
    // ("-3.5"), a date as YYYY-MM-DD, a boolean as "-1" or "0"; empty for no value.
    struct Renglon
    {
        bool unionO = false; // joined to the rows above by OR (else AND); ignored on the first row
        QString field;
        Operador operador = Operador::Igual;
        QString valor;
        bool operator==(const Renglon&) const = default;
    };

    // --- the rules, without widgets ---
    // The operators offered for a type, in the order of the list.
    static QList<Operador> operadoresDe(ColumnType type);
    // The form state text of `renglones`.
    static QString estadoDe(const QList<Renglon>& renglones);
    // The rows of a form state; nullopt for an empty, damaged or foreign text, or one naming a field or an
    // operator that `campos` does not offer, or holding a value its field cannot take.
    static std::optional<QList<Renglon>> renglonesDe(const QString& estado, const QList<Campo>& campos);
    // The condition of `renglones` over `campos`; empty when no row says anything. Throws ServiceError
    // (message 2334 with the value and the caption) for a value its field cannot take.
    static QString condicionDe(const QList<Renglon>& renglones, const QList<Campo>& campos);
    // The operator's name in the form state ("=", "contiene" …).
    static QString nombreDe(Operador op);
    // The field of `campos` named `field` (case-insensitive); nullptr when there is none.
    static const Campo* campoDe(const QList<Campo>& campos, const QString& field);

    // --- the dialog ---
    // Opens on the rows of `estado` (one empty row when it gives none).
    clsFiltro(const ScreenContext& context, QList<Campo> campos, const QString& estado,
              QWidget* parent = nullptr);
    ~clsFiltro() override;

    // After an accepted close: the form state and the condition of the rows shown.
    const QString& estado() const { return m_estado; }
    const QString& condicion() const { return m_condicion; }

    // The rows as the widgets hold them now, and the other way round.
    QList<Renglon> renglones() const;
    void setRenglones(const QList<Renglon>& renglones);

    // The widgets of one row, for tests and for the keyboard.
    struct Fila
    {
        QComboBox* cboUnion; // "Y" / "O"; hidden on the first row
        QComboBox* cboCampo;
        QComboBox* cboOperador;
        QStackedWidget* valor; // one page per kind of editor
        QLineEdit* txtTexto;
        QLineEdit* txtNumero;
        QDateEdit* dtpFecha;  // its minimum date shows blank: no value
        QComboBox* cboLogico; // "" / "Sí" / "No"
        QToolButton* cmdQuitar;
        QWidget* renglon; // the row's own widget
    };
    int filas() const { return int(m_filas.size()); }
    const Fila& fila(int i) const { return m_filas.at(i); }

    QPushButton* cmdAgregar;
    QPushButton* cmdLimpiar;
    QPushButton* cmdAceptar;
    QPushButton* cmdCancelar;

    // Adds an empty row at the end and returns it.
    const Fila& agregaFila();
    void quitaFila(int i);
    void limpia();

private:
    void campoCambiado(int i);
    void acepta();
    void renumera();
    int indiceDe(const QWidget* renglon) const;
    const Campo* campoDe(const QString& field) const;
    QString text(int number, int section) const;

    ScreenContext m_context;
    QList<Campo> m_campos;
    QList<Fila> m_filas;
    QVBoxLayout* m_lista;
    QString m_estado;
    QString m_condicion;
};
