/*
 * Checks the file helpers on real files in a temporary program folder: splitting paths, querying,
 * copying, deleting, reading and creating folders. Paths are passed in both slash and backslash
 * form, since the helpers must take either. Failures follow three routes, and the tests tell them
 * apart: a QvrError thrown to the caller, a message shown through PromptSeam, or the end of the
 * process. Faults that a disk will not give on demand are set through hooks that the helpers ask
 * before they touch the file.
 */
#include "core/mdlFile.h"

#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

class FileHelpersTest : public ProgramFolderTest {
protected:
    QString root() const { return programFolder.path(); }
};

TEST_F(FileHelpersTest, NamesAndExtensionsOfPaths)
{
    const QString existing = writeProgramFile(QStringLiteral("a/b.txt"), "x");
    const QString windowsForm = QString(existing).replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_EQ(gfnsFileName(windowsForm, true, false), QStringLiteral("b.txt"));
    EXPECT_EQ(gfnsFileName(existing, false, false), QStringLiteral("b"));
    // With the last argument true the name is cut from the text alone, as no such file exists
    // here; with false, as below, a missing file gives an empty name.
    EXPECT_EQ(gfnsFileName(QStringLiteral("C:\\a\\b.txt"), true, true), QStringLiteral("b.txt"));
    EXPECT_EQ(gfnsFileName(QStringLiteral("C:\\a\\b.txt"), false, true), QStringLiteral("b"));
    EXPECT_EQ(gfnsFileName(root() + QStringLiteral("/missing.txt"), true, false), QString());

    EXPECT_EQ(gfnsFileExt(QStringLiteral("A.WAV")), QStringLiteral("wav"));
    EXPECT_EQ(gfnsFileExt(QStringLiteral("x.tar.GZ")), QStringLiteral("gz"));
    EXPECT_EQ(gfnsFileExt(QStringLiteral("README")), QString());
    // The dot belongs to the folder, so the extension must be looked for after the last separator
    // only.
    EXPECT_EQ(gfnsFileExt(QStringLiteral("dir.d\\README")), QString());
}

TEST_F(FileHelpersTest, FoldersEndInOneSeparator)
{
    // Serves as the fallback: with the second argument true, a parent folder that does not exist
    // is replaced by this one, as the /nowhere case shows.
    gState().gsAppPath = root();
    const QString existing = writeProgramFile(QStringLiteral("sub/f.dat"), "x");
    EXPECT_EQ(gfnsParentFolder(existing, true), root() + QStringLiteral("/sub/"));
    EXPECT_EQ(gfnsParentFolder(QStringLiteral("/nowhere/f.dat"), true), root() + QLatin1Char('/'));
    EXPECT_EQ(gfnsParentFolder(QStringLiteral("\\nowhere\\f.dat"), false), QStringLiteral("/nowhere/"));
    // A bare name has no folder part, which leaves the separator alone.
    EXPECT_EQ(gfnsParentFolder(QStringLiteral("f.dat"), false), QStringLiteral("/"));

    EXPECT_EQ(gfnsAddBackslash(QStringLiteral("/data/")), QStringLiteral("/data/"));
    EXPECT_EQ(gfnsAddBackslash(QStringLiteral("/data")), QStringLiteral("/data/"));
    EXPECT_EQ(gfnsAddBackslash(QStringLiteral("C:\\data")), QStringLiteral("C:/data/"));
    EXPECT_EQ(gfnsAddBackslash(QString()), QStringLiteral("/"));
}

TEST_F(FileHelpersTest, ExistenceSizeDateAndWritability)
{
    const QString file = writeProgramFile(QStringLiteral("f.bin"), QByteArray(1234, 'x'));
    const QString readOnly = writeProgramFile(QStringLiteral("ro.bin"), "x");
    QFile(readOnly).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    const QString link = programFile(QStringLiteral("link.bin"));
    ASSERT_TRUE(QFile::link(file, link));

    EXPECT_TRUE(gfnfFileExists(file));
    EXPECT_FALSE(gfnfFileExists(root()));
    EXPECT_TRUE(gfnfFolderExists(root() + QStringLiteral("\\")));
    EXPECT_FALSE(gfnfFolderExists(file));
    EXPECT_EQ(gfnlFileSize(file), 1234);
    // A missing file gives -1, which keeps it apart from an empty file of size 0.
    EXPECT_EQ(gfnlFileSize(programFile(QStringLiteral("none"))), -1);

    EXPECT_TRUE(gfnfFileWritable(file));
    EXPECT_FALSE(gfnfFileWritable(readOnly));
    EXPECT_FALSE(gfnfFileWritable(root()));
    // The link points to a writable file and is still refused, so the check looks at the link
    // itself and not just at its target.
    EXPECT_FALSE(gfnfFileWritable(link));
    EXPECT_FALSE(gfnfFileWritable(programFile(QStringLiteral("none"))));

    // Month, hour, minute and second have one digit, so the expected text also proves the padding:
    // 7:5:9 becomes 07:05:09.
    const QDateTime when(QDate(2024, 2, 29), QTime(7, 5, 9));
    QFile handle(file);
    ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
    ASSERT_TRUE(handle.setFileTime(when, QFileDevice::FileModificationTime));
    handle.close();
    EXPECT_EQ(gfnsFileDateText(file), QStringLiteral("2024/02/29 07:05:09"));
    EXPECT_EQ(gfnsFileDateText(programFile(QStringLiteral("none"))), QString());
}

TEST_F(FileHelpersTest, CopyOverwritesMoveRefusesAnExistingTarget)
{
    const QString source = writeProgramFile(QStringLiteral("s.dat"), "new");
    const QString target = writeProgramFile(QStringLiteral("t.dat"), "old");
    // The target is made read-only to show that a copy replaces even such a file.
    QFile(target).setPermissions(QFileDevice::ReadOwner);
    gsbCopyOrMoveFile(source, target, true);
    EXPECT_EQ(readWholeFile(target), "new");

    try {
        // The same target that the copy replaced stops a move, and the source must survive this
        // failure, because the next move uses it.
        gsbCopyOrMoveFile(source, target, false);
        ADD_FAILURE() << "a move onto an existing file must fail";
    } catch (const QvrError &e) {
        EXPECT_EQ(e.number(), FileErr::FileAlreadyExists);
    }
    const QString moved = programFile(QStringLiteral("m.dat"));
    gsbCopyOrMoveFile(source, moved, false);
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(readWholeFile(moved), "new");

    try {
        // The move above took the source away, so this copy finds nothing to read.
        gsbCopyOrMoveFile(source, target, true);
        ADD_FAILURE() << "a missing source must fail";
    } catch (const QvrError &e) {
        EXPECT_EQ(e.number(), FileErr::FileNotFound);
    }
}

TEST_F(FileHelpersTest, DeleteFileTakesOneNameOrAPattern)
{
    // The names differ in case on purpose: the pattern ONGEN*.DAT must also take ongen002.dat, as
    // on a file system that ignores case, but leave the TXT file.
    for (const char *name : {"ONGEN001.DAT", "ongen002.dat", "ONGEN003.TXT", "SCHEDULE.DAT"})
        writeProgramFile(QStringLiteral("media/") + QString::fromLatin1(name), "x");
    const QString media = root() + QStringLiteral("/media");
    QFile(media + QStringLiteral("/ONGEN001.DAT")).setPermissions(QFileDevice::ReadOwner);

    // Neither a missing name nor a pattern without a match is an error; both calls return with the
    // folder unchanged.
    gsbDeleteFile(media + QStringLiteral("\\missing.dat"));
    gsbDeleteFile(media + QStringLiteral("/NOTHING*.DAT"));
    gsbDeleteFile(media + QStringLiteral("\\ONGEN*.DAT"));
    EXPECT_EQ(QDir(media).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("ONGEN003.TXT"), QStringLiteral("SCHEDULE.DAT")}));
    gsbDeleteFile(media + QStringLiteral("/SCHEDULE.DAT"));
    EXPECT_FALSE(QFile::exists(media + QStringLiteral("/SCHEDULE.DAT")));
}

// Another account's file in a shared folder: the delete is refused, which the caller tells as a
// folder that cannot be used, while any other failed delete still ends the program.
TEST_F(FileHelpersTest, ARefusedDeleteIsLeftToTheCallerAndOtherFailuresAreFatal)
{
    const QString old = writeProgramFile(QStringLiteral("media/SCHEDULE.DAT"), "theirs");
    // The refusal is set for this one name in the folder, after the file was written.
    refuseAccessTo(programFile(QStringLiteral("media")), {QStringLiteral("SCHEDULE.DAT")});
    try {
        gsbDeleteFile(root() + QStringLiteral("\\media\\SCHEDULE.DAT"));
        ADD_FAILURE() << "a refused delete must throw";
    } catch (const QvrError &e) {
        EXPECT_EQ(e.number(), FileErr::PermissionDenied);
        EXPECT_EQ(e.systemError(), refusedAccessError());
        // The path was passed with backslashes, but the error carries the converted form, the one
        // that exists on disk.
        EXPECT_EQ(e.file(), old);
        EXPECT_EQ(e.description(), QString::fromLocal8Bit(std::strerror(refusedAccessError())) + QStringLiteral(": ") + old);
        PromptSeam::queueAnswer(mbrOk);
        EXPECT_TRUE(gfnfTellRefusedAccess(e));
    }
    EXPECT_EQ(readWholeFile(old), QByteArray("theirs"));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].number, 92);
    // Only a refusal of the file system is told so.
    EXPECT_FALSE(gfnfTellRefusedAccess(QvrError(FileErr::PermissionDenied, QStringLiteral("copy"))));
    EXPECT_FALSE(gfnfTellRefusedAccess(QvrError(61, QStringLiteral("full"), old, ENOSPC)));
    EXPECT_EQ(PromptSeam::shown().size(), 1u);

    // EIO in place of the refusal turns the same delete into a fatal one. It runs in a child
    // process, whose boxes are printed to stderr because EXPECT_EXIT matches that.
    gsbSetFileSystemFault([](const QString &) { return EIO; });
    const auto deleteOnAFailingMedium = [&] {
        PromptSeam::setScripted(true, [](const QString &what) { std::fprintf(stderr, "[%s]\n", what.toUtf8().constData()); });
        gsbDeleteFile(old);
    };
    EXPECT_EXIT(deleteOnAFailingMedium(), testing::ExitedWithCode(EXIT_FAILURE), "重大なエラー\rNo.75\r");
}

// A read asks the file-system seam first and fails with its number, the file left unopened; the
// hook for changes alone lets reads through; a real failure is told as QFile tells it.
TEST_F(FileHelpersTest, AReadMeetsTheSeamsFaultOrTheSystemsCause)
{
    const QString path = writeProgramFile(QStringLiteral("QZREGIST.DAT"), "bytes");
    const auto noFault = qScopeGuard([] { gsbSetFileAccessFault({}); });
    // The fault answers for reads alone and returns 0, meaning no fault, for other kinds of
    // access. The check without a kind further down thus shows that the default is not a read.
    gsbSetFileAccessFault([](const QString &, FileAccess access) { return access == FileAccess::Read ? EIO : 0; });
    QFile faulted(path);
    const ReadFailure failed = gfnOpenForReading(faulted);
    EXPECT_EQ(failed.error, EIO);
    EXPECT_EQ(failed.text, gfnFileSystemError(EIO).description);
    EXPECT_FALSE(faulted.isOpen());
    EXPECT_EQ(gfniFileSystemFault(path), 0);

    // Setting this hook displaces the one before: the read that met EIO above now succeeds, while
    // a delete meets EACCES.
    gsbSetFileSystemFault([](const QString &) { return EACCES; });
    QFile read(path);
    // A ReadFailure counts as false when the file was opened, so the bytes can be read straight
    // away.
    EXPECT_FALSE(gfnOpenForReading(read));
    EXPECT_EQ(read.readAll(), QByteArray("bytes"));
    EXPECT_EQ(gfniFileSystemFault(path, FileAccess::Delete), EACCES);

    // With the hooks cleared, the cause comes from the system's own open, ENOENT for a missing
    // file.
    gsbSetFileAccessFault({});
    QFile missing(root() + QStringLiteral("/missing.dat"));
    const ReadFailure absent = gfnOpenForReading(missing);
    EXPECT_EQ(absent.error, ENOENT);
    EXPECT_EQ(absent.text, missing.errorString());
}

TEST_F(FileHelpersTest, FoldersAreCreatedOneLevelAndDeletedWhole)
{
    const QString folder = root() + QStringLiteral("/QVR-X740");
    EXPECT_TRUE(gfnfCreateFolder(folder + QStringLiteral("\\")));
    // A folder that is already there counts as success, so callers need not check first.
    EXPECT_TRUE(gfnfCreateFolder(folder));
    writeProgramFile(QStringLiteral("QVR-X740/inner/ro.dat"), "x");
    // A read-only file one level down shows that the deletion takes the whole tree and does not
    // stop at write protection.
    QFile(folder + QStringLiteral("/inner/ro.dat")).setPermissions(QFileDevice::ReadOwner);

    gsbDeleteFolder(folder + QStringLiteral("/"));
    EXPECT_FALSE(QFileInfo::exists(folder));
    gsbDeleteFolder(folder); // missing: left alone
}

TEST_F(FileHelpersTest, FolderThatCannotBeCreatedForLackOfRightsShowsMessage92)
{
    // The superuser passes every permission bit; sysfs still refuses it a new folder.
    QString parent = QStringLiteral("/sys");
    if (::geteuid() != 0) {
        // An ordinary user is refused by a parent without its write bit; the execute bit stays, so
        // the path can still be looked up.
        parent = root() + QStringLiteral("/locked");
        ASSERT_TRUE(QDir().mkdir(parent));
        QFile(parent).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(gfnfCreateFolder(parent + QStringLiteral("/qvr-refused")));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].number, 92);
    QFile(parent).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Any other failure is the caller's to tell: it comes as the file system's error number.
TEST_F(FileHelpersTest, FolderThatCannotBeCreatedForOtherReasonsThrowsItsErrorNumber)
{
    // A file holds the name of the wanted folder, so creating the folder fails with "already
    // exists" and must not pass for the success given when a folder is there.
    writeProgramFile(QStringLiteral("QVR-X740"), "a file in the folder's place");
    const struct {
        const char *what;
        QString path;
        int number;
    } cases[] = {
        {"file of that name", root() + QStringLiteral("/QVR-X740"), FileErr::FileAlreadyExists},
        {"no parent", root() + QStringLiteral("/no/such/parent"), FileErr::PathNotFound},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            gfnfCreateFolder(c.path);
            ADD_FAILURE() << "no error";
        } catch (const QvrError &error) {
            EXPECT_EQ(error.number(), c.number);
        }
    }
    // No box may appear for these failures: the thrown number is the one report, and showing it is
    // left to the caller.
    EXPECT_TRUE(PromptSeam::shown().empty());
}

} // namespace
