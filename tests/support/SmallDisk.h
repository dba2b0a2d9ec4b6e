#pragma once
// A small file system of its own (tmpfs) for tests of writes that run out of room or meet a
// read-only disk. Mounting needs root; a test skips itself where it is not mounted.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

class Database;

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
    // Makes the disk the program folder: the files of the program folder (gsAppPath) are
    // copied onto it and gsAppPath points at it; `open`, a database open on a file of the
    // folder, is opened again on its copy. False when a file could not be copied.
    bool holdProgramFolder(Database *open = nullptr) const;
    // Fills the disk to its last byte with a file of its own; false when it could not.
    bool fill() const;

    // A way the disk refuses writes, with the cause (an errno) a refused write meets.
    struct Refusal {
        const char *what;
        int cause;
        std::function<bool()> refuse;   // false when the disk could not be made so
    };
    // Full, then read-only: the order in which one disk can be made both.
    std::vector<Refusal> refusals();

private:
    QTemporaryDir m_folder;
    QByteArray m_options;
    bool m_mounted = false;
};

// Whether the prompts shown since the `from`th are exactly the one message a write to `file`
// that the file system refused for `cause` (an errno) is told with.
::testing::AssertionResult toldRefusedWrite(std::size_t from, int cause, const QString &file);
