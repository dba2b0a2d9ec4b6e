#include "tests/support/FaultRun.h"

#include "core/HandledError.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/support/FakeUnit.h"
#include "tests/support/FaultChecks.h"
#include "tests/support/FaultSteps.h"
#include "tests/support/FaultUnitState.h"
#include "tests/support/ForkedRuns.h"
#include "tests/support/PaintingOff.h"
#include "tests/support/RunTokens.h"
#include "tests/support/UnstarvedClock.h"
#include "tests/support/QtWaitChecks.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QHash>
#include <QSet>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <numeric>
#include <gtest/gtest-spi.h>
#include <iostream>
#include <optional>

namespace {

constexpr int kRunTimeoutMs = 120000;
const char *const kInvariants = "abcdef";

// --- inside a run's own process ---------------------------------------------------------------

struct FlowAbandoned {};

struct ResultHolder {
    testing::TestPartResultArray results;
};

// Keeps the failures of the flow's own checks from the test, and leaves the flow at its first
// fatal one, as a clerk stops where the screen no longer goes on; not inside an event loop of
// the program's, where nothing may be thrown.
class FlowReporter : private ResultHolder, public testing::ScopedFakeTestPartResultReporter {
public:
    FlowReporter() : ScopedFakeTestPartResultReporter(INTERCEPT_ONLY_CURRENT_THREAD, &results) {}
    void ReportTestPartResult(const testing::TestPartResult &result) override
    {
        ScopedFakeTestPartResultReporter::ReportTestPartResult(result);
        if (result.fatally_failed() && QThread::currentThread()->loopLevel() == 0)
            throw FlowAbandoned{};
    }
    QString firstFailure() const
    {
        for (int i = 0; i < results.size(); ++i)
            if (results.GetTestPartResult(i).failed())
                return QStringLiteral("%1:%2: %3")
                    .arg(QString::fromUtf8(results.GetTestPartResult(i).file_name()))
                    .arg(results.GetTestPartResult(i).line_number())
                    .arg(QString::fromUtf8(results.GetTestPartResult(i).message()).simplified());
        return {};
    }
};

// The first failure of the step, or an empty string.
QString intercepted(const std::function<void()> &step)
{
    FlowReporter reporter;
    try {
        step();
    } catch (const FlowAbandoned &) {
    } catch (const std::exception &e) {
        return QStringLiteral("exception: ") + QString::fromUtf8(e.what());
    }
    return reporter.firstFailure();
}

// What the fault-free run left, as its log holds it: the folders ("snap") or the unit ("unit").
FolderSnapshot cleanSnapshot(const QString &cleanLog, const QString &tag = QStringLiteral("snap"))
{
    FolderSnapshot snapshot;
    for (const QStringList &line : readFaultLog(cleanLog))
        if (line.value(0) == tag)
            snapshot[line.value(1)] = line.value(2);
    return snapshot;
}

// The kinds of step that write a file: the database's writes, a replace or delete, a store, an
// append.
const QStringList &writingKinds()
{
    static const QStringList kinds = {QStringLiteral("db"), QStringLiteral("file"), QStringLiteral("store"), QStringLiteral("append")};
    return kinds;
}

// The files a flow writes again after the planned step, in the fault-free run: a failed write
// there is followed by writes that go through, so the file ends neither old nor new, and rightly.
QStringList writtenAfter(const FaultPlan &plan, const QString &cleanLog)
{
    QStringList files;
    bool after = false;
    for (const QStringList &line : readFaultLog(cleanLog)) {
        if (line.value(0) != QLatin1String("step"))
            continue;
        const QString kind = line.value(1);
        if (after && writingKinds().contains(kind))
            files << line.value(2).section(QLatin1Char(' '), 1, 1);
        after = after || (line.value(2) == plan.step && line.value(3).toInt() == plan.occurrence);
    }
    return files;
}

QStringList unwrittenLater(QStringList entries, const QStringList &laterFiles)
{
    entries.removeIf([&](const QString &entry) { return laterFiles.contains(entry.section(QLatin1Char('#'), 0, 0).section(u'/', -1)); });
    return entries;
}

// Files whose last replacement in the run came after the fault and was the fault-free run's last
// (same step, same time met) or a later one (a session the clerk's press again opened reads the
// unit's schedule once more), the fault not hitting that replacement: whole and new, though
// stamped with this run's make second, wherever a timer put the planned step. A file left at an
// earlier replacement than the fault-free run's last stays judged.
QStringList replacedAsClean(const QString &logPath, const QString &cleanLog)
{
    const auto isFileStep = [](const QStringList &line) {
        return line.value(0) == QLatin1String("step") && line.value(1) == QLatin1String("file");
    };
    QMap<QString, int> cleanLast;
    for (const QStringList &line : readFaultLog(cleanLog))
        if (isFileStep(line))
            cleanLast[line.value(2)] = std::max(cleanLast.value(line.value(2)), line.value(3).toInt());
    QMap<QString, int> runLast;   // after the fault
    QSet<QString> hit;
    bool fired = false;
    for (const QStringList &line : readFaultLog(logPath)) {
        if (line.value(0) == QLatin1String("phase"))
            break;
        fired = fired || line.value(0) == QLatin1String("fired");
        // A replacement after the one the fault hit starts the file afresh.
        if (isFileStep(line))
            hit.remove(line.value(2).section(u' ', 1));
        if (fired && isFileStep(line))
            runLast[line.value(2)] = line.value(3).toInt();
        if (line.value(0) == QLatin1String("hit"))
            hit << QFileInfo(line.value(2)).fileName();
    }
    QStringList replaced;
    for (auto it = runLast.begin(); it != runLast.end(); ++it)
        if (const QString file = it.key().section(u' ', 1); cleanLast.contains(it.key()) && it.value() >= cleanLast.value(it.key()) && !hit.contains(file))
            replaced << file;
    return replaced;
}

// The made sets of the fault-free run, as its log holds them.
QList<FolderSnapshot> cleanSets(const QString &cleanLog)
{
    QList<FolderSnapshot> sets;
    for (const QStringList &line : readFaultLog(cleanLog))
        if (line.value(0) == QLatin1String("set")) {
            const int index = line.value(1).toInt();
            while (sets.size() <= index)
                sets << FolderSnapshot();
            if (!line.value(2).isEmpty())
                sets[index][line.value(2)] = line.value(3);
        }
    return sets;
}

void logSets(FaultLog &log, const QList<FolderSnapshot> &sets)
{
    for (qsizetype i = 0; i < sets.size(); ++i) {
        log.write(QStringLiteral("set"), {QString::number(i)});
        for (auto it = sets.at(i).begin(); it != sets.at(i).end(); ++it)
            log.write(QStringLiteral("set"), {QString::number(i), it.key(), it.value()});
    }
}

// Whether `step` matches one of `patterns` (wildcards allowed).
bool stepAmong(const QStringList &patterns, const QString &step)
{
    return std::any_of(patterns.begin(), patterns.end(), [&step](const QString &pattern) {
        return QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(step).hasMatch();
    });
}

// Whether the run's make met its point of no return: before its fault, or after it, as a make
// that went on with what the fault left it (a sound the clerk did not assign).
bool pastNoReturn(const FaultFlow &flow, const QString &logPath)
{
    if (flow.pointOfNoReturn.isEmpty())
        return false;
    const QRegularExpression point(QRegularExpression::wildcardToRegularExpression(flow.pointOfNoReturn));
    // The point comes after every question: a box or warning list that still asks once the step
    // has been met shows files let go before the clerk had answered all.
    bool past = false;
    for (const QStringList &line : readFaultLog(logPath)) {
        const QString &tag = line.value(0);
        if (tag == QLatin1String("phase"))
            break;
        if (tag == QLatin1String("step") && point.match(line.value(2) + QStringLiteral(" #") + line.value(3)).hasMatch())
            past = true;
        else if (tag == QLatin1String("prompt") && line.value(5) == QLatin1String("asks"))
            past = false;
    }
    return past;
}

// Check d over the made sets: each whole, as it was or as the fault-free run left it.
// The files the run last changed through the file system's seam without meeting a fault: each is
// whole (written beside, then renamed into place).
QStringList rewrittenFiles(const QString &logPath)
{
    QStringList replaced;
    for (const QStringList &line : readFaultLog(logPath)) {
        if (line.value(0) == QLatin1String("phase"))
            break;
        if (line.value(0) == QLatin1String("step") && line.value(1) == QLatin1String("file"))
            replaced << line.value(2).section(u' ', 1);
        if (line.value(0) == QLatin1String("hit"))
            replaced.removeAll(QFileInfo(line.value(2)).fileName());
    }
    return replaced;
}

void judgeSets(FaultLog &log, const QStringList &folders, const QList<FolderSnapshot> &before,
               const QList<FolderSnapshot> &made, const QStringList &rewritten, const QList<FolderSnapshot> &after,
               bool past)
{
    for (qsizetype i = 0; i < after.size(); ++i)
        if (const QString broken = brokenSet(before.value(i), made.value(i), rewritten, after.at(i), past);
            !broken.isEmpty())
            log.write(QStringLiteral("fail"), {QStringLiteral("d"), QStringLiteral("the files of %1: %2")
                                                                        .arg(i == 0 ? QStringLiteral("the program folder")
                                                                                    : QDir(folders.at(i)).dirName(),
                                                                             broken)});
}

// Check f over the unit, once the program has let the link go: the unit as the school is left
// with it. The fault-free run's end is logged for the runs with a fault.
void judgeUnit(FaultLog &log, FakeUnit &unit, const FolderSnapshot &found, const FolderSnapshot &atFault,
               const FaultPlan &plan, const QString &cleanLog)
{
    (void)testWaitFor([&] { return unit.openConnections() == 0; }, kFaultReceiveWaitMs);
    const FolderSnapshot after = snapshotUnit(unit);
    const QString tag = QStringLiteral("unit");
    if (plan.fault.isEmpty())
        for (auto it = after.begin(); it != after.end(); ++it)
            log.write(tag, {it.key(), it.value()});
    const FolderSnapshot clean = plan.fault.isEmpty() ? after : cleanSnapshot(cleanLog, tag);
    if (const QStringList broken = brokenUnit(found, clean, after, standbyExcused(plan, found, atFault, unit),
                                                    plan.fault == QLatin1String("again"));
        !broken.isEmpty())
        log.write(QStringLiteral("fail"), {QStringLiteral("f"), QStringLiteral("the unit's state: ") + broken.join(QStringLiteral("; "))});
}

// How long a program has, once its run's fault is over, to take up its watch over the unit
// again: the unit's answers to a registration and the program's pauses between them, on a
// machine running many runs at once.
constexpr int kWatchAgainMs = 15000;

// A state the program is in as its fault-free run ends, which a run with a fault must reach
// within `withinMs` of its end: the fault-free run logs it under `tag` for the runs with a fault.
// True when the run is held to the state and does not reach it.
bool endStateMissed(FaultLog &log, const FaultPlan &plan, const QString &cleanLog, const QString &tag,
                    const std::function<bool()> &reached, int withinMs)
{
    if (plan.fault.isEmpty()) {
        log.write(tag, {reached() ? QStringLiteral("1") : QStringLiteral("0")});
        return false;
    }
    bool cleanReached = false;
    for (const QStringList &line : readFaultLog(cleanLog))
        cleanReached = cleanReached || (line.value(0) == tag && line.value(1) == QLatin1String("1"));
    if (!cleanReached)
        return false;
    UnstarvedClock clock;
    clock.start();
    bool now = false;
    (void)testWaitFor([&] { return (now = reached()) || clock.elapsed() > withinMs; }, 4 * withinMs);
    return !now;
}

// Check c over the program's watch over the unit: a run whose fault-free run ends watching ends
// so too.
void judgeWatch(FaultLog &log, const FaultFlow &flow, const FaultPlan &plan, const QString &cleanLog)
{
    if (flow.watching && endStateMissed(log, plan, cleanLog, QStringLiteral("watching"), flow.watching, kWatchAgainMs))
        log.write(QStringLiteral("fail"), {QStringLiteral("c"), QStringLiteral("not watching the unit %1 s after the run, as its "
                                                                               "fault-free run ends").arg(kWatchAgainMs / 1000)});
}

// The clerk's end of the program, asked in a run's first phase: the run's log, noted there, and
// how to see that the program runs on without showing why.
struct EndAsked {
    FaultLog *log = nullptr;
    std::function<bool()> runsOnUntold = {};
};

EndAsked &endAsked()
{
    static EndAsked asked;
    return asked;
}

// How long a program has, once its run is over, to end as its clerk asked: its cancel at the
// unit and the unit's answers, on a machine running many runs at once.
constexpr int kEndWithinMs = 15000;

// Whether the program has shown the clerk anything since the clerk asked for its end.
bool toldSinceEndAsked(const QString &logPath)
{
    bool asked = false;
    for (const QStringList &line : readFaultLog(logPath)) {
        asked = asked || line.value(0) == QLatin1String("endAsked");
        if (asked && line.value(0) == QLatin1String("prompt"))
            return true;
    }
    return false;
}

// Check b over the clerk's end of the program: where the fault-free run's program ended as its
// clerk asked, a run whose clerk asked ends it too, or the program has told the clerk why it
// stays.
void judgeEnd(FaultLog &log, const FaultPlan &plan, const QString &cleanLog, const QString &logPath)
{
    const EndAsked asked = std::exchange(endAsked(), {});
    if (!asked.runsOnUntold)
        return;
    const auto settled = [&] {
        return !asked.runsOnUntold() || (!plan.fault.isEmpty() && toldSinceEndAsked(logPath));
    };
    if (endStateMissed(log, plan, cleanLog, QStringLiteral("ended"), settled, kEndWithinMs))
        log.write(QStringLiteral("fail"), {QStringLiteral("b"), QStringLiteral("the clerk's end of the program lost: it runs on, "
                                                                               "untold, %1 s after the run").arg(kEndWithinMs / 1000)});
}

void performRun(const FaultFlow &flow, const FaultPlan &plan, const QString &logPath, const QString &cleanLog)
{
    const PaintingOff paintingOff;
    FaultLog log(logPath);
    const std::unique_ptr<FaultFlowRun> program = flow.make();
    if (const QString failure = intercepted([&] { program->start(); }); !failure.isEmpty()) {
        log.write(QStringLiteral("fail"), {QStringLiteral("start"), failure});
        intercepted([&] { program->finish(); });
        log.write(QStringLiteral("done"));
        return;
    }
    // Prompts a fault brings are the run's to judge, not the flow's.
    PromptSeam::setScripted(true, [&log](const QString &what) { log.write(QStringLiteral("unexpected"), {what}); });
    const QStringList folders = program->folders();
    log.write(QStringLiteral("folders"), folders);
    const FolderSnapshot before = snapshotFolders(folders, flow.allowedFiles);
    const FolderSnapshot othersBefore = snapshotOtherFolders(folders, flow.allowedFiles);
    {
        FaultSteps steps(plan, log, flow, program->unit(), folders);
        std::optional<UnitFound> found;
        if (FakeUnit *unit = program->unit())
            found.emplace(*unit, steps);
        steps.arm(true);
        endAsked().log = &log;
        const QString failure = intercepted([&] { program->run(); });
        endAsked().log = nullptr;
        steps.arm(false);
        if (plan.fault.isEmpty() && !failure.isEmpty())
            log.write(QStringLiteral("fail"), {QStringLiteral("flow"), failure});
        else if (!failure.isEmpty() && steps.fired())
            log.write(QStringLiteral("stopped"), {failure});
        if (!plan.fault.isEmpty() && !steps.fired())
            log.write(QStringLiteral("unreached"));

        // A link cut under the flow's last box may be told as the program settles after it, as
        // the clerk is then told within a second; it is not the clerk's next input's to meet.
        (void)testWaitFor([&] { return !steps.linkEndOwed(); }, kUsableWithinMs);
        // The second press of the flow's last click comes within the double-click interval: it
        // lands on what the run left at that point (a screen closed, nothing of the program's
        // there), never on a screen the run again opens at the same place.
        (void)testWaitFor([&] { return !steps.pressOwed(); }, kUsableWithinMs);
        if (const QString front = unusableAfterSettling(unusableFront); !front.isEmpty())
            log.write(QStringLiteral("fail"), {QStringLiteral("c"), front});

        const FolderSnapshot after = snapshotFolders(folders, flow.allowedFiles);
        if (flow.keepsOldFiles)
            if (const QStringList changed = halfWritten({othersBefore}, snapshotOtherFolders(folders, flow.allowedFiles));
                !changed.isEmpty())
                log.write(QStringLiteral("fail"), {QStringLiteral("d"), QStringLiteral("old files not kept: ") + changed.join(u' ')});
        const auto sets = [&](const FolderSnapshot &snapshot) { return splitSets(snapshot, folders, flow.setFiles); };
        const QList<FolderSnapshot> setsAfter = sets(after);
        const auto outside = [&](const FolderSnapshot &snapshot) { return outsideSets(snapshot, folders, flow.setFiles); };
        if (plan.fault.isEmpty()) {
            for (auto it = after.begin(); it != after.end(); ++it)
                log.write(QStringLiteral("snap"), {it.key(), it.value()});
            logSets(log, setsAfter);
        } else {
            judgeSets(log, folders, sets(before), cleanSets(cleanLog), rewrittenFiles(logPath), setsAfter,
                      pastNoReturn(flow, logPath));
            if (QStringList half = halfWritten({outside(before), outside(steps.atFault()), outside(cleanSnapshot(cleanLog))},
                                               outside(after));
                !(half = unwrittenLater(half, writtenAfter(plan, cleanLog) + replacedAsClean(logPath, cleanLog))).isEmpty())
                log.write(QStringLiteral("fail"), {QStringLiteral("d"), QStringLiteral("neither old nor new: ") + half.join(u' ')});
        }

        if (found) {
            judgeUnit(log, *program->unit(), found->state(), steps.unitAtFault(), plan, cleanLog);
            if (const QStringList lost = unitItemsNotKept(found->state(), snapshotUnit(*program->unit()), flow.unitKeeps);
                !lost.isEmpty())
                log.write(QStringLiteral("fail"), {QStringLiteral("f"), QStringLiteral("the unit's kept items: ") + lost.join(QStringLiteral("; "))});
        }
        judgeWatch(log, flow, plan, cleanLog);
        judgeEnd(log, plan, cleanLog, logPath);

        log.write(QStringLiteral("phase"), {QStringLiteral("again")});
        PromptSeam::clear();
        testWaitBound() = 0;
        if (const QString again = intercepted([&] { program->run(); }); !again.isEmpty())
            log.write(QStringLiteral("fail"), {QStringLiteral("e"), again});
    }
    if (FakeUnit *unit = program->unit(); unit && !unit->protocolErrors().isEmpty())
        log.write(QStringLiteral("fail"), {QStringLiteral("f"), unit->protocolErrors().join(QStringLiteral("; "))});
    intercepted([&] { program->finish(); });
    PromptSeam::setScripted(true, {});
    log.write(QStringLiteral("done"));
}

// --- the matrix, in the test's own process ------------------------------------------------------

struct Step {
    QString kind;
    QString signature;
    int occurrence = 0;
    QStringList faults;
};

struct Run {
    FaultPlan plan;
    QString outcome;                   // "failed", "unreached" or "passed"
    QMap<QChar, QStringList> failures; // by invariant
};

QString testFilter()
{
    const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
    return QStringLiteral("%1.%2").arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()));
}

QString reproduction(const FaultPlan &plan)
{
    return QStringLiteral("QVR_FAULT_STEP='%1' QVR_FAULT_OCC=%2 QVR_FAULT_KIND=%3 %4 --gtest_filter='%5'")
        .arg(plan.step)
        .arg(plan.occurrence)
        .arg(plan.fault, QCoreApplication::applicationFilePath(), testFilter());
}

// The command that draws the same slice of the flow again.
QString sliceReproduction(quint32 seed)
{
    return QStringLiteral("QVR_FAULT_SEED=%1 %2 --gtest_filter='%3'")
        .arg(seed)
        .arg(QCoreApplication::applicationFilePath(), testFilter());
}

// A run's process: what its log holds once it has ended, and what ended it when it did not end
// by itself.
struct RunOutput {
    QList<QStringList> log;
    QString ending;
    int sameAs = -1;   // the plan whose run this plan's would have been, not run again
    QDate startedOn, endedOn;
};

// A one-off storage fault's run whose fault, had it lasted, would have met no later step: the
// run of its lasting form would go the same way.
bool lastingFormAlike(const RunOutput &oneOff)
{
    return oneOff.ending.isEmpty() && !oneOff.log.isEmpty() && oneOff.log.last().value(0) == QLatin1String("done")
           && std::none_of(oneOff.log.begin(), oneOff.log.end(),
                           [](const QStringList &line) { return line.value(0) == QLatin1String("lastingWouldHold"); });
}

QString endingOf(const ForkedRuns::Ended &ended, const QString &logPath)
{
    if (ended.status == ForkedRuns::kStarterEnded)
        return QStringLiteral("its run starter ended");
    if (ended.crashed) {
        QFile output(logPath + QStringLiteral(".out"));
        (void)output.open(QIODevice::ReadOnly);
        return QStringLiteral("crashed: ") + QString::fromLocal8Bit(output.readAll().right(400)).simplified();
    }
    if (ended.status != 0)
        return QStringLiteral("ended with status %1").arg(ended.status);
    return {};
}

// Runs each plan in a process of its own, as many at once as QVR_FAULT_JOBS says and the slots
// shared with other test programs allow (RunTokens), the log of plan i in logPath(i). A run
// mostly waits on the link's and the flow's timers, so by default four go at once. A plan with
// a one-off partner (`partners`, an earlier plan's index or -1) waits for the partner's run, while
// the plans after it go, and is not run where that run stands for it (lastingFormAlike).
QList<RunOutput> runAll(const QList<FaultPlan> &plans, const std::function<QString(int)> &logPath, const QString &cleanLog,
                        const QList<int> &partners = {})
{
    bool given = false;
    const int asked = qEnvironmentVariableIntValue("QVR_FAULT_JOBS", &given);
    const int jobs = given ? std::max(1, asked) : 4;
    QList<RunOutput> outputs(plans.size());
    // A folder that stays: an earlier test of the same program may have left a removed one.
    ForkedRuns starter(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + testFilter()},
                       QCoreApplication::applicationDirPath());
    QMap<int, QElapsedTimer> running;
    RunTokens tokens;
    QSet<int> ended;
    QList<int> waiting(plans.size());
    std::iota(waiting.begin(), waiting.end(), 0);
    while (!waiting.isEmpty() || !running.isEmpty()) {
        for (auto it = waiting.begin(); it != waiting.end() && running.size() < jobs;) {
            const int next = *it;
            if (const int partner = partners.value(next, -1); partner >= 0) {
                if (!ended.contains(partner)) {
                    ++it;
                    continue;
                }
                if (lastingFormAlike(outputs.at(partner))) {
                    outputs[next].sameAs = partner;
                    ended.insert(next);
                    it = waiting.erase(it);
                    continue;
                }
            }
            if (!tokens.take())
                break;
            const FaultPlan &plan = plans.at(next);
            starter.start(next, logPath(next) + QStringLiteral(".out"),
                          {QStringLiteral("QVR_FAULT_OUT=") + logPath(next), QStringLiteral("QVR_FAULT_CLEAN=") + cleanLog,
                           QStringLiteral("QVR_FAULT_STEP=") + plan.step,
                           QStringLiteral("QVR_FAULT_OCC=") + QString::number(plan.occurrence),
                           QStringLiteral("QVR_FAULT_KIND=") + plan.fault});
            running[next].start();
            outputs[next].startedOn = QDate::currentDate();
            it = waiting.erase(it);
        }
        // A slot another program gives back is looked for every tenth of a second: many
        // matrices waking more often would take a share of the processors from the runs.
        for (const ForkedRuns::Ended &end : starter.waitForEnded(100, running.keys())) {
            if (!running.remove(end.id))
                continue;
            tokens.give();
            ended.insert(end.id);
            RunOutput &output = outputs[end.id];
            output.endedOn = QDate::currentDate();
            output.log = readFaultLog(logPath(end.id));
            // A run killed for its time keeps that as its ending.
            if (output.ending.isEmpty())
                output.ending = endingOf(end, logPath(end.id));
        }
        for (auto it = running.begin(); it != running.end(); ++it)
            if (it.value().elapsed() >= kRunTimeoutMs && outputs[it.key()].ending.isEmpty()) {
                starter.kill(it.key());
                outputs[it.key()].ending = QStringLiteral("no end within %1 s").arg(kRunTimeoutMs / 1000);
            }
    }
    return outputs;
}

// A run's log grows by each run written to it: a plan run again starts afresh.
void removeRunLog(const QString &logPath)
{
    QFile::remove(logPath);
    QFile::remove(logPath + QStringLiteral(".out"));
}

// The fault-free run, made again should the day change while it runs.
RunOutput faultFreeRunOfOneDay(const QString &cleanLog)
{
    for (;;) {
        removeRunLog(cleanLog);
        RunOutput run = runAll({FaultPlan{}}, [&](int) { return cleanLog; }, {}).at(0);
        if (run.startedOn == run.endedOn)
            return run;
    }
}

// What the program stores and sends depends on the day (the unit's items bound to today's date,
// a log named by it): a run is judged against a fault-free run of its own day. The runs that met
// another day than `cleanDay` are made again, against a fault-free run made afresh; the plans'
// steps stay those counted first.
void rerunOnTheirDay(const QList<FaultPlan> &plans, QList<RunOutput> &outputs, QDate cleanDay, const QString &firstClean,
                     const std::function<QString(int)> &runLog)
{
    for (int day = 1;; ++day) {
        QList<int> otherDay;
        for (int i = 0; i < outputs.size(); ++i)
            if (outputs.at(i).sameAs < 0 && (outputs.at(i).startedOn != cleanDay || outputs.at(i).endedOn != cleanDay))
                otherDay << i;
        if (otherDay.isEmpty())
            return;
        const QString cleanLog = QStringLiteral("%1.%2").arg(firstClean).arg(day);
        cleanDay = faultFreeRunOfOneDay(cleanLog).startedOn;
        QList<FaultPlan> again;
        for (int i : otherDay) {
            again << plans.at(i);
            removeRunLog(runLog(i));
        }
        const QList<RunOutput> rerun = runAll(again, [&](int k) { return runLog(otherDay.at(k)); }, cleanLog);
        for (int k = 0; k < otherDay.size(); ++k)
            outputs[otherDay.at(k)] = rerun.at(k);
    }
}

using PromptCounts = QMap<QString, int>;

QString promptLine(const QStringList &line)
{
    return line.value(1) + QLatin1Char(' ') + line.value(2) + QLatin1Char(' ') + line.value(3).simplified();
}

// The prompts shown in the run itself, before the run again. Under a lasting fault every action
// of the clerk's meets it anew, so check b counts a message once for each input that led to it:
// `perInput` marks each prompt with the number of the clerk's inputs before it.
QStringList promptsOf(const QList<QStringList> &log, bool perInput = false)
{
    QStringList prompts;
    int inputs = 0;
    for (const QStringList &line : log) {
        if (line.value(0) == QLatin1String("phase"))
            break;
        if (line.value(0) == QLatin1String("step") && line.value(1) == QLatin1String("input"))
            ++inputs;
        if (line.value(0) == QLatin1String("prompt"))
            prompts << (perInput ? promptLine(line) + QStringLiteral("\tafter input %1").arg(inputs) : promptLine(line));
    }
    return prompts;
}

// A fault that every later action of the clerk's meets anew: a storage fault's lasting "+" form,
// and the unit fallen silent for the rest of the run (each new request waits out its answer).
bool lastsToTheEnd(const QString &fault)
{
    return fault.endsWith(QLatin1Char('+')) || fault == QLatin1String("silent");
}

// The error boxes shown in the run itself but those expected: a flow's fault-free run shows none
// (a link error, a refusal, a fatal report all come with the critical icon).
QStringList errorBoxesOf(const QList<QStringList> &log, const std::vector<int> &expected)
{
    QStringList boxes;
    for (const QStringList &line : log) {
        if (line.value(0) == QLatin1String("phase"))
            break;
        if (line.value(0) == QLatin1String("prompt") && line.value(4).toInt() == mbiCritical
            && std::find(expected.begin(), expected.end(), line.value(2).toInt()) == expected.end())
            boxes << promptLine(line);
    }
    return boxes;
}

// The causes a box tells a storage fault by, each kind's own (its lasting "+" form alike): the
// system's texts, the held file's and the damaged database's.
const QMap<QString, QStringList> &storageCauses()
{
    static const QMap<QString, QStringList> causes = [] {
        const auto system = [](int error) { return gfnFileSystemError(error).description; };
        return QMap<QString, QStringList>{{QStringLiteral("EACCES"), {system(EACCES)}},
                                          {QStringLiteral("ENOSPC"), {system(ENOSPC)}},
                                          {QStringLiteral("EIO"), {system(EIO)}},
                                          {QStringLiteral("dbFull"), {system(ENOSPC)}},
                                          {QStringLiteral("dbLocked"), {gfnsHeldFileCause()}},
                                          // The account may not write the file, or no one may.
                                          {QStringLiteral("dbReadOnly"), {system(EROFS), system(EACCES)}},
                                          {QStringLiteral("dbIOErr"), {system(EIO)}},
                                          {QStringLiteral("dbNotADb"), {gfnsDamagedDatabaseCause()}}};
    }();
    return causes;
}

QStringList causesTold(const QString &text)
{
    static const QStringList all = [] {
        QStringList causes = {gfnFileSystemError(EPERM).description, gfnFileSystemError(EDQUOT).description};
        for (const QStringList &kind : storageCauses())
            causes += kind;
        causes.removeDuplicates();
        return causes;
    }();
    QStringList told;
    for (const QString &cause : all)
        if (text.contains(cause))
            told << cause;
    return told;
}

bool linkFault(const QString &fault)
{
    static const QStringList kinds = {QStringLiteral("close"), QStringLiteral("hangUp"), QStringLiteral("silent"),
                                      QStringLiteral("spoilt"), QStringLiteral("late")};
    return kinds.contains(fault) || fault.startsWith(QLatin1String("refuse"));
}

// Check b's causes: under a storage fault every box after it that tells a storage cause tells
// the fault's own and names a file the fault hit, and none tells the link's end; under a link
// fault no box tells a storage cause. A cause the fault-free run tells too (a disk full from the
// start) is the starting state's, not the fault's.
QStringList otherCausesTold(const QList<QStringList> &log, QString fault, const PromptCounts &clean)
{
    if (fault.endsWith(QLatin1Char('+')))
        fault.chop(1);
    const bool storage = storageCauses().contains(fault);
    if (!storage && !linkFault(fault))
        return {};
    QStringList hitFiles, failures, startingCauses;
    for (auto it = clean.begin(); it != clean.end(); ++it)
        startingCauses += causesTold(it.key());
    bool fired = false;
    for (const QStringList &line : log) {
        const QString &tag = line.value(0);
        if (tag == QLatin1String("phase"))
            break;
        fired = fired || tag == QLatin1String("fired");
        // A box names the file a fault hit, or its folder (one the program cannot write in).
        if (tag == QLatin1String("hit"))
            hitFiles << QFileInfo(line.value(2)).fileName() << QFileInfo(line.value(2)).absolutePath();
        if (tag != QLatin1String("prompt") || !fired)
            continue;
        const QString text = line.value(3);
        const QStringList told = causesTold(text);
        if (!told.isEmpty() && std::all_of(told.begin(), told.end(), [&](const QString &cause) { return startingCauses.contains(cause); }))
            continue;
        const bool ownCause = !told.isEmpty() && std::all_of(told.begin(), told.end(), [&](const QString &cause) {
            return storageCauses().value(fault).contains(cause);
        });
        // A cause told with its file ("<cause>: <path>") names a file the fault hit.
        const bool namesFile = std::any_of(told.begin(), told.end(), [&](const QString &cause) { return text.contains(cause + QStringLiteral(": ")); });
        const bool namesHitFile = std::any_of(hitFiles.begin(), hitFiles.end(), [&](const QString &file) { return text.contains(file); });
        const bool linkEnd = text.contains(kLinkEndText);
        if ((!storage && !told.isEmpty()) || (storage && ((!told.isEmpty() && (!ownCause || (namesFile && !namesHitFile))) || linkEnd)))
            failures << QStringLiteral("told another cause: ") + promptLine(line);
    }
    return failures;
}

// The boxes that tell a storage fault in the database's own words (English, and no file named)
// rather than by its cause: the clerk is told something but not what to do about it.
QStringList boxesInTheStoragesWords(const QList<QStringList> &log)
{
    QStringList boxes;
    for (const QStringList &line : log)
        if (line.value(0) == QLatin1String("prompt") && inTheStoragesWords(line.value(3)))
            boxes << QStringLiteral("told in the storage's own words: ") + promptLine(line);
    return boxes;
}

// A box the clerk left by Esc or its ✕ either stays open or gives its way out: its cancel (OK
// when OK stands alone); a box without one (yes/no, abort/retry/ignore) stays open, as no button
// of it is what Esc says. Any other answer acts on what the clerk did not say.
QStringList boxesLeftWrongly(const QList<QStringList> &log)
{
    QStringList failures;
    for (const QStringList &line : log) {
        if (line.value(0) != QLatin1String("boxLeft"))
            continue;
        const int buttons = line.value(2).toInt(), answer = line.value(3).toInt();
        const int wayOut = msgCancelButton(buttons);
        if (answer != -1 && (wayOut == mbrNone || answer != wayOut))
            failures << QStringLiteral("%1 on a box answered %2, not its way out %3").arg(line.value(1)).arg(answer).arg(wayOut);
    }
    return failures;
}

// Check a over a fault the program goes on from by design (`FaultFlow::goesOnSteps`, and the
// clerk's pick of another tray entry than 終了 first, whose window the clerk closes again): the
// flow stopped, and no lasting fault went on to end the program where it ends by design. Empty
// when it holds.
QString stoppedWhereItGoesOn(const QList<QStringList> &log, const FaultPlan &plan, const FaultFlow &flow)
{
    const bool trayDetour = plan.fault.startsWith(QLatin1String("trayMenu")) && plan.fault != QLatin1String("trayMenuEnd");
    if (!trayDetour && !stepAmong(flow.goesOnSteps, plan.step))
        return {};
    // A fault hits only once it has fired: a hit at another step is the lasting fault's.
    QString lastStep, stopped;
    for (const QStringList &line : log) {
        const QString &tag = line.value(0);
        if (tag == QLatin1String("phase"))
            break;
        if (tag == QLatin1String("step"))
            lastStep = line.value(2);
        else if (tag == QLatin1String("hit") && lastStep != plan.step && stepAmong(flow.fatalSteps, lastStep))
            return {};
        else if (tag == QLatin1String("stopped"))
            stopped = line.value(1);
    }
    return stopped.isEmpty() ? QString() : QStringLiteral("stopped where the program goes on: ") + stopped;
}

// Judges a run by its log: the checks its process made (c, d, e), and a, b and e from what it
// logged.
void judge(Run &run, const QList<QStringList> &log, const QString &ending, const PromptCounts &clean,
           const FaultFlow &flow)
{
    bool again = false, done = false, fired = false, toldAfterFault = false, linkCut = false, toldAfterCut = false;
    QString fatal;
    for (const QStringList &line : log) {
        const QString &tag = line.value(0);
        if (tag == QLatin1String("phase"))
            again = true;
        else if (tag == QLatin1String("fired"))
            fired = true;
        else if (tag == QLatin1String("linkCut") && !again)
            linkCut = true;
        else if (tag == QLatin1String("prompt") && fired && !again) {
            toldAfterFault = true;
            toldAfterCut = toldAfterCut || (linkCut && line.value(3).contains(kLinkEndText));
        } else if (tag == QLatin1String("done"))
            done = true;
        else if (tag == QLatin1String("unreached"))
            run.outcome = QStringLiteral("unreached");
        else if (tag == QLatin1String("fail"))
            run.failures[line.value(1).at(0)] << line.value(2);
        else if (tag == QLatin1String("report") && line.value(1) == QLatin1String("fatal"))
            fatal = line.value(2);
        else if (tag == QLatin1String("report"))
            run.failures[QLatin1Char(again ? 'e' : 'a')] << QStringLiteral("error out of a handler: ") + line.value(2);
    }
    const QStringList prompts = promptsOf(log);
    if (const QStringList other = otherCausesTold(log, run.plan.fault, clean); !other.isEmpty())
        run.failures[QLatin1Char('b')] << other;
    if (const QStringList wrong = boxesLeftWrongly(log); !wrong.isEmpty())
        run.failures[QLatin1Char('b')] << wrong;
    if (const QStringList raw = boxesInTheStoragesWords(log); !raw.isEmpty())
        run.failures[QLatin1Char('b')] << raw;
    if (run.plan.fault.isEmpty())
        for (const QString &box : errorBoxesOf(log, flow.expectedBoxes))
            run.failures[QLatin1Char('b')] << QStringLiteral("an error box without a fault: ") + box;
    const bool fatalByDesign = (!fatal.isEmpty() || toldAfterFault) && stepAmong(flow.fatalSteps, run.plan.step);
    if (!done && !fatalByDesign)
        run.failures[QLatin1Char('a')] << (fatal.isEmpty() ? ending : QStringLiteral("fatal end: ") + fatal);
    if (const QString stopped = stoppedWhereItGoesOn(log, run.plan, flow); !stopped.isEmpty())
        run.failures[QLatin1Char('a')] << stopped;
    if (linkCut && !toldAfterCut)
        run.failures[QLatin1Char('b')] << QStringLiteral("the link cut under a box was never told");
    const qsizetype linkEnd = prompts.indexOf(QRegularExpression(QStringLiteral("^msgbox 86 ")));
    if (linkEnd >= 0 && linkEnd + 1 < prompts.size())
        run.failures[QLatin1Char('b')] << QStringLiteral("after 86: ") + prompts.mid(linkEnd + 1).join(QStringLiteral(" / "));
    PromptCounts counts;
    for (const QString &prompt : promptsOf(log, lastsToTheEnd(run.plan.fault) || flow.startsUnderLastingFault))
        if (++counts[prompt] == std::max(1, clean.value(prompt.section(QLatin1Char('\t'), 0, 0))) + 1)
            run.failures[QLatin1Char('b')] << QStringLiteral("shown more than once: ") + prompt;
    if (run.outcome.isEmpty())
        run.outcome = run.failures.isEmpty() ? QStringLiteral("passed") : QStringLiteral("failed");
}

// What a step does, whatever it does it to: a storage step's kind, file and statement verb (the
// table it names left out), any other step's signature.
QString familyOf(const Step &step)
{
    const bool storage = step.kind.startsWith(QLatin1String("db")) || step.kind == QLatin1String("file")
                         || step.kind == QLatin1String("append");
    return storage ? step.signature.section(u' ', 0, 2) : step.signature;
}

// The steps inside the middle turns of a loop: a stretch in which the same families come round
// again with a period of one to three steps (a table copied after table, a chunk after chunk).
// The first, the second and the last turn stay.
std::vector<bool> middleTurns(const QList<Step> &steps)
{
    constexpr int kLongestPeriod = 3;
    const qsizetype n = steps.size();
    QStringList family;
    for (const Step &step : steps)
        family << familyOf(step);
    std::vector<bool> middle(std::size_t(n), false);
    for (int period = 1; period <= kLongestPeriod; ++period) {
        qsizetype start = 0;
        for (qsizetype i = period; i <= n; ++i) {
            if (i < n && family.at(i) == family.at(i - period))
                continue;
            // [start, i) repeats with this period: turns of `period` steps from start.
            const qsizetype turns = (i - start) / period;
            for (qsizetype turn = 2; turn < turns - 1; ++turn)
                for (qsizetype k = 0; k < period; ++k)
                    middle[std::size_t(start + turn * period + k)] = true;
            start = i - period + 1;
        }
    }
    return middle;
}

// The steps of the counting run, each signature's occurrences sampled at the first, the second
// and the last, and a loop's middle turns left out: a loop's steps stand for each other.
QList<Step> sampledSteps(const QList<QStringList> &log)
{
    QList<Step> steps;
    QMap<QString, int> last;
    for (const QStringList &line : log)
        if (line.value(0) == QLatin1String("step")) {
            steps.push_back(Step{line.value(1), line.value(2), line.value(3).toInt(),
                                 line.value(4).split(u',', Qt::SkipEmptyParts)});
            last[line.value(2)] = line.value(3).toInt();
        }
    const std::vector<bool> middle = middleTurns(steps);
    QList<Step> sampled;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const Step &s = steps.at(i);
        if (!middle[std::size_t(i)] && (s.occurrence <= 2 || s.occurrence == last.value(s.signature)))
            sampled << s;
    }
    return sampled;
}

// The steps the seeded slice draws from: the yields' faults are the clerk's and the link's own
// kinds met at other moments, so they stay in the whole matrix and leave the slice's draw, and
// the kinds it meets, as they are.
QList<Step> sliceSteps(QList<Step> steps)
{
    if (qEnvironmentVariableIntValue("QVR_FAULT_ALL") != 1)
        steps.removeIf([](const Step &step) { return step.kind == QLatin1String("yield"); });
    return steps;
}

// The runs: the one the environment names, every step and fault, or a seeded slice that meets
// at most kSliceKinds of the flow's fault kinds once each (QVR_FAULT_KINDS says how many), so
// that the test run stays short. The kinds the flow meets at the fewest steps go first (a refusal
// only one request can have, a box's one other button); a kind found everywhere (a refusal any
// frame can meet, a lasting lock) would then fall out of every flow's slice, so the flows carry
// those between them (`FaultFlow::sliceCarries`), each once beside the others. The seed, mixed
// with the flow's name, breaks ties and picks each kind's step.
constexpr int kSliceKinds = 8;

QList<FaultPlan> choosePlans(const QList<Step> &steps, const FaultFlow &flow, quint32 seed)
{
    QList<FaultPlan> all;
    for (const Step &step : steps)
        for (const QString &fault : step.faults)
            all.push_back(FaultPlan{step.signature, step.occurrence, fault});
    const QString kind = qEnvironmentVariable("QVR_FAULT_KIND");
    if (!kind.isEmpty()) {
        const FaultPlan named{qEnvironmentVariable("QVR_FAULT_STEP"), qEnvironmentVariableIntValue("QVR_FAULT_OCC"), kind};
        return {named};
    }
    // QVR_FAULT_ONLY=<kind>,<kind> keeps the matrix to those kinds.
    if (const QStringList only = qEnvironmentVariable("QVR_FAULT_ONLY").split(u',', Qt::SkipEmptyParts); !only.isEmpty())
        all.removeIf([&](const FaultPlan &plan) { return !only.contains(plan.fault); });
    if (qEnvironmentVariableIntValue("QVR_FAULT_ALL") == 1)
        return all;
    QRandomGenerator random(seed ^ quint32(qHash(QByteArray::fromStdString(flow.name))));
    QMap<QString, QList<FaultPlan>> byKind;
    for (const FaultPlan &plan : all)
        byKind[plan.fault] << plan;
    QList<QList<FaultPlan>> kinds = byKind.values();
    std::shuffle(kinds.begin(), kinds.end(), random);
    std::stable_sort(kinds.begin(), kinds.end(), [](const auto &a, const auto &b) { return a.size() < b.size(); });
    bool given = false;
    const int asked = qEnvironmentVariableIntValue("QVR_FAULT_KINDS", &given);
    const qsizetype drawn = given && asked > 0 ? asked : kSliceKinds;
    const QList<QList<FaultPlan>> beyond = kinds.mid(drawn);
    kinds = kinds.mid(0, drawn);
    for (const QList<FaultPlan> &plans : beyond)
        if (flow.sliceCarries.contains(plans.first().fault))
            kinds << plans;
    QList<FaultPlan> slice;
    for (const QList<FaultPlan> &plans : kinds)
        slice << plans.at(random.bounded(int(plans.size())));
    return slice;
}

// The plans with the lasting "+" ones put after all the others, and `partners` filled with each
// lasting plan's one-off partner (its index, or -1 where none is planned, and for the others): a
// lasting plan's run is made only where its partner's shows the fault, lasting, would have met a
// later step.
QList<FaultPlan> withPartners(const QList<FaultPlan> &plans, QList<int> &partners)
{
    const auto key = [](const FaultPlan &plan, const QString &fault) {
        return QStringLiteral("%1\t%2\t%3").arg(plan.step).arg(plan.occurrence).arg(fault);
    };
    QList<FaultPlan> ordered, lasting;
    QHash<QString, int> placed;   // the plans but the lasting ones, by key, at their index in `ordered`
    for (const FaultPlan &plan : plans) {
        if (plan.fault.endsWith(QLatin1Char('+'))) {
            lasting << plan;
            continue;
        }
        placed[key(plan, plan.fault)] = int(ordered.size());
        ordered << plan;
    }
    partners = QList<int>(ordered.size(), -1);
    for (const FaultPlan &plan : lasting) {
        ordered << plan;
        partners << placed.value(key(plan, plan.fault.chopped(1)), -1);
    }
    return ordered;
}

// The slice's seed: QVR_FAULT_SEED (the test script sets it from the commit under test, so that
// successive commits meet different steps), else a fixed one, so that a run by hand repeats.
quint32 seed()
{
    constexpr quint32 kFixedSeed = 2;
    bool given = false;
    const quint32 value = qEnvironmentVariable("QVR_FAULT_SEED").toUInt(&given);
    return given ? value : kFixedSeed;
}

} // namespace

void faultRunClerkEnds(std::function<bool()> runsOnUntold)
{
    EndAsked &asked = endAsked();
    if (!asked.log) // outside a run's first phase
        return;
    asked.log->write(QStringLiteral("endAsked"));
    asked.runsOnUntold = std::move(runsOnUntold);
}

void runFaultMatrix(const FaultFlow &flow)
{
    if (qEnvironmentVariableIsSet("QVR_FAULT_OUT")) {
        performRun(flow,
                   {qEnvironmentVariable("QVR_FAULT_STEP"), qEnvironmentVariableIntValue("QVR_FAULT_OCC"),
                    qEnvironmentVariable("QVR_FAULT_KIND")},
                   qEnvironmentVariable("QVR_FAULT_OUT"), qEnvironmentVariable("QVR_FAULT_CLEAN"));
        return;
    }
    QElapsedTimer clock;
    clock.start();
    QTemporaryDir logs;
    const QString cleanLog = logs.filePath(QStringLiteral("clean.log"));
    const RunOutput counting = faultFreeRunOfOneDay(cleanLog);
    const QList<QStringList> &counted = counting.log;
    // A flow may show a box more than once by itself (a press repeated): the clean run is
    // judged against its own counts.
    PromptCounts cleanPrompts;
    for (const QString &prompt : promptsOf(counted))
        ++cleanPrompts[prompt];
    Run clean;
    judge(clean, counted, counting.ending, cleanPrompts, flow);
    for (auto it = clean.failures.begin(); it != clean.failures.end(); ++it)
        ADD_FAILURE() << "the fault-free run of " << flow.name << " fails (" << it.key().toLatin1()
                      << "): " << it.value().join(QStringLiteral("; ")).toStdString();
    if (!clean.failures.isEmpty())
        return;

    const QList<Step> steps = sampledSteps(counted);
    const quint32 runSeed = seed();
    QList<int> partners;
    const QList<Step> drawn = sliceSteps(steps);
    QList<FaultPlan> plans = choosePlans(drawn, flow, runSeed);
    for (const QString &kind : flow.sliceCarries)
        if (std::none_of(drawn.begin(), drawn.end(), [&](const Step &step) { return step.faults.contains(kind); }))
            ADD_FAILURE() << flow.name << " carries " << kind.toStdString() << " in the slice, but no step offers it"
                          << "\n  the slice again: " << sliceReproduction(runSeed).toStdString();
    // The slice runs each kind it meets, its lasting ones too.
    if (qEnvironmentVariableIntValue("QVR_FAULT_ALL") == 1)
        plans = withPartners(plans, partners);
    // QVR_FAULT_PLAN_ONLY=1: the size of the matrix, per kind, without running it.
    if (qEnvironmentVariableIntValue("QVR_FAULT_PLAN_ONLY") == 1) {
        QMap<QString, int> perKind;
        for (const FaultPlan &plan : plans)
            ++perKind[plan.fault];
        QStringList counts;
        for (auto it = perKind.begin(); it != perKind.end(); ++it)
            counts << QStringLiteral("%1:%2").arg(it.key()).arg(it.value());
        std::cout << QStringLiteral("FAULT-PLAN flow=%1 runs=%2 seconds=%3 %4\n")
                         .arg(QString::fromStdString(flow.name))
                         .arg(plans.size())
                         .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
                         .arg(counts.join(u' '))
                         .toStdString();
        return;
    }
    QMap<QChar, int> failedBy;
    QMap<QString, int> kinds;
    QStringList offered, watched;
    for (const Step &step : steps)
        offered += step.faults;
    offered.removeDuplicates();
    offered.sort();
    for (const QStringList &line : counted)
        if (line.value(0) == QLatin1String("folders"))
            for (const QString &folder : line.mid(1))
                watched << (watched.isEmpty() ? QStringLiteral("program") : QDir(folder).dirName());
    int failed = 0, unreached = 0, stepsCounted = 0;
    for (const QStringList &line : counted)
        stepsCounted += line.value(0) == QLatin1String("step");
    const auto runLog = [&](int i) { return logs.filePath(QStringLiteral("run%1.log").arg(i)); };
    QList<RunOutput> outputs = runAll(plans, runLog, cleanLog, partners);
    rerunOnTheirDay(plans, outputs, counting.startedOn, cleanLog, runLog);
    int alike = 0;
    for (int i = 0; i < plans.size(); ++i) {
        Run run{plans.at(i), {}, {}};
        ++kinds[run.plan.fault];
        if (outputs.at(i).sameAs >= 0) {
            ++alike;
            continue;
        }
        judge(run, outputs.at(i).log, outputs.at(i).ending, cleanPrompts, flow);
        unreached += run.outcome == QLatin1String("unreached");
        if (run.outcome != QLatin1String("failed"))
            continue;
        ++failed;
        for (auto it = run.failures.begin(); it != run.failures.end(); ++it) {
            ++failedBy[it.key()];
            ADD_FAILURE() << flow.name << ": " << run.plan.fault.toStdString() << " at " << run.plan.step.toStdString()
                          << " #" << run.plan.occurrence << " breaks " << it.key().toLatin1() << ": "
                          << it.value().join(QStringLiteral("; ")).toStdString() << "\n  again: "
                          << reproduction(run.plan).toStdString() << "\n  the slice again: "
                          << sliceReproduction(runSeed).toStdString();
        }
    }
    QStringList byInvariant;
    for (const char *c = kInvariants; *c; ++c)
        byInvariant << QStringLiteral("%1 %2").arg(QLatin1Char(*c)).arg(failedBy.value(QLatin1Char(*c)));
    std::cout << QStringLiteral("FAULT-SUMMARY flow=%1 steps=%2 sampled=%3 kinds=%4 runs=%5 alike=%14 unreached=%6 failed=%7 "
                                "[%8] seed=%9 seconds=%10 met=%11 offered=%12 folders=%13\n")
                     .arg(QString::fromStdString(flow.name))
                     .arg(stepsCounted)
                     .arg(steps.size())
                     .arg(kinds.size())
                     .arg(plans.size() - alike)
                     .arg(unreached)
                     .arg(failed)
                     .arg(byInvariant.join(u' '))
                     .arg(runSeed)
                     .arg(clock.elapsed() / 1000)
                     .arg(QStringList(kinds.keys()).join(u','))
                     .arg(offered.join(u','))
                     .arg(watched.join(u','))
                     .arg(alike)
                     .toStdString();
}
