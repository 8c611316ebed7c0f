#pragma once
// PartidasDocumento: the rules of the lines of a document in capture (movement and custody documents),
// over the caller's line record set, without widgets.
//
// Invariants it keeps: the lines are numbered 1, 2, 3 … in record order (PARTIDA holds the number as
// text) and the set ends with exactly one blank line whose PARTIDA is "*", whose ID_HERRAMIENTA is -1
// and whose key cell holds the prompt text, never a real key. A tool occurs on one line only (compared
// by ID_HERRAMIENTA). Rows are named by their position in the set (0 first); the set must carry no
// filter or sort while this object works on it.
//
// Fields used: PARTIDA, ID_HERRAMIENTA, CLAVE_HERRAMIENTA, DESCRIPCION, UNIDAD, CANTIDAD, SUBTOTAL,
// EXISTENCIAS, SERIE, ID_IMAGEN, and COSTO when the set has it (custody lines carry no cost). Every
// operation is a pass over the lines; documents hold tens of lines, not thousands.

#include "Decimal4.h"
#include "RecordSet.h"

#include <QString>
#include <QStringList>
#include <optional>

class PartidasDocumento
{
public:
    // The PARTIDA of the blank line.
    static constexpr QStringView Blanco = u"*";

    // Why a document may not be saved: message `mensaje` with `argumentos`, on row `fila` (-1 for the
    // whole document), with the cursor to go to field `campo`.
    struct Falla
    {
        int mensaje = 0;
        int fila = -1;
        QString campo;
        QStringList argumentos;
        bool operator==(const Falla&) const = default;
    };

    // The messages of the common checks, which differ between documents.
    struct Mensajes
    {
        int sinPartidas = 715; // no line, or only the blank one
        int sinClave = 712;    // a line without a tool (line number)
        int sinCantidad = 581; // quantity empty or not above 0 (line number)
        int excede = 0;        // quantity above EXISTENCIAS (line number); 0 when not checked
        int fraccionSerie = 0; // a fractional quantity of a serial-numbered tool; 0 when not checked
        int costoNegativo = 0; // COSTO below 0 (line number); 0 when not checked
    };

    PartidasDocumento(RecordSet& lineas, QString indicacion);

    RecordSet& lineas() { return m_lineas; }
    const RecordSet& lineas() const { return m_lineas; }
    const QString& indicacion() const { return m_indicacion; }

    int filas() const { return m_lineas.recordCount(); }
    bool esBlanco(int fila) const;
    // The line number of row `fila`; 0 for the blank line.
    int partida(int fila) const;
    int numeradas() const;
    // The last number given (the line counter of the document).
    int contador() const { return m_contador; }
    // Starts a new document's numbering (the set must already be empty).
    void reinicia() { m_contador = 0; }

    Value valor(int fila, QStringView campo) const;
    // Writes one field of row `fila` (and leaves it current).
    void ponValor(int fila, QStringView campo, const Value& valor);
    bool tieneCampo(QStringView campo) const { return m_lineas.fieldIndex(campo) >= 0; }

    // Appends the blank line unless the last row already is one; returns the blank line's row.
    int agregaBlanco();
    // Puts the tool of the current row of `herramienta` (ID_HERRAMIENTA, CLAVE_HERRAMIENTA, DESCRIPCION,
    // UNIDAD, EXISTENCIAS, SERIE, ID_IMAGEN) on row `fila`. The blank line gets the next number and a new
    // blank line follows; returns true then.
    bool ponHerramienta(int fila, const RecordSet& herramienta);
    // Puts row `fila` back to no tool: the key cell holds the prompt, description and unit empty,
    // quantities and amounts 0. A numbered line keeps its number.
    void limpia(int fila);
    // The row of a numbered line other than `excepto` that holds tool `idHerramienta`; -1 when none.
    int filaConHerramienta(qint64 idHerramienta, int excepto) const;
    // Deletes numbered row `fila` and renumbers the others 1, 2, 3 … in record order; the counter ends
    // at the number of lines. The blank line cannot be deleted (false).
    bool elimina(int fila);
    void renumera();
    // Sets each line's SUBTOTAL to COSTO × CANTIDAD where COSTO >= 0 and CANTIDAD > 0 (other lines keep
    // theirs) and returns the exact sum of those products. Without COSTO the total is 0.
    Decimal4 calculaTotal();

    // The checks common to every document, in line order; the first failure. No line at all gives
    // sinPartidas (and resets the counter).
    std::optional<Falla> revisa(const Mensajes& mensajes);

private:
    RecordSet& m_lineas;
    QString m_indicacion;
    int m_contador = 0;
};
