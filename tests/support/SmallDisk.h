#pragma once
// A small file system of its own (tmpfs) for tests of writes that run out of room or meet a
// read-only disk. Mounting needs root; a test skips itself where it is not mounted.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class SmallDisk {
public:
    // `size` as mount takes it ("64k").
    explicit SmallDisk(const char *size);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    QString filePath(const QString &name) const { return m_folder.filePath(name); }
    QString path() const { return m_folder.path(); }
    bool remountReadOnly();

private:
    QTemporaryDir m_folder;
    QByteArray m_options;
    bool m_mounted = false;
};
