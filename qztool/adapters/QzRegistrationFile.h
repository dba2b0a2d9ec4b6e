#pragma once
// The adapter registration file ("QZREGIST.DAT", and the main unit's image of it kept as
// "QZ-NET.DAT"): the 64-byte file header, then 51 records of 128 bytes. Record 0 is the main
// unit, records 1-50 the adapters by number; a slot without an adapter is 128 zero bytes.
// Integers are little-endian, texts code page 932, every byte not named here is 0.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

using Ipv4Bytes = std::array<std::uint8_t, 4>;

namespace QzRegLayout {
constexpr int HeaderSize = 64;
constexpr int RecordSize = 128;
constexpr int AdapterCount = 50;
constexpr int FileSize = HeaderSize + RecordSize * (AdapterCount + 1); // 6592
constexpr int DataName = 32;         // header: data name, blank-padded
constexpr int DataNameSize = 15;

// Within a record.
constexpr int Ip = 0;                // adapter address, or the unit's new address in record 0
constexpr int Subnet = 4;
constexpr int Gateway = 8;
constexpr int Port = 12;             // 16-bit: the unit's port for the adapters
constexpr int LogMode = 14;          // record 0
constexpr int RemoteCh1 = 14;        // adapters
constexpr int RemoteCh2 = 15;
constexpr int Num = 16;              // 16-bit adapter number; 0 marks an unused slot
constexpr int Comment = 18;
constexpr int CommentSize = 30;
constexpr int Label = 48;            // "[" + 18 characters + "]"
constexpr int LabelTextSize = 18;
constexpr int RegUnitIp = 72;        // the unit's address as the adapters use it
constexpr int KeepAliveSpan = 76;
constexpr int Mac = 96;              // 6 bytes, only in the unit's image
constexpr int State = 106;           // only in the unit's image

constexpr int recordOffset(int slot) { return HeaderSize + RecordSize * slot; }
}

// What the adapters log (record 0 byte 14).
enum QzLogMode : std::uint8_t { qlmNone = 0, qlmExceptKeepAlive = 240, qlmAll = 255 };

// The program-wide values that travel in the header and record 0.
struct QzRegistrationValues {
    Ipv4Bytes gbNewUnitIp{};          // all 0: the unit keeps its network settings
    Ipv4Bytes gbNewUnitSubnet{};
    Ipv4Bytes gbNewUnitGateway{};
    std::int32_t glRegUnitPort = 0;   // 1-65535
    std::uint8_t gbLogMode = 0;       // QzLogMode
    Ipv4Bytes gbRegUnitIp{};
    std::uint8_t gbKeepAliveSpan = 0; // seconds, 1-255
    QString gsRegDataName;            // at most 15 half-width characters

    bool operator==(const QzRegistrationValues &) const = default;
};

// One row of tblSettingQZ / tblMonitorQZ.
struct QzAdapterRow {
    int fldNum = 0;                   // 1-50, also the record's slot
    Ipv4Bytes ip{};
    Ipv4Bytes subnet{};
    Ipv4Bytes gateway{};
    int fldPort = 0;                  // as a read file carries it; the writer uses glRegUnitPort
    std::uint8_t fldRemoteCh1 = 0;    // 0 none, 1-50, 255 stop
    std::uint8_t fldRemoteCh2 = 0;
    QString fldComment;               // at most 30 bytes in code page 932
    std::optional<QString> fldCommentQVR; // the unit's label; no value for Null
    std::array<std::uint8_t, 6> mac{};    // only from the unit's image
    std::uint8_t fldState = 0;            // only from the unit's image

    bool operator==(const QzAdapterRow &) const = default;
};

struct QzRegistrationImage {
    QzRegistrationValues values;
    std::vector<QzAdapterRow> adapters; // in slot order, used slots only
};

// The whole file as this program writes it, before the header stamp: offsets 0-7 and 16-23
// stay 0 for gsbWriteFileHeader. Rows go to the slot of their number whatever their order;
// comments are cut to 30 bytes and labels to 18 so that no field runs into the next.
// Throws QvrError (subscript out of range) for an adapter number outside 1-50 or used twice,
// and (overflow) for a port outside 0-65535.
QByteArray qzEncodeRegistrationFile(const QzRegistrationValues &values,
                                    const std::vector<QzAdapterRow> &adapters, const QDateTime &written);

// Reads an image of the layout. The header's tag, type, version, length and sum and the
// brackets of the labels are not checked: the unit's own image is taken as it comes.
// Throws QvrError 321 (invalid file format) for fewer than 6592 bytes, an adapter number
// above 50, or one number in two slots.
QzRegistrationImage qzDecodeRegistrationFile(QByteArrayView bytes);
