/*
 * Builds the schedule file from the project database in two halves joined by a scratch file.
 * gsbMakeScheduleImage reads the tables into a ScheduleSource, has the image built from it and
 * leaves it in "Temp.dat"; gsbWriteScheduleFile then stamps that image, appends the project
 * database behind it and puts the result in place. The image has to be made first, also because
 * that step stores the start year in the project, which the appended copy should carry.
 */
#include "devicedata/mdlMakeSchedule.h"

#include "core/FileHeader.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "core/frmDlgProgress.h"
#include "core/mdlFile.h"
#include "devicedata/ScheduleRows.h"
#include "platform/Database.h"

#include <QFile>
#include <cerrno>

namespace {

constexpr int kFirstPattern = 1;
constexpr int kLastPattern = 99;

const QString &startYearItem()
{
    static const QString item = QStringLiteral("開始年");
    return item;
}

int intField(const Statement &row, const char *field) { return row.intValue(QLatin1String(field)); }
// A Null label is blank.
QString textField(const Statement &row, const char *field) { return row.value(QLatin1String(field)).toString(); }

// Channels that are not in use, and channel 0, never reach the image builder.
std::vector<ScheduleSource::Use> useRows(Database &project, const QString &table)
{
    std::vector<ScheduleSource::Use> rows;
    for (Statement row(project, QStringLiteral("SELECT fldCh, fldUse FROM %1 WHERE fldUse > 0 AND fldCh > 0").arg(table));
         row.next();)
        rows.push_back({intField(row, "fldCh"), intField(row, "fldUse")});
    return rows;
}

bool inPatternRange(int pattern) { return pattern >= kFirstPattern && pattern <= kLastPattern; }

// Every row of a table of pattern content, as records on its pattern's list; rows of a
// pattern outside 1-99 are left out.
template <typename Reader, typename Record>
void readContent(Database &project, const char *table, Reader read, std::vector<Record> PatternContent::*list,
                 ScheduleSource &source)
{
    // fldPatternNo is put ahead of the reader's own columns, so the same row serves both the
    // choice of the list and the record.
    FieldColumns<1> patternNo("fldPatternNo");
    const QString sql = QStringLiteral("SELECT fldPatternNo, %1 FROM %2").arg(read.columns(), QLatin1String(table));
    for (Statement row(project, sql); row.next();) {
        const int pattern = patternNo.intValue(row, 0);
        // The number is the index into source.content, so it has to be tested before it is used.
        if (inPatternRange(pattern))
            (source.content[pattern].*list).push_back(read(row));
    }
}

QString programFile(const char *name)
{
    return gState().gsAppPath + u'/' + QLatin1String(name);
}

// The number follows the system's cause (disk full, read-only, no permission, not found),
// which QFile's error string carries as text; it is read before anything else can change it.
[[noreturn]] void fileError(const QFile &file)
{
    // With no cause left in errno, the general path/file access number is reported.
    const int cause = errno;
    const int number = cause ? gfnFileSystemError(cause).number : FileErr::PathFileAccess;
    throw QvrError(number, QStringLiteral("%1: %2").arg(file.fileName(), file.errorString()));
}

// Reads the file into memory in one go. The error state is looked at after readAll, which returns
// the bytes it got so far when a read fails midway; unchecked, a shortened database or image would
// pass as whole.
QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (const ReadFailure failed = gfnOpenForReading(file))
        throw QvrError(gfnFileSystemError(failed.error).number, QStringLiteral("%1: %2").arg(file.fileName(), failed.text));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fileError(file);
    return bytes;
}

} // namespace

// Copies the tables into plain records, so the image builder needs no database. Pattern headings
// and their contents are read separately and meet again by pattern number.
ScheduleSource gfnReadScheduleSource(Database &project)
{
    // One read transaction: every table comes from the same state of the project, and the file
    // is locked and checked once rather than once a statement.
    const ReadSnapshot snapshot(project);
    ScheduleSource source;
    for (Statement row(project, QStringLiteral("SELECT fldPatternNo, fldPatternNameQVR, fldProgramStep FROM tblDayPattern"));
         row.next();)
        source.patterns.push_back({intField(row, "fldPatternNo"), textField(row, "fldPatternNameQVR"),
                                   intField(row, "fldProgramStep") != 0});
    source.chimeUse = useRows(project, QStringLiteral("tblUseChime"));
    source.messageUse = useRows(project, QStringLiteral("tblUseMessage"));
    for (Statement row(project, QStringLiteral("SELECT fldSettingNo, fldValue1, fldValue2, fldValue3, fldValue4 "
                                               "FROM tblSetting WHERE fldSettingNo < 100"));
         row.next();) {
        SettingValues values{};
        // Column 0 is the setting number, so fldValue1 to fldValue4 are columns 1 to 4. A Null
        // value becomes 0.
        for (int i = 0; i < 4; ++i)
            values[i] = static_cast<std::uint8_t>(row.value(i + 1).toInt());
        source.settings.push_back({intField(row, "fldSettingNo"), values});
    }
    for (Statement row(project, QStringLiteral("SELECT fldCh, fldRepeat, fldCommentQVR FROM tblChime")); row.next();)
        source.chimes.push_back({intField(row, "fldCh"), intField(row, "fldRepeat"), textField(row, "fldCommentQVR")});
    for (Statement row(project, QStringLiteral("SELECT fldCh, fldCommentQVR FROM tblMessage")); row.next();)
        source.messages.push_back({intField(row, "fldCh"), textField(row, "fldCommentQVR")});

    // The three tables share one loop; the reader gives the columns and the record, the member
    // pointer the list to fill.
    readContent(project, "tblBroadcast", StepRowReader(), &PatternContent::steps, source);
    readContent(project, "tblBgm", BgmRowReader(), &PatternContent::bgm, source);
    readContent(project, "tblInterval", IntervalRowReader(), &PatternContent::intervals, source);
    source.calendar = gfnReadCalendarSources(project);
    return source;
}

// Keeps the start year as an offset from 2000: 2024 is stored as 24. The project is marked as
// edited only when a row was added or changed, so making the file again with the same year does
// not count as an edit.
void gsbStoreStartYear(Database &project)
{
    const int stored = gState().giStartYear - 2000;
    // The count tells a missing row from one that already holds the year; the UPDATE alone changes
    // no row in either case.
    const int rows = project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblSetting WHERE fldSettingNo = ?"),
                                    {int(snStartYear)}).toInt();
    if (rows == 0) {
        project.execute(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1, fldValue2, "
                                       "fldValue3, fldValue4, fldMode) VALUES (?, ?, ?, 255, 255, 255, 0)"),
                        {startYearItem(), int(snStartYear), stored});
    } else if (project.execute(QStringLiteral("UPDATE tblSetting SET fldValue1 = ? WHERE fldSettingNo = ? "
                                              "AND (fldValue1 IS NULL OR fldValue1 <> ?)"),
                               {stored, int(snStartYear), stored}) == 0) {
        // No row changed: the year was already there.
        return;
    }
    gState().gfEdited = true;
}

// Leaves the finished image in "Temp.dat" for gsbWriteScheduleFile. The database is closed at the
// end of the inner block, before the image is written out.
void gsbMakeScheduleImage(const QString &scheduleName)
{
    QByteArray image;
    {
        Database project(programFile("QVR-PC.dat"));
        // Date and time are taken once, before the tables are read.
        const ScheduleImageHeader header{scheduleName, QDateTime::currentDateTime(), gState().giStartYear};
        // The callback hands the dialog's cancel answer to the builder. The read snapshot ends
        // when gfnReadScheduleSource returns, so the start year below is written outside that read
        // transaction.
        image = gfnBuildScheduleImage(gfnReadScheduleSource(project), header,
                                      [](int position) { return frmDlgProgress::mfnfWorking(position, QString()); });
        gsbStoreStartYear(project);
    }
    // The image only passes through "Temp.dat" on its way into the schedule file.
    gsbWriteScratchFile(programFile("Temp.dat"), image);
}

// Puts the database directly behind the image and enters the new total length in the header. The
// header must already be stamped, since this changes only its length field.
void gsbAppendProjectDatabase(const QString &sourcePath, const QString &schedulePath)
{
    const QByteArray database = readWhole(gfnsNormalPath(sourcePath));
    QFile file(gfnsNormalPath(schedulePath));
    gsbOpenScratchForUpdate(file);
    // Seeking past the end of a short image would leave a gap before the database.
    if (file.size() < ScheduleImageOffset::Size)
        throw QvrError(FileErr::PathFileAccess,
                       QStringLiteral("%1: スケジュールイメージが不完全です。").arg(file.fileName()));
    const qint64 total = qint64(ScheduleImageOffset::Size) + database.size();
    // The length field has four bytes, so a larger total could not be entered.
    if (total > qint64(UINT32_MAX))
        throw QvrError(ErrNo::Overflow, QStringLiteral("%1: ファイルサイズが範囲外です。").arg(file.fileName()));
    QByteArray length(4, '\0');
    // Lowest byte first, whatever the machine's own order: a total of 0x00012345 is written as 45
    // 23 01 00.
    for (int i = 0; i < 4; ++i)
        length[i] = char((quint64(total) >> (8 * i)) & 0xFF);
    // The resize cuts off whatever an earlier, longer content left behind the database. The chain
    // stops at the first failure, so fileError reports the cause of that step and not of a later
    // one.
    if (!file.seek(ScheduleImageOffset::Size) || file.write(database) != database.size() || !file.resize(total)
        || !file.seek(FileHeaderOffset::TotalSize) || file.write(length) != length.size() || !file.flush())
        fileError(file);
}

// Does all its work on a scratch file beside the finished name: image, header, then database. A
// failure in the callback throws before `target` is replaced.
void gsbWriteScheduleFile(const QString &imagePath, const QString &databasePath, const QString &target)
{
    const QByteArray image = readWhole(gfnsNormalPath(imagePath));
    // The size must match exactly, as the database is placed at that fixed offset: a longer image
    // would be partly overwritten.
    if (image.size() != ScheduleImageOffset::Size)
        throw QvrError(FileErr::PathFileAccess, QStringLiteral("%1: スケジュールイメージが不完全です。").arg(imagePath));
    gsbWriteFileReplacing(target, image, [&](const QString &scratch) {
        // The scratch name is not "SCHEDULE.DAT", so the sum is asked for; the file holds the
        // image alone at this point, so the sum covers exactly that.
        gsbWriteFileHeader(scratch, true);
        gsbAppendProjectDatabase(databasePath, scratch);
    });
    // Reached only after the schedule file is in place; after an error the image stays.
    tryDeleteFile(imagePath);
}
