// The data-read screen's sounds against the fake unit: reading marked chimes and messages into
// WAV files one after another, sounds the unit no longer holds, the operator's "中止", playing
// a received sound, and deleting sounds and the history on the unit.
#include "tests/session/NetReceiveFixture.h"
#include "tests/support/FakeWavePlayer.h"
#include "tests/support/TestWait.h"

#include <QGroupBox>
#include <QProgressBar>

using namespace LanCommand;
using namespace LanResult;
using From = FakeUnitFrame::From;

namespace {

// Drives the data-read screen against a fake unit and judges it by the frames exchanged, the files
// left behind and the prompts shown. Typically a test sets the unit's state, opens the screen,
// marks rows, clears the recorder so that start-up frames do not count, queues the prompt answers
// and then presses a button. The answers have to be queued before the press, in the order the
// prompts come up. The test then waits for a late frame and for the idle state before it checks
// the outcome. The helpers turn recorded frames into short texts or pick out a single one.
class NetReceiveSoundTest : public NetReceiveFixture {
protected:
    // The client's requests (keep-alives left out) as "command:id" for 0x21/0x25 and the
    // command alone otherwise, acknowledgements as "ack:chunk".
    QStringList requests()
    {
        QStringList list;
        for (const FakeUnitFrame &f : unit.recorder().frames()) {
            // Frames from the unit are skipped as well, so the list is the order in which the
            // screen asked and acknowledged.
            if (f.from != From::Client || f.command == cmdConnKeep)
                continue;
            // Byte 21 holds the sound id in these two requests. The command is written in hex and
            // the id in decimal, so a read of chime 16 gives "21:16".
            if (f.command == cmdSoundRecvRq || f.command == cmdSoundDelete)
                list << QStringLiteral("%1:%2").arg(f.command, 2, 16, QLatin1Char('0')).arg(quint8(f.bytes.at(21)));
            else if (f.command == cmdSoundRecv || f.command == cmdRemoteLogRecv)
                list << QStringLiteral("ack:%1").arg(lanSequenceOf(f.bytes));
            else
                list << QStringLiteral("%1").arg(f.command, 2, 16, QLatin1Char('0'));
        }
        return list;
    }
    // A negative id accepts whatever byte 21 holds, for frames that carry no sound id there. The
    // result is null when no frame matches, so a test waits for the frame or checks the pointer
    // before using it.
    const FakeUnitFrame *firstFrom(From from, quint8 command, int id = -1)
    {
        for (const FakeUnitFrame &f : unit.recorder().frames())
            if (f.from == from && f.command == command && (id < 0 || quint8(f.bytes.at(21)) == id))
                return &f;
        return nullptr;
    }
    // The count runs from the recorder's last clear, not from this call. To wait for a further
    // frame of a command already sent, ask for the present count plus one.
    bool waitSent(quint8 command, int count) { return testWaitFor([&] { return sent(command) >= count; }, 5000); }
    // Presses "中止" of the progress dialog as the unit hands over this frame.
    void cancelAt(From from, quint8 command, int chunk)
    {
        // The click comes while the frame is being recorded, before the screen has answered it, so
        // the cancel shows in the acknowledgement of that same chunk. Chunk 0 matches the command
        // whatever its chunk number. With the form as context the connection ends when the form is
        // destroyed.
        QObject::connect(&unit.recorder(), &FakeUnitRecorder::recorded, form, [from, command, chunk](const FakeUnitFrame &f) {
            if (f.from == from && f.command == command && (chunk == 0 || lanSequenceOf(f.bytes) == chunk)
                && frmDlgProgress::loaded())
                QTest::mouseClick(frmDlgProgress::loaded()->cmdCancel, Qt::LeftButton);
        });
    }
};

TEST_F(NetReceiveSoundTest, MarkedSoundsAreReadOneAfterAnotherThenTheHistory)
{
    const QByteArray chime20 = unitSoundFile(30000, 700, 0x12);
    const QByteArray message5 = unitSoundFile(50000, 1200, 0x04);
    unit.state().setSound(20, chime20);
    // Messages travel under their number plus 100: message 5 is id 105 on the link, but 5 in
    // markMessage, in the prompts and in MSG_05.wav.
    unit.state().setSound(105, message5);
    unit.state().setHistory("one;two;three");
    // With 20000-byte chunks the sound made with 30000 takes two chunks and the one made with
    // 50000 takes three, which gives the acknowledgement counts expected below.
    unit.setChunkSize(20000);
    open();
    markChime(16);
    markChime(20);
    markMessage(5);
    form->chkRemoteLog->setChecked(true);
    EXPECT_EQ(form->lblSelCntChime->text(), QStringLiteral("2"));
    EXPECT_EQ(form->lblSelCntMessage->text(), QStringLiteral("1"));
    unit.recorder().clear();
    PromptSeam::queueAnswer(mbrYes);   // 76
    clickSend();
    // The history's acknowledgement is the last frame of this run, so waiting for it first shows
    // that the read got to its end and did not merely pause between two sounds.
    ASSERT_TRUE(waitSent(cmdRemoteLogRecv, 1));
    ASSERT_TRUE(waitIdle());

    EXPECT_EQ(requests(), (QStringList{"21:16", "ack:1", "ack:2", "ack:3",
                                       "21:20", "ack:1", "ack:2",
                                       "21:105", "ack:1", "ack:2", "ack:3", "31", "ack:1"}));
    for (const FakeUnitFrame &ack : unit.recorder().framesOf(From::Client, cmdSoundRecv)) {
        EXPECT_EQ(ack.bytes.size(), 25);
        // Byte 23 of an acknowledgement is its result; a cancel would put resAbort here.
        EXPECT_EQ(quint8(ack.bytes.at(23)), resOK);
    }
    // 200 ms between a sound's last acknowledgement and the next request; 100 ms before 0x31
    const QList<FakeUnitFrame> acks = unit.recorder().framesOf(From::Client, cmdSoundRecv);
    // The acknowledgements of the three sounds lie in one list: 0 to 2 belong to chime 16, 3 and 4
    // to chime 20, 5 to 7 to message 5. So index 2 is the last of the first sound and index 4 the
    // last of the second. The bounds sit a little under 200 and 100 ms to allow for timer
    // tolerance.
    EXPECT_GE(firstFrom(From::Client, cmdSoundRecvRq, 20)->atMs() - acks.at(2).atMs(), 180);
    EXPECT_GE(firstFrom(From::Client, cmdSoundRecvRq, 105)->atMs() - acks.at(4).atMs(), 180);
    EXPECT_GE(firstFrom(From::Client, cmdRemoteLogRecvRq)->atMs() - acks.last().atMs(), 95);

    EXPECT_EQ(readWholeFile(target("CHM_16.wav")), waveOf(unit.state().sound(16)));
    EXPECT_EQ(readWholeFile(target("CHM_20.wav")), waveOf(chime20));
    EXPECT_EQ(readWholeFile(target("MSG_05.wav")), waveOf(message5));
    EXPECT_EQ(readWholeFile(target("REMOTE.csv")), QByteArray("one;two;three"));
    // A received sound leaves its id in the Header column, which later decides whether it can be
    // played. Chime rows start at id 16, so chime 20 is in row 5; message 5 is in row 5 of the
    // other list. Row 2, chime 17, was not read and stays empty.
    EXPECT_EQ(form->sstSource[0]->GetText(SoundListCol::Header, 1), QStringLiteral("16"));
    EXPECT_EQ(form->sstSource[0]->GetText(SoundListCol::Header, 5), QStringLiteral("20"));
    EXPECT_EQ(form->sstSource[1]->GetText(SoundListCol::Header, 5), QStringLiteral("105"));
    EXPECT_EQ(form->sstSource[0]->GetText(SoundListCol::Header, 2), QString());
    EXPECT_EQ(form->lblSelCntChime->text(), QStringLiteral("0"));
    EXPECT_FALSE(form->chkRemoteLog->isChecked());
    // The confirmation is the sole prompt: a read that succeeds ends without a message.
    EXPECT_EQ(messagesShown(), QList<int>{76});
}

// The link holds the last sound's acknowledgement for the gap after the frame before it, a gap
// shorter than the pause before the history request: the request still follows the
// acknowledgement by the whole pause, counted from when the acknowledgement went out.
TEST_F(NetReceiveSoundTest, TheHistoryRequestWaitsAWholePauseAfterTheLastAcknowledgementWentOut)
{
    unit.state().setHistory("history");
    open();
    // Set after opening, so that the start-up exchange is not slowed by the longer gap.
    frmNetLog::loaded()->tcpSock->setFrameGap(95);
    markChime(16);
    form->chkRemoteLog->setChecked(true);
    unit.recorder().clear();
    PromptSeam::queueAnswer(mbrYes);   // 76
    clickSend();
    ASSERT_TRUE(waitSent(cmdRemoteLogRecv, 1));
    ASSERT_TRUE(waitIdle());

    const FakeUnitFrame *request = firstFrom(From::Client, cmdRemoteLogRecvRq);
    ASSERT_NE(request, nullptr);
    // If the pause ran from the moment the acknowledgement was handed to the link, one held for 95
    // ms would leave about 5 ms of the 100 ms before the request.
    EXPECT_GE(request->atMs() - unit.recorder().framesOf(From::Client, cmdSoundRecv).last().atMs(), 95);
}

TEST_F(NetReceiveSoundTest, ASoundTheUnitNoLongerHoldsIsAskedAbout)
{
    unit.state().setSound(20, unitSoundFile(3000, 100, 0x12));
    unit.state().setSound(105, unitSoundFile(3000, 100, 0x12));
    unit.state().setHistory("history");
    open();
    // The list was filled before the unit lost the sounds.
    unit.state().removeSound(16);
    unit.state().removeSound(105);
    markChime(16);
    markChime(20);
    markMessage(5);
    form->chkRemoteLog->setChecked(true);
    unit.recorder().clear();
    PromptSeam::queueAnswer(mbrYes);   // 76
    PromptSeam::queueAnswer(mbrYes);   // chime 16: go on
    PromptSeam::queueAnswer(mbrOk);    // message 5: the read ends
    clickSend();
    // Sounds 16, 20 and 105 are each asked for, the missing ones too: the screen learns of the
    // loss from the unit's reply.
    ASSERT_TRUE(waitSent(cmdSoundRecvRq, 3));
    ASSERT_TRUE(waitIdle());

    const std::vector<PromptSeam::Prompt> &shown = PromptSeam::shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, QStringLiteral("指定されたチャイム(16)が本体に存在しません。\r\n音声受信を継続しますか？"));
    EXPECT_EQ(shown[1].buttons, mbbYesNo);
    EXPECT_EQ(shown[1].defaultButton, mbdFirst);
    EXPECT_EQ(shown[2].text, QStringLiteral("指定されたメッセージ(5)が本体に存在しません。\r\n処理を終了します。"));
    EXPECT_EQ(shown[2].buttons, mbbOk);
    EXPECT_EQ(shown[2].icon, mbiExclamation);
    // A missing sound has no acknowledgement to count from, so the pause is measured from the
    // unit's refusal.
    EXPECT_GE(firstFrom(From::Client, cmdSoundRecvRq, 20)->atMs() - firstFrom(From::Unit, cmdSoundRecvRq)->atMs(), 180);
    EXPECT_TRUE(QFile::exists(target("CHM_20.wav")));
    EXPECT_FALSE(QFile::exists(target("CHM_16.wav")));
    // Another keep-alive shows the link back at rest, which gives a stray history request time to
    // appear before its absence is checked.
    ASSERT_TRUE(waitNextKeepAlive());
    EXPECT_EQ(sent(cmdRemoteLogRecvRq), 0);   // the ticked history is not read
    EXPECT_FALSE(QFile::exists(target("REMOTE.csv")));

    // No to the question ends the read there, silently.
    markChime(16);
    markChime(20);
    unit.recorder().clear();
    // The overwrite question takes the place of the usual confirmation: three prompts before plus
    // these two make the five counted below.
    PromptSeam::queueAnswer(mbrYes);   // 131: CHM_20.wav is there
    PromptSeam::queueAnswer(mbrNo);
    clickSend();
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(waitNextKeepAlive());
    EXPECT_EQ(requests(), QStringList{"21:16"});
    EXPECT_EQ(PromptSeam::shown().size(), 5u);
}

TEST_F(NetReceiveSoundTest, CancelDuringASoundKeepsWhatCameAndWritesNoWave)
{
    // Chime 16 needs three chunks of 20000 bytes in the first test, so at 10000 there is still
    // data to come after the third.
    unit.setChunkSize(10000);
    open();
    markChime(16);
    unit.recorder().clear();
    cancelAt(From::Unit, cmdSoundRecv, 3);
    PromptSeam::queueAnswer(mbrYes);   // 76
    PromptSeam::queueAnswer(mbrOk);    // 81
    clickSend();
    ASSERT_TRUE(waitSent(cmdSoundRecv, 3));
    ASSERT_TRUE(waitIdle());
    ASSERT_TRUE(waitNextKeepAlive());
    EXPECT_EQ(requests(), (QStringList{"21:16", "ack:1", "ack:2", "ack:3"}));
    const QList<FakeUnitFrame> acks = unit.recorder().framesOf(From::Client, cmdSoundRecv);
    EXPECT_EQ(quint8(acks.at(1).bytes.at(23)), resOK);
    EXPECT_EQ(quint8(acks.at(2).bytes.at(23)), resAbort);
    EXPECT_EQ(unit.recorder().count(From::Unit, cmdSoundRecv), 3);
    // Three chunks of 10000 bytes were gathered, the one that met the cancel included.
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("TempNET.dat"))), unit.state().sound(16).left(30000));
    EXPECT_FALSE(QFile::exists(target("CHM_16.wav")));
    EXPECT_EQ(messagesShown().back(), 81);
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("転送を中断しました。"));
    EXPECT_FALSE(frmDlgProgress::loaded());
    // Without an id in this column the partly read sound does not count as received.
    EXPECT_EQ(form->sstSource[0]->GetText(SoundListCol::Header, 1), QString());
    // The cancelling acknowledgement ended the stream: the session is idle again.
    const int keepAlives = sent(cmdConnKeep);
    EXPECT_TRUE(waitSent(cmdConnKeep, keepAlives + 1));
}

TEST_F(NetReceiveSoundTest, OnlyAReceivedSoundPlaysAndTheOtherListWaits)
{
    // The scope has to exist before the screen opens, so that the screen gets the fake player.
    FakeWavePlayerScope players;
    unit.state().setSound(17, unitSoundFile(3000, 100, 0x12));
    open();
    FakeWavePlayer *player = players.last;
    ASSERT_TRUE(player);
    // A WAV of that name in the folder is not enough.
    write(target("CHM_17.wav"), "RIFF");
    form->sstSource[0]->setCurrentCell(1, 0);
    clickCell(*form->sstSource[0], 2, 3);
    EXPECT_FALSE(form->cmdPlay[0]->isEnabled());

    markChime(16);
    PromptSeam::queueAnswer(mbrYes);   // 76
    clickSend();
    ASSERT_TRUE(waitIdle());
    clickCell(*form->sstSource[0], 1, 3);
    ASSERT_TRUE(form->cmdPlay[0]->isEnabled());
    QTest::mouseClick(form->cmdPlay[0], Qt::LeftButton);
    EXPECT_EQ(player->calls.first(), QStringLiteral("open ") + target("CHM_16.wav"));
    EXPECT_EQ(player->mode(), WavePlayer::ModePlaying);
    EXPECT_FALSE(form->cmdPlay[0]->isEnabled());
    EXPECT_TRUE(form->cmdStop[0]->isEnabled());
    EXPECT_TRUE(form->fraSource[0]->isEnabled());
    EXPECT_FALSE(form->fraSource[1]->isEnabled());
    EXPECT_FALSE(form->cmdSend->isEnabled());

    // The end of the sound, seen by the 250 ms status, returns the screen to idle.
    player->reach(player->lengthMs);
    // The test sends the status signal itself instead of waiting for a timer; the screen reacts to
    // it by closing the player.
    emit player->statusUpdate();
    EXPECT_EQ(player->mode(), WavePlayer::ModeNotOpen);
    EXPECT_TRUE(form->fraSource[1]->isEnabled());
    EXPECT_TRUE(form->cmdSend->isEnabled());
    EXPECT_TRUE(form->cmdPlay[0]->isEnabled());

    // The first lambda starts a play; the second tells whether the screen is idle again, with
    // sending, playing and the other list usable.
    expectPlaybackFailuresTold(
        *player, [&] { QTest::mouseClick(form->cmdPlay[0], Qt::LeftButton); },
        [&] { return form->cmdSend->isEnabled() && form->cmdPlay[0]->isEnabled() && form->fraSource[1]->isEnabled(); });

    // Stop ends a play at once; a moved row refreshes the buttons.
    QTest::mouseClick(form->cmdPlay[0], Qt::LeftButton);
    QTest::mouseClick(form->cmdStop[0], Qt::LeftButton);
    EXPECT_EQ(player->mode(), WavePlayer::ModeNotOpen);
    EXPECT_TRUE(form->cmdSend->isEnabled());
    form->sstSource[0]->setFocus();
    QTest::keyClick(form->sstSource[0], Qt::Key_Down);
    EXPECT_EQ(form->sstSource[0]->ActiveRow(), 2);
    // Row 2 is chime 17, whose WAV exists but was not received, so the button goes off again.
    EXPECT_FALSE(form->cmdPlay[0]->isEnabled());
}

TEST_F(NetReceiveSoundTest, DeletingSoundsStopsAtCancelAndReloads)
{
    for (int id : {17, 18})
        unit.state().setSound(id, unitSoundFile(3000, 100, 0x12));
    open();
    for (int channel : {16, 17, 18})
        markChime(channel);

    // Declining sends nothing.
    unit.recorder().clear();
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(form->cmdDelSound[0], Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("選択したチャイムを本体から削除します。"));
    EXPECT_EQ(sent(cmdSoundDelete), 0);

    PromptSeam::queueAnswer(mbrYes);   // 77
    PromptSeam::queueAnswer(mbrOk);    // 81
    QTest::mouseClick(form->cmdDelSound[0], Qt::LeftButton);
    ASSERT_TRUE(frmDlgProgress::loaded());
    EXPECT_EQ(frmDlgProgress::loaded()->windowTitle(), QStringLiteral("音声ファイル削除"));
    EXPECT_EQ(frmDlgProgress::loaded()->pgbWorking->maximum(), 3);
    // The delete of chime 16 is already on its way when the cancel comes, so that sound still
    // goes, while 17 and 18 are kept.
    QTest::mouseClick(frmDlgProgress::loaded()->cmdCancel, Qt::LeftButton);
    ASSERT_TRUE(waitSent(cmdFileInfoRq, 1));
    ASSERT_TRUE(waitIdle());
    // The reload, 0xa1 and 0xa2, follows a cancelled delete too, since the unit's contents may
    // have changed by then.
    EXPECT_EQ(requests(), (QStringList{"25:16", "a1", "a2"}));
    EXPECT_EQ(messagesShown().back(), 81);
    EXPECT_FALSE(unit.state().hasSound(16));
    EXPECT_TRUE(unit.state().hasSound(17));
    // the reload refilled the list from the unit
    EXPECT_EQ(form->sstSource[0]->GetText(SoundListCol::Kind, 1), QStringLiteral("0"));
    EXPECT_EQ(form->lblSelCntChime->text(), QStringLiteral("0"));

    // Without cancel every marked sound goes, one after another.
    markChime(17);
    markChime(18);
    unit.recorder().clear();
    PromptSeam::queueAnswer(mbrYes);   // 77
    QTest::mouseClick(form->cmdDelSound[0], Qt::LeftButton);
    ASSERT_TRUE(waitSent(cmdFileInfoRq, 1));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(requests(), (QStringList{"25:17", "25:18", "a1", "a2"}));
    EXPECT_FALSE(unit.state().hasSound(18));
    EXPECT_FALSE(frmDlgProgress::loaded());
}

TEST_F(NetReceiveSoundTest, DeletingTheHistoryDuringARemoteBroadcastIsRefused)
{
    unit.state().setHistory("history");
    unit.state().setMode(49);
    open();
    unit.recorder().clear();
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);   // 155
    QTest::mouseClick(form->cmdDeleteLog, Qt::LeftButton);
    ASSERT_TRUE(waitIdle());
    const std::vector<PromptSeam::Prompt> &shown = PromptSeam::shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("本体のリモート放送履歴を消去します。\r\nよろしいですか？"));
    EXPECT_EQ(shown[0].defaultButton, mbdSecond);
    EXPECT_EQ(shown[1].number, 155);
    // The delete request does go out: the refusal comes from the unit, and the screen turns it
    // into message 155.
    EXPECT_EQ(requests(), QStringList{"35"});
    EXPECT_EQ(unit.state().history(), QByteArray("history"));

    // Once the broadcast is over the history goes, without a message.
    unit.state().setMode(1);
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(form->cmdDeleteLog, Qt::LeftButton);
    // The recorder was not cleared, so the refused request still counts and the second attempt
    // makes two.
    ASSERT_TRUE(waitSent(cmdRemoteLogDelete, 2));
    ASSERT_TRUE(waitIdle());
    // The request is recorded before its effect is certain, so the emptied history is waited for
    // separately.
    EXPECT_TRUE(testWaitFor([&] { return unit.state().history().isEmpty(); }, 5000));
    EXPECT_EQ(PromptSeam::shown().size(), 3u);
}

} // namespace
