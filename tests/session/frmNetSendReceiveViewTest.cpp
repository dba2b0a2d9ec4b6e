// The two-way transfer screen as it shows the PC folder and the unit, the direction and its
// consequences, and the checks that stop a transfer before any frame is sent.
#include "core/mdlCodec.h"
#include "core/mdlDrive.h"
#include "devicedata/mdlSoundGrid.h"
#include "session/mdlSoundList.h"
#include "tests/session/SendReceiveFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/FakeWavePlayer.h"
#include "tests/support/InstalledProgramFolder.h"
#include "tests/support/TestWait.h"
#include "platform/SystemBeep.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QProgressBar>

using namespace LanCommand;

namespace {

// Adds to the shared fixture a check for transfers that must not start and a short way to read a
// cell. Most tests prepare the folder or the unit, open the screen, then compare what it shows.
class NetSendReceiveViewTest : public SendReceiveFixture {
protected:
    // Presses "転送" and expects the check to stop with `message` and nothing sent.
    void expectRefused(int message, const QList<QVariant> &answers = {mbrOk})
    {
        // Frames from before the press do not count. Keep-alive frames may fall in at any moment
        // and are let through below; any other command recorded by then fails the test.
        const int before = int(unit.recorder().frames().size());
        // Answers are queued before the click because the prompts come up inside it. With mbrNo
        // the "refusal" is the operator's own: the checks passed and the question was reached,
        // then declined.
        for (const QVariant &answer : answers)
            PromptSeam::queueAnswer(answer);
        QTest::mouseClick(form->cmdSend, Qt::LeftButton);
        EXPECT_EQ(messagesShown().back(), message);
        EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
        for (int i = before; i < unit.recorder().frames().size(); ++i)
            EXPECT_EQ(unit.recorder().frames().at(i).command, cmdConnKeep);
    }
    // Rows count from 1 here, so a row is the number of its sound within the list; the grid's own
    // cell signals count from 0.
    static QString cell(const SpreadGrid *grid, int col, int row) { return grid->GetText(col, row); }
};

TEST_F(NetSendReceiveViewTest, ThePcSideShowsTheFoldersScheduleAndSounds)
{
    // Names as another machine may spell them are the same files.
    writeProgramFile(QStringLiteral("pc/schedule.dat"), handScheduleFile());
    writeProgramFile(QStringLiteral("pc/ongen016.dat"), handSoundFile(441, 441));
    writeProgramFile(QStringLiteral("pc/ONGEN017.DAT"), handSoundFile(441, 441, "ONGX"));
    // The first figure is the length the header claims, the second the length the file really
    // holds: 5000 against 1000.
    writeProgramFile(QStringLiteral("pc/ONGEN101.DAT"), handSoundFile(5000, 1000));
    writeProgramFile(QStringLiteral("pc/ONGEN018.DAT"), handSoundFile(441, 441).left(40));
    open();
    EXPECT_EQ(form->txtLocalFolder->text(), folder);
    EXPECT_EQ(form->lblScheduleType[0]->text(), QStringLiteral("一般用"));
    EXPECT_EQ(form->lblScheduleVersion[0]->text(), gfnsVersionBytesToText({1, 2, 0, 0}, 4));
    EXPECT_EQ(form->lblScheduleUpdate[0]->text(), QStringLiteral("2026/04/01 09:30:15"));
    // The blanks that pad the name are part of what is shown; the screen does not trim them.
    EXPECT_EQ(form->lblScheduleFile[0]->text(), QStringLiteral("ASA NO NIKKA        "));

    const SpreadGrid *chimes = form->sstChime[0];
    EXPECT_EQ(chimes->MaxRows(), 30);
    EXPECT_EQ(form->sstMessage[0]->MaxRows(), 99);
    EXPECT_EQ(cell(chimes, SoundListCol::Name, 16), QStringLiteral("OPENING"));
    EXPECT_EQ(cell(chimes, SoundListCol::Kind, 16), QStringLiteral("1"));
    // This duration is not worked out from the length. At the rate that gives 45.35 for 1000 bytes
    // further down, 441 bytes would come to 20.
    EXPECT_EQ(cell(chimes, SoundListCol::Duration, 16), QStringLiteral("10000"));
    EXPECT_EQ(cell(chimes, SoundListCol::Size, 16), QStringLiteral("441"));
    // A spoiled "ONGN" is no sound: kind 0, no figures, not markable.
    EXPECT_EQ(cell(chimes, SoundListCol::Kind, 17), QStringLiteral("0"));
    EXPECT_EQ(cell(chimes, SoundListCol::Size, 17), QString());
    mark(form->sstChime[0], 17);
    EXPECT_EQ(form->lblSelCnt[0]->text(), QStringLiteral("0"));
    // A file shorter than its header is a file without one, not a sound of negative length.
    EXPECT_EQ(cell(chimes, SoundListCol::Kind, 18), QStringLiteral("0"));
    EXPECT_EQ(cell(chimes, SoundListCol::Duration, 18), QString());
    EXPECT_EQ(cell(chimes, SoundListCol::Size, 18), QString());
    // A file whose length disagrees with its header: what it holds counts.
    EXPECT_EQ(cell(form->sstMessage[0], SoundListCol::Size, 1), QStringLiteral("1000"));
    // The expected 45 is 44.85 rounded to the nearest whole number; taking off the half before
    // rounding keeps 45.35 at 45 as well.
    EXPECT_EQ(cell(form->sstMessage[0], SoundListCol::Duration, 1), QStringLiteral("45"));   // 45.35 − 0.5
}

TEST_F(NetSendReceiveViewTest, WithoutAFolderOptionTheLastRemovableDriveIsTakenAsItIs)
{
    const QString d = programFile(QStringLiteral("media/D")), f = programFile(QStringLiteral("media/F"));
    QDir().mkpath(d);
    QDir().mkpath(f);
    // Two removable drives stand in the table, so taking the first one would give D and fail; the
    // last, F, must win over it.
    DriveTable::useFakeDrives({{programFile(QString()), DriveKind::Fixed}, {d, DriveKind::Removable}, {f, DriveKind::Removable}});
    gfnfSetOption(QStringLiteral("装置用データ作成先"), QString());
    open();
    EXPECT_EQ(form->txtLocalFolder->text(), QDir(f).filePath(QStringLiteral("QVR-X740")));
    EXPECT_FALSE(QFileInfo::exists(form->txtLocalFolder->text()));   // neither tested nor made
}

TEST_F(NetSendReceiveViewTest, WithoutAFolderOptionOrRemovableDriveTheDocumentsFolderIsUsedAndMade)
{
    TestAccount clerk;
    clerk.nameDocumentsFolder(QStringLiteral("ドキュメント"));
    // The account is entered before the screen opens, since the screen picks its folder while
    // opening and must find this clerk's documents folder.
    clerk.enter();
    gfnfSetOption(QStringLiteral("装置用データ作成先"), QString());
    open();
    EXPECT_EQ(form->txtLocalFolder->text(), QDir(clerk.documentsFolder()).filePath(QStringLiteral("QVR-X740")));
    EXPECT_TRUE(QFileInfo(form->txtLocalFolder->text()).isDir());
}

// The figures behind the lists and the log switch: shown only in debug mode.
static void expectDebugFigures(const frmNetSendReceive &form, bool shown)
{
    // Controls of both sides are sampled, and the object name in the failure message tells which
    // one is wrong.
    for (QWidget *w : std::initializer_list<QWidget *>{form.chkNetLog, form.lblSoundFreeSize, form.lblSelCnt[0],
                                                       form.lblSelTime[0], form.lblSelCnt[3], form.lblSelTime[3]})
        EXPECT_EQ(w->isVisible(), shown) << w->objectName().toStdString();
    // Hiding a column does not empty it: the other tests read Kind, Size and Duration through
    // GetText without debug mode.
    for (const SpreadGrid *grid : {form.sstChime[0], form.sstChime[1], form.sstMessage[0], form.sstMessage[1]})
        for (int col : {SoundListCol::Duration, SoundListCol::Kind, SoundListCol::Size})
            EXPECT_EQ(grid->ColHidden(col), !shown) << grid->objectName().toStdString() << " col " << col;
}

TEST_F(NetSendReceiveViewTest, AUnitSlotWithoutPlayingTimeShowsNoSound)
{
    // Slot 20 is occupied but has no playing time and no length; slot 21 is the ordinary sound
    // beside it. A unit row without a sound shows size 0, where a PC row leaves the cell blank.
    unit.state().setSlot(20, 0x04, 0, 0);
    unit.state().setSound(21, handSoundFile(441, 441));
    open();
    EXPECT_EQ(cell(form->sstChime[1], SoundListCol::Kind, 20), QStringLiteral("0"));
    EXPECT_EQ(cell(form->sstChime[1], SoundListCol::Size, 20), QStringLiteral("0"));
    EXPECT_EQ(cell(form->sstChime[1], SoundListCol::Kind, 21), QStringLiteral("1"));
    expectDebugFigures(*form, false);
}

TEST_F(NetSendReceiveViewTest, DebugModeShowsTheFiguresBehindTheLists)
{
    // Set before open() so that the screen comes up in debug mode, and put back at the end because
    // the flag lives in the state behind gState(), not in the form.
    gState().gfDebugMode = true;
    unit.state().setSound(16, handSoundFile(441, 441));
    open();
    expectDebugFigures(*form, true);
    EXPECT_EQ(form->lblSoundFreeSize->text(), QString::number(unit.state().freeSoundMemory()));
    gState().gfDebugMode = false;
}

TEST_F(NetSendReceiveViewTest, AForeignScheduleFileOrAMissingOneIsTold)
{
    QByteArray foreign = handScheduleFile();
    foreign.replace(0, 8, "XXXX-740");
    writeProgramFile(QStringLiteral("pc/SCHEDULE.DAT"), foreign);
    writeProgramFile(QStringLiteral("pc/ONGEN016.DAT"), handSoundFile(441, 441));
    // Queued before open(), because the message about the foreign file already comes while the
    // screen reads the folder.
    PromptSeam::queueAnswer(mbrOk);
    open();
    EXPECT_EQ(messagesShown(), QList<int>{67});
    EXPECT_TRUE(form->lblScheduleType[0]->text().isEmpty());
    // ONGEN016.DAT is a good sound, yet its row stays empty: a folder with a foreign schedule is
    // not read for its sounds either.
    EXPECT_EQ(cell(form->sstChime[0], SoundListCol::Kind, 16), QStringLiteral("0"));

    // The ticked box is what makes a missing schedule worth telling. Other tests open over a
    // folder without one, with nothing ticked, and expect no message.
    form->chkSchedule[0]->setChecked(true);
    const QString empty = programFile(QStringLiteral("empty"));
    QDir().mkpath(empty);
    PromptSeam::queueAnswer(mbrOk);
    form->txtLocalFolder->setText(empty);
    EXPECT_EQ(messagesShown().back(), 66);
}

TEST_F(NetSendReceiveViewTest, TheDirectionDecidesFolderButtonsConversionAndSummary)
{
    unit.state().setSound(5, handSoundFile(441, 441));
    writeProgramFile(QStringLiteral("pc/ONGEN016.DAT"), handSoundFile(441, 441));
    open();
    EXPECT_EQ(form->sstChime[1]->GetText(SoundListCol::Kind, 5), QStringLiteral("1"));
    EXPECT_EQ(form->fraFolderSelect->title(), QStringLiteral("参照元"));
    EXPECT_TRUE(form->cmdLoadFolder->isVisible());
    EXPECT_FALSE(form->cmdSaveFolder->isVisible());
    EXPECT_FALSE(form->chkWaveConv->isEnabled());
    mark(form->sstChime[0], 16);
    EXPECT_EQ(form->lblSelCntChime->text(), QStringLiteral("1"));

    // Marking a unit row reads from the unit: the summary counts the unit side.
    mark(form->sstChime[1], 5);
    EXPECT_TRUE(form->optSendReceive[1]->isChecked());
    EXPECT_EQ(form->fraFolderSelect->title(), QStringLiteral("保存先"));
    EXPECT_TRUE(form->cmdSaveFolder->isVisible());
    EXPECT_FALSE(form->cmdLoadFolder->isVisible());
    EXPECT_TRUE(form->chkWaveConv->isEnabled());
    EXPECT_TRUE(form->cmdDelSound[0]->isEnabled());
    mark(form->sstChime[1], 5);   // unmarking leaves the direction alone
    EXPECT_TRUE(form->optSendReceive[1]->isChecked());
    // The summary follows the direction, not the last click: it counts the unit's chimes now,
    // while chime 16 on the PC side is still marked.
    EXPECT_EQ(form->lblSelCntChime->text(), QStringLiteral("0"));
    EXPECT_FALSE(form->cmdDelSound[0]->isEnabled());

    form->optSendReceive[0]->setChecked(true);
    EXPECT_EQ(form->lblSelCntChime->text(), QStringLiteral("1"));   // the PC side's mark stayed
    form->chkSchedule[1]->setChecked(true);
    EXPECT_TRUE(form->optSendReceive[1]->isChecked());
    // Ticking a box may turn the direction, unticking must not. The option is put back to receive
    // before box 0 is cleared, so an unwanted turn to sending would show.
    form->chkSchedule[0]->setChecked(true);
    form->optSendReceive[1]->setChecked(true);
    form->chkSchedule[0]->setChecked(false);
    EXPECT_TRUE(form->optSendReceive[1]->isChecked());
}

TEST_F(NetSendReceiveViewTest, ChecksStopATransferBeforeAnythingIsSent)
{
    writeProgramFile(QStringLiteral("pc/ONGEN016.DAT"), handSoundFile(1000, 1000));
    unit.state().setSoundCapacity(999);
    open();
    // The checks are met in turn: nothing marked, then a schedule marked that the folder lacks,
    // then a sound of 1000 bytes for a unit with 999 free. Unticking the schedule lets the last
    // one be reached.
    expectRefused(70);
    form->chkSchedule[0]->setChecked(true);
    expectRefused(71);   // the folder holds no schedule
    form->chkSchedule[0]->setChecked(false);
    mark(form->sstChime[0], 16);
    expectRefused(74);   // one byte short on the unit
    EXPECT_EQ(form->mlUnitFreeSpace, 999);
}

// A file of the folder that would reach the unit damaged stops the send before the unit deletes
// the good sound it holds: neither 0x13, 0x25 nor 0x23 goes out.
TEST_F(NetSendReceiveViewTest, ATruncatedSoundIsNamedAndTheUnitKeepsItsOwn)
{
    writeSchedule();
    const QByteArray chime16 = writeSound(16, 150000);
    writeSound(103, 30000);
    // Only the first 100000 bytes remain, while the header still speaks of the full length. The
    // unit gets the whole sound, so any loss on its side would be visible.
    writeProgramFile(QStringLiteral("pc/ONGEN016.DAT"), chime16.left(100000));
    unit.state().setSound(16, chime16);
    const QByteArray unitSchedule = unit.state().schedule();
    open();
    form->chkSchedule[0]->setChecked(true);
    mark(form->sstChime[0], 16);
    mark(form->sstMessage[0], 3);
    // A truncated sound can still be marked, as the list counts what the file holds. The damage is
    // caught when "転送" is pressed, and it holds back the good schedule and message as well.
    ASSERT_EQ(form->lblSelCntChime->text(), QStringLiteral("1"));
    expectRefused(68);
    EXPECT_EQ(PromptSeam::shown().back().text,
              QLatin1Char('\'') + target("ONGEN016.DAT") + QStringLiteral("'\rＱＶＲ－Ｘ７４０用のファイルではありません。"));
    EXPECT_EQ(unit.state().sound(16), chime16);
    EXPECT_EQ(unit.state().schedule(), unitSchedule);
    // The refusal comes before the progress dialog is made, so there is no run to cancel or close.
    EXPECT_EQ(frmDlgProgress::loaded(), nullptr);
}

TEST_F(NetSendReceiveViewTest, AScheduleCutShortWithoutItsLengthsOrWithADamagedDatabaseIsRefusedAsNoScheduleFile)
{
    const QByteArray made = writeSchedule();
    const QByteArray damagedDatabase = withDamagedPage(made, 65536, 2);
    QByteArray noLength = made;
    noLength.replace(60, 4, QByteArray(4, '\0'));
    QByteArray wrongImage = made;
    wrongImage.replace(16, 4, QByteArray(4, '\0'));
    writeSound(16, 30000);
    // A sound different from the one in the folder, so that a transfer by mistake would change the
    // comparison below.
    unit.state().setSound(16, unitSoundFile(441, 20, 0x12));
    const QByteArray unitChime = unit.state().sound(16);
    const QByteArray unitSchedule = unit.state().schedule();
    open();
    // The first case keeps the leading 65536 bytes and half of the rest: a file of 165536 bytes
    // would be cut at 115536. The next two have a four-byte header field set to zero, the last a
    // damaged page.
    for (const QByteArray &schedule : {made.left(65536 + (made.size() - 65536) / 2), noLength, wrongImage, damagedDatabase}) {
        writeProgramFile(QStringLiteral("pc/SCHEDULE.DAT"), schedule);
        // The box is cleared first because a ticked schedule missing from the folder in between
        // would bring up message 66, for which no answer is queued.
        form->chkSchedule[0]->setChecked(false);
        // The folder is read again when its text changes. Setting the same path would change
        // nothing, so the text goes by way of another folder. No answer is queued here: these
        // files load quietly and are refused only at the press.
        form->txtLocalFolder->setText(programFile(QString()));
        form->txtLocalFolder->setText(folder);
        form->chkSchedule[0]->setChecked(true);
        mark(form->sstChime[0], 16);
        expectRefused(67);
        EXPECT_EQ(unit.state().sound(16), unitChime);
        EXPECT_EQ(unit.state().schedule(), unitSchedule);
    }
}

TEST_F(NetSendReceiveViewTest, EqualSpaceOnTheUnitIsEnoughAndAReplacedSoundCountsAsFree)
{
    writeProgramFile(QStringLiteral("pc/ONGEN016.DAT"), handSoundFile(1000, 1000));
    writeProgramFile(QStringLiteral("pc/ONGEN017.DAT"), handSoundFile(500, 500));
    unit.state().setSound(17, handSoundFile(200, 200));
    // Needed are 1000 + 500 = 1500 bytes. The unit has 1500 - 200 = 1300 free, and the old sound
    // 17 gives back 200, so the space fits exactly and the question 75 is reached.
    unit.state().setSoundCapacity(1000 + 300 + 200);
    open();
    mark(form->sstChime[0], 16);
    mark(form->sstChime[0], 17);
    expectRefused(75, {mbrNo});
}

TEST_F(NetSendReceiveViewTest, ReceivingChecksTheFolderSpaceAndAsksBeforeOverwriting)
{
    unit.state().setSound(5, handSoundFile(1000, 1000));
    open();
    mark(form->sstChime[1], 5);
    const qint64 cluster = gfnlClusterSize(folder);
    // The folder's space is reckoned in whole clusters: with clusters of 4096 bytes, a sound of
    // 1000 needs 4096. One byte less must be refused, exactly that much must pass.
    const qint64 need = gfnlRoundUpUnit(1000, qint32(cluster));
    // The fake drive is rooted at the program folder, which contains the PC folder, so the space
    // check meets these figures and not the real disk's.
    FakeDrive drive(programFile(QString()), DriveKind::Fixed);
    drive.space = DriveSpace{quint64(cluster), 1 << 30, quint64(need - 1), quint64(need - 1), 255};
    DriveTable::useFakeDrives({drive});
    expectRefused(132);
    drive.space->availableBytes = quint64(need);
    DriveTable::useFakeDrives({drive});
    expectRefused(76, {mbrNo});

    drive.space->availableBytes = 1 << 30;
    DriveTable::useFakeDrives({drive});
    writeProgramFile(QStringLiteral("pc/CHM_05.wav"), "old");
    // The wave is the file in the way because conversion is on unless switched off. Ample space is
    // set first, so that the space check cannot answer in place of the overwrite question.
    expectRefused(131, {mbrNo});
    form->chkSchedule[1]->setChecked(true);
    writeProgramFile(QStringLiteral("pc/SCHEDULE.DAT"), "old");
    projectPath = target("SCHEDULE.DAT");
    // Both the wave and the schedule exist now, but overwriting the open project has its own
    // question, which takes the place of 131.
    expectRefused(129, {mbrNo});
}

TEST_F(NetSendReceiveViewTest, AReceivedScheduleIsWrittenWholeBesideTheOldOneSoItsWholeSizeMustBeFree)
{
    const QByteArray old = handScheduleFile(192 * 1024);
    const QString schedule = writeProgramFile(QStringLiteral("pc/SCHEDULE.DAT"), old);
    open();
    const qint64 cluster = gfnlClusterSize(folder);
    // network.tmp holds the schedule downloaded at opening; its size, rounded up to clusters, is
    // what the copy will take.
    const qint64 need = gfnlRoundUpUnit(qint32(QFileInfo(programFile(QStringLiteral("network.tmp"))).size()), qint32(cluster));
    ASSERT_LE(need, old.size());   // so that the change in size alone would pass
    FakeDrive drive(programFile(QString()), DriveKind::Fixed);
    drive.space = DriveSpace{quint64(cluster), 1 << 30, quint64(need - 1), quint64(need - 1), 255};
    DriveTable::useFakeDrives({drive});
    form->chkSchedule[1]->setChecked(true);
    expectRefused(132);
    EXPECT_EQ(readWholeFile(schedule), old);

    drive.space->availableBytes = quint64(need);
    DriveTable::useFakeDrives({drive});
    expectRefused(131, {mbrNo});
    // Answering "no" must leave the old file byte for byte, just as the refusal for lack of space
    // did.
    EXPECT_EQ(readWholeFile(schedule), old);
}

TEST_F(NetSendReceiveViewTest, TheSendPlanCountsScheduleChunks)
{
    // The unit refuses each schedule at once; the plan shows in the progress bar meanwhile.
    unit.scenario().on(cmdScheduleSendRq).reply(LanResult::resWriteError).times(0);
    open();
    // A schedule's length in bytes and the progress maximum expected for it. The steps do not grow
    // by one for each 102400 bytes: the first two lengths share a plan of two, the third takes
    // four.
    struct Case {
        int size;
        int steps;
    };
    for (const Case &c : {Case{102400, 2}, Case{204800, 2}, Case{307200, 4}}) {
        writeProgramFile(QStringLiteral("pc/SCHEDULE.DAT"), handScheduleFile(c.size));
        form->txtLocalFolder->setText(programFile(QString()));
        form->txtLocalFolder->setText(folder);
        form->chkSchedule[0]->setChecked(true);
        PromptSeam::queueAnswer(mbrYes);   // 75
        // Queued ahead although it is needed later: the error message appears during the wait
        // below, after the click has returned.
        PromptSeam::queueAnswer(mbrOk);    // 164
        QTest::mouseClick(form->cmdSend, Qt::LeftButton);
        ASSERT_NE(frmDlgProgress::loaded(), nullptr);
        EXPECT_EQ(frmDlgProgress::loaded()->pgbWorking->maximum(), c.steps) << c.size;
        // Waiting for both the button and the used-up answers makes sure the refused run is over
        // before the next pass rewrites the schedule.
        ASSERT_TRUE(testWaitFor([&] { return form->cmdSend->isEnabled() && PromptSeam::pendingAnswers() == 0; }, 5000));
        EXPECT_EQ(messagesShown().back(), 164);
    }
}

TEST_F(NetSendReceiveViewTest, APcSoundPlaysThroughTempWavWhichGoesWhenItEnds)
{
    FakeWavePlayerScope player;   // before the screen, which makes its player when it opens
    writeProgramFile(QStringLiteral("pc/ONGEN016.DAT"), handSoundFile(441, 441));
    open();
    const QString temp = programFile(QStringLiteral("TEMP.wav"));
    // Cell signals count rows from 0, so 15 is chime 16. The signal is emitted by hand because
    // setCurrentCell alone is no click.
    form->sstChime[0]->setCurrentCell(15, 2);
    emit form->sstChime[0]->cellClicked(15, 2);   // the name column: no mark
    EXPECT_EQ(form->lblSelCnt[0]->text(), QStringLiteral("0"));
    ASSERT_TRUE(form->cmdPlay[0]->isEnabled());
    QTest::mouseClick(form->cmdPlay[0], Qt::LeftButton);
    ASSERT_TRUE(player.last);
    EXPECT_EQ(player.last->calls, (QStringList{QStringLiteral("open ") + temp, QStringLiteral("play")}));
    gsbSoundFileToWave(target("ONGEN016.DAT"), programFile(QStringLiteral("expected.wav")));
    EXPECT_EQ(readWholeFile(temp), readWholeFile(programFile(QStringLiteral("expected.wav"))));
    EXPECT_TRUE(form->cmdStop[0]->isEnabled());
    // While a sound plays, sending and the list are locked; the end of playback or "stop" has to
    // free them again.
    EXPECT_FALSE(form->cmdSend->isEnabled());
    EXPECT_FALSE(form->sstChime[0]->isEnabled());

    // Reaching the end is not enough by itself: the screen notices it at the next status update,
    // and only then removes TEMP.wav and frees its buttons.
    player.last->reach(player.last->lengthMs);
    emit player.last->statusUpdate();
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_TRUE(form->cmdSend->isEnabled());
    EXPECT_TRUE(form->cmdPlay[0]->isEnabled());

    // After each failed playback the screen must be as free as after a good one, with no temporary
    // file left over.
    expectPlaybackFailuresTold(
        *player.last, [&] { QTest::mouseClick(form->cmdPlay[0], Qt::LeftButton); },
        [&] { return form->cmdSend->isEnabled() && form->cmdPlay[0]->isEnabled() && !QFile::exists(temp); });

    // Stopped halfway, it goes as well; a file gone meanwhile only beeps.
    QTest::mouseClick(form->cmdPlay[0], Qt::LeftButton);
    QTest::mouseClick(form->cmdStop[0], Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_TRUE(form->cmdSend->isEnabled());
    QFile::remove(target("ONGEN016.DAT"));
    const int beeps = SystemBeep::count();
    // The earlier calls are forgotten, so an empty list afterwards shows that the missing file was
    // noticed before the player was touched.
    player.last->calls.clear();
    QTest::mouseClick(form->cmdPlay[0], Qt::LeftButton);
    EXPECT_EQ(SystemBeep::count(), beeps + 1);
    EXPECT_TRUE(player.last->calls.isEmpty());
}

// Until the clerk chooses a row, each list's first row is its active one: ▶ and ■ follow it over
// an empty folder and over a folder with a sound in row 1, where ▶ plays that sound.
TEST_F(NetSendReceiveViewTest, PlayButtonsFollowTheFirstRowUntilARowIsChosen)
{
    FakeWavePlayerScope player;
    open();
    for (const int b : {0, 2})
        EXPECT_FALSE(form->cmdPlay[b]->isEnabled() || form->cmdStop[b]->isEnabled()) << "over an empty folder " << b;

    writeProgramFile(QStringLiteral("sounds/ONGEN001.DAT"), handSoundFile(441, 441));
    // The folder dialog takes its answer from the same queue as the messages, so the path is
    // queued before the button is pressed.
    PromptSeam::queueAnswer(programFile(QStringLiteral("sounds")));
    QTest::mouseClick(form->cmdLoadFolder, Qt::LeftButton);
    EXPECT_TRUE(form->cmdPlay[0]->isEnabled() && form->cmdStop[0]->isEnabled());
    // Each list follows its own first row: chime 1 exists, but the folder has no message 1, so the
    // message buttons stay off.
    EXPECT_FALSE(form->cmdPlay[2]->isEnabled() || form->cmdStop[2]->isEnabled());
    const int beeps = SystemBeep::count();
    QTest::mouseClick(form->cmdPlay[0], Qt::LeftButton);
    EXPECT_EQ(SystemBeep::count(), beeps);
    ASSERT_TRUE(player.last);
    // The call at index 0 is the open, so "play" comes second. value() gives an empty string if
    // there is none, and the test fails without running past the list.
    EXPECT_EQ(player.last->calls.value(1), QStringLiteral("play"));
}

TEST_F(NetSendReceiveViewTest, WithoutTheScheduleRightTheOpenProjectIsNotOverwritten)
{
    writeProgramFile(QStringLiteral("pc/SCHEDULE.DAT"), handScheduleFile());
    projectPath = target("SCHEDULE.DAT");
    // Set before the screen opens, together with a project path that is the very file to be
    // received.
    gState().giUserId = 7;   // no such user: no right
    open();
    form->chkSchedule[1]->setChecked(true);
    // The same situation with the right brings the question 129. Here it is a notice with only an
    // OK, so the operator has no way to go on.
    expectRefused(128);
    EXPECT_EQ(readWholeFile(projectPath), handScheduleFile());
}

} // namespace
