/*
 * Turns typed characters and whole texts into what the entry boxes accept. A character travels as
 * an integer key code: ansiKeyCode makes it, the two gfniKey filters answer with a replacement
 * code or 0 for a refusal, and characterOfAnsiKeyCode turns the code back into text.
 * gfnvFilterAnsi makes that round trip for each character of a text, while gfnsClampNumText works
 * on the text directly.
 */
#include "core/mdlInputText.h"

#include "core/Cp932.h"
#include "platform/SystemBeep.h"

#include <QRegularExpression>
#include <cmath>

namespace {

constexpr int backspace = 8;

// Leaves out 7Eh, 7Fh and the code page 932 lead bytes 81h-9Fh and E0h-FCh, so a lead byte
// standing alone is refused.
bool isDisplayByte(int code)
{
    return code == backspace || (code >= 0x20 && code <= 0x7D) || (code >= 0xA1 && code <= 0xDF);
}

int refused()
{
    SystemBeep::beep();
    return 0;
}

// Signs, a decimal point and an exponent, with blanks around; full-width digits count too.
bool isNumericText(const QString &halfWidth)
{
    static const QRegularExpression numeric(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    return numeric.match(halfWidth).hasMatch();
}

} // namespace

int ansiKeyCode(QStringView character)
{
    const QByteArray bytes = Cp932::encode(character.toString());
    if (bytes.isEmpty())
        return 0;
    const int first = static_cast<unsigned char>(bytes[0]);
    if (bytes.size() < 2)
        return first;
    // Lead bytes start at 81h, so a two-byte code comes out negative here; the functions below
    // mask with FFFFh or test the sign.
    return static_cast<std::int16_t>((first << 8) | static_cast<unsigned char>(bytes[1]));
}

QString characterOfAnsiKeyCode(int keyCode)
{
    const int code = keyCode & 0xFFFF;
    QByteArray bytes;
    if (code > 0xFF)
        bytes += static_cast<char>(code >> 8);
    bytes += static_cast<char>(code & 0xFF);
    return Cp932::decode(bytes);
}

int gfniKeyDigitOnly(int keyCode)
{
    const int code = keyCode & 0xFFFF;
    if ((code >= '0' && code <= '9') || code == backspace)
        return code;
    // A full-width 7 is 8256h, 7 above 824Fh, and so gives 37h, the single-byte "7".
    if (code >= 0x824F && code <= 0x8258)
        return '0' + (code - 0x824F);
    return refused();
}

int gfniKeyAnsiOnly(int keyCode)
{
    int code = keyCode;
    if (code < 0 || code > 0xFF) {
        const QString half = Cp932::toHalfWidth(characterOfAnsiKeyCode(code));
        // A character that stays double-byte after narrowing gives a negative code, which
        // isDisplayByte refuses; an empty result gives code 0, refused likewise.
        code = ansiKeyCode(QStringView(half).first(half.isEmpty() ? 0 : 1));
    }
    return isDisplayByte(code) ? code : refused();
}

QString gfnvFilterAnsi(const QString &text)
{
    // Narrowed as a whole first, so that a voiced or semi-voiced kana keeps its mark as the
    // second half-width character: the unit shows バ as ﾊﾞ, not as ﾊ.
    const QString narrowed = Cp932::toHalfWidth(text);
    QString kept;
    for (qsizetype i = 0; i < narrowed.size();) {
        // A surrogate pair counts as one character, so refusing it beeps once, not twice.
        const qsizetype width = (narrowed[i].isHighSurrogate() && i + 1 < narrowed.size()) ? 2 : 1;
        const int code = gfniKeyAnsiOnly(ansiKeyCode(QStringView(narrowed).mid(i, width)));
        if (code != 0)
            kept += characterOfAnsiKeyCode(code);
        i += width;
    }
    return kept;
}

QString gfnsClampNumText(const QString &text, std::int32_t minimum, std::int32_t maximum, bool emptyAllowed)
{
    const QString minimumText = QString::number(minimum);
    const QString half = Cp932::toHalfWidth(text);
    if (text.isEmpty() || !isNumericText(half) || maximum < minimum) {
        if (emptyAllowed)
            return {};
        SystemBeep::beep();
        return minimumText;
    }
    // Halves go to the even neighbour (2.5 gives 2, 3.5 gives 4).
    const double value = std::nearbyint(half.trimmed().toDouble());
    // Must precede the cast, because converting a double outside the int32 range is undefined.
    // Such a value, 3000000000 for instance, gives the minimum whatever its sign.
    if (!std::isfinite(value) || value < INT32_MIN || value > INT32_MAX) {
        SystemBeep::beep();
        return minimumText;
    }
    const auto number = static_cast<std::int32_t>(value);
    if (number < minimum) {
        SystemBeep::beep();
        return minimumText;
    }
    if (number > maximum) {
        SystemBeep::beep();
        return QString::number(maximum);
    }
    return QString::number(number);
}

int gfniLenB(const QString &text)
{
    return Cp932::byteLength(text);
}

QString gfnsLeftB(const QString &text, int count)
{
    return Cp932::leftBytes(text, count);
}

QString gfnsCutAtNull(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}
