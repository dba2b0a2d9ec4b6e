#include "shell/EnvironmentCheck.h"

#include "core/CommentSchema.h"
#include "core/HandledError.h"
#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/QvrError.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "core/mdlSub.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "shell/StartEnvironment.h"
#include "shell/WaitCursor.h"

#include <QDir>

namespace {

const QString masterName = QStringLiteral("Master.dat");
const QString commentName = QStringLiteral("Comment.dat");
const QString reinstall = QStringLiteral("\r再インストールしてください。");
const QString expectedSoftName = QStringLiteral("QVR-X740ﾃﾞｰﾀ入力ｿﾌﾄ");
const QString expectedVersion = QStringLiteral("103");
constexpr double kMinimumFreeMegabytes = 5;
constexpr int kInvalidCall = 5; // what the locale test raises on a system that is not Japanese

QString missingText(const QString &file)
{
    return QStringLiteral("このアプリケーションで使用しているファイル(") + file + QStringLiteral(")が見つかりません。") + reinstall;
}

QString damagedText(const QString &file)
{
    return QStringLiteral("このアプリケーションで使用しているファイル(") + file
           + QStringLiteral(")が壊れている可能性があります。") + reinstall;
}

bool isUsualSeparator(QChar c, QChar usual)
{
    return c == usual || c == QLatin1Char('-') || c == QLatin1Char('_');
}

// The text the operator sees when the running step fails, and what the debug log is told.
struct Armed {
    QString text;
    QString detail;
    void arm(const QString &newText, const QString &newDetail = {})
    {
        text = newText;
        detail = newDetail;
    }
};

// An option item of Master.dat, compared exactly; a missing item or another value fails.
void requireOption(Recordset &options, Armed &armed, const QString &item, const QString &expected,
                   const QString &missingDetail, const QString &wrongDetail)
{
    armed.detail = missingDetail;
    if (!options.findFirst(QStringLiteral("fldOptionItem"), item))
        throw InternalCancel();
    const QString value = options.value(QStringLiteral("fldOptionValue")).toString();
    armed.detail = wrongDetail + value;
    if (value != expected)
        throw InternalCancel();
}

void checkMaster(const QString &path, Armed &armed)
{
    armed.arm(damagedText(masterName), QStringLiteral("OpenDatabase ") + path);
    Database master(path, Database::Mode::ReadWrite);
    armed.detail = QStringLiteral("OpenRecordset tblOption");
    Recordset options(master, QStringLiteral("tblOption"));

    armed.arm(QStringLiteral("このアプリケーションで使用しているファイル(") + masterName + QStringLiteral(")の内容が違います。")
              + reinstall);
    requireOption(options, armed, QStringLiteral("ソフト名"), expectedSoftName,
                  masterName + QStringLiteral("のソフト名の項目がない"), masterName + QStringLiteral("のソフト名エラー "));

    armed.arm(QStringLiteral("このアプリケーションで使用しているファイル(") + masterName
              + QStringLiteral(")のバージョンが違います。") + reinstall);
    requireOption(options, armed, QStringLiteral("バージョン"), expectedVersion,
                  masterName + QStringLiteral("のファイルバージョンの項目がない"),
                  masterName + QStringLiteral("のファイルバージョンエラー "));

    armed.text = damagedText(masterName);
    for (const QString &table : projectTableNames()) {
        armed.detail = QStringLiteral("OpenRecordset ") + table;
        Recordset templateRows(master, table);
    }
}

void checkComment(const QString &path, Armed &armed)
{
    armed.arm(damagedText(commentName), QStringLiteral("OpenDatabase ") + commentName);
    // The comments are only ever read.
    Database comment(path, Database::Mode::ReadOnly);
    for (const QString &table : commentTableNames()) {
        armed.detail = QStringLiteral("OpenRecordset ") + table;
        Recordset rows(comment, table);
    }
}

void runChecks(const StartEnvironment &environment, Armed &armed)
{
    const QString folder = gState().gsAppPath;
    const QDir dir(folder);

    armed.arm(QStringLiteral("このアプリケーションは、ドライブのルートディレクトリでは使用できません。") + reinstall,
              QStringLiteral("アプリケーションのパス ") + folder);
    // The program folder carries no trailing separator except at a root; on Linux the only
    // root a program folder can be is "/" itself.
    if (folder.endsWith(QLatin1Char('/')))
        throw InternalCancel();

    armed.arm(missingText(masterName));
    if (!gfnfFileExists(dir.filePath(masterName)))
        throw InternalCancel();
    armed.arm(missingText(commentName));
    if (!gfnfFileExists(dir.filePath(commentName)))
        throw InternalCancel();

    const double megabytes = environment.freeSpace(folder) / 1048576.0;
    armed.arm(QStringLiteral("このアプリケーションがあるドライブ(") + environment.driveName(folder)
                  + QStringLiteral(")の空容量が少ない為、このアプリケーションで使用する容量が確保できません。")
                  + QStringLiteral("\rドライブの空容量を増やしてください。"),
              QStringLiteral("空き容量が少ない ") + QString::number(megabytes, 'g', 15) + QStringLiteral(" Mbyte"));
    if (!(megabytes > kMinimumFreeMegabytes))
        throw InternalCancel();

    checkMaster(dir.filePath(masterName), armed);
    checkComment(dir.filePath(commentName), armed);

    if (!isUsualSeparator(environment.dateSeparator, QLatin1Char('/'))) {
        restoreNormalCursor();
        gfniShowMsg(103);
    }
    if (!isUsualSeparator(environment.timeSeparator, QLatin1Char(':')))
        gfniShowMsg(104);
    if (!environment.japaneseLocale)
        throw QvrError(kInvalidCall, QStringLiteral("プロシージャの呼び出し、または引数が不正です。"));
}

} // namespace

bool sbCheckEnvironment(const StartEnvironment &environment)
{
    Armed armed;
    try {
        runChecks(environment, armed);
        return true;
    } catch (...) {
        const ErrorInfo error = handledError();
        restoreNormalCursor();
        if (gState().gfDebugMode && !armed.detail.isEmpty())
            gsbErrorReport(armed.detail, false);
        if (error.number == kInvalidCall) {
            gfniShowMsg(161);
            return false;
        }
        reportDbFailure(error);
        // A file held by another program is told like every other failed check: the operator
        // needs to know why the program did not start.
        frmMsgBox::ShowModeless(armed.text, mbiExclamation, mbbOk, mbdFirst);
        return false;
    }
}
