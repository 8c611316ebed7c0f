// clsFiltro's rules: the form state text and the condition of its rows. No widget is made here, so
// the rules run (and are fuzzed) without a dialog.
#include "clsFiltro.h"

#include "Condition.h"
#include "Decimal4.h"
#include "ServiceError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Message shown when a row's value cannot be written as a literal of its field's type; its two
// arguments are the value and the field's caption.
constexpr int MsgValorNoValido = 2334;

// estadoDe stores this under ClaveVersion in every state it writes; renglonesDe refuses a state
// that holds any other number there.
constexpr int VersionEstado = 1;
const QString ClaveVersion = QStringLiteral("clsFiltro");
const QString ClaveRenglones = QStringLiteral("renglones");

struct NombreOperador
{
    clsFiltro::Operador operador;
    const char* nombre; // in the form state and, for comparisons, in the condition
};

// The one table both ways between operators and their names: nombreDe and operadorDe each scan it,
// so each operator needs exactly one entry and no two names may be equal. Renaming an entry stops
// states written with the old name from being read.
constexpr NombreOperador Operadores[] = {
    {clsFiltro::Operador::Igual, "="},           {clsFiltro::Operador::Distinto, "<>"},
    {clsFiltro::Operador::Menor, "<"},           {clsFiltro::Operador::MenorIgual, "<="},
    {clsFiltro::Operador::Mayor, ">"},           {clsFiltro::Operador::MayorIgual, ">="},
    {clsFiltro::Operador::Contiene, "contiene"}, {clsFiltro::Operador::EmpiezaCon, "empieza"},
};

// Inverse of nombreDe by exact, case-sensitive match; an unknown name such as "CONTIENE" gives
// nullopt.
std::optional<clsFiltro::Operador> operadorDe(const QString& nombre)
{
    for (const NombreOperador& o : Operadores)
        if (nombre == QLatin1String(o.nombre)) return o.operador;
    return std::nullopt;
}

// The literal of a non-empty `valor` for a field of `type`; nullopt when the field cannot take it.
std::optional<QString> literalDe(ColumnType type, const QString& valor)
{
    // Examples: Integer "007" comes back as "7" through QString::number; Boolean "-1" gives TRUE
    // and "0" gives FALSE, and any other text is refused; a Date in YYYY-MM-DD comes back as
    // #YYYY-MM-DD#. A Bytes field takes no literal at all.
    switch (type) {
    case ColumnType::Text:
        return quoteLiteral(valor);
    case ColumnType::Integer: {
        bool ok = false;
        const qint64 n = valor.toLongLong(&ok);
        return ok ? std::optional<QString>(QString::number(n)) : std::nullopt;
    }
    case ColumnType::Decimal: {
        const auto d = Decimal4::parse(valor);
        return d ? std::optional<QString>(d->toPlainString()) : std::nullopt;
    }
    case ColumnType::Date: {
        // Exactly YYYY-MM-DD, as a condition writes dates: Qt's reader takes other separators too.
        const QDate d = QDate::fromString(valor, Qt::ISODate);
        // The round trip rejects any text the reader accepted but would write differently, so only
        // the exact YYYY-MM-DD form passes.
        return d.isValid() && d.toString(Qt::ISODate) == valor ? std::optional<QString>(u'#' + valor + u'#')
                                                               : std::nullopt;
    }
    case ColumnType::Boolean:
        if (valor == QLatin1String("-1")) return QStringLiteral("TRUE");
        if (valor == QLatin1String("0")) return QStringLiteral("FALSE");
        return std::nullopt;
    case ColumnType::Bytes:
        break;
    }
    return std::nullopt;
}

// The comparison of one row; empty when the row says nothing.
QString comparacionDe(const clsFiltro::Renglon& r, const clsFiltro::Campo& c)
{
    using Op = clsFiltro::Operador;
    const QString& f = c.field;
    if (r.valor.isEmpty()) return {}; // a row still being written, or cleared
    // No stored text holds a NUL, and a condition refuses one: say which value, as for any other.
    if (r.valor.contains(QChar(0))) throw ServiceError(MsgValorNoValido, {r.valor, c.caption});
    // LIKE values skip literalDe and are quoted as text, with % after them (and before them for
    // contiene). So O'BRIEN with contiene gives LIKE and the quoted literal of %O'BRIEN%.
    if (r.operador == Op::Contiene) return f + QStringLiteral(" LIKE ") + quoteLiteral(u'%' + r.valor + u'%');
    if (r.operador == Op::EmpiezaCon) return f + QStringLiteral(" LIKE ") + quoteLiteral(r.valor + u'%');
    const auto literal = literalDe(c.type, r.valor);
    if (!literal) throw ServiceError(MsgValorNoValido, {r.valor, c.caption});
    // A comparison is the field, the operator's table name and the literal. An unusable value
    // throws 2334 rather than being dropped, so the user learns which value is wrong.
    return f + u' ' + clsFiltro::nombreDe(r.operador) + u' ' + *literal;
}

} // namespace

QString clsFiltro::nombreDe(Operador op)
{
    for (const NombreOperador& o : Operadores)
        if (o.operador == op) return QString::fromLatin1(o.nombre);
    return {};
}

// The pointer points into `campos`; it stays valid only while that list lives unchanged.
const clsFiltro::Campo* clsFiltro::campoDe(const QList<Campo>& campos, const QString& field)
{
    for (const Campo& c : campos)
        if (c.field.compare(field, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// Booleans get only = and <>. Every other type gets the six comparisons, and texts add contiene
// and then empieza con at the end.
QList<clsFiltro::Operador> clsFiltro::operadoresDe(ColumnType type)
{
    if (type == ColumnType::Boolean) return {Operador::Igual, Operador::Distinto};
    QList<Operador> ops = {Operador::Igual,      Operador::Distinto, Operador::Menor,
                           Operador::MenorIgual, Operador::Mayor,    Operador::MayorIgual};
    if (type == ColumnType::Text) ops << Operador::Contiene << Operador::EmpiezaCon;
    return ops;
}

// Each row becomes an object with the keys o, campo, operador and valor. The operator is stored by
// its table name, not its enum number, so reordering the enum leaves stored states readable.
QString clsFiltro::estadoDe(const QList<Renglon>& renglones)
{
    QJsonArray filas;
    for (const Renglon& r : renglones)
        filas.append(QJsonObject{{QStringLiteral("o"), r.unionO},
                                 {QStringLiteral("campo"), r.field},
                                 {QStringLiteral("operador"), nombreDe(r.operador)},
                                 {QStringLiteral("valor"), r.valor}});
    const QJsonObject estado{{ClaveVersion, VersionEstado}, {ClaveRenglones, filas}};
    return QString::fromUtf8(QJsonDocument(estado).toJson(QJsonDocument::Compact));
}

std::optional<QList<clsFiltro::Renglon>> clsFiltro::renglonesDe(const QString& estado,
                                                                const QList<Campo>& campos)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(estado.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject raiz = doc.object();
    // toInt(-1) makes a missing or non-numeric version fail the same way a different number does.
    if (raiz.value(ClaveVersion).toInt(-1) != VersionEstado || !raiz.value(ClaveRenglones).isArray())
        return std::nullopt;
    QList<Renglon> renglones;
    for (const QJsonValue& v : raiz.value(ClaveRenglones).toArray()) {
        const QJsonObject o = v.toObject();
        const QJsonValue unionO = o.value(QStringLiteral("o"));
        const QJsonValue campo = o.value(QStringLiteral("campo"));
        const QJsonValue valor = o.value(QStringLiteral("valor"));
        // Each check rejects the whole state at the first bad row instead of skipping that row.
        if (!v.isObject() || !unionO.isBool() || !campo.isString() || !valor.isString()) return std::nullopt;
        const Campo* c = campoDe(campos, campo.toString());
        const auto op = operadorDe(o.value(QStringLiteral("operador")).toString());
        if (!c || !op || !operadoresDe(c->type).contains(*op)) return std::nullopt;
        // The field comes from `campos`, so a stored "unidad" comes back spelled as the list
        // spells it, "UNIDAD".
        Renglon r{unionO.toBool(), c->field, *op, valor.toString()};
        const bool comoTexto = *op == Operador::Contiene || *op == Operador::EmpiezaCon;
        if (r.valor.contains(QChar(0))) return std::nullopt;
        // An empty value passes as a row still being written. A LIKE value passes without a type
        // check, since comparacionDe quotes it as text.
        if (!r.valor.isEmpty() && !comoTexto && !literalDe(c->type, r.valor)) return std::nullopt;
        renglones.append(r);
    }
    // A state with no rows counts as no state at all.
    if (renglones.isEmpty()) return std::nullopt;
    return renglones;
}

QString clsFiltro::condicionDe(const QList<Renglon>& renglones, const QList<Campo>& campos)
{
    QString condicion;
    QString unionAnterior;
    for (const Renglon& r : renglones) {
        const Campo* c = campoDe(campos, r.field);
        // Rows with an unknown field or an empty value add nothing, so the joiner of the first row
        // that does add a comparison is never used.
        if (!c) continue; // a row without a field says nothing
        const QString parte = comparacionDe(r, *c);
        if (parte.isEmpty()) continue;
        if (condicion.isEmpty()) {
            condicion = parte;
            continue;
        }
        const QString une = r.unionO ? QStringLiteral("OR") : QStringLiteral("AND");
        // Left to right: a change of joiner closes what stands so far in parentheses.
        if (!unionAnterior.isEmpty() && une != unionAnterior) condicion = u'(' + condicion + u')';
        condicion += u' ' + une + u' ' + parte;
        unionAnterior = une;
    }
    return condicion;
}
