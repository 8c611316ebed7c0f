/*
 * Keeps a document's line items in a record set, numbered 1 to n in PARTIDA, with a blank line
 * marked by Blanco held ready at the end. m_contador tracks the highest number given.
 * ponHerramienta fills a line from a tool; filling the blank line numbers it and appends a new
 * blank. elimina deletes a line and renumbers the rest. calculaTotal refreshes the subtotals and
 * sums them, and revisa reports the first line that fails its checks. Every write moves the record
 * set's current row to the line being written.
 */
#include "PartidasDocumento.h"

// m_lineas is held by reference, so the record set must outlive this object. The counter starts
// from the lines already numbered.
PartidasDocumento::PartidasDocumento(RecordSet& lineas, QString indicacion)
    : m_lineas(lineas), m_indicacion(std::move(indicacion))
{
    m_contador = numeradas();
}

// The value is trimmed first, so a padded Blanco still counts as the blank line.
bool PartidasDocumento::esBlanco(int fila) const
{
    return valor(fila, u"PARTIDA").toString().trimmed() == Blanco;
}

// A blank line reads as line number 0.
int PartidasDocumento::partida(int fila) const
{
    return esBlanco(fila) ? 0 : int(valor(fila, u"PARTIDA").toInt64());
}

int PartidasDocumento::numeradas() const
{
    int n = 0;
    for (int fila = 0; fila < filas(); ++fila)
        if (!esBlanco(fila)) ++n;
    return n;
}

// An unknown field or a row outside the set returns an empty Value and does not read the record
// set.
Value PartidasDocumento::valor(int fila, QStringView campo) const
{
    const int column = m_lineas.fieldIndex(campo);
    if (column < 0 || fila < 0 || fila >= filas()) return {};
    return m_lineas.valueAt(fila, column);
}

// An unknown field is ignored. Otherwise the record set's current row moves to fila and the change
// is saved at once.
void PartidasDocumento::ponValor(int fila, QStringView campo, const Value& valor)
{
    if (m_lineas.fieldIndex(campo) < 0) return;
    m_lineas.setAbsolutePosition(fila);
    m_lineas.setValue(campo, valor);
    m_lineas.update();
}

// Keeps at most one blank line at the end. With 3 rows and the last one blank, it returns 2 and
// adds nothing.
int PartidasDocumento::agregaBlanco()
{
    if (filas() > 0 && esBlanco(filas() - 1)) return filas() - 1;
    m_lineas.addNew();
    m_lineas.setValue(u"PARTIDA", Blanco.toString());
    m_lineas.update();
    const int fila = filas() - 1;
    limpia(fila);
    return fila;
}

// Only fields present in the record set are reset. The ids go to -1 and the key gets m_indicacion,
// which revisa treats as "no tool chosen".
void PartidasDocumento::limpia(int fila)
{
    m_lineas.setAbsolutePosition(fila);
    const std::pair<QStringView, Value> vacios[] = {{u"ID_HERRAMIENTA", qint64(-1)},
                                                    {u"CLAVE_HERRAMIENTA", m_indicacion},
                                                    {u"DESCRIPCION", QString()},
                                                    {u"UNIDAD", QString()},
                                                    {u"CANTIDAD", Decimal4()},
                                                    {u"COSTO", Decimal4()},
                                                    {u"SUBTOTAL", Decimal4()},
                                                    {u"EXISTENCIAS", Decimal4()},
                                                    {u"SERIE", false},
                                                    {u"ID_IMAGEN", qint64(-1)}};
    for (const auto& [campo, v] : vacios)
        if (m_lineas.fieldIndex(campo) >= 0) m_lineas.setValue(campo, v);
    m_lineas.update();
}

// Returns true when a blank line was filled: that line takes the next number and a new blank is
// appended. A numbered line keeps its number. Fields missing on either side are left as they were.
bool PartidasDocumento::ponHerramienta(int fila, const RecordSet& herramienta)
{
    const bool nueva = esBlanco(fila);
    m_lineas.setAbsolutePosition(fila);
    for (QStringView campo : {u"ID_HERRAMIENTA", u"CLAVE_HERRAMIENTA", u"DESCRIPCION", u"UNIDAD",
                              u"EXISTENCIAS", u"SERIE", u"ID_IMAGEN"}) {
        if (m_lineas.fieldIndex(campo) < 0 || herramienta.fieldIndex(campo) < 0) continue;
        Value v = herramienta.value(campo);
        // A null image becomes -1, the same value limpia uses for "no image".
        if (campo == u"ID_IMAGEN" && v.isNull()) v = qint64(-1);
        m_lineas.setValue(campo, v);
    }
    // With 3 numbered lines, the filled line becomes "4".
    if (nueva) m_lineas.setValue(u"PARTIDA", QString::number(++m_contador));
    m_lineas.update();
    if (nueva) agregaBlanco();
    return nueva;
}

// The excepto row lets a caller look for the same tool on another line while ignoring the line
// being edited. Returns -1 when no line matches.
int PartidasDocumento::filaConHerramienta(qint64 idHerramienta, int excepto) const
{
    for (int fila = 0; fila < filas(); ++fila) {
        if (fila == excepto || esBlanco(fila)) continue;
        if (valor(fila, u"ID_HERRAMIENTA").toInt64() == idHerramienta) return fila;
    }
    return -1;
}

bool PartidasDocumento::elimina(int fila)
{
    if (fila < 0 || fila >= filas() || esBlanco(fila)) return false;
    m_lineas.setAbsolutePosition(fila);
    m_lineas.deleteRecord();
    renumera();
    return true;
}

// Each ponValor saves its row separately, so renumbering writes once per numbered line.
void PartidasDocumento::renumera()
{
    m_contador = 0;
    for (int fila = 0; fila < filas(); ++fila)
        if (!esBlanco(fila)) ponValor(fila, u"PARTIDA", QString::number(++m_contador));
}

// Lines with a negative cost or a quantity of zero or less are skipped: they add nothing and their
// subtotal is not rewritten. This includes the blank line, whose quantity limpia sets to zero. A
// cost of 12.5 times 4 gives 50. SUBTOTAL is written only when it differs.
Decimal4 PartidasDocumento::calculaTotal()
{
    Decimal4 total;
    if (!tieneCampo(u"COSTO")) return total;
    for (int fila = 0; fila < filas(); ++fila) {
        const Decimal4 costo = valor(fila, u"COSTO").toDecimal();
        const Decimal4 cantidad = valor(fila, u"CANTIDAD").toDecimal();
        if (costo.isNegative() || cantidad <= Decimal4()) continue;
        const Decimal4 subtotal = costo * cantidad;
        if (valor(fila, u"SUBTOTAL").toDecimal() != subtotal) ponValor(fila, u"SUBTOTAL", subtotal);
        total += subtotal;
    }
    return total;
}

// Returns the first failure in row order. Within a line the checks run in this order: key,
// quantity, series fraction, stock, negative cost. An optional check is skipped when its message
// evaluates false.
std::optional<PartidasDocumento::Falla> PartidasDocumento::revisa(const Mensajes& mensajes)
{
    if (numeradas() == 0) {
        m_contador = 0;
        return Falla{mensajes.sinPartidas, -1, {}, {}};
    }
    for (int fila = 0; fila < filas(); ++fila) {
        if (esBlanco(fila)) continue;
        const QString numero = QString::number(partida(fila));
        const QString clave = valor(fila, u"CLAVE_HERRAMIENTA").toString().trimmed();
        // An empty key, the prompt text m_indicacion, or an id of zero or less all mean the line
        // has no tool.
        if (clave.isEmpty() || clave == m_indicacion || valor(fila, u"ID_HERRAMIENTA").toInt64() <= 0)
            return Falla{mensajes.sinClave, fila, QStringLiteral("CLAVE_HERRAMIENTA"), {numero}};
        const Decimal4 cantidad = valor(fila, u"CANTIDAD").toDecimal();
        if (cantidad <= Decimal4())
            return Falla{mensajes.sinCantidad, fila, QStringLiteral("CANTIDAD"), {numero}};
        // Decimal4 holds a scaled integer, so any fractional quantity leaves a remainder. A tool
        // with serial numbers must be taken in whole units.
        if (mensajes.fraccionSerie && valor(fila, u"SERIE").toBool() && cantidad.raw() % Decimal4::Scale != 0)
            return Falla{mensajes.fraccionSerie, fila, QStringLiteral("CANTIDAD"), {numero}};
        if (mensajes.excede && cantidad > valor(fila, u"EXISTENCIAS").toDecimal())
            return Falla{mensajes.excede, fila, QStringLiteral("CANTIDAD"), {numero}};
        if (mensajes.costoNegativo && valor(fila, u"COSTO").toDecimal().isNegative())
            return Falla{mensajes.costoNegativo, fila, QStringLiteral("COSTO"), {numero}};
    }
    return std::nullopt;
}
