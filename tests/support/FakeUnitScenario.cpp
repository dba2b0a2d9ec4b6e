/*
 * Builds the rules of a scenario through chained calls and picks the one that applies to an
 * arriving frame, if any. on() appends a rule and the setters refine it in place; take() then asks
 * the frame hook first and the stored rules in the order they were added. The caller receives a
 * copy, while the counters behind after() and times() advance in the stored rule.
 */
#include "tests/support/FakeUnitScenario.h"

#include "link/LanFrame.h"

// Also sets the action back to Answer, so it undoes a silent() or drop() earlier in the chain.
FakeUnitRule &FakeUnitRule::reply(quint8 r, quint8 d)
{
    action = Action::Answer;
    result = r;
    detail = d;
    return *this;
}

FakeUnitRule &FakeUnitRule::silent()
{
    action = Action::Silent;
    return *this;
}

FakeUnitRule &FakeUnitRule::drop()
{
    action = Action::Drop;
    return *this;
}

FakeUnitRule &FakeUnitRule::hangUpMidAnswer()
{
    action = Action::HangUpMidAnswer;
    return *this;
}

FakeUnitRule &FakeUnitRule::delay(int ms)
{
    delayMs = ms;
    return *this;
}

FakeUnitRule &FakeUnitRule::splitInto(const QList<int> &sizes, int gap)
{
    slices = sizes;
    gapMs = gap;
    return *this;
}

FakeUnitRule &FakeUnitRule::joined()
{
    joinFrames = true;
    return *this;
}

FakeUnitRule &FakeUnitRule::withNextAnswer()
{
    holdForNext = true;
    return *this;
}

FakeUnitRule &FakeUnitRule::thenSend(const QByteArray &bytes, int afterMs)
{
    unasked = bytes;
    unaskedAfterMs = afterMs;
    return *this;
}

FakeUnitRule &FakeUnitRule::wrongTag()
{
    badTag = true;
    return *this;
}

FakeUnitRule &FakeUnitRule::version(const VersionBytes &v)
{
    versionBytes = v;
    return *this;
}

FakeUnitRule &FakeUnitRule::announceLength(quint32 l)
{
    length = l;
    return *this;
}

FakeUnitRule &FakeUnitRule::shortData(int bytes)
{
    dataShortBy = bytes;
    return *this;
}

FakeUnitRule &FakeUnitRule::noData()
{
    withoutData = true;
    return *this;
}

FakeUnitRule &FakeUnitRule::when(std::function<bool(const QByteArray &)> t)
{
    test = std::move(t);
    return *this;
}

FakeUnitRule &FakeUnitRule::after(int frames)
{
    skip = frames;
    return *this;
}

FakeUnitRule &FakeUnitRule::times(int frames)
{
    count = frames;
    return *this;
}

FakeUnitRule &FakeUnitScenario::on(quint8 command)
{
    m_rules.emplace_back();
    m_rules.back().command = command;
    return m_rules.back();
}

// The frame hook and the rule hook stay in place.
void FakeUnitScenario::clear()
{
    m_rules.clear();
    m_dropAfter = 0;
    m_answerDelay = 0;
}

std::optional<FakeUnitRule> FakeUnitScenario::take(const QByteArray &frame)
{
    std::optional<FakeUnitRule> rule = find(frame);
    if (rule && m_ruleHook)
        m_ruleHook(*rule);
    return rule;
}

std::optional<FakeUnitRule> FakeUnitScenario::find(const QByteArray &frame)
{
    // A rule from the hook wins outright and leaves the counters of the stored rules untouched.
    if (m_frameHook)
        if (std::optional<FakeUnitRule> hooked = m_frameHook(frame))
            return hooked;
    const quint8 command = lanCommandOf(frame);
    for (FakeUnitRule &rule : m_rules) {
        if (rule.command != command || (rule.test && !rule.test(frame)))
            continue;
        // A count of 0 or less sets no limit. A used-up rule is passed over, which lets a later
        // rule for the same command take effect.
        if (rule.count > 0 && rule.applied >= rule.count)
            continue;
        // With after(2).times(1), frames 1 and 2 fall through to later rules, frame 3 gets this
        // rule, and frame 4 stops at the count check above.
        if (rule.seen++ < rule.skip)
            continue;
        ++rule.applied;
        return rule;
    }
    return std::nullopt;
}

std::function<bool(const QByteArray &)> isChunk(quint16 sequence)
{
    return [sequence](const QByteArray &frame) {
        // The size test must come first, so that the sequence is read only from a frame with a
        // whole chunk header.
        return frame.size() >= LanFrameLayout::ChunkHeaderSize && lanSequenceOf(frame) == sequence;
    };
}
