#pragma once
// Faults the fake unit plays on request. A test names the command a rule catches and what the
// unit does instead of its normal answer:
//
//   unit.scenario().on(0x13).reply(LanResult::resAutoOnAir);        // refuse the next 0x13
//   unit.scenario().on(0xA1).splitInto({10, 30});                  // answer in small writes
//   unit.scenario().on(0xFB).after(2).silent();                    // ignore the third 0xFB
//   unit.scenario().on(0x14).when(isChunk(2)).reply(0xF9);         // refuse chunk 2
//   unit.scenario().dropAfterFrames(3);                            // hang up after 3 frames
//   unit.scenario().answerLate(150);                               // every answer 150 ms late
//   unit.scenario().on(0xFB).withNextAnswer();                     // 0xFB's answer with the next
//   unit.scenario().on(0xFB).thenSend("garbage", 50);              // bytes 50 ms after the answer
//
// A rule catches one frame unless times() says otherwise; the first rule that catches a frame
// is the only one applied to it. A forced result goes through the command's normal handling,
// so the unit changes its state only when the result lets it (a refused upload stores nothing)
// and sends the data of a request only after an answer that announces it.

#include "core/mdlCodec.h"

#include <QByteArray>
#include <QList>
#include <functional>
#include <list>
#include <optional>

struct FakeUnitRule {
    // What to do with the frame.
    FakeUnitRule &reply(quint8 result, quint8 detail = 0);
    FakeUnitRule &silent();          // record the frame and answer nothing
    FakeUnitRule &drop();            // close the connection instead of answering
    FakeUnitRule &hangUpMidAnswer(); // write the first half of the answer's first frame, then close
    // How to write the answer.
    FakeUnitRule &delay(int ms);     // hold the whole answer this long
    // Write the answer's bytes (every frame it holds, back to back) in slices of these sizes,
    // the rest in one last slice, gapMs apart, so the client reads them apart.
    FakeUnitRule &splitInto(const QList<int> &sizes, int gapMs = 10);
    FakeUnitRule &joined();          // every frame of the answer in one write
    // Hold the answer and write it with the answer to the client's next frame, in one write,
    // as a busy unit answers two requests at once.
    FakeUnitRule &withNextAnswer();
    // After the answer, write these bytes too, `afterMs` later, as a unit that sends something
    // no request asked for (never recorded as a frame).
    FakeUnitRule &thenSend(const QByteArray &bytes, int afterMs);
    // Spoil the first frame of the answer.
    FakeUnitRule &wrongTag();                       // first byte of the tag changed
    FakeUnitRule &version(const VersionBytes &v);   // bytes 12-15
    FakeUnitRule &announceLength(quint32 length);   // bytes 16-19, the bytes left as they are
    // The data frame that follows the answer's result frame loses its last bytes; its
    // announced length follows, so the frame arrives whole but short.
    FakeUnitRule &shortData(int bytes);
    FakeUnitRule &noData();          // the answer's result frame alone, its data frame left out
    // Which frames it catches.
    FakeUnitRule &when(std::function<bool(const QByteArray &frame)> test);
    FakeUnitRule &after(int frames);  // let this many matching frames pass first
    FakeUnitRule &times(int frames);  // catch this many (0: every one from then on)

    enum class Action { Answer, Silent, Drop, HangUpMidAnswer };
    // The client waits in vain for (the rest of) an answer to the frame this rule catches.
    bool withholdsAnswer() const { return action == Action::Silent || length || dataShortBy > 0 || withoutData; }

    quint8 command = 0;
    std::function<bool(const QByteArray &)> test;
    int skip = 0;
    int count = 1;
    Action action = Action::Answer;
    std::optional<quint8> result;
    std::optional<quint8> detail;
    int delayMs = 0;
    QList<int> slices;
    int gapMs = 0;
    bool joinFrames = false;
    bool holdForNext = false;
    QByteArray unasked;
    int unaskedAfterMs = 0;
    bool badTag = false;
    std::optional<VersionBytes> versionBytes;
    std::optional<quint32> length;
    int dataShortBy = 0;
    bool withoutData = false;

    int seen = 0;     // matching frames so far
    int applied = 0;  // frames caught so far
};

class FakeUnitScenario {
public:
    FakeUnitRule &on(quint8 command);
    // Close every connection once it has answered this many frames.
    void dropAfterFrames(int frames) { m_dropAfter = frames; }
    int dropAfter() const { return m_dropAfter; }
    // Hold every answer this long, as a busy unit does; held alike, the answers keep their
    // order. A rule's own delay takes its place.
    void answerLate(int ms) { m_answerDelay = ms; }
    int answerDelay() const { return m_answerDelay; }
    void clear();
    // Asked first for every frame the client sends: a rule it gives is applied to that frame
    // instead of the scenario's own. The fault runs count and fault frames through it.
    void setFrameHook(std::function<std::optional<FakeUnitRule>(const QByteArray &frame)> hook)
    {
        m_frameHook = std::move(hook);
    }

    // Told of every rule applied to a frame, the frame hook's too; clear() keeps it.
    void setRuleHook(std::function<void(const FakeUnitRule &)> hook) { m_ruleHook = std::move(hook); }

    // The rule that catches this frame, counted as used.
    std::optional<FakeUnitRule> take(const QByteArray &frame);

private:
    std::optional<FakeUnitRule> find(const QByteArray &frame);

    std::list<FakeUnitRule> m_rules; // a list, so the references on() gives stay valid
    int m_dropAfter = 0;
    int m_answerDelay = 0;
    std::function<std::optional<FakeUnitRule>(const QByteArray &)> m_frameHook;
    std::function<void(const FakeUnitRule &)> m_ruleHook;
};

// A test for when(): a chunk or chunk acknowledgement of this sequence number.
std::function<bool(const QByteArray &)> isChunk(quint16 sequence);
