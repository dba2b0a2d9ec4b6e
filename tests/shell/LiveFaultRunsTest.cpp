// Fault runs over QVR-PC's screens that talk to the unit: each flow's steps met by every fault
// (see tests/support/FaultRun.h).
#include "tests/shell/NetYearFixture.h"
#include "tests/support/FaultRun.h"

namespace {

// 年間スケジュール変更 from the menu: a day painted, 転送, back to the menu.
class NetYearSendFlow : public NetYearFixture {
public:
    void begin()
    {
        prepare();
        frmNetLog::loaded()->tcpSock->setReceiveInterval(300);
    }
    void run()
    {
        open();
        ASSERT_TRUE(screen);
        paint(otherDay(), 3);
        send();
        ASSERT_TRUE(screen);
        click(screen->cmdBack);
        waitClosed();
    }
    FakeUnit *faultUnit() { return &unit; }
};

const FaultFlow kFlows[] = {
    // The session's copy of the unit's schedule goes whole or not at all when a download fails,
    // and a refused send leaves its rebuilt schedule file for the next send to rebuild.
    faultFlow<NetYearSendFlow>("NetYearSend", {.allowedFiles = {QStringLiteral("*.log"), QStringLiteral("network.tmp"),
                                                                QStringLiteral("Work.dat")},
                                               .refusals = {0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9}}),
};

} // namespace

FAULT_RUNS(LiveFaultRuns, kFlows);
