#pragma once
// One frame from the client and the unit's answer to it, as a command handler sees them. The
// handler reads the frame and the unit's state, decides its natural result, lets the scenario
// override it (result()), and queues the frames of its answer; the session then writes them as
// the scenario shapes them.
//
// A handler for a new command is a few lines:
//
//   unit.setCommand(0x51, 21, false, [](FakeUnitExchange &ex) {
//       const quint8 r = ex.result(LanResult::resOK);
//       ex.reply(r);
//       if (r == LanResult::resOK)
//           ex.sendData(0x52, shiftTable);  // 180 bytes of body
//   });

#include "tests/support/FakeUnitScenario.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class FakeUnit;
class FakeUnitSession;
class FakeUnitState;

class FakeUnitExchange {
public:
    FakeUnitExchange(FakeUnitSession &session, const QByteArray &frame,
                     const std::optional<FakeUnitRule> &rule);

    const QByteArray &frame() const { return m_frame; }
    quint8 command() const;
    quint8 byteAt(int offset) const { return quint8(m_frame.at(offset)); }
    FakeUnitState &state();
    FakeUnit &unit();

    // The result and detail to answer with: the scenario's when it forces one, else these.
    quint8 result(quint8 natural) const;
    quint8 detail(quint8 natural = 0) const;
    bool resultForced() const { return m_rule && m_rule->result.has_value(); }

    // The session's connect mode, as the client's 0xFA announced it.
    quint8 connectMode() const;
    void setConnectMode(quint8 mode);

    // Answers. Each queues one frame, in the order called.
    void reply(quint8 result, quint8 detail = 0);      // result frame, 23 bytes
    void replyMode(quint8 result, quint8 detail = 0);  // with the unit's mode, 24 bytes
    void send(const QByteArray &frame);                 // any frame, as it is
    // A single data frame; the client must acknowledge it with a result frame next.
    void sendData(quint8 command, const QByteArray &body);

    // A chunk stream to the client: chunk 1 now, each further chunk on the client's
    // acknowledgement of the one before, under the given command.
    void startStream(quint8 command, const QByteArray &data);
    // The handler of the client's acknowledgements of a stream.
    void continueStream();

    // A chunk stream from the client under the given command: the chunks are gathered, each
    // acknowledged; when more than `limit` bytes arrive (a negative limit: no limit) the unit
    // refuses with a write error; the last chunk hands the whole to `done`, whose result the
    // last acknowledgement carries.
    using UploadDone = std::function<quint8(const QByteArray &data)>;
    void expectUpload(quint8 command, qint64 limit, UploadDone done);
    // The handler of the client's chunks.
    void takeUploadChunk();

    // The client broke the protocol; kept for the test to see.
    void protocolError(const QString &text);

    QList<QByteArray> takeOutput() { return std::exchange(m_output, {}); }

private:
    void ackChunk(quint16 sequence, quint8 result);

    FakeUnitSession &m_session;
    QByteArray m_frame;
    std::optional<FakeUnitRule> m_rule;
    QList<QByteArray> m_output;
};
