#pragma once
// Inside Condition: the parse tree, and the typed plan that both the in-memory matcher and the SQL writer
// are built from. The plan is where every field is resolved and every literal is brought to its field's
// type, so memory and SQL cannot disagree on what a condition means.
//
// Plan rules, field F against literal L (a literal on the left is swapped to the right):
// - L NULL: unknown. Bytes fields only take IS [NOT] NULL.
// - Integer and decimal F: L is a number (or a text holding one, or TRUE -1 / FALSE 0), scaled to F's
//   units exactly; a literal between two units becomes the nearest unit on the right side of the operator
//   (F < 2.5 is F <= 2) and = / <> become never / always (still unknown on NULL).
// - Boolean F: = and <> against TRUE, FALSE, a number (non-zero is true) or a text that reads as one;
//   ordering compares F as -1 / 0.
// - Date F: a date, or a text YYYY-MM-DD.  Text F: a text, a number as written, or a date as YYYY-MM-DD.
// - LIKE: a text field on the left, a text (or number) pattern on the right; * becomes %.
// Field against field: same type, or integer with decimal (scaled), or boolean with a number.

#include "Condition.h"

#include <QDate>
#include <functional>
#include <optional>

enum class CompareOp : quint8
{
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Like
};

struct Operand
{
    enum class Kind : quint8
    {
        Field,
        Number,
        Text,
        Date,
        Boolean,
        Null
    };
    Kind kind = Kind::Null;
    QString text; // field name, number as written (with its sign), or the text literal
    QDate date;
    bool boolean = false;
    int position = 0; // 1-based
};

struct Condition::Node
{
    enum class Kind : quint8
    {
        And,
        Or,
        Not,
        Compare,
        IsNull,
        IsNotNull
    };
    Kind kind = Kind::And;
    CompareOp op = CompareOp::Equal;
    int position = 0;
    std::vector<int> children; // And, Or, Not
    Operand left;              // Compare, IsNull, IsNotNull
    Operand right;             // Compare
};

enum class Truth : quint8
{
    False = 0,
    True = 1,
    Unknown = 2
};

struct PlanNode
{
    enum class Kind : quint8
    {
        And,
        Or,
        Not,
        Constant, // truth
        IsNull,
        IsNotNull,
        Integer,       // field (integer, or boolean as -1/0) op number
        Decimal,       // field op number (ten-thousandths)
        IsTrue,        // boolean field is truth (op is Equal)
        Date,          // field op date
        Text,          // folded field op folded text
        Like,          // folded field LIKE folded text (pattern, % and _)
        KnownConstant, // truth when the field is not NULL, unknown otherwise
        FieldsNumber,  // field * scale op field2 * scale2
        FieldsTruth,   // boolean field op (= or <>) boolean field2
        FieldsDate,
        FieldsText,
    };
    Kind kind = Kind::Constant;
    CompareOp op = CompareOp::Equal;
    Truth truth = Truth::Unknown;
    int field = -1;
    int field2 = -1;
    ColumnType type = ColumnType::Text;  // of field
    ColumnType type2 = ColumnType::Text; // of field2
    qint64 number = 0;
    qint64 scale = 1;
    qint64 scale2 = 1;
    QDate date;
    QString text;
    std::vector<int> children;
};

struct ResolvedField
{
    int id;
    ColumnType type;
};
using FieldResolver = std::function<std::optional<ResolvedField>(QStringView name)>;

// Builds the plan of a parsed condition (node 0 is its root; an empty tree gives an empty plan).
std::vector<PlanNode> buildPlan(const std::vector<Condition::Node>& nodes, const FieldResolver& resolve);

// Error texts shared by the parser and the plan.
[[noreturn]] void failCondition(int position, const QString& what);
QString shortQuote(QStringView text); // «text», cut when long
