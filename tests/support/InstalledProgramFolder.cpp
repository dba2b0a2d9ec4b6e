/*
 * Compares a folder's files before and after a program ran, and points the process's environment
 * at a temporary home during a test. The snapshot taken on construction is what expectUntouched
 * later compares with. TestAccount::enter replaces variables through one process-wide record
 * shared by all accounts, and the destructor restores the machine's values from it, so enter has
 * to come before the code that looks up the home.
 */
#include "tests/support/InstalledProgramFolder.h"

#include "core/ProgramFolder.h"
#include "core/mdlFile.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace {
// Reads the folder itself, not its subfolders; hidden files count too.
std::map<QString, QByteArray> filesOf(const QString &folder)
{
    std::map<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        files[name] = readWholeFile(QDir(folder).filePath(name));
    return files;
}

// The machine's value of each variable an account replaced, noted when the first one did.
std::map<QByteArray, std::optional<QByteArray>> &machineVariables()
{
    static std::map<QByteArray, std::optional<QByteArray>> variables;
    return variables;
}

void replaceVariable(const char *name, const QString &value)
{
    // Only the first replacement is noted: after accounts A and B enter in turn, the record still
    // holds the machine's HOME, not A's. An unset variable becomes nullopt, so that it is unset
    // again later.
    if (!machineVariables().count(name))
        machineVariables()[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
    qputenv(name, QFile::encodeName(value));
}
} // namespace

InstalledProgramFolder::InstalledProgramFolder(const QString &folder) : m_folder(folder)
{
    // Opening creates the marker, and must come before the snapshot, or expectUntouched would
    // report it as written.
    QFile marker(QDir(folder).filePath(kInstalledMarker));
    EXPECT_TRUE(marker.open(QIODevice::WriteOnly));
    m_files = filesOf(folder);
}

void InstalledProgramFolder::expectUntouched() const
{
    const std::map<QString, QByteArray> now = filesOf(m_folder);
    for (const auto &file : now)
        EXPECT_TRUE(m_files.count(file.first)) << file.first.toStdString() << " was written";
    for (const auto &[name, bytes] : m_files)
        EXPECT_TRUE(now.count(name) && now.at(name) == bytes) << name.toStdString() << " changed";
}

TestAccount::~TestAccount()
{
    // If B entered after A, destroying A must not take B's home away.
    if (qgetenv("HOME") != QFile::encodeName(m_home.path()))
        return;
    // Emptying the record lets the next enter note the machine's values afresh.
    for (const auto &[name, value] : std::exchange(machineVariables(), {}))
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
}

void TestAccount::enter() const
{
    replaceVariable("HOME", m_home.path());
    replaceVariable("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral(".config")));
}

QString TestAccount::dataFolder() const { return m_home.filePath(QStringLiteral(".local/share")); }

void TestAccount::writeUserDirs(const QByteArray &lines) const
{
    ASSERT_TRUE(QDir().mkpath(m_home.filePath(QStringLiteral(".config"))));
    QFile dirs(m_home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    // Replaces the whole file, so lines from an earlier call are gone.
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    ASSERT_EQ(dirs.write(lines), lines.size());
}

void TestAccount::nameDocumentsFolder(const QString &name)
{
    m_documents = m_home.filePath(name);
    ASSERT_TRUE(QDir().mkpath(m_documents));
    writeUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/" + name.toUtf8() + "\"\n");
}

QString TestAccount::documentsFolder() const { return m_documents.isEmpty() ? home() : m_documents; }

QString TestAccount::programFolder(const QString &program) const { return accountProgramFolder(dataFolder(), program); }

QString accountProgramFolder(const QString &dataFolder, const QString &program)
{
    return QDir(dataFolder).filePath(program);
}

QString refusedProgramFolderText(const QString &folder)
{
    return QStringLiteral("このアプリケーションで使用するファイルを書き込めません。\r")
           + gfnFileSystemError(refusedAccessError()).description + QStringLiteral(": ") + folder;
}
