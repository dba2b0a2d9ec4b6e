/*
 * Takes a medium out of a drive in two steps, unmount and then power-off, and turns a failure of
 * either into text for the operator and a note for the developer. Both public removal calls
 * resolve the given path to a drive, check its kind and run the same removal routine. They differ
 * in what they accept and tell: the eject takes CD-ROM drives too and can show boxes, while the
 * quiet removal takes only removable drives and drops the texts.
 */
#include "core/mdlEject.h"

#include "core/ProgramState.h"
#include "core/mdlFile.h"
#include "platform/DriveTable.h"
#include "platform/StdDialogs.h"

#include <QDir>
#include <optional>

namespace {

// Another program may still be closing its files on the medium: about ten seconds in all.
constexpr int UnmountAttempts = 20;
// The last attempt is not followed by a pause, so 20 attempts wait 19 times 500 ms, 9.5 seconds,
// besides the time the unmounts take.
constexpr int UnmountRetryPauseMs = 500;

struct Removal {
    bool ok = false;
    QString message;     // for the operator
    QString debugNote;   // for the developer, in debug mode
};

QString withError(const QString &text, const RemovalResult &result)
{
    return text + QLatin1Char('(') + QString::number(result.error) + QLatin1Char(')');
}

// Both texts carry the system's number; the developer also gets the tool's own words.
Removal failure(const QString &message, const QString &note, const RemovalResult &result)
{
    const QString debugNote = withError(note, result);
    return {false, withError(message, result),
            result.detail.isEmpty() ? debugNote : debugNote + QLatin1Char('\n') + result.detail};
}

// Blocks the caller until the drive is released or the attempts run out. Only Busy is retried; any
// other outcome ends the loop at once.
Removal removeMedium(const DriveInfo &drive)
{
    RemovalResult result;
    for (int attempt = 1;; ++attempt) {
        result = DriveTable::unmount(drive);
        if (result.outcome != RemovalResult::Busy || attempt == UnmountAttempts)
            break;
        DriveTable::waitForRelease(UnmountRetryPauseMs);
    }
    switch (result.outcome) {
    case RemovalResult::NoDevice:
        return failure(QStringLiteral("ドライブ(") + drive.name + QStringLiteral(")にアクセスできません。"),
                       QStringLiteral("ドライブ(") + drive.name + QStringLiteral(")のハンドルが取得できませんでした。"),
                       result);
    case RemovalResult::Busy: {
        Removal busy = failure(QStringLiteral("他のアプリケーションが使用中の為、現在取り出しできません。"),
                               QStringLiteral("ドライブをロックできませんでした。 udisksctl unmount"), result);
        // The text stops in mid-sentence on purpose: gfnfEjectMedia appends the closing advice to
        // wait or to use the hardware removal.
        busy.message += QStringLiteral("\n使用中のアプリケーションを終了してから再度行ってください。"
                                       "\n使用中のアプリケーションが不明な場合は、");
        return busy;
    }
    case RemovalResult::Failed:
        return failure(QStringLiteral("メディアの取り出しに失敗しました。"),
                       QStringLiteral("ドライブをアンマウントできませんでした。 udisksctl unmount"), result);
    case RemovalResult::Done:
        break;
    }
    // Reached only after a completed unmount. Power-off gets a single try, and any outcome but
    // Done, even Busy, counts as failure.
    result = DriveTable::powerOff(drive);
    if (result.outcome != RemovalResult::Done)
        return failure(QStringLiteral("メディアの取り出しに失敗しました。"),
                       QStringLiteral("メディアのイジェクトに失敗しました。 udisksctl power-off"), result);
    return {true, {}, {}};
}

// A relative text names no drive: it would otherwise be taken as a folder of the current one.
std::optional<DriveInfo> namedDrive(const QString &drive)
{
    const QString path = gfnsNormalPath(drive);
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return std::nullopt;
    return DriveTable::driveOf(path);
}

} // namespace

// An empty refusal text means the drive passes. The number in brackets is the drive kind's enum
// value.
bool gfnfCanEjectDrive(const QString &drive, bool showMessage)
{
    const std::optional<DriveInfo> info = namedDrive(drive);
    QString refusal;
    if (!info)
        refusal = QStringLiteral("不正なドライブ文字が指定されました。");
    else if (info->kind != DriveKind::Removable && info->kind != DriveKind::CdRom)
        refusal = QStringLiteral("ドライブ '") + info->name + QStringLiteral("' は取り出しできません。(")
                  + QString::number(static_cast<int>(info->kind)) + QLatin1Char(')');
    if (refusal.isEmpty())
        return true;
    if (showMessage)
        StdDialogs::messageBox(refusal, mbiCritical, mbbOk);
    return false;
}

bool gfnfEjectMedia(const QString &drive, bool showMessages)
{
    if (!gfnfCanEjectDrive(drive, showMessages))
        return false;
    const DriveInfo info = *namedDrive(drive);
    const Removal removal = removeMedium(info);
    if (removal.ok)
        return true;
    if (showMessages)
        StdDialogs::messageBox(removal.message
                                   + QStringLiteral("\nしばらくしてからもう一度行うか、ハードウェアの取り外しを行ってください。"),
                               mbiCritical, mbbOk);
    // Independent of showMessages: in debug mode a call without messages still opens this box. A
    // drive refused by the check above never gets here.
    if (gState().gfDebugMode && !removal.debugNote.isEmpty())
        StdDialogs::messageBox(QStringLiteral("EjectMedia Drive=") + info.name + QLatin1Char('\n') + removal.debugNote,
                               mbiCritical, mbbOk, mbdFirst, QStringLiteral("Debug"));
    return false;
}

// Even debug mode shows nothing here, as only the ok flag of the removal is used.
bool gfnfShowRemoveDevice(const QString &drive)
{
    const std::optional<DriveInfo> info = namedDrive(drive);
    return info && info->kind == DriveKind::Removable && removeMedium(*info).ok;
}
