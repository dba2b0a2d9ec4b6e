#pragma once
// The schedule file the main unit exports to USB media: the file this program wrote for it,
// with the range 59400-64249 of the schedule image filled in by the unit. That range holds the
// unit's information block, the day it runs today, its shift and pause table and its own
// ten-year day table. A file this program wrote itself is FF there and lacks the tag "RGST".
// Only read, never written. Offsets from the start of the file; integers little-endian.

#include "core/mdlCodec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace UnitExport {
constexpr int ImageDayTable = 52640;   // the image's day table, 3654 bytes
constexpr int Info = 59400;            // UnitInfoBlock, 272 bytes
constexpr int InfoSize = 272;
constexpr int Today = 59904;           // TodayScheduleData, 445 bytes
constexpr int ShiftPauseTable = 60352; // 180 bytes: shifts at 60352, pauses at 60452
constexpr int UnitDayTable = 60596;    // the unit's day table, 3654 bytes
constexpr int ProjectDatabase = 65536;

// Within the file, by absolute offset.
constexpr int Tag = 59400;             // "RGST"
constexpr int Version = 59404;         // 4 version bytes
constexpr int DataNumber = 59414;
constexpr int Status = 59415;
constexpr int UpdateTime = 59416;      // 7 BCD bytes
constexpr int Mac = 59456;             // 6 bytes
constexpr int RtcAdjust = 59462;       // signed
constexpr int IpAddress = 59648;
constexpr int SubnetMask = 59652;
constexpr int Gateway = 59656;
constexpr int Port = 59660;            // 16-bit
constexpr int SoundQuality = 59662;
constexpr int Volume = 59663;
constexpr int KeyLockMode = 59664;
constexpr int KeyLockPassword = 59665; // 4 bytes, 0xFF first: none set
constexpr int Sscg = 59669;
constexpr int FadeOut = 59670;
constexpr int RemoteMode = 59671;
}

// The unit's information block as it stands in the file.
struct UnitInfoBlock {
    VersionBytes version{};
    std::uint8_t dataNumber = 0;
    std::uint8_t status = 0;
    std::array<std::uint8_t, 7> updateTime{};
    std::array<std::uint8_t, 6> mac{};
    std::int8_t rtcAdjust = 0;
    std::array<std::uint8_t, 4> ipAddress{};
    std::array<std::uint8_t, 4> subnetMask{};
    std::array<std::uint8_t, 4> gateway{};
    std::uint16_t port = 0;
    std::uint8_t soundQuality = 0;
    std::uint8_t volume = 0;
    std::uint8_t keyLockMode = 0;
    std::array<std::uint8_t, 4> keyLockPassword{};
    std::uint8_t sscg = 0;
    bool fadeOut = false;
    std::uint8_t remoteMode = 0;
};

// True when the file is long enough to hold the unit's area and carries the tag "RGST".
bool gfnfHasUnitInfo(QByteArrayView file);

// The block of a file that has unit information (see gfnfHasUnitInfo); throws QvrError
// for a file too short to hold it.
UnitInfoBlock gfnReadUnitInfo(QByteArrayView file);

// A range of the file; a file too short to hold it throws QvrError(SubscriptOutOfRange).
QByteArrayView gfnExportRange(QByteArrayView file, int offset, int size);

// ---- the texts the view menu shows ------------------------------------------------------
// Version 1, 2, 0, 5 shows as "1.20.05".
QString gfnsUnitVersionText(const VersionBytes &version);
// "0x" and upper-case hexadecimal without leading zeros: 26 gives "0x1A", 0 "0x0".
QString gfnsUnitHexText(std::uint8_t value);
// "yyyy/MM/dd HH:mm:ss"; bytes that are no BCD date and time throw QvrError(Overflow).
QString gfnsUnitUpdateTimeText(const std::array<std::uint8_t, 7> &bcd);
// Each byte as two upper-case hexadecimal digits, first octet first.
QStringList gfnUnitMacTexts(const std::array<std::uint8_t, 6> &mac);
// Each octet in decimal, for the four boxes of an IP-address entry.
QStringList gfnUnitOctetTexts(const std::array<std::uint8_t, 4> &address);
// The four bytes in upper-case hexadecimal without leading zeros, joined; empty when the first
// byte is 0xFF (no password set).
QString gfnsKeyLockPasswordText(const std::array<std::uint8_t, 4> &password);

// The entries of the view menu's lists, each as (code, text) in list order. A code that is no
// entry's selects nothing.
using UnitListEntries = std::vector<std::pair<int, QString>>;
const UnitListEntries &gfnSoundQualityEntries();
const UnitListEntries &gfnVolumeEntries();
const UnitListEntries &gfnKeyLockEntries();
const UnitListEntries &gfnRemoteModeEntries();
// The text of the entry whose code is `code`; empty when there is none.
QString gfnsUnitListText(const UnitListEntries &entries, int code);
