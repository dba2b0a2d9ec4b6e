// The start-up's download of the unit's schedule when it goes wrong: a link cut in the middle
// of it, and a chunk that cannot be written. The session copy is always whole or absent.

#include "core/ProgramState.h"
#include "platform/Database.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/TestWait.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace LanCommand;
using From = FakeUnitFrame::From;

namespace {

class ScheduleDownloadTest : public SessionFixture {
protected:
    bool sessionCopyOpens()
    {
        try {
            Database db(programFile(QStringLiteral("QVR-NET.dat")), Database::Mode::ReadOnly);
            db.scalar(QStringLiteral("SELECT count(*) FROM tblSetting"));
            return true;
        } catch (const std::exception &) {
            return false;
        }
    }
    void closeScreen()
    {
        screen->close();
        ASSERT_TRUE(testWaitFor([&] { return !hub->isLoaded(); }, 5000));
    }
};

TEST_F(ScheduleDownloadTest, ALinkCutMidDownloadLeavesTheLastWholeCopyAndIsFetchedAgain)
{
    unit.setChunkSize(30000);
    const QByteArray scheduleA = scheduleFile("SCHL", 1, 1);
    const QByteArray scheduleB = scheduleFile("SCHL", 1, 2);
    unit.state().setSchedule(scheduleA);
    openScreen(QStringLiteral("frmNetReceive"));
    closeScreen();
    ASSERT_EQ(readWholeFile(programFile(QStringLiteral("network.tmp"))), scheduleA);

    // The unit hangs up once the PC has acknowledged chunk 2 of the new schedule.
    unit.state().setSchedule(scheduleB);
    unit.scenario().on(cmdScheduleRecv).when(isChunk(2)).drop();
    unit.recorder().clear();
    PromptSeam::queueAnswer(mbrOk);
    screen = new TestNetScreen(QStringLiteral("frmNetReceive"));
    screen->open(ConnectModeCode::cmReadWrite);
    ASSERT_TRUE(testWaitFor([&] { return screen.isNull(); }, 5000));
    EXPECT_EQ(messagesShown(), QList<int>{86});
    EXPECT_EQ(sent(cmdScheduleRecv), 2);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("network.tmp"))), scheduleA);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QVR-NET.dat"))), scheduleA.mid(65536));
    EXPECT_TRUE(sessionCopyOpens());
    EXPECT_EQ(gState().gbFileInfo, scheduleA.left(64));

    // The part gathered before the cut goes with the session.
    ASSERT_TRUE(testWaitFor([&] { return !hub->isLoaded(); }, 5000));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("network.part"))));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("TempNET.dat"))));

    // The next session of the run does not take the old copy for the new schedule.
    unit.recorder().clear();
    openScreen(QStringLiteral("frmNetReceive"));
    EXPECT_EQ(sent(cmdScheduleRecvRq), 1);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("network.tmp"))), scheduleB);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QVR-NET.dat"))), scheduleB.mid(65536));
    EXPECT_EQ(gState().gbFileInfo, scheduleB.left(64));
}

// The unit says it holds a schedule, then has none to send: the start-up ends as with a unit
// that holds none (83 for a screen that only reads, the screen closed), not under the
// connecting box for ever.
TEST_F(ScheduleDownloadTest, AScheduleTheUnitNoLongerHasEndsTheStartUpAsNoSchedule)
{
    unit.state().setSchedule(scheduleFile("SCHL", 1, 3));
    unit.scenario().on(cmdScheduleRecvRq).reply(LanResult::resNoSchedule);
    PromptSeam::queueAnswer(mbrOk);
    screen = new TestNetScreen(QStringLiteral("frmNetReceive"));
    screen->open(ConnectModeCode::cmReadWrite);
    ASSERT_TRUE(testWaitFor([&] { return screen.isNull() && !hub->isLoaded(); }, 5000));
    EXPECT_EQ(messagesShown(), QList<int>{83});
    EXPECT_EQ(sent(cmdScheduleRecv), 0);
}

struct WriteFailure {
    const char *name;
    const char *screen;
    bool goesOn; // false: message 69 and the screen closes
};

class ChunkWriteFailureTest : public ScheduleDownloadTest, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(ChunkWriteFailureTest, AChunkThatCannotBeWrittenStopsTheUnitAndLeavesNoSessionCopy)
{
    const WriteFailure c = GetParam();
    unit.setChunkSize(30000);
    unit.state().setSchedule(scheduleFile());
    writeProgramFile(QStringLiteral("QVR-NET.dat"), "an older copy");
    // A folder where the download is gathered: no file can be written there, even by root.
    ASSERT_TRUE(QDir().mkpath(programFile(QStringLiteral("network.part"))));

    if (c.goesOn) {
        openScreen(QLatin1String(c.screen));
        EXPECT_TRUE(messagesShown().isEmpty());
    } else {
        PromptSeam::queueAnswer(mbrOk);
        screen = new TestNetScreen(QLatin1String(c.screen));
        screen->open(ConnectModeCode::cmReadWrite);
        ASSERT_TRUE(testWaitFor([&] { return screen.isNull(); }, 5000));
        EXPECT_EQ(messagesShown(), QList<int>{69});
    }
    const QList<FakeUnitFrame> acks = unit.recorder().framesOf(From::Client, cmdScheduleRecv);
    ASSERT_EQ(acks.size(), 1);
    EXPECT_EQ(acks.first().bytes.mid(21, 3), QByteArray("\x01\x00\xF1", 3));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("QVR-NET.dat"))));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("TempNET.dat"))));
    EXPECT_TRUE(unit.protocolErrors().isEmpty()) << unit.protocolErrors().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ChunkWriteFailureTest,
                         ::testing::Values(WriteFailure{"DeviceData", "frmFileMake", true},
                                           WriteFailure{"TwoWayTransfer", "frmNetSendReceive", true},
                                           WriteFailure{"DataRead", "frmNetReceive", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
