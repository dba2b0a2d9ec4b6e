#include "tests/support/ProgramFolderTest.h"

#include "core/ProgramState.h"
#include "core/mdlFile.h"
#include "platform/PromptSeam.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {
// The databases the build places beside the executables.
const char *const shippedDatabases[] = {"Master.dat", "Comment.dat", "Mastqz.dat"};
}

void ProgramFolderTest::SetUp()
{
    ASSERT_TRUE(programFolder.isValid());
    resetProgramState();
    gState().gsAppPath = programFolder.path();
    for (const char *name : shippedDatabases) {
        const QString source = QStringLiteral(QVR_PROGRAM_DIR "/") + QLatin1String(name);
        if (QFileInfo::exists(source)) {
            ASSERT_TRUE(QFile::copy(source, programFile(QLatin1String(name))));
        }
    }
    PromptSeam::clear();
    PromptSeam::setScripted(true, [](const QString &what) { ADD_FAILURE() << what.toStdString(); });
}

void ProgramFolderTest::TearDown()
{
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0) << "queued prompt answers were never used";
    PromptSeam::clear();
    gsbSetFileSystemFault({});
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
    if (!m_oldTemp)
        m_oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", folder.toLocal8Bit());
    return folder;
}

void ProgramFolderTest::refuseAccessTo(const QStringList &names)
{
    gsbSetFileSystemFault([names](const QString &path) {
        return names.contains(QFileInfo(path).fileName(), Qt::CaseInsensitive) ? EPERM : 0;
    });
}

QString ProgramFolderTest::programFile(const QString &name) const { return programFolder.filePath(name); }

QString ProgramFolderTest::writeProgramFile(const QString &name, const QByteArray &bytes) const
{
    const QString path = programFile(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    file.write(bytes);
    return path;
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
