#pragma once
// Fault runs: a flow (a clerk's path through a screen, from the menu and back, driven as the
// screen tests drive it) runs once to count its steps, then once for each step and each fault
// that can happen there, with that fault injected at that step. The seams count the steps and
// fire the faults themselves: the fake unit (a frame the program sends), the prompt seam (a box
// or picker shown), the clerk's input (a click or key), the database (an open, a statement that
// reads, one that writes, a commit), the file system (a file read, replaced or deleted) and the
// session's stores. A storage fault whose kind ends in "+" lasts once fired, to the end of the
// run's first phase: the same file (a full disk: every file of its folder) answers every later
// step of its kind with it. After every injected run the same checks hold for every flow:
//   a  no fatal end, no error out of a handler, no crash;
//   b  after the link's end (86) nothing more is shown, and no message twice (under a lasting
//      fault, "+" or the unit fallen silent, no message twice for one input of the clerk's);
//      no box tells a storage fault in the database's own words; a link cut under a box of an
//      open session is told; a box left by Esc or ✕ gives its way
//      out (its cancel, OK alone) or, without one (yes/no), stays open, and Esc at a screen
//      presses its cancel button or, without one, leaves it standing: the clerk's words heard as
//      they are, so b; and so the clerk's end of the program (the adapter tool's 終了), where the
//      fault-free run's program ends by it: the program ends, or tells the clerk why it stays
//      (a box since the ask, its error state), b's as it is the clerk's word done or told;
//   c  within a second, the window in front is usable: enabled, with enabled controls, no busy
//      pointer, no box counted open that is not shown; a program that watches the unit (the
//      adapter tool's monitoring) is back at its watch as its fault-free run ends, judged before
//      the run again: c's and not e's, as the run again sets the watch up anew and so hides it;
//   d  every file of the watched folders (the program folder and the flow's others: a medium,
//      a target folder) holds its old content or the fault-free run's new content whole (a
//      database table by table), but the flow's allowed files; each other folder, and the
//      program folder's set files, as a set: its old files whole or its new files whole, or,
//      past the make's point of no return, each file old or new and only old files let go gone;
//   e  the flow, run again at once without a fault, succeeds;
//   f  the fake unit saw no breach of the protocol (a frame into a running stream, a chunk
//      left unacknowledged), with a fault or without; and once the program has let the link go,
//      the unit is in the act mode the flow found it in and holds each item (the schedule, each
//      sound, the annual table's changes...) as found or as the fault-free run left it, whole
//      (FaultUnitState.h says what a fault may excuse), and the items the flow keeps as found. This is f's and not d's: the unit is
//      reached only over the wire, so what it holds is what the wire did.
// Every run is a process of its own (the test program started again for one run), so a fatal
// end or a crash is seen and the next run starts clean.
//
// A flow is a fixture class with the clerk's path as run():
//
//   class NetYearSendFlow : public NetYearFixture {
//   public:
//       void begin() { prepare(); }                      // the program started, not counted
//       void run() { open(); paint(otherDay(), 3); send(); click(screen->cmdBack); waitClosed(); }
//       FakeUnit *faultUnit() { return &unit; }
//   };
//   const FaultFlow kFlows[] = {faultFlow<NetYearSendFlow>("NetYearSend", {.refusals = {0xF6, 0xF9}})};
//   FAULT_RUNS(LiveFaultRuns, kFlows);
//
// A fixture with a fake unit gives it through `FakeUnit *faultUnit()`, one that writes outside
// the program folder the folders it writes through `QStringList faultFolders()`; one that needs more than
// its SetUp() before the path starts (a program started, a screen's data) does it in begin().
// The environment chooses the runs: by default a slice that meets every fault kind of each flow
// once, drawn by a fixed seed (QVR_FAULT_SEED draws another), with QVR_FAULT_ALL=1 every step
// and kind; QVR_FAULT_JOBS runs that many at once (4 by default).

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <vector>

class FakeUnit;
class QMenu;
class QTimer;

// The link's receive wait in the runs of flows with a unit: short, so that a unit fallen silent
// is given up on soon, and above check c's bound, so that a screen that waits it out after the
// unit has answered is seen.
constexpr int kFaultReceiveWaitMs = 1500;

// One program under test, made afresh for each run.
class FaultFlowRun {
public:
    virtual ~FaultFlowRun() = default;
    virtual void start() = 0;    // the fixture's SetUp and what comes before the path
    virtual void run() = 0;      // the clerk's path, whose steps are counted
    virtual void finish() = 0;   // the fixture's TearDown
    virtual QStringList folders() = 0; // the program folder, then the flow's other folders
    virtual FakeUnit *unit() = 0; // the fake unit, or none
};

struct FaultFlow {
    std::string name = {}; // a test name: letters and digits
    std::function<std::unique_ptr<FaultFlowRun>()> make = {};
    // Files of the program folder (wildcards allowed, "file#table" for a table) that may hold
    // anything after a fault: the logs by default. "file#table:condition" names the rows of a
    // table that the flow fills with a value it picks afresh in each run (a free port): they
    // count by their number alone, the table's other rows as ever.
    QStringList allowedFiles = {QStringLiteral("*.log"), QStringLiteral("Log/*")};
    // A flow whose starting state is itself a lasting storage fault (the account's folder filled
    // just after the start): each input of the clerk's may meet it anew, so check b counts a
    // message once for each input that led to it, as under a lasting fault.
    bool startsUnderLastingFault = false;
    // The error boxes (by number) the flow's driver expects in its fault-free run: the refusal a
    // starting state brings (another account's file, a unit without room). Any other fails b.
    std::vector<int> expectedBoxes = {};
    // A flow whose fault-free run ends refused (its starting state lets no make through): with a
    // fault or without, its other folders (the medium) end as they started, byte for byte.
    bool keepsOldFiles = false;
    // The results with which the unit may refuse the flow's requests.
    std::vector<int> refusals = {0xF6};
    // How late a late answer comes: after at least one keep-alive of the flow's session.
    int lateMs = 300;
    // Steps (wildcards allowed) whose failure ends the program by design, with its fatal report
    // or with the fault told (a start that cannot build its work files): such a run ends there, as
    // the program does, and is not held against check a.
    QStringList fatalSteps = {};
    // Steps (wildcards allowed) whose fault the program goes on from by design, with the fault
    // told (a start that cannot note its run in the master database): such a run carries the flow
    // through as the fault-free run does, or fails check a.
    QStringList goesOnSteps = {};
    // Fault kinds the test run's seeded slice meets in this flow besides those it draws: a kind
    // offered at so many steps that no flow's slice would draw it.
    QStringList sliceCarries = {};
    // The files of the program folder (wildcards allowed) that the flow's make writes as one set,
    // as each of its other folders is one: after a run each set holds its old files whole or the
    // fault-free run's whole (check d).
    QStringList setFiles = {};
    // The step ("<signature> #<occurrence>", wildcards allowed) from which the make lets old files go and
    // writes new ones: a fault met there or later may leave the files written by then beside the
    // old files kept, the old files the clerk let go (deleted or rewritten) gone.
    QString pointOfNoReturn = {};
    // The program's timers by fault kind ("timer<Name>"): at an input, a prompt or a frame, one
    // that is running expires there, as if its time had run out, and the flow goes on. At a frame
    // it runs out while the unit holds its answer back, with any timer its end starts.
    std::function<QMap<QString, QTimer *>()> timers = {};
    // How many timeouts of such a timer make its time run out (one where null or 0): a timer that
    // counts minutes up to what it times runs out at its last one.
    std::function<int(const QString &kind)> timeoutsToRunOut = {};
    // The program's menu in the notification area while the clerk can open it (null otherwise):
    // while a request is out (the unit holding its answer back), and before an entry the flow
    // picks from it, the clerk picks one of its enabled entries ("trayMenu<Entry>").
    std::function<QMenu *()> trayMenu = {};
    // The window on the screen that holds the menu above locked while it stands (its name), or an
    // empty string: the menu opening under it fails check c.
    std::function<QString()> menuHolder = {};
    // The unit's items (wildcards allowed: "unit sound *") that the flow's starting state keeps
    // from being written (a sound write the unit has no room for): with a fault or without, the
    // fault-free run too, they end as the flow found them.
    QStringList unitKeeps = {};
    // While a request is out, the clerk closes the window in front by its ✕ ("windowClose"); where
    // the communicating box stands over a screen of the main window, that screen.
    bool windowClose = false;
    // Whether the program watches the unit (the adapter tool: registered for its status, its
    // watchdog running), null for a program that never does. Asked again and again while a run
    // is judged, it lets a timer by which the program takes its watch up again run out, as time
    // would (a re-registration minutes away).
    std::function<bool()> watching = {};
};

namespace faultdetail {
template <class Flow>
class FixtureRun final : public FaultFlowRun {
    struct Body final : Flow {
        void TestBody() override {}
        void up()
        {
            this->SetUp();
            if constexpr (requires(Flow &f) { f.begin(); })
                this->begin();
        }
        void down() { this->TearDown(); }
        QStringList paths()
        {
            // A flow whose program runs from a folder of its own (a small disk) names it.
            QStringList folders{this->programFolder.path()};
            if constexpr (requires(Flow &f) { f.faultProgramFolder(); })
                folders = QStringList{this->faultProgramFolder()};
            if constexpr (requires(Flow &f) { f.faultFolders(); })
                folders += this->faultFolders();
            return folders;
        }
        FakeUnit *fake()
        {
            if constexpr (requires(Flow &f) { f.faultUnit(); })
                return this->faultUnit();
            else
                return nullptr;
        }
    };
    Body body;

public:
    void start() override { body.up(); }
    void run() override { body.run(); }
    void finish() override { body.down(); }
    QStringList folders() override { return body.paths(); }
    FakeUnit *unit() override { return body.fake(); }
};
} // namespace faultdetail

// The flow's options with `kinds` carried in the test run's slice (`FaultFlow::sliceCarries`).
inline FaultFlow carrying(FaultFlow options, QStringList kinds)
{
    options.sliceCarries = std::move(kinds);
    return options;
}

template <class Flow>
FaultFlow faultFlow(std::string name, FaultFlow options = {})
{
    options.name = std::move(name);
    options.make = [] { return std::make_unique<faultdetail::FixtureRun<Flow>>(); };
    return options;
}

// Called by a flow as its clerk asks the program to end (the adapter tool's 終了), with how to see
// that the program runs on without showing why (no error state of its own: a box since the ask
// the harness sees itself): in a run's first phase it is held to the end (check b).
void faultRunClerkEnds(std::function<bool()> runsOnUntold);

// Runs the flow's matrix (or, in a run's own process, that one run) and fails the test for
// every run that broke a check; prints the summary.
void runFaultMatrix(const FaultFlow &flow);

// One test per flow of the table, named by the flow.
#define FAULT_RUNS(suite, flows)                                                                   \
    class suite : public ::testing::TestWithParam<FaultFlow> {};                                   \
    TEST_P(suite, Matrix) { runFaultMatrix(GetParam()); }                                          \
    INSTANTIATE_TEST_SUITE_P(Flows, suite, ::testing::ValuesIn(flows),                             \
                             [](const ::testing::TestParamInfo<FaultFlow> &info) { return info.param.name; })
