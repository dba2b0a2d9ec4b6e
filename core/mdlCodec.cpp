/*
 * Turns numbers, dates, clock times, channels and version bytes into their stored form and back.
 * The date functions are built on the two BCD ones, and both readers of text share leadingNumber,
 * so a text without a number counts as 0. A value outside a checked range ends in overflow, which
 * throws; bcdDateTimeText alone catches that and gives a blank. Nothing is kept between calls.
 */
#include "core/mdlCodec.h"

#include "core/QvrError.h"

#include <cmath>

namespace {

constexpr VersionBytes programVersion{1, 1, 4, 0};
constexpr VersionBytes fileFormatVersion{1, 2, 0, 0};

// Never returns, so the code behind a range check may take its value as valid.
[[noreturn]] void overflow(const QString &what)
{
    throw QvrError(ErrNo::Overflow, QStringLiteral("オーバーフローしました。(%1)").arg(what));
}

// The number a text starts with (blanks, an optional sign, digits and a decimal part), 0 when
// it starts with none: grid texts such as " 5" or "12ch" are read this way.
double leadingNumber(QStringView text)
{
    text = text.trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text[end] == u'+' || text[end] == u'-'))
        ++end;
    bool point = false;
    while (end < text.size() && ((text[end] >= u'0' && text[end] <= u'9') || (!point && text[end] == u'.'))) {
        point = point || text[end] == u'.';
        ++end;
    }
    bool ok = false;
    const double value = text.first(end).toDouble(&ok);
    return ok ? value : 0.0;
}

} // namespace

std::uint8_t gfnbToBcd(int value)
{
    if (value < 0 || value > 99)
        overflow(QStringLiteral("BCD %1").arg(value));
    return static_cast<std::uint8_t>((value / 10) * 16 + value % 10);
}

int gfniFromBcd(std::uint8_t bcd)
{
    return (bcd / 16) * 10 + bcd % 16;
}

std::int32_t gfnlBytesToLong(QByteArrayView bytes)
{
    const qsizetype count = qMin<qsizetype>(bytes.size(), 4);
    // With a top byte of 0x80 or more the cast at the end would come out negative.
    if (count == 4 && static_cast<std::uint8_t>(bytes[3]) >= 0x80)
        return 0;
    std::uint32_t value = 0;
    // Starts at the highest byte, so each shift makes room for the next lower one: the bytes 10 27
    // give 0x27, then 0x2710, which is 10000.
    for (qsizetype i = count - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[i]);
    return static_cast<std::int32_t>(value);
}

void gsbLongToBytes(std::int32_t value, QByteArray &bytes, int offset)
{
    if (value < 0)
        overflow(QString::number(value));
    // The array is not grown: one shorter than four bytes is refused at any offset. The check
    // comes before the first write, so a throw leaves the bytes unchanged.
    if (offset < 0 || offset > bytes.size() - 4)
        throw QvrError(ErrNo::SubscriptOutOfRange,
                       QStringLiteral("インデックスが有効範囲にありません。(%1)").arg(offset));
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

QDateTime gfndBytesToDate(QByteArrayView bytes, bool bcd)
{
    if (bytes.size() < 4)
        throw QvrError(ErrNo::SubscriptOutOfRange, QStringLiteral("日付のバイト数が足りません。"));
    auto part = [&](int i) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        return bcd ? gfniFromBcd(byte) : int(byte);
    };
    int year = part(0) * 100 + part(1);
    // Two-digit years follow the usual 1930-2029 window, so an all-zero date still decodes
    // (to 30 November 1999) instead of failing.
    if (year < 30)
        year += 2000;
    else if (year < 100)
        year += 1900;

    std::int64_t seconds = 0;
    // With any other length the result is midnight.
    if (bytes.size() == 7)
        seconds = std::int64_t(part(4)) * 3600 + part(5) * 60 + part(6);
    // Counting from 1 January keeps addMonths from clamping the day to a shorter month. The days
    // go on last and carry over: 31 February 2023 is 1 February plus 30 days, 3 March.
    const QDate date = QDate(year, 1, 1).addMonths(part(2) - 1).addDays(part(3) - 1 + seconds / 86400);
    // Bytes of 0xFF read as BCD give the year 165 * 100 + 165 = 16665 and stop here.
    if (!date.isValid() || date.year() > 9999)
        overflow(QStringLiteral("日付 %1").arg(QString::fromLatin1(bytes.toByteArray().toHex(' '))));
    return QDateTime(date, QTime(0, 0).addSecs(int(seconds % 86400)));
}

QString bcdDateTimeText(QByteArrayView bytes)
{
    try {
        return gfndBytesToDate(bytes, true).toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    } catch (const QvrError &) {
        return {};
    }
}

QByteArray bcdDateTimeBytes(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    const int parts[] = {d.year() / 100, d.year() % 100, d.month(), d.day(), t.hour(), t.minute(), t.second()};
    QByteArray bytes;
    // A year past 9999 makes the century 100 or more, which gfnbToBcd refuses.
    for (int p : parts)
        bytes += static_cast<char>(gfnbToBcd(p));
    return bytes;
}

std::int32_t gfnlHmsToSec(std::int32_t hour, std::int32_t minute, std::int32_t second)
{
    return hour * 3600 + minute * 60 + second;
}

std::int32_t gfnlTimeTextToSec(const QString &text)
{
    const QStringView view(text);
    const auto number = [](QStringView piece) { return std::int32_t(leadingNumber(piece)); };
    // The pieces are cut at fixed places, so the hour must fill two characters, with a blank if
    // need be: " 8:30:15" gives 28800 + 1800 + 15 = 30615.
    return gfnlHmsToSec(number(view.left(2)), number(view.mid(3, 2)), number(view.right(2)));
}

std::uint8_t gfnbChannelFromText(const QString &text)
{
    if (text.trimmed() == QStringLiteral("外部"))
        return 31;
    // Halves go to the even neighbour, as the platform's byte conversion rounds.
    const double rounded = std::nearbyint(leadingNumber(text));
    // Tested after rounding: 255.4 passes as 255, 255.5 becomes 256 and is refused.
    if (rounded < 0 || rounded > 255)
        overflow(text);
    return static_cast<std::uint8_t>(rounded);
}

std::uint8_t gfnbEncodeOffset(int channel, bool externalBgm)
{
    // 100 + 155 = 255 is the most the byte can hold.
    if (channel < 0 || channel > 155)
        overflow(QString::number(channel));
    if (channel == 0)
        return externalBgm ? 249 : 0;
    return static_cast<std::uint8_t>(100 + channel);
}

int gfnbDecodeOffset(std::uint8_t soundCode)
{
    if (soundCode == 0 || soundCode == 249)
        return 0;
    // Codes 1 to 99 lie below the offset and would come out negative.
    if (soundCode < 100)
        overflow(QString::number(soundCode));
    return soundCode - 100;
}

VersionBytes gfnbVersionBytes(bool fileFormat)
{
    return fileFormat ? fileFormatVersion : programVersion;
}

QString gfnsVersionText(int parts, bool fileFormat)
{
    return gfnsVersionBytesToText(gfnbVersionBytes(fileFormat), parts < 3 ? 2 : 4);
}

QString gfnsVersionBytesToText(const VersionBytes &version, int count)
{
    // The two minor digits stand side by side without a point: 1, 1, 4 gives "1.14".
    QString text = QStringLiteral("%1.%2%3").arg(version[0]).arg(version[1]).arg(version[2]);
    if (count >= 4)
        text += QStringLiteral(".%1").arg(version[3], 2, 10, QLatin1Char('0'));
    return text;
}
