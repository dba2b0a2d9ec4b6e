// Fault runs over QVR-PC's unit-data screens that talk to the unit: each flow's steps met by
// every fault (see tests/support/FaultRun.h).
#include "link/QVRTcpipSocket.h"
#include "tests/session/FileMakeUnitFixture.h"
#include "tests/session/NetReceiveFixture.h"
#include "tests/session/SendReceiveFixture.h"
#include "tests/session/SetLanConnectFixture.h"
#include "tests/support/FaultRun.h"
#include "tests/support/TestWait.h"

namespace {

// The gap between frames of the flows whose point is not the pacing.
constexpr int kQuickFrameGapMs = 5;

// The link as the program paces it, its gap between frames kept (a shorter one hides frames
// handed over together), with the fault runs' receive wait.
void paceLink(QVRTcpipSocket &link)
{
    link.setReceiveInterval(kFaultReceiveWaitMs);
    link.setFrameGap(QVRTcpipSocket::FrameGapMs);
}

// Waits until the screen is given back to the clerk (`idle`) or has gone, then leaves it by 戻る
// and waits until its session has ended. A transfer under way when the fault fired takes its own
// seconds, past the bound a fault puts on the flow's waits: that wait is not bounded. Answers
// queued for a path a fault cut short stay queued: the run again starts with none.
template <class Screen>
void backToMenu(frmNetLog *hub, const std::function<bool(Screen &)> &idle)
{
    ASSERT_TRUE(testWaitFor([&] { return !Screen::loaded() || idle(*Screen::loaded()); }, 15000))
        << "the screen was not given back";
    if (Screen::loaded())
        QTest::mouseClick(Screen::loaded()->cmdBack, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!Screen::loaded() && !hub->isLoaded(), 5000);
}

// The list and the boxes of a write or a read are passed with Enter, whichever shows.
void pressEnter(QWidget *window) { QTest::keyClick(window, Qt::Key_Return); }

// 装置用データ書込: both sound grids filled from the folder, 書込 past the warning list, then
// back to the menu.
class FileMakeWriteFlow : public FileMakeUnitFixture {
public:
    void begin() { paceLink(*hub->tcpSock); }
    void run()
    {
        open();
        ASSERT_TRUE(form);
        assignAll(0);
        assignAll(1);
        // The result's box takes its one button by itself: an answer queued for it would go to
        // whatever box a fault brings instead.
        PromptSeam::queueAnswer(mbrYes);   // 156
        PromptSeam::queueInteraction(pressEnter);   // the warning list
        QTest::mouseClick(form->cmdStart, Qt::LeftButton);
        // A write that started holds the screen until its result has been shown.
        backToMenu<frmFileMake>(hub, [](frmFileMake &screen) { return screen.isEnabled(); });
    }
    FakeUnit *faultUnit() { return &unit; }
};

// The write against a unit in another state: 書込 as above, then 書込 once more (the clerk's
// next press, every box of the first answered), and back to the menu.
class FileMakeWriteAgainFlow : public FileMakeWriteFlow {
public:
    void begin()
    {
        FileMakeWriteFlow::begin();
        // Two writes' many chunks at a quick gap: the program's pacing is FileMakeWrite's to keep.
        hub->tcpSock->setFrameGap(kQuickFrameGapMs);
    }
    void run()
    {
        unitState();
        open();
        ASSERT_TRUE(form);
        assign();
        if (!pressWriteUntilBack())
            return;
        PromptSeam::clear();
        beforeNextPress();
        if (!pressWriteUntilBack())
            return;
        backToMenu<frmFileMake>(hub, [](frmFileMake &screen) { return screen.isEnabled(); });
    }

protected:
    virtual void unitState() {}
    virtual void assign()
    {
        assignAll(0);
        assignAll(1);
    }
    virtual void beforeNextPress() {}
    // 書込, はい to 156, the warning list passed; true once the screen is given back, false when
    // it has gone.
    bool pressWriteUntilBack()
    {
        PromptSeam::queueAnswer(mbrYes);   // 156
        if (form->chkSchedule->isChecked())
            PromptSeam::queueInteraction(pressEnter);   // the warning list
        QTest::mouseClick(form->cmdStart, Qt::LeftButton);
        (void)testWaitFor([&] { return !frmFileMake::loaded() || frmFileMake::loaded()->isEnabled(); }, 15000);
        return frmFileMake::loaded() != nullptr;
    }
};

// The unit's free sound memory, with what its older message 3 gives back, one byte short of the
// new message 3: the messages written alone, the plan refuses (74) and nothing is sent, the old
// message kept; the clerk then writes the schedule alone.
class FileMakeWriteNoRoomFlow : public FileMakeWriteAgainFlow {
protected:
    void unitState() override
    {
        unit.state().setSound(kMessageIdBase + 3, unitSoundFile(22050, 1000, 0x04));
        unit.state().setSoundCapacity(176400 + 44100 - 1);
    }
    void assign() override
    {
        assignAll(1);
        form->chkSchedule->click();
    }
    void beforeNextPress() override
    {
        form->chkMakeSound->click();
        form->chkSchedule->click();
    }
};

// A day pattern on air: the unit refuses the schedule request (0xF3), the screen switches it to
// standby and asks again; the next press meets it in automatic broadcast.
class FileMakeWriteOnAirFlow : public FileMakeWriteAgainFlow {
protected:
    void unitState() override { unit.state().setMode(0x11); }
};

// A unit with no schedule and without chime 16 (a new one): read without a schedule, the write
// gives it both; the next press meets a unit with a schedule.
class FileMakeWriteBareUnitFlow : public FileMakeWriteAgainFlow {
protected:
    void unitState() override
    {
        unit.state().setSchedule(QByteArray());
        unit.state().removeSound(16);
    }
};

// データ読込: the schedule, chime 16 and the history read into the folder, then back.
class NetReceiveFlow : public NetReceiveFixture {
public:
    void begin()
    {
        paceLink(*hub->tcpSock);
        unit.state().setHistory("one;two;three");
    }
    void run()
    {
        open();
        ASSERT_TRUE(form);
        form->chkSchedule->setChecked(true);
        markChime(16);
        ASSERT_TRUE(form); // a click lets the session end the screen
        form->chkRemoteLog->setChecked(true);
        PromptSeam::queueAnswer(mbrYes);   // 76
        PromptSeam::queueAnswer(mbrNo);    // 130: not opened
        clickSend();
        backToMenu<frmNetReceive>(hub, [](frmNetReceive &screen) { return screen.cmdSend->isEnabled(); });
    }
    FakeUnit *faultUnit() { return &unit; }
};

class SendReceiveFlow : public SendReceiveFixture {
public:
    void begin() { paceLink(*hub->tcpSock); }
    FakeUnit *faultUnit() { return &unit; }

protected:
    // Presses the button, はい to its question, then back once the screen is given back.
    void pressThenBack(QPushButton *button)
    {
        PromptSeam::queueAnswer(mbrYes);
        QTest::mouseClick(button, Qt::LeftButton);
        backToMenu<frmNetSendReceive>(hub, [](frmNetSendReceive &screen) { return screen.cmdSend->isEnabled(); });
    }
};

// 双方向: the schedule and chime 16 sent, then back.
class SendReceiveSendFlow : public SendReceiveFlow {
public:
    void begin()
    {
        SendReceiveFlow::begin();
        writeSchedule();
        writeSound(16, 30000);
    }
    void run()
    {
        open();
        ASSERT_TRUE(form);
        form->chkSchedule[0]->setChecked(true);
        mark(form->sstChime[0], 16);
        pressThenBack(form->cmdSend);   // 75
    }
};

// 双方向: chime 16 of the folder cut short, the unit holding a whole chime 16: the send is refused
// (68) before anything goes to the unit, which keeps its own; then back.
class SendReceiveSendDamagedFlow : public SendReceiveFlow {
public:
    void begin()
    {
        SendReceiveFlow::begin();
        const QByteArray chime16 = writeSound(16, 30000);
        writeProgramFile(QStringLiteral("pc/ONGEN016.DAT"), chime16.left(20000));
        unit.state().setSound(16, chime16);
    }
    void run()
    {
        open();
        ASSERT_TRUE(form);
        mark(form->sstChime[0], 16);
        QTest::mouseClick(form->cmdSend, Qt::LeftButton);
        backToMenu<frmNetSendReceive>(hub, [](frmNetSendReceive &screen) { return screen.cmdSend->isEnabled(); });
    }
};

// 双方向: the unit's chime 5 received as a WAV file, then back.
class SendReceiveReceiveFlow : public SendReceiveFlow {
public:
    void begin()
    {
        SendReceiveFlow::begin();
        unit.state().setSound(5, writeSound(20, 30000));
    }
    void run()
    {
        open();
        ASSERT_TRUE(form);
        form->optSendReceive[1]->setChecked(true);
        form->chkWaveConv->setChecked(true);
        mark(form->sstChime[1], 5);
        pressThenBack(form->cmdSend);   // 76
    }
};

// 双方向: two of the unit's chimes deleted, then back. The unit holds them again at each run.
class SendReceiveDeleteFlow : public SendReceiveFlow {
public:
    void run()
    {
        for (int id : {20, 22})
            unit.state().setSound(id, handSoundFile(441, 441));
        open();
        ASSERT_TRUE(form);
        mark(form->sstChime[1], 20);
        mark(form->sstChime[1], 22);
        pressThenBack(form->cmdDelSound[0]);   // 77
    }
};

// 接続設定: the connection test, then 登録 back to the menu.
class LanConnectTestFlow : public SetLanConnectFixture {
public:
    void begin() { paceLink(*hub->tcpSock); }
    void run()
    {
        open();
        ASSERT_TRUE(form);
        PromptSeam::queueAnswer(mbrOk);   // 110
        QTest::mouseClick(form->cmdConnect, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(form.isNull() || (form->isEnabled() && !hub->isLoaded()), 10000);
        if (form)
            QTest::mouseClick(form->cmdEntry, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(form.isNull() || !form->isVisible(), 5000);
    }
    FakeUnit *faultUnit() { return &unit; }
};

// The refusals the unit gives these screens' requests: a broadcast on air, no schedule, a unit
// of another version and a failed write besides the refused session.
const std::vector<int> kUnitDataRefusals = {0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9};
// A session's start-up stages the unit's schedule in "TempNET.dat", which a download cut short
// leaves as far as it came; the next start-up writes it afresh.
const QStringList kSessionFiles = {QStringLiteral("*.log"), QStringLiteral("Log/*"), QStringLiteral("TempNET.dat")};
const FaultFlow kUnitDataFlow = {.allowedFiles = kSessionFiles, .refusals = kUnitDataRefusals};
// Where the session's copy of the unit's schedule and its database stay as the download placed
// them, they go together: one old beside the other new would give a receive a schedule the
// database does not hold. (The make screen's session writes into its database afterwards.)
const FaultFlow kPlacedCopyFlow = {.allowedFiles = kSessionFiles,
                                   .refusals = kUnitDataRefusals,
                                   .setFiles = {QStringLiteral("QVR-NET.dat"), QStringLiteral("network.tmp")}};

const FaultFlow kFlows[] = {
    faultFlow<FileMakeWriteFlow>("FileMakeWrite", kUnitDataFlow),
    // The sounds the write has no room for: the old ones are kept.
    faultFlow<FileMakeWriteNoRoomFlow>("FileMakeWriteNoRoom",
                                      {.allowedFiles = kSessionFiles,
                                       .expectedBoxes = {74},
                                       .refusals = kUnitDataRefusals,
                                       .unitKeeps = {QStringLiteral("unit sound *")}}),
    faultFlow<FileMakeWriteOnAirFlow>("FileMakeWriteOnAir", kUnitDataFlow),
    faultFlow<FileMakeWriteBareUnitFlow>("FileMakeWriteBareUnit", kUnitDataFlow),
    faultFlow<NetReceiveFlow>("NetReceive", kPlacedCopyFlow),
    faultFlow<SendReceiveSendFlow>("SendReceiveSend", kPlacedCopyFlow),
    // A file of the folder that would reach the unit damaged costs the unit nothing.
    faultFlow<SendReceiveSendDamagedFlow>("SendReceiveSendDamaged",
                                         {.allowedFiles = kSessionFiles,
                                          .expectedBoxes = {68},
                                          .refusals = kUnitDataRefusals,
                                          .unitKeeps = {QStringLiteral("unit sound *"), QStringLiteral("unit schedule")}}),
    faultFlow<SendReceiveReceiveFlow>("SendReceiveReceive", kPlacedCopyFlow),
    faultFlow<SendReceiveDeleteFlow>("SendReceiveDelete", carrying(kPlacedCopyFlow, {QStringLiteral("refuseF7")})),
    faultFlow<LanConnectTestFlow>("LanConnectTest", {.allowedFiles = kSessionFiles, .sliceCarries = {QStringLiteral("silent")}}),
};

} // namespace

FAULT_RUNS(SessionFaultRuns, kFlows);
