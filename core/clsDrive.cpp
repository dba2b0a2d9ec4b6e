/*
 * Answers questions about one drive by looking it up in DriveTable at each query. setDrive reduces
 * a path to the root of its drive, and selected() resolves that root again each time, so a drive
 * that has gone is noticed at the next query. The cluster and volume getters first refresh a group
 * of stored fields and then return one of them, while space, kind and readiness are worked out
 * without storing anything.
 */
#include "core/clsDrive.h"

#include "core/mdlFile.h"

#include <QFile>
#include <algorithm>
#include <dirent.h>

namespace {

constexpr std::uint32_t SectorSize = 512;

// Saturates instead of wrapping: 2^32 + 5 gives 4294967295, where a plain cast would give 5.
std::uint32_t clampTo32(std::uint64_t value)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, UINT32_MAX));
}

// The desktop's file-system flag bits (1 case-sensitive, 2 case preserved, 4 Unicode names,
// 8 access-control lists, 10h per-file compression) for the file systems met here.
std::uint32_t fileSystemFlags(const QString &fsType)
{
    static const QStringList fatFamily = {"vfat", "msdos", "fat", "exfat"};
    if (fatFamily.contains(fsType))
        return 0x2 | 0x4;
    if (fsType == QLatin1String("ntfs") || fsType == QLatin1String("ntfs3"))
        return 0x2 | 0x4 | 0x8 | 0x10;
    // Any type not named above, an empty one included, lands here.
    return 0x1 | 0x2 | 0x4 | 0x8;
}

} // namespace

void clsDrive::setDrive(const QString &path)
{
    if (path.isEmpty()) {
        m_root.clear();
        return;
    }
    const QString normal = gfnsNormalPath(path);
    const std::optional<DriveInfo> drive = DriveTable::driveOf(normal);
    // A path on no known drive is kept as it is; selected() then looks it up like a root and may
    // find nothing.
    m_root = drive ? drive->root : normal;
}

std::optional<DriveInfo> clsDrive::selected() const
{
    if (m_root.isEmpty())
        return std::nullopt;
    return DriveTable::find(m_root);
}

void clsDrive::queryGeometry()
{
    const std::optional<DriveInfo> drive = selected();
    const std::optional<DriveSpace> space = drive ? DriveTable::space(*drive) : std::nullopt;
    // A block size of 0 must stop here, as it is a divisor below.
    if (!space || space->blockSize == 0)
        return;
    // Taking the smaller of the two keeps the quotient at 1 or more: 4096-byte blocks give 8
    // sectors of 512, 256-byte blocks give 1 sector of 256.
    m_sectorBytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(SectorSize, space->blockSize));
    m_clusterSectors = clampTo32(space->blockSize / m_sectorBytes);
    m_freeClusters = clampTo32(space->freeBytes / space->blockSize);
    m_totalClusters = clampTo32(space->totalBytes / space->blockSize);
}

std::uint32_t clsDrive::SectorByte()
{
    queryGeometry();
    return m_sectorBytes;
}

std::uint32_t clsDrive::ClusterSector()
{
    queryGeometry();
    return m_clusterSectors;
}

double clsDrive::FreeSpace()
{
    const std::optional<DriveInfo> drive = selected();
    const std::optional<DriveSpace> space = drive ? DriveTable::space(*drive) : std::nullopt;
    return space ? static_cast<double>(space->freeBytes) : 0.0;
}

double clsDrive::AllSpace()
{
    const std::optional<DriveInfo> drive = selected();
    const std::optional<DriveSpace> space = drive ? DriveTable::space(*drive) : std::nullopt;
    return space ? static_cast<double>(space->totalBytes) : 0.0;
}

std::int16_t clsDrive::MediaType() const
{
    const std::optional<DriveInfo> drive = selected();
    return static_cast<std::int16_t>(drive ? drive->kind : DriveKind::NoRoot);
}

void clsDrive::queryVolume()
{
    const std::optional<DriveInfo> drive = selected();
    const std::optional<DriveSpace> space = drive ? DriveTable::space(*drive) : std::nullopt;
    if (!space)
        return;
    // All five fields are set in one go, so the flag readers describe the same volume as the label
    // and serial.
    const VolumeId id = DriveTable::volumeId(*drive);
    m_label = id.label;
    m_serial = id.serial;
    m_fileSystem = drive->fsType;
    m_maxFileName = space->maxNameLength;
    m_fsFlags = fileSystemFlags(drive->fsType);
}

QString clsDrive::Volume()
{
    queryVolume();
    return m_label;
}

// Relabelling a mounted volume needs a tool per file system, and the program never relabels
// a medium, so the label stays as it is.
void clsDrive::setVolume(const QString &) {}

QString clsDrive::FileSystem()
{
    queryVolume();
    return m_fileSystem;
}

std::uint32_t clsDrive::MaxFileName()
{
    queryVolume();
    return m_maxFileName;
}

std::uint32_t clsDrive::VolSerial()
{
    queryVolume();
    return m_serial;
}

bool clsDrive::MediaCondition() const
{
    if (!selected())
        return false;
    // Being listed is not enough: the root must also open as a directory, so one without read
    // permission counts as not ready.
    DIR *dir = ::opendir(QFile::encodeName(m_root).constData());
    if (!dir)
        return false;
    ::closedir(dir);
    return true;
}

bool clsDrive::Enabled() const { return selected().has_value(); }

// No format dialog exists on this system; the caller carries on as for a medium that is
// still not formatted.
std::int16_t clsDrive::fnlShowFormat(QWidget *, const QString &, int &) { return FormatNotAvailable; }
