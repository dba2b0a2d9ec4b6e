#pragma once
// The byte encodings shared with the main unit: BCD bytes, little-endian integers, BCD dates
// and times, channel numbers stored with an offset, and the four version bytes.
// A value that does not fit its encoding throws QvrError(ErrNo::Overflow); the caller's own
// error handling decides what the operator sees.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>

// Major version, tens digit of the minor version, units digit of the minor version, revision.
using VersionBytes = std::array<std::uint8_t, 4>;

// 0-99 to its BCD byte (59 gives 0x59).
std::uint8_t gfnbToBcd(int value);
// A BCD byte back to its number; the digits are not checked (0xFF gives 165).
int gfniFromBcd(std::uint8_t bcd);

// Little-endian value of the first one to four bytes (more are ignored). An empty array, or
// four bytes that do not fit a signed 32-bit integer, give 0.
std::int32_t gfnlBytesToLong(QByteArrayView bytes);
// Writes a non-negative value little-endian into bytes[offset] .. bytes[offset + 3].
void gsbLongToBytes(std::int32_t value, QByteArray &bytes, int offset);

// Date from 4 bytes (century, year, month, day) or date and time from exactly 7 (then hour,
// minute, second), each decoded from BCD first when `bcd` is set. Out-of-range parts carry
// over as on a calendar (month 13 is January of the next year, day 0 the last day of the month
// before, hour 24 the next day).
QDateTime gfndBytesToDate(QByteArrayView bytes, bool bcd);
// The seven BCD bytes of a date and time (century, year, month, day, hour, minute, second).
QByteArray bcdDateTimeBytes(const QDateTime &when);
// Those bytes as "yyyy/MM/dd HH:mm:ss"; empty for bytes that are no calendar time (a damaged
// or erased stamp is shown blank, it stops nothing).
QString bcdDateTimeText(QByteArrayView bytes);

std::int32_t gfnlHmsToSec(std::int32_t hour, std::int32_t minute, std::int32_t second);
// "hh:mm:ss" to seconds.
std::int32_t gfnlTimeTextToSec(const QString &text);

// Channel byte of a grid text: 31 for "外部", else the number the text starts with, rounded.
std::uint8_t gfnbChannelFromText(const QString &text);
// Message channel n to its sound code: 100 + n, and for 0 either external BGM (249) or none.
std::uint8_t gfnbEncodeOffset(int channel, bool externalBgm);
// Sound code back to the message channel: 0 for none and for external BGM.
int gfnbDecodeOffset(std::uint8_t soundCode);

// The program's version (written into project files) or, with `fileFormat`, the version of
// the schedule, sound and registration file formats.
VersionBytes gfnbVersionBytes(bool fileFormat);
// Version text: "1.20" for fewer than 3 parts, "1.20.00" for 3 or more.
QString gfnsVersionText(int parts, bool fileFormat);
// Version text of four version bytes: short for a count below 4, long for 4 or more.
QString gfnsVersionBytesToText(const VersionBytes &version, int count);
