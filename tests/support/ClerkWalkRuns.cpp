/*
 * Runs clerk walks in child processes and turns what they report into test results. The same test
 * plays both parts: the parent draws or decodes a walk, passes it in environment variables to a
 * forked run filtered to the current test, and waits; the child enters that test again, finds
 * QVR_WALK_OUT set, walks the program and writes its verdict to that file. The parent reads the
 * file back, or makes a verdict itself when the child crashed, stuck or left none. The seed must
 * be in RC_PARAMS before RapidCheck is called.
 */
#include "tests/support/ClerkWalkRuns.h"

#include "tests/support/ClerkHand.h"
#include "tests/support/ForkedRuns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

// A walk of 40 actions takes seconds: one that takes a minute has stuck.
constexpr int kWalkTimeoutMs = 60000;

QString currentTest()
{
    const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
    // A parameterized test gives a full name such as "Starts/ClerkWalks.Walks/School", which as a
    // filter picks this one variant. It is asked inside a running test, since there is no test
    // info outside one.
    return QStringLiteral("%1.%2").arg(QString::fromUtf8(info->test_suite_name()), QString::fromUtf8(info->name()));
}

int envNumber(const char *name, int fallback)
{
    bool given = false;
    // An unset variable or one that is no number gives the fallback; a written 0 counts as 0.
    const int value = qEnvironmentVariableIntValue(name, &given);
    return given ? value : fallback;
}

// In the walk's own process (QVR_WALK_OUT names its verdict's file, QVR_WALK holds the walk): the
// program started, walked and judged; the verdict written as one line for the runner.
void walkHere(const WalkVariant &variant)
{
    const std::unique_ptr<WalkedStart> start = variant.make();
    start->up();
    const std::unique_ptr<ClerkHand> hand = clerksHand();
    // A fatal assertion in the fixture's SetUp only returns from SetUp, so it has to be asked for
    // here before the program is walked.
    WalkVerdict verdict = ::testing::Test::HasFatalFailure()
                              ? WalkVerdict{-1, QStringLiteral("start"), QStringLiteral("the fixture did not set up")}
                              : walkProgram(start->program(), decodeWalk(qEnvironmentVariable("QVR_WALK")), *hand);
    QFile out(qEnvironmentVariable("QVR_WALK_OUT"));
    // simplified() takes tabs and line breaks out of the text, so the line keeps exactly three
    // fields. A passed walk writes -1 and two empty fields.
    if (out.open(QIODevice::WriteOnly))
        out.write(QStringLiteral("%1\t%2\t%3\n").arg(verdict.step).arg(verdict.judge, verdict.what.simplified()).toUtf8());
    out.close();
    // The process ends here, as the program's own end would: what the walk left (a screen
    // standing, a link open) is no fixture's to take down, and its folders go with the run's own
    // memory disk.
    std::fflush(nullptr);
    // No destructor runs and gtest reports nothing after this, so the verdict must be closed and
    // stdio flushed before it. The status is 0 even for a failed walk: only the file tells.
    std::_Exit(0);
}

// Runs walks, each in a fresh start of the program forked from one run starter.
class WalkRunner {
public:
    WalkRunner()
        : m_starter(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + currentTest()},
                    QCoreApplication::applicationDirPath())
    {
    }

    WalkVerdict run(const Walk &walk)
    {
        // A number is never used twice, so a run without a verdict cannot pick up an earlier
        // walk's file.
        const int id = m_next++;
        const QString verdictFile = m_folder.filePath(QStringLiteral("walk%1").arg(id));
        m_starter.start(id, verdictFile + QStringLiteral(".out"),
                        {QStringLiteral("QVR_WALK=") + encodeWalk(walk), QStringLiteral("QVR_WALK_OUT=") + verdictFile});
        QElapsedTimer clock;
        clock.start();
        QList<ForkedRuns::Ended> ended;
        // The time is looked at only when a wait comes back empty, so a walk that ends during the
        // last wait is still judged by its own verdict.
        while ((ended = m_starter.waitForEnded(1000, {id})).isEmpty())
            if (clock.elapsed() > kWalkTimeoutMs) {
                // The killed run is waited for before returning, so that it does not go on beside
                // the next walk.
                m_starter.kill(id);
                ended = m_starter.waitForEnded(kWalkTimeoutMs, {id});
                return {-1, QStringLiteral("c"), QStringLiteral("the walk did not end within %1 s").arg(kWalkTimeoutMs / 1000)};
            }
        QFile file(verdictFile);
        if (file.open(QIODevice::ReadOnly)) {
            const QStringList fields = QString::fromUtf8(file.readLine()).chopped(1).split(u'\t');
            if (fields.size() == 3)
                return {fields.at(0).toInt(), fields.at(1), fields.at(2)};
        }
        // No verdict: the process ended before its walk did.
        QFile output(verdictFile + QStringLiteral(".out"));
        (void)output.open(QIODevice::ReadOnly);
        const QString tail = QString::fromLocal8Bit(output.readAll().right(600)).simplified();
        const ForkedRuns::Ended &end = ended.constFirst();
        // Ending without a verdict fails judge a even with status 0, because walkHere writes one
        // before it ends. The last 600 bytes of output go along as the clue.
        return {-1, QStringLiteral("a"),
                (end.crashed ? QStringLiteral("crashed (signal %1): ").arg(end.status)
                             : QStringLiteral("ended with status %1: ").arg(end.status))
                    + tail};
    }

private:
    QTemporaryDir m_folder;
    ForkedRuns m_starter;
    int m_next = 0;
};

rc::Gen<WalkAction> actionGen()
{
    using namespace rc;
    // The weights add up to 97, so about 41 of 100 actions are clicks. The other numbers stay
    // below 65536 and mean nothing until the walk meets a screen.
    return gen::build<WalkAction>(
        gen::set(&WalkAction::kind, gen::weightedElement<int>({{40, WalkAction::Click}, {8, WalkAction::DoubleClick},
                                                               {14, WalkAction::Type}, {24, WalkAction::Key},
                                                               {4, WalkAction::Wheel}, {4, WalkAction::Close},
                                                               {3, WalkAction::UnitFault}})),
        gen::set(&WalkAction::pick, gen::inRange(0, 1 << 16)), gen::set(&WalkAction::detail, gen::inRange(0, 1 << 16)),
        gen::set(&WalkAction::answer, gen::inRange(0, 1 << 16)));
}

std::string describe(const WalkVerdict &verdict, const Walk &walk)
{
    // The last four texts go in with one call, so a "%1" inside a message is not taken for a place
    // to fill. The step counts from 0: step 6 reads "action 7", and -1 reads "action 0".
    return QStringLiteral("judge %1 after action %2 of %3: %4\n  walk: %5\n  this walk again: QVR_WALK_REPLAY='%5' %6 --gtest_filter='%7'")
        .arg(verdict.judge)
        .arg(verdict.step + 1)
        .arg(walk.size())
        .arg(verdict.what, encodeWalk(walk), QCoreApplication::applicationFilePath(), currentTest())
        .toStdString();
}

// Without RC_PARAMS the walks are a slice, as CI runs them: QVR_WALK_COUNT walks (6 by default)
// seeded by QVR_WALK_SEED, else by the commit under test, so that each commit meets other walks.
void askSliceUnlessAsked()
{
    if (qEnvironmentVariableIsSet("RC_PARAMS"))
        return;
    QString seed = qEnvironmentVariable("QVR_WALK_SEED");
    if (seed.isEmpty()) {
        QProcess git;
        git.start(QStringLiteral("git"), {QStringLiteral("-C"), QStringLiteral(QVR_SOURCE_DIR), QStringLiteral("rev-parse"), QStringLiteral("HEAD")});
        // Without an answer from git within ten seconds the seed comes from the fixed word "none".
        const QByteArray commit = git.waitForFinished(10000) ? git.readAllStandardOutput().trimmed() : QByteArray("none");
        quint64 hash = 14695981039346656037ULL; // FNV-1a
        for (const char c : commit)
            hash = (hash ^ quint8(c)) * 1099511628211ULL;
        seed = QString::number(hash);
        std::cout << "walks seeded by commit " << commit.toStdString() << std::endl;
    }
    // This stays set for the whole process, so later tests in it return early above and use the
    // same seed and count.
    qputenv("RC_PARAMS", QStringLiteral("seed=%1 max_success=%2").arg(seed).arg(envNumber("QVR_WALK_COUNT", 6)).toUtf8());
}

void replayOne(const WalkVariant &, const Walk &walk)
{
    WalkRunner runner;
    const WalkVerdict verdict = runner.run(walk);
    EXPECT_FALSE(verdict.failed()) << describe(verdict, walk);
}

} // namespace

void runClerkWalks(const WalkVariant &variant)
{
    // This comes before the replay check: a child that inherits QVR_WALK_REPLAY would otherwise
    // start a run of its own instead of walking.
    if (qEnvironmentVariableIsSet("QVR_WALK_OUT")) {
        walkHere(variant);
        return;
    }
    if (qEnvironmentVariableIsSet("QVR_WALK_REPLAY")) {
        replayOne(variant, decodeWalk(qEnvironmentVariable("QVR_WALK_REPLAY")));
        return;
    }
    askSliceUnlessAsked();
    const int steps = envNumber("QVR_WALK_STEPS", 40);
    const int shrinkMs = envNumber("QVR_WALK_SHRINK_S", 60) * 1000;
    WalkRunner runner;
    QStringList races;
    bool shrinking = false;
    QElapsedTimer clock, shrinkClock;
    clock.start();
    int walks = 0, actions = 0;
    const std::string seed = qEnvironmentVariable("RC_PARAMS").toStdString();
    rc::detail::checkGTest([&] {
        const Walk walk = *rc::gen::resize(steps, rc::gen::container<Walk>(actionGen()));
        // Past its time a shrink stops trying: the shortest walk found failing stands.
        if (shrinking && shrinkClock.elapsed() > shrinkMs)
            return;
        const WalkVerdict verdict = runner.run(walk);
        ++walks;
        actions += int(walk.size());
        if (!verdict.failed())
            return;
        // Only the first steady failure is replayed. Once shrinking, a single run decides each
        // try.
        if (!shrinking) {
            int failures = 1;
            for (int replay = 0; replay < 2; ++replay)
                failures += runner.run(walk).failed() ? 1 : 0;
            std::cout << "WALK-FAILED RC_PARAMS='" << seed << "'" << " (" << failures << " of 3 runs) " << describe(verdict, walk) << std::endl;
            // A walk that fails first, then once in two replays, counts 2 of 3. Returning lets
            // RapidCheck take it as passed and draw on; the race fails the test at the end.
            if (failures < 3) {
                races << QStringLiteral("a race, failed %1 of 3 runs: %2").arg(failures).arg(QString::fromStdString(describe(verdict, walk)));
                return;
            }
            shrinking = true;
            shrinkClock.start();
        }
        RC_FAIL(describe(verdict, walk));
    });
    // At least one millisecond is counted, so the rates never divide by zero. 12 walks in 90000 ms
    // are 1.5 minutes, or 8 walks a minute.
    const double minutes = std::max<qint64>(1, clock.elapsed()) / 60000.0;
    std::cout << "WALK-SUMMARY " << currentTest().toStdString() << " RC_PARAMS='" << seed << "': " << walks << " walks, " << actions
              << " actions in " << clock.elapsed() / 1000 << " s (" << walks / minutes << " walks, " << actions / minutes
              << " actions a minute)" << std::endl;
    EXPECT_TRUE(races.isEmpty()) << races.join(u'\n').toStdString();
}

void expectWalkPasses(const WalkVariant &variant, const char *walk)
{
    if (qEnvironmentVariableIsSet("QVR_WALK_OUT")) {
        walkHere(variant);
        return;
    }
    // The child gets the walk through QVR_WALK and does not read this argument.
    replayOne(variant, decodeWalk(QString::fromUtf8(walk)));
}
