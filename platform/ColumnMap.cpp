/*
 * Maps column names to their numbers with an open-addressed hash table and linear probing. add
 * stores the folded name and grows the table before it is more than half full; indexOf folds the
 * wanted name the same way and lets find probe for it. Both sides must fold and hash alike, or a
 * stored name would not be found.
 */
#include "platform/ColumnMap.h"

#include <algorithm>

namespace {

// A few units and the length: names are short and differ near their ends, so this spreads
// them well enough for a table at most half full, at a fixed cost.
std::size_t hashOf(QStringView folded)
{
    const qsizetype n = folded.size();
    if (n == 0)
        return 0;
    // Mixes the length with the last, middle and three-quarter characters: for "fldyear" these are
    // r, y and e.
    std::size_t hash = std::size_t(n) ^ std::size_t(folded[n - 1].unicode()) << 8
        ^ std::size_t(folded[n / 2].unicode()) << 24 ^ std::size_t(folded[(n - 1) * 3 / 4].unicode()) << 40;
    hash *= 0x9E3779B97F4A7C15ULL;
    // The slot comes from the low bits, so the high half is folded down into them.
    return hash ^ hash >> 32;
}

QString folded(QStringView name)
{
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        // A surrogate pair is folded as one code point; a lone surrogate is passed on as it
        // stands.
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i], name[i + 1]);
            ++i;
        }
        out.append(QChar::fromUcs4(QChar::toCaseFolded(c)));
    }
    return out;
}

char16_t codeUnit(QChar c) { return c.unicode(); }
char16_t codeUnit(char c) { return static_cast<unsigned char>(c); }

constexpr char16_t foldAscii(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit; }

} // namespace

void ColumnMap::add(QStringView name)
{
    // The free half guarantees that a probe meets a free slot and ends. With 16 slots the ninth
    // name makes 18 > 16 and doubles the table.
    if (2 * (m_count + 1) > qsizetype(m_slots.size()))
        grow();
    QString key = folded(name);
    const std::size_t hash = hashOf(key);
    const std::size_t mask = m_slots.size() - 1;
    // Counts a repeated name too, so later numbers still match the column positions.
    const int column = m_count++;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot &slot = m_slots[i];
        if (slot.column < 0) {
            slot = {std::move(key), column};
            return;
        }
        if (slot.folded == key)
            return;   // the first column of the name keeps it
    }
}

void ColumnMap::grow()
{
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(std::max<std::size_t>(16, 2 * m_slots.size())));
    const std::size_t mask = m_slots.size() - 1;
    for (Slot &slot : old) {
        if (slot.column < 0)
            continue;
        // Positions depend on the mask, so names are placed anew. They are distinct already and
        // need no comparison.
        std::size_t i = hashOf(slot.folded) & mask;
        while (m_slots[i].column >= 0)
            i = (i + 1) & mask;
        m_slots[i] = std::move(slot);
    }
}

int ColumnMap::find(QStringView key, std::size_t hash) const
{
    // Without slots the mask would wrap round and the probe would read outside the table.
    if (m_slots.empty())
        return -1;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask; m_slots[i].column >= 0; i = (i + 1) & mask) {
        const QString &name = m_slots[i].folded;
        if (name.size() == key.size() && std::equal(key.begin(), key.end(), name.constBegin()))
            return m_slots[i].column;
    }
    return -1;
}

int ColumnMap::indexOf(QAnyStringView name) const
{
    // Names are ASCII in practice: folded into a small buffer while hashed, with no string built.
    constexpr qsizetype kShortName = 64;
    char16_t ascii[kShortName];
    const bool isAscii = name.size() <= kShortName && name.visit([&ascii](auto view) {
        qsizetype i = 0;
        for (const auto c : view) {
            const char16_t unit = codeUnit(c);
            // Any unit outside ASCII, a UTF-8 lead byte included, sends the name to the slower
            // path below.
            if (unit >= 0x80)
                return false;
            ascii[i++] = foldAscii(unit);
        }
        return true;
    });
    if (isAscii) {
        const QStringView key(ascii, name.size());
        return find(key, hashOf(key));
    }
    const QString key = folded(name.toString());
    return find(key, hashOf(key));
}
