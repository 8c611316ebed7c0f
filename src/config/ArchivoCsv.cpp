/*
 * Reads CSV bytes by decoding them, choosing the separator from the header line, splitting the
 * re-encoded UTF-8 text with libcsv through callbacks into a Lectura, then dropping blank records
 * and giving each kept record its line number in the file. Writing goes the other way: each
 * QVariant cell becomes CSV text through celdaCsv, or a libxlsxwriter number or string. Because
 * the parser is always fed UTF-8, the field callback decodes UTF-8 whatever the file's encoding
 * was. The separator chosen while reading also decides the decimal mark stored in the table.
 */
#include "ArchivoCsv.h"

#include "BibliotecaCsv.h"
#include "BibliotecaXlsx.h"
#include "ServiceError.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

constexpr int MsgCodificacion = 2871;
constexpr int MsgVacio = 2872;
constexpr int MsgArchivo = 2873;

// Windows-1252's 0x80..0x9F; 0 where the code page defines nothing.
constexpr char16_t Cp1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

const QByteArray MarcaUtf8 = QByteArray::fromHex("efbbbf");
const QByteArray MarcaUtf16Le = QByteArray::fromHex("fffe");
const QByteArray MarcaUtf16Be = QByteArray::fromHex("feff");

// Tries UTF-16 when a UTF-16 mark is present, otherwise strict UTF-8 with any UTF-8 mark skipped.
// If that fails, it maps every byte through Windows-1252, and `codificacion` ends up naming the
// encoding that worked.
QString decodifica(const QByteArray& bytes, const QString& nombre, QString& codificacion)
{
    if (bytes.startsWith(MarcaUtf16Le) || bytes.startsWith(MarcaUtf16Be)) {
        codificacion = QStringLiteral("UTF-16");
        QStringDecoder utf16(bytes.startsWith(MarcaUtf16Le) ? QStringDecoder::Utf16LE
                                                            : QStringDecoder::Utf16BE);
        QString texto = utf16(bytes.mid(2));
        if (!utf16.hasError()) return texto;
    } else {
        const QByteArray cuerpo = bytes.startsWith(MarcaUtf8) ? bytes.mid(3) : bytes;
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString texto = utf8(cuerpo);
        // A NUL byte passes the UTF-8 check, so it is refused here. The fallback below then maps
        // it to 0 and throws 2871.
        if (!utf8.hasError() && !cuerpo.contains('\0')) {
            codificacion = QStringLiteral("UTF-8");
            return texto;
        }
    }
    // Windows-1252, when every byte has a character there.
    codificacion = QStringLiteral("Windows-1252");
    QString texto;
    texto.reserve(bytes.size());
    int linea = 1;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '\n') ++linea;
        // Bytes below 0x80 and from 0xA0 up keep their own value as a code point; only 0x80..0x9F
        // go through the table.
        const char16_t u = b >= 0x80 && b < 0xA0 ? Cp1252[b - 0x80] : char16_t(b);
        // The line counts '\n' bytes seen so far, so an undefined byte on the third line throws
        // with "3".
        if (u == 0) throw ServiceError(MsgCodificacion, {nombre, QString::number(linea)});
        texto.append(QChar(u));
    }
    return texto;
}

// The separator the header line uses most, outside quotes.
QChar separadorDe(const QString& texto)
{
    int puntoComa = 0, coma = 0, tab = 0;
    bool comillas = false;
    for (const QChar c : texto) {
        if (c == u'"') comillas = !comillas;
        if (comillas) continue;
        // Only the first line is counted: a break outside quotes ends the scan. Example: "a;b,c;d"
        // gives two ';' against one ',', so ';' wins.
        if (c == u'\n' || c == u'\r') break;
        puntoComa += c == u';';
        coma += c == u',';
        tab += c == u'\t';
    }
    // A tab must beat both other separators strictly; a tie between ',' and ';' gives ';'.
    if (tab > puntoComa && tab > coma) return u'\t';
    return coma > puntoComa ? u',' : u';';
}

struct Lectura
{
    QStringList actual;
    QList<QStringList> renglones;
};

void campo(void* texto, size_t largo, void* datos)
{
    static_cast<Lectura*>(datos)->actual.append(
        QString::fromUtf8(static_cast<const char*>(texto), qsizetype(largo)));
}

// Called by libcsv at each record end. The terminator argument is ignored and the collected fields
// become one row.
void finRenglon(int, void* datos)
{
    auto* l = static_cast<Lectura*>(datos);
    l->renglones.append(l->actual);
    l->actual.clear();
}

bool esNumero(const QVariant& v)
{
    const int tipo = v.typeId();
    return tipo == QMetaType::Int || tipo == QMetaType::LongLong || tipo == QMetaType::Double;
}

} // namespace

TablaCsv ArchivoCsv::lee(const QString& ruta)
{
    QFile file(ruta);
    if (!file.open(QIODevice::ReadOnly)) throw ServiceError(MsgArchivo, {ruta, file.errorString()});
    return leeBytes(file.readAll(), ruta);
}

TablaCsv ArchivoCsv::leeBytes(const QByteArray& bytes, const QString& nombre)
{
    TablaCsv tabla;
    const QString texto = decodifica(bytes, nombre, tabla.codificacion);
    tabla.separador = separadorDe(texto);
    tabla.decimal = tabla.separador == u';' ? u',' : u'.';

    const QByteArray utf8 = texto.toUtf8();
    const BibliotecaCsv& csv = BibliotecaCsv::delProceso();
    csv_parser parser;
    // A parser that cannot start is reported as an empty file (2872).
    if (csv.csv_init(&parser, 0) != 0) throw ServiceError(MsgVacio, {nombre});
    csv.csv_set_delim(&parser, static_cast<unsigned char>(tabla.separador.toLatin1()));
    Lectura lectura;
    csv.csv_parse(&parser, utf8.constData(), size_t(utf8.size()), campo, finRenglon, &lectura);
    // csv_fini hands over a last record that has no line break after it.
    csv.csv_fini(&parser, campo, finRenglon, &lectura);
    csv.csv_free(&parser);

    // Line numbers as the user counts them: where each record libcsv reports begins (it skips empty lines;
    // a line break inside quotes belongs to the record).
    QList<int> inicios;
    {
        // `inicio` stays 0 until a record shows a character that is not a line break. Example:
        // "a;b\n\nc;d" gives starts [1, 3], and CRLF counts one break, since the '\n' after a '\r'
        // finds `inicio` already 0.
        int linea = 1, inicio = 0;
        bool comillas = false;
        for (const QChar c : texto) {
            if (c == u'"') comillas = !comillas;
            if (!comillas && (c == u'\n' || c == u'\r')) {
                if (inicio > 0) inicios.append(inicio);
                inicio = 0;
            } else if (inicio == 0) {
                inicio = linea;
            }
            if (c == u'\n') ++linea;
        }
        if (inicio > 0) inicios.append(inicio);
    }
    bool primero = true;
    for (qsizetype i = 0; i < lectura.renglones.size(); ++i) {
        const QStringList& renglon = lectura.renglones[i];
        bool vacio = true;
        for (const QString& celda : renglon)
            vacio = vacio && celda.trimmed().isEmpty();
        // Rows with only blank cells are skipped, but they still use their index, so `inicios`
        // stays aligned with `i`.
        if (vacio) continue;
        // The first non-blank record is the header. Header titles are trimmed; data cells are kept
        // as read.
        if (primero) {
            for (const QString& titulo : renglon)
                tabla.encabezado << titulo.trimmed();
            primero = false;
            continue;
        }
        tabla.renglones.append(renglon);
        // -1 when there is no known start for the record's index.
        tabla.numeros.append(int(inicios.value(i, -1)));
    }
    if (tabla.encabezado.isEmpty()) throw ServiceError(MsgVacio, {nombre});
    return tabla;
}

QString ArchivoCsv::celdaCsv(const QVariant& valor, QChar separador)
{
    if (esNumero(valor)) {
        // Int and LongLong values are written as integers. Doubles use 15 significant digits, so
        // 0.1+0.2 is written "0.3", or "0,3" with ';'.
        if (valor.typeId() != QMetaType::Double) return QString::number(valor.toLongLong());
        QString numero = QString::number(valor.toDouble(), 'g', 15);
        if (separador == u';') numero.replace(u'.', u',');
        return numero;
    }
    QString texto = valor.toString();
    // Example: the text "-5" becomes "'-5". The apostrophe is added before the quoting test, so it
    // ends up inside the quotes.
    if (!texto.isEmpty() && QStringLiteral("=+-@\t\r").contains(texto.front())) texto.prepend(u'\'');
    if (texto.contains(separador) || texto.contains(u'"') || texto.contains(u'\n') || texto.contains(u'\r'))
        texto = u'"' + texto.replace(u'"', QStringLiteral("\"\"")) + u'"';
    return texto;
}

void ArchivoCsv::escribeCsv(const QString& ruta, const QStringList& encabezado,
                            const QList<QVariantList>& renglones, QChar separador)
{
    QString texto;
    const auto linea = [&](const QVariantList& celdas) {
        QStringList partes;
        for (const QVariant& c : celdas)
            partes << celdaCsv(c, separador);
        texto += partes.join(separador) + QStringLiteral("\r\n");
    };
    QVariantList titulos;
    for (const QString& t : encabezado)
        titulos << t;
    // The header goes through celdaCsv too, so a title that starts with "=" gets the apostrophe.
    linea(titulos);
    for (const QVariantList& r : renglones)
        linea(r);
    // QSaveFile writes to a temporary file and commit() replaces the target. commit() fails after
    // any failed write, so a file is never left half written.
    QSaveFile file(ruta);
    if (!file.open(QIODevice::WriteOnly)) throw ServiceError(MsgArchivo, {ruta, file.errorString()});
    file.write(MarcaUtf8);
    file.write(texto.toUtf8());
    if (!file.commit()) throw ServiceError(MsgArchivo, {ruta, file.errorString()});
}

void ArchivoCsv::escribeXlsx(const QString& ruta, const QStringList& encabezado,
                             const QList<QVariantList>& renglones)
{
    const BibliotecaXlsx& xlsx = BibliotecaXlsx::delProceso();
    // Converts the path to the local 8-bit file name that the C library takes.
    const QByteArray nombre = QFile::encodeName(ruta);
    lxw_workbook* libro = xlsx.workbook_new(nombre.constData());
    if (!libro) throw ServiceError(MsgArchivo, {ruta, QStringLiteral("xlsx")});
    lxw_worksheet* hoja = xlsx.workbook_add_worksheet(libro, nullptr);
    lxw_format* negrita = xlsx.workbook_add_format(libro);
    xlsx.format_set_bold(negrita);
    for (int c = 0; c < encabezado.size(); ++c)
        xlsx.worksheet_write_string(hoja, 0, lxw_col_t(c), encabezado[c].toUtf8().constData(), negrita);
    for (int r = 0; r < renglones.size(); ++r) {
        for (int c = 0; c < renglones[r].size(); ++c) {
            const QVariant& v = renglones[r][c];
            if (esNumero(v))
                xlsx.worksheet_write_number(hoja, lxw_row_t(r + 1), lxw_col_t(c), v.toDouble(), nullptr);
            else if (!v.toString().isEmpty())
                xlsx.worksheet_write_string(hoja, lxw_row_t(r + 1), lxw_col_t(c),
                                            v.toString().toUtf8().constData(), nullptr);
        }
    }
    const lxw_error error = xlsx.workbook_close(libro);
    if (error != LXW_NO_ERROR) {
        // On a close error the file is removed and the library's error text goes into message
        // 2873.
        QFile::remove(ruta);
        throw ServiceError(MsgArchivo, {ruta, QString::fromUtf8(xlsx.lxw_strerror(error))});
    }
}
