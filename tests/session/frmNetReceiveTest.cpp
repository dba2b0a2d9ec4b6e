// The data-read screen against the fake unit: what it shows after the start-up, the checks
// and the plan before a read, and reads of the schedule and the history into the folder.
#include "core/QvrError.h"
#include "core/mdlDrive.h"
#include "core/mdlFile.h"
#include "core/mdlLocalSetting.h"
#include "session/NetworkToolbar.h"
#include "tests/session/NetReceiveFixture.h"
#include "tests/support/TestWait.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QProgressBar>

using namespace LanCommand;
using From = FakeUnitFrame::From;

namespace {

// Runs the data-read screen against the fake unit and compares what it shows, asks, sends and
// writes. A test prepares the unit, the folder or the drive, opens the form, marks sounds or ticks
// the schedule and the history, queues the answers to the coming questions and clicks send. A read
// asks first whether to go on or overwrite, then works through the choice, and offers at the end
// to open a received schedule. The schedule comes from the copy that the session downloaded at its
// start, while the history is requested from the unit. Frame counts taken before the click tell
// whether a read sent anything besides keep-alives.
class NetReceiveTest : public NetReceiveFixture {
protected:
    // Commands the client sent besides keep-alives since `from` frames were recorded.
    QList<quint8> requestsSince(int from)
    {
        QList<quint8> commands;
        const QList<FakeUnitFrame> &frames = unit.recorder().frames();
        // Starts at a count taken earlier with framesSoFar, which is the index of the next frame.
        // Keep-alives are skipped since they follow a timer and would make the list depend on how
        // long the test took.
        for (int i = from; i < frames.size(); ++i)
            if (frames.at(i).from == From::Client && frames.at(i).command != cmdConnKeep)
                commands << frames.at(i).command;
        return commands;
    }
    int framesSoFar() const { return int(const_cast<FakeUnit &>(unit).recorder().frames().size()); }
    // The progress bar's maximum at the first request of the read.
    int plannedSteps()
    {
        int planned = -1;
        // The guard is the context of the connection, so the connection ends with this method and
        // a later frame cannot write to the local variable planned.
        QObject guard;
        QObject::connect(&unit.recorder(), &FakeUnitRecorder::recorded, &guard, [&](const FakeUnitFrame &frame) {
            // The first request that meets a loaded progress dialog fixes the value, as planned is
            // then no longer negative. A read that sends no request returns -1.
            if (planned < 0 && frame.from == From::Client && frame.command != cmdConnKeep && frmDlgProgress::loaded())
                planned = frmDlgProgress::loaded()->pgbWorking->maximum();
        });
        clickSend();
        EXPECT_TRUE(waitIdle());
        return planned;
    }
};

TEST_F(NetReceiveTest, TheUnitsScheduleAndSoundsShowAfterTheStartUp)
{
    open();
    EXPECT_EQ(form->txtLocalFolder->text(), folder);
    EXPECT_EQ(form->txtLocalFolder->toolTip(), folder);
    EXPECT_EQ(form->lblScheduleType->text(), QStringLiteral("学校用"));
    EXPECT_EQ(form->lblScheduleVersion->text(), QStringLiteral("1.20"));
    EXPECT_EQ(form->lblScheduleUpdate->text(), QStringLiteral("2024/04/01 08:30:00"));
    EXPECT_EQ(form->lblScheduleFile->text(), QStringLiteral("TESTSCHOOL"));
    EXPECT_EQ(form->txtRemoteLog->text(), QStringLiteral("REMOTE.csv"));
    EXPECT_FALSE(form->lblSelCnt[0]->isVisibleTo(form));
    EXPECT_TRUE(form->sstSource[0]->ColHidden(SoundListCol::Size));
    // the legend of the sound kinds, which this screen never shows
    const auto *high1 = form->findChild<QLabel *>(QStringLiteral("lblNote_1"));
    ASSERT_TRUE(high1);
    EXPECT_EQ(high1->text(), QStringLiteral("高音質１"));
    EXPECT_EQ(form->findChild<QLabel *>(QStringLiteral("imgExHigh1"))->toolTip(), QStringLiteral("PCM 16ﾋﾞｯﾄ ﾓﾉﾗﾙ 22.050kHz"));
    EXPECT_FALSE(form->findChild<QLabel *>(QStringLiteral("lblNote_5"))->isVisibleTo(form));
    EXPECT_FALSE(form->fraSoundIcon->isVisibleTo(form));

    SpreadGrid &chimes = *form->sstSource[0];
    // Rows count from 1 and the first chime is channel 16, so a channel stands in row channel - 15
    // and the 15 rows reach channel 30. The messages fill a list of 99 rows.
    EXPECT_EQ(chimes.MaxRows(), 15);
    EXPECT_EQ(form->sstSource[1]->MaxRows(), 99);
    EXPECT_EQ(chimes.GetText(SoundListCol::Name, 1), QStringLiteral("チャイム１６"));
    EXPECT_EQ(chimes.GetText(SoundListCol::Kind, 1), QStringLiteral("2"));
    EXPECT_EQ(chimes.GetText(SoundListCol::Time, 1), QStringLiteral(" 0:01"));
    EXPECT_EQ(chimes.GetText(SoundListCol::Size, 1), QStringLiteral("44100"));
    EXPECT_FALSE(form->cmdDelSound[0]->isEnabled());
    // markChime toggles: the first call sets the mark and the second takes it off. The count and
    // the delete button follow the marks and not the mere presence of a sound.
    markChime(16);
    EXPECT_EQ(form->lblSelCntChime->text(), QStringLiteral("1"));
    EXPECT_TRUE(form->cmdDelSound[0]->isEnabled());
    markChime(16);
    EXPECT_EQ(form->lblSelCntChime->text(), QStringLiteral("0"));
    EXPECT_FALSE(form->cmdDelSound[0]->isEnabled());

    // a row without a sound cannot be marked
    SpreadGrid &messages = *form->sstSource[1];
    // Kind 0, size 0 and a blank time are how a row without a sound reads. Marking it leaves both
    // the count and the row's own mark as they were.
    EXPECT_EQ(messages.GetText(SoundListCol::Kind, 5), QStringLiteral("0"));
    EXPECT_EQ(messages.GetText(SoundListCol::Size, 5), QStringLiteral("0"));
    EXPECT_EQ(messages.GetText(SoundListCol::Time, 5), QString());
    markMessage(5);
    EXPECT_EQ(form->lblSelCntMessage->text(), QStringLiteral("0"));
    EXPECT_FALSE(gfnfSoundRowMarked(messages, 5));

    // 全選択 takes only rows with a sound; 選択反転 twice restores the marks
    QTest::mouseClick(form->cmdSelect[0], Qt::LeftButton);
    EXPECT_EQ(form->lblSelCntChime->text(), QStringLiteral("1"));
    // One chime holds a sound, so the first reversal takes its mark off and the second puts it
    // back. The count must be 1 again, without the empty rows having joined in.
    QTest::mouseClick(form->cmdReverse[0], Qt::LeftButton);
    QTest::mouseClick(form->cmdReverse[0], Qt::LeftButton);
    EXPECT_EQ(form->lblSelCntChime->text(), QStringLiteral("1"));
    QTest::mouseClick(form->cmdCancel[0], Qt::LeftButton);
    EXPECT_EQ(form->lblSelCntChime->text(), QStringLiteral("0"));

    // space toggles a mark; Esc leaves the screen open
    chimes.setFocus();
    // The grid's cells count from 0 here while GetText counts rows from 1, so this is the row of
    // channel 16. The focus and the current cell must be set first, as the space key acts on them.
    chimes.setCurrentCell(0, 0);
    QTest::keyClick(&chimes, Qt::Key_Space);
    EXPECT_EQ(form->lblSelCntChime->text(), QStringLiteral("1"));
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_EQ(frmNetReceive::loaded(), form);
}

TEST_F(NetReceiveTest, TheGeneralEditionAndDebugModeShowMore)
{
    gState().gfSchoolMode = false;
    gState().gfDebugMode = true;
    QByteArray general = unit.state().schedule();
    // Four bytes at offset 8 name the schedule's type. Four are replaced by four, so whatever
    // follows keeps its place. The edition, debug mode and the file are set before open(), because
    // the screen takes its look and the unit's data from them as it starts.
    general.replace(8, 4, "DATA");
    unit.state().setSchedule(general);
    open();
    EXPECT_EQ(form->lblScheduleType->text(), QStringLiteral("一般用"));
    EXPECT_EQ(form->lblScheduleVersion->text(), QStringLiteral("1.20.00"));
    EXPECT_TRUE(form->lblSelCnt[0]->isVisibleTo(form));
    EXPECT_TRUE(form->chkNetLog->isVisibleTo(form));
    EXPECT_FALSE(form->sstSource[0]->ColHidden(SoundListCol::Size));
    markChime(16);
    EXPECT_EQ(form->lblSelTime[0]->text(), QStringLiteral("2000"));   // 1,000 ms × kind 2
}

TEST_F(NetReceiveTest, TheFolderComesFromTheOptionOnlyWhenItIsOnADrive)
{
    // The account names no documents folder (no XDG user directories): the home stands for it.
    const QString documents = programFile(QStringLiteral("home/QVR-X740"));
    // Each row pairs the stored option with the folder the screen must show. The first is
    // accepted; a folder that does not exist, an empty option and a folder on no known drive fall
    // back to the documents folder.
    const struct {
        QString stored;
        QString shown;
    } cases[] = {{folder, folder},
                 {programFile(QStringLiteral("gone")), documents},
                 {QString(), documents},
                 {QDir::tempPath(), documents}};   // exists, but on no drive of the machine
    for (const auto &c : cases) {
        gfnfSetOption(QStringLiteral("装置用データ作成先"), c.stored);
        open();
        EXPECT_EQ(form->txtLocalFolder->text(), c.shown) << c.stored.toStdString();
        EXPECT_TRUE(QDir(c.shown).exists());
        closeScreen();
        // Closing writes the folder shown back to the option, so an unusable value has been
        // replaced by the fallback when the screen opens next.
        QString stored;
        EXPECT_TRUE(gfnfGetOption(QStringLiteral("装置用データ作成先"), stored));
        EXPECT_EQ(stored, c.shown);
    }
}

TEST_F(NetReceiveTest, TheFolderPickerChangesTheFolderUnlessCancelled)
{
    const QString other = programFile(QStringLiteral("other"));
    QDir().mkpath(other);
    open();
    // The picker takes its answer as a path, and an empty string stands for cancelling. It opens
    // on the folder now in use, which the proposed value shows.
    PromptSeam::queueAnswer(other);
    QTest::mouseClick(form->cmdSaveFolder, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("フォルダを選択してください。"));
    EXPECT_EQ(PromptSeam::shown().back().proposed, folder);
    EXPECT_EQ(form->txtLocalFolder->text(), other);
    EXPECT_EQ(form->txtLocalFolder->toolTip(), other);
    PromptSeam::queueAnswer(QString());   // cancelled
    QTest::mouseClick(form->cmdSaveFolder, Qt::LeftButton);
    EXPECT_EQ(form->txtLocalFolder->text(), other);

    form->chkSchedule->setChecked(true);
    // Nothing lies in the new folder yet, so the read asks the plain question 76. The file
    // arriving there shows that the picked folder is used for the read and not merely displayed.
    PromptSeam::queueAnswer(mbrYes);   // 76
    PromptSeam::queueAnswer(mbrNo);    // 130
    clickSend();
    EXPECT_EQ(readWholeFile(QDir(other).filePath(QStringLiteral("SCHEDULE.DAT"))), unit.state().schedule());
}

TEST_F(NetReceiveTest, TheToolbarReloadsAndSwitchesTheModeWithTheScreenLocked)
{
    open();
    // A TempNET.dat left from before must be gone once the reload begins. The sound on channel 17
    // is given to the unit after the start-up, so its kind in row 2 can come from the reload
    // alone.
    writeProgramFile(QStringLiteral("TempNET.dat"), "staged");
    unit.state().setSound(17, unitSoundFile(3000, 100, 0x12));
    unit.recorder().clear();
    form->netTool->cmdReload->click();
    // Checked right after the click, before the event loop has run, so the screen has to lock
    // itself before it hears from the unit.
    EXPECT_FALSE(form->cmdSend->isEnabled());
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("TempNET.dat"))));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(sent(cmdFileInfoRq), 1);
    EXPECT_EQ(form->sstSource[0]->GetText(SoundListCol::Kind, 2), QStringLiteral("1"));

    // "自動放送" switches the unit to standby; the answer unlocks the screen.
    form->netTool->cmdActMode->click();
    EXPECT_FALSE(form->cmdSend->isEnabled());
    EXPECT_TRUE(testWaitFor([&] { return unit.state().mode() == 0; }, 5000));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(sent(cmdActModeChange), 1);

    // "放送中止" stops a manual broadcast; the screen comes back once it is answered.
    unit.state().setMode(0x20);
    form->netTool->cmdCancel->click();
    EXPECT_FALSE(form->cmdSend->isEnabled());
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(sent(cmdManualBroadcast), 1);
    // The mask keeps the upper four bits, where 0x20 stood for the manual broadcast. They must be
    // 0 after the stop; the lower bits are left out of the check.
    EXPECT_EQ(unit.state().mode() & 0xF0, 0);
    EXPECT_TRUE(messagesShown().isEmpty());
}

TEST_F(NetReceiveTest, ChecksStopTheReadBeforeAnythingIsSent)
{
    const struct {
        const char *name;
        std::function<void()> setUp;
        int message;
    } cases[] = {
        {"nothing chosen", [] {}, 70},
        {"empty history name",
         [this] {
             form->chkRemoteLog->setChecked(true);
             // Without its blanks and its extension nothing is left of this name, so it is refused
             // with 89 like an empty one.
             form->txtRemoteLog->setText(QStringLiteral(" .csv "));
         },
         89},
        {"colon in the name",
         [this] {
             form->chkRemoteLog->setChecked(true);
             form->txtRemoteLog->setText(QStringLiteral("a:b"));
         },
         91},
        {"asterisk in the name",
         [this] {
             form->chkRemoteLog->setChecked(true);
             form->txtRemoteLog->setText(QStringLiteral("a*b"));
         },
         91},
        {"no free space",
         [this] {
             FakeDrive drive(programFile(QString()), DriveKind::Fixed);
             // The drive has 4,096 bytes free, fewer than the schedule needs, so the read stops
             // with 132 although the choice itself is valid.
             drive.space = DriveSpace{4096, 1 << 30, 4096, 4096, 255};
             DriveTable::useFakeDrives({drive});
             form->chkSchedule->setChecked(true);
         },
         132},
    };
    open();
    for (const auto &c : cases) {
        c.setUp();
        const int before = framesSoFar();
        PromptSeam::queueAnswer(mbrOk);
        clickSend();
        EXPECT_EQ(messagesShown().back(), c.message) << c.name;
        EXPECT_TRUE(form->cmdSend->isEnabled()) << c.name;
        // By the time the next keep-alive goes out, a request caused by the click would have been
        // recorded, so the empty list that follows means that none was sent.
        ASSERT_TRUE(waitNextKeepAlive()) << c.name;
        EXPECT_EQ(requestsSince(before), QList<quint8>{}) << c.name;
        // Both ticks are removed so that the next case fails for its own reason. The fake drive is
        // set in the last case because it would affect the ones after it.
        form->chkSchedule->setChecked(false);
        form->chkRemoteLog->setChecked(false);
    }
    // The last message is 132 of the full drive, so the one before it is 91 of the name with an
    // asterisk.
    EXPECT_EQ(PromptSeam::shown().at(PromptSeam::shown().size() - 2).text,
              QStringLiteral("ファイル名には次の文字は使用できません。\r\n\\/:,;*?\"<>|"));
    EXPECT_FALSE(QFile::exists(target("SCHEDULE.DAT")));
}

TEST_F(NetReceiveTest, AnEmptyHistoryNameTakesTheFocusAndAGoodOneIsShownAsUsed)
{
    open();
    form->chkRemoteLog->setChecked(true);
    form->txtRemoteLog->setText(QString());
    PromptSeam::queueAnswer(mbrOk);
    clickSend();
    EXPECT_EQ(messagesShown().back(), 89);
    // The window's focus widget is asked for, since it is kept even while the window is not the
    // active one, as can happen in a test run.
    EXPECT_EQ(form->window()->focusWidget(), form->txtRemoteLog);

    form->txtRemoteLog->setText(QStringLiteral(" report "));
    PromptSeam::queueAnswer(mbrNo);   // 76
    // Blanks are trimmed and the extension is added during the checks, before question 76.
    // Answering No therefore still leaves the field with the name the file would have had.
    clickSend();
    EXPECT_EQ(messagesShown().back(), 76);
    EXPECT_EQ(form->txtRemoteLog->text(), QStringLiteral("report.csv"));
}

TEST_F(NetReceiveTest, AUnitWithoutScheduleEndsTheSession)
{
    unit.state().setSchedule({});
    PromptSeam::queueAnswer(mbrOk);   // 83: the unit holds no schedule
    // The session ends during the start-up, so the test waits for the form and the hub to be gone
    // instead of for a usable screen. The target folder has to be left empty.
    frmNetReceive::openFromMenu({});
    EXPECT_TRUE(testWaitFor([&] { return !frmNetReceive::loaded() && !hub->isLoaded(); }, 5000));
    EXPECT_EQ(messagesShown(), QList<int>{83});
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// A unit without schedule ends the session before a read (above); the check before a read
// still refuses a schedule whose version the screen does not show.
TEST_F(NetReceiveTest, AScheduleWithoutVersionIsNotRead)
{
    open();
    form->lblScheduleVersion->clear();
    form->chkSchedule->setChecked(true);
    PromptSeam::queueAnswer(mbrOk);
    clickSend();
    EXPECT_EQ(messagesShown().back(), 71);
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("転送対象スケジュールが選択されていません。"));
    EXPECT_FALSE(QFile::exists(target("SCHEDULE.DAT")));
}

TEST_F(NetReceiveTest, AUserWithoutScheduleRightCannotOverwriteTheOpenProject)
{
    UserRights user;
    ASSERT_TRUE(gfnfGetUserSetting(2, user));
    // Right 1 is the one the schedule check looks at. It is taken from user 2, who then becomes
    // the current user before the screen opens.
    user.right(1) = 0;
    ASSERT_TRUE(gfnfSetUserSetting(2, user));
    gState().giUserId = 2;
    // The open project is the very file that the read would write. Without the right this is
    // refused with 128 outright, with no question that could be answered Yes.
    projectPath = target("SCHEDULE.DAT");
    write(projectPath, "project");
    open();
    form->chkSchedule->setChecked(true);
    const int before = framesSoFar();
    PromptSeam::queueAnswer(mbrOk);
    clickSend();
    EXPECT_EQ(PromptSeam::shown().back().number, 128);
    EXPECT_EQ(PromptSeam::shown().back().text,
              QStringLiteral("保存先に現在編集対象の同名ファイルが存在します。\r\nスケジュール編集権限が無いため上書きできません。"));
    EXPECT_EQ(readWholeFile(projectPath), QByteArray("project"));
    EXPECT_EQ(requestsSince(before), QList<quint8>{});

    // Another file of that name may be overwritten; the schedule read then opens nothing.
    projectPath = programFile(QStringLiteral("other.dat"));
    PromptSeam::queueAnswer(mbrYes);   // 131
    clickSend();
    EXPECT_EQ(readWholeFile(target("SCHEDULE.DAT")), unit.state().schedule());
    EXPECT_TRUE(loaded.isEmpty());
}

TEST_F(NetReceiveTest, AHistoryFileThatCannotBeWrittenStopsTheRead)
{
    write(target("REMOTE.csv"), "previous");
    open();
    form->chkRemoteLog->setChecked(true);
    // The hook returns an error number for the history file and 0, meaning no error, for other
    // paths. The number ends up in brackets at the end of the text, and the old file and the unit
    // must both be untouched.
    gsbSetStoreFault([](const QString &path) { return path.endsWith(QLatin1String("REMOTE.csv")) ? 70 : 0; });
    const int before = framesSoFar();
    PromptSeam::queueAnswer(mbrOk);
    clickSend();
    EXPECT_TRUE(PromptSeam::shown().back().text.endsWith(QLatin1String("(70)"))) << PromptSeam::shown().back().text.toStdString();
    EXPECT_EQ(readWholeFile(target("REMOTE.csv")), QByteArray("previous"));
    EXPECT_EQ(requestsSince(before), QList<quint8>{});
}

TEST_F(NetReceiveTest, TheQuestionSaysWhatWillBeOverwritten)
{
    // 44,100 bytes round up to 45,056 with 4,096-byte clusters: 4,096 free bytes are too few,
    // also where a WAV of that size is replaced, since the new one is written whole beside it.
    FakeDrive drive(programFile(QString()), DriveKind::Fixed);
    drive.space = DriveSpace{4096, 1 << 30, 4096, 4096, 255};
    DriveTable::useFakeDrives({drive});
    open();
    markChime(16);
    // The first round has no old file, the second one of 44,144 bytes, which is the 44,100 bytes
    // of sound and a WAV header of 44. Both need 45,056 bytes free, so 4,096 are refused each
    // time.
    for (const QByteArray &old : {QByteArray(), QByteArray(44144, 'w')}) {
        if (!old.isEmpty())
            write(target("CHM_16.wav"), old);
        PromptSeam::queueAnswer(mbrOk);
        clickSend();
        EXPECT_EQ(messagesShown().back(), 132);
    }

    drive.space->availableBytes = 45056;
    // useFakeDrives was given a copy, so a change to drive takes effect when it is handed over
    // again. 45,056 free bytes are exactly enough, and the read gets as far as question 131, with
    // its second button as the default.
    DriveTable::useFakeDrives({drive});
    PromptSeam::queueAnswer(mbrNo);
    clickSend();
    EXPECT_EQ(PromptSeam::shown().back().number, 131);
    EXPECT_EQ(PromptSeam::shown().back().defaultButton, mbdSecond);
    EXPECT_EQ(readWholeFile(target("CHM_16.wav")), QByteArray(44144, 'w'));

    // With the old file gone nothing would be overwritten, so the question changes from 131 to 76.
    QFile::remove(target("CHM_16.wav"));
    DriveTable::useFakeDrives({{programFile(QString()), DriveKind::Fixed}});
    PromptSeam::queueAnswer(mbrNo);
    clickSend();
    EXPECT_EQ(PromptSeam::shown().back().number, 76);
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("選択したファイルを指定フォルダに受信します。"));
}

TEST_F(NetReceiveTest, TheScheduleIsWrittenWholeBesideTheOldOneSoItsWholeSizeMustBeFree)
{
    const QByteArray old(192 * 1024, 'o');
    write(target("SCHEDULE.DAT"), old);
    open();
    // The size is rounded up to whole clusters of 4,096 bytes: a file of 70,000 bytes, for
    // instance, needs 18 clusters or 73,728 bytes.
    const qint64 need = gfnlRoundUpUnit(qint32(QFileInfo(programFile(QStringLiteral("network.tmp"))).size()), 4096);
    ASSERT_LE(need, old.size());   // so that the change in size alone would pass
    FakeDrive drive(programFile(QString()), DriveKind::Fixed);
    // One byte less than needed is free. Were the old file's 196,608 bytes counted as space to be
    // gained, this would pass, and the copy could not be written beside the old file.
    drive.space = DriveSpace{4096, 1 << 30, quint64(need - 1), quint64(need - 1), 255};
    DriveTable::useFakeDrives({drive});
    form->chkSchedule->setChecked(true);
    const int before = framesSoFar();
    PromptSeam::queueAnswer(mbrOk);
    clickSend();
    EXPECT_EQ(messagesShown().back(), 132);
    EXPECT_EQ(readWholeFile(target("SCHEDULE.DAT")), old);
    ASSERT_TRUE(waitNextKeepAlive());
    EXPECT_EQ(requestsSince(before), QList<quint8>{});

    // Equal space suffices.
    drive.space->availableBytes = quint64(need);
    DriveTable::useFakeDrives({drive});
    PromptSeam::queueAnswer(mbrNo);
    clickSend();
    EXPECT_EQ(PromptSeam::shown().back().number, 131);
    EXPECT_EQ(readWholeFile(target("SCHEDULE.DAT")), old);
}

TEST_F(NetReceiveTest, ThePlanCountsStepsPerSoundScheduleAndHistory)
{
    unit.state().setSound(17, unitSoundFile(102400, 2000, 0x02));
    unit.state().setSound(18, unitSoundFile(204800, 4000, 0x02));
    unit.state().setSound(19, unitSoundFile(150000, 3000, 0x02));
    unit.state().setHistory("history");
    open();
    for (int channel : {17, 18, 19})
        markChime(channel);
    PromptSeam::queueAnswer(mbrYes);   // 76
    // The three marked sounds give 6 steps, and the schedule and the history together add 5 to
    // make 11 below. plannedSteps clicks send itself, so the answers must be queued before the
    // call.
    EXPECT_EQ(plannedSteps(), 6);

    // markChime toggles, so marking the three again works because the finished read took their
    // marks off. The sounds now lie in the folder, which is why the second read asks 131 and not
    // 76.
    for (int channel : {17, 18, 19})
        markChime(channel);
    form->chkSchedule->setChecked(true);
    form->chkRemoteLog->setChecked(true);
    PromptSeam::queueAnswer(mbrYes);   // 131
    PromptSeam::queueAnswer(mbrNo);    // 130
    EXPECT_EQ(plannedSteps(), 11);
}

TEST_F(NetReceiveTest, AScheduleReadCopiesTheDownloadWithoutAFrameAndOffersToOpenIt)
{
    open();
    write(target("SCHEDULE.DAT"), "old");
    form->chkSchedule->setChecked(true);
    const int before = framesSoFar();
    // The answers are used in the order in which the questions come: 131 before the read and 130
    // after it.
    PromptSeam::queueAnswer(mbrYes);   // 131: overwrite
    PromptSeam::queueAnswer(mbrYes);   // 130: open it
    clickSend();
    EXPECT_EQ(readWholeFile(target("SCHEDULE.DAT")), readWholeFile(programFile(QStringLiteral("network.tmp"))));
    EXPECT_EQ(readWholeFile(target("SCHEDULE.DAT")), unit.state().schedule());
    EXPECT_EQ(messagesShown().mid(messagesShown().size() - 2), (QList<int>{131, 130}));
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("転送終了しました。\r\nスケジュールファイルを編集対象にしますか？"));
    EXPECT_EQ(loaded, QStringList{target("SCHEDULE.DAT")});
    // A read that succeeded clears its tick, so another click would not repeat it by accident.
    EXPECT_FALSE(form->chkSchedule->isChecked());
    // The screen is given back once the read has ended, which a loaded machine may take a moment over.
    EXPECT_TRUE(waitIdle());
    ASSERT_TRUE(waitNextKeepAlive());
    EXPECT_EQ(requestsSince(before), QList<quint8>{});
}

TEST_F(NetReceiveTest, TheOpenProjectIsOpenedAtOnceAndAFailedCopyKeepsTheOldFile)
{
    projectPath = target("SCHEDULE.DAT");
    write(projectPath, "old");
    open();
    form->chkSchedule->setChecked(true);
    gsbSetStoreFault([](const QString &path) { return path.endsWith(QLatin1String("SCHEDULE.DAT")) ? 70 : 0; });
    // For the open project the question is 129, and no 130 follows: the file is already the one
    // being edited, so it is loaded again without asking.
    PromptSeam::queueAnswer(mbrYes);   // 129
    PromptSeam::queueAnswer(mbrOk);    // the error text
    clickSend();
    // The store is refused until the read has given the screen back, however long it takes.
    ASSERT_TRUE(waitIdle());
    gsbSetStoreFault({});
    EXPECT_TRUE(PromptSeam::shown().back().text.endsWith(QLatin1String("(70)")));
    // The error is shown as plain text without a message number, which the list gives as 0.
    EXPECT_EQ(messagesShown(), (QList<int>{129, 0}));
    EXPECT_EQ(readWholeFile(projectPath), QByteArray("old"));
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_TRUE(form->cmdSend->isEnabled());

    // The second attempt runs without the store error and has to succeed from the same screen,
    // which shows that the failed read left nothing locked. The project is loaded once, for this
    // attempt.
    form->chkSchedule->setChecked(true);
    PromptSeam::queueAnswer(mbrYes);   // 129
    clickSend();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(readWholeFile(projectPath), unit.state().schedule());
    EXPECT_EQ(loaded, QStringList{projectPath});
    EXPECT_EQ(messagesShown(), (QList<int>{129, 0, 129}));
}

// A read served from the session's copy sends nothing, so the answer to a keep-alive that was
// out at the clerk's click arrives during the read: the keep-alive still goes on after it.
TEST_F(NetReceiveTest, AKeepAliveAnsweredDuringAReadWithoutFramesGoesOnAfterIt)
{
    open();
    write(target("SCHEDULE.DAT"), "old");
    form->chkSchedule->setChecked(true);
    // The copy is refused, so its box holds the read open until the keep-alive's answer is in.
    gsbSetStoreFault([](const QString &path) { return path.endsWith(QLatin1String("SCHEDULE.DAT")) ? 70 : 0; });
    // An answer takes 1,000 ms, so the keep-alive awaited next is still out when the click comes.
    // The number of answers is noted before the click to recognise the one that arrives during the
    // read.
    unit.scenario().on(cmdConnKeep).delay(1000);
    ASSERT_TRUE(waitNextKeepAlive());
    const int answered = unit.recorder().count(FakeUnitFrame::From::Unit, cmdConnKeep);
    PromptSeam::queueAnswer(mbrYes);   // 131
    PromptSeam::queueInteraction([&](QWidget *box) {
        EXPECT_TRUE(testWaitFor([&] {
            // The recorder shows that the unit has answered, the session that the hub has taken
            // the answer in. The box closes after both, so the answer is certain to fall inside
            // the read.
            return unit.recorder().count(FakeUnitFrame::From::Unit, cmdConnKeep) > answered
                   && !hub->session.keepAliveUnanswered();
        }, 5000));
        box->close();
    });
    clickSend();
    ASSERT_TRUE(waitIdle());
    gsbSetStoreFault({});
    EXPECT_EQ(messagesShown(), (QList<int>{131, 0}));
    // The answer came while the read held the hub, so the next keep-alive could not simply follow
    // from it. Ending the read has to set it going again, or the link would fall silent.
    EXPECT_TRUE(waitNextKeepAlive());
}

TEST_F(NetReceiveTest, AFailedOpenIsToldByTheOpenerAndTheScreenIsUnlocked)
{
    NetReceiveProject failing;
    failing.msFullFileName = [] { return QString(); };
    // The opener reports the failure by returning false and is expected to have told the user
    // itself. No third answer is queued, since the screen adds no message of its own.
    failing.msbLoadFile = [](const QString &) { return false; };
    form = frmNetReceive::openFromMenu(failing);
    ASSERT_TRUE(waitIdle());
    form->chkSchedule->setChecked(true);
    PromptSeam::queueAnswer(mbrYes);   // 76
    PromptSeam::queueAnswer(mbrYes);   // 130
    clickSend();
    // Unlocked once the read has ended, which a loaded machine may take a moment over.
    EXPECT_TRUE(waitIdle());
    EXPECT_EQ(readWholeFile(target("SCHEDULE.DAT")), unit.state().schedule());
}

TEST_F(NetReceiveTest, AReceivedScheduleThatCannotBeOpenedIsToldOnceAndTheScreenIsUnlocked)
{
    NetReceiveProject failing;
    failing.msFullFileName = [] { return QString(); };
    failing.msbLoadFile = [](const QString &path) -> bool {
        // Here the opener throws instead of returning false, so nobody has told the user yet. The
        // screen must catch the error and show the text for an unrecognised file, not the text of
        // the exception.
        throw QvrError(FileErr::PathFileAccess, QStringLiteral("削除できません: ") + path);
    };
    form = frmNetReceive::openFromMenu(failing);
    ASSERT_TRUE(waitIdle());
    form->chkSchedule->setChecked(true);
    PromptSeam::queueAnswer(mbrYes);   // 76
    PromptSeam::queueAnswer(mbrYes);   // 130
    PromptSeam::queueAnswer(mbrOk);    // the refusal
    clickSend();
    ASSERT_TRUE(waitIdle());
    // No answers left and a list of exactly 76, 130 and 0 mean that the failure was told once. The
    // received file stays in the folder although it could not be opened.
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
    EXPECT_EQ(messagesShown(), (QList<int>{76, 130, 0}));
    EXPECT_EQ(PromptSeam::shown().back().text, gfnsUnrecognisedFileText(target("SCHEDULE.DAT")));
    EXPECT_EQ(PromptSeam::shown().back().icon, mbiCritical);
    EXPECT_TRUE(form->cmdBack->isEnabled());
    EXPECT_TRUE(form->chkSchedule->isEnabled());
    EXPECT_EQ(readWholeFile(target("SCHEDULE.DAT")), unit.state().schedule());
}

TEST_F(NetReceiveTest, TheHistoryArrivesInChunksAndReplacesTheFileWhole)
{
    unit.state().setHistory("abcdefghij");
    open();
    // Ten bytes in chunks of four arrive as 4, 4 and 2, hence the three acknowledgements below.
    // The size is set after the start-up so that the schedule's download is not cut up as well.
    unit.setChunkSize(4);
    write(target("REMOTE.csv"), "previous");
    form->chkRemoteLog->setChecked(true);
    const int before = framesSoFar();
    PromptSeam::queueAnswer(mbrYes);   // 131
    clickSend();
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(requestsSince(before).first(), cmdRemoteLogRecvRq);
    EXPECT_EQ(readWholeFile(target("REMOTE.csv")), QByteArray("abcdefghij"));
    // The screen may be free before the unit has recorded the last acknowledgement, so the count
    // is awaited.
    EXPECT_TRUE(testWaitFor([&] { return sent(cmdRemoteLogRecv) == 3; }, 5000));
    const QList<FakeUnitFrame> acks = fromClient(cmdRemoteLogRecv);
    // Each acknowledgement is 25 bytes long, 21 before the data and 4 of data, numbers its chunk
    // from 1 and carries the result at offset 23.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(acks.at(i).bytes.size(), 25);
        EXPECT_EQ(lanSequenceOf(acks.at(i).bytes), i + 1);
        EXPECT_EQ(quint8(acks.at(i).bytes.at(23)), LanResult::resOK);
    }
    EXPECT_FALSE(form->chkRemoteLog->isChecked());
    EXPECT_EQ(messagesShown(), QList<int>{131});
}

TEST_F(NetReceiveTest, ARefusedHistoryIsToldAndTheScheduleReadStays)
{
    const struct {
        quint8 mode;
        const char *history;
        // In the first case the unit's mode forbids the transfer, in the second the history is
        // empty. Both are refused by the unit after the schedule has been read.
        int message;
    } cases[] = {{0x31, "history", 146}, {0x01, "", 88}};
    open();
    for (const auto &c : cases) {
        unit.state().setMode(c.mode);
        unit.state().setHistory(c.history);
        // The schedule of the round before is removed, so that question 76 comes again instead of
        // 131 and the file found afterwards is known to be from this round.
        QFile::remove(target("SCHEDULE.DAT"));
        form->chkSchedule->setChecked(true);
        form->chkRemoteLog->setChecked(true);
        PromptSeam::queueAnswer(mbrYes);   // 76
        PromptSeam::queueAnswer(mbrOk);
        clickSend();
        ASSERT_TRUE(waitIdle());
        EXPECT_EQ(messagesShown().back(), c.message);
        EXPECT_EQ(readWholeFile(target("SCHEDULE.DAT")), unit.state().schedule());
        EXPECT_FALSE(QFile::exists(target("REMOTE.csv")));
    }
    // Index 1 is the second message of the first round. It follows 76 directly, so the refusal is
    // told without the offer to open the schedule coming in between.
    EXPECT_EQ(PromptSeam::shown().at(1).text, QStringLiteral("リモート放送中のためリモート放送履歴の転送はできません。"));
}

} // namespace
