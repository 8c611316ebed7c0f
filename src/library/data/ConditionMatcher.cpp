/*
 * Evaluates a parsed Condition against record set rows. compile resolves field names to column
 * indices by case-insensitive name, taking the first match, and hands them to buildPlan. It copies
 * each plan node into an Op, folding text literals once and sorting LIKE patterns into shapes that
 * allow a plain equality, prefix, suffix or contains test. matches walks the ops from op 0 with
 * SQL's three-valued logic. Text values from the row are folded into the m_fold buffers, which are
 * reused from row to row.
 */
#include "Condition.h"

#include "ConditionPlan.h"
#include "TextFold.h"

namespace {

enum class LikeShape : quint8
{
    Exact,
    Prefix,
    Suffix,
    Contains,
    General
};

// LIKE over folded texts, by code point: % any run, _ one code point. Greedy with a single backtrack
// point, so it runs in O(text × pattern) at worst and never recurses.
bool likeMatch(QStringView text, QStringView pattern)
{
    const qsizetype n = text.size();
    const qsizetype m = pattern.size();
    // Moves past a whole surrogate pair, so _ and % count code points; a literal pattern character
    // still compares one UTF-16 unit.
    auto step = [&](qsizetype i) {
        return i + 1 < n && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() ? i + 2 : i + 1;
    };
    qsizetype i = 0, p = 0, star = -1, mark = 0;
    while (i < n) {
        if (p < m && pattern[p] == u'_') {
            i = step(i);
            ++p;
        } else if (p < m && pattern[p] == u'%') {
            star = p++;
            mark = i;
        } else if (p < m && pattern[p] == text[i]) {
            ++i;
            ++p;
        } else if (star >= 0) {
            p = star + 1;
            mark = step(mark);
            i = mark;
        } else {
            return false;
        }
    }
    // Trailing % signs match the empty rest of the text.
    while (p < m && pattern[p] == u'%')
        ++p;
    return p == m;
}

Truth truthOf(bool b)
{
    return b ? Truth::True : Truth::False;
}

// Uses only == and <, which lets the same code serve integers, dates and pairs. LIKE gives Unknown
// here.
template <typename T> Truth compareValues(const T& a, const T& b, CompareOp op)
{
    switch (op) {
    case CompareOp::Equal:
        return truthOf(a == b);
    case CompareOp::NotEqual:
        return truthOf(!(a == b));
    case CompareOp::Less:
        return truthOf(a < b);
    case CompareOp::Greater:
        return truthOf(b < a);
    case CompareOp::LessEqual:
        return truthOf(!(b < a));
    case CompareOp::GreaterEqual:
        return truthOf(!(a < b));
    case CompareOp::Like:
        break;
    }
    return Truth::Unknown;
}

// A number field's value in its own units: integers as they are, booleans -1 / 0, decimals raw.
qint64 unitsOf(const Value& v, ColumnType type)
{
    switch (type) {
    case ColumnType::Decimal:
        // The typed get avoids a conversion when the value already holds the field's own type.
        if (const Decimal4* d = v.get<Decimal4>()) return d->raw();
        return v.toDecimal().raw();
    case ColumnType::Boolean:
        if (const bool* b = v.get<bool>()) return *b ? -1 : 0;
        return v.toBool() ? -1 : 0;
    default:
        if (const qint64* i = v.get<qint64>()) return *i;
        return v.toInt64();
    }
}

// a * scaleA against b * scaleB where one scale is 1, without overflow.
Truth compareScaled(qint64 a, qint64 scaleA, qint64 b, qint64 scaleB, CompareOp op)
{
    if (scaleA == scaleB) return compareValues(a, b, op);
    // Swaps the sides so that scaleA is the one that is not 1, mirroring each ordering operator.
    if (scaleA == 1)
        return compareScaled(b, scaleB, a, scaleA,
                             op == CompareOp::Less           ? CompareOp::Greater
                             : op == CompareOp::Greater      ? CompareOp::Less
                             : op == CompareOp::LessEqual    ? CompareOp::GreaterEqual
                             : op == CompareOp::GreaterEqual ? CompareOp::LessEqual
                                                             : op);
    // a * scaleA against b: split b into whole units of scaleA and a non-negative remainder.
    qint64 whole = b / scaleA;
    qint64 rest = b % scaleA;
    // C++ division truncates toward zero, so a negative remainder is moved into [0, scaleA). With
    // scaleA 100 and b -250, -2 and -50 become -3 and 50.
    if (rest < 0) {
        --whole;
        rest += scaleA;
    }
    // Pairs compare lexicographically, which is the order of a*scaleA against whole*scaleA+rest:
    // with a -3 the pair (-3,0) is less than (-3,50), as -300 is less than -250.
    return compareValues(std::pair<qint64, qint64>(a, 0), std::pair<qint64, qint64>(whole, rest), op);
}

} // namespace

// Adds to PlanNode the folded data that compile computes once, so evaluation does no folding of
// literals.
struct ConditionMatcher::Op : PlanNode
{
    std::u16string folded; // Text: the folded literal; Like: the folded pattern, or its literal part
    LikeShape shape = LikeShape::General;
};

ConditionMatcher::ConditionMatcher() = default;
ConditionMatcher::ConditionMatcher(const ConditionMatcher&) = default;
ConditionMatcher& ConditionMatcher::operator=(const ConditionMatcher&) = default;
ConditionMatcher::ConditionMatcher(ConditionMatcher&&) noexcept = default;
ConditionMatcher& ConditionMatcher::operator=(ConditionMatcher&&) noexcept = default;
ConditionMatcher::~ConditionMatcher() = default;

ConditionMatcher Condition::compile(const QList<Column>& columns) const
{
    ConditionMatcher matcher;
    if (!m_nodes) return matcher;
    // The first column whose name equals the given one without regard to case wins.
    const FieldResolver resolve = [&columns](QStringView name) -> std::optional<ResolvedField> {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (name.compare(columns[i].name, Qt::CaseInsensitive) == 0)
                return ResolvedField{int(i), columns[i].type};
        }
        return std::nullopt;
    };
    std::vector<PlanNode> plan = buildPlan(*m_nodes, resolve);
    matcher.m_ops.reserve(plan.size());
    // Ops are pushed in plan order, so child indices from the plan stay valid in m_ops.
    for (PlanNode& node : plan) {
        ConditionMatcher::Op op;
        static_cast<PlanNode&>(op) = std::move(node);
        if (op.kind == PlanNode::Kind::Text) {
            foldInto(op.text, op.folded);
        } else if (op.kind == PlanNode::Kind::Like) {
            // "%abc%" becomes Contains "abc", "ab%" becomes Prefix "ab", and "a_c%" stays General
            // with the whole pattern. A pattern of only % signs gives Contains "", which matches
            // every non-NULL text.
            const QString pattern = foldText(op.text);
            QStringView core(pattern);
            const bool leading = core.startsWith(u'%');
            while (core.startsWith(u'%'))
                core = core.mid(1);
            const bool trailing = core.endsWith(u'%');
            while (core.endsWith(u'%'))
                core.chop(1);
            // Only % signs at the outer ends can become a prefix, suffix or contains test; any
            // wildcard inside needs likeMatch.
            if (core.contains(u'%') || core.contains(u'_')) {
                op.shape = LikeShape::General;
                op.folded = std::u16string(reinterpret_cast<const char16_t*>(pattern.utf16()),
                                           size_t(pattern.size()));
            } else {
                op.shape = leading && trailing ? LikeShape::Contains
                           : leading           ? LikeShape::Suffix
                           : trailing          ? LikeShape::Prefix
                                               : LikeShape::Exact;
                op.folded = std::u16string(core.utf16(), size_t(core.size()));
            }
        }
        matcher.m_ops.push_back(std::move(op));
    }
    return matcher;
}

bool ConditionMatcher::matches(const Value* row) const
{
    // No ops means the empty condition; Unknown selects no row, just as False does.
    return m_ops.empty() || evaluate(0, row) == int(Truth::True);
}

// Folds a text field's value into m_fold[buffer]; false for NULL.
bool ConditionMatcher::textOf(const Value& v, int buffer) const
{
    // The buffer is overwritten on each call; a non-text value is folded from its toString form.
    if (v.isNull()) return false;
    if (const QString* s = v.get<QString>())
        foldInto(*s, m_fold[buffer]);
    else
        foldInto(v.toString(), m_fold[buffer]);
    return true;
}

// Kinds fall into three groups: those needing no field value, those reading op.field (a NULL there
// gives Unknown), and those that also read op.field2.
int ConditionMatcher::evaluate(int index, const Value* row) const
{
    const Op& op = m_ops[size_t(index)];
    using K = PlanNode::Kind;
    switch (op.kind) {
    // False ends the loop at once; otherwise any Unknown child makes the result Unknown, so "a=1
    // AND b=NULL" is Unknown when a is 1.
    case K::And: {
        Truth result = Truth::True;
        for (int child : op.children) {
            const Truth t = Truth(evaluate(child, row));
            if (t == Truth::False) return int(Truth::False);
            if (t == Truth::Unknown) result = Truth::Unknown;
        }
        return int(result);
    }
    case K::Or: {
        Truth result = Truth::False;
        for (int child : op.children) {
            const Truth t = Truth(evaluate(child, row));
            if (t == Truth::True) return int(Truth::True);
            if (t == Truth::Unknown) result = Truth::Unknown;
        }
        return int(result);
    }
    // NOT of Unknown stays Unknown.
    case K::Not: {
        const Truth t = Truth(evaluate(op.children.front(), row));
        return int(t == Truth::Unknown ? t : truthOf(t == Truth::False));
    }
    case K::Constant:
        return int(op.truth);
    // Both NULL tests come before the NULL check below, since they are the only tests that read a
    // NULL as known.
    case K::IsNull:
        return int(truthOf(row[op.field].isNull()));
    case K::IsNotNull:
        return int(truthOf(!row[op.field].isNull()));
    default:
        break;
    }

    const Value& v = row[op.field];
    // Any comparison with a NULL field value is Unknown.
    if (v.isNull()) return int(Truth::Unknown);
    switch (op.kind) {
    case K::Integer:
    case K::Decimal:
        // The literal op.number is compared in the field's own units as unitsOf gives them.
        return int(compareValues(unitsOf(v, op.type), op.number, op.op));
    case K::IsTrue:
        return int(truthOf(v.toBool() == (op.truth == Truth::True)));
    case K::Date: {
        const QDate* d = v.get<QDate>();
        return int(compareValues(d ? *d : v.toDate(), op.date, op.op));
    }
    case K::Text:
        textOf(v, 0);
        // The sign of compareCodePoints is compared with 0, so Less holds exactly when the folded
        // value sorts before the folded literal.
        return int(compareValues(compareCodePoints(m_fold[0], op.folded), 0, op.op));
    case K::Like: {
        textOf(v, 0);
        const QStringView text(m_fold[0]);
        const QStringView needle(op.folded);
        switch (op.shape) {
        case LikeShape::Exact:
            return int(truthOf(text == needle));
        case LikeShape::Prefix:
            return int(truthOf(text.startsWith(needle)));
        case LikeShape::Suffix:
            return int(truthOf(text.endsWith(needle)));
        case LikeShape::Contains:
            return int(truthOf(text.contains(needle)));
        case LikeShape::General:
            return int(truthOf(likeMatch(text, needle)));
        }
        return int(Truth::Unknown);
    }
    // Reached only after the NULL check, so a NULL field still gives Unknown rather than the fixed
    // truth.
    case K::KnownConstant:
        return int(op.truth);
    default:
        break;
    }

    // A comparison between two fields is Unknown when either one is NULL.
    const Value& w = row[op.field2];
    if (w.isNull()) return int(Truth::Unknown);
    switch (op.kind) {
    case K::FieldsNumber:
        // Fields with different scales go through compareScaled, which compares them without
        // multiplying, so no overflow occurs.
        return int(compareScaled(unitsOf(v, op.type), op.scale, unitsOf(w, op.type2), op.scale2, op.op));
    case K::FieldsTruth:
        return int(compareValues(v.toBool(), w.toBool(), op.op));
    case K::FieldsDate:
        return int(compareValues(v.toDate(), w.toDate(), op.op));
    case K::FieldsText:
        textOf(v, 0);
        // The second field uses buffer 1 so it does not overwrite the first field's folded text.
        textOf(w, 1);
        return int(compareValues(compareCodePoints(m_fold[0], m_fold[1]), 0, op.op));
    default:
        break;
    }
    // Any kind not handled above counts as Unknown.
    return int(Truth::Unknown);
}
