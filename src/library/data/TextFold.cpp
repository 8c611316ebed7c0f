#include "TextFold.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

// Upper-casing of the Basic Multilingual Plane, built once from QString::toUpper itself so the two can
// never disagree. Most code points map to one unit (`single`); the few with a longer mapping ("ß" -> "SS",
// the ligatures, Greek with iota subscript) have 0 there and an entry in `longer`.
struct BmpTable
{
    struct Longer
    {
        char16_t codePoint;
        quint8 length;
        std::array<char16_t, 4> units;
    };
    std::vector<char16_t> single = std::vector<char16_t>(0x10000);
    std::vector<Longer> longer; // sorted by code point

    BmpTable()
    {
        // One toUpper call over every code point past ASCII, each followed by a line feed (which maps to
        // itself and appears in no mapping), then split on the line feeds. ASCII never reaches the table.
        QString all;
        all.reserve(0x20000);
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            all.append(QChar(char16_t(c)));
            all.append(QChar(u'\n'));
        }
        const QString upper = all.toUpper();
        qsizetype at = 0;
        for (char32_t c = 0x80; c < 0x10000; ++c) {
            const qsizetype end = upper.indexOf(QChar(u'\n'), at);
            const QStringView mapped = QStringView(upper).mid(at, end - at);
            at = end + 1;
            if (mapped.size() == 1) {
                single[c] = mapped[0].unicode();
            } else {
                Longer entry{char16_t(c), quint8(mapped.size()), {}};
                for (qsizetype i = 0; i < mapped.size() && i < 4; ++i)
                    entry.units[size_t(i)] = mapped[i].unicode();
                longer.push_back(entry);
            }
        }
    }

    const Longer* find(char16_t c) const
    {
        auto it = std::lower_bound(longer.begin(), longer.end(), c,
                                   [](const Longer& e, char16_t v) { return e.codePoint < v; });
        return it != longer.end() && it->codePoint == c ? &*it : nullptr;
    }
};

const BmpTable& bmpTable()
{
    static const BmpTable table;
    return table;
}

} // namespace

void foldInto(QStringView text, std::u16string& out)
{
    out.clear();
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // ASCII runs need no table.
    for (; i < n && s[i] < 0x80; ++i) {
        const char16_t u = s[i];
        out.push_back(u >= u'a' && u <= u'z' ? char16_t(u - 32) : u);
    }
    if (i == n) return;
    const BmpTable& table = bmpTable();
    for (; i < n; ++i) {
        const char16_t u = s[i];
        if (u < 0x80) {
            out.push_back(u >= u'a' && u <= u'z' ? char16_t(u - 32) : u);
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(u, s[i + 1]));
            out.push_back(QChar::highSurrogate(upper));
            out.push_back(QChar::lowSurrogate(upper));
            ++i;
        } else if (const char16_t mapped = table.single[u]) {
            out.push_back(mapped);
        } else if (const BmpTable::Longer* longer = table.find(u)) {
            out.append(longer->units.data(), longer->length);
        } else {
            out.push_back(u);
        }
    }
}

QString foldText(QStringView text)
{
    std::u16string folded;
    folded.reserve(size_t(text.size()));
    foldInto(text, folded);
    return QString(reinterpret_cast<const QChar*>(folded.data()), qsizetype(folded.size()));
}

int compareCodePoints(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = a.utf16();
    const char16_t* pb = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = pa[i];
        char16_t y = pb[i];
        if (x == y) continue;
        // Surrogates (supplementary code points) sort after U+E000..U+FFFF.
        if (x >= 0xD800 && y >= 0xD800) {
            x = x >= 0xE000 ? char16_t(x - 0x800) : char16_t(x + 0x2000);
            y = y >= 0xE000 ? char16_t(y - 0x800) : char16_t(y + 0x2000);
        }
        return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
