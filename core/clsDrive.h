#pragma once
// Drive information: geometry, space, kind, volume data and readiness of one drive, asked
// afresh by each member. A drive is selected by any path on it; a member that cannot get its
// answer (no drive selected, the medium gone) gives zero, an empty text or False and never
// throws, and a failed query keeps what the last query of its kind stored.

#include "platform/DriveTable.h"

#include <QString>
#include <cstdint>

class QWidget;

class clsDrive {
public:
    // What fnlShowFormat gives: this system has no format dialog.
    static constexpr std::int16_t FormatNotAvailable = -1;

    std::uint32_t SectorByte();
    std::uint32_t ClusterSector();
    double FreeSpace();   // free bytes of the volume, the blocks reserved for root included
    double AllSpace();
    std::int16_t MediaType() const;   // DriveKind numbering; NoRoot when nothing is selected

    QString Drive() const { return m_root; }
    void setDrive(const QString &path);

    QString Volume();
    void setVolume(const QString &label);
    QString FileSystem();
    std::uint32_t MaxFileName();
    std::uint32_t VolSerial();

    bool MediaCondition() const;
    bool Enabled() const;

    // These read the flags of the last volume query (Volume, FileSystem, MaxFileName,
    // VolSerial) and are False before the first.
    bool ACLs() const { return m_fsFlags & 0x8; }
    bool Unicode() const { return m_fsFlags & 0x4; }
    bool FileCompress() const { return m_fsFlags & 0x10; }
    bool VolCompress() const { return m_fsFlags & 0x8000; }
    bool CaseSensitive() const { return m_fsFlags & 0x1; }
    bool CasePreserved() const { return m_fsFlags & 0x2; }

    std::int16_t fnlShowFormat(QWidget *owner, const QString &drive, int &formatOption);

private:
    void queryGeometry();
    void queryVolume();
    std::optional<DriveInfo> selected() const;

    QString m_root;
    std::uint32_t m_sectorBytes = 0;
    std::uint32_t m_clusterSectors = 0;
    std::uint32_t m_freeClusters = 0;
    std::uint32_t m_totalClusters = 0;
    QString m_label;
    QString m_fileSystem;
    std::uint32_t m_serial = 0;
    std::uint32_t m_maxFileName = 0;
    std::uint32_t m_fsFlags = 0;
};
