// The device-data screen in its unit-write mode, driven as the operator drives it against the
// fake unit: the unit's sounds in the grids, the plan, the write and its endings.
#include "core/FileHeader.h"
#include "core/HandledError.h"
#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/frmDlgProgress.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "devicedata/frmFileMake.h"
#include "devicedata/frmShowError.h"
#include "devicedata/mdlSoundFile.h"
#include "platform/Database.h"
#include "platform/DatabaseFault.h"
#include "platform/DriveTable.h"
#include "platform/MsgBoxCodes.h"
#include "platform/SpreadGrid.h"
#include "session/FileMakeUnitLink.h"
#include "session/mdlNetReceive.h"
#include "session/NetworkToolbar.h"
#include "tests/devicedata/CompleteProject.h"
#include "tests/devicedata/WaveBytes.h"
#include "tests/session/FileMakeUnitFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/TestWait.h"
#include "tests/support/UnitScheduleFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cerrno>
#include <cstring>
#include <sqlite3.h>

using namespace LanCommand;
using From = FakeUnitFrame::From;

namespace {

// A sound file with its write time blanked: the drive mode and the write make theirs apart,
// possibly either side of a second's turn.
QByteArray withoutWriteTime(QByteArray sound)
{
    if (sound.size() >= FileHeaderOffset::Specific)
        sound.replace(FileHeaderOffset::Written, FileHeaderOffset::Specific - FileHeaderOffset::Written,
                      QByteArray(FileHeaderOffset::Specific - FileHeaderOffset::Written, '\0'));
    return sound;
}

using FileMakeUnitTest = FileMakeUnitFixture;

TEST_F(FileMakeUnitTest, OpensInTheWriteModeWithTheUnitsScheduleAndSounds)
{
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("装置用データ書込"));
    EXPECT_EQ(form->cmdStart->text(), QStringLiteral("書込"));
    EXPECT_TRUE(form->lblWarning->isVisibleTo(form));
    EXPECT_TRUE(form->fraScheduleInfo->isVisibleTo(form));
    EXPECT_FALSE(form->fraSaveDir->isVisibleTo(form));
    EXPECT_TRUE(link().netTool->toolbarEnabled());

    EXPECT_EQ(form->lblScheduleType->text(), QStringLiteral("学校用"));
    EXPECT_EQ(form->lblScheduleVersion->text(), QStringLiteral("1.20"));
    const SpreadGrid &chimes = *form->sstSource[0];
    // Every header named, the unit's recording state shown, the developer's columns hidden.
    QStringList headers = QStringLiteral("ch 回数 本体表示 録音状態 ファイル名 再生時間 ファイルパス 再生時間(秒) 音質 "
                                         "本体録音時間 本体音質").split(u' ');
    for (int grid : {0, 1}) {
        if (grid == 1)
            headers.removeAt(1);
        QStringList shown;
        QList<int> hidden;
        for (int col = 1; col <= form->sstSource[grid]->columnCount(); ++col) {
            shown << form->sstSource[grid]->model()->headerData(col - 1, Qt::Horizontal).toString();
            if (form->sstSource[grid]->ColHidden(col))
                hidden << col;
        }
        EXPECT_EQ(shown, headers) << "grid " << grid;
        EXPECT_EQ(hidden, grid == 0 ? (QList<int>{7, 8, 9, 10, 11}) : (QList<int>{6, 7, 8, 9, 10})) << "grid " << grid;
    }
    // Column 1 names every row's channel.
    for (int row : {1, 15})
        EXPECT_EQ(chimes.GetText(1, row), QString::number(row + 15));
    for (int row : {1, 99})
        EXPECT_EQ(form->sstSource[1]->GetText(1, row), QString::number(row));
    EXPECT_EQ(chimes.GetText(3, 1), QStringLiteral("ＯＰＥＮ"));
    EXPECT_EQ(chimes.GetText(10, 1), QStringLiteral("2000"));
    EXPECT_EQ(chimes.GetText(11, 1), QStringLiteral("4"));
    EXPECT_FALSE(chimes.GetText(4, 1).isEmpty());
    EXPECT_EQ(form->sstSource[1]->GetText(9, 3), QStringLiteral("0"));
    EXPECT_EQ(form->sstSource[1]->GetText(10, 3), QStringLiteral("0"));
    EXPECT_EQ(link().mlUnitFreeSpace, 1000000);

    // A refresh after the unit lost the sound leaves its recording state blank.
    unit.state().removeSound(16);
    link().netTool->cmdReload_Click();
    EXPECT_TRUE(testWaitFor([&] { return form->isEnabled() && form->sstSource[0]->GetText(4, 1).isEmpty(); }, 5000));
    EXPECT_EQ(form->sstSource[0]->GetText(10, 1), QStringLiteral("0"));
}

TEST_F(FileMakeUnitTest, WritesTheScheduleAndSoundsInOrderAndReloads)
{
    open();
    assignAll(0);
    assignAll(1);
    ASSERT_EQ(form->lblSelCnt[0]->text(), QStringLiteral("2"));
    ASSERT_EQ(form->lblSelCnt[1]->text(), QStringLiteral("1"));
    const QString made = programFile(QStringLiteral("made/"));
    QDir().mkpath(made);
    frmDlgProgress::load();
    gsbMakeSoundFile(sgChime, *form->sstSource[0], 1, made, QString());
    gsbMakeSoundFile(sgMessage, *form->sstSource[1], 3, made, QString());
    frmDlgProgress::unload();
    ASSERT_TRUE(QFile::exists(made + QStringLiteral("ONGEN016.DAT")));
    write();

    EXPECT_EQ(messagesShown(), (QList<int>{38, 39, 156, 80}));
    QList<int> expected{cmdScheduleSendRq, cmdScheduleSend, cmdSoundDelete, cmdSoundDelete, cmdSoundDelete,
                        cmdSoundSendRq, cmdSoundSend, cmdSoundSendRq, cmdSoundSend, cmdSoundSendRq, cmdSoundSend};
    const QList<int> sent = commandsAfterStart();
    ASSERT_GE(sent.size(), expected.size() + 1);
    // The schedule may take more than one chunk.
    QList<int> folded;
    for (int c : sent)
        if (folded.isEmpty() || !(c == cmdScheduleSend && folded.last() == cmdScheduleSend))
            folded << c;
    EXPECT_EQ(folded.mid(0, expected.size()), expected);
    EXPECT_EQ(folded.at(expected.size()), cmdFileInfoRq);   // the reload

    QList<int> deleted;
    for (const FakeUnitFrame &f : unit.recorder().framesOf(From::Client, cmdSoundDelete))
        deleted << quint8(f.bytes.at(21));
    EXPECT_EQ(deleted, (QList<int>{16, 20, 103}));

    // What the unit stores is what the drive mode makes from the same assignments.
    EXPECT_EQ(withoutWriteTime(unit.state().sound(16)), withoutWriteTime(readWholeFile(made + QStringLiteral("ONGEN016.DAT"))));
    EXPECT_EQ(withoutWriteTime(unit.state().sound(103)), withoutWriteTime(readWholeFile(made + QStringLiteral("ONGEN103.DAT"))));
    EXPECT_TRUE(unit.state().hasSound(20));
    EXPECT_EQ(unit.state().schedule().size(), 65536 + readWholeFile(programFile(QStringLiteral("QVR-PC.dat"))).size());
    EXPECT_TRUE(unit.state().schedule().startsWith("QVR-X740"));
    EXPECT_FALSE(buildFoldersLeft());
    // The grids show what the unit now holds.
    EXPECT_EQ(form->sstSource[0]->GetText(10, 1), QStringLiteral("1000"));
}

TEST_F(FileMakeUnitTest, SoundsOnlyStartWithTheirDeletes)
{
    open();
    assignAll(1);
    form->chkSchedule->click();
    write();
    EXPECT_EQ(commandsAfterStart().value(0), cmdSoundDelete);
    EXPECT_EQ(unit.recorder().count(From::Client, cmdScheduleSendRq), 0);
    EXPECT_TRUE(unit.state().hasSound(103));
    EXPECT_EQ(messagesShown().last(), 80);
}

// The chimes' and messages' lines of the data check's list when 書込 is pressed ("text|kind"),
// whether the list let the operator go on, and back from it: nothing is written.
struct SoundFindings {
    QStringList lines;
    bool nextEnabled = false;
};

SoundFindings soundFindingsOnWrite(frmFileMake &form)
{
    SoundFindings found;
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueInteraction([&found](QWidget *window) {
        auto *list = qobject_cast<frmShowError *>(window);
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->lvwError->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *line = list->lvwError->topLevelItem(i);
            if (line->text(0).startsWith(QStringLiteral("チャイム ")) || line->text(0).startsWith(QStringLiteral("メッセージ ")))
                found.lines << line->text(0) + u'|' + line->text(1);
        }
        found.nextEnabled = list->cmdNext->isEnabled();
        QTest::mouseClick(list->cmdBack, Qt::LeftButton);
    });
    QTest::mouseClick(form.cmdStart, Qt::LeftButton);
    EXPECT_TRUE(testWaitFor([&] { return form.isEnabled() && PromptSeam::pendingAnswers() == 0; }, 10000));
    return found;
}

// Chime 20 and message 5 on a step, chime 21 and message 6 in remote broadcasts only, none of
// them with a WAV file or a sound on the unit.
TEST_F(FileMakeUnitTest, TheDataCheckTellsTheSoundsTheUnitWouldLackInChannelOrder)
{
    {
        Database project(programFile(QStringLiteral("QVR-PC.dat")));
        project.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldChime, fldMessage) VALUES (1, 12, 20, 5)"));
        project.execute(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1) VALUES ('リモート入力', 12, 1)"));
        project.execute(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1, fldValue2, fldValue3, fldValue4) "
                                       "VALUES ('リモート放送1', 13, 6, 1, 21, 0)"));
    }
    open();
    const SoundFindings found = soundFindingsOnWrite(*form);
    EXPECT_EQ(found.lines, (QStringList{QStringLiteral("チャイム ２０ｃｈは音声ファイルが割り付けされていません。|注意"),
                                        QStringLiteral("チャイム ２１ｃｈはリモート放送に使用されています。|注意"),
                                        QStringLiteral("メッセージ ５ｃｈは装置表示が登録されていません。|注意"),
                                        QStringLiteral("メッセージ ５ｃｈは音声ファイルが割り付けされていません。|注意"),
                                        QStringLiteral("メッセージ ６ｃｈは装置表示が登録されていません。|注意"),
                                        QStringLiteral("メッセージ ６ｃｈはリモート放送に使用されています。|注意")}));
    EXPECT_TRUE(found.nextEnabled);
    EXPECT_EQ(clientFrames(cmdScheduleSendRq), 0);
}

// A WAV file assigned while the sound panel is closed counts as none; a sound the unit holds
// does; a chime built into the unit needs none.
TEST_F(FileMakeUnitTest, OnlyAnAssignmentInTheOpenPanelOrTheUnitsOwnSoundSatisfiesTheCheck)
{
    {
        Database project(programFile(QStringLiteral("QVR-PC.dat")));
        project.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldChime) VALUES (1, 12, 20)"));
        project.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldChime) VALUES (1, 13, 21)"));
        project.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldChime) VALUES (1, 14, 5)"));
    }
    unit.state().setSound(21, unitSoundFile(22050, 1000, 0x12));
    open();
    assignAll(0);
    ASSERT_EQ(form->lblSelCnt[0]->text(), QStringLiteral("2"));
    EXPECT_TRUE(soundFindingsOnWrite(*form).lines.isEmpty()) << "chime 20 assigned, 21 on the unit";

    form->chkMakeSound->click();
    EXPECT_EQ(soundFindingsOnWrite(*form).lines,
              QStringList{QStringLiteral("チャイム ２０ｃｈは音声ファイルが割り付けされていません。|注意")});
}

TEST_F(FileMakeUnitTest, APlanWithoutRoomSendsNothingAndGivesTheScreenBack)
{
    unit.state().setSoundCapacity(176400 + 44100 - 1);   // one byte short of message 3
    open();
    assignAll(1);
    write();
    EXPECT_EQ(messagesShown().last(), 74);
    EXPECT_EQ(unit.recorder().count(From::Client, cmdScheduleSendRq), 0);
    EXPECT_EQ(unit.recorder().count(From::Client, cmdSoundDelete), 0);
    EXPECT_FALSE(buildFoldersLeft());
    EXPECT_TRUE(form->cmdStart->isEnabled());
}

// A refused plan leaves its mode to the next keep-alive answer. When the unit answers that
// late, the operator is already in the next make: the answer ends the refused plan's mode and
// touches nothing of that make, whose progress dialog outlives its warning list.
TEST_F(FileMakeUnitTest, ALateAnswerDueToARefusedPlanLeavesTheNextMakeAlone)
{
    unit.state().setSoundCapacity(176400 + 44100 - 1);   // one byte short of message 3
    open();
    assignAll(1);
    ASSERT_TRUE(form->chkSchedule->isChecked());   // so each make shows its warning list
    const qsizetype shownBefore = messagesShown().size();
    PromptSeam::queueAnswer(mbrYes);   // 156
    PromptSeam::queueInteraction([&](QWidget *list) {
        // The keep-alive that goes out now is answered 1.5 s late.
        unit.scenario().on(cmdConnKeep).delay(1500);
        ASSERT_TRUE(waitNextKeepAlive());
        QTest::keyClick(list, Qt::Key_Return);
    });
    PromptSeam::queueAnswer(mbrOk);    // 74
    QTest::mouseClick(form->cmdStart, Qt::LeftButton);
    ASSERT_TRUE(testWaitFor([&] { return form->cmdStart->isEnabled() && PromptSeam::pendingAnswers() == 0; }, 5000));

    bool answerDueAtTheList = false;
    bool answeredAtTheList = false;
    bool progressKept = false;
    PromptSeam::queueAnswer(mbrYes);   // 156
    PromptSeam::queueInteraction([&](QWidget *list) {
        answerDueAtTheList = hub->NetMode == NetModeCode::nmChange;
        answeredAtTheList = testWaitFor([&] { return hub->NetMode != NetModeCode::nmChange; }, 5000);
        progressKept = frmDlgProgress::loaded() != nullptr;
        QTest::keyClick(list, Qt::Key_Return);   // 次へ
    });
    PromptSeam::queueAnswer(mbrOk);    // 74
    QTest::mouseClick(form->cmdStart, Qt::LeftButton);
    ASSERT_TRUE(testWaitFor([&] { return form->cmdStart->isEnabled() && PromptSeam::pendingAnswers() == 0; }, 5000));
    EXPECT_TRUE(answerDueAtTheList);
    EXPECT_TRUE(answeredAtTheList);
    EXPECT_TRUE(progressKept);
    EXPECT_EQ(messagesShown().mid(shownBefore), (QList<int>{156, 74, 156, 74}));
    EXPECT_EQ(unit.recorder().count(From::Client, cmdScheduleSendRq), 0);
    EXPECT_EQ(unit.recorder().count(From::Client, cmdSoundDelete), 0);
    EXPECT_FALSE(buildFoldersLeft());
    // The second refusal's mode ends with its own answer, and the screen stays usable.
    EXPECT_TRUE(testWaitFor([&] { return hub->NetMode == NetModeCode::nmNone; }, 5000));
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->cmdStart->isEnabled());
}

// The disk of the private build folder has no room for the files: there is no medium to change,
// so the shortage is told by its cause and the folder; nothing is sent and the screen is back.
TEST_F(FileMakeUnitTest, ABuildFolderWithoutRoomIsToldByItsCauseAndFolder)
{
    FakeDrive temp(tempRoot, DriveKind::Fixed);
    temp.space = DriveSpace{4096, 1 << 20, 4096, 4096, 255};
    DriveTable::useFakeDrives({temp});
    const auto systemDrives = qScopeGuard([] { DriveTable::useSystemDrives(); });
    open();
    form->chkSchedule->click();
    assignAll(1);
    write();

    const PromptSeam::Prompt &told = PromptSeam::shown().back();
    const QString cause = QString::fromLocal8Bit(std::strerror(ENOSPC)) + QStringLiteral(": ");
    EXPECT_TRUE(told.text.startsWith(cause + QDir(tempRoot).absolutePath() + u'/')
                && told.text.endsWith(QStringLiteral("/QVR-X740/")))
        << told.text.toStdString();
    EXPECT_EQ(told.icon, mbiExclamation);
    EXPECT_EQ(unit.recorder().count(From::Client, cmdSoundDelete), 0);
    EXPECT_FALSE(buildFoldersLeft());
    EXPECT_TRUE(form->cmdStart->isEnabled());
}

TEST_F(FileMakeUnitTest, AScheduleRefusedByTheUnitIsToldWithoutReload)
{
    unit.scenario().on(cmdScheduleSendRq).reply(LanResult::resWriteError);
    open();
    const int fileInfoBefore = unit.recorder().count(From::Client, cmdFileInfoRq);
    write();
    EXPECT_EQ(messagesShown().last(), 164);
    EXPECT_EQ(unit.recorder().count(From::Client, cmdFileInfoRq), fileInfoBefore);
    EXPECT_FALSE(buildFoldersLeft());
    EXPECT_TRUE(form->cmdStart->isEnabled());
}

TEST_F(FileMakeUnitTest, AScheduleChunkTheUnitRefusesEndsTheWrite)
{
    padProject();
    unit.scenario().on(cmdScheduleSend).when(isChunk(2)).reply(LanResult::resWriteError);
    open();
    write();
    EXPECT_EQ(messagesShown().last(), 164);
    EXPECT_EQ(chunksSent(cmdScheduleSend), (QList<int>{1, 2}));
    EXPECT_FALSE(buildFoldersLeft());
    EXPECT_TRUE(form->cmdStart->isEnabled());
}

TEST_F(FileMakeUnitTest, ALinkLostInTheMiddleClosesTheScreenAndItsBuildFolder)
{
    unit.scenario().on(cmdSoundSend).when(isChunk(1)).drop();
    open();
    assignAll(1);
    form->chkSchedule->click();
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);   // the link's message
    QTest::mouseClick(form->cmdStart, Qt::LeftButton);
    EXPECT_TRUE(testWaitFor([&] { return form.isNull() || !form->isVisible(); }, 10000));
    EXPECT_TRUE(testWaitFor([&] { return !buildFoldersLeft(); }, 5000));
    EXPECT_EQ(messagesShown().last(), 86);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);   // the write's busy pointer went with the screen
}

// The unit hangs up while a sound for it is being made: the unload takes the build folder, and
// the make stops at its next step without a message of its own (the folder's loss is no failure
// to tell); the screen goes as soon as the click's handler has returned.
TEST_F(FileMakeUnitTest, ALinkLostWhileASoundIsMadeStopsTheMakeWithoutAMessage)
{
    open();
    assignAll(1);
    form->chkSchedule->click();
    const QList<int> before = messagesShown();
    // Inside the make, once a sound file is being written: the unit hangs up, and the make
    // waits there until the session has unloaded the screen.
    QTimer cut;
    bool unloaded = false;
    QObject::connect(&cut, &QTimer::timeout, [&] {
        if (!QDirIterator(tempRoot, {QStringLiteral(".~ONGEN*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories)
                 .hasNext())
            return;
        cut.stop();
        unit.dropConnections();
        unloaded = testWaitFor([&] { return !buildFoldersLeft() && (form.isNull() || form->isHidden()); }, 5000);
    });
    cut.start(0);
    PromptSeam::queueAnswer(mbrYes); // 156
    PromptSeam::queueAnswer(mbrOk);  // 86
    QTest::mouseClick(form->cmdStart, Qt::LeftButton);
    EXPECT_TRUE(unloaded);
    EXPECT_TRUE(testWaitFor([&] { return form.isNull(); }, 5000)) << "the unloaded screen was never destroyed";
    EXPECT_EQ(messagesShown(), before + QList<int>({156, 86}));
    EXPECT_EQ(clientFrames(cmdSoundSendRq), 0);
    EXPECT_FALSE(buildFoldersLeft());
}

// The unit hangs up once the schedule's image is made and before it goes into the schedule file:
// the session unloads the screen under the make, and the image's scratch file goes with it.
TEST_F(FileMakeUnitTest, AScreenUnloadedUnderTheMakeLeavesNoScratchImage)
{
    open();
    const QString scratch = programFile(QStringLiteral("Temp.dat"));
    QTimer cut;
    bool unloaded = false;
    QObject::connect(&cut, &QTimer::timeout, [&] {
        if (!QFile::exists(scratch))
            return;
        cut.stop();
        unit.dropConnections();
        unloaded = testWaitFor([&] { return form.isNull() || form->isHidden(); }, 5000);
    });
    cut.start(0);
    pressWrite({QVariant(mbrOk)}); // 86
    EXPECT_TRUE(unloaded);
    EXPECT_TRUE(testWaitFor([&] { return form.isNull(); }, 5000)) << "the unloaded screen was never destroyed";
    EXPECT_FALSE(QFile::exists(scratch));
    EXPECT_EQ(clientFrames(cmdScheduleSendRq), 0);
}

// A schedule the program cannot read: the session ends the screen while it is still locked
// from its load, and no busy pointer is left over the menu.
TEST_F(FileMakeUnitTest, AScreenClosedByTheSessionAtItsLoadLeavesNoBusyPointer)
{
    unit.state().setSchedule(scheduleFile("SCHL", 2));
    PromptSeam::queueAnswer(mbrOk);   // 85
    form = frmFileMake::openFromMenu(FileMakeProject{QStringLiteral("新規"), QString(), QString(), {}, {}}, mkUnit,
                                     &FileMakeUnitLink::create);
    EXPECT_TRUE(testWaitFor([&] { return form.isNull() || !form->isVisible(); }, 5000));
    EXPECT_EQ(messagesShown(), QList<int>{85});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(FileMakeUnitTest, AChunkThatCannotBeSentEndsTheUploadBeforeTheScreenCloses)
{
    padProject();
    const QByteArray unitSchedule = unit.state().schedule();
    open();
    QObject::connect(&unit.recorder(), &FakeUnitRecorder::recorded, form, [this](const FakeUnitFrame &f) {
        if (f.from == From::Client && f.command == cmdScheduleSend && lanSequenceOf(f.bytes) == 1)
            QFile::remove(link().buildFolder() + QStringLiteral("SCHEDULE.DAT"));
    });
    pressWrite({QVariant(mbrOk)});   // 133: the file is gone
    ASSERT_TRUE(testWaitFor([&] { return form.isNull() && !frmNetLog::loaded()->isLoaded(); }, 10000));
    EXPECT_EQ(messagesShown().last(), 133);
    // The unit, waiting for chunk 2, hears the upload end rather than any other frame.
    const QList<FakeUnitFrame> chunks = unit.recorder().framesOf(From::Client, cmdScheduleSend);
    ASSERT_EQ(chunks.size(), 2);
    EXPECT_EQ(chunks.at(1).bytes.mid(21), bytes({2, 0, LanChunkFlag::cfAbort}));
    EXPECT_TRUE(unit.protocolErrors().isEmpty()) << unit.protocolErrors().join(u'\n').toStdString();
    EXPECT_EQ(unit.state().schedule(), unitSchedule);
    EXPECT_FALSE(buildFoldersLeft());
}

TEST_F(FileMakeUnitTest, CancelDuringTheScheduleAbortsItsStreamAndReloadsWithoutTheModeBack)
{
    padProject();
    // The first acknowledgement waits, so that 中止 is pressed while chunks remain.
    unit.scenario().on(cmdScheduleSend).when(isChunk(1)).delay(300);
    open();
    pressWrite({QVariant(mbrOk)});
    QTRY_VERIFY_WITH_TIMEOUT(clientFrames(cmdScheduleSend) == 1 && frmDlgProgress::loaded(), 5000);
    QTest::mouseClick(frmDlgProgress::loaded()->cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(testWaitFor([&] { return form->isEnabled() && PromptSeam::pendingAnswers() == 0; }, 10000));

    const QList<FakeUnitFrame> chunks = unit.recorder().framesOf(From::Client, cmdScheduleSend);
    ASSERT_EQ(chunks.size(), 2);
    const QByteArray &abort = chunks.at(1).bytes;
    EXPECT_EQ(abort.size(), 24);
    EXPECT_EQ(chunksSent(cmdScheduleSend), (QList<int>{1, 2}));
    EXPECT_EQ(quint8(abort.at(23)), LanResult::resAbort);
    EXPECT_EQ(messagesShown().last(), 81);
    EXPECT_EQ(clientFrames(cmdActModeChange), 0);
    EXPECT_GE(clientFrames(cmdFileInfoRq), 2);   // the reload
    EXPECT_FALSE(buildFoldersLeft());
}

// A write cancelled after a day pattern had the unit switched to standby leaves it there, even
// when the screen closes: only a write that went through brings the automatic broadcast back.
TEST_F(FileMakeUnitTest, AWriteCancelledAfterTheSwitchToStandbyLeavesTheUnitInStandby)
{
    padProject();
    unit.state().setMode(0x11);
    unit.scenario().on(cmdScheduleSend).when(isChunk(1)).delay(300);
    open();
    pressWrite({QVariant(mbrOk)});
    QTRY_VERIFY_WITH_TIMEOUT(clientFrames(cmdScheduleSend) == 1 && frmDlgProgress::loaded(), 5000);
    QTest::mouseClick(frmDlgProgress::loaded()->cmdCancel, Qt::LeftButton);
    ASSERT_TRUE(testWaitFor([&] { return form->isEnabled() && PromptSeam::pendingAnswers() == 0; }, 10000));
    EXPECT_EQ(messagesShown().last(), 81);
    form->close();
    ASSERT_TRUE(testWaitFor([&] { return !hub->isLoaded(); }, 5000));
    const QList<FakeUnitFrame> modes = unit.recorder().framesOf(From::Client, cmdActModeChange);
    ASSERT_EQ(modes.size(), 1);
    EXPECT_EQ(quint8(modes.at(0).bytes.at(21)), 0);
    EXPECT_EQ(unit.state().mode(), 0);
    EXPECT_EQ(clientFrames(LanCommand::cmdDisconnect), 1);
}

TEST_F(FileMakeUnitTest, AScheduleRefusedForADayPatternGoesAfterStandbyAndTheModeComesBack)
{
    open();
    unit.state().setMode(0x11);   // a day pattern on air
    write();
    EXPECT_EQ(messagesShown().last(), 80);
    QList<int> sent;
    for (int c : commandsAfterStart())
        if (c != cmdScheduleSend)
            sent << c;
    // Standby, the request again; the reload switches automatic broadcast back on first and
    // downloads the new schedule.
    EXPECT_EQ(sent.mid(0, 7), (QList<int>{cmdScheduleSendRq, cmdActModeChange, cmdScheduleSendRq, cmdActModeChange,
                                          cmdFileInfoRq, cmdFileInfo, cmdScheduleRecvRq}));
    const QList<FakeUnitFrame> modes = unit.recorder().framesOf(From::Client, cmdActModeChange);
    ASSERT_EQ(modes.size(), 2);
    EXPECT_EQ(quint8(modes.at(0).bytes.at(21)), 0);
    EXPECT_EQ(quint8(modes.at(1).bytes.at(21)), 1);
    EXPECT_EQ(unit.state().mode() & 0x0F, 1);
    EXPECT_TRUE(unit.state().schedule().startsWith("QVR-X740"));
    EXPECT_FALSE(buildFoldersLeft());
}

// The reload after the write cannot switch automatic broadcast back on (a channel the unit has
// no sound for): the unit is still read again, and the write's result shows with the unit's
// new schedule beside it.
TEST_F(FileMakeUnitTest, AReturnToAutomaticBroadcastRefusedAfterTheWriteStillEndsIt)
{
    open();
    unit.state().setMode(0x11);
    unit.scenario().on(cmdActModeChange).after(1).reply(LanResult::resNoSchedule, 3);
    const QString updateBefore = form->lblScheduleUpdate->text();
    write({QVariant(mbrOk), QVariant(mbrOk)}); // 158, 80
    EXPECT_EQ(messagesShown().mid(messagesShown().size() - 2), (QList<int>{158, 80}));
    const UnitScheduleLabels labels = gfnUnitScheduleLabels(QByteArray(21, '\0') + unit.state().fileInfoBody(), false);
    EXPECT_NE(labels.update, updateBefore);
    EXPECT_EQ(form->lblScheduleUpdate->text(), labels.update);
    EXPECT_EQ(form->lblScheduleFile->text(), labels.file);
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(link().netTool->toolbarEnabled());
    EXPECT_FALSE(buildFoldersLeft());
}

// The clerk reads that refusal for a while: the link is kept alive meanwhile, the unit is read
// again only once the message is closed, and then the write's result shows.
TEST_F(FileMakeUnitTest, TheWritesResultFollowsARefusedReturnToAutomaticBroadcastReadForAWhile)
{
    open();
    unit.state().setMode(0x11);
    unit.scenario().on(cmdActModeChange).after(1).reply(LanResult::resNoSchedule, 3);
    pressWrite({});
    int readWhileOpen = -1;
    PromptSeam::queueInteraction([&](QWidget *box) {
        const int fileInfo = clientFrames(cmdFileInfoRq);
        const int answers = unit.recorder().count(From::Unit, cmdConnKeep);
        EXPECT_TRUE(testWaitFor([&] { return unit.recorder().count(From::Unit, cmdConnKeep) >= answers + 3; }, 5000));
        readWhileOpen = clientFrames(cmdFileInfoRq) - fileInfo;
        box->findChild<QPushButton *>(QStringLiteral("cmdResult_1"))->click();
    });
    PromptSeam::queueAnswer(mbrOk); // 80
    EXPECT_TRUE(testWaitFor([&] { return form && form->isEnabled() && PromptSeam::pendingAnswers() == 0; }, 10000));
    EXPECT_EQ(readWhileOpen, 0);
    EXPECT_EQ(messagesShown().mid(messagesShown().size() - 2), (QList<int>{158, 80}));
    const UnitScheduleLabels labels = gfnUnitScheduleLabels(QByteArray(21, '\0') + unit.state().fileInfoBody(), false);
    EXPECT_EQ(form->lblScheduleUpdate->text(), labels.update);
    EXPECT_FALSE(link().mfResultPending);
    EXPECT_TRUE(link().netTool->toolbarEnabled());
}

TEST_F(FileMakeUnitTest, DecliningToStopAManualBroadcastEndsTheWriteAsCancelled)
{
    unit.scenario().on(cmdSoundSendRq).reply(LanResult::resManualOnAir);
    open();
    assignAll(1);
    form->chkSchedule->click();
    const int fileInfoBefore = clientFrames(cmdFileInfoRq);
    write({QVariant(mbrNo), QVariant(mbrOk)});
    EXPECT_EQ(messagesShown().mid(messagesShown().size() - 3), (QList<int>{156, 98, 81}));
    EXPECT_EQ(clientFrames(cmdSoundSend), 0);
    EXPECT_EQ(clientFrames(cmdFileInfoRq), fileInfoBefore + 1);   // the unit's sounds shown afresh
    EXPECT_FALSE(unit.state().hasSound(103));
    EXPECT_EQ(form->sstSource[1]->GetText(9, 3), QStringLiteral("0"));
    EXPECT_FALSE(frmDlgProgress::loaded());
    EXPECT_FALSE(buildFoldersLeft());
    EXPECT_TRUE(form->cmdStart->isEnabled());
}

TEST_F(FileMakeUnitTest, ASoundChunkTheUnitRefusesIsToldAfterTheReload)
{
    unit.scenario().on(cmdSoundSend).when(isChunk(1)).reply(LanResult::resWriteError);
    open();
    assignAll(1);
    form->chkSchedule->click();
    const int fileInfoBefore = clientFrames(cmdFileInfoRq);
    write();
    EXPECT_EQ(messagesShown().last(), 74);
    EXPECT_EQ(clientFrames(cmdFileInfoRq), fileInfoBefore + 1);
    EXPECT_EQ(chunksSent(cmdSoundSend), (QList<int>{1}));
    EXPECT_FALSE(buildFoldersLeft());
    EXPECT_TRUE(form->cmdStart->isEnabled());
}

TEST_F(FileMakeUnitTest, AResultDueWhileAMessageBoxIsOpenIsNotShown)
{
    // The reload's file-information request waits, so that a box is open when it ends.
    unit.scenario().on(cmdFileInfoRq).after(1).delay(300);
    open();
    assignAll(1);
    form->chkSchedule->click();
    const int fileInfoBefore = clientFrames(cmdFileInfoRq);
    pressWrite({});
    QTRY_VERIFY_WITH_TIMEOUT(clientFrames(cmdFileInfoRq) > fileInfoBefore, 10000);
    bool givenBack = false;
    PromptSeam::queueInteraction([&](QWidget *) {
        givenBack = testWaitFor([&] { return form->isEnabled() && !link().mfResultPending; }, 5000);
    });
    gfniShowMsg(88);
    EXPECT_TRUE(givenBack);
    EXPECT_EQ(messagesShown().last(), 88);
    EXPECT_FALSE(messagesShown().contains(80));
    EXPECT_TRUE(unit.state().hasSound(103));
    EXPECT_FALSE(buildFoldersLeft());
}

TEST_F(FileMakeUnitTest, SilenceOnAScheduleChunkEndsTheScreenWithTheTimeOut)
{
    padProject();
    unit.scenario().on(cmdScheduleSend).when(isChunk(2)).silent();
    open();
    hub->tcpSock->setReceiveInterval(300);
    pressWrite({QVariant(mbrOk)});
    EXPECT_TRUE(testWaitFor([&] { return form.isNull() || !form->isVisible(); }, 10000));
    ASSERT_FALSE(PromptSeam::shown().empty());
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("6 : 受信タイムアウトしました。"));
    EXPECT_EQ(chunksSent(cmdScheduleSend), (QList<int>{1, 2}));
    EXPECT_TRUE(testWaitFor([&] { return !buildFoldersLeft(); }, 5000));
}

TEST_F(FileMakeUnitTest, AUnitWithoutAScheduleKeepsTheLabelsAndStillShowsItsSounds)
{
    open();
    const QString name = form->sstSource[0]->GetText(2, 1);
    unit.state().setSchedule(QByteArray());
    unit.state().setSound(16, unitSoundFile(88200, 3000, 0x02));
    {
        // The session copy still on the PC names the chime otherwise: it is not read.
        Database copy(programFile(QStringLiteral("QVR-NET.dat")));
        copy.execute(QStringLiteral("UPDATE tblChime SET fldCommentQVR = 'X'"));
    }
    link().netTool->cmdReload_Click();
    EXPECT_TRUE(testWaitFor([&] { return form->isEnabled() && form->sstSource[0]->GetText(10, 1) == QStringLiteral("3000"); }, 5000));
    EXPECT_EQ(link().mbFileInfoResult, LanResult::resNoSchedule);
    EXPECT_EQ(form->lblScheduleType->text(), QStringLiteral("学校用"));
    EXPECT_EQ(form->lblScheduleVersion->text(), QStringLiteral("1.20"));
    EXPECT_EQ(form->sstSource[0]->GetText(2, 1), name);
    EXPECT_EQ(form->sstSource[0]->GetText(11, 1), QStringLiteral("2"));
    EXPECT_EQ(form->sstSource[0]->GetText(3, 1), QStringLiteral("ＯＰＥＮ"));
}


// The session copy of the unit's schedule kept back at the screen's opening, held by another
// program or refused by a full disk as the usage of its chimes is noted: told once by its cause
// and the file, the screen still opens with the unit's sounds, and each chime stays on its row,
// so a sound assigned to chime 16 goes to chime 16.
TEST_F(FileMakeUnitTest, ASessionCopyTheStorageKeepsBackIsToldOnceAndTheScreenOpensWithTheUnitsSounds)
{
    const QString copy = programFile(QStringLiteral("QVR-NET.dat"));
    const struct {
        const char *name;
        int code;
        DbAccess access;
        QString cause;
    } cases[] = {{"held", SQLITE_BUSY, DbAccess::Open, gfnsHeldFileCause()},
                 {"full", SQLITE_FULL, DbAccess::Write, QString::fromLocal8Bit(std::strerror(ENOSPC))}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setDatabaseFault([&](const QString &file, const QString &, DbAccess access) {
            return file == copy && access == c.access ? c.code : 0;
        });
        const auto noFault = qScopeGuard([] { setDatabaseFault({}); });
        PromptSeam::clear();
        PromptSeam::queueAnswer(mbrOk);
        open();
        ASSERT_TRUE(form);
        const SpreadGrid &chimes = *form->sstSource[0];
        EXPECT_EQ(chimes.MaxRows(), 15);
        EXPECT_EQ(chimes.GetText(1, 1), QStringLiteral("16"));
        EXPECT_EQ(chimes.GetText(10, 1), QStringLiteral("2000"));
        assignAll(0);
        EXPECT_EQ(chimes.GetText(5, 1), QStringLiteral("CHM_16.wav"));
        QStringList told;
        for (const PromptSeam::Prompt &prompt : PromptSeam::shown())
            if (prompt.icon == mbiExclamation)
                told << prompt.text;
        EXPECT_EQ(told, QStringList{c.cause + QStringLiteral(": ") + copy});
        form->close();
        QTRY_VERIFY(form.isNull() || !form->isVisible());
        delete form.data();
    }
}


// The screen asked for again while it is still open (its close held up by a unit slow to let
// the session go) is given back as it stands: its one session goes on, and the unit's frames
// still reach the link that started it.
TEST_F(FileMakeUnitTest, OpeningTheScreenAgainWhileItIsOpenKeepsItsOneSession)
{
    open();
    const FileMakeUnitPart *part = form->unitPart();
    EXPECT_EQ(frmFileMake::openFromMenu(FileMakeProject{QStringLiteral("新規"), QString(), QString(), {}, {}}, mkUnit,
                                        &FileMakeUnitLink::create),
              form.data());
    EXPECT_EQ(form->unitPart(), part);
    unit.state().removeSound(16);
    link().netTool->cmdReload_Click();
    EXPECT_TRUE(testWaitFor([&] { return form->isEnabled() && form->sstSource[0]->GetText(10, 1) == QStringLiteral("0"); }, 5000));
    EXPECT_EQ(unit.recorder().count(From::Client, cmdConnectAuth), 1);
}

} // namespace
