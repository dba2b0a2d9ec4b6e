#include "core/TargetFolder.h"

#include "core/QvrError.h"
#include "core/ScreenLifetime.h"
#include "core/WaitCursor.h"
#include "core/frmMsgBox.h"
#include "core/mdlDrive.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlFolderBrowse.h"
#include "core/mdlMsg.h"
#include "platform/Database.h"
#include "platform/FileNames.h"
#include "platform/MsgBoxCodes.h"

#include <QComboBox>

namespace {
constexpr int kMsgNoDrive = 58;
constexpr int kMsgFolderUnusable = 92;
constexpr int kMsgWriteProtected = 65;
constexpr int kMsgNoSuchDrive = 162;
constexpr int kMsgKeepMediumIn = 165;
}

bool gfnfIsMakeFileError(int number)
{
    switch (number) {
    case 53: case 54: case 55: case 57: case 58: case 61: case 68: case 70: case 71: case 75: case 76:
    case 31036: case 31037: return true;
    default: return false;
    }
}

bool gfnfRunMake(const std::function<void()> &make, int fileErrorMessage)
{
    try {
        make();
        return true;
    } catch (const InternalCancel &) {
    } catch (const ScreenUnloaded &) {
        throw; // nothing more of the make, its screen is gone
    } catch (const QvrError &error) {
        if (gfnfTellRefusedAccess(error))
            return false;
        if (gfnfIsMakeFileError(error.number()))
            gfniShowMsg(fileErrorMessage);
        else
            gsbErrorReport(QString(), false);
    } catch (const DbError &) {
        // A database that a lock, the disk or its damage kept from the make is told by that
        // cause and its file; any other failure to read the project is told as a failed make,
        // its cause in the debug log.
        if (tellStorageFault(std::current_exception()))
            return false;
        gsbErrorReport(QString(), false);
        gfniShowMsg(fileErrorMessage);
    } catch (...) {
        gsbErrorReport(QString(), false);
    }
    return false;
}

MakeTarget chooseMakeTarget(const QComboBox &cboDrive, const QString &lastFolder, QWidget *owner)
{
    const QString root = gfnsDriveComboRoot(cboDrive);
    if (cboDrive.currentIndex() < 0 || root.isEmpty()) {
        gfniShowMsg(kMsgNoDrive);
        throw InternalCancel();
    }
    QString picked;
    if (cboDrive.currentData().toInt() == DriveComboKind::Removable) {
        if (gfniShowMsg(kMsgKeepMediumIn) != mbrOk)
            throw InternalCancel();
        if (!gfnfFolderExists(root)) {
            gfniShowMsg(kMsgNoSuchDrive);
            throw InternalCancel();
        }
        picked = FileNames::inFolder(gfnsAddBackslash(root), kUnitFolder);
        if (!gfnfFolderExists(picked) && !gfnfCreateFolder(picked))
            throw InternalCancel();
    } else {
        const bool onDrive = !lastFolder.isEmpty() && makeTargetOf(lastFolder).root == root;
        picked = gfnsBrowseFolder(owner, onDrive ? lastFolder : root, QStringLiteral("フォルダを選択してください。"), true, true);
        if (picked.isEmpty())
            throw InternalCancel();
    }
    return makeTargetOf(picked);
}

bool consentToReplaceOldFile(const MakeTarget &target, QWidget *owner, const OldFileQuestion *oldFile)
{
    // A medium taken out while a question was open can leave its mount point behind, an empty
    // folder on the drive that held it: the same path then names another drive, and nothing
    // may be written there.
    const auto checkStillThere = [&] {
        if (!gfnfFolderExists(target.folder) || makeTargetOf(target.folder).root != target.root) {
            gfniShowMsg(kMsgFolderUnusable);
            throw InternalCancel();
        }
    };
    for (;;) {
        bool ready = false;
        {
            const WaitCursor wait;
            ready = gfnfMediaReady(target.root, owner, true);
        }
        if (!ready)
            throw InternalCancel();
        checkStillThere();
        if (!gfnfFolderWriteTest(target.folder))
            throw InternalCancel();
        // The operator who cannot free the medium cancels the make here.
        if (gfnfIsWriteProtected(target)) {
            if (gfniShowMsg(kMsgWriteProtected) != mbrOk)
                throw InternalCancel();
            continue;
        }
        // The old file may be spelled in another case ("schedule.dat"): it is the same file.
        const QString old = oldFile ? FileNames::inFolder(target.folder, oldFile->fileName) : QString();
        if (oldFile && gfnfFileExists(old)) {
            if (frmMsgBox::ShowModeless(oldFile->prompt, mbiQuestion, mbbYesNo, mbdFirst) != mbrYes)
                throw InternalCancel();
            checkStillThere(); // the answer may come after the medium went
            return true;
        }
        return false;
    }
}
