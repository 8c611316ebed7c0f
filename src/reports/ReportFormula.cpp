/*
 * Turns a formula text into a flat vector of nodes and walks that vector to get a Value.
 * FormulaParser reads the text by recursive descent, with one method per precedence level, and
 * appends each node after its children while noting page dependence. run() then moves the root to
 * index 0 and stores the shared vector in the ReportFormula. Evaluator recurses from node 0,
 * reading fields, parameters, other formulas and page numbers through the FormulaContext. A
 * failure in either stage travels as an EvalError and ends as the formula's error or a context
 * problem(), with the error mark printed in its place.
 */
#include "ReportFormula.h"

#include "Decimal4Checked.h"

#include <QDate>
#include <algorithm>
#include <stdexcept>

// One tree node; which fields matter depends on kind. Children are indices into the same vector
// and are smaller than the node's own index until run() swaps the root to 0.
struct ReportFormula::Node
{
    enum Kind : quint8
    {
        Literal,
        Field,
        Parameter,
        FormulaRef,
        PageNumber,
        TotalPageCount,
        CurrentDate,
        If,
        Or,
        And,
        Not,
        Compare,
        Add,
        Subtract,
        Join,
        Multiply,
        Divide,
        Negate,
        Call
    };
    Kind kind = Literal;
    QString op;    // Compare: "=", "<>" …; Call: the function name, lower case
    QString table; // Field
    QString name;  // Field, Parameter, FormulaRef
    Value value;   // Literal
    std::vector<int> children;
    int height = 1; // of the subtree: evaluation recurses this deep
};

namespace {

using Node = ReportFormula::Node;

// Thrown inside evaluation and caught at the top: the text goes to the context's problem().
struct EvalError : std::runtime_error
{
    explicit EvalError(const QString& text) : std::runtime_error(text.toStdString()), message(text) {}
    QString message;
};

// Thrown when a formula this one refers to has failed and was reported already.
struct AlreadyReported
{
};

// Counts parse-method nesting levels. Each parenthesis passes through nine of them (parseExpr down
// to parsePrimary), so roughly 22 nested parentheses reach the limit.
constexpr int MaxDepth = 200;
// A chain such as 1 + 1 + … parses in a loop but evaluates recursively, one level per operator.
constexpr int MaxHeight = 1000;

} // namespace

// Recursive descent over the text; builds the node vector bottom-up (children before parents, the root
// is moved to index 0 at the end).
class FormulaParser
{
public:
    explicit FormulaParser(const QString& text) : m_text(text) {}

    // Every EvalError thrown while parsing is caught here and kept as the formula's error, so
    // parse() never throws. Nodes are stored only when the whole text was consumed.
    ReportFormula run()
    {
        ReportFormula result;
        result.m_text = m_text;
        skipBlanks();
        // An all-blank text leaves m_nodes null, so isEmpty() is true and evaluation gives NULL.
        if (m_pos >= m_text.size()) return result; // empty formula
        try {
            const int root = parseExpr(0);
            skipBlanks();
            // Leftover text after a complete expression is an error, as in the second "= 3" of "1
            // = 2 = 3", because a comparison takes only one operator.
            if (m_pos < m_text.size()) fail(QStringLiteral("sobra texto"));
            auto nodes = std::make_shared<std::vector<Node>>(std::move(m_nodes));
            // Put the root first: evaluation starts at 0.
            std::swap((*nodes)[0], (*nodes)[root]);
            // The swap moved the old node 0 into the root's slot, so references to those two
            // indices are exchanged. Example: 1 + 2 parses as [1, 2, Add(0,1)] with root 2. After
            // the swap it is [Add(0,1), 2, 1], and the remap turns that into Add(2,1). When the
            // root is already 0, nothing changes.
            for (Node& n : *nodes)
                for (int& c : n.children)
                    c = c == root ? 0 : (c == 0 ? root : c);
            result.m_nodes = std::move(nodes);
            result.m_pageDependent = m_pageDependent;
        } catch (const EvalError& e) {
            result.m_error = e.message;
        }
        return result;
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        throw EvalError(QStringLiteral("posición %1: %2").arg(m_pos + 1).arg(what));
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // The next word (letters, digits, '_') without consuming it.
    QString peekWord()
    {
        skipBlanks();
        qsizetype end = m_pos;
        while (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_'))
            ++end;
        return m_text.mid(m_pos, end - m_pos);
    }

    // The whole next word is compared, so "orange" is not read as OR followed by "ange", while
    // "IF" matches "if".
    bool acceptKeyword(const char* keyword)
    {
        const QString word = peekWord();
        if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) != 0) return false;
        m_pos += word.size();
        return true;
    }

    bool acceptSymbol(QStringView symbol)
    {
        skipBlanks();
        if (QStringView(m_text).mid(m_pos).startsWith(symbol)) {
            m_pos += symbol.size();
            return true;
        }
        return false;
    }

    // Height is one more than the tallest child. This check bounds evaluation recursion, which
    // MaxDepth cannot do because loops such as parseSum's build deep left chains without deeper
    // calls. Example: in 1+1+1 the Add nodes get heights 2 and then 3, so the 1000th chained
    // operator fails.
    int add(Node node)
    {
        for (int child : node.children)
            node.height = std::max(node.height, m_nodes[size_t(child)].height + 1);
        if (node.height > MaxHeight) fail(QStringLiteral("la fórmula encadena demasiadas operaciones"));
        m_nodes.push_back(std::move(node));
        return int(m_nodes.size()) - 1;
    }

    int binary(Node::Kind kind, int left, int right, const QString& op = {})
    {
        Node n;
        n.kind = kind;
        n.op = op;
        n.children = {left, right};
        return add(std::move(n));
    }

    // Only parseExpr, parseNot and parseUnary call this; the levels between them still add one
    // each, so the count grows with nesting.
    void enter(int depth) const
    {
        if (depth > MaxDepth) throw EvalError(QStringLiteral("la fórmula anida demasiados niveles"));
    }

    int parseExpr(int depth)
    {
        enter(depth);
        // IF binds loosest, and THEN and ELSE take whole expressions, so "if a then 1 else 2 + 3"
        // gives 5 when a is false. An ELSE goes to the nearest IF, because the inner parseExpr
        // accepts it first.
        if (acceptKeyword("if")) {
            const int condition = parseExpr(depth + 1);
            if (!acceptKeyword("then")) fail(QStringLiteral("se esperaba THEN"));
            const int whenTrue = parseExpr(depth + 1);
            Node n;
            n.kind = Node::If;
            n.children = {condition, whenTrue};
            if (acceptKeyword("else")) n.children.push_back(parseExpr(depth + 1));
            return add(std::move(n));
        }
        return parseOr(depth + 1);
    }

    int parseOr(int depth)
    {
        int left = parseAnd(depth + 1);
        // Left-associative: a OR b OR c builds Or(Or(a,b),c).
        while (acceptKeyword("or"))
            left = binary(Node::Or, left, parseAnd(depth + 1));
        return left;
    }

    int parseAnd(int depth)
    {
        int left = parseNot(depth + 1);
        while (acceptKeyword("and"))
            left = binary(Node::And, left, parseNot(depth + 1));
        return left;
    }

    int parseNot(int depth)
    {
        enter(depth);
        // NOT may repeat, as in NOT NOT x. It binds looser than comparison, so NOT a = b negates
        // the whole comparison.
        if (acceptKeyword("not")) {
            Node n;
            n.kind = Node::Not;
            n.children = {parseNot(depth + 1)};
            return add(std::move(n));
        }
        return parseCompare(depth + 1);
    }

    int parseCompare(int depth)
    {
        const int left = parseSum(depth + 1);
        // Two-character operators are tried first so that "<=" is not read as "<" followed by "=".
        // At most one comparison is parsed here.
        static const QString ops[] = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                      QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">")};
        for (const QString& op : ops)
            if (acceptSymbol(op)) return binary(Node::Compare, left, parseSum(depth + 1), op);
        return left;
    }

    int parseSum(int depth)
    {
        int left = parseProduct(depth + 1);
        for (;;) {
            // The "-" here is binary subtraction; a minus on the right side, as in 1 - -2, is left
            // to parseUnary. "+" and "&" share this level, so both bind looser than * and /.
            if (acceptSymbol(u"+"))
                left = binary(Node::Add, left, parseProduct(depth + 1));
            else if (acceptSymbol(u"-"))
                left = binary(Node::Subtract, left, parseProduct(depth + 1));
            else if (acceptSymbol(u"&"))
                left = binary(Node::Join, left, parseProduct(depth + 1));
            else
                return left;
        }
    }

    int parseProduct(int depth)
    {
        int left = parseUnary(depth + 1);
        for (;;) {
            if (acceptSymbol(u"*"))
                left = binary(Node::Multiply, left, parseUnary(depth + 1));
            else if (acceptSymbol(u"/"))
                left = binary(Node::Divide, left, parseUnary(depth + 1));
            else
                return left;
        }
    }

    int parseUnary(int depth)
    {
        enter(depth);
        // Numbers are read without a sign, so -5 becomes Negate over the literal 5.
        if (acceptSymbol(u"-")) {
            Node n;
            n.kind = Node::Negate;
            n.children = {parseUnary(depth + 1)};
            return add(std::move(n));
        }
        return parsePrimary(depth + 1);
    }

    int literal(Value v)
    {
        Node n;
        n.kind = Node::Literal;
        n.value = std::move(v);
        return add(std::move(n));
    }

    int parsePrimary(int depth)
    {
        skipBlanks();
        if (m_pos >= m_text.size()) fail(QStringLiteral("falta un valor al final"));
        const QChar c = m_text[m_pos];
        if (c == u'\'' || c == u'"') return literal(Value(readQuoted(c)));
        // A number starts with a digit, or with a dot followed by a digit. Digits and dots are
        // taken together, so "1.2.3" reaches Decimal4::parse whole and is accepted only if that
        // accepts it.
        if (c.isDigit() || (c == u'.' && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isDigit())) {
            qsizetype end = m_pos;
            while (end < m_text.size() && (m_text[end].isDigit() || m_text[end] == u'.'))
                ++end;
            const auto number = Decimal4::parse(QStringView(m_text).mid(m_pos, end - m_pos));
            if (!number) fail(QStringLiteral("número no válido"));
            m_pos = end;
            return literal(Value(*number));
        }
        if (c == u'{') return parseBraced();
        // A parenthesis returns its inner node directly; grouping adds no node.
        if (c == u'(') {
            ++m_pos;
            const int inner = parseExpr(depth + 1);
            if (!acceptSymbol(u")")) fail(QStringLiteral("falta el paréntesis que cierra"));
            return inner;
        }
        const QString word = peekWord();
        if (word.isEmpty()) fail(QStringLiteral("carácter inesperado «%1»").arg(c));
        const QString lower = word.toLower();
        m_pos += word.size();
        if (lower == u"true") return literal(Value(true));
        if (lower == u"false") return literal(Value(false));
        Node n;
        // CurrentDate does not mark the formula page-dependent; only the two page counters do.
        if (lower == u"pagenumber" || lower == u"totalpagecount" || lower == u"currentdate") {
            n.kind = lower == u"pagenumber"       ? Node::PageNumber
                     : lower == u"totalpagecount" ? Node::TotalPageCount
                                                  : Node::CurrentDate;
            if (n.kind != Node::CurrentDate) m_pageDependent = true;
            return add(std::move(n));
        }
        static const QStringList functions = {QStringLiteral("totext"), QStringLiteral("trim"),
                                              QStringLiteral("upper"), QStringLiteral("lower"),
                                              QStringLiteral("len")};
        if (!functions.contains(lower)) fail(QStringLiteral("nombre desconocido «%1»").arg(word));
        if (!acceptSymbol(u"(")) fail(QStringLiteral("se esperaba «(» después de %1").arg(word));
        n.kind = Node::Call;
        n.op = lower;
        // An empty argument list passes here but fails the count check below. totext takes one or
        // two arguments, and every other function takes exactly one.
        if (!acceptSymbol(u")")) {
            do
                n.children.push_back(parseExpr(depth + 1));
            while (acceptSymbol(u","));
            if (!acceptSymbol(u")")) fail(QStringLiteral("falta el paréntesis que cierra"));
        }
        const qsizetype argc = qsizetype(n.children.size());
        if (argc < 1 || argc > (lower == u"totext" ? 2 : 1))
            fail(QStringLiteral("número de argumentos no válido para %1").arg(word));
        return add(std::move(n));
    }

    // The opening quote decides the closing one, so the other quote kind is plain text inside. A
    // doubled quote stands for one: 'it''s' reads as it's.
    QString readQuoted(QChar quote)
    {
        ++m_pos;
        QString out;
        for (;;) {
            if (m_pos >= m_text.size()) fail(QStringLiteral("texto sin comilla de cierre"));
            const QChar ch = m_text[m_pos++];
            if (ch == quote) {
                if (m_pos < m_text.size() && m_text[m_pos] == quote) {
                    out += quote;
                    ++m_pos;
                    continue;
                }
                return out;
            }
            out += ch;
        }
    }

    int parseBraced()
    {
        // The first closing brace ends the reference, so braces do not nest, and the contents are
        // trimmed before they are read.
        const qsizetype close = m_text.indexOf(u'}', m_pos);
        if (close < 0) fail(QStringLiteral("falta la llave que cierra"));
        const QString inside = m_text.mid(m_pos + 1, close - m_pos - 1).trimmed();
        Node n;
        if (inside.startsWith(u'?') || inside.startsWith(u'@')) {
            n.kind = inside.startsWith(u'?') ? Node::Parameter : Node::FormulaRef;
            n.name = inside.mid(1).trimmed();
            if (n.kind == Node::FormulaRef) m_pageDependent = true; // the other formula may be
        } else {
            // The first dot splits the table from the field, so {a.b.c} reads field "b.c" of table
            // a. A missing dot, or a dot at either end (as in {} or {a.}), is rejected.
            const qsizetype dot = inside.indexOf(u'.');
            if (dot <= 0 || dot == inside.size() - 1)
                fail(QStringLiteral("el campo debe escribirse {tabla.CAMPO}"));
            n.kind = Node::Field;
            n.table = inside.left(dot).trimmed();
            n.name = inside.mid(dot + 1).trimmed();
        }
        // The dot test already made field names non-empty; parameters and formula references need
        // a name after their sign, so {?} fails.
        if ((n.kind != Node::Field && n.name.isEmpty())) fail(QStringLiteral("falta el nombre entre llaves"));
        m_pos = close + 1;
        return add(std::move(n));
    }

    const QString& m_text;
    qsizetype m_pos = 0;
    std::vector<Node> m_nodes;
    bool m_pageDependent = false;
};

namespace {

// Booleans count as numbers here, so they compare, add and format as numbers.
bool isNumber(const Value& v)
{
    return v.kind() == Value::Kind::Integer || v.kind() == Value::Kind::Decimal ||
           v.kind() == Value::Kind::Boolean;
}

Decimal4 inRange(std::optional<Decimal4> result)
{
    if (!result) throw EvalError(QStringLiteral("el resultado está fuera de rango"));
    return *result;
}

// A number, or a text that reads as one; nullopt otherwise.
std::optional<Decimal4> numberOf(const Value& v)
{
    // Integers go through Decimal4Checked::fromInt, so an integer too large for Decimal4 becomes
    // an evaluation error instead of a wrong number.
    if (const qint64* i = v.get<qint64>()) return inRange(Decimal4Checked::fromInt(*i));
    if (isNumber(v)) return v.toDecimal();
    if (v.kind() == Value::Kind::Text) return Decimal4::parse(v.get<QString>()->trimmed());
    return std::nullopt;
}

// NULL counts as Decimal4(), so arithmetic on a missing value still proceeds. A text that does not
// read as a number produces an error naming the operator: "abc" - 1 reports that "-" needed a
// number and received «abc».
Decimal4 requireNumber(const Value& v, const char* what)
{
    if (v.isNull()) return Decimal4();
    const auto n = numberOf(v);
    if (!n)
        throw EvalError(
            QStringLiteral("%1 necesita un número y recibió «%2»").arg(QLatin1String(what), reportText(v)));
    return *n;
}

// -1, 0, 1, or nullopt when the two cannot be compared (NULL on either side).
std::optional<int> compare(const Value& a, const Value& b)
{
    // Any NULL side gives nullopt, which Compare turns into false for every operator, <> included.
    if (a.isNull() || b.isNull()) return std::nullopt;
    if (a.kind() == Value::Kind::Date && b.kind() == Value::Kind::Date) {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // When either side is a number, both must read as numbers for a numeric comparison, so 10 >
    // "9" compares 10 with 9. Otherwise the shown texts are compared exactly and case-sensitively,
    // so as texts "10" < "9".
    if (isNumber(a) || isNumber(b)) {
        const auto x = numberOf(a), y = numberOf(b);
        if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
    }
    const int c = reportText(a).compare(reportText(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A text is true when it is non-empty, so the texts "No" and "0" are both true; other kinds use
// Value::toBool.
bool truth(const Value& v)
{
    if (v.isNull()) return false;
    if (v.kind() == Value::Kind::Text) return !v.get<QString>()->isEmpty();
    return v.toBool();
}

// A negative count (what totext passes when no decimals are given) and non-numbers fall back to
// reportText; counts above 4 are clamped to 4.
QString toText(const Value& v, int decimals)
{
    if (decimals < 0 || !isNumber(v)) return reportText(v);
    return v.toDecimal().toString(qBound(0, decimals, 4));
}

class Evaluator
{
public:
    Evaluator(const std::vector<Node>& nodes, const FormulaContext& context)
        : m_nodes(nodes), m_context(context)
    {
    }

    // Recurses once per tree level, bounded by MaxHeight at parse time. Errors leave as
    // exceptions, which ReportFormula::evaluate catches.
    Value eval(int index) const
    {
        const Node& n = m_nodes[size_t(index)];
        switch (n.kind) {
        case Node::Literal:
            return n.value;
        case Node::Field: {
            auto v = m_context.field(n.table, n.name);
            // A missing table or field is an error, unlike a row out of range, which reads as
            // NULL.
            if (!v) throw EvalError(QStringLiteral("el campo {%1.%2} no existe").arg(n.table, n.name));
            return *v;
        }
        case Node::Parameter:
            return m_context.parameter(n.name);
        case Node::FormulaRef: {
            Value v = m_context.formula(n.name);
            // The referred formula has already told the context about its failure. AlreadyReported
            // makes this formula print the error mark too, without adding a second problem line.
            if (v.kind() == Value::Kind::Text && *v.get<QString>() == ReportFormula::errorMark())
                throw AlreadyReported();
            return v;
        }
        case Node::PageNumber:
            return Value(qint64(m_context.pageNumber()));
        case Node::TotalPageCount:
            return Value(qint64(m_context.totalPageCount()));
        case Node::CurrentDate:
            return Value(QDate::currentDate());
        case Node::If:
            // Only the chosen branch is evaluated, so an error in the other branch goes unnoticed.
            // With no ELSE, a false condition gives an empty text, not NULL.
            if (truth(eval(n.children[0]))) return eval(n.children[1]);
            return n.children.size() > 2 ? eval(n.children[2]) : Value(QString());
        case Node::Or:
            // The built-in || and && skip the right side once the left decides, so errors there do
            // not surface in that case.
            return Value(truth(eval(n.children[0])) || truth(eval(n.children[1])));
        case Node::And:
            return Value(truth(eval(n.children[0])) && truth(eval(n.children[1])));
        case Node::Not:
            return Value(!truth(eval(n.children[0])));
        case Node::Compare: {
            const auto c = compare(eval(n.children[0]), eval(n.children[1]));
            if (!c) return Value(false);
            if (n.op == u"=") return Value(*c == 0);
            if (n.op == u"<>") return Value(*c != 0);
            if (n.op == u"<") return Value(*c < 0);
            if (n.op == u">") return Value(*c > 0);
            if (n.op == u"<=") return Value(*c <= 0);
            return Value(*c >= 0);
        }
        case Node::Add: {
            const Value a = eval(n.children[0]), b = eval(n.children[1]);
            // A text or date on either side makes + join the shown texts, so a date joins as
            // dd/MM/yyyy. Only otherwise does it add numbers.
            if (a.kind() == Value::Kind::Text || b.kind() == Value::Kind::Text ||
                a.kind() == Value::Kind::Date || b.kind() == Value::Kind::Date)
                return Value(reportText(a) + reportText(b));
            return Value(inRange(Decimal4Checked::add(requireNumber(a, "+"), requireNumber(b, "+"))));
        }
        case Node::Join:
            return Value(reportText(eval(n.children[0])) + reportText(eval(n.children[1])));
        case Node::Subtract:
        case Node::Multiply:
        case Node::Divide: {
            const char* what = n.kind == Node::Subtract ? "-" : n.kind == Node::Multiply ? "*" : "/";
            const Decimal4 a = requireNumber(eval(n.children[0]), what);
            const Decimal4 b = requireNumber(eval(n.children[1]), what);
            if (n.kind == Node::Subtract) return Value(inRange(Decimal4Checked::subtract(a, b)));
            if (n.kind == Node::Multiply) return Value(inRange(Decimal4Checked::multiply(a, b)));
            // The zero divisor is checked before Decimal4Checked::divide, so it gets its own
            // message.
            if (b.isZero()) throw EvalError(QStringLiteral("división entre cero"));
            return Value(inRange(Decimal4Checked::divide(a, b)));
        }
        case Node::Negate:
            // Negation is subtraction from Decimal4(), so it shares subtraction's range check.
            return Value(
                inRange(Decimal4Checked::subtract(Decimal4(), requireNumber(eval(n.children[0]), "-"))));
        case Node::Call:
            return call(n);
        }
        return Value();
    }

private:
    // The first argument is always evaluated; the parser guaranteed there is at least one.
    Value call(const Node& n) const
    {
        const Value a = eval(n.children[0]);
        if (n.op == u"totext") {
            // Whole decimals, -1 (none asked) to 4: a huge count must not overflow the int.
            const qint64 decimals = n.children.size() > 1
                                        ? requireNumber(eval(n.children[1]), "totext").raw() / Decimal4::Scale
                                        : -1;
            // Integer division truncates toward zero, so 2.9 asks for 2 decimals and -0.5 for 0.
            // Counts of -1 or lower clamp to -1, which gives the reportText form.
            return Value(toText(a, int(std::clamp<qint64>(decimals, -1, 4))));
        }
        if (n.op == u"trim") return Value(reportText(a).trimmed());
        if (n.op == u"upper") return Value(reportText(a).toUpper());
        if (n.op == u"lower") return Value(reportText(a).toLower());
        // len counts the UTF-16 code units of the shown text, the size QString reports.
        return Value(qint64(reportText(a).size())); // len
    }

    const std::vector<Node>& m_nodes;
    const FormulaContext& m_context;
};

} // namespace

ReportFormula::ReportFormula() = default;

ReportFormula ReportFormula::parse(const QString& text)
{
    return FormulaParser(text).run();
}

// Only a formula that is exactly one field node qualifies: {dao.FECHA} gives "dao.FECHA", while
// {dao.FECHA} & '' gives empty.
QString ReportFormula::singleField() const
{
    if (!m_nodes || m_nodes->size() != 1 || (*m_nodes)[0].kind != Node::Field) return {};
    return (*m_nodes)[0].table + u'.' + (*m_nodes)[0].name;
}

Value ReportFormula::evaluate(const FormulaContext& context) const
{
    // An unparsable formula reports its parse error on every evaluation; ReportContext::problem
    // drops the repeats.
    if (!isValid()) {
        context.problem(m_text, m_error);
        return Value(errorMark());
    }
    // An empty formula evaluates to NULL without touching the context.
    if (!m_nodes) return Value();
    try {
        return Evaluator(*m_nodes, context).eval(0);
    } catch (const EvalError& e) {
        context.problem(m_text, e.message);
    } catch (const AlreadyReported&) {
    } catch (const std::exception& e) { // Decimal4 overflow and the like
        context.problem(m_text, QString::fromUtf8(e.what()));
    }
    return Value(errorMark());
}

QString ReportFormula::evaluateText(const FormulaContext& context) const
{
    return reportText(evaluate(context));
}

// Null and byte values show as empty text; decimals use toPlainString, and every other kind uses
// Value::toString.
QString reportText(const Value& value)
{
    switch (value.kind()) {
    case Value::Kind::Null:
        return {};
    case Value::Kind::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case Value::Kind::Boolean:
        return value.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    case Value::Kind::Decimal:
        return value.get<Decimal4>()->toPlainString();
    case Value::Kind::Bytes:
        return {};
    default:
        return value.toString();
    }
}
