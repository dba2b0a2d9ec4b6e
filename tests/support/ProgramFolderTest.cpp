/*
 * Gives each test a temporary program folder with copies of the databases, fresh program state and
 * scripted prompts, and undoes this afterwards. It also makes folders refuse access, in one of two
 * ways: by real permissions where the process obeys them, else through the fault hook of the file
 * functions. Both ways keep process-wide lists that giveAccessBack empties; TearDown calls it, so
 * a refusal does not reach the next test.
 */
#include "tests/support/ProgramFolderTest.h"

#include "core/ProgramState.h"
#include "core/mdlFile.h"
#include "platform/PromptSeam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <utility>
#include <vector>

namespace {
// The databases the build places beside the executables.
const char *const shippedDatabases[] = {"Master.dat", "Comment.dat", "Mastqz.dat"};
}

void ProgramFolderTest::SetUp()
{
    ASSERT_TRUE(programFolder.isValid());
    resetProgramState();
    // Set after the reset, so that the reset cannot undo the paths.
    gState().gsAppPath = programFolder.path();
    gState().shippedFolder = programFolder.path();
    for (const char *name : shippedDatabases) {
        const QString source = QStringLiteral(QVR_PROGRAM_DIR "/") + QLatin1String(name);
        // A database that was not built is skipped; a failed copy ends the setup.
        if (QFileInfo::exists(source)) {
            ASSERT_TRUE(QFile::copy(source, programFile(QLatin1String(name))));
        }
    }
    PromptSeam::clear();
    PromptSeam::setScripted(true, [](const QString &what) { ADD_FAILURE() << what.toStdString(); });
}

void ProgramFolderTest::TearDown()
{
    // Counted before clear, which would drop the unused answers unnoticed.
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0) << "queued prompt answers were never used";
    PromptSeam::clear();
    giveAccessBack();
    resetProgramState();
    if (m_oldTemp) {
        qputenv("TMPDIR", *m_oldTemp);
        m_oldTemp.reset();
    }
}

QString ProgramFolderTest::useOwnTempFolder()
{
    const QString folder = programFile(QStringLiteral("tmp"));
    QDir().mkpath(folder);
    // A second call in the same test must not note the test's own folder as the old value.
    if (!m_oldTemp)
        m_oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", folder.toLocal8Bit());
    return folder;
}

namespace {
// Folders made read-only by refuseAccessTo, given back when the test ends.
QStringList &lockedFolders()
{
    static QStringList folders;
    return folders;
}

// The folders and names the file-system seam refuses for refuseAccessTo.
std::vector<std::pair<QString, QStringList>> &seamRefusals()
{
    static std::vector<std::pair<QString, QStringList>> refusals;
    return refusals;
}

// Mode 0555; with WriteOwner added it becomes 0755.
constexpr QFileDevice::Permissions kReadOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::ExeOther;

// Whether a read-only folder refuses this process a new file (not so for root).
bool permissionsRefuse()
{
    // Probed once per process by trying to create a file; write access is then returned so that
    // the temporary folder can be removed.
    static const bool refuse = [] {
        QTemporaryDir probe;
        QFile::setPermissions(probe.path(), kReadOnlyFolder);
        const bool refused = !QFile(probe.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly);
        QFile::setPermissions(probe.path(), kReadOnlyFolder | QFileDevice::WriteOwner);
        return refused;
    }();
    return refuse;
}
} // namespace

void refuseAccessTo(const QString &folder, const QStringList &names)
{
    // Real permissions close the whole folder to new files; `names` narrows the refusal only on
    // the hook's path below.
    if (permissionsRefuse()) {
        ASSERT_TRUE(QFile::setPermissions(folder, kReadOnlyFolder)) << folder.toStdString();
        lockedFolders() << folder;
        return;
    }
    seamRefusals().emplace_back(QDir(folder).absolutePath(), names);
    // The hook reads the list at each call, so refusals add up. Only direct children match:
    // refusing /a covers /a/x.dat but not /a/b/x.dat. Empty `names` means every file there, and 0
    // lets the access go on.
    gsbSetFileSystemFault([](const QString &path) {
        const QFileInfo file(path);
        for (const auto &[refused, refusedNames] : seamRefusals())
            if (QDir::cleanPath(file.absolutePath()) == refused
                && (refusedNames.isEmpty() || refusedNames.contains(file.fileName(), Qt::CaseInsensitive)))
                return EPERM;
        return 0;
    });
}

void giveAccessBack()
{
    gsbSetFileSystemFault({});
    seamRefusals().clear();
    for (const QString &folder : std::exchange(lockedFolders(), {}))
        QFile::setPermissions(folder, kReadOnlyFolder | QFileDevice::WriteOwner);
}

// Matches the way refuseAccessTo chose: EACCES from the system, EPERM from the hook.
int refusedAccessError() { return permissionsRefuse() ? EACCES : EPERM; }

QString ProgramFolderTest::programFile(const QString &name) const { return programFolder.filePath(name); }

QString ProgramFolderTest::writeProgramFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = programFile(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failure is recorded but does not stop the test; the path is returned either way.
    if (!file.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    file.write(bytes);
    return path;
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file gives the same empty result as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
