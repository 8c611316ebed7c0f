/*
 * Turns condition text into a flat vector of Condition::Node. Lexer cuts the text into tokens,
 * each with its 1-based position, and Parser pulls one token at a time. Parser builds nodes by
 * recursive descent, with OR over AND over factors, and children name other nodes by their index
 * in the vector. Every failure goes through failCondition, which throws ServiceError carrying the
 * position. Condition parses once and keeps the nodes behind a shared pointer to const, and
 * SqlFieldMap stores names folded so lookups ignore case.
 */
#include "Condition.h"

#include "ConditionPlan.h"
#include "ServiceError.h"
#include "TextFold.h"

namespace {

// Only NOT and an opening parenthesis raise the depth, through DepthGuard, which keeps the
// recursion of parseFactor from running without bound on input like "((((…".
constexpr int MaxDepth = 200;

struct Token
{
    enum class Kind : quint8
    {
        End,
        Name,
        Number,
        Text,
        Date,
        LeftParen,
        RightParen,
        Operator,
        Minus
    };
    Kind kind = Kind::End;
    QString text; // name (with its table), number, text literal, operator
    QDate date;
    // The index of the token's first character plus one, counted after the skipped spaces; an End
    // token carries the text length plus one.
    int position = 0; // 1-based
};

bool isNameStart(QChar c)
{
    return c == u'_' || c.isLetter();
}

bool isNamePart(QChar c)
{
    return c == u'_' || c.isLetterOrNumber();
}

// Reads tokens on demand: m_at is the index of the next unread character, and each next() chooses
// the token kind from that first character alone.
class Lexer
{
public:
    explicit Lexer(QStringView text) : m_text(text) {}

    Token next()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
        Token t;
        t.position = int(m_at) + 1;
        if (m_at >= m_text.size()) return t;
        const QChar c = m_text[m_at];
        if (c == u'(' || c == u')') {
            t.kind = c == u'(' ? Token::Kind::LeftParen : Token::Kind::RightParen;
            ++m_at;
        } else if (c == u'=' || c == u'<' || c == u'>') {
            t.kind = Token::Kind::Operator;
            qsizetype length = 1;
            if (m_at + 1 < m_text.size()) {
                const QChar d = m_text[m_at + 1];
                if ((c == u'<' && (d == u'>' || d == u'=')) || (c == u'>' && d == u'=')) length = 2;
            }
            t.text = m_text.mid(m_at, length).toString();
            m_at += length;
        } else if (c == u'-') {
            t.kind = Token::Kind::Minus;
            ++m_at;
        } else if (c == u'\'') {
            t.kind = Token::Kind::Text;
            t.text = readText(t.position);
        } else if (c == u'#') {
            t.kind = Token::Kind::Date;
            t.date = readDate(t.position);
        } else if (c.isDigit() || (c == u'.' && m_at + 1 < m_text.size() && m_text[m_at + 1].isDigit())) {
            t.kind = Token::Kind::Number;
            t.text = readNumber(t.position);
        } else if (isNameStart(c)) {
            t.kind = Token::Kind::Name;
            t.text = readName(t.position);
        } else {
            failCondition(t.position,
                          QStringLiteral("carácter %1 inesperado").arg(shortQuote(m_text.mid(m_at, 1))));
        }
        return t;
    }

private:
    // A doubled apostrophe stands for one apostrophe: 'O''B' is read as O, then the quote pair
    // adds ', then B, giving O'B. The loop ends at the first apostrophe that is not followed by
    // another.
    QString readText(int position)
    {
        QString value;
        ++m_at; // opening quote
        for (;;) {
            const qsizetype close = m_text.indexOf(u'\'', m_at);
            // failCondition throws, so the code below always has a closing quote; the error points
            // at the opening quote.
            if (close < 0) failCondition(position, QStringLiteral("falta el apóstrofo que cierra el texto"));
            // No database text holds a NUL (PostgreSQL refuses one, SQLite's LIKE stops at it), so no
            // literal may: memory and SQL would answer differently.
            const qsizetype nul = m_text.mid(m_at, close - m_at).indexOf(QChar(0));
            // The error position points at the NUL itself, not at the start of the text.
            if (nul >= 0)
                failCondition(int(m_at + nul) + 1, QStringLiteral("el texto contiene un carácter nulo"));
            value += m_text.mid(m_at, close - m_at);
            m_at = close + 1;
            if (m_at < m_text.size() && m_text[m_at] == u'\'') {
                value += u'\'';
                ++m_at;
            } else {
                return value;
            }
        }
    }

    // Accepts only exactly AAAA-MM-DD between the hashes. QDate then rejects impossible days, so
    // #2024-02-30# fails here even though its shape is right.
    QDate readDate(int position)
    {
        const qsizetype close = m_text.indexOf(u'#', m_at + 1);
        if (close < 0) failCondition(position, QStringLiteral("falta el # que cierra la fecha"));
        const QStringView body = m_text.mid(m_at + 1, close - m_at - 1);
        m_at = close + 1;
        QDate date;
        if (body.size() == 10 && body[4] == u'-' && body[7] == u'-') {
            bool ok = true;
            for (qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9})
                ok = ok && body[i].isDigit() && body[i].unicode() < 0x80;
            if (ok) date = QDate(body.left(4).toInt(), body.mid(5, 2).toInt(), body.mid(8, 2).toInt());
        }
        if (!date.isValid())
            failCondition(
                position,
                QStringLiteral("la fecha %1 no es válida (se espera #AAAA-MM-DD#)").arg(shortQuote(body)));
        return date;
    }

    // Takes ASCII digits and at most one point; "5." and ".5" are both kept as written, and a
    // second point ends the number.
    QString readNumber(int position)
    {
        const qsizetype start = m_at;
        bool point = false;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at];
            if (c.isDigit() && c.unicode() < 0x80) {
                ++m_at;
            } else if (c == u'.' && !point) {
                point = true;
                ++m_at;
            } else {
                break;
            }
        }
        // A letter, underscore or digit right after the number is refused, and the quote includes
        // that character: "12abc" reports «12a».
        if (m_at < m_text.size() && isNamePart(m_text[m_at]))
            failCondition(
                position,
                QStringLiteral("número mal escrito %1").arg(shortQuote(m_text.mid(start, m_at - start + 1))));
        return m_text.mid(start, m_at - start).toString();
    }

    // A name may carry one "table." prefix, and "t.CAMPO" stays a single token. "t." followed by
    // anything that cannot start a name fails, and the message names «t.».
    QString readName(int position)
    {
        const qsizetype start = m_at;
        while (m_at < m_text.size() && isNamePart(m_text[m_at]))
            ++m_at;
        if (m_at < m_text.size() && m_text[m_at] == u'.') {
            ++m_at;
            if (m_at >= m_text.size() || !isNameStart(m_text[m_at]))
                failCondition(position, QStringLiteral("falta el nombre del campo después de %1")
                                            .arg(shortQuote(m_text.mid(start, m_at - start))));
            while (m_at < m_text.size() && isNamePart(m_text[m_at]))
                ++m_at;
        }
        return m_text.mid(start, m_at - start).toString();
    }

    QStringView m_text;
    qsizetype m_at = 0;
};

// Keywords are Name tokens compared without regard to case, so a field called "and" or "Null" can
// never be named as a field.
bool isKeyword(const Token& t, QStringView word)
{
    return t.kind == Token::Kind::Name && t.text.compare(word, Qt::CaseInsensitive) == 0;
}

// Keeps one lookahead token in m_token, which the constructor reads first. Nodes are appended as
// they are finished, so children always come before their parent and the root is the last node
// added.
class Parser
{
public:
    explicit Parser(QStringView text) : m_lexer(text) { advance(); }

    std::vector<Condition::Node> parse()
    {
        // Slot 0 is kept free so the root can be moved there at the end while every other node
        // keeps the index its parent refers to.
        m_nodes.emplace_back(); // the root's place
        const int root = parseExpression();
        // A stray ")" at the top level gets its own message before the general one.
        if (m_token.kind == Token::Kind::RightParen)
            failCondition(m_token.position, QStringLiteral("sobra un «)»"));
        if (m_token.kind != Token::Kind::End)
            failCondition(m_token.position, QStringLiteral("se esperaba AND u OR"));
        // Example "a=1 OR b=2": the nodes [slot, a=1, b=2, Or{1,2}] have root 3. Moving the root
        // to 0 and dropping the last slot gives [Or{1,2}, a=1, b=2], and the children indices stay
        // valid.
        m_nodes[0] = std::move(m_nodes[size_t(root)]);
        if (root != 0) m_nodes.pop_back(); // the root was the last node made
        return std::move(m_nodes);
    }

private:
    void advance() { m_token = m_lexer.next(); }

    int add(Condition::Node node)
    {
        m_nodes.push_back(std::move(node));
        return int(m_nodes.size()) - 1;
    }

    // Reads one operand, then more for as long as the keyword repeats, so "a AND b AND c" makes
    // one And node with three children. A single operand is returned as it is, with no list node.
    int parseList(Condition::Node::Kind kind, QStringView keyword, int (Parser::*operand)())
    {
        const int position = m_token.position;
        const int first = (this->*operand)();
        if (!isKeyword(m_token, keyword)) return first;
        Condition::Node list;
        list.kind = kind;
        list.position = position;
        list.children.push_back(first);
        while (isKeyword(m_token, keyword)) {
            advance();
            list.children.push_back((this->*operand)());
        }
        return add(std::move(list));
    }

    int parseExpression() { return parseList(Condition::Node::Kind::Or, u"OR", &Parser::parseTerm); }
    int parseTerm() { return parseList(Condition::Node::Kind::And, u"AND", &Parser::parseFactor); }

    // The destructor undoes the increment on a normal return and also while a ServiceError
    // unwinds.
    struct DepthGuard
    {
        DepthGuard(int& depth, int position) : m_depth(depth)
        {
            if (++m_depth > MaxDepth)
                failCondition(position,
                              QStringLiteral("la condición tiene más de %1 niveles anidados").arg(MaxDepth));
        }
        ~DepthGuard() { --m_depth; }
        int& m_depth;
    };

    // Tries NOT, then a parenthesis, then a comparison or IS test, in that order.
    int parseFactor()
    {
        if (isKeyword(m_token, u"NOT")) {
            DepthGuard guard(m_depth, m_token.position);
            Condition::Node node;
            node.kind = Condition::Node::Kind::Not;
            node.position = m_token.position;
            advance();
            // NOT takes a single factor, so "NOT a=1 AND b=2" means (NOT a=1) AND b=2.
            node.children.push_back(parseFactor());
            return add(std::move(node));
        }
        if (m_token.kind == Token::Kind::LeftParen) {
            DepthGuard guard(m_depth, m_token.position);
            const int open = m_token.position;
            advance();
            const int inner = parseExpression();
            // At the end of the text the error points at the unclosed "(" rather than at the end.
            if (m_token.kind != Token::Kind::RightParen)
                failCondition(m_token.kind == Token::Kind::End ? open : m_token.position,
                              m_token.kind == Token::Kind::End
                                  ? QStringLiteral("falta el «)» que cierra este paréntesis")
                                  : QStringLiteral("se esperaba «)»"));
            advance();
            // Parentheses make no node of their own; the inner expression's index is returned
            // directly.
            return inner;
        }
        Condition::Node node;
        node.position = m_token.position;
        node.left = parseOperand();
        if (isKeyword(m_token, u"IS")) {
            advance();
            node.kind = Condition::Node::Kind::IsNull;
            if (isKeyword(m_token, u"NOT")) {
                node.kind = Condition::Node::Kind::IsNotNull;
                advance();
            }
            if (!isKeyword(m_token, u"NULL"))
                failCondition(m_token.position, QStringLiteral("se esperaba NULL después de IS"));
            advance();
            return add(std::move(node));
        }
        node.kind = Condition::Node::Kind::Compare;
        if (m_token.kind == Token::Kind::Operator) {
            // The index is cast to CompareOp, so this order must match that enum's first six
            // values.
            static const QStringView ops[] = {u"=", u"<>", u"<", u">", u"<=", u">="};
            for (int i = 0; i < 6; ++i) {
                if (m_token.text == ops[i]) node.op = CompareOp(i);
            }
        } else if (isKeyword(m_token, u"LIKE")) {
            node.op = CompareOp::Like;
        } else {
            failCondition(m_token.position,
                          QStringLiteral("se esperaba un operador (=, <>, <, >, <=, >=, LIKE o IS)"));
        }
        advance();
        node.right = parseOperand();
        return add(std::move(node));
    }

    // Each branch leaves m_token on the operand's last token, and the single advance() after the
    // switch consumes it; for a negative number that is the number after the minus.
    Operand parseOperand()
    {
        Operand o;
        o.position = m_token.position;
        switch (m_token.kind) {
        case Token::Kind::Minus:
            advance();
            if (m_token.kind != Token::Kind::Number)
                failCondition(m_token.position, QStringLiteral("se esperaba un número después de «-»"));
            o.kind = Operand::Kind::Number;
            o.text = u'-' + m_token.text;
            break;
        case Token::Kind::Number:
            o.kind = Operand::Kind::Number;
            o.text = m_token.text;
            break;
        case Token::Kind::Text:
            o.kind = Operand::Kind::Text;
            o.text = m_token.text;
            break;
        case Token::Kind::Date:
            o.kind = Operand::Kind::Date;
            o.date = m_token.date;
            break;
        case Token::Kind::Name:
            // TRUE, FALSE and NULL are reserved words that become literals, never field names.
            if (isKeyword(m_token, u"TRUE") || isKeyword(m_token, u"FALSE")) {
                o.kind = Operand::Kind::Boolean;
                o.boolean = isKeyword(m_token, u"TRUE");
            } else if (isKeyword(m_token, u"NULL")) {
                o.kind = Operand::Kind::Null;
            } else if (isKeyword(m_token, u"AND") || isKeyword(m_token, u"OR") ||
                       isKeyword(m_token, u"NOT") || isKeyword(m_token, u"IS") ||
                       isKeyword(m_token, u"LIKE")) {
                failCondition(m_token.position,
                              QStringLiteral("se esperaba un campo o un valor y se encontró %1")
                                  .arg(m_token.text.toUpper()));
            } else {
                o.kind = Operand::Kind::Field;
                o.text = m_token.text;
            }
            break;
        // failCondition never returns, so End does not actually run into the default case.
        case Token::Kind::End:
            failCondition(m_token.position, QStringLiteral("la condición termina antes de tiempo"));
        default:
            failCondition(m_token.position, QStringLiteral("se esperaba un campo o un valor"));
        }
        advance();
        return o;
    }

    Lexer m_lexer;
    Token m_token;
    std::vector<Condition::Node> m_nodes;
    int m_depth = 0;
};

} // namespace

// Always throws; the position is 1-based, as the tokens carry it.
void failCondition(int position, const QString& what)
{
    throw ServiceError(QStringLiteral("Condición no válida en la posición %1: %2.").arg(position).arg(what));
}

// Cuts at 40 UTF-16 units and marks the cut with "…": a 50-character text shows its first 40
// characters.
QString shortQuote(QStringView text)
{
    constexpr qsizetype Longest = 40;
    if (text.size() <= Longest) return u'«' + text.toString() + u'»';
    return u'«' + text.left(Longest).toString() + QStringLiteral("…»");
}

// The reverse of readText's doubling, so reading the result back gives the same text.
QString quoteLiteral(QStringView text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += u'\'';
    for (QChar c : text) {
        if (c == u'\'') quoted += u'\'';
        quoted += c;
    }
    quoted += u'\'';
    return quoted;
}

SqlFieldMap::SqlFieldMap(std::initializer_list<std::pair<QString, SqlField>> fields)
{
    for (const auto& [name, field] : fields)
        insert(name, field);
}

// Keys are folded, so inserting a name that folds to an existing key replaces that entry.
void SqlFieldMap::insert(const QString& name, const SqlField& field)
{
    m_fields.insert(foldText(name), field);
}

// The pointer points into the hash and stays usable only while the map is not changed.
const SqlField* SqlFieldMap::find(QStringView name) const
{
    const auto it = m_fields.constFind(foldText(name));
    return it == m_fields.cend() ? nullptr : &*it;
}

Condition::Condition() = default;

// Blank text gives the empty condition without running the parser. Parsed nodes are shared as
// const, so copies of a Condition share one vector.
Condition::Condition(QStringView text)
{
    bool blank = true;
    for (QChar c : text) {
        if (!c.isSpace()) {
            blank = false;
            break;
        }
    }
    if (blank) return;
    m_nodes = std::make_shared<const std::vector<Node>>(Parser(text).parse());
}

bool Condition::isEmpty() const
{
    return !m_nodes;
}
