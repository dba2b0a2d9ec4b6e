// The data-read screen when things go wrong: the unit hangs up or falls silent in the middle of
// a stream, refuses a request on air, a received file cannot be written, or the start-up's
// download is cut. Nothing in the folder is ever half-written, and the operator is told.
#include "tests/session/NetReceiveFixture.h"

#include "core/frmDlgConnecting.h"
#include "tests/support/RefusedAnswer.h"
#include "tests/support/TestWait.h"

#include <QApplication>
#include <QDirIterator>

using namespace LanCommand;
using namespace LanResult;
using From = FakeUnitFrame::From;

namespace {

class NetReceiveFaultTest : public NetReceiveFixture {
protected:
    // Every file of the folder with its content.
    QMap<QString, QByteArray> folderFiles() const
    {
        QMap<QString, QByteArray> files;
        for (QDirIterator it(folder, QDir::Files); it.hasNext();) {
            const QString path = it.next();
            files.insert(QFileInfo(path).fileName(), readWholeFile(path));
        }
        return files;
    }
    bool waitClosed() { return testWaitFor([&] { return !frmNetReceive::loaded() && !hub->isLoaded(); }, 5000); }
    bool waitSent(quint8 command, int count) { return testWaitFor([&] { return sent(command) >= count; }, 5000); }
    QList<quint8> acknowledgements(quint8 command)
    {
        QList<quint8> results;
        for (const FakeUnitFrame &f : unit.recorder().framesOf(From::Client, command))
            results << quint8(f.bytes.at(23));
        return results;
    }
};

TEST_F(NetReceiveFaultTest, TheUnitHangingUpInASoundLeavesTheFolderAsItWas)
{
    unit.setChunkSize(10000);
    write(target("CHM_16.wav"), "old wave");
    write(target("SCHEDULE.DAT"), "old schedule");
    open();
    const QMap<QString, QByteArray> before = folderFiles();
    markChime(16);
    unit.scenario().on(cmdSoundRecv).when(isChunk(2)).drop();
    PromptSeam::queueAnswer(mbrYes);   // 131
    PromptSeam::queueAnswer(mbrOk);    // 86
    clickSend();
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(messagesShown().back(), 86);
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("本体から通信が切断されました。"));
    EXPECT_EQ(folderFiles(), before);
    EXPECT_FALSE(frmDlgProgress::loaded());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);   // the lock's busy pointer went with the screen
}

TEST_F(NetReceiveFaultTest, ASilentUnitInTheHistoryTimesOutAndKeepsTheOldFile)
{
    unit.state().setHistory("new history, long enough for three chunks");
    write(target("REMOTE.csv"), "previous");
    open();
    unit.setChunkSize(16);
    hub->tcpSock->setReceiveInterval(300);
    form->chkRemoteLog->setChecked(true);
    unit.scenario().on(cmdRemoteLogRecv).when(isChunk(2)).silent();
    PromptSeam::queueAnswer(mbrYes);   // 131
    PromptSeam::queueAnswer(mbrOk);    // the time-out
    clickSend();
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("6 : 受信タイムアウトしました。"));
    EXPECT_TRUE(testWaitFor([&] { return unit.openConnections() == 0; }, 5000));
    EXPECT_EQ(readWholeFile(target("REMOTE.csv")), QByteArray("previous"));
}

// The day broadcast gives way for the read, and the automatic broadcast comes back as soon as
// the read ends, not only when the screen closes.
TEST_F(NetReceiveFaultTest, ADayBroadcastOnAirIsSwitchedToStandbyForTheReadAndBackWhenItEnds)
{
    unit.state().setMode(17);
    open();
    markChime(16);
    unit.recorder().clear();
    PromptSeam::queueAnswer(mbrYes);   // 76
    clickSend();
    ASSERT_TRUE(waitSent(cmdSoundRecv, 1));
    ASSERT_TRUE(waitIdle());
    QList<int> modes;
    for (const FakeUnitFrame &f : unit.recorder().framesOf(From::Client, cmdActModeChange))
        modes << quint8(f.bytes.at(21));
    EXPECT_EQ(modes, (QList<int>{0, 1}));
    EXPECT_EQ(unit.state().mode() & 0x0F, 1);
    EXPECT_EQ(sent(cmdSoundRecvRq), 2);
    EXPECT_EQ(readWholeFile(target("CHM_16.wav")), waveOf(unit.state().sound(16)));
    EXPECT_EQ(messagesShown(), QList<int>{76});
    EXPECT_FALSE(frmDlgConnecting::loaded() && frmDlgConnecting::loaded()->isVisible());
    // Nothing more at the close.
    closeScreen();
    EXPECT_EQ(sent(cmdActModeChange), 2);
    EXPECT_EQ(sent(LanCommand::cmdDisconnect), 1);
}

// At the link's own pace the unit's next chunk comes within the gap after an acknowledgement,
// so the last chunk's acknowledgement still waits for the gap when the read ends: the switch
// back to automatic broadcast goes after it, whether the read ends on a sound or the history.
TEST_F(NetReceiveFaultTest, TheSwitchBackFollowsTheLastChunksAcknowledgementAtTheLinksPace)
{
    hub->tcpSock->setFrameGap(QVRTcpipSocket::FrameGapMs);
    unit.state().setHistory("remote broadcast history");
    open();
    unit.setChunkSize(16384);   // chime 16 in three chunks, the history in one
    for (const bool history : {false, true}) {
        SCOPED_TRACE(history ? "history" : "sound");
        unit.state().setMode(17);
        QFile::remove(target("CHM_16.wav"));
        markChime(16);
        form->chkRemoteLog->setChecked(history);
        unit.recorder().clear();
        PromptSeam::queueAnswer(mbrYes);   // 76
        clickSend();
        ASSERT_TRUE(testWaitFor([&] { return sent(cmdActModeChange) == 2 && form->cmdSend->isEnabled(); }, 5000));
        EXPECT_TRUE(unit.protocolErrors().isEmpty()) << unit.protocolErrors().join('\n').toStdString();
        QList<quint8> commands = clientCommands();
        commands.removeAll(cmdConnKeep);
        const QList<quint8> tail = history ? QList<quint8>{cmdSoundRecv, cmdRemoteLogRecvRq, cmdRemoteLogRecv, cmdActModeChange}
                                           : QList<quint8>{cmdSoundRecv, cmdSoundRecv, cmdSoundRecv, cmdActModeChange};
        EXPECT_EQ(commands.mid(commands.size() - tail.size()), tail);
        const quint8 stream = history ? cmdRemoteLogRecv : cmdSoundRecv;
        EXPECT_EQ(lanSequenceOf(fromClient(stream).last().bytes), history ? 1 : 3);
        EXPECT_EQ(quint8(fromClient(cmdActModeChange).last().bytes.at(21)), 1);
        EXPECT_EQ(unit.state().mode() & 0x0F, 1);
        EXPECT_EQ(readWholeFile(target("CHM_16.wav")), waveOf(unit.state().sound(16)));
    }
    EXPECT_EQ(readWholeFile(target("REMOTE.csv")), QByteArray("remote broadcast history"));
}

TEST_F(NetReceiveFaultTest, ARefusedSwitchToStandbyEndsTheReadVisibly)
{
    unit.state().setMode(17);
    open();
    markChime(16);
    unit.scenario().on(cmdActModeChange).reply(resRemoteOnAir);
    PromptSeam::queueAnswer(mbrYes);   // 76
    PromptSeam::queueAnswer(mbrOk);    // the hub's refusal
    PromptSeam::queueAnswer(mbrOk);    // 81
    clickSend();
    ASSERT_TRUE(testWaitFor([&] { return PromptSeam::pendingAnswers() == 0; }, 5000));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(messagesShown(), (QList<int>{76, 136, 81}));
    EXPECT_FALSE(frmDlgProgress::loaded());
    EXPECT_FALSE(QFile::exists(target("CHM_16.wav")));
    EXPECT_EQ(form->lblSelCntChime->text(), QStringLiteral("0"));
}

TEST_F(NetReceiveFaultTest, ADeletionDuringAManualBroadcastThatIsNotStoppedEndsAndReloads)
{
    unit.state().setSound(17, unitSoundFile(3000, 100, 0x12));
    unit.state().setMode(33);
    open();
    markChime(16);
    markChime(17);
    unit.recorder().clear();
    PromptSeam::queueAnswer(mbrYes);   // 77
    PromptSeam::queueAnswer(mbrNo);    // 98: do not stop the broadcast
    PromptSeam::queueAnswer(mbrOk);    // 81
    QTest::mouseClick(form->cmdDelSound[0], Qt::LeftButton);
    ASSERT_TRUE(waitSent(cmdFileInfoRq, 1));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(messagesShown(), (QList<int>{77, 98, 81}));
    EXPECT_FALSE(frmDlgProgress::loaded());
    EXPECT_EQ(sent(cmdSoundDelete), 1);
    EXPECT_TRUE(unit.state().hasSound(16));
    EXPECT_TRUE(unit.state().hasSound(17));
}

// A day broadcast on air refuses the deletion; the session switches the unit to standby, sends
// the held request again, and after the deletion tries to switch back.
TEST_F(NetReceiveFaultTest, AfterADeletionARefusedReturnToAutomaticBroadcastStillReloads)
{
    unit.state().setMode(17);
    open();
    markChime(16);
    // The switch to standby passes; the way back to automatic broadcast is refused.
    unit.scenario().on(cmdActModeChange).after(1).reply(resNoSchedule, 3);
    unit.recorder().clear();
    PromptSeam::queueAnswer(mbrYes);   // 77
    PromptSeam::queueAnswer(mbrOk);    // 158
    QTest::mouseClick(form->cmdDelSound[0], Qt::LeftButton);
    ASSERT_TRUE(waitSent(cmdFileInfoRq, 1));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(messagesShown(), (QList<int>{77, 158}));
    QStringList order;
    for (const quint8 c : clientCommands())
        if (c != cmdConnKeep)
            order << QString::number(c, 16);
    EXPECT_EQ(order, (QStringList{"25", "ab", "25", "ab", "a1", "a2"}));
    EXPECT_FALSE(unit.state().hasSound(16));
    EXPECT_EQ(form->sstSource[0]->GetText(SoundListCol::Kind, 1), QStringLiteral("0"));
}

TEST_F(NetReceiveFaultTest, AWaveThatCannotBeWrittenEndsTheReadAndKeepsTheOldFile)
{
    unit.setChunkSize(20000);
    write(target("CHM_16.wav"), "old wave");
    open();
    markChime(16);
    gsbSetStoreFault([](const QString &path) { return path.endsWith(QLatin1String("CHM_16.wav")) ? 70 : 0; });
    PromptSeam::queueAnswer(mbrYes);   // 131
    PromptSeam::queueAnswer(mbrOk);    // the error
    PromptSeam::queueAnswer(mbrOk);    // 81
    clickSend();
    ASSERT_TRUE(waitSent(cmdSoundRecv, 3));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(acknowledgements(cmdSoundRecv), (QList<quint8>{resOK, resOK, resAbort}));
    const std::vector<PromptSeam::Prompt> &shown = PromptSeam::shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[1].text.contains(QLatin1String("CHM_16.wav"))) << shown[1].text.toStdString();
    EXPECT_EQ(shown[1].icon, mbiCritical);
    EXPECT_EQ(shown[2].number, 81);
    EXPECT_EQ(readWholeFile(target("CHM_16.wav")), QByteArray("old wave"));
    EXPECT_EQ(form->sstSource[0]->GetText(SoundListCol::Header, 1), QString());
}

TEST_F(NetReceiveFaultTest, AHistoryThatCannotBeStoredEndsTheReadAndKeepsTheOldFile)
{
    unit.state().setHistory("new history, long enough for three chunks");
    write(target("REMOTE.csv"), "previous");
    open();
    unit.setChunkSize(16);
    form->chkRemoteLog->setChecked(true);
    // The file passes the check before the read, then cannot be replaced.
    QObject::connect(&unit.recorder(), &FakeUnitRecorder::recorded, form, [](const FakeUnitFrame &f) {
        if (f.from == From::Unit && f.command == cmdRemoteLogRecv)
            gsbSetStoreFault([](const QString &path) { return path.endsWith(QLatin1String("REMOTE.csv")) ? 70 : 0; });
    });
    PromptSeam::queueAnswer(mbrYes);   // 131
    PromptSeam::queueAnswer(mbrOk);    // the error
    PromptSeam::queueAnswer(mbrOk);    // 81
    clickSend();
    ASSERT_TRUE(waitSent(cmdRemoteLogRecv, 3));
    ASSERT_TRUE(waitIdle());
    EXPECT_EQ(acknowledgements(cmdRemoteLogRecv), (QList<quint8>{resOK, resOK, resAbort}));
    const std::vector<PromptSeam::Prompt> &shown = PromptSeam::shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[1].text.endsWith(QLatin1String("(70)"))) << shown[1].text.toStdString();
    EXPECT_EQ(shown[1].icon, mbiCritical);
    EXPECT_EQ(shown[2].number, 81);
    EXPECT_EQ(readWholeFile(target("REMOTE.csv")), QByteArray("previous"));
}

TEST_F(NetReceiveFaultTest, AReadCopiesOnlyAWholeDownload)
{
    unit.setChunkSize(30000);
    const QByteArray scheduleA = unit.state().schedule();
    QByteArray scheduleB = scheduleA;
    scheduleB[24 + 6] = 0x01;   // another second in the stamp: a changed schedule
    open();
    form->chkSchedule->setChecked(true);
    PromptSeam::queueAnswer(mbrYes);   // 76
    PromptSeam::queueAnswer(mbrNo);    // 130
    clickSend();
    ASSERT_EQ(readWholeFile(target("SCHEDULE.DAT")), scheduleA);
    closeScreen();

    // The unit hangs up in the middle of the new schedule's download.
    unit.state().setSchedule(scheduleB);
    unit.scenario().on(cmdScheduleRecv).when(isChunk(2)).drop();
    PromptSeam::queueAnswer(mbrOk);    // 86
    frmNetReceive::openFromMenu({});
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(messagesShown().back(), 86);
    EXPECT_EQ(readWholeFile(target("SCHEDULE.DAT")), scheduleA);

    // The next session fetches the whole new file, and that is what the read copies.
    open();
    form->chkSchedule->setChecked(true);
    PromptSeam::queueAnswer(mbrYes);   // 131
    PromptSeam::queueAnswer(mbrNo);    // 130
    clickSend();
    EXPECT_EQ(readWholeFile(target("SCHEDULE.DAT")), scheduleB);
}

// A file the read puts into the folder, and how the clerk chooses it.
struct RefusedFile {
    const char *name;
    int question;    // the closing question: 129 for the open project, else 131
    quint8 stream;   // the unit's stream that was under way, acknowledged with 0xF1; 0 for none
};

void PrintTo(const RefusedFile &file, std::ostream *out) { *out << file.name; }

class NetReceiveRefusedTest : public NetReceiveFaultTest, public testing::WithParamInterface<RefusedFile> {};

// A shared folder holding another account's file, which the clerk's account may not replace:
// the checks pass, and the write of that file is refused. The read ends there with a box naming
// the file and the cause (and "転送を中断しました。" for a stream under way); the old file stays
// whole, nothing else is left in the folder, and the project stays as it was.
TEST_P(NetReceiveRefusedTest, AFileTheFolderRefusesEndsTheReadAndStaysWhole)
{
    const RefusedFile &c = GetParam();
    const QString refused = target(c.name);
    write(refused, "theirs");
    projectPath = target("SCHEDULE.DAT");
    unit.state().setHistory("the unit's history");
    open();
    const QString name = QString::fromLatin1(c.name);
    if (name == QLatin1String("SCHEDULE.DAT"))
        form->chkSchedule->setChecked(true);
    else if (name == QLatin1String("CHM_16.wav"))
        markChime(16);
    else
        form->chkRemoteLog->setChecked(true);
    queueAnswerOnceRefused(mbrYes, folder, {name});
    PromptSeam::queueAnswer(mbrOk);       // the box naming the cause
    if (c.stream)
        PromptSeam::queueAnswer(mbrOk);   // 81
    clickSend();
    ASSERT_TRUE(testWaitFor([&] { return PromptSeam::pendingAnswers() == 0; }, 5000));
    ASSERT_TRUE(waitIdle());

    expectRefusalTold(c.question, refused, c.stream != 0);
    if (c.stream) {
        EXPECT_TRUE(testWaitFor([&] { return !acknowledgements(c.stream).isEmpty(); }, 2000));
        EXPECT_EQ(acknowledgements(c.stream).last(), resAbort);
    }
    EXPECT_EQ(folderFiles(), (QMap<QString, QByteArray>{{name, "theirs"}}));
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_EQ(frmDlgProgress::loaded(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EachFileOfARead, NetReceiveRefusedTest,
                         testing::Values(RefusedFile{"SCHEDULE.DAT", 129, 0},
                                         RefusedFile{"CHM_16.wav", 131, cmdSoundRecv},
                                         RefusedFile{"REMOTE.csv", 131, cmdRemoteLogRecv}));

} // namespace
