// Fault runs over QVR-PC's start and end: each flow's steps met by every fault (see
// tests/support/FaultRun.h).
#include "shell/frmMain.h"
#include "tests/shell/MainMenuFixture.h"
#include "tests/support/FaultRun.h"

namespace {

// The program started as the clerk starts it (the shipped files in its folder), then 終了 on the
// menu, which ends it; the program is unloaded as the end of its process would.
class StartExitFlow : public MainMenuFixture {
public:
    void run()
    {
        const bool started = start() != nullptr;
        if (started)
            QTest::mouseClick(button(99), Qt::LeftButton);
        frmMain::unload();
        ASSERT_TRUE(started);
    }
};

const FaultFlow kFlows[] = {
    // A start that cannot build the working project's files tells why and ends the program.
    faultFlow<StartExitFlow>("StartExit", {.fatalSteps = {QStringLiteral("db Temp.dat*"), QStringLiteral("file QVR-PC.dat")}}),
};

} // namespace

FAULT_RUNS(StartFaultRuns, kFlows);
