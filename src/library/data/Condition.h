#pragma once
// Condition: the one parser of condition texts (filters, finds, the conditions a service receives).
//
//   expr    := term { OR term }        term := factor { AND factor }
//   factor  := NOT factor | '(' expr ')' | operand op operand | operand IS [NOT] NULL
//   op      := = | <> | < | > | <= | >= | LIKE
//   operand := field | ['-'] number | 'text' (quote doubled inside) | #YYYY-MM-DD# | TRUE | FALSE | NULL
//   field   := name | table.name
//
// Keywords are case-insensitive. Texts compare folded (see TextFold.h): case-insensitive, accent-sensitive.
// LIKE takes % (any run), _ (one character) and * (as %); there is no escape character. A boolean is -1
// when true and equals any non-zero number; numbers compare exactly against integer and decimal fields
// (2.5 never equals an integer). Logic is SQL's: a comparison with NULL is unknown, NOT unknown is
// unknown, and only a true condition selects a row; IS [NOT] NULL is the way to test for NULL.
//
// A parsed Condition is immutable and cheap to copy. It is used in two ways, both of which resolve every
// field and check every literal against the field's type once, up front:
// - compile(columns) gives a ConditionMatcher that evaluates record set rows without lookups or
//   allocations per row;
// - toSql(allowed) gives SQL with `?` placeholders; every literal travels as a parameter, every field must
//   be in the allowed map.
// Failures (syntax, unknown field, a literal that cannot meet its field) throw ServiceError with a Spanish
// text naming the problem and its 1-based position. Nesting deeper than 200 levels is refused.

#include "Column.h"
#include "Database.h"
#include "Value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <memory>
#include <string>
#include <vector>

// The text literal for `text` in a condition: "O'BRIEN" -> "'O''BRIEN'".
QString quoteLiteral(QStringView text);

// A field a service lets a condition name: its SQL expression ("CatUnidades.DESCRIPCION") and its type.
struct SqlField
{
    QString expression;
    ColumnType type = ColumnType::Text;
};

// Names a condition may use, compared without regard to case. A condition's `table.name` is looked up as
// written first, then by its bare name, so a map keyed by bare names accepts both spellings and a map
// that also holds "table.name" keys can tell two tables' fields apart.
class SqlFieldMap
{
public:
    SqlFieldMap() = default;
    SqlFieldMap(std::initializer_list<std::pair<QString, SqlField>> fields);
    void insert(const QString& name, const SqlField& field);
    const SqlField* find(QStringView name) const; // nullptr when absent

private:
    QHash<QString, SqlField> m_fields; // by folded name
};

struct SqlFragment
{
    QString sql; // empty for an empty condition (no restriction)
    QList<Value> params;
    QList<QString> fields; // the expressions of the fields the condition names, as the allowed map has them

    // True when a named field's expression reads the table under `alias` ("e" for "e.NOMBRE"): a
    // statement joins that table only for a condition that needs it.
    bool reads(QStringView alias) const;
};

class ConditionMatcher;

class Condition
{
public:
    struct Node;

    Condition(); // the empty condition: every row matches
    // Parses `text`; an empty or blank text gives the empty condition. Throws ServiceError.
    explicit Condition(QStringView text);

    bool isEmpty() const;

    // Against a record set's columns; throws ServiceError for an unknown field or a mismatched literal.
    ConditionMatcher compile(const QList<Column>& columns) const;
    // SQL for a WHERE clause. Throws ServiceError for a field not in `allowed` or a mismatched literal.
    SqlFragment toSql(const SqlFieldMap& allowed, Backend backend = Backend::SQLite) const;

private:
    std::shared_ptr<const std::vector<Node>> m_nodes; // node 0 is the root; null when empty
};

// A condition compiled against one column list. matches() keeps a folding buffer, so one matcher belongs
// to one thread; copies are independent.
class ConditionMatcher
{
public:
    struct Op;

    ConditionMatcher();
    ConditionMatcher(const ConditionMatcher&);
    ConditionMatcher& operator=(const ConditionMatcher&);
    ConditionMatcher(ConditionMatcher&&) noexcept;
    ConditionMatcher& operator=(ConditionMatcher&&) noexcept;
    ~ConditionMatcher();

    // True when the condition is true for `row` (one value per column, in column order); false when it is
    // false or unknown.
    bool matches(const Value* row) const;

private:
    friend class Condition;
    int evaluate(int op, const Value* row) const; // 0 false, 1 true, 2 unknown
    bool textOf(const Value& v, int foldBuffer) const;

    std::vector<Op> m_ops; // op 0 is the root; empty: matches everything
    mutable std::u16string m_fold[2];
};
