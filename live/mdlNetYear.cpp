/*
 * Builds the annual data for the unit and, after it is accepted, makes the sent files the
 * session's own. The changed-day body and the full image both start their day table with the BCD
 * year and fill it to a fixed size. The work file is assembled in order as image, header stamp and
 * appended database; adoption then copies the working database and work file over the session's
 * files before the file information is stored.
 */
#include "live/mdlNetYear.h"

#include "core/FileHeader.h"
#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "core/mdlCodec.h"
#include "core/mdlFile.h"
#include "core/mdlSub.h"
#include "devicedata/ScheduleImage.h"
#include "devicedata/mdlMakeSchedule.h"
#include "live/mdlYearDayTable.h"
#include "platform/Database.h"
#include "session/mdlNetwork.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

namespace {

constexpr int kCopyBlock = 1 << 20;

QString fileIn(const QString &folder, const char *name) { return QDir(folder).filePath(QString::fromLatin1(name)); }

void openForReading(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly)) {
        // Separates a missing file from one that exists but cannot be opened.
        const int number = file.exists() ? FileErr::PathFileAccess : FileErr::FileNotFound;
        throw QvrError(number, QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
    }
}

// Copies `source` over `target` through a scratch file beside it.
void copyReplacing(const QString &source, const QString &target)
{
    QFile from(source);
    openForReading(from);
    gsbWriteFileReplacingStreamed(target, [&](const ScratchSink &sink) {
        while (!from.atEnd()) {
            const QByteArray block = from.read(kCopyBlock);
            // An empty read is a failure only when the file reports an error; throwing here aborts
            // the replacement.
            if (block.isEmpty() && from.error() != QFileDevice::NoError)
                throw QvrError(FileErr::PathFileAccess, QStringLiteral("%1: %2").arg(source, from.errorString()));
            sink(block);
        }
    });
}

} // namespace

QByteArray gfnYearSendBody(Database &schedule, int startYear, const QDate &today, const LiveYearDays &days)
{
    // The year is one BCD byte, so 2024 is sent as 0x24.
    QByteArray body(1, static_cast<char>(gfnbToBcd(startYear - 2000)));
    body += fnsChangedDayTable(schedule, startYear, today, days);
    // A span of 3,652 days leaves the last slot unchanged.
    return body.leftJustified(kYearDayTableSize, static_cast<char>(kUnchangedDay), true);
}

QByteArray gfnWorkImage(const QByteArray &unitImage, const QByteArray &dayTable, int startYear, const QDateTime &made)
{
    // The replacements below use fixed offsets, so a shorter image could not hold them.
    if (unitImage.size() < ScheduleImageOffset::Size)
        throw QvrError(FileErr::PathFileAccess, QStringLiteral("network.tmp: スケジュールイメージが不完全です。"));
    // Cuts off whatever follows the image in the unit's file, because a new database is appended
    // later.
    QByteArray image = unitImage.left(ScheduleImageOffset::Size);
    image.replace(FileHeaderOffset::Written, 7, bcdDateTimeBytes(made));
    qToLittleEndian<quint16>(quint16(startYear), image.data() + FileHeaderOffset::FirstYear);
    qToLittleEndian<quint16>(quint16(startYear + 9), image.data() + FileHeaderOffset::LastYear);
    QByteArray table(1, static_cast<char>(gfnbToBcd(startYear - 2000)));
    table += dayTable;
    // The replacement has exactly the length it overwrites, so nothing after the table shifts; a
    // longer table would be cut to fit.
    image.replace(ScheduleImageOffset::YearDays, kYearDayTableSize,
                  table.leftJustified(kYearDayTableSize, static_cast<char>(kUnchangedDay), true));
    return image;
}

void gsbMakeWorkFile(Database &schedule, const QString &folder, int startYear, const QDateTime &made, const QDate &today)
{
    const QString work = fileIn(folder, "Work.dat");
    const QString database = fileIn(folder, "TempNET.dat");
    // Removed before anything can fail, so that a failed rebuild does not leave an older file to
    // be taken for the new one.
    tryDeleteFile(work);
    QFile unitFile(fileIn(folder, "network.tmp"));
    openForReading(unitFile);
    const QByteArray unitImage = unitFile.read(ScheduleImageOffset::Size);
    // Reads through the open database, so it has to come before the close below.
    const QByteArray days = fnsMakeDayTable(schedule, startYear, startYear + 9, true, today);
    const QByteArray image = gfnWorkImage(unitImage, days, startYear, made);
    schedule.close();
    gsbWriteFileReplacing(work, image, [&](const QString &scratch) {
        // Stamped while the file holds the image alone: the sum covers exactly 64-65535.
        gsbWriteFileHeader(scratch, true);
        // Compaction must precede the append, since the bytes appended are those of the file as it
        // stands then.
        gsbCompactDatabase(database);
        gsbAppendProjectDatabase(database, scratch);
    });
}

void gsbAdoptSentSchedule(const QString &folder)
{
    const QString work = fileIn(folder, "Work.dat");
    const QString session = fileIn(folder, "QVR-NET.dat");
    // A rollback journal left by the old database could be replayed into the new file when it is
    // next opened, so it has to be gone before the copy.
    if (!removeDatabaseSideFiles(session))
        throw QvrError(FileErr::PathFileAccess, session + QStringLiteral("-journal: 削除できません。"));
    copyReplacing(fileIn(folder, "TempNET.dat"), session);
    copyReplacing(work, fileIn(folder, "network.tmp"));
    // Stored after both copies have succeeded, and read from the work file, which must therefore
    // still exist here.
    gsbFileInfoStore(gfnvFileInfoRead(work));
    tryDeleteFile(work);
}
