// The checks of a target folder before device data are written to it, on a "stick" that is a
// temporary folder standing in for a removable drive.
#include "core/ProgramState.h"
#include "core/MakeTarget.h"
#include "core/QvrError.h"
#include "core/mdlFile.h"
#include "devicedata/mdlSoundFile.h"
#include "devicedata/mdlSoundGrid.h"
#include "devicedata/mdlTargetDrive.h"
#include "platform/DriveTable.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"

#include "tests/support/ProgramFolderTest.h"
#include "tests/support/RefusedAnswer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kOldSchedule = QStringLiteral("古いスケジュールファイルが存在します。\r\n"
                                            "古いファイルを消去して、新しいファイルを書き込みますか？");
const QString kOldSounds = QStringLiteral("古い音声ファイルが存在します。\r\n"
                                          "すべて消去する場合は［はい]を、上書きする場合は［いいえ］を押してください。");

class TargetDriveTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        root = stick.path();
        folder = root + QStringLiteral("/QVR-X740/");
        QDir().mkpath(folder);
        DriveTable::useFakeDrives({FakeDrive(root, DriveKind::Removable)});
        chimes.setMaxCols(11);
        chimes.setMaxRows(15);
        messages.setMaxCols(10);
        messages.setMaxRows(99);
        writeProgramFile(QStringLiteral("QVR-PC.dat"), QByteArray(98304, 'x'));
    }
    void TearDown() override
    {
        DriveTable::useSystemDrives();
        ProgramFolderTest::TearDown();
    }
    // Assigns a sound of `ms` milliseconds and the kind to a grid row, as the sound panel does.
    static void assign(SpreadGrid &grid, int durationCol, int row, int ms, int kind)
    {
        grid.SetText(durationCol, row, QString::number(ms));
        grid.SetText(durationCol + 1, row, QString::number(kind));
    }
    void put(const QString &name) { QFile(folder + name).open(QIODevice::WriteOnly); }
    bool present(const QString &name) const { return QFile::exists(folder + name); }
    TargetDriveJob job(bool schedule)
    {
        return {makeTargetOf(folder),
                schedule,
                std::int16_t(gfniCountSoundRows(chimes, SoundGridCol::ChimeDuration)),
                std::int16_t(gfniCountSoundRows(messages, SoundGridCol::MessageDuration)),
                &chimes,
                &messages};
    }
    static QStringList shownTexts()
    {
        QStringList texts;
        for (const PromptSeam::Prompt &prompt : PromptSeam::shown())
            texts << (prompt.number ? QString::number(prompt.number) : prompt.text);
        return texts;
    }

    QTemporaryDir stick;
    QString root;
    QString folder;
    SpreadGrid chimes;
    SpreadGrid messages;
};

TEST_F(TargetDriveTest, NeededSpaceCountsWholeClustersOfEveryFile)
{
    // 65,536 + 98,304 bytes are exactly 40 clusters, counted as 41.
    EXPECT_EQ(gfnlNeededSpace(job(true), 4096), 167936);
    assign(chimes, SoundGridCol::ChimeDuration, 3, 3000, 2); // 64 + 132,300 bytes
    EXPECT_EQ(gfnlNeededSpace(job(false), 4096), 135168);
    assign(messages, SoundGridCol::MessageDuration, 99, 1000, 1); // 64 + 22,050 bytes
    EXPECT_EQ(gfnlNeededSpace(job(true), 4096), 167936 + 135168 + 24576);
}

TEST_F(TargetDriveTest, AReadyEmptyFolderPassesWithoutAQuestion)
{
    assign(chimes, SoundGridCol::ChimeDuration, 1, 3000, 2);
    EXPECT_TRUE(gfnfCheckTargetDrive(job(true), nullptr).isEmpty());
    EXPECT_TRUE(PromptSeam::shown().empty());
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) << "no probe file is left";
}

// The check deletes nothing: it gives the old files the operator let go, for the make to delete
// as it writes.
TEST_F(TargetDriveTest, AnOldScheduleFileIsLetGoOnlyOnYes)
{
    put(QStringLiteral("SCHEDULE.DAT"));
    PromptSeam::queueAnswer(mbrNo);
    EXPECT_THROW(gfnfCheckTargetDrive(job(true), nullptr), InternalCancel);

    // Without the schedule in the build it is neither asked about nor let go.
    EXPECT_TRUE(gfnfCheckTargetDrive(job(false), nullptr).isEmpty());

    PromptSeam::queueAnswer(mbrYes);
    EXPECT_EQ(gfnfCheckTargetDrive(job(true), nullptr), QStringList{folder + QStringLiteral("SCHEDULE.DAT")});
    EXPECT_TRUE(present(QStringLiteral("SCHEDULE.DAT")));
    EXPECT_EQ(shownTexts(), (QStringList{kOldSchedule, kOldSchedule}));
}

TEST_F(TargetDriveTest, OldSoundFilesAreAskedAboutOnlyWhenSoundsAreMade)
{
    put(QStringLiteral("ONGEN016.DAT"));
    put(QStringLiteral("ONGEN005.DAT"));
    EXPECT_TRUE(gfnfCheckTargetDrive(job(false), nullptr).isEmpty());
    EXPECT_TRUE(PromptSeam::shown().empty());

    // No keeps what is not overwritten: only the assigned chime 16's old file goes.
    assign(chimes, SoundGridCol::ChimeDuration, 1, 2000, 1);
    PromptSeam::queueAnswer(mbrNo);
    EXPECT_EQ(gfnfCheckTargetDrive(job(false), nullptr), QStringList{folder + QStringLiteral("ONGEN016.DAT")});

    PromptSeam::queueAnswer(mbrCancel);
    EXPECT_THROW(gfnfCheckTargetDrive(job(false), nullptr), InternalCancel);

    PromptSeam::queueAnswer(mbrYes);
    const QStringList every{folder + QStringLiteral("ONGEN005.DAT"), folder + QStringLiteral("ONGEN016.DAT")};
    EXPECT_EQ(gfnfCheckTargetDrive(job(false), nullptr), every);
    EXPECT_EQ(shownTexts(), (QStringList{kOldSounds, kOldSounds, kOldSounds}));
    gsbLetOldFilesGo(every);
    EXPECT_FALSE(present(QStringLiteral("ONGEN005.DAT")) || present(QStringLiteral("ONGEN016.DAT")));
}

// A medium whose write protection is on: OK tests it again once the operator freed it, and the
// operator who cannot free it leaves by Esc (キャンセル), which ends the make.
TEST_F(TargetDriveTest, AWriteProtectedMediumIsAskedAboutUntilFreedOrLeft)
{
    const auto protect = [this](bool on) { DriveTable::changeFakeDrive(root, [on](FakeDrive &d) { d.writeProtected = on; }); };
    protect(true);
    PromptSeam::queueInteraction([&](QWidget *box) {
        protect(false);
        box->findChild<QPushButton *>(QStringLiteral("cmdResult_%1").arg(mbrOk))->click();
    });
    EXPECT_TRUE(gfnfCheckTargetDrive(job(false), nullptr).isEmpty());

    protect(true);
    PromptSeam::queueInteraction([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_THROW(gfnfCheckTargetDrive(job(false), nullptr), InternalCancel);
    EXPECT_EQ(shownTexts(), (QStringList{QStringLiteral("65"), QStringLiteral("65")}));
}

// Another account's old files in a shared folder: each delete the operator agreed to is refused
// and ends the check with the file in place, for the make's handler to tell.
TEST_F(TargetDriveTest, AnOldFileTheAccountMayNotDeleteEndsTheCheck)
{
    struct Case {
        const char *file;
        bool schedule;
        int answer;
    };
    for (const Case c : {Case{"SCHEDULE.DAT", true, mbrYes}, Case{"ONGEN016.DAT", false, mbrYes},
                         Case{"ONGEN016.DAT", false, mbrNo}}) {
        SCOPED_TRACE(std::string(c.file) + (c.answer == mbrYes ? " Yes" : " No"));
        const QString name = QString::fromLatin1(c.file);
        put(name);
        assign(chimes, SoundGridCol::ChimeDuration, 1, 2000, 1);
        queueAnswerOnceRefused(c.answer, folder, {name});
        try {
            gfnfCheckTargetDrive(job(c.schedule), nullptr);
            ADD_FAILURE() << "the refused delete must end the check";
        } catch (const QvrError &e) {
            EXPECT_EQ(e.number(), FileErr::PermissionDenied);
            EXPECT_EQ(e.file(), folder + name);
        }
        EXPECT_TRUE(present(name));
        giveAccessBack();
        QFile::remove(folder + name);
    }
}

// The stick is pulled while the old-file question is open, and its mount point stays behind
// as an empty folder on the drive that held it: the make ends there instead of writing into
// that folder.
TEST_F(TargetDriveTest, AStickTakenOutDuringTheQuestionEndsTheCheck)
{
    put(QStringLiteral("SCHEDULE.DAT"));
    PromptSeam::queueInteraction([&](QWidget *box) {
        DriveTable::useFakeDrives({FakeDrive(QFileInfo(root).path(), DriveKind::Fixed)});
        box->findChild<QPushButton *>(QStringLiteral("cmdResult_%1").arg(mbrYes))->click();
    });
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_THROW(gfnfCheckTargetDrive(job(true), nullptr), InternalCancel);
    EXPECT_EQ(shownTexts(), (QStringList{kOldSchedule, QStringLiteral("92")}));
    EXPECT_TRUE(present(QStringLiteral("SCHEDULE.DAT"))) << "nothing is done in the folder left behind";
}

TEST_F(TargetDriveTest, AnUnusableTargetIsToldAndEndsTheCheck)
{
    // A folder that is not there.
    QDir(folder).removeRecursively();
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_THROW(gfnfCheckTargetDrive(job(true), nullptr), InternalCancel);

    // A drive whose medium is gone: the offer to format, declined.
    DriveTable::useFakeDrives({});
    PromptSeam::queueAnswer(mbrNo);
    EXPECT_THROW(gfnfCheckTargetDrive(job(true), nullptr), InternalCancel);
    EXPECT_EQ(shownTexts(), (QStringList{QStringLiteral("92"), QStringLiteral("64")}));
}

} // namespace
