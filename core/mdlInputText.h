#pragma once
// Byte and width helpers of the entry screens: byte length and byte-limited cut in code page
// 932 (in which names and unit labels are limited), the cut at NUL, the numeric clamp, and the
// key filters for digit boxes and unit-label boxes. Refusals and corrections are told by the
// system beep alone; none of these ever fails.

#include <QString>
#include <QStringView>
#include <cstdint>

// Key code of one character as a key-press handler receives it: a single-byte character's
// code 0-255, or a double-byte character's two bytes, first byte high, as a signed 16-bit
// value (the full-width digit zero, 82h 4Fh, is -32177).
int ansiKeyCode(QStringView character);
// The character of such a key code (either sign of a double-byte code is accepted).
QString characterOfAnsiKeyCode(int keyCode);

// Digits 0-9 and Backspace pass, full-width digits become single-byte ones; anything else
// beeps and gives 0.
int gfniKeyDigitOnly(int keyCode);
// Single-byte display characters only: a double-byte character is first replaced by the first
// character of its half-width form (a voiced kana loses its mark); then Backspace, 20h-7Dh
// and A1h-DFh pass; anything else beeps and gives 0.
int gfniKeyAnsiOnly(int keyCode);
// Narrows the text (a voiced kana becomes its base kana and the half-width mark), then runs
// every character through gfniKeyAnsiOnly and keeps what passes, beeping once per refused
// character. Cleans typed and pasted unit labels alike.
QString gfnvFilterAnsi(const QString &text);

// The text as a whole number within [minimum, maximum]: numeric text is rounded (halves to the
// even neighbour) and written plainly ("05" gives "5", "3.0" gives "3"); out of range gives
// the bound with a beep. Empty or non-numeric text, or maximum below minimum, gives an empty
// text when allowed, else the minimum with a beep.
QString gfnsClampNumText(const QString &text, std::int32_t minimum, std::int32_t maximum, bool emptyAllowed);

// Bytes of the text in code page 932.
int gfniLenB(const QString &text);
// The first `count` bytes of the text in code page 932; a double-byte character the cut would
// split is dropped, so the result never exceeds `count` bytes. Negative counts give "".
QString gfnsLeftB(const QString &text, int count);
// The text up to its first NUL character.
QString gfnsCutAtNull(const QString &text);
