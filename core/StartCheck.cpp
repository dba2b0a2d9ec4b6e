#include "core/StartCheck.h"

#include "core/ProgramFolder.h"
#include "core/QvrError.h"
#include "core/SharedProgramState.h"
#include "core/StartEnvironment.h"
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "core/mdlSub.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QFileInfo>

namespace {
const QString reinstall = QStringLiteral("\r再インストールしてください。");
constexpr double kMinimumFreeMegabytes = 5;
constexpr int kInvalidCall = 5; // what the locale test raises on a system that is not Japanese
constexpr int kMsgDateSeparator = 103;
constexpr int kMsgTimeSeparator = 104;
constexpr int kMsgNotJapanese = 161;

bool isUsualSeparator(QChar c, QChar usual)
{
    return c == usual || c == QLatin1Char('-') || c == QLatin1Char('_');
}

// A reinstall mends a file of the installed folder, not the account's copy of the master
// database: the box names the installed file the administrator replaces it with. It does not
// advise removing the copy, as a file another program holds is told the same way.
QString remedy(const QString &path)
{
    const QFileInfo file(path);
    if (!isAccountProgramFolder(file.absolutePath()))
        return reinstall;
    return QStringLiteral("\r管理者に依頼して、インストールされたファイル(") + shippedFilePath(file.fileName())
           + QStringLiteral(")で置き換えてください。");
}

QString fileText(const QString &path, const char *what)
{
    return QStringLiteral("このアプリケーションで使用しているファイル(") + path + QString::fromUtf8(what) + remedy(path);
}

// An option item compared exactly; a missing item or another value fails.
void requireOption(Recordset &options, StartCheck &check, const QString &item, const QString &expected,
                   const QString &missingDetail, const QString &wrongDetail)
{
    check.setDetail(missingDetail);
    if (!options.findFirst(QStringLiteral("fldOptionItem"), item))
        throw InternalCancel();
    const QString value = options.value(QStringLiteral("fldOptionValue")).toString();
    check.setDetail(wrongDetail + value);
    if (value != expected)
        throw InternalCancel();
}
} // namespace

QString StartCheck::damagedText(const QString &path) { return fileText(path, ")が壊れている可能性があります。"); }

QString StartCheck::missingText(const QString &path) { return fileText(path, ")が見つかりません。"); }

void StartCheck::arm(const QString &text, const QString &detail)
{
    m_text = text;
    m_detail = detail;
}

void StartCheck::requireNotRoot(const QString &folder)
{
    arm(QStringLiteral("このアプリケーションは、ドライブのルートディレクトリでは使用できません。") + reinstall,
        QStringLiteral("アプリケーションのパス ") + folder);
    // The program folder carries no trailing separator except at a root; on Linux the only
    // root a program folder can be is "/" itself.
    if (folder.endsWith(QLatin1Char('/')))
        throw InternalCancel();
}

void StartCheck::requireFile(const QString &path)
{
    arm(missingText(path));
    if (!gfnfFileExists(path))
        throw InternalCancel();
}

void StartCheck::requireFreeSpace(const QString &folder)
{
    const double megabytes = m_environment.freeSpace(folder) / 1048576.0;
    arm(QStringLiteral("このアプリケーションがあるドライブ(") + m_environment.driveName(folder)
            + QStringLiteral(")の空容量が少ない為、このアプリケーションで使用する容量が確保できません。")
            + QStringLiteral("\rドライブの空容量を増やしてください。"),
        QStringLiteral("空き容量が少ない ") + QString::number(megabytes, 'g', 15) + QStringLiteral(" Mbyte"));
    if (!(megabytes > kMinimumFreeMegabytes))
        throw InternalCancel();
}

void StartCheck::requireIdentity(Recordset &options, const QString &path, const QString &softName,
                                 const QString &version)
{
    const QString fileName = QFileInfo(path).fileName();
    arm(fileText(path, ")の内容が違います。"));
    requireOption(options, *this, QStringLiteral("ソフト名"), softName, fileName + QStringLiteral("のソフト名の項目がない"),
                  fileName + QStringLiteral("のソフト名エラー "));
    arm(fileText(path, ")のバージョンが違います。"));
    requireOption(options, *this, QStringLiteral("バージョン"), version,
                  fileName + QStringLiteral("のファイルバージョンの項目がない"),
                  fileName + QStringLiteral("のファイルバージョンエラー "));
}

void StartCheck::requireMaster(const QString &softName, const QString &version, const QStringList &tables)
{
    const bool shipped = awaitsShippedMaster();
    const QString path = masterDatabaseToCheck();
    {
        arm(damagedText(path), QStringLiteral("OpenDatabase ") + path);
        // The installed file is only read, whoever runs the program.
        Database master(path, shipped ? Database::Mode::ReadOnly : Database::Mode::ReadWrite);
        {
            setDetail(QStringLiteral("OpenRecordset tblOption"));
            Recordset options(master, QStringLiteral("tblOption"));
            requireIdentity(options, path, softName, version);
        }
        arm(damagedText(path));
        requireTables(master, tables);
    }
    if (!shipped)
        return;
    try {
        adoptShippedMaster();
    } catch (const QvrError &e) {
        arm(programFolderRefusedText(e.description()));
        throw InternalCancel();
    }
}

void StartCheck::requireTables(Database &db, const QStringList &tables)
{
    for (const QString &table : tables) {
        setDetail(QStringLiteral("OpenRecordset ") + table);
        // Every row is stepped through, with none kept: a count is answered from an intact
        // index without reading the table's own pages, where the damage may lie.
        Statement rows(db, QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        while (rows.next()) {
        }
    }
}

void StartCheck::checkLocale()
{
    if (!m_environment.japaneseLocale)
        throw QvrError(kInvalidCall, QStringLiteral("プロシージャの呼び出し、または引数が不正です。"));
    if (!isUsualSeparator(m_environment.dateSeparator, QLatin1Char('/')))
        gfniShowMsg(kMsgDateSeparator);
    if (!isUsualSeparator(m_environment.timeSeparator, QLatin1Char(':')))
        gfniShowMsg(kMsgTimeSeparator);
}

bool runStartChecks(const StartEnvironment &environment, const std::function<void(StartCheck &)> &steps)
{
    StartCheck check(environment);
    try {
        steps(check);
        return true;
    } catch (const StartFailureTold &) {
        return false;
    } catch (...) {
        const ErrorInfo error = handledError();
        if (gShared().gfDebugMode && !check.detail().isEmpty())
            gsbErrorReport(check.detail(), false);
        if (error.number == kInvalidCall) {
            gfniShowMsg(kMsgNotJapanese);
            return false;
        }
        // A file another program holds, or a failing disk, is told by its cause and the file,
        // not reported as the program's fault nor blamed on a file that is sound. A file that is
        // no database, or whose pages are damaged, is told by the check's own text, which says
        // what to do about it.
        const bool damaged = error.number == DbErrorNo::NotADatabase || error.number == DbErrorNo::Corrupted;
        if (!damaged && tellStorageFault(std::current_exception()))
            return false;
        if (!damaged)
            reportDbFailure(error);
        frmMsgBox::ShowModeless(check.text(), mbiExclamation, mbbOk, mbdFirst);
        return false;
    }
}
