#include "platform/ColumnMap.h"

#include <QHashFunctions>

namespace {

// Names this long or shorter are folded on the stack; every column name of the program is.
constexpr qsizetype kShortName = 64;

QString folded(QStringView name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        out.append(QChar::fromUcs4(QChar::toCaseFolded(c)));
    }
    return out;
}

char32_t codeUnit(QChar c) { return c.unicode(); }
char32_t codeUnit(char c) { return static_cast<unsigned char>(c); }
char32_t codeUnit(char8_t c) { return c; }

// An ASCII name folded into `out`; false when it holds anything else or is too long.
bool foldAscii(QAnyStringView name, char16_t *out)
{
    if (name.size() > kShortName)
        return false;
    return name.visit([out](auto view) {
        qsizetype i = 0;
        for (const auto c : view) {
            const char32_t unit = codeUnit(c);
            if (unit >= 0x80)
                return false;
            out[i++] = char16_t(unit >= U'A' && unit <= U'Z' ? unit + (U'a' - U'A') : unit);
        }
        return true;
    });
}

} // namespace

std::size_t ColumnMap::Hash::operator()(QStringView name) const noexcept { return qHash(name); }

void ColumnMap::add(QStringView name)
{
    m_index.emplace(folded(name), m_count++);
}

int ColumnMap::indexOf(QAnyStringView name) const
{
    char16_t ascii[kShortName];
    const auto found = foldAscii(name, ascii) ? m_index.find(QStringView(ascii, name.size()))
                                              : m_index.find(folded(name.toString()));
    return found == m_index.end() ? -1 : found->second;
}
