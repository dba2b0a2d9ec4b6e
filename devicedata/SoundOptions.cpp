#include "devicedata/SoundOptions.h"

#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlSub.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QDir>
#include <cmath>
#include <optional>

namespace {

constexpr std::int32_t kShippedMaxRecordMinutes = 60;
constexpr std::int32_t kMsPerMinute = 60 * 1000;
const QString itemField = QStringLiteral("fldOptionItem");
const QString valueField = QStringLiteral("fldOptionValue");
const QString maxRecordItem = QStringLiteral("最大録音時間");
const QString soundFolderItem = QStringLiteral("音源フォルダ");

// Whole minutes (rounded, ties to even) whose ms still fit the limit's 32 bits.
std::optional<std::int32_t> recordMinutes(const QVariant &value)
{
    bool ok = false;
    const double minutes = std::nearbyint(value.toString().trimmed().toDouble(&ok));
    if (!ok || !std::isfinite(minutes) || minutes < 0 || minutes > INT32_MAX / kMsPerMinute)
        return std::nullopt;
    return std::int32_t(minutes);
}

void findItem(Recordset &options, const QString &item)
{
    if (!options.findFirst(itemField, item))
        throw InternalCancel(QStringLiteral("\\Master.dat") + QStringLiteral("の") + item + QStringLiteral("の項目がない"));
}

void storeValue(Recordset &options, const QString &value)
{
    options.edit();
    options.setValue(valueField, value);
    options.update();
}

Database openMaster() { return Database(QDir(gState().gsAppPath).filePath(QStringLiteral("Master.dat"))); }

void tellOperator(const QString &text) { frmMsgBox::ShowModeless(text, mbiExclamation, mbbOk, mbdFirst); }

} // namespace

void gsbLoadSoundOptions()
{
    ProgramState &state = gState();
    try {
        Database db = openMaster();
        Recordset options(db, QStringLiteral("tblOption"));

        findItem(options, maxRecordItem);
        const QVariant stored = options.value(valueField);
        if (const std::optional<std::int32_t> minutes = recordMinutes(stored)) {
            state.glMaxRecordTime = *minutes * kMsPerMinute;
        } else {
            // A damaged setting must not stop the program: the shipped limit stands in for it.
            state.glMaxRecordTime = kShippedMaxRecordMinutes * kMsPerMinute;
            const QString text = QStringLiteral("Master.datの最大録音時間「%1」が数値ではありません。\r%2分として扱います。")
                                     .arg(stored.toString())
                                     .arg(kShippedMaxRecordMinutes);
            gsbErrorReport(text, false);
            tellOperator(text);
        }

        findItem(options, soundFolderItem);
        // An account's own program folder is no place for the clerk's sounds: stored by an
        // earlier run, it counts as none.
        const QString folder = options.value(valueField).toString();
        if (folder.isEmpty() || isAccountProgramFolder(folder)) {
            state.gsSoundFolder = clerkFilesFolder();
        } else if (gfnfFolderExists(folder)) {
            state.gsSoundFolder = folder;
        } else {
            state.gsSoundFolder = clerkFilesFolder();
            storeValue(options, state.gsSoundFolder);
        }
    } catch (const InternalCancel &e) {
        gsbSettingDbError(e.description(), e.number(), e.description());
        tellOperator(e.description());
    } catch (const DbError &e) {
        // A lock, a failing disk or a damaged master database is told by its cause and file
        // alone; the start goes on with the shipped values.
        if (tellStorageFault(std::current_exception()))
            return;
        gsbSettingDbError(QString(), e.number(), e.description());
        tellOperator(e.description());
    }
}

void gsbStoreSoundFolder(const QString &folder)
{
    Database db = openMaster();
    Recordset options(db, QStringLiteral("tblOption"));
    findItem(options, soundFolderItem);
    storeValue(options, folder);
}
