/*
 * Checks that a file is replaced whole or not at all. The new contents go to a scratch file beside
 * the target, an optional finishing step works on that copy, and only then does it take the
 * target's place. The tests make the finish, the source or the folder fail, and look for the old
 * contents, the error number and a folder free of scratch files. Staged files, leftovers of
 * earlier runs and appends to logs are covered as well.
 */
#include "core/SafeFileWrite.h"

#include "core/QvrError.h"
#include "core/mdlFile.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

class SafeFileWriteTest : public ProgramFolderTest {
protected:
    // Hidden files are listed too, because scratch names begin with a dot and would otherwise go
    // unnoticed.
    QStringList filesIn(const QString &folder) const
    {
        return QDir(programFile(folder)).entryList(QDir::Files | QDir::Hidden);
    }
};

TEST_F(SafeFileWriteTest, ReplacesTheFileKeepingItsPermissionsAndFinishesTheScratchCopyFirst)
{
    const QString target = writeProgramFile(QStringLiteral("out/a.qvp"), QByteArray("old contents, longer than new"));
    // Sets mode 0640, which the replaced file must show again below although its contents come
    // from a newly made file.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    QString finishedPath;
    gsbWriteFileReplacing(target, QByteArray("new"), [&](const QString &scratch) {
        finishedPath = scratch;
        // While the finish runs, the target must still hold its old contents.
        EXPECT_EQ(readWholeFile(target), QByteArray("old contents, longer than new"));
        QFile file(scratch);
        // The added "!" must turn up in the target, which proves that the finished copy is the one
        // put in place.
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("!");
    });
    EXPECT_EQ(readWholeFile(target), QByteArray("new!"));
    // The scratch copy keeps the target's extension, so a finish that goes by the file name treats
    // both alike. It also lies in the target's folder.
    EXPECT_TRUE(finishedPath.endsWith(QStringLiteral(".qvp")));
    EXPECT_EQ(QFileInfo(finishedPath).absolutePath(), programFile(QStringLiteral("out")));
    struct stat placed {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &placed), 0);
    // The mask takes off the file type bits that st_mode carries besides the permissions.
    EXPECT_EQ(placed.st_mode & 0777, 0640u);
    EXPECT_EQ(filesIn(QStringLiteral("out")), QStringList{QStringLiteral("a.qvp")});
}

TEST_F(SafeFileWriteTest, FailuresLeaveTheOldFileAndNoScratch)
{
    const QString target = writeProgramFile(QStringLiteral("out/a.qvp"), QByteArray("old"));
    try {
        // The finish fails after the new contents were written. Its own number, 6, must reach the
        // caller unchanged.
        gsbWriteFileReplacing(target, QByteArray("new"), [](const QString &) { throw QvrError(6, QStringLiteral("stamp")); });
        ADD_FAILURE() << "no error";
    } catch (const QvrError &e) {
        EXPECT_EQ(e.number(), 6);
    }
    EXPECT_EQ(readWholeFile(target), QByteArray("old"));
    EXPECT_EQ(filesIn(QStringLiteral("out")), QStringList{QStringLiteral("a.qvp")});

    try {
        // The folder "missing" is never created, so this fails for want of a place to write, with
        // 76.
        gsbWriteFileReplacing(programFile(QStringLiteral("missing/b.qvp")), QByteArray("new"));
        ADD_FAILURE() << "no error";
    } catch (const QvrError &e) {
        EXPECT_EQ(e.number(), 76);
    }
}

TEST_F(SafeFileWriteTest, AStreamThatFailsHalfWayLeavesTheOldFile)
{
    const QString target = writeProgramFile(QStringLiteral("out/ONGEN101.DAT"), QByteArray("old"));
    EXPECT_THROW(gsbWriteFileReplacingStreamed(target,
                                               [](const ScratchSink &sink) {
                                                   // A large piece is handed over before the source
                                                   // fails, so there is a partly written copy to be
                                                   // cleared away.
                                                   sink(QByteArray(100000, 'n'));
                                                   throw QvrError(62, QStringLiteral("source ran out"));
                                               }),
                 QvrError);
    EXPECT_EQ(readWholeFile(target), QByteArray("old"));
    EXPECT_EQ(filesIn(QStringLiteral("out")), QStringList{QStringLiteral("ONGEN101.DAT")});

    // Pieces are joined in the order they are handed over, and the earlier failure does not hinder
    // a new write.
    gsbWriteFileReplacingStreamed(target, [](const ScratchSink &sink) {
        sink(QByteArray("ab"));
        sink(QByteArray("cd"));
    });
    EXPECT_EQ(readWholeFile(target), QByteArray("abcd"));
}

TEST_F(SafeFileWriteTest, AFailureInTheFinishNamesTheTargetNotTheScratchCopy)
{
    const QString target = writeProgramFile(QStringLiteral("out/a.qvp"), QByteArray("old"));
    try {
        gsbWriteFileReplacing(target, QByteArray("new"), [](const QString &scratch) {
            // The finish knows only the scratch path and puts it in its message. The caller must
            // see the target's path in that place, with the rest of the text and the number kept.
            throw QvrError(61, QStringLiteral("%1: disk full").arg(scratch));
        });
        ADD_FAILURE() << "no error";
    } catch (const QvrError &e) {
        EXPECT_EQ(e.number(), 61);
        EXPECT_EQ(e.description(), target + QStringLiteral(": disk full"));
    }
    EXPECT_EQ(readWholeFile(target), QByteArray("old"));
}

TEST_F(SafeFileWriteTest, AStagedFileTakesTheTargetsPlaceWithNothingLeftAside)
{
    const QString target = writeProgramFile(QStringLiteral("out/network.tmp"), QByteArray("old"));
    const QString staged = writeProgramFile(QStringLiteral("out/network.part"), QByteArray("new"));
    // The staged file is moved, not copied: only network.tmp remains in the folder.
    gsbReplaceWithFile(staged, target);
    EXPECT_EQ(readWholeFile(target), QByteArray("new"));
    EXPECT_EQ(filesIn(QStringLiteral("out")), QStringList{QStringLiteral("network.tmp")});

    try {
        // The first call used up the staged file, so this one has no source. It must fail with 76,
        // name the target, and leave the contents placed before.
        gsbReplaceWithFile(staged, target);
        ADD_FAILURE() << "no error";
    } catch (const QvrError &e) {
        EXPECT_EQ(e.number(), 76);
        EXPECT_TRUE(e.description().endsWith(target));
    }
    EXPECT_EQ(readWholeFile(target), QByteArray("new"));
}

// A run killed between making its scratch file and renaming it leaves the file behind.
TEST_F(SafeFileWriteTest, AWriteRemovesTheLeftoverScratchFilesOfItsOwnTargetOnly)
{
    const QString target = writeProgramFile(QStringLiteral("usb/SCHEDULE.DAT"), QByteArray("old"));
    // A scratch name is ".~", the target's base name, "-", six characters and the target's
    // extension.
    const QStringList ownLeftovers{QStringLiteral(".~SCHEDULE-a1B2c3.DAT"), QStringLiteral(".~SCHEDULE-zzzzzz.DAT")};
    // Each of these misses the pattern in one way: another extension, five characters for six, a
    // longer base name, a different one, no leading dot. They may belong to other files and must
    // stay.
    const QStringList others{QStringLiteral(".~SCHEDULE-a1B2c3.qvp"), QStringLiteral(".~SCHEDULE-a1B2c.DAT"),
                             QStringLiteral(".~SCHEDULEX-a1B2c3.DAT"), QStringLiteral(".~OTHER-a1B2c3.DAT"),
                             QStringLiteral("~SCHEDULE-a1B2c3.DAT")};
    for (const QString &name : ownLeftovers + others)
        writeProgramFile(QStringLiteral("usb/") + name, QByteArray(1000, 'x'));

    gsbWriteFileReplacing(target, QByteArray("new"));

    EXPECT_EQ(readWholeFile(target), QByteArray("new"));
    QStringList expected = others;
    expected << QStringLiteral("SCHEDULE.DAT");
    expected.sort();
    QStringList left = filesIn(QStringLiteral("usb"));
    // Both lists are sorted the same way, as the order of a folder listing may differ from that of
    // sort().
    left.sort();
    EXPECT_EQ(left, expected);
}

TEST_F(SafeFileWriteTest, AnAppendGoesInWholeOrLeavesTheFileAsItWas)
{
    const QString log = writeProgramFile(QStringLiteral("Log/APP_LOG.txt"), QByteArray("one\r\n"));
    gsbAppendToFile(log, QByteArray("two\r\n"));
    // This log does not exist yet; the append creates it.
    gsbAppendToFile(programFile(QStringLiteral("Log/new.log")), QByteArray("first\r\n"));
    EXPECT_EQ(readWholeFile(log), QByteArray("one\r\ntwo\r\n"));
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("Log/new.log"))), QByteArray("first\r\n"));

    // The seam's hook refuses the append as the disk or the account would; a missing folder is
    // the system's own refusal. Each names the file and its cause's number.
    const struct {
        const char *what;
        int injected;
        QString path;
        int number;
    } cases[] = {{"full disk", ENOSPC, log, 61}, {"refused", EACCES, log, 70},
                 {"no folder", 0, programFile(QStringLiteral("gone/APP_LOG.txt")), 76}};
    for (const auto &c : cases) {
        // The hook refuses appends only, and with 0 injected it refuses nothing, which leaves the
        // third case to the missing folder itself.
        gsbSetFileAccessFault([&c](const QString &, FileAccess access) { return access == FileAccess::Append ? c.injected : 0; });
        try {
            gsbAppendToFile(c.path, QByteArray("three\r\n"));
            ADD_FAILURE() << c.what << ": no error";
        } catch (const QvrError &e) {
            EXPECT_EQ(e.number(), c.number) << c.what;
            EXPECT_TRUE(e.description().endsWith(QStringLiteral(": ") + c.path)) << c.what << e.description().toStdString();
        }
    }
    // The last hook still refers to the local table of cases, so it is removed before the test
    // ends.
    gsbSetFileAccessFault({});
    // No part of "three" may have reached the log in the refused attempts.
    EXPECT_EQ(readWholeFile(log), QByteArray("one\r\ntwo\r\n"));
}
