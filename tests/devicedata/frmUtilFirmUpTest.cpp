/*
 * Drives the screen that takes a firmware image and writes it to a chosen drive as FIRMWARE.BIN in
 * the folder QVR-X740, behind a 64-byte header. Answers are queued before the click that needs
 * them, because prompts are raised and answered while the click is handled; the file choice is
 * itself such a prompt. A finished write closes the screen and, on the stick E, also releases the
 * drive. A refused or failed one must leave the old file, the loaded image and the open screen, so
 * that the operator can try again.
 */
#include "core/ProgramState.h"
#include "core/mdlDrive.h"
#include "core/mdlFile.h"
#include "devicedata/frmUtilFirmUp.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/devicedata/FirmUpFixture.h"
#include "tests/devicedata/FirmwareBytes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>

namespace {

using FirmUpTest = FirmUpFixture;

TEST_F(FirmUpTest, NothingIsShownWhenNoImageIsTaken)
{
    EXPECT_EQ(open(QString()), nullptr);   // the dialog was cancelled

    // The unit's name is in lower case in this image, and it is refused with message 68: the name
    // inside an image must match in case, unlike the folder and file names on a drive.
    const QString other = writeProgramFile(QStringLiteral("images/other.bin"), firmwareImage(4096, {1, 2, 0, 5}, "qvr-x740"));
    // Answers are used in the order queued: first the file to take, then the OK for message 68.
    PromptSeam::queueAnswer(other);
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_EQ(frmUtilFirmUp::openFromMenu(), nullptr);
    EXPECT_EQ(PromptSeam::shown().back().number, 68);
}

// The screen closes and the drive is released some time after the click, through the event loop,
// so both are waited for instead of being checked at once.
TEST_F(FirmUpTest, WritesToAStickThenLetsItGo)
{
    ASSERT_NE(open(imagePath), nullptr);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(screen->isModal());
    EXPECT_EQ(screen->lblFileName->text(), QStringLiteral("fw.bin"));
    EXPECT_EQ(screen->lblFileVersion->text(), QStringLiteral("1.20.005"));
    for (QLabel *debugOnly : {screen->lblFileLength, screen->lblFileSize, screen->lblFilePath})
        EXPECT_FALSE(debugOnly->isVisible()) << debugOnly->objectName().toStdString();

    pickDrive(QStringLiteral("E"));
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("作成します。よろしいですか？"));

    const QByteArray file = readWholeFile(firmwareOn(QStringLiteral("E")));
    ASSERT_EQ(file.size(), 64 + 4096);
    // The header starts with twelve characters and the four version bytes, shown on the screen as
    // 1.20.005. The length 4 is given because the third byte is zero and would otherwise end the
    // array early.
    EXPECT_EQ(file.left(16), QByteArray("QVR-X740FIRM") + QByteArray("\x01\x02\x00\x05", 4));
    EXPECT_EQ(file.mid(64), image);
    QTRY_VERIFY(screen.isNull());
    QTRY_VERIFY(!drivePresent(medium("E")));   // made safe to pull
    // The two are the file choice and the confirmation.
    EXPECT_EQ(PromptSeam::shown().size(), 2u);   // no message says it worked
}

// An existing file changes the question from creating to overwriting. After a No the file and the
// screen stay, so the second click needs no new image.
TEST_F(FirmUpTest, AnOldFileOnAFixedDriveIsOverwrittenOnlyWhenAsked)
{
    // Written in lower case by another machine: the same folder and file.
    const QString oldFile = media.filePath(QStringLiteral("D/qvr-x740/firmware.bin"));
    const QByteArray old(1000, 'o');
    writeFile(oldFile, old);
    ASSERT_NE(open(imagePath), nullptr);
    pickDrive(QStringLiteral("D"));

    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("すでにファームウェア更新用ファイルが存在します。\r\n上書きしますか？"));
    EXPECT_EQ(readWholeFile(oldFile), old);
    ASSERT_FALSE(screen.isNull());

    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    EXPECT_EQ(readWholeFile(oldFile).mid(64), image);
    // The lower-case folder must be reused; a second one in capitals beside it would show up in
    // this list.
    EXPECT_EQ(QDir(media.filePath(QStringLiteral("D"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("qvr-x740")});
    QTRY_VERIFY(screen.isNull());
    // A fixed drive is not released after the write, unlike the stick.
    EXPECT_TRUE(drivePresent(medium("D")));
}

// Lets no file grow past `bytes` while it lives, so a write fails half-way like a full medium.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write returns an error instead, and that is what the test needs.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        // Only the soft limit is lowered. The hard one stays, so the destructor may raise the
        // limit again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the signal handler comes back; in the other order a write in
        // between could still end the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int);
};

// The new file needs 64 + 4096 = 4160 bytes and the limit is 1024, so the write breaks off part of
// the way. The old 100 bytes must still be there afterwards.
TEST_F(FirmUpTest, AFailedWriteKeepsTheOldFileTheImageAndTheScreen)
{
    const QByteArray old(100, 'o');
    writeFile(firmwareOn(QStringLiteral("E")), old);
    ASSERT_NE(open(imagePath), nullptr);
    pickDrive(QStringLiteral("E"));
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    {
        // The limit holds for the whole process, so it is kept to this one click; the second try
        // below needs it gone.
        FileSizeLimit limit(1024);
        QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    }
    // The clerk is told, by the cause and the file.
    ASSERT_EQ(PromptSeam::shown().size(), 3u);
    EXPECT_TRUE(PromptSeam::shown().back().text.contains(QStringLiteral("QVR-X740")))
        << PromptSeam::shown().back().text.toStdString();
    EXPECT_EQ(readWholeFile(firmwareOn(QStringLiteral("E"))), old);
    // Hidden files are listed too, so that a half-written file left under another name would be
    // noticed.
    EXPECT_EQ(QDir(media.filePath(QStringLiteral("E/QVR-X740"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("FIRMWARE.BIN")});
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(drivePresent(medium("E")));

    // The image is still loaded: a second try writes it.
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    EXPECT_EQ(readWholeFile(firmwareOn(QStringLiteral("E"))).mid(64), image);
}

// Another account's "FIRMWARE.BIN" in a shared folder, which this account may not replace: the
// folder is told as unusable, and the old file, the screen and its image stay.
TEST_F(FirmUpTest, AnOldFileTheAccountMayNotReplaceIsToldAndKept)
{
    const QByteArray old(100, 'o');
    writeFile(firmwareOn(QStringLiteral("E")), old);
    refuseAccessTo(media.filePath(QStringLiteral("E/QVR-X740")), {QStringLiteral("FIRMWARE.BIN")});
    ASSERT_NE(open(imagePath), nullptr);
    pickDrive(QStringLiteral("E"));
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);   // 92
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);

    EXPECT_EQ(PromptSeam::shown().back().number, 92);
    EXPECT_EQ(readWholeFile(firmwareOn(QStringLiteral("E"))), old);
    EXPECT_EQ(QDir(media.filePath(QStringLiteral("E/QVR-X740"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("FIRMWARE.BIN")});
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(screen->lblFileName->text(), QStringLiteral("fw.bin"));
    // The failure path must also take back any wait cursor, or the screen would stay open under
    // it.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(drivePresent(medium("E")));
}

// A file stands where the unit's folder must go: the failure is told by its cause and the
// folder, and the screen stays with its image for another try.
TEST_F(FirmUpTest, AFolderThatCannotBeMadeKeepsTheScreenAndTheImage)
{
    const QString blocker = media.filePath(QStringLiteral("E/QVR-X740"));
    writeFile(blocker, "not a folder");
    ASSERT_NE(open(imagePath), nullptr);
    pickDrive(QStringLiteral("E"));
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    ASSERT_EQ(PromptSeam::shown().size(), 3u);
    // The message ends with the path of the folder that could not be made, so the operator can see
    // what stands in the way.
    EXPECT_TRUE(PromptSeam::shown().back().text.endsWith(blocker)) << PromptSeam::shown().back().text.toStdString();
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(readWholeFile(blocker), QByteArray("not a folder"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // With the blocking file gone, the same click succeeds without the image being chosen again.
    QFile::remove(blocker);
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    EXPECT_EQ(readWholeFile(firmwareOn(QStringLiteral("E"))).mid(64), image);
}

TEST_F(FirmUpTest, DebugModeShowsSizesAndARefusedImageKeepsTheLoadedOne)
{
    gState().gfDebugMode = true;
    ASSERT_NE(open(imagePath), nullptr);
    EXPECT_TRUE(screen->lblFileLength->isVisible());
    EXPECT_EQ(screen->lblFileLength->text(), QStringLiteral("4096"));
    EXPECT_EQ(screen->lblFileSize->text(), QStringLiteral("123456"));
    EXPECT_EQ(screen->lblFilePath->text(), programFile(QStringLiteral("images/")));

    // This image is for another unit. Its version 9, 9, 9, 9 differs from the loaded one, so the
    // labels would show it if any part of it had been taken.
    const QString other = writeProgramFile(QStringLiteral("images/x741.bin"), firmwareImage(4096, {9, 9, 9, 9}, "QVR-X741"));
    PromptSeam::queueAnswer(other);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(screen->cmdSelectFile, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 68);
    EXPECT_EQ(screen->lblFileName->text(), QStringLiteral("fw.bin"));
    EXPECT_EQ(screen->lblFileVersion->text(), QStringLiteral("1.20.005"));

    QTest::mouseClick(screen->cmdBack, Qt::LeftButton);
    QTRY_VERIFY(screen.isNull());
}

// An image the system will not read is the file's fault: the cause and the file are told, also
// outside debug mode, and the image taken before stays.
TEST_F(FirmUpTest, AnImageThatCannotBeReadIsToldByItsCauseAndTheLoadedOneStays)
{
    ASSERT_NE(open(imagePath), nullptr);
    // The content is the same as that of the accepted image, so only the read error can be the
    // reason for refusing it.
    const QString other = writeProgramFile(QStringLiteral("images/other.bin"), readWholeFile(imagePath));
    // Fails with EIO only when other.bin is read; 0 lets any other access through.
    gsbSetFileAccessFault([&](const QString &path, FileAccess access) {
        return access == FileAccess::Read && QFileInfo(path).fileName() == QLatin1String("other.bin") ? EIO : 0;
    });
    // Takes the fault away however the test ends, so that it cannot reach the tests run after it.
    const auto lift = qScopeGuard([] { gsbSetFileAccessFault({}); });
    PromptSeam::queueAnswer(other);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(screen->cmdSelectFile, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().text, gfnFileSystemError(EIO).description + QStringLiteral(": ") + other);
    EXPECT_EQ(screen->lblFileName->text(), QStringLiteral("fw.bin"));
}

} // namespace
