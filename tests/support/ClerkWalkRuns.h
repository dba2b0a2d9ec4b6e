#pragma once
// Walks drawn, run and shrunk. RapidCheck draws each walk (tests/support/ClerkWalk.h) from its
// seed and shrinks a failing one by dropping and simplifying actions. Every walk, and every try
// of a shrink, runs in a fresh start of the program: a process of its own forked from a run
// starter (tests/support/ForkedRuns.h), so a crash or a fatal end is seen and the next walk
// starts clean. A walk that fails is replayed twice: one that fails every time is shrunk, within
// QVR_WALK_SHRINK_S seconds (60 by default), to the shortest walk that still fails; one that
// fails on some replays only is reported as a race, with its seed.
//
// The environment chooses the walks: RC_PARAMS as RapidCheck reads it ("seed=7 max_success=20":
// twenty walks from seed 7), QVR_WALK_STEPS the most actions a walk holds (40 by default).
// Without RC_PARAMS, as the test command runs them, QVR_WALK_COUNT walks (6) of each start, seeded
// by QVR_WALK_SEED or else by the commit under test. QVR_WALK_TRACE prints each action and what it
// met.
// QVR_WALK_REPLAY runs one walk given as its line of actions, once.
//
// A program's walks are a suite of one test per way the program is started:
//
//   class SchoolStart : public LiveUnitFixture {
//   public:
//       WalkedProgram walked() { return {[this] { startProgram(); }, &unit, {programFolder.path()}}; }
//   };
//   const WalkVariant kVariants[] = {walkVariant<SchoolStart>("School")};
//   CLERK_WALKS(ClerkWalks, kVariants);

#include "tests/support/ClerkWalk.h"

#include <functional>
#include <memory>
#include <string>
#include <gtest/gtest.h>

// One start of the program under walk, made afresh for each walk; the walk's process ends with it.
class WalkedStart {
public:
    virtual ~WalkedStart() = default;
    virtual void up() = 0;              // the fixture's SetUp: files, the unit, nothing started
    virtual WalkedProgram program() = 0;
};

struct WalkVariant {
    std::string name;
    std::function<std::unique_ptr<WalkedStart>()> make;
};

namespace walkdetail {
template <class Fixture>
class FixtureStart final : public WalkedStart {
    struct Body final : Fixture {
        void TestBody() override {}
        void up() { this->SetUp(); }
    };
    Body body;

public:
    void up() override { body.up(); }
    WalkedProgram program() override { return body.walked(); }
};
} // namespace walkdetail

template <class Fixture>
WalkVariant walkVariant(std::string name)
{
    return {std::move(name), [] { return std::make_unique<walkdetail::FixtureStart<Fixture>>(); }};
}

// The test of a variant: in a walk's own process that walk; otherwise the walks the
// environment asks for, each in a process of its own.
void runClerkWalks(const WalkVariant &variant);
// A walk found failing once, kept as a test: it runs in a fresh start and passes every judge.
void expectWalkPasses(const WalkVariant &variant, const char *walk);

#define CLERK_WALKS(suite, variants)                                                               \
    class suite : public ::testing::TestWithParam<WalkVariant> {};                                 \
    TEST_P(suite, Walks) { runClerkWalks(GetParam()); }                                            \
    INSTANTIATE_TEST_SUITE_P(Starts, suite, ::testing::ValuesIn(variants),                         \
                             [](const ::testing::TestParamInfo<WalkVariant> &info) { return info.param.name; })
