/*
 * Reads the unit information out of an exported file and words its values for display.
 * gfnfHasUnitInfo tells whether the file carries that area, gfnExportRange guards access by
 * offset, and gfnReadUnitInfo copies the raw fields into a UnitInfoBlock. The text functions then
 * work on those fields one at a time, without the file. Coded settings are looked up in fixed
 * lists through gfnsUnitListText.
 */
#include "live/UnitExportArea.h"

#include "core/QvrError.h"

using namespace UnitExport;

namespace {

// The cast to unsigned keeps bytes from 0x80 up from turning negative where char is signed.
std::uint8_t byteAt(QByteArrayView file, int at) { return static_cast<std::uint8_t>(file[at]); }

template <std::size_t N>
std::array<std::uint8_t, N> bytesAt(QByteArrayView file, int at)
{
    std::array<std::uint8_t, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = byteAt(file, at + int(i));
    return out;
}

// Lists 0 to +15 dB under codes 0 to 15, then -1 to -15 dB. Because 138 is skipped, -9 dB is 137,
// -10 dB is 139 and -15 dB is 144.
UnitListEntries volumeEntries()
{
    UnitListEntries entries;
    for (int db = 0; db <= 15; ++db)
        entries.emplace_back(db, db == 0 ? QStringLiteral("  0dB") : QStringLiteral("+%1dB").arg(db, 2));
    // The unit codes -n dB as 128 + n, except that no step has the code 138.
    for (int db = 1; db <= 15; ++db)
        entries.emplace_back(db < 10 ? 128 + db : 129 + db, QStringLiteral("-%1dB").arg(db, 2));
    return entries;
}

} // namespace

bool gfnfHasUnitInfo(QByteArrayView file)
{
    // The size is tested first, since sliced requires the range to lie inside the file.
    return file.size() >= Info + InfoSize && file.sliced(Tag, 4) == QByteArrayView("RGST");
}

QByteArrayView gfnExportRange(QByteArrayView file, int offset, int size)
{
    // Negative values are refused before the sum, which is formed in qsizetype rather than int so
    // that a large offset and size do not overflow on 64-bit builds.
    if (offset < 0 || size < 0 || file.size() < qsizetype(offset) + size)
        throw QvrError(ErrNo::SubscriptOutOfRange,
                       QStringLiteral("ファイルが短すぎます。(%1 + %2 > %3)").arg(offset).arg(size).arg(file.size()));
    return file.sliced(offset, size);
}

UnitInfoBlock gfnReadUnitInfo(QByteArrayView file)
{
    // Called only for its exception: it proves the area is present before the unchecked byte reads
    // below. The "RGST" tag is not tested here; that is gfnfHasUnitInfo's part.
    gfnExportRange(file, Info, InfoSize);
    UnitInfoBlock info;
    info.version = bytesAt<4>(file, Version);
    info.dataNumber = byteAt(file, DataNumber);
    info.status = byteAt(file, Status);
    info.updateTime = bytesAt<7>(file, UpdateTime);
    info.mac = bytesAt<6>(file, Mac);
    // The byte is a signed value, so 0xFE reads as -2.
    info.rtcAdjust = static_cast<std::int8_t>(byteAt(file, RtcAdjust));
    info.ipAddress = bytesAt<4>(file, IpAddress);
    info.subnetMask = bytesAt<4>(file, SubnetMask);
    info.gateway = bytesAt<4>(file, Gateway);
    info.port = static_cast<std::uint16_t>(gfnlBytesToLong(file.sliced(Port, 2)));
    info.soundQuality = byteAt(file, SoundQuality);
    info.volume = byteAt(file, Volume);
    info.keyLockMode = byteAt(file, KeyLockMode);
    info.keyLockPassword = bytesAt<4>(file, KeyLockPassword);
    info.sscg = byteAt(file, Sscg);
    info.fadeOut = byteAt(file, FadeOut) != 0;
    info.remoteMode = byteAt(file, RemoteMode);
    return info;
}

QString gfnsUnitVersionText(const VersionBytes &version)
{
    return gfnsVersionBytesToText(version, 4);
}

// The digits are not padded: 10 becomes "0xA".
QString gfnsUnitHexText(std::uint8_t value)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper();
}

// The bytes are century, year, month, day, hour, minute and second. 20 24 05 17 09 30 00 in hex
// gives "2024/05/17 09:30:00".
QString gfnsUnitUpdateTimeText(const std::array<std::uint8_t, 7> &bcd)
{
    int parts[7];
    for (int i = 0; i < 7; ++i) {
        // Both halves of the byte must be decimal digits, so 0x1A is refused before it is
        // converted.
        if ((bcd[i] >> 4) > 9 || (bcd[i] & 0x0F) > 9)
            throw QvrError(ErrNo::Overflow, QStringLiteral("オーバーフローしました。(更新日時)"));
        parts[i] = gfniFromBcd(bcd[i]);
    }
    const QDateTime when(QDate(parts[0] * 100 + parts[1], parts[2], parts[3]), QTime(parts[4], parts[5], parts[6]));
    // Proper digits can still form no real date, such as month 13, and this catches them.
    if (!when.isValid())
        throw QvrError(ErrNo::Overflow, QStringLiteral("オーバーフローしました。(更新日時)"));
    return when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QStringList gfnUnitMacTexts(const std::array<std::uint8_t, 6> &mac)
{
    QStringList texts;
    // Two digits with a leading zero, so 10 becomes "0A".
    for (std::uint8_t octet : mac)
        texts << QStringLiteral("%1").arg(octet, 2, 16, QLatin1Char('0')).toUpper();
    return texts;
}

QStringList gfnUnitOctetTexts(const std::array<std::uint8_t, 4> &address)
{
    QStringList texts;
    for (std::uint8_t octet : address)
        texts << QString::number(octet);
    return texts;
}

QString gfnsKeyLockPasswordText(const std::array<std::uint8_t, 4> &password)
{
    // 0xFF in the first byte alone means there is no password to show; the other three are not
    // looked at.
    if (password[0] == 0xFF)
        return {};
    QString text;
    // Each byte is written in hex without padding, so the bytes 1, 2, 3, 4 read "1234".
    for (std::uint8_t byte : password)
        text += QString::number(byte, 16).toUpper();
    return text;
}

const UnitListEntries &gfnSoundQualityEntries()
{
    static const UnitListEntries entries{
        {1, QStringLiteral("PCM 16kHz")},    {2, QStringLiteral("PCM 22.05kHz")},
        {3, QStringLiteral("PCM 32kHz")},    {4, QStringLiteral("PCM 44.1kHz")},
        {17, QStringLiteral("u-Law 16kHz")}, {18, QStringLiteral("u-Law 22.05kHz")},
        {19, QStringLiteral("u-Law 32kHz")}, {20, QStringLiteral("u-Law 44.1kHz")}};
    return entries;
}

const UnitListEntries &gfnVolumeEntries()
{
    // Built on the first call and kept for the life of the program, so callers may hold the
    // reference.
    static const UnitListEntries entries = volumeEntries();
    return entries;
}

const UnitListEntries &gfnKeyLockEntries()
{
    static const UnitListEntries entries{
        {0, QStringLiteral("使用しない")}, {1, QStringLiteral("簡易")}, {2, QStringLiteral("パスワード")}};
    return entries;
}

const UnitListEntries &gfnRemoteModeEntries()
{
    static const UnitListEntries entries{{0, QStringLiteral("優先")}, {1, QStringLiteral("無視")}, {2, QStringLiteral("蓄積")}};
    return entries;
}

// Searches from the front and returns the first match. A code not in the list, such as 138 among
// the volumes, gives an empty text rather than an error.
QString gfnsUnitListText(const UnitListEntries &entries, int code)
{
    for (const auto &[value, text] : entries)
        if (value == code)
            return text;
    return {};
}
