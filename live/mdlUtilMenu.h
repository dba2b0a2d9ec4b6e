#pragma once
// The unit-data view menu's rules: whether a chosen file is a schedule file the main unit
// exported, the texts of its header and information block as the menu shows them, and the
// project database taken out of it into "QVR-NET.dat" for the views. No widget here.

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// What the tag checks say of a file: message 68 for a file of no unit, 157 for a schedule file
// without the unit's area (one this program wrote, or too short to hold it).
enum class UnitFileCheck { Accepted, NotForUnit, NoUnitInfo };
UnitFileCheck gfnCheckUnitFile(QByteArrayView file);

struct UnitMenuValues {
    QString lblScheduleType;            // "一般用", "学校用" or "？？？"
    std::optional<bool> schoolMode;     // the file's edition; none for an unknown type
    QString lblScheduleVersion;
    QString lblScheduleUpdate;
    QString lblScheduleFile;            // the data name, up to its first zero byte, trimmed
    QDate today;                        // the stored day
    QString lblDataNumber;
    QString lblDataStatus;
    QStringList mac;                    // six bytes in hexadecimal
    QString txtRtc;
    std::array<std::array<std::uint8_t, 4>, 3> addresses{};   // IP address, subnet mask, gateway
    QString txtPortNo;
    int soundQuality = 0;
    int volume = 0;
    int keyLockMode = 0;
    QString txtPassword;
    bool fadeOut = false;
    int remoteMode = 0;
    QString txtSscg;
    std::uint8_t mbEditedFlg = 0;       // the stored day's flags byte
};

// The values of an accepted file. A field the file is too short for, or date bytes that are
// no date, throw QvrError.
UnitMenuValues gfnUnitMenuValues(QByteArrayView file);

// The session copy of the unit's schedule, in the program folder.
QString gfnsUnitDatabasePath(const QString &programFolder);

// Takes the project database (from offset 65536) out of the file into "QVR-NET.dat" in the
// program folder: written under a staging name, proved to hold the project tables the views
// read, then renamed into place. Any failure throws QvrError and leaves neither the staging
// file nor a "QVR-NET.dat" behind.
void gsbExtractUnitDatabase(QByteArrayView file, const QString &programFolder);
