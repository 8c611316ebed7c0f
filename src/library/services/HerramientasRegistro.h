#pragma once
// HerramientasRegistro: reading the one-row record set an editor hands to a catalogue service.
//
// The editor's record is its current row (FilasRecibidas::Actual: a pending edit or addition is taken
// as written), read by field name without regard to case. A field the record set does not have is "absent",
// which lets a change keep what is stored; a record set with no row at all is refused (message 2115). Texts
// are checked against the length their column holds (counted in characters, as both back ends count) and,
// when required, against blanks, so that both back ends refuse the same values with the same message.

#include "FilasRecibidas.h"
#include "RecordSet.h"
#include "TextoSeguro.h"

#include <QString>
#include <QStringView>
#include <optional>

class HerramientasRegistro
{
public:
    // Throws ServiceError 2115 when `registro` holds no row.
    explicit HerramientasRegistro(const RecordSet& registro);

    bool has(QStringView field) const { return m_fila.has(field); }
    // The value of the field, or nullopt when the record set has no such field.
    std::optional<Value> value(QStringView field) const;

    // A text field: NULL stays NULL. Throws 2102 (naming the field) when `required` and the text is blank
    // or absent, 2103 when it is longer than `maxLength` characters. With `trim`, blanks around it go. The
    // text is normalised as `forma` says, which refuses what that form refuses (TextoSeguro).
    Value text(QStringView field, int maxLength, bool required = false, bool trim = false,
               TextoSeguro::Forma forma = TextoSeguro::Forma::Texto) const;
    // A key of another table: NULL, 0 and negative values (the editors' -1) are "none" (NULL).
    Value optionalKey(QStringView field) const;
    // A boolean flag; `absent` when the field is missing, false when NULL.
    bool flag(QStringView field, bool absent = false) const;

private:
    FilasRecibidas m_fila;
};

// Characters of `text` as a database counts them (code points).
int characterCount(QStringView text);
