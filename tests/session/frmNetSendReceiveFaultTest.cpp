// The two-way transfer screen when the unit refuses, falls silent or hangs up, when the
// operator presses "中止", and when a broadcast on the air stands in the way.
#include "core/frmDlgProgress.h"
#include "core/QvrError.h"
#include "core/mdlFile.h"
#include "session/mdlNetReceive.h"
#include "session/mdlTransferScreen.h"
#include "tests/session/SendReceiveFixture.h"
#include "tests/support/RefusedAnswer.h"
#include "tests/support/TestWait.h"
#include "tests/support/ReceiveWaitAtFault.h"

#include <QApplication>
#include <QFile>
#include <algorithm>

using namespace LanCommand;
using namespace LanResult;

namespace {

constexpr int kThreeChunks = 307200;

class NetSendReceiveFaultTest : public SendReceiveFixture {
protected:
    // A send of a schedule of three chunks, with the answers queued.
    void sendSchedule(const QList<QVariant> &answers)
    {
        writeProgramFile(QStringLiteral("pc/SCHEDULE.DAT"), handScheduleFile(kThreeChunks));
        open();
        form->chkSchedule[0]->setChecked(true);
        transfer(answers);
    }
    // Presses "中止" of the progress dialog once the client has sent this frame.
    void cancelAt(quint8 command, int chunk)
    {
        QObject::connect(&unit.recorder(), &FakeUnitRecorder::recorded, form, [command, chunk](const FakeUnitFrame &f) {
            if (f.from == FakeUnitFrame::From::Client && f.command == command
                && (chunk == 0 || lanSequenceOf(f.bytes) == chunk) && frmDlgProgress::loaded())
                frmDlgProgress::loaded()->cmdCancel->click();
        });
    }
    int sentOf(quint8 command) const { return int(idsSinceStart(command).size()); }
    // Waits until the screen has closed and the hub is gone.
    bool closed() { return testWaitFor([&] { return form.isNull() && !frmNetLog::loaded()->isLoaded(); }, 5000); }
};

TEST_F(NetSendReceiveFaultTest, ARefusedOrFailedScheduleIsToldAndTheUnitReloaded)
{
    unit.scenario().on(cmdScheduleSendRq).reply(resWriteError);
    sendSchedule({mbrYes, mbrOk});
    EXPECT_EQ(messagesShown(), (QList<int>{75, 164}));
    EXPECT_EQ(sentSinceStart(), (QList<int>{cmdScheduleSendRq, cmdFileInfoRq, cmdFileInfo}));

    // A chunk acknowledged with a failure is no success: no further chunk goes.
    unit.scenario().on(cmdScheduleSend).when(isChunk(2)).reply(resWriteError);
    form->chkSchedule[0]->setChecked(true);
    transfer({mbrYes, mbrOk});
    EXPECT_EQ(messagesShown().mid(2), (QList<int>{75, 164}));
    EXPECT_EQ(sentSinceStart(false), (QList<int>{cmdScheduleSendRq, cmdScheduleSend, cmdScheduleSend, cmdFileInfoRq, cmdFileInfo}));
    EXPECT_NE(unit.state().schedule().size(), kThreeChunks);
}

TEST_F(NetSendReceiveFaultTest, ASoundChunkTheUnitHasNoRoomForIsToldAsFullMemory)
{
    unit.scenario().on(cmdSoundSend).when(isChunk(2)).reply(resWriteError);
    writeProgramFile(QStringLiteral("pc/ONGEN016.DAT"), handSoundFile(200000, 200000));
    open();
    mark(form->sstChime[0], 16);
    transfer({mbrYes, mbrOk});
    EXPECT_EQ(messagesShown(), (QList<int>{75, 74}));
    EXPECT_TRUE(sentSinceStart().contains(cmdFileInfoRq));   // reloaded
}

TEST_F(NetSendReceiveFaultTest, CancellingTheScheduleStreamSendsTheAbortFrameWhateverTheUnitAnswers)
{
    writeProgramFile(QStringLiteral("pc/SCHEDULE.DAT"), handScheduleFile(kThreeChunks));
    open();
    for (quint8 abortAnswer : {quint8(resAbort), quint8(resOK)}) {
        SCOPED_TRACE(abortAnswer);
        unit.setAbortAnswer(abortAnswer);
        cancelAt(cmdScheduleSend, 2);
        form->chkSchedule[0]->setChecked(true);
        transfer({mbrYes, mbrOk});
        EXPECT_EQ(messagesShown().back(), 81);
        const QList<FakeUnitFrame> chunks = unit.recorder().framesOf(FakeUnitFrame::From::Client, cmdScheduleSend);
        ASSERT_GE(chunks.size(), 3);
        EXPECT_EQ(chunks.last().bytes.size(), 24);
        EXPECT_EQ(chunks.last().bytes.mid(21, 3), bytes({3, 0, 0xF1}));
        EXPECT_TRUE(sentSinceStart().contains(cmdFileInfoRq));   // reloaded
        QObject::disconnect(&unit.recorder(), &FakeUnitRecorder::recorded, form, nullptr);
    }
}

TEST_F(NetSendReceiveFaultTest, CancellingDuringTheDeletesStillStartsTheFirstSoundThenAborts)
{
    writeProgramFile(QStringLiteral("pc/ONGEN016.DAT"), handSoundFile(250000, 250000));
    writeProgramFile(QStringLiteral("pc/ONGEN017.DAT"), handSoundFile(1000, 1000));
    open();
    mark(form->sstChime[0], 16);
    mark(form->sstChime[0], 17);
    cancelAt(cmdSoundDelete, 0);
    transfer({mbrYes, mbrOk});
    EXPECT_EQ(messagesShown(), (QList<int>{75, 81}));
    EXPECT_EQ(idsSinceStart(cmdSoundDelete), QList<int>{16});
    EXPECT_EQ(idsSinceStart(cmdSoundSendRq), QList<int>{16});
    const QList<FakeUnitFrame> chunks = unit.recorder().framesOf(FakeUnitFrame::From::Client, cmdSoundSend);
    ASSERT_EQ(chunks.size(), 2);
    EXPECT_EQ(chunks.last().bytes.mid(21, 3), bytes({2, 0, 0xF1}));
    EXPECT_TRUE(sentSinceStart().contains(cmdFileInfoRq));   // reloaded
    EXPECT_FALSE(unit.state().hasSound(16));
}

// A delete the unit keeps back is waited for while the link is kept alive; "中止" ends that wait:
// the run ends as cancelled and the unit is read again, and the next delete is answered.
TEST_F(NetSendReceiveFaultTest, CancelEndsTheWaitForADeleteTheUnitNeverAnswers)
{
    for (int id : {5, 7})
        unit.state().setSound(id, handSoundFile(441, 441));
    unit.scenario().on(cmdSoundDelete).silent();
    open();
    receiveWaitShortAtFault(unit, hub->tcpSock, 100);
    mark(form->sstChime[1], 5);
    mark(form->sstChime[1], 7);
    // "中止" once the link has been kept alive past the wait.
    bool deleteSent = false;
    QObject::connect(&unit.recorder(), &FakeUnitRecorder::recorded, form, [&deleteSent](const FakeUnitFrame &f) {
        if (f.from != FakeUnitFrame::From::Client)
            return;
        deleteSent = deleteSent || f.command == cmdSoundDelete;
        if (deleteSent && f.command == cmdConnKeep && frmDlgProgress::loaded())
            frmDlgProgress::loaded()->cmdCancel->click();
    });
    transfer({mbrYes, mbrOk}, form->cmdDelSound[0]);   // 77, 81
    EXPECT_EQ(messagesShown(), (QList<int>{77, 81}));
    EXPECT_EQ(idsSinceStart(cmdSoundDelete), QList<int>{5});
    EXPECT_TRUE(sentSinceStart().contains(cmdFileInfoRq));   // reloaded
    ASSERT_FALSE(frmDlgProgress::loaded());

    deleteSent = false;
    mark(form->sstChime[1], 7);
    transfer({mbrYes}, form->cmdDelSound[0]);
    EXPECT_EQ(idsSinceStart(cmdSoundDelete), QList<int>{7});
    EXPECT_FALSE(unit.state().hasSound(7));
    EXPECT_TRUE(hub->isLoaded());
}

TEST_F(NetSendReceiveFaultTest, ASilentUnitEndsTheSessionAndLeavesTheFolderAlone)
{
    unit.scenario().on(cmdScheduleSend).when(isChunk(2)).silent();
    const QByteArray file = handScheduleFile(kThreeChunks);
    writeProgramFile(QStringLiteral("pc/SCHEDULE.DAT"), file);
    open();
    hub->tcpSock->setReceiveInterval(200);
    form->chkSchedule[0]->setChecked(true);
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    ASSERT_TRUE(closed());
    const std::vector<PromptSeam::Prompt> &shown = PromptSeam::shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const PromptSeam::Prompt &p) {
        return p.text == QStringLiteral("6 : 受信タイムアウトしました。");
    }));
    EXPECT_EQ(readWholeFile(target("SCHEDULE.DAT")), file);
}

TEST_F(NetSendReceiveFaultTest, AHangUpDuringASoundIsToldAndTheScreenCloses)
{
    unit.scenario().on(cmdSoundSend).when(isChunk(2)).drop();
    writeProgramFile(QStringLiteral("pc/ONGEN016.DAT"), handSoundFile(250000, 250000));
    unit.state().setSound(16, handSoundFile(1000, 1000));
    open();
    mark(form->sstChime[0], 16);
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    ASSERT_TRUE(closed());
    EXPECT_EQ(messagesShown().back(), 86);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);   // the lock's busy pointer went with the screen
    EXPECT_EQ(readWholeFile(target("ONGEN016.DAT")), handSoundFile(250000, 250000));
    // The unit's old sound was deleted before the new one went.
    EXPECT_FALSE(unit.state().hasSound(16));
}

TEST_F(NetSendReceiveFaultTest, AHangUpDuringAReceiveLeavesTheOldSoundFile)
{
    unit.scenario().on(cmdSoundRecv).when(isChunk(2)).drop();
    unit.state().setSound(5, handSoundFile(1000, 1000));
    writeProgramFile(QStringLiteral("pc/ONGEN005.DAT"), "old");
    open();
    unit.setChunkSize(100);
    form->chkWaveConv->setChecked(false);
    mark(form->sstChime[1], 5);
    PromptSeam::queueAnswer(mbrYes);   // 131
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    ASSERT_TRUE(closed());
    EXPECT_EQ(messagesShown().back(), 86);
    EXPECT_EQ(readWholeFile(target("ONGEN005.DAT")), QByteArray("old"));
}

TEST_F(NetSendReceiveFaultTest, ADayPatternOnTheAirIsSwitchedOffAndTheSendGoesOn)
{
    unit.state().setMode(0x11);
    sendSchedule({mbrYes});
    const QList<int> sent = sentSinceStart();
    ASSERT_GE(sent.size(), 6);
    EXPECT_EQ(sent.mid(0, 6), (QList<int>{cmdScheduleSendRq, cmdActModeChange, cmdScheduleSendRq, cmdScheduleSend,
                                          cmdActModeChange, cmdFileInfoRq}));   // the reload switches it back on first
    EXPECT_EQ(unit.state().schedule().size(), kThreeChunks);
    EXPECT_EQ(unit.state().mode() & 0x0F, 1);
}

// The reload after the send cannot switch automatic broadcast back on: once its message is
// closed the unit is read again, so its side shows the schedule just sent, and the screen is
// the operator's again.
TEST_F(NetSendReceiveFaultTest, AReturnToAutomaticBroadcastRefusedAfterTheSendReadsTheUnitAgain)
{
    unit.state().setMode(0x11);
    unit.scenario().on(cmdActModeChange).after(1).reply(LanResult::resNoSchedule, 3);
    writeProgramFile(QStringLiteral("pc/SCHEDULE.DAT"), handScheduleFile(kThreeChunks));
    open();
    const QString updateBefore = form->lblScheduleUpdate[1]->text();
    form->chkSchedule[0]->setChecked(true);
    transfer({mbrYes, mbrOk}); // 75, 158
    EXPECT_EQ(messagesShown().last(), 158);
    EXPECT_EQ(sentSinceStart().mid(0, 7), (QList<int>{cmdScheduleSendRq, cmdActModeChange, cmdScheduleSendRq,
                                                     cmdScheduleSend, cmdActModeChange, cmdFileInfoRq, cmdFileInfo}));
    EXPECT_EQ(unit.state().schedule().size(), kThreeChunks);
    const UnitScheduleLabels labels = gfnUnitScheduleLabels(QByteArray(21, '\0') + unit.state().fileInfoBody(), true);
    EXPECT_NE(labels.update, updateBefore);
    EXPECT_EQ(form->lblScheduleUpdate[1]->text(), labels.update);
    EXPECT_EQ(frmNetLog::loaded()->NetMode, NetModeCode::nmNone);
    EXPECT_TRUE(form->isEnabled());
}

TEST_F(NetSendReceiveFaultTest, DecliningToStopAManualBroadcastEndsTheSendVisibly)
{
    writeProgramFile(QStringLiteral("pc/ONGEN016.DAT"), handSoundFile(1000, 1000));
    open();
    mark(form->sstChime[0], 16);
    // The manual broadcast starts while the unit deletes the old sound.
    QObject::connect(&unit.recorder(), &FakeUnitRecorder::recorded, form, [this](const FakeUnitFrame &f) {
        if (f.from == FakeUnitFrame::From::Unit && f.command == cmdSoundDelete)
            unit.state().setMode(0x21);
    });
    transfer({mbrYes, mbrNo, mbrOk});   // 75, 98, 81
    EXPECT_EQ(messagesShown(), (QList<int>{75, 98, 81}));
    EXPECT_EQ(frmDlgProgress::loaded(), nullptr);
    EXPECT_TRUE(sentSinceStart().contains(cmdFileInfoRq));   // reloaded
    EXPECT_EQ(idsSinceStart(cmdSoundSendRq), QList<int>{16});   // refused, and not sent again
}

TEST_F(NetSendReceiveFaultTest, AReceiveWhoseSwitchToStandbyIsRefusedEndsVisibly)
{
    // A day pattern on the air refuses the sound request; the unit will not go to standby.
    unit.state().setSound(5, handSoundFile(441, 441));
    unit.state().setMode(0x11);
    unit.scenario().on(cmdActModeChange).reply(resManualOnAir);
    open();
    mark(form->sstChime[1], 5);
    transfer({mbrYes, mbrOk, mbrOk});   // 76, 135, 81
    EXPECT_EQ(messagesShown(), (QList<int>{76, 135, 81}));
    EXPECT_EQ(frmDlgProgress::loaded(), nullptr);
    EXPECT_FALSE(sentSinceStart().contains(cmdFileInfoRq));   // no reload after a receive
    EXPECT_FALSE(QFile::exists(target("CHM_05.wav")));
}

// No reload follows a receive, so its end brings the automatic broadcast back itself; the close
// has nothing more to switch.
TEST_F(NetSendReceiveFaultTest, AReceiveDuringADayPatternSwitchesTheUnitBackWhenItEnds)
{
    unit.state().setSound(5, handSoundFile(441, 441));
    unit.state().setMode(0x11);
    open();
    mark(form->sstChime[1], 5);
    transfer({mbrYes});   // 76
    EXPECT_EQ(messagesShown(), QList<int>{76});
    EXPECT_TRUE(QFile::exists(target("CHM_05.wav")));
    QList<int> modes;
    for (const FakeUnitFrame &f : unit.recorder().framesOf(FakeUnitFrame::From::Client, cmdActModeChange))
        modes << quint8(f.bytes.at(21));
    EXPECT_EQ(modes, (QList<int>{0, 1}));
    EXPECT_EQ(unit.state().mode() & 0x0F, 1);
    EXPECT_FALSE(sentSinceStart().contains(cmdFileInfoRq));
    QTest::mouseClick(form->cmdBack, Qt::LeftButton);
    ASSERT_TRUE(closed());
    EXPECT_EQ(unit.recorder().count(FakeUnitFrame::From::Client, cmdActModeChange), 2);
}

// At the link's own pace the last chunk's acknowledgement still waits for the gap between
// frames when the receive ends: the switch back to automatic broadcast goes after it.
TEST_F(NetSendReceiveFaultTest, TheSwitchBackFollowsTheLastChunksAcknowledgementAtTheLinksPace)
{
    hub->tcpSock->setFrameGap(QVRTcpipSocket::FrameGapMs);
    unit.state().setSound(5, handSoundFile(40000, 40000));
    unit.state().setMode(0x11);
    open();
    unit.setChunkSize(16384);   // three chunks
    mark(form->sstChime[1], 5);
    transfer({mbrYes});   // 76
    ASSERT_TRUE(testWaitFor([&] { return unit.recorder().count(FakeUnitFrame::From::Client, cmdActModeChange) == 2; }, 5000));
    EXPECT_TRUE(unit.protocolErrors().isEmpty()) << unit.protocolErrors().join(u'\n').toStdString();
    EXPECT_EQ(sentSinceStart(), (QList<int>{cmdSoundRecvRq, cmdActModeChange, cmdSoundRecvRq, cmdSoundRecv, cmdSoundRecv,
                                            cmdSoundRecv, cmdActModeChange}));
    const QList<FakeUnitFrame> acks = unit.recorder().framesOf(FakeUnitFrame::From::Client, cmdSoundRecv);
    EXPECT_EQ(lanSequenceOf(acks.last().bytes), 3);
    EXPECT_EQ(unit.state().mode() & 0x0F, 1);
    EXPECT_TRUE(QFile::exists(target("CHM_05.wav")));
}

TEST_F(NetSendReceiveFaultTest, AReceivedSoundThatCannotBeStoredLeavesTheOldFile)
{
    unit.state().setSound(5, handSoundFile(441, 441));
    writeProgramFile(QStringLiteral("pc/ONGEN005.DAT"), "old");
    open();
    form->chkWaveConv->setChecked(false);
    mark(form->sstChime[1], 5);
    gsbSetStoreFault([](const QString &path) { return path.endsWith(QLatin1String("ONGEN005.DAT")) ? 70 : 0; });
    transfer({mbrYes, mbrOk, mbrOk});   // 131, the error's text, 81
    gsbSetStoreFault({});
    EXPECT_EQ(messagesShown().back(), 81);
    EXPECT_EQ(readWholeFile(target("ONGEN005.DAT")), QByteArray("old"));
    ASSERT_TRUE(testWaitFor([&] { return unit.recorder().count(FakeUnitFrame::From::Client, cmdSoundRecv) == 1; }, 2000));
    EXPECT_EQ(quint8(unit.recorder().framesOf(FakeUnitFrame::From::Client, cmdSoundRecv).last().bytes.at(23)), resAbort);
}

TEST_F(NetSendReceiveFaultTest, AScheduleDeletedAfterTheCheckIsToldAndTheScreenCloses)
{
    writeProgramFile(QStringLiteral("pc/SCHEDULE.DAT"), handScheduleFile(102400));
    open();
    form->chkSchedule[0]->setChecked(true);
    QObject::connect(&unit.recorder(), &FakeUnitRecorder::recorded, form, [this](const FakeUnitFrame &f) {
        if (f.from == FakeUnitFrame::From::Client && f.command == cmdScheduleSendRq)
            QFile::remove(target("SCHEDULE.DAT"));
    });
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    ASSERT_TRUE(closed());
    EXPECT_EQ(messagesShown().back(), 133);
    // The unit, waiting for chunk 1, hears the upload end.
    const QList<FakeUnitFrame> chunks = unit.recorder().framesOf(FakeUnitFrame::From::Client, cmdScheduleSend);
    ASSERT_EQ(chunks.size(), 1);
    EXPECT_EQ(chunks.at(0).bytes.mid(21), bytes({1, 0, LanChunkFlag::cfAbort}));
    EXPECT_TRUE(unit.protocolErrors().isEmpty()) << unit.protocolErrors().join(u'\n').toStdString();
}

TEST_F(NetSendReceiveFaultTest, AUnitScheduleWithADamagedDatabaseIsNeverReceived)
{
    // A copy of another schedule from an earlier session may not stand in for it either.
    const QByteArray older = unitScheduleFile("SCHL", 1, 9);
    writeProgramFile(QStringLiteral("network.tmp"), older);
    writeProgramFile(QStringLiteral("QVR-NET.dat"), older.mid(65536));
    unit.state().setSchedule(withDamagedPage(unitScheduleFile("SCHL", 1, 0), 65536, 2));
    const QByteArray ours = handScheduleFile(102400);
    writeProgramFile(QStringLiteral("pc/SCHEDULE.DAT"), ours);
    open();
    EXPECT_TRUE(messagesShown().isEmpty());   // no 69: the screen can still send a schedule
    EXPECT_TRUE(hub->isLoaded());
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("network.tmp"))));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("QVR-NET.dat"))));

    for (const QString &project : {QString(), target("SCHEDULE.DAT")}) {
        SCOPED_TRACE(project.toStdString());
        projectPath = project;
        const size_t from = PromptSeam::shown().size();
        form->chkSchedule[1]->setChecked(true);
        transfer({mbrOk});
        ASSERT_EQ(PromptSeam::shown().size(), from + 1);
        EXPECT_EQ(PromptSeam::shown().back().text, kSessionScheduleMissing);
        EXPECT_EQ(PromptSeam::shown().back().icon, mbiCritical);
        EXPECT_EQ(sentSinceStart(), QList<int>{});
        EXPECT_EQ(readWholeFile(target("SCHEDULE.DAT")), ours);
        EXPECT_TRUE(loaded.isEmpty());
    }
}

TEST_F(NetSendReceiveFaultTest, AReceivedScheduleThatCannotBeOpenedIsToldOnceAndTheProjectStays)
{
    QString openFile;
    NetReceiveProject failing;
    failing.msFullFileName = [&] { return openFile; };
    failing.msbLoadFile = [](const QString &path) -> bool {
        throw QvrError(FileErr::PathFileAccess, QStringLiteral("削除できません: ") + path);
    };
    form = frmNetSendReceive::openFromMenu(failing);
    ASSERT_TRUE(testWaitFor([&] { return form && form->cmdSend->isEnabled(); }, 5000));
    const QString received = target("SCHEDULE.DAT");
    struct Case {
        const char *what;
        QString project;
        QList<QVariant> answers;
    } cases[] = {
        {"another file", QString(), {mbrYes, mbrYes, mbrOk}},    // 76, 130, the refusal
        {"the project's own", received, {mbrYes, mbrOk}},         // 129, the refusal
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        openFile = c.project;
        const size_t from = PromptSeam::shown().size();
        form->chkSchedule[1]->setChecked(true);
        transfer(c.answers);
        EXPECT_EQ(readWholeFile(received), unit.state().schedule());
        ASSERT_EQ(PromptSeam::shown().size(), from + size_t(c.answers.size()));
        EXPECT_EQ(PromptSeam::shown().back().text, gfnsUnrecognisedFileText(received));
        EXPECT_EQ(PromptSeam::shown().back().icon, mbiCritical);
        EXPECT_TRUE(form->cmdSend->isEnabled());
        EXPECT_TRUE(form->cmdBack->isEnabled());
    }
}

// A file a receive puts into the folder, and how the clerk chooses it.
struct RefusedFile {
    const char *name;
    int question;    // the closing question: 129 for the open project, else 131
    bool sound;      // a sound stream was under way: acknowledged with 0xF1, then 81
};

void PrintTo(const RefusedFile &file, std::ostream *out) { *out << file.name; }

class NetSendReceiveRefusedTest : public NetSendReceiveFaultTest, public testing::WithParamInterface<RefusedFile> {};

// A shared folder holding another account's file, which the clerk's account may not replace:
// the checks pass, and the write of that file is refused. The receive ends there with a box
// naming the file and the cause (and "転送を中断しました。" for a sound under way); the old file
// stays whole, nothing else is left in the folder, and the project stays as it was.
TEST_P(NetSendReceiveRefusedTest, AFileTheFolderRefusesEndsTheReceiveAndStaysWhole)
{
    const RefusedFile &c = GetParam();
    const QString name = QString::fromLatin1(c.name);
    const QString refused = target(name);
    const QByteArray theirs = name == QLatin1String("SCHEDULE.DAT") ? handScheduleFile() : QByteArray("theirs");
    writeProgramFile(QStringLiteral("pc/") + name, theirs);
    projectPath = target("SCHEDULE.DAT");
    unit.state().setSound(5, handSoundFile(441, 441));
    open();
    if (name == QLatin1String("SCHEDULE.DAT")) {
        form->chkSchedule[1]->setChecked(true);
    } else {
        form->chkWaveConv->setChecked(name.endsWith(QLatin1String(".wav")));
        mark(form->sstChime[1], 5);
    }
    queueAnswerOnceRefused(mbrYes, folder, {name});
    transfer(c.sound ? QList<QVariant>{mbrOk, mbrOk} : QList<QVariant>{mbrOk});   // the box naming the cause, 81

    expectRefusalTold(c.question, refused, c.sound);
    if (c.sound) {
        ASSERT_TRUE(testWaitFor([&] { return sentOf(cmdSoundRecv) == 1; }, 2000));
        EXPECT_EQ(quint8(unit.recorder().framesOf(FakeUnitFrame::From::Client, cmdSoundRecv).last().bytes.at(23)), resAbort);
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    EXPECT_EQ(readWholeFile(refused), theirs);
    EXPECT_TRUE(loaded.isEmpty());
    EXPECT_EQ(frmDlgProgress::loaded(), nullptr);
    EXPECT_TRUE(form->cmdBack->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(EachFileOfAReceive, NetSendReceiveRefusedTest,
                         testing::Values(RefusedFile{"SCHEDULE.DAT", 129, false},
                                         RefusedFile{"ONGEN005.DAT", 131, true},
                                         RefusedFile{"CHM_05.wav", 131, true}));

} // namespace
