#pragma once
// Windows code page 932 (Shift-JIS with the Windows extensions): the code page in which the
// main unit, the device files and the database text limits count bytes. Every conversion
// between text and those bytes goes through here.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Cp932 {

// Text to bytes. A character the code page lacks becomes '?', as the Windows conversion does,
// so byte counts stay those of the text the unit would receive.
QByteArray encode(const QString &text);
// Bytes to text. Undefined byte pairs and a lead byte cut off at the end become U+FFFD.
QString decode(QByteArrayView bytes);
// The text of a fixed-width field: its bytes up to the first zero byte, decoded, half-width
// blanks trimmed at both ends (a full-width blank belongs to the text).
QString fieldText(QByteArrayView field);

// True for the first byte of a double-byte character (81h-9Fh, E0h-FCh).
bool isLeadByte(unsigned char byte);

// Number of bytes of the text in the code page.
int byteLength(const QString &text);
// The first `count` bytes of the text; a double-byte character that the cut would split is
// dropped whole, so the result never encodes to more than `count` bytes. A negative count
// gives an empty text.
QString leftBytes(const QString &text, int count);

// Full-width forms of ASCII (the blank becomes U+3000) and of half-width katakana; a
// half-width kana followed by its voiced or semi-voiced mark becomes one character (ｶﾞ → ガ).
QString toFullWidth(const QString &text);
// Half-width forms: full-width ASCII (U+3000 becomes a blank) and katakana; a voiced or
// semi-voiced katakana becomes two characters (ガ → ｶﾞ). Characters without a half-width
// form (hiragana, kanji) stay.
QString toHalfWidth(const QString &text);

} // namespace Cp932
