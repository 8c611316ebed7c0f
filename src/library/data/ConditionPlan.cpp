/*
 * Turns a parsed condition tree into a flat list of typed plan nodes that both the SQL writer and
 * the in-memory matcher read. buildPlan hands the tree and a field resolver to a Planner, which
 * walks the tree recursively from node 0. Logical nodes recurse into their children. IS [NOT] NULL
 * and comparisons resolve their field operands through the resolver and convert each literal to
 * the field's type using scaleNumber, scaledComparison and the boolean, date and text rules.
 * Comparisons between two literals are settled here as a constant truth, and any operand that
 * cannot be resolved or converted ends planning through failCondition at that operand's position.
 */
#include "ConditionPlan.h"

#include "TextFold.h"

#include <limits>
#include <utility>

namespace {

// Units per whole number in a decimal field, matching the 4 decimals that numberLiteral and
// constant pass to scaleNumber.
constexpr qint64 DecimalScale = 10000;

// A number literal at a field's scale: floor and ceiling in the field's units (equal when exact).
struct Scaled
{
    // Largest unit not above the literal.
    qint64 floor;
    // Smallest unit not below the literal; it differs from floor only when digits were dropped,
    // e.g. 2.5 at zero decimals gives floor 2 and ceil 3.
    qint64 ceil;
    bool exact() const { return floor == ceil; }
};

// Parses "[+|-]digits[.digits]" (also ".5" and "7.") into units of 10^-decimals; nullopt when the text is
// not such a number. Out of range: `overflow` is set.
std::optional<Scaled> scaleNumber(QStringView text, int decimals, bool* overflow)
{
    *overflow = false;
    // Whitespace is trimmed only around the whole text, so "- 5" fails below because the space
    // after the sign is not a digit.
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+')) {
        negative = text[0] == u'-';
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.left(point);
    const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    // Rejects "", "+", "-" and ".", but accepts ".5" (empty whole part) and "7." (empty fraction).
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    for (QStringView part : {whole, fraction}) {
        for (QChar c : part) {
            if (c < u'0' || c > u'9') return std::nullopt;
        }
    }
    // The magnitude may reach 2^63 for a negative number: the smallest integer is a value like any other.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 units = 0;
    // Appends one digit to the magnitude, refusing it when units * 10 + digit would pass limit;
    // the test divides rather than multiplies so that the check itself cannot overflow quint64.
    auto push = [&](int digit) {
        if (units > (limit - quint64(digit)) / 10) {
            *overflow = true;
            return false;
        }
        units = units * 10 + digit;
        return true;
    };
    for (QChar c : whole) {
        if (!push(c.unicode() - u'0')) return std::nullopt;
    }
    bool remainder = false;
    // Fraction digits up to `decimals` become units; later digits are dropped, but any non-zero
    // one marks the value as lying between two units. At 0 decimals, "2.50" gives 2 units with
    // remainder set by the 5, while "2.00" stays exact.
    for (qsizetype i = 0; i < fraction.size(); ++i) {
        const int digit = fraction[i].unicode() - u'0';
        if (i < decimals) {
            if (!push(digit)) return std::nullopt;
        } else if (digit != 0) {
            remainder = true;
        }
    }
    // Pads a short fraction so the magnitude is always in whole units: "7.5" at 4 decimals pushes
    // 7, 5 and then three zeros, giving 75000.
    for (qsizetype i = fraction.size(); i < decimals; ++i) {
        if (!push(0)) return std::nullopt;
    }
    // `units` is the magnitude truncated toward zero; a fraction beyond the last unit has no unit past it.
    if (remainder && units == limit) {
        *overflow = true;
        return std::nullopt;
    }
    const qint64 value = negative ? qint64(0 - units) : qint64(units); // 0 - 2^63 wraps to the smallest
    // The rounding direction depends on the sign because units was truncated toward zero: "2.5"
    // gives (2, 3), while "-2.5" gives value -2 and so (-3, -2).
    if (!negative) return Scaled{value, remainder ? value + 1 : value};
    return Scaled{remainder ? value - 1 : value, value};
}

// Mirrors an operator so that its operands can trade sides: 5 < F becomes F > 5. Equal, NotEqual
// and Like pass through unchanged.
CompareOp swapped(CompareOp op)
{
    switch (op) {
    case CompareOp::Less:
        return CompareOp::Greater;
    case CompareOp::Greater:
        return CompareOp::Less;
    case CompareOp::LessEqual:
        return CompareOp::GreaterEqual;
    case CompareOp::GreaterEqual:
        return CompareOp::LessEqual;
    default:
        return op;
    }
}

// Operator text for error messages; the table is indexed by the CompareOp value, so its order must
// follow the enum's declaration order.
QString opText(CompareOp op)
{
    static const char* const texts[] = {"=", "<>", "<", ">", "<=", ">=", "LIKE"};
    return QString::fromLatin1(texts[int(op)]);
}

// Evaluates op using only == and <, so it serves std::pair, int and QDate alike in constant().
// Like leaves r false.
template <typename T> Truth compareWith(const T& a, const T& b, CompareOp op)
{
    bool r = false;
    switch (op) {
    case CompareOp::Equal:
        r = a == b;
        break;
    case CompareOp::NotEqual:
        r = !(a == b);
        break;
    case CompareOp::Less:
        r = a < b;
        break;
    case CompareOp::Greater:
        r = b < a;
        break;
    case CompareOp::LessEqual:
        r = !(b < a);
        break;
    case CompareOp::GreaterEqual:
        r = !(a < b);
        break;
    case CompareOp::Like:
        break;
    }
    return r ? Truth::True : Truth::False;
}

// Words a literal for error messages. A Field operand falls through to "NULL", so callers describe
// fields themselves, as mismatch does.
QString describeLiteral(const Operand& o)
{
    switch (o.kind) {
    case Operand::Kind::Number:
        return QStringLiteral("el número %1").arg(o.text);
    case Operand::Kind::Text:
        return QStringLiteral("el texto %1").arg(shortQuote(o.text));
    case Operand::Kind::Date:
        return QStringLiteral("la fecha %1").arg(o.date.toString(Qt::ISODate));
    case Operand::Kind::Boolean:
        return o.boolean ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return QStringLiteral("NULL");
    }
}

// Holds one buildPlan call's parse tree, resolver and growing plan. It keeps references to the
// tree and resolver, so it lives only as the temporary in buildPlan.
class Planner
{
public:
    Planner(const std::vector<Condition::Node>& nodes, const FieldResolver& resolve)
        : m_nodes(nodes), m_resolve(resolve)
    {
    }

    // Slot 0 is reserved before the recursion so that the root lands at index 0 while every other
    // node is appended as it finishes. An empty tree leaves the plan empty.
    std::vector<PlanNode> run()
    {
        if (!m_nodes.empty()) {
            m_plan.emplace_back();
            // The root is built into a local and moved in afterwards because add() grows m_plan
            // during the recursion, and growth can invalidate any reference to slot 0.
            PlanNode root = plan(0);
            m_plan[0] = std::move(root);
        }
        return std::move(m_plan);
    }

private:
    int add(PlanNode node)
    {
        m_plan.push_back(std::move(node));
        return int(m_plan.size()) - 1;
    }

    // Converts the parse node at `index` into a plan node and returns it without storing it.
    // Children are planned depth first and appended, so a child's own children sit at lower plan
    // indices than the child, and all of them sit above 0.
    PlanNode plan(int index)
    {
        const Condition::Node& node = m_nodes[size_t(index)];
        PlanNode out;
        switch (node.kind) {
        case Condition::Node::Kind::And:
        case Condition::Node::Kind::Or:
        case Condition::Node::Kind::Not:
            out.kind = node.kind == Condition::Node::Kind::And  ? PlanNode::Kind::And
                       : node.kind == Condition::Node::Kind::Or ? PlanNode::Kind::Or
                                                                : PlanNode::Kind::Not;
            // The stored indices are positions in m_plan, not in the parse tree.
            for (int child : node.children)
                out.children.push_back(add(plan(child)));
            return out;
        case Condition::Node::Kind::IsNull:
        case Condition::Node::Kind::IsNotNull: {
            const bool wantNull = node.kind == Condition::Node::Kind::IsNull;
            // IS NULL on a literal is decided now: NULL IS NULL gives True and 5 IS NULL gives
            // False, with the node keeping its default Constant kind.
            if (node.left.kind != Operand::Kind::Field) {
                const bool isNull = node.left.kind == Operand::Kind::Null;
                out.truth = isNull == wantNull ? Truth::True : Truth::False;
                return out;
            }
            const ResolvedField f = field(node.left);
            out.kind = wantNull ? PlanNode::Kind::IsNull : PlanNode::Kind::IsNotNull;
            out.field = f.id;
            out.type = f.type;
            return out;
        }
        case Condition::Node::Kind::Compare:
            return compare(node);
        }
        // Reached only for a kind not handled above, which yields a default Constant whose truth
        // is Unknown.
        return out;
    }

    // Resolves a field operand. When the full name is unknown, it retries with everything after
    // the first dot, so "t.price" can match "price". A name that is still unresolved ends planning
    // with an error at the operand, so the dereference below runs only on success.
    ResolvedField field(const Operand& o)
    {
        std::optional<ResolvedField> f = m_resolve(o.text);
        if (!f) {
            const qsizetype dot = o.text.indexOf(u'.');
            if (dot >= 0) f = m_resolve(QStringView(o.text).mid(dot + 1));
        }
        if (!f) failCondition(o.position, QStringLiteral("el campo %1 no existe").arg(shortQuote(o.text)));
        return *f;
    }

    // The error is placed at the other operand, the one that could not be brought to the field's
    // type.
    [[noreturn]] void mismatch(const Operand& fieldOperand, ColumnType type, const Operand& other)
    {
        const QString otherText = other.kind == Operand::Kind::Field
                                      ? QStringLiteral("el campo %1").arg(shortQuote(other.text))
                                      : describeLiteral(other);
        failCondition(other.position,
                      QStringLiteral("no se puede comparar el campo %1 (%2) con %3")
                          .arg(shortQuote(fieldOperand.text), columnTypeName(type), otherText));
    }

    PlanNode compare(const Condition::Node& node)
    {
        Operand left = node.left;
        Operand right = node.right;
        CompareOp op = node.op;
        // LIKE is handled before the swap because it accepts a field only on the left; swapping
        // would let 'a' LIKE F pass as F LIKE 'a'.
        if (op == CompareOp::Like) return like(left, right);
        // The swap happens only for a literal against a field; two fields keep their order.
        if (left.kind != Operand::Kind::Field && right.kind == Operand::Kind::Field) {
            std::swap(left, right);
            op = swapped(op);
        }
        PlanNode out;
        out.op = op;
        // Here neither side is a field, because a field on the right would have been swapped to
        // the left.
        if (left.kind != Operand::Kind::Field) {
            out.truth = constant(left, right, op);
            return out;
        }
        const ResolvedField f = field(left);
        out.field = f.id;
        out.type = f.type;
        if (right.kind == Operand::Kind::Field) return fields(out, left, f, right);
        // A comparison with NULL is planned as a constant Unknown for every row, except on a Bytes
        // field, where it is a mismatch.
        if (right.kind == Operand::Kind::Null) {
            if (f.type == ColumnType::Bytes) mismatch(left, f.type, right);
            out.kind = PlanNode::Kind::Constant;
            out.truth = Truth::Unknown;
            return out;
        }
        switch (f.type) {
        case ColumnType::Integer:
        case ColumnType::Decimal:
            return numberLiteral(out, left, f.type, right);
        case ColumnType::Boolean:
            return booleanLiteral(out, left, right);
        case ColumnType::Date:
            if (right.kind == Operand::Kind::Text) {
                // A text literal must parse as an ISO date after trimming, or it is a mismatch.
                right.date = QDate::fromString(right.text.trimmed(), Qt::ISODate);
                if (!right.date.isValid()) mismatch(left, f.type, right);
            } else if (right.kind != Operand::Kind::Date) {
                mismatch(left, f.type, right);
            }
            out.kind = PlanNode::Kind::Date;
            out.date = right.date;
            return out;
        case ColumnType::Text:
            out.kind = PlanNode::Kind::Text;
            // A number is kept as written, so a Text field compared with 1.50 is compared with the
            // text "1.50", not "1.5".
            if (right.kind == Operand::Kind::Text || right.kind == Operand::Kind::Number)
                out.text = right.text;
            else if (right.kind == Operand::Kind::Date)
                out.text = right.date.toString(Qt::ISODate);
            else
                mismatch(left, f.type, right);
            return out;
        case ColumnType::Bytes:
            break;
        }
        // Bytes fields reach this point; mismatch does not return, so no value follows it.
        mismatch(left, f.type, right);
    }

    // Boolean literals count as -1 or 0 whole units, which is -10000 or 0 for a decimal field.
    // Numbers and texts go through scaleNumber, so '12.5' is accepted on a numeric field. A date,
    // or a text that is not a number, is a mismatch, and an out-of-range number reports its own
    // error.
    PlanNode numberLiteral(PlanNode out, const Operand& left, ColumnType type, const Operand& right)
    {
        const int decimals = type == ColumnType::Decimal ? 4 : 0;
        std::optional<Scaled> scaled;
        if (right.kind == Operand::Kind::Boolean) {
            const qint64 v = right.boolean ? -1 : 0;
            scaled = Scaled{v * (decimals ? DecimalScale : 1), v * (decimals ? DecimalScale : 1)};
        } else if (right.kind == Operand::Kind::Number || right.kind == Operand::Kind::Text) {
            bool overflow = false;
            scaled = scaleNumber(right.text, decimals, &overflow);
            if (overflow) failCondition(right.position, QStringLiteral("el número está fuera de rango"));
        }
        if (!scaled) mismatch(left, type, right);
        out.kind = type == ColumnType::Decimal ? PlanNode::Kind::Decimal : PlanNode::Kind::Integer;
        return scaledComparison(out, *scaled);
    }

    // For an integer field, F < 2.5 becomes F <= 2, F >= 2.5 becomes F >= 3, and F = 2.5 becomes a
    // KnownConstant of False.
    static PlanNode scaledComparison(PlanNode out, Scaled scaled)
    {
        if (scaled.exact()) {
            out.number = scaled.floor;
            return out;
        }
        // Between two units: no value equals it, and an order bound moves to the unit on its side.
        switch (out.op) {
        case CompareOp::Equal:
        case CompareOp::NotEqual:
            // KnownConstant rather than Constant, so rows where the field is NULL stay unknown.
            out.kind = PlanNode::Kind::KnownConstant;
            out.truth = out.op == CompareOp::Equal ? Truth::False : Truth::True;
            break;
        case CompareOp::Less:
        case CompareOp::LessEqual:
            out.op = CompareOp::LessEqual;
            out.number = scaled.floor;
            break;
        case CompareOp::Greater:
        case CompareOp::GreaterEqual:
            out.op = CompareOp::GreaterEqual;
            out.number = scaled.ceil;
            break;
        case CompareOp::Like:
            break;
        }
        return out;
    }

    // Equality becomes an IsTrue node whose truth is the field value that matches, so both F <>
    // TRUE and F = FALSE give truth False. Ordering instead treats the field as an integer of -1
    // or 0.
    PlanNode booleanLiteral(PlanNode out, const Operand& left, const Operand& right)
    {
        if (out.op != CompareOp::Equal && out.op != CompareOp::NotEqual) {
            // Ordering compares the boolean as -1 / 0.
            if (right.kind == Operand::Kind::Date) mismatch(left, ColumnType::Boolean, right);
            if (right.kind == Operand::Kind::Boolean) {
                out.kind = PlanNode::Kind::Integer;
                return scaledComparison(out, Scaled{right.boolean ? -1 : 0, right.boolean ? -1 : 0});
            }
            return numberLiteral(out, left, ColumnType::Integer, right);
        }
        bool truth = false;
        if (right.kind == Operand::Kind::Boolean) {
            truth = right.boolean;
        } else if (right.kind == Operand::Kind::Number || right.kind == Operand::Kind::Text) {
            // Texts and numbers go through Value's coercion to Boolean; a failed or null result is
            // a mismatch.
            const std::optional<Value> v = Value(right.text).coerced(ColumnType::Boolean);
            if (!v || v->isNull()) mismatch(left, ColumnType::Boolean, right);
            truth = v->toBool();
        } else {
            mismatch(left, ColumnType::Boolean, right);
        }
        out.kind = PlanNode::Kind::IsTrue;
        // Folds the operator into the truth: a match with = keeps the literal's value, and <>
        // inverts it.
        out.truth = (truth == (out.op == CompareOp::Equal)) ? Truth::True : Truth::False;
        out.op = CompareOp::Equal;
        return out;
    }

    // LIKE requires a text field on the left. A NULL pattern returns the default Constant node,
    // whose truth is Unknown. Numbers are accepted as patterns in their written form, and each *
    // is rewritten to %.
    PlanNode like(const Operand& left, const Operand& right)
    {
        if (left.kind != Operand::Kind::Field)
            failCondition(left.position, QStringLiteral("LIKE necesita un campo a su izquierda"));
        const ResolvedField f = field(left);
        if (f.type != ColumnType::Text)
            failCondition(left.position, QStringLiteral("LIKE solo se aplica a campos de texto y %1 es %2")
                                             .arg(shortQuote(left.text), columnTypeName(f.type)));
        PlanNode out;
        out.op = CompareOp::Like;
        if (right.kind == Operand::Kind::Null) return out; // unknown
        if (right.kind != Operand::Kind::Text && right.kind != Operand::Kind::Number)
            failCondition(right.position, QStringLiteral("el patrón de LIKE debe ser un texto"));
        out.kind = PlanNode::Kind::Like;
        out.field = f.id;
        out.type = f.type;
        out.text = right.text;
        out.text.replace(u'*', u'%');
        return out;
    }

    // Booleans count as numeric here, so two boolean fields compare as truths for = and <> but as
    // numbers for ordering. In a mixed pair, only the side that is not decimal is scaled: an
    // Integer a with a Decimal b gives scale 10000 and scale2 1, while same-type pairs keep 1 and
    // 1. Any other pair is a mismatch.
    PlanNode fields(PlanNode out, const Operand& left, ResolvedField a, const Operand& right)
    {
        const ResolvedField b = field(right);
        out.field2 = b.id;
        out.type2 = b.type;
        auto numeric = [](ColumnType t) {
            return t == ColumnType::Integer || t == ColumnType::Decimal || t == ColumnType::Boolean;
        };
        if (a.type == ColumnType::Boolean && b.type == ColumnType::Boolean &&
            (out.op == CompareOp::Equal || out.op == CompareOp::NotEqual)) {
            out.kind = PlanNode::Kind::FieldsTruth;
        } else if (numeric(a.type) && numeric(b.type)) {
            out.kind = PlanNode::Kind::FieldsNumber;
            out.scale = a.type == ColumnType::Decimal || b.type != ColumnType::Decimal ? 1 : DecimalScale;
            out.scale2 = b.type == ColumnType::Decimal || a.type != ColumnType::Decimal ? 1 : DecimalScale;
        } else if (a.type == b.type && a.type == ColumnType::Date) {
            out.kind = PlanNode::Kind::FieldsDate;
        } else if (a.type == b.type && a.type == ColumnType::Text) {
            out.kind = PlanNode::Kind::FieldsText;
        } else {
            mismatch(left, a.type, right);
        }
        return out;
    }

    // Two literals: numbers (and booleans as -1 / 0), texts, or dates.
    Truth constant(const Operand& a, const Operand& b, CompareOp op)
    {
        using K = Operand::Kind;
        // NULL on either side gives Unknown before any type check, so both NULL = 'x' and NULL < 5
        // are accepted.
        if (a.kind == K::Null || b.kind == K::Null) return Truth::Unknown;
        // Numbers are scaled to four decimals so that 2 and 2.0000 compare equal, and TRUE becomes
        // -1 at that scale. Texts and dates yield nullopt, so a number is never compared with a
        // text here.
        auto asNumber = [](const Operand& o) -> std::optional<Scaled> {
            if (o.kind == K::Boolean)
                return Scaled{o.boolean ? -DecimalScale : 0, o.boolean ? -DecimalScale : 0};
            if (o.kind != K::Number) return std::nullopt;
            bool overflow = false;
            auto s = scaleNumber(o.text, 4, &overflow);
            if (overflow) failCondition(o.position, QStringLiteral("el número está fuera de rango"));
            return s;
        };
        const auto x = asNumber(a);
        const auto y = asNumber(b);
        if (x && y) {
            // (floor, ceil) orders numbers that lie between two units after the unit below them.
            return compareWith(std::pair(x->floor, x->ceil), std::pair(y->floor, y->ceil), op);
        }
        // Both texts are folded and then ordered by code point, and compareCodePoints' sign is
        // compared against 0 with op.
        if (a.kind == K::Text && b.kind == K::Text) {
            const int c = compareCodePoints(foldText(a.text), foldText(b.text));
            return compareWith(c, 0, op);
        }
        if (a.kind == K::Date && b.kind == K::Date) return compareWith(a.date, b.date, op);
        // Literals of different kinds, such as a date against a number, end in an error naming
        // both literals and the operator.
        failCondition(b.position, QStringLiteral("no se puede comparar %1 con %2 (%3)")
                                      .arg(describeLiteral(a), describeLiteral(b), opText(op)));
    }

    const std::vector<Condition::Node>& m_nodes;
    const FieldResolver& m_resolve;
    // The output plan, with the root at index 0 once run() finishes.
    std::vector<PlanNode> m_plan;
};

} // namespace

// Uses a fresh Planner on each call, so every plan starts empty.
std::vector<PlanNode> buildPlan(const std::vector<Condition::Node>& nodes, const FieldResolver& resolve)
{
    return Planner(nodes, resolve).run();
}
