#pragma once
// TextoSeguro: how a text is made fit to store, and what is refused.
//
// Keys (a tool's key) are normalised to Unicode NFKC, so full-width digits or a compatibility letter give
// the key they look like and meet the same unique index; names and other texts to NFC, which changes no
// character a user sees. A key or a name may not hold a control character (tab, line break …), an
// invisible format character (zero-width space, bidirectional controls, soft hyphen …) or a line or
// paragraph separator: each of these makes two texts that look the same compare different, or shows a
// text in another order than it is stored. NUL is refused in every text, since PostgreSQL cannot hold it
// and would cut the text silently. Refusals throw ServiceError naming the field: 2969 NUL, 2970 a hidden
// character (with its position and code).

#include <QString>
#include <QStringView>

namespace TextoSeguro {

enum class Forma
{
    Texto,  // NFC; only NUL refused
    Nombre, // NFC; hidden characters refused
    Clave   // NFKC; hidden characters refused
};

// The text as it is to be stored; throws as described above.
QString normaliza(const QString& text, Forma forma, QStringView field);
// Throws 2969 naming `field` when `text` holds a NUL (2971, naming none, for an empty `field`).
void revisaNul(QStringView text, QStringView field);
// Whether `c` is a character a key or name may not hold.
bool esOculto(char32_t c);

} // namespace TextoSeguro
