/*
 * Checks a unit's export file, collects the values a menu shows from it, and writes the project
 * database at its end out as a file of its own. All of this reads the same byte view at fixed
 * positions. Only gfnCheckUnitFile looks at the model tag, so it belongs before the other two.
 * Extraction ends with a database whose tables could be queried, or with an exception.
 */
#include "live/mdlUtilMenu.h"

#include "core/Cp932.h"
#include "core/FileHeader.h"
#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "live/TodayScheduleData.h"
#include "live/UnitExportArea.h"
#include "platform/Database.h"
#include "schedule/ShiftPauseTable.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int kModelTagSize = 8;
// The type follows the tag directly: bytes 0 to 7 are the tag, 8 to 11 the type.
constexpr int kFileType = 8;

// The tables the views read: a file that lacks one is no project database of this program.
const char *const kViewTables[] = {"tblYear", "tblBase", "tblSyukujitu", "tblHoliday", "tblDayPattern", "tblSetting"};

QDate storedDay(QByteArrayView file)
{
    const QByteArrayView day = gfnExportRange(file, UnitExport::Today + TodayBlock::Day, 4);
    // The record decoder takes seven bytes. The stored day fills the first four, and the rest stay
    // zero for the time of day, which date() then leaves out.
    std::array<std::uint8_t, 7> when{};
    for (int i = 0; i < 4; ++i)
        when[i] = static_cast<std::uint8_t>(day[i]);
    const std::optional<QDateTime> date = gfnStrictRecordTime(when);
    // A stored day that is no date ends the whole read with an error, so gfnUnitMenuValues returns
    // no half-filled values.
    if (!date)
        throw QvrError(ErrNo::Overflow, QStringLiteral("オーバーフローしました。(本日の日付)"));
    return date->date();
}

// The data name up to its first zero byte, trimmed. Unlike a project's header name, a name
// ending in "qvp" is shown too: the view hides nothing of the file.
QString unitDataName(QByteArrayView file)
{
    return Cp932::fieldText(gfnExportRange(file, FileHeaderOffset::Specific, FileHeaderOffset::ScheduleNameSize));
}

// The database is a local object, so it is closed again before the caller goes on with the file.
void checkProjectTables(const QString &path)
{
    Database db(path, Database::Mode::ReadOnly);
    // The count itself is not used; the query is there to throw when the table is missing.
    for (const char *table : kViewTables)
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
}

} // namespace

UnitFileCheck gfnCheckUnitFile(QByteArrayView file)
{
    // The size is tested first because first() requires at least that many bytes.
    if (file.size() < kModelTagSize || file.first(kModelTagSize) != QByteArrayView("QVR-X740"))
        return UnitFileCheck::NotForUnit;
    if (!gfnfHasUnitInfo(file))
        return UnitFileCheck::NoUnitInfo;
    return UnitFileCheck::Accepted;
}

UnitMenuValues gfnUnitMenuValues(QByteArrayView file)
{
    UnitMenuValues values;
    const QByteArrayView type = gfnExportRange(file, kFileType, 4);
    if (type == QByteArrayView("DATA")) {
        values.lblScheduleType = QStringLiteral("一般用");
        values.schoolMode = false;
    } else if (type == QByteArrayView("SCHL")) {
        values.lblScheduleType = QStringLiteral("学校用");
        values.schoolMode = true;
    } else {
        // An unknown type is shown as such and does not stop the read; schoolMode keeps its
        // initial value.
        values.lblScheduleType = QStringLiteral("？？？");
    }
    const UnitInfoBlock info = gfnReadUnitInfo(file);
    values.lblScheduleVersion = gfnsUnitVersionText(info.version);
    values.lblScheduleUpdate = gfnsUnitUpdateTimeText(info.updateTime);
    values.lblScheduleFile = unitDataName(file);
    values.today = storedDay(file);
    values.lblDataNumber = gfnsUnitHexText(info.dataNumber);
    values.lblDataStatus = gfnsUnitHexText(info.status);
    values.mac = gfnUnitMacTexts(info.mac);
    values.txtRtc = QString::number(info.rtcAdjust);
    values.addresses = {info.ipAddress, info.subnetMask, info.gateway};
    values.txtPortNo = QString::number(info.port);
    values.soundQuality = info.soundQuality;
    values.volume = info.volume;
    values.keyLockMode = info.keyLockMode;
    values.txtPassword = gfnsKeyLockPasswordText(info.keyLockPassword);
    values.fadeOut = info.fadeOut;
    values.remoteMode = info.remoteMode;
    values.txtSscg = QString::number(info.sscg);
    // The cast makes a byte of 0x80 or more read as 128 and up, where a signed char would give a
    // negative number.
    values.mbEditedFlg = static_cast<std::uint8_t>(gfnExportRange(file, UnitExport::Today + TodayBlock::Flags, 1)[0]);
    return values;
}

QString gfnsUnitDatabasePath(const QString &programFolder) { return QDir(programFolder).filePath(QStringLiteral("QVR-NET.dat")); }

void gsbExtractUnitDatabase(QByteArrayView file, const QString &programFolder)
{
    const QString target = gfnsUnitDatabasePath(programFolder);
    // The earlier file is removed before anything can fail, so that the database of a previously
    // opened export is not left to be taken for this one's.
    removeDatabaseFile(target);
    // A file that ends exactly at the offset holds no database bytes and is refused as well.
    if (file.size() <= UnitExport::ProjectDatabase)
        throw QvrError(ErrNo::SubscriptOutOfRange,
                       QStringLiteral("インデックスが有効範囲にありません。(プロジェクトデータベースがありません)"));
    try {
        // The tables are checked on the scratch copy passed to the callback, and a failure there
        // leaves through the outer catch.
        gsbWriteFileReplacing(target, file.sliced(UnitExport::ProjectDatabase).toByteArray(), [](const QString &scratch) {
            try {
                checkProjectTables(scratch);
            } catch (const DbError &error) {
                // The number and text are kept while the type changes, so a file without a
                // database and one with a bad database both reach the caller as QvrError.
                throw QvrError(error.number(), error.description());
            }
        });
    } catch (...) {
        // The target is cleared after any failure, and the bare throw passes the original
        // exception on unchanged.
        removeDatabaseFile(target);
        throw;
    }
}
