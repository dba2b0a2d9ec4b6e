#pragma once
// The firmware file "FIRMWARE.BIN" in the folder "QVR-X740" at a drive's root, from which the
// unit updates its own program: the 64-byte header (type "FIRM", the image's version, the byte
// sum) in front of a firmware image, unchanged.
//
// An image is meant for the unit when the eight bytes 16 from its end read "QVR-X740" exactly;
// the four bytes 6 from its end are its version, and the 32-bit number at 252 its own idea of
// its size.

#include "core/mdlCodec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <cstdint>

constexpr char kUnitFolderName[] = "QVR-X740";
constexpr char kFirmwareFileName[] = "FIRMWARE.BIN";

struct FirmwareCheck {
    enum Verdict { Taken, NotForUnit, TooShort };
    Verdict verdict = TooShort;
    VersionBytes version{};
    std::int32_t sizeField = 0;   // the number at 252
};

// The tag is compared case for case; an image too short for its trailer or for the number at
// 252 is TooShort.
FirmwareCheck gfnCheckFirmwareImage(QByteArrayView image);

// "1.20.005" for the version bytes 1, 2, 0, 5: the major, the two minor digits without padding,
// and the revision in three digits.
QString gfnsFirmwareVersionText(const VersionBytes &version);

// True when the drive can take the file: the free space plus what the old file (if any) holds
// covers the header and image rounded up to whole clusters.
bool gfnfFirmwareFits(double freeSpace, qint64 oldFileSize, qint64 imageLength, std::int32_t clusterSize);

// Writes the firmware file at `target` from the image. The old file is replaced only once the
// new one is complete and stamped; a failure throws QvrError and leaves the old file as it was.
void gsbWriteFirmwareFile(const QString &target, const QByteArray &image, const VersionBytes &version,
                          const QDateTime &written);
