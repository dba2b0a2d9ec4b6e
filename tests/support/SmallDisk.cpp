#include "tests/support/SmallDisk.h"

#include <QFile>
#include <sys/mount.h>

SmallDisk::SmallDisk(const char *size) : m_options(QByteArray("size=") + size)
{
    const QByteArray where = QFile::encodeName(m_folder.path());
    m_mounted = ::mount("tmpfs", where.constData(), "tmpfs", 0, m_options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
}

bool SmallDisk::remountReadOnly()
{
    const QByteArray where = QFile::encodeName(m_folder.path());
    return ::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_RDONLY, m_options.constData()) == 0;
}
