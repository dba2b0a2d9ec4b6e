// The two-way transfer screen's exchanges with the fake unit: sends, receives and deletions,
// their sequences of frames, and what lands on the unit and in the folder.
#include "core/frmDlgProgress.h"
#include "session/mdlNetReceive.h"
#include "tests/session/SendReceiveFixture.h"
#include "tests/support/TestWait.h"

#include <QFile>

using namespace LanCommand;
using namespace LanResult;

namespace {

// It adds nothing to the shared fixture. A test sets up the folder and the unit, calls open(),
// marks rows, then hands transfer() the answers in the order the questions will come.
class NetSendReceiveTest : public SendReceiveFixture {};

TEST_F(NetSendReceiveTest, SendsTheScheduleThenDeletesThenSendsTheSoundsAndReloads)
{
    const QByteArray schedule = writeSchedule();
    const QByteArray chime16 = writeSound(16, 150000);
    const QByteArray chime20 = writeSound(20, 30000);
    const QByteArray message3 = writeSound(103, 250000);
    // The unit starts with chime 16's bytes under number 20, so the later comparison with chime20
    // passes only if the old sound was really replaced.
    unit.state().setSound(20, chime16);
    open();
    form->chkSchedule[0]->setChecked(true);
    mark(form->sstChime[0], 16);
    mark(form->sstChime[0], 20);
    // Message rows count from 1 but their sounds are numbered from 101: row 3 is sound 103, both
    // in the file written above and in the frames below.
    mark(form->sstMessage[0], 3);
    EXPECT_EQ(form->lblSelCntChime->text(), QStringLiteral("2"));
    EXPECT_EQ(form->lblSelCntMessage->text(), QStringLiteral("1"));
    transfer({mbrYes});   // 75

    EXPECT_EQ(messagesShown(), QList<int>{75});
    // Every delete goes out before the first sound. A run of chunk frames stands here as one
    // cmdSoundSend, while the three deletes stay separate; the count further down takes the chunks
    // one by one.
    const QList<int> expected{cmdScheduleSendRq, cmdScheduleSend, cmdSoundDelete, cmdSoundDelete, cmdSoundDelete,
                              cmdSoundSendRq,    cmdSoundSend,    cmdSoundSendRq, cmdSoundSend,   cmdSoundSendRq,
                              cmdSoundSend,      cmdFileInfoRq};   // then the reload downloads the new schedule
    EXPECT_EQ(sentSinceStart().mid(0, expected.size()), expected);
    // The test put a sound on the unit under 20 only, yet 16 and 103 are deleted too: the deletes
    // follow the marks, not what the unit holds.
    EXPECT_EQ(idsSinceStart(cmdSoundDelete), (QList<int>{16, 20, 103}));
    EXPECT_EQ(idsSinceStart(cmdSoundSendRq), (QList<int>{16, 20, 103}));
    // Chunks in the order of sending: 150000 takes two, 30000 one and 250000 three, six frames
    // together.
    EXPECT_EQ(unit.recorder().count(FakeUnitFrame::From::Client, cmdSoundSend), 2 + 1 + 3);
    EXPECT_EQ(unit.state().schedule(), schedule);
    EXPECT_EQ(unit.state().sound(16), chime16);
    EXPECT_EQ(unit.state().sound(20), chime20);
    EXPECT_EQ(unit.state().sound(103), message3);
    EXPECT_TRUE(unit.protocolErrors().isEmpty()) << unit.protocolErrors().join(u'\n').toStdString();
    // Marks and the schedule box are cleared; the unit side shows what it holds now.
    EXPECT_FALSE(form->chkSchedule[0]->isChecked());
    EXPECT_EQ(form->lblSelCnt[0]->text(), QStringLiteral("0"));
    EXPECT_EQ(form->sstMessage[1]->GetText(SoundListCol::Kind, 3), QStringLiteral("1"));
}

TEST_F(NetSendReceiveTest, SoundsAloneStartWithTheirDeletes)
{
    writeSound(16, 30000);
    open();
    mark(form->sstChime[0], 16);
    transfer({mbrYes});
    // The whole list is compared here, not just its beginning, so a stray schedule frame before
    // the delete or after the reload would fail.
    EXPECT_EQ(sentSinceStart(), (QList<int>{cmdSoundDelete, cmdSoundSendRq, cmdSoundSend, cmdFileInfoRq, cmdFileInfo}));
    EXPECT_TRUE(unit.state().hasSound(16));
}

TEST_F(NetSendReceiveTest, ReceivingTheScheduleAloneCopiesTheDownloadWithoutAFrame)
{
    open();
    form->chkSchedule[1]->setChecked(true);
    EXPECT_TRUE(form->optSendReceive[1]->isChecked());
    // The second answer declines the closing question, which is why `loaded` stays empty below
    // although the file has been written.
    transfer({mbrYes, mbrNo});   // 76, 130
    // The unit's schedule was already fetched when the screen opened, so the receive only has to
    // copy it into the folder.
    EXPECT_EQ(sentSinceStart(), QList<int>{});
    EXPECT_EQ(readWholeFile(target("SCHEDULE.DAT")), unit.state().schedule());
    EXPECT_EQ(messagesShown(), (QList<int>{76, 130}));
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_EQ(form->lblScheduleType[0]->text(), QStringLiteral("学校用"));
    EXPECT_FALSE(form->chkSchedule[1]->isChecked());

    // Into the open project's own file: no question; the received file is the project now.
    projectPath = target("SCHEDULE.DAT");
    form->chkSchedule[1]->setChecked(true);
    transfer({mbrYes});   // 129 in place of the closing question
    EXPECT_EQ(messagesShown().mid(2), QList<int>{129});
    EXPECT_EQ(loaded, QStringList{projectPath});
}

TEST_F(NetSendReceiveTest, AReceivedSoundBecomesAWaveOrReplacesTheSoundFile)
{
    const QByteArray sound = writeSound(20, 60000);
    // writeSound served only to make the bytes. Its file is removed, and the same bytes go to the
    // unit as chime 5.
    QFile::remove(target("ONGEN020.DAT"));
    unit.state().setSound(5, sound);
    open();
    const QString staging = programFile(QStringLiteral("TempNET.dat"));
    // The order matters: the first pass leaves the staging file behind, so the second also shows
    // that a direct receive does not keep a leftover one.
    for (bool wave : {true, false}) {
        SCOPED_TRACE(wave);
        form->optSendReceive[1]->setChecked(true);
        form->chkWaveConv->setChecked(wave);
        // Written anew in each pass. Converting must leave this file alone, so the first pass asks
        // 76; receiving directly replaces it, so the second asks 131.
        writeProgramFile(QStringLiteral("pc/ONGEN005.DAT"), "old");
        mark(form->sstChime[1], 5);
        transfer({mbrYes});   // 76 or 131
        // The acknowledgement of the last chunk may reach the unit after the screen is free.
        EXPECT_TRUE(testWaitFor([&] { return sentSinceStart() == QList<int>{cmdSoundRecvRq, cmdSoundRecv}; }, 2000));
        if (wave) {
            gsbSoundFileToWave(staging, programFile(QStringLiteral("expected.wav")));
            EXPECT_EQ(readWholeFile(target("CHM_05.wav")), readWholeFile(programFile(QStringLiteral("expected.wav"))));
            EXPECT_EQ(readWholeFile(staging), sound);
            EXPECT_EQ(readWholeFile(target("ONGEN005.DAT")), QByteArray("old"));
        } else {
            EXPECT_EQ(readWholeFile(target("ONGEN005.DAT")), sound);
            EXPECT_FALSE(QFile::exists(staging));
        }
        // No reload after a receive.
        EXPECT_EQ(unit.recorder().count(FakeUnitFrame::From::Client, cmdFileInfoRq), 1);
    }
}

TEST_F(NetSendReceiveTest, AMissingSoundIsToldAndTheOperatorChoosesToGoOn)
{
    unit.state().setSound(6, writeSound(16, 30000));
    unit.state().setSound(7, writeSound(17, 30000));
    open();
    form->chkWaveConv->setChecked(false);
    mark(form->sstChime[1], 6);
    mark(form->sstChime[1], 7);
    // Removed only after the list was read and the row marked. The screen still believes in chime
    // 6 and learns of the gap from the unit's reply to its request.
    unit.state().removeSound(6);
    transfer({mbrYes, mbrYes});   // 76, go on past chime 6
    ASSERT_GE(PromptSeam::shown().size(), 2u);
    EXPECT_EQ(PromptSeam::shown().at(1).text, QStringLiteral("指定されたチャイム(6)が本体に存在しません。\r\n音声受信を継続しますか？"));
    // Both requests go out: after "yes" the receive moves on to the next mark instead of starting
    // over or ending.
    EXPECT_EQ(idsSinceStart(cmdSoundRecvRq), (QList<int>{6, 7}));
    EXPECT_EQ(readWholeFile(target("ONGEN007.DAT")), unit.state().sound(7));

    // The last one missing ends the receive after its notice, with nothing more said.
    mark(form->sstChime[1], 7);
    // With a single mark there is no sound left to go on to, so the notice takes an OK where the
    // earlier one asked a question.
    unit.state().removeSound(7);
    transfer({mbrYes, mbrOk});   // 131: ONGEN007.DAT is there
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("指定されたチャイム(7)が本体に存在しません。\r\n処理を終了します。"));
    EXPECT_EQ(PromptSeam::shown().size(), 4u);
}

TEST_F(NetSendReceiveTest, DeletingTheMarkedUnitSoundsAsksFirstThenDeletesEachAndReloads)
{
    for (int id : {20, 22, 103, 104})
        unit.state().setSound(id, handSoundFile(441, 441));
    open();
    EXPECT_FALSE(form->cmdDelSound[0]->isEnabled());
    mark(form->sstChime[1], 20);
    mark(form->sstChime[1], 22);
    mark(form->sstMessage[1], 3);
    transfer({mbrNo}, form->cmdDelSound[0]);   // 77
    EXPECT_EQ(sentSinceStart(), QList<int>{});

    // Nothing is marked again after the "no" above: declining must keep the marks, or this run
    // would have no chime to delete.
    transfer({mbrYes}, form->cmdDelSound[0]);
    EXPECT_EQ(messagesShown(), (QList<int>{77, 77}));
    EXPECT_EQ(idsSinceStart(cmdSoundDelete), (QList<int>{20, 22}));   // the chimes only
    EXPECT_TRUE(sentSinceStart().contains(cmdFileInfoRq));
    EXPECT_FALSE(unit.state().hasSound(20));
    EXPECT_TRUE(unit.state().hasSound(103));
    EXPECT_EQ(form->sstChime[1]->GetText(SoundListCol::Kind, 20), QStringLiteral("0"));
    EXPECT_EQ(form->lblSelCnt[3]->text(), QStringLiteral("0"));   // every mark cleared

    // "中止" at the first delete ends the run there, told, and reloads.
    mark(form->sstMessage[1], 3);
    // mark() toggles a row. Marking message 3 a second time works only because the run before
    // cleared its mark, though that run did not delete it.
    mark(form->sstMessage[1], 4);
    // The recorder reports the frame when the unit's side has it, so the cancel comes too late for
    // 103 but ahead of 104. The check for a loaded dialog keeps the click off a null pointer.
    QObject::connect(&unit.recorder(), &FakeUnitRecorder::recorded, form, [](const FakeUnitFrame &f) {
        if (f.from == FakeUnitFrame::From::Client && f.command == cmdSoundDelete && frmDlgProgress::loaded())
            frmDlgProgress::loaded()->cmdCancel->click();
    });
    transfer({mbrYes, mbrOk}, form->cmdDelSound[1]);   // 78, 81
    EXPECT_EQ(messagesShown().mid(2), (QList<int>{78, 81}));
    EXPECT_EQ(idsSinceStart(cmdSoundDelete), QList<int>{103});
    EXPECT_TRUE(unit.state().hasSound(104));
    EXPECT_TRUE(sentSinceStart().contains(cmdFileInfoRq));
}

} // namespace
