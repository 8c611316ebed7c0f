/*
 * Renders a condition as a SQL fragment with ? placeholders. Condition::toSql builds the plan with
 * a resolver that records each resolved SqlField in a list and uses its list position as the field
 * id. SqlWriter then walks the plan from node 0, appending SQL text and, in the same left-to-right
 * order, the parameter values, so the params line up with the placeholders. Text comparisons wrap
 * both sides in the database's fold function and force code-point order on PostgreSQL.
 */
#include "Condition.h"

#include "ConditionPlan.h"

namespace {

// Indexed by the CompareOp value, so the order must follow the enum. Each entry carries its own
// surrounding spaces.
const char* sqlOperator(CompareOp op)
{
    static const char* const texts[] = {" = ", " <> ", " < ", " > ", " <= ", " >= ", " LIKE "};
    return texts[int(op)];
}

// Only <, >, <= and >= depend on collation, so only these get byCodePoint().
bool isOrdering(CompareOp op)
{
    return op != CompareOp::Equal && op != CompareOp::NotEqual && op != CompareOp::Like;
}

class SqlWriter
{
public:
    SqlWriter(const std::vector<PlanNode>& plan, const std::vector<const SqlField*>& fields, Backend backend)
        : m_plan(plan), m_fields(fields), m_backend(backend)
    {
    }

    SqlFragment run()
    {
        if (!m_plan.empty()) write(0);
        return std::move(m_out);
    }

private:
    // Appends the SQL for plan node `index`, recursing into children; any parameter is appended
    // right after its ? is written.
    void write(int index)
    {
        const PlanNode& node = m_plan[size_t(index)];
        using K = PlanNode::Kind;
        switch (node.kind) {
        case K::And:
        case K::Or: {
            m_out.sql += u'(';
            bool first = true;
            for (int child : node.children) {
                if (!first)
                    m_out.sql += node.kind == K::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
                first = false;
                write(child);
            }
            m_out.sql += u')';
            return;
        }
        case K::Not:
            m_out.sql += QStringLiteral("NOT (");
            write(node.children.front());
            m_out.sql += u')';
            return;
        case K::Constant:
            // 1 = NULL evaluates to NULL in SQL, so an Unknown constant stays unknown inside AND,
            // OR and NOT.
            m_out.sql += node.truth == Truth::True    ? QStringLiteral("1 = 1")
                         : node.truth == Truth::False ? QStringLiteral("1 = 0")
                                                      : QStringLiteral("1 = NULL");
            return;
        case K::IsNull:
            m_out.sql += field(node) + QStringLiteral(" IS NULL");
            return;
        case K::IsNotNull:
            m_out.sql += field(node) + QStringLiteral(" IS NOT NULL");
            return;
        case K::Integer:
            m_out.sql += field(node) + QLatin1String(sqlOperator(node.op)) + u'?';
            m_out.params.append(Value(node.number));
            return;
        case K::Decimal:
            m_out.sql += field(node) + QLatin1String(sqlOperator(node.op)) + u'?';
            m_out.params.append(Value(Decimal4::fromRaw(node.number)));
            return;
        // Any non-zero value counts as true; a truth of False matches only 0.
        case K::IsTrue:
            m_out.sql +=
                field(node) + (node.truth == Truth::True ? QStringLiteral(" <> 0") : QStringLiteral(" = 0"));
            return;
        case K::Date:
            m_out.sql += field(node) + QLatin1String(sqlOperator(node.op)) + u'?';
            m_out.params.append(Value(node.date));
            return;
        case K::Text:
            m_out.sql +=
                folded(field(node)) + QLatin1String(sqlOperator(node.op)) + folded(QStringLiteral("?"));
            if (isOrdering(node.op)) m_out.sql += byCodePoint();
            m_out.params.append(Value(node.text));
            return;
        case K::Like: {
            // Our patterns have no escape character: backslashes stay literal.
            QString pattern = node.text;
            // Each backslash is doubled and declared as the ESCAPE character, while % and _ remain
            // wildcards.
            pattern.replace(u'\\', QStringLiteral("\\\\"));
            m_out.sql += folded(field(node)) + QStringLiteral(" LIKE ") + folded(QStringLiteral("?")) +
                         QStringLiteral(" ESCAPE '\\'");
            m_out.params.append(Value(pattern));
            return;
        }
        case K::KnownConstant:
            // Unknown on NULL like any comparison, otherwise the constant.
            m_out.sql += u'(' + field(node) +
                         (node.truth == Truth::True ? QStringLiteral(" = ") : QStringLiteral(" <> ")) +
                         field(node) + u')';
            return;
        // One side is multiplied when the types mix, e.g. (F * 10000) < G for an integer F against
        // a decimal G.
        case K::FieldsNumber:
            m_out.sql += scaled(field(node), node.scale) + QLatin1String(sqlOperator(node.op)) +
                         scaled(field2(node), node.scale2);
            return;
        case K::FieldsTruth:
            // Each side is reduced to a truth with <> 0 first, so 2 and -1 compare equal as both
            // true.
            m_out.sql += u'(' + field(node) + QStringLiteral(" <> 0)") + QLatin1String(sqlOperator(node.op)) +
                         u'(' + field2(node) + QStringLiteral(" <> 0)");
            return;
        case K::FieldsDate:
            m_out.sql += field(node) + QLatin1String(sqlOperator(node.op)) + field2(node);
            return;
        case K::FieldsText:
            m_out.sql += folded(field(node)) + QLatin1String(sqlOperator(node.op)) + folded(field2(node));
            if (isOrdering(node.op)) m_out.sql += byCodePoint();
            return;
        }
    }

    // Plan field ids are positions in the list that toSql's resolver fills.
    const QString& field(const PlanNode& node) const { return m_fields[size_t(node.field)]->expression; }
    const QString& field2(const PlanNode& node) const { return m_fields[size_t(node.field2)]->expression; }

    static QString folded(const QString& expression)
    {
        return Database::foldFunction() + u'(' + expression + u')';
    }

    // A scale of 1 leaves the expression bare, with no multiplication.
    static QString scaled(const QString& expression, qint64 scale)
    {
        return scale == 1 ? expression
                          : u'(' + expression + QStringLiteral(" * ") + QString::number(scale) + u')';
    }

    // Folded texts order by code point: SQLite's BINARY does so already, PostgreSQL needs the "C" collation.
    QString byCodePoint() const
    {
        return m_backend == Backend::PostgreSQL ? QStringLiteral(" COLLATE \"C\"") : QString();
    }

    const std::vector<PlanNode>& m_plan;
    const std::vector<const SqlField*>& m_fields;
    Backend m_backend;
    SqlFragment m_out;
};

} // namespace

// A condition with no tree gives an empty fragment.
SqlFragment Condition::toSql(const SqlFieldMap& allowed, Backend backend) const
{
    if (!m_nodes) return {};
    std::vector<const SqlField*> fields;
    // Each successful lookup appends, even for a name already seen, so every operand gets its own
    // id and the list may hold duplicates.
    const FieldResolver resolve = [&](QStringView name) -> std::optional<ResolvedField> {
        const SqlField* f = allowed.find(name);
        if (!f) return std::nullopt;
        fields.push_back(f);
        return ResolvedField{int(fields.size()) - 1, f->type};
    };
    const std::vector<PlanNode> plan = buildPlan(*m_nodes, resolve);
    SqlFragment out = SqlWriter(plan, fields, backend).run();
    // Lists each distinct field expression once, in first-use order.
    for (const SqlField* f : fields)
        if (!out.fields.contains(f->expression)) out.fields.append(f->expression);
    return out;
}

// Tells whether any read field expression uses `alias` as a qualifier: with alias "t", "t.price"
// and "max(t.x)" match, but "st.price" does not.
bool SqlFragment::reads(QStringView alias) const
{
    const auto isNamePart = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    for (const QString& expression : fields) {
        for (qsizetype at = expression.indexOf(alias); at >= 0; at = expression.indexOf(alias, at + 1)) {
            const qsizetype end = at + alias.size();
            // The alias must start the expression or follow a character that cannot be part of a
            // name, and it must be followed directly by a dot.
            if ((at == 0 || !isNamePart(expression.at(at - 1))) && end < expression.size() &&
                expression.at(end) == u'.')
                return true;
        }
    }
    return false;
}
