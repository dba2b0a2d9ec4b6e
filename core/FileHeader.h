#pragma once
// The 64-byte header in front of every project, schedule, sound, firmware and registration
// file. Each file's writer fills its own fields (FileHeader::toBytes), writes the whole file,
// then has the header stamped (gsbWriteFileHeader): model tag, payload length and, where the
// file has one, the byte sum.

#include "core/mdlCodec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

namespace FileHeaderOffset {
constexpr int ModelTag = 0;       // 8 bytes
constexpr int FileType = 8;       // 4 bytes
constexpr int Version = 12;       // 4 bytes
constexpr int PayloadLength = 16; // 32-bit: file size minus the header
constexpr int SumOrDuration = 20; // 32-bit: byte sum, or a sound's duration in ms
constexpr int Written = 24;       // 7 BCD bytes, then one 0
constexpr int Specific = 32;      // 24 bytes: schedule name, or the sound's format fields
constexpr int ScheduleNameSize = 20; // of them the schedule name's
constexpr int FirstYear = 56;     // schedule file: 16-bit first year of the calendar
constexpr int LastYear = 58;      // schedule file: 16-bit first year + 9
constexpr int TotalSize = 60;     // schedule file: 32-bit size with the database appended
constexpr int Size = 64;
constexpr int SpecificSize = 24;
}

struct FileHeader {
    QByteArray modelTag;        // "QVR-X740", or eight blanks; the stamper writes it
    QByteArray fileType;        // "DATA", "SCHL", "ONGN", "FIRM", "QZRG"
    VersionBytes version{};
    std::uint32_t payloadLength = 0;
    std::uint32_t sumOrDuration = 0;
    QByteArray writtenBcd;      // seven BCD bytes (bcdDateTimeBytes); all 0 when empty
    QByteArray specific;        // file-specific bytes at 32, at most 24
    std::uint16_t firstYear = 0;
    std::uint16_t lastYear = 0;
    std::uint32_t totalSize = 0;

    // The 64 bytes; unset fields stay 0, over-long texts are cut to their field.
    QByteArray toBytes() const;
    // Reads the fields of the first 64 bytes; throws QvrError (subscript) for fewer.
    static FileHeader fromBytes(QByteArrayView bytes);
};

// Whether `path` names the unit's schedule file, "SCHEDULE.DAT" in any case.
bool isScheduleFile(const QString &path);

// Stamps the header of an existing file in place: the model tag ("QVR-X740" for the
// extensions dat, bin and qvp in any case, eight blanks otherwise), the payload length at 16,
// and, for a file named "SCHEDULE.DAT" in any case or when `withSum` is set, the 16-bit sum
// of the bytes from 64 to the end of the file (to 65535 for "SCHEDULE.DAT") at 20.
// A missing file is left alone. A file shorter than its header throws QvrError (overflow)
// untouched; a file that cannot be read or written throws QvrError 70 or 75.
void gsbWriteFileHeader(const QString &path, bool withSum);

// The schedule name of a project or schedule file's header: the 20 bytes at 32 in code page
// 932, cut at the first zero byte, blanks trimmed at both ends; empty when it ends in "qvp".
// Bytes a short `head` lacks count as zeros.
QString headerScheduleName(QByteArrayView head);
