#include "tests/support/InstalledProgramFolder.h"

#include "core/mdlFile.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {
QStringList filesOf(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }
} // namespace

InstalledProgramFolder::InstalledProgramFolder(const QString &folder, const QString &master)
    : m_folder(folder), m_master(QDir(folder).filePath(master)), m_files(filesOf(folder)),
      m_masterBytes(readWholeFile(m_master))
{
}

void InstalledProgramFolder::expectUntouched() const
{
    EXPECT_EQ(filesOf(m_folder), m_files);
    EXPECT_EQ(readWholeFile(m_master), m_masterBytes);
}

QString accountProgramFolder(const QString &dataFolder, const QString &program)
{
    return QDir(dataFolder).filePath(program);
}

QString refusedProgramFolderText(const QString &folder)
{
    return QStringLiteral("このアプリケーションで使用するファイルを書き込めません。\r")
           + gfnFileSystemError(refusedAccessError()).description + QStringLiteral(": ") + folder;
}
