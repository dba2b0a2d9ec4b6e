#include "core/mdlDrive.h"

#include "core/MakeTarget.h"
#include "core/SafeFileWrite.h"
#include "core/SharedProgramState.h"
#include "core/QvrError.h"
#include "core/clsDrive.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "platform/DriveTable.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

constexpr int MsgMediaNotReady = 64;
constexpr int MsgFolderUnusable = 92;

namespace ProbeErr {
constexpr int DeviceIo = 57;
constexpr int DeviceUnavailable = 68;
constexpr int DiskNotReady = 71;
}

std::optional<int> comboKind(DriveKind kind)
{
    switch (kind) {
    case DriveKind::Removable:
        return DriveComboKind::Removable;
    case DriveKind::Fixed:
        return DriveComboKind::Fixed;
    case DriveKind::RamDisk:
        return DriveComboKind::RamDisk;
    default:
        return std::nullopt;
    }
}

// The drive a remembered folder names. A folder that is gone may have been on a medium since
// removed, whose mount folder now lies on the drive beneath it; such a folder names a drive
// only when that drive is removable (the medium is in, the folder was deleted).
QString driveOfDefault(const QString &defaultPath)
{
    const QString path = gfnsNormalPath(defaultPath);
    if (path.isEmpty())
        return {};
    const std::optional<DriveInfo> drive = DriveTable::driveOf(path);
    if (!drive || (!QFileInfo::exists(path) && drive->kind != DriveKind::Removable))
        return {};
    return drive->root;
}

// A drive as the operator knows it: its mount point, after its label when it has one.
QString driveTitle(const DriveInfo &drive)
{
    return drive.label.isEmpty() ? drive.root : QStringLiteral("%1 (%2)").arg(drive.label, drive.root);
}

} // namespace

double gfndblDriveFreeSpace(const QString &path)
{
    const std::optional<DriveInfo> drive = DriveTable::driveOf(gfnsNormalPath(path));
    const std::optional<DriveSpace> space = drive ? DriveTable::space(*drive) : std::nullopt;
    if (!space)
        throw QvrError(ErrNo::DeviceUnavailable, QStringLiteral("デバイスが使用できません。"));
    return static_cast<double>(space->availableBytes);
}

bool gfnfMediaReady(const QString &drive, QWidget *owner, bool offerFormat)
{
    clsDrive info;
    info.setDrive(drive);
    if (info.MediaCondition())
        return true;
    if (!offerFormat || gfniShowMsg(MsgMediaNotReady) != mbrYes)
        return false;
    int formatOption = 1;
    info.fnlShowFormat(owner, drive, formatOption);
    // No format dialog opened; the operator may have put a medium in while the question was up.
    return info.MediaCondition();
}

std::int32_t gfnlRoundUpUnit(std::int32_t size, std::int32_t unit)
{
    if (size <= 0)
        return 0;
    if (unit == 0)
        return size;
    const std::int64_t rounded = std::int64_t(size) + unit - size % unit;
    if (rounded > INT32_MAX || rounded < INT32_MIN)
        throw QvrError(ErrNo::Overflow, QStringLiteral("オーバーフローしました。"));
    return static_cast<std::int32_t>(rounded);
}

std::int32_t gfnlClusterSize(const QString &drive)
{
    clsDrive info;
    info.setDrive(drive);
    const std::uint64_t bytes = std::uint64_t(info.ClusterSector()) * info.SectorByte();
    return bytes > INT32_MAX ? 0 : static_cast<std::int32_t>(bytes);
}

bool gfnfIsWriteProtected(const MakeTarget &target)
{
    // A medium mounted read-only refuses the probe even for a process that may write anywhere.
    const std::optional<DriveInfo> drive = DriveTable::find(target.root);
    if (drive && DriveTable::readOnly(*drive))
        return true;
    // The probe is created only where no file stands (a name taken moves on to another), so a
    // file of the operator's, whatever its name and rights, is never opened nor deleted.
    QByteArray probe = QFile::encodeName(target.folder + QStringLiteral("Test-XXXXXX.txt"));
    const int fd = ::mkstemps(probe.data(), 4);
    if (fd >= 0) {
        ::close(fd);
        if (tryDeleteFile(QFile::decodeName(probe)))
            return false;
    }
    const int error = errno;
    const QString text = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return true;
    case EMFILE:
    case ENFILE: return false;
    case EIO: throw QvrError(ProbeErr::DeviceIo, text);
    case ENODEV:
    case ENXIO: throw QvrError(ProbeErr::DeviceUnavailable, text);
    case ENOMEDIUM: throw QvrError(ProbeErr::DiskNotReady, text);
    case ENOENT:
    case ENOTDIR: throw QvrError(FileErr::PathNotFound, text);
    case ENAMETOOLONG:
    case ELOOP:
    case EISDIR: throw QvrError(FileErr::PathFileAccess, text);
    default: gsbErrorReport(QString(), false, {FileErr::PathFileAccess, text}); return false;
    }
}

bool gfnfFolderWriteTest(const QString &folder)
{
    const QString probe = gfnsAddBackslash(folder) + QStringLiteral("open.tmp");
    bool ok = false;
    try {
        if (!folder.isEmpty()) {
            gsbWriteScratchFile(probe, {});
            ok = tryDeleteFile(probe);
        }
    } catch (const QvrError &) {
        // The folder refused the probe: told below as a folder that cannot be used.
    }
    if (!ok)
        gfniShowMsg(MsgFolderUnusable);
    return ok;
}

void gsbFillDriveCombo(QComboBox &cboDrive, const QString &defaultPath)
{
    QStringList previousRoots;
    for (int i = 0; i < cboDrive.count(); ++i)
        previousRoots << cboDrive.itemData(i, DriveRootRole).toString();
    QString previousRemovable;
    if (cboDrive.currentIndex() >= 0 && cboDrive.currentData().toInt() == DriveComboKind::Removable)
        previousRemovable = cboDrive.currentData(DriveRootRole).toString();
    const bool firstChoice = previousRoots.isEmpty() || previousRemovable.isEmpty();
    const QString defaultRoot = previousRemovable.isEmpty() ? driveOfDefault(defaultPath) : QString();

    cboDrive.clear();
    int choice = -1, newRemovable = -1, knownRemovable = -1, fallback = -1;
    for (const DriveInfo &drive : DriveTable::drives()) {
        const std::optional<int> kind = comboKind(drive.kind);
        if (!kind)
            continue;
        const int index = cboDrive.count();
        cboDrive.addItem(driveTitle(drive), *kind);
        cboDrive.setItemData(index, drive.root, DriveRootRole);
        if (drive.root == QLatin1String("/"))
            fallback = index;
        if (!defaultRoot.isEmpty() && drive.root == defaultRoot)
            choice = index;
        if (*kind != DriveComboKind::Removable)
            continue;
        if (firstChoice)
            newRemovable = index;
        else if (drive.root == previousRemovable)
            choice = index;
        else if (previousRoots.contains(drive.root))
            knownRemovable = index;
        else
            newRemovable = index;
    }
    if (fallback < 0 && cboDrive.count() > 0)
        fallback = 0;
    for (int pick : {choice, newRemovable, knownRemovable, fallback}) {
        if (pick >= 0) {
            cboDrive.setCurrentIndex(pick);
            return;
        }
    }
}

QString gfnsDriveComboRoot(const QComboBox &cboDrive)
{
    return cboDrive.currentData(DriveRootRole).toString();
}

void gsbReleaseFileSystem()
{
    QDir::setCurrent(gShared().gsAppPath);
}
