/*
 * Converts between Unicode text and code page 932 bytes, and between half-width and full-width
 * forms. Encoding and decoding first try a plain loop for single-byte text and turn to the
 * converter only when a character falls outside it; encoding has a third, slower pass for
 * characters the code page lacks. Byte counting and cutting are built on these conversions, so
 * they follow the same replacement rules. The width conversions never touch bytes: they work on
 * one kana table, read directly towards full width and through a hash built from it towards half
 * width.
 */
#include "core/Cp932.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

namespace Cp932 {
namespace {

constexpr char codecName[] = "windows-31j";

// Printable ASCII and the half-width katakana U+FF61-U+FF9F are one byte each, at fixed
// codes; most text is nothing else and needs no converter (making one is the dear part).
bool encodeSingleBytes(QStringView text, QByteArray &bytes)
{
    // On a false return the buffer is left partly filled, and the caller has to replace it.
    bytes.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // The kana shift is constant: ｱ (U+FF71) lies 10h past U+FF61 and becomes A1h + 10h = B1h.
        // Control characters and 7Fh are left to the converter.
        if (c >= 0x20 && c < 0x7F)
            bytes[i] = char(c);
        else if (c >= 0xFF61 && c <= 0xFF9F)
            bytes[i] = char(c - 0xFF61 + 0xA1);
        else
            return false;
    }
    return true;
}

bool decodeSingleBytes(QByteArrayView bytes, QString &text)
{
    text.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // A double-byte character begins with a lead byte, which is in neither range, so the loop
        // stops there and never takes a trail byte for a character of its own.
        if (byte >= 0x20 && byte < 0x7F)
            text[i] = QChar(byte);
        else if (byte >= 0xA1 && byte <= 0xDF)
            text[i] = QChar(char16_t(byte - 0xA1 + 0xFF61));
        else
            return false;
    }
    return true;
}

QByteArray encodeStrict(QStringView text, bool *ok)
{
    QByteArray bytes;
    if (encodeSingleBytes(text, bytes)) {
        *ok = true;
        return bytes;
    }
    QStringEncoder encoder(codecName, QStringConverter::Flag::Stateless);
    bytes = encoder.encode(text);
    *ok = !encoder.hasError();
    return bytes;
}

// Index just past the last whole character within the first `limit` bytes.
qsizetype wholeCharacterEnd(QByteArrayView bytes, qsizetype limit)
{
    // The walk must start at the beginning, as a trail byte can have the value of a lead byte. For
    // two double-byte characters and a limit of 3 it stops at 2. The limit must not exceed the
    // size of the bytes.
    qsizetype i = 0;
    while (i < limit) {
        const qsizetype width = isLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
        if (i + width > limit)
            break;
        i += width;
    }
    return i;
}

// Half-width katakana U+FF61-U+FF9F and their full-width forms, in code order.
constexpr char16_t fullKana[] = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ',
    u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ',
    u'ソ', u'タ', u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ',
    u'ホ', u'マ', u'ミ', u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ',
    u'ン', u'゛', u'゜'};
constexpr char16_t halfKanaFirst = 0xFF61;
constexpr char16_t halfVoiced = 0xFF9E;
constexpr char16_t halfSemiVoiced = 0xFF9F;
// The table is indexed by half-width code minus U+FF61, so a missing or extra entry would shift
// the kana after it; the range holds 63.
static_assert(std::size(fullKana) == 0xFF9F - 0xFF61 + 1);

// Full-width kana that take the voiced mark at code + 1 or the semi-voiced mark at code + 2
// (u takes the voiced mark too, but vu lies elsewhere).
bool takesVoiced(char16_t kana) { return QStringView(u"カキクケコサシスセソタチツテトハヒフヘホ").contains(QChar(kana)); }
bool takesSemiVoiced(char16_t kana) { return QStringView(u"ハヒフヘホ").contains(QChar(kana)); }

// Full-width ASCII lies at a fixed distance; a few characters the code page treats as the
// full-width quote, apostrophe and backslash are mapped by hand.
constexpr char16_t fullAsciiOffset = 0xFF01 - 0x21;
constexpr char16_t ideographicSpace = 0x3000;

struct HalfForm {
    char16_t base;
    char16_t mark; // 0 when none
};

const QHash<char16_t, HalfForm> &halfForms()
{
    static const QHash<char16_t, HalfForm> table = [] {
        QHash<char16_t, HalfForm> t;
        for (char16_t c = 0x21; c <= 0x7E; ++c)
            t.insert(char16_t(c + fullAsciiOffset), {c, 0});
        t.insert(ideographicSpace, {u' ', 0});
        // These are additional keys: both ＂ and ” give the ASCII quote, while fullFormOfAscii
        // produces only ”. A trip to half width and back can thus change the character.
        t.insert(u'￥', {u'\\', 0});
        t.insert(u'’', {u'\'', 0});
        t.insert(u'”', {u'"', 0});
        for (std::size_t i = 0; i < std::size(fullKana); ++i) {
            const char16_t half = char16_t(halfKanaFirst + i);
            const char16_t full = fullKana[i];
            t.insert(full, {half, 0});
            // ハ (half-width ﾊ) yields three entries: itself without a mark, バ at code + 1 with the
            // voiced mark and パ at code + 2 with the semi-voiced one.
            if (takesVoiced(full))
                t.insert(char16_t(full + 1), {half, halfVoiced});
            if (takesSemiVoiced(full))
                t.insert(char16_t(full + 2), {half, halfSemiVoiced});
        }
        // The code after ウ is the small ェ, so the + 1 rule cannot serve here.
        t.insert(u'ヴ', {u'ｳ', halfVoiced});
        return t;
    }();
    return table;
}

char16_t fullFormOfAscii(char16_t c)
{
    switch (c) {
    case u' ': return ideographicSpace;
    case u'\\': return u'￥';
    case u'\'': return u'’';
    case u'"': return u'”';
    default: return char16_t(c + fullAsciiOffset);
    }
}

} // namespace

bool isLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

QByteArray encode(const QString &text)
{
    bool ok = false;
    QByteArray bytes = encodeStrict(text, &ok);
    if (ok)
        return bytes;
    // Rare path: convert code point by code point so only the missing ones become '?'.
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is converted as one, so a character beyond U+FFFF becomes a single '?'
        // and counts one byte, not two.
        const qsizetype width = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray one = encodeStrict(QStringView(text).mid(i, width), &ok);
        bytes += ok ? one : QByteArray("?");
        i += width;
    }
    return bytes;
}

QString decode(QByteArrayView bytes)
{
    if (QString text; decodeSingleBytes(bytes, text))
        return text;
    // A lead byte without its partner is kept from the converter and replaced by hand: 82h A0h 82h
    // gives あ and one U+FFFD.
    const qsizetype whole = wholeCharacterEnd(bytes, bytes.size());
    QStringDecoder decoder(codecName, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes.first(whole));
    if (whole < bytes.size())
        text += QChar::ReplacementCharacter;
    return text;
}

int byteLength(const QString &text)
{
    return static_cast<int>(encode(text).size());
}

QString leftBytes(const QString &text, int count)
{
    if (count <= 0)
        return {};
    // The result is decoded from the bytes, so a character the code page lacks comes back as '?'
    // even when nothing is cut. For "aあ" and a count of 2, only "a" is left.
    const QByteArray bytes = encode(text);
    return decode(QByteArrayView(bytes).first(wholeCharacterEnd(bytes, qMin<qsizetype>(count, bytes.size()))));
}

QString toFullWidth(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c <= 0x7E) {
            out += QChar(fullFormOfAscii(c));
        } else if (c >= halfKanaFirst && c <= halfSemiVoiced) {
            char16_t full = fullKana[c - halfKanaFirst];
            // The 0 at the end of the text matches neither mark. When a mark is joined to its
            // kana, the extra ++i skips it; a mark the kana cannot take, as in ｱﾞ, is converted by
            // itself in the next round, giving ア゛.
            const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
            if (next == halfVoiced && full == u'ウ') {
                full = u'ヴ';
                ++i;
            } else if (next == halfVoiced && takesVoiced(full)) {
                full = char16_t(full + 1);
                ++i;
            } else if (next == halfSemiVoiced && takesSemiVoiced(full)) {
                full = char16_t(full + 2);
                ++i;
            }
            out += QChar(full);
        } else {
            out += QChar(c);
        }
    }
    return out;
}

QString fieldText(QByteArrayView field)
{
    const qsizetype end = field.indexOf('\0');
    const QString text = decode(end < 0 ? field : field.first(end));
    qsizetype first = 0;
    qsizetype last = text.size();
    // In a field of blanks only, first meets last and the result is empty.
    while (first < last && text[first] == QLatin1Char(' '))
        ++first;
    while (last > first && text[last - 1] == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString toHalfWidth(const QString &text)
{
    const auto &forms = halfForms();
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        // The lookup goes by UTF-16 unit; no surrogate is a key, so pairs pass through intact.
        const auto it = forms.constFind(ch.unicode());
        if (it == forms.constEnd()) {
            out += ch;
            continue;
        }
        out += QChar(it->base);
        if (it->mark)
            out += QChar(it->mark);
    }
    return out;
}

} // namespace Cp932
