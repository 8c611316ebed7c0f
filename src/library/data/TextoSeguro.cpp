/*
 * Makes texts fit to store: normaliza first refuses a NUL through revisaNul, then normalises to
 * NFKC for keys or NFC otherwise, and only for keys and names walks the result by code point,
 * throwing at the first one esOculto reports as hidden.
 */
#include "TextoSeguro.h"

#include "ServiceError.h"

#include <QChar>

namespace TextoSeguro {

bool esOculto(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

void revisaNul(QStringView text, QStringView field)
{
    if (!text.contains(QChar(u'\0'))) return;
    if (field.isEmpty()) throw ServiceError(2971);
    throw ServiceError(2969, {field.toString()});
}

QString normaliza(const QString& text, Forma forma, QStringView field)
{
    revisaNul(text, field);
    const QString result =
        text.normalized(forma == Forma::Clave ? QString::NormalizationForm_KC : QString::NormalizationForm_C);
    if (forma == Forma::Texto) return result;
    // The position in the error is 1-based and counts code points of the normalised text, not
    // UTF-16 units, so a character after an emoji is counted once.
    int posicion = 0;
    for (const char32_t c : result.toUcs4()) {
        ++posicion;
        if (esOculto(c))
            throw ServiceError(2970,
                               {field.toString(), QString::number(posicion),
                                QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper()});
    }
    return result;
}

} // namespace TextoSeguro
