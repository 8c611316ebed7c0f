/*
 * Pure text helpers over Value and Decimal4. leeNumeroCapturado turns the locale's separator into
 * a full stop before Decimal4::parse, and textoNumeroCapturado goes the other way through
 * ponSeparadorDecimal.
 */
#include "CapturaTexto.h"

QString ConvierteTexto(const Value& valor)
{
    return valor.isNull() ? QString() : valor.toString();
}

QString ObtenSeparadorDecimal(const QLocale& locale)
{
    return locale.decimalPoint();
}

QString ponSeparadorDecimal(QString typed, const QString& separador)
{
    // Only the separator's first character is used; an empty separator leaves the text unchanged.
    if (!separador.isEmpty()) typed.replace(u'.', separador.at(0));
    return typed;
}

std::optional<Decimal4> leeNumeroCapturado(const QString& typed, const QString& separador)
{
    QString text = typed.trimmed();
    if (text.isEmpty()) return Decimal4();
    if (!separador.isEmpty() && separador.at(0) != u'.') {
        // With a comma separator, "12,5" becomes "12.5", but "1.000,5" holds both marks and is
        // refused.
        if (text.contains(u'.') && text.contains(separador.at(0))) return std::nullopt;
        text.replace(separador.at(0), u'.');
    }
    return Decimal4::parse(text);
}

QString textoNumeroCapturado(Decimal4 valor, int decimales, const QString& separador)
{
    // Decimals are capped at 4, the most Decimal4 holds.
    QString text = decimales < 0 ? valor.toPlainString() : valor.toString(qMin(decimales, 4));
    return ponSeparadorDecimal(text, separador);
}

int decimalesDeMascara(const QString& mascara)
{
    // Counts every '0' in the mask, capped at 4: "000000" gives 4.
    return int(qMin<qsizetype>(mascara.count(u'0'), 4));
}
