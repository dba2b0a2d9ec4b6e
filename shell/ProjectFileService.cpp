#include "shell/ProjectFileService.h"

#include "core/Cp932.h"
#include "core/FileHeader.h"
#include "core/MainWindowRef.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "core/mdlSub.h"
#include "platform/Database.h"
#include "platform/FileNames.h"
#include "platform/StdDialogs.h"
#include "shell/ProjectDatabase.h"
#include "shell/ProjectFileFormat.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

namespace {
const QString kLastFileItem = QStringLiteral("最後に開いたファイル");
const QString kLastFolderItem = QStringLiteral("最後に開いたフォルダ");
constexpr int kBadFileName = 52;
constexpr int kMaxPathBytes = 256;

QString programFile(const char *name) { return QDir(gState().gsAppPath).filePath(QLatin1String(name)); }
QString workPath() { return programFile("QVR-PC.dat"); }
QString scratchPath() { return programFile("Temp.dat"); }
QString masterPath() { return programFile("Master.dat"); }

// The file and drive errors a failed save shows to the operator rather than as a program fault.
bool isFileOrDialogError(int number)
{
    static const int known[] = {52, 53, 54, 55, 57, 61, 68, 70, 71, 75, 76, 20477, 31036};
    return std::find(std::begin(known), std::end(known), number) != std::end(known);
}

// What the check of a project database refuses: the saved file would be no better.
bool isDamagedDatabaseError(int number)
{
    switch (number) {
    case DbErrorNo::NotADatabase:
    case DbErrorNo::Corrupted:
    case DbErrorNo::TableNotFound:
    case DbErrorNo::FieldNotFound:
    case DbErrorNo::FileInUse:
        return true;
    default:
        return false;
    }
}

// The detail a refused open shows in debug mode; empty for an error the open does not expect.
QString openFailureDetail(const ErrorInfo &error)
{
    switch (error.number) {
    case ErrNo::InternalCancel:
        return error.description;
    case ErrNo::SubscriptOutOfRange:
        return QStringLiteral("ファイルサイズエラー：") + error.description;
    case 3031:
    case DbErrorNo::NotADatabase:
    case DbErrorNo::Corrupted:
    case DbErrorNo::TableNotFound:
    case DbErrorNo::FieldNotFound:
        return QStringLiteral("データベースエラー：") + error.description;
    case DbErrorNo::FileInUse:
    case 31037:
        return QStringLiteral("データベースオープンエラー：") + error.description;
    default:
        // A file the program cannot read or place is the file's fault, not the program's.
        return isFileOrDialogError(error.number) ? QStringLiteral("ファイルエラー：") + error.description : QString();
    }
}

QByteArray readFileFrom(const QString &path, qint64 offset, qint64 maxBytes = -1)
{
    QFile file(gfnsNormalPath(path));
    if (const ReadFailure failed = gfnOpenForReading(file))
        throw QvrError(file.exists() ? FileErr::PathFileAccess : FileErr::FileNotFound, failed.text + QStringLiteral(": ") + path);
    if (!file.seek(offset))
        throw QvrError(FileErr::PathFileAccess, file.errorString() + QStringLiteral(": ") + path);
    const QByteArray bytes = maxBytes < 0 ? file.readAll() : file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        throw QvrError(FileErr::PathFileAccess, file.errorString() + QStringLiteral(": ") + path);
    return bytes;
}

// Removes a database file of the program's together with its journal.
void removeDatabase(const QString &path)
{
    if (!removeDatabaseFile(path))
        throw QvrError(FileErr::PathFileAccess, QStringLiteral("削除できません: ") + path);
}

std::optional<QString> readOption(Database &db, const QString &item)
{
    Statement row(db, QStringLiteral("SELECT fldOptionValue FROM tblOption WHERE fldOptionItem = ?"), {item});
    if (!row.next())
        return std::nullopt;
    return row.value(0).toString();
}

// Sets an option, adding its row when "Master.dat" lacks it.
void writeOption(Database &db, const QString &item, const QString &value)
{
    db.execute(QStringLiteral("INSERT INTO tblOption (fldOptionItem, fldOptionValue) VALUES (?, ?) "
                              "ON CONFLICT (fldOptionItem) DO UPDATE SET fldOptionValue = excluded.fldOptionValue"),
               {item, value});
}

// The start's bookkeeping in "Master.dat": a write the file system or a lock refuses is told, and
// the start goes on without it (the next start then does not know this run was interrupted).
void keepOption(Database &db, const QString &item, const QString &value)
{
    try {
        writeOption(db, item, value);
    } catch (const DbError &error) {
        if (!tellRefusedWrite(error))
            throw;
    }
}

void showFailureInDebugMode(const QString &detail)
{
    if (gState().gfDebugMode)
        StdDialogs::messageBox(QStringLiteral("ファイルオープンエラー！\r") + detail, 0, mbbOk);
}
} // namespace

ProjectFileService::ProjectFileService(ProjectFileHost host) : m_host(std::move(host)) {}

QString ProjectFileService::windowCaption() const
{
    return QGuiApplication::applicationDisplayName() + QStringLiteral(" - ") + m_display.captionName;
}

void ProjectFileService::setScheduleName(const QString &name)
{
    m_display.lblScheduleName = name;
    displayChanged();
}

void ProjectFileService::scheduleFileMade(const QString &path)
{
    if (msFullFileName == kNew || msFullFileName == kRestored)
        return;
    const QFileInfo open(gfnsNormalPath(msFullFileName));
    const QFileInfo made(gfnsNormalPath(path));
    if (open.absolutePath() == made.absolutePath() && open.fileName() != made.fileName()
        && FileNames::same(open.fileName(), made.fileName()))
        sbShowFileName(made.absoluteFilePath());
}

void ProjectFileService::sbShowFileName(const QString &text)
{
    QString folder = gState().gsAppPath;
    m_display.headerScheduleName.clear();
    if (text == kNew) {
        m_display.lblLoadFileName = kNew;
        m_display.lblLoadFileNameToolTip.clear();
        m_display.lblLoadFileDate = QStringLiteral("--/--/-- --:--:--");
        m_display.captionName = kNew;
    } else if (text == kRestored) {
        m_display.lblLoadFileName = kRestored;
        m_display.lblLoadFileNameToolTip.clear();
        m_display.lblLoadFileDate = gfnsFileDateText(workPath());
        m_display.captionName = kRestored;
    } else {
        const QString fileName = gfnsFileName(text, true, true);
        if (isScheduleFile(text)) {
            // A schedule file is known by the name in its header; one without a name still
            // shows its file name, so the save prompt and the last file keep seeing it. The
            // header's own name, blank or not, is what the device data offers again.
            m_display.headerScheduleName = fnsReadHeaderText(text, false);
            m_display.lblLoadFileName =
                m_display.headerScheduleName.isEmpty() ? fileName : m_display.headerScheduleName;
            m_display.lblLoadFileDate = fnsReadHeaderText(text, true);
        } else {
            m_display.lblLoadFileName = fileName;
            m_display.lblLoadFileDate = gfnsFileDateText(text);
        }
        m_display.lblLoadFileNameToolTip = text;
        m_display.captionName = fileName;
        folder = QFileInfo(gfnsNormalPath(text)).absolutePath();
    }
    QDir::setCurrent(folder);
    msFullFileName = text;
    displayChanged();
}

QString ProjectFileService::fnsReadHeaderText(const QString &path, bool fDate)
{
    try {
        const QByteArray head = readFileFrom(path, 0, ProjectFileFormat::kHeaderSize);
        if (head.size() < ProjectFileFormat::kHeaderSize)
            return {};
        return fDate ? ProjectFileFormat::headerTimeText(head) : headerScheduleName(head);
    } catch (const QvrError &) {
        return {};
    }
}

bool ProjectFileService::fnfOpenFile(const QString &path)
{
    // The opened project's settings and the folder noted for the next open both go to the master
    // database: a lock or a disk that fails them both is told once.
    const FileCauseToldOnce once;
    menuEnabled(false);
    bool editionBoxShown = false;
    try {
        const QFileInfo info(gfnsNormalPath(path));
        if (!info.isFile() || info.isSymLink() || !gfnfFileWritable(path))
            throw InternalCancel(QStringLiteral("ファイルの属性エラー"));
        const QByteArray head = readFileFrom(path, 0, ProjectFileFormat::kHeaderSize);
        const ProjectFileFormat::SourceCheck check =
            ProjectFileFormat::checkProjectSource(gfnsFileExt(path), info.size(), head, gState().gfSchoolMode);
        if (!check.accepted) {
            const QString box = ProjectFileFormat::editionBoxText(check.fileType, path);
            if (!box.isEmpty()) {
                frmMsgBox::ShowModeless(box, mbiCritical, mbbOk, mbdFirst);
                editionBoxShown = true;
            }
            throw InternalCancel(check.detail);
        }
        // Everything that can refuse the file happens on the scratch copy; the working project
        // is replaced only by a database that passed.
        extractDatabase(path, check.databaseOffset);
        const bool upgraded = fnfUpgradeSetting(scratchPath());
        placeExtractedDatabase();

        sbShowFileName(path);
        gState().gfEdited = upgraded;
        if (upgraded)
            gfniShowMsg(140);
        getSetting();
        storeLastFolder();
        m_display.lblScheduleName = fnsReadHeaderText(path, false);
        showEdited();
        return true;
    } catch (...) {
        removeDatabaseFile(scratchPath());
        // The program folder refused its scratch copy or the project: the file chosen is not at fault.
        if (tellRefusedWrite(std::current_exception()))
            return false;
        const ErrorInfo error = handledError();
        const QString detail = openFailureDetail(error);
        if (detail.isEmpty() && error.number != ErrNo::InternalCancel)
            gsbErrorReport(QString(), true);
        showFailureInDebugMode(detail);
        if (!editionBoxShown)
            frmMsgBox::ShowModeless(gfnsUnrecognisedFileText(path), mbiCritical, mbbOk, mbdFirst);
        return false;
    }
}

bool ProjectFileService::fnfUpgradeSetting(const QString &projectPath)
{
    return upgradeProjectSettings(projectPath, masterPath());
}

bool ProjectFileService::msbLoadFile(const QString &sFileName)
{
    if (!fnfConfirmSave())
        return false;
    try {
        extractDatabase(sFileName, ProjectFileFormat::kScheduleDatabaseOffset);
        placeExtractedDatabase();
    } catch (...) {
        removeDatabaseFile(scratchPath());
        throw;
    }
    sbShowFileName(sFileName);
    getSetting();
    gState().gfEdited = false;
    m_display.lblScheduleName = fnsReadHeaderText(sFileName, false);
    showEdited();
    return true;
}

void ProjectFileService::sbWriteProjectFile(const QString &path)
{
    menuEnabled(false);
    // A compaction that fails leaves the database whole and only larger; the save goes on.
    gsbCompactDatabase(workPath());
    // A damaged project never replaces a file that may still be good.
    try {
        verifyProjectDatabase(workPath());
    } catch (const DbError &e) {
        if (e.heldByAnother() || e.systemError() != 0)
            throw;
        // The clerk is told the cause and the file; the database's own words go to the log.
        gsbLogHandledError(e.number(), e.description());
        throw DbError(e.number(), QStringLiteral("作業中のスケジュールデータが壊れているため保存できません。\r") +
                                      gfnsDamagedDatabaseCause() + QStringLiteral(": ") + workPath());
    }
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray image = ProjectFileFormat::projectFileImage(readFileFrom(workPath(), 0), gState().gfSchoolMode,
                                                                 now, m_display.lblScheduleName);
    // The header is stamped on the finished scratch file, so the name only ever points at the
    // old file or at a complete new one.
    gsbWriteFileReplacing(path, image, [](const QString &scratch) { gsbWriteFileHeader(scratch, false); });
    sbShowFileName(path);
    gState().gfEdited = false;
    showEdited();
}

bool ProjectFileService::fnfSaveFile(const QString &path)
{
    menuEnabled(false);
    try {
        QString target = path;
        if (gfnsFileExt(target) == u"dat" || !gfnfFileExists(target))
            target = chooseSaveName();
        if (Cp932::byteLength(target) >= kMaxPathBytes)
            throw QvrError(kBadFileName, QStringLiteral("ファイル名または番号が不正です。"));
        sbWriteProjectFile(target);
        storeLastFolder();
        menuEnabled(true);
        return true;
    } catch (...) {
        const ErrorInfo error = handledError();
        if (isFileOrDialogError(error.number))
            StdDialogs::messageBox(error.description, mbiExclamation, mbbOk);
        else if (error.number != ErrNo::InternalCancel && !tellStorageTrouble(std::current_exception())) {
            // What is left is the damaged working project, told in its own words, or a fault of ours.
            if (isDamagedDatabaseError(error.number))
                StdDialogs::messageBox(error.description, mbiExclamation, mbbOk);
            else
                gsbErrorReport(QString(), true);
        }
        menuEnabled(true);
        return false;
    }
}

QString ProjectFileService::chooseSaveName()
{
    const bool isFile = msFullFileName != kNew && msFullFileName != kRestored;
    const QString folder = isFile ? gfnsParentFolder(msFullFileName, false) : msLastFolder;
    // A schedule file proposes its header's name, blank or not: the label shows the file name for
    // a blank one only to name the project on the menu, and "SCHEDULE.DAT.qvp" is no project name.
    const QString &name = isScheduleFile(msFullFileName) ? m_display.headerScheduleName : m_display.lblLoadFileName;
    QString chosen = StdDialogs::saveFile(mainWindow(), QStringLiteral("名前を付けて保存"), gfnsAddBackslash(folder) + name,
                                          QStringLiteral("QVRﾌｧｲﾙ(*.qvp)"));
    if (chosen.isEmpty())
        throw InternalCancel();
    if (gfnsFileExt(chosen) != u"qvp") {
        chosen += QStringLiteral(".qvp");
        // The dialog asked about the name as typed; the name actually written needs its own question.
        if (QFileInfo::exists(chosen) &&
            StdDialogs::messageBox(chosen + QStringLiteral(" は既に存在します。\r上書きしますか？"), mbiExclamation,
                                   mbbYesNo, mbdSecond) != mbrYes)
            throw InternalCancel();
    }
    return chosen;
}

bool ProjectFileService::fnfNewFile()
{
    menuEnabled(false);
    try {
        removeDatabase(scratchPath());
        createProjectDatabase(scratchPath(), masterPath(), gState().gfSchoolMode);
        placeExtractedDatabase();
    } catch (...) {
        removeDatabaseFile(scratchPath());
        // A lock, a failing disk or a damaged master leaves the open project as it was: told, not fatal.
        gsbTellStorageOrReport(true);
        menuEnabled(true);
        return false;
    }
    sbShowFileName(kNew);
    getSetting();
    gState().gfEdited = false;
    m_display.lblScheduleName.clear();
    showEdited();
    return true;
}

bool ProjectFileService::fnfConfirmSave()
{
    if (m_display.lblLoadFileName.isEmpty())
        return true;
    int answer = mbrNone;
    if (msFullFileName == kRestored) {
        answer = gfniShowMsg(113);
        if (answer == mbrNo)
            msFullFileName = kNew;
    } else {
        if (!gState().gfEdited)
            return true;
        answer = frmMsgBox::ShowModeless(QLatin1Char('\'') + m_display.lblLoadFileName +
                                             QStringLiteral("'\rは変更されています。\r保存しますか？"),
                                         mbiQuestion, mbbYesNoCancel, mbdFirst);
    }
    switch (answer) {
    case mbrYes:
        return fnfSaveFile(msFullFileName);
    case mbrNo:
        gState().gfEdited = false;
        showEdited();
        return true;
    default:
        return false;
    }
}

QString ProjectFileService::fnsGetLastFile()
{
    const FileCauseToldOnce once;
    // A master database a lock, a failing disk or damage keeps closed is the start's to tell.
    Database db(masterPath());
    const std::optional<QString> lastFile = readOption(db, kLastFileItem);
    const QString result = lastFile && !lastFile->isEmpty() ? *lastFile : kNew;
    // Until the program ends normally the stored "新規" together with a leftover "QVR-PC.dat"
    // tells the next start that this run was interrupted. Stored already, it is not written
    // again: every write of "Master.dat" waits for the disk.
    if (lastFile != kNew)
        keepOption(db, kLastFileItem, kNew);

    // An account's own program folder is no place for the clerk's files: stored by an earlier
    // run, it counts as none.
    const std::optional<QString> lastFolder = readOption(db, kLastFolderItem);
    if (!lastFolder || lastFolder->isEmpty() || isAccountProgramFolder(*lastFolder)) {
        msLastFolder = gfnsAddBackslash(clerkFilesFolder());
        keepOption(db, kLastFolderItem, msLastFolder);
    } else {
        msLastFolder = gfnfFolderExists(*lastFolder) ? *lastFolder : gfnsAddBackslash(clerkFilesFolder());
    }
    gsbCloseDatabase(db);
    return result;
}

void ProjectFileService::sbSaveLastFile()
{
    if (m_display.lblLoadFileName.isEmpty())
        return;
    if (msFullFileName == kRestored)
        msFullFileName = kNew;
    {
        // A lock or a failing disk is its callers' to tell by its cause, not an end of its own.
        Database db(masterPath());
        writeOption(db, kLastFileItem, msFullFileName);
    }
    sbSaveLastFolder();
}

void ProjectFileService::sbSaveLastFolder()
{
    if (m_display.lblLoadFileName.isEmpty() || msFullFileName == kNew)
        return;
    Database db(masterPath());
    writeOption(db, kLastFolderItem, gfnsParentFolder(msFullFileName, true));
}

void ProjectFileService::storeLastFolder()
{
    // The project is saved by now: a master database its storage keeps closed is told, not fatal.
    try {
        sbSaveLastFolder();
    } catch (const DbError &) {
        if (!tellStorageTrouble(std::current_exception()))
            throw;
    }
}

bool ProjectFileService::fnfTestDatabase(const QString &path)
{
    try {
        // Opened writable first, as the program opens its files: a journal the interrupted run
        // left is rolled back, and what is checked is the last committed project.
        Database(path, Database::Mode::ReadWrite).close();
        verifyProjectDatabase(path);
        return true;
    } catch (...) {
        const ErrorInfo error = handledError();
        QString detail;
        switch (error.number) {
        case 3031:
        case DbErrorNo::NotADatabase:
        case DbErrorNo::Corrupted:
        case DbErrorNo::TableNotFound:
        case DbErrorNo::FieldNotFound:
            detail = QStringLiteral("データベースエラー：") + error.description;
            break;
        case DbErrorNo::FileInUse:
        case 31037:
            detail = QStringLiteral("データベースオープンエラー：") + error.description;
            break;
        default:
            gsbErrorReport(QString(), false);
            detail = error.description;
            break;
        }
        showFailureInDebugMode(detail);
        return false;
    }
}

bool ProjectFileService::fnfRestoreOrNew()
{
    if (QFileInfo::exists(workPath()) && gfniShowMsg(111) == mbrYes) {
        if (fnfTestDatabase(workPath())) {
            // The database exactly as the interrupted run left it: no upgrade, and marked edited
            // so that it is offered for saving.
            getSetting();
            sbShowFileName(kRestored);
            gState().gfEdited = true;
            showEdited();
            return true;
        }
        gfniShowMsg(112);
    }
    return fnfNewFile();
}

void ProjectFileService::menuEnabled(bool on)
{
    if (m_host.sbMenuEnabled)
        m_host.sbMenuEnabled(on);
}

void ProjectFileService::getSetting()
{
    if (m_host.msbGetSetting)
        m_host.msbGetSetting(false);
}

void ProjectFileService::displayChanged()
{
    if (m_host.displayChanged)
        m_host.displayChanged();
}

void ProjectFileService::showEdited()
{
    m_display.lblFileChange = gState().gfEdited ? QStringLiteral("True") : QStringLiteral("False");
    displayChanged();
}

void ProjectFileService::extractDatabase(const QString &source, qint64 offset)
{
    removeDatabase(scratchPath());
    gsbWriteFileReplacing(scratchPath(), readFileFrom(source, offset));
    verifyProjectDatabase(scratchPath());
}

void ProjectFileService::placeExtractedDatabase()
{
    // The old project's journal must not outlive it: played into the new file it would damage it.
    if (!removeDatabaseSideFiles(workPath()))
        throw QvrError(FileErr::PathFileAccess, QStringLiteral("削除できません: ") + workPath() + QStringLiteral("-journal"));
    // One rename: the working project is the old database or the new one, never neither.
    gsbReplaceWithFile(scratchPath(), workPath());
}
