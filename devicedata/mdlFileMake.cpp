/*
 * Turns a typed name into one the unit can show and runs the making of the schedule file. The
 * steps of gfnfMakeScheduleFile depend on their order: check, list, image into "Temp.dat", old
 * files deleted, finished file. Until the deletion a cancel or a step back costs the operator no
 * old file.
 */
#include "devicedata/mdlFileMake.h"

#include "core/Cp932.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/frmDlgProgress.h"
#include "core/mdlFile.h"
#include "devicedata/mdlMakeSchedule.h"
#include "devicedata/mdlTargetDrive.h"
#include "platform/Database.h"

namespace {

void progress(int position, const QString &text = {})
{
    if (frmDlgProgress::mfnfWorking(position, text))
        throw InternalCancel();
}

bool isUnitCharacter(QChar ch)
{
    const QString one(ch);
    // Full-width characters left after narrowing take two bytes and fail the size test.
    const QByteArray code = Cp932::encode(one);
    // A character the code page lacks encodes as '?' and does not come back.
    if (code.size() != 1 || Cp932::decode(code) != one)
        return false;
    const unsigned char byte = static_cast<unsigned char>(code[0]);
    // 161 to 223 are the single-byte half-width katakana.
    return (byte >= 32 && byte <= 126) || (byte >= 161 && byte <= 223);
}

QString programFile(const char *name) { return gState().gsAppPath + u'/' + QLatin1String(name); }

} // namespace

std::optional<QString> gfnCheckScheduleName(const QString &typed)
{
    const QString narrow = Cp932::toHalfWidth(typed.trimmed());
    for (QChar ch : narrow)
        if (!isUnitCharacter(ch))
            return std::nullopt;
    // A blank entry gives an empty string, not nullopt.
    return narrow;
}

QString gfnsScheduleFilePath(const QString &folder)
{
    return gfnsAddBackslash(gfnsNormalPath(folder)) + QStringLiteral("SCHEDULE.DAT");
}

bool gfnfMakeScheduleFile(const QString &folder, const QString &scheduleName, const WarningListPrompt &showList,
                          const QStringList &oldFiles, const UnitSoundState *unitSounds)
{
    const QString target = gfnsScheduleFilePath(folder);
    progress(10, QStringLiteral("データのチェック中"));
    DataCheckResult check;
    {
        // The block closes the project before gsbMakeScheduleImage opens it again.
        Database project(programFile("QVR-PC.dat"));
        check = gfnCheckScheduleData(project, unitSounds);
    }
    if (!check.fResult && showList(check))
        return false;
    progress(22, QStringLiteral("データの作成中"));
    progress(24);
    gsbMakeScheduleImage(scheduleName);
    progress(85, QStringLiteral("データ書き込み中"));
    progress(99);
    gsbLetOldFilesGo(oldFiles);
    gsbWriteScheduleFile(programFile("Temp.dat"), programFile("QVR-PC.dat"), target);
    // A cancel is ignored here, as the file is already in place.
    frmDlgProgress::mfnfWorking(100, QString());
    return true;
}
