/*
 * Turns one frame from the client into queued answer frames, and keeps in the session what must
 * outlast that frame: the connect mode, the running stream, the running upload and the command
 * whose data awaits an acknowledgement. Handlers pass their natural result through result() and
 * detail(), where a scenario rule may replace it. Downloads begin with startStream() and advance
 * by one chunk per acknowledgement in continueStream(); uploads need expectUpload() before
 * takeUploadChunk() accepts a chunk.
 */
#include "tests/support/FakeUnitExchange.h"

#include "link/LanFrame.h"
#include "tests/support/FakeUnit.h"
#include "tests/support/FakeUnitSession.h"

#include <QtEndian>

namespace L = LanFrameLayout;
using namespace LanResult;

FakeUnitExchange::FakeUnitExchange(FakeUnitSession &session, const QByteArray &frame,
                                   const std::optional<FakeUnitRule> &rule)
    : m_session(session), m_frame(frame), m_rule(rule)
{
}

quint8 FakeUnitExchange::command() const
{
    return lanCommandOf(m_frame);
}

FakeUnitState &FakeUnitExchange::state()
{
    return m_session.unit().state();
}

FakeUnit &FakeUnitExchange::unit()
{
    return m_session.unit();
}

quint8 FakeUnitExchange::result(quint8 natural) const
{
    return resultForced() ? *m_rule->result : natural;
}

quint8 FakeUnitExchange::detail(quint8 natural) const
{
    return m_rule && m_rule->detail ? *m_rule->detail : natural;
}

quint8 FakeUnitExchange::connectMode() const
{
    return m_session.connectMode;
}

void FakeUnitExchange::setConnectMode(quint8 mode)
{
    m_session.connectMode = mode;
}

void FakeUnitExchange::reply(quint8 result, quint8 detail)
{
    QByteArray body;
    body.append(char(result)).append(char(detail));
    send(lanBuildFrame(command(), body));
}

void FakeUnitExchange::replyMode(quint8 result, quint8 detail)
{
    QByteArray body;
    body.append(char(result)).append(char(detail)).append(char(state().mode()));
    send(lanBuildFrame(command(), body));
}

void FakeUnitExchange::send(const QByteArray &frame)
{
    m_output << frame;
}

void FakeUnitExchange::sendData(quint8 command, const QByteArray &body)
{
    send(lanBuildFrame(command, body));
    m_session.awaitedAck = command;
}

void FakeUnitExchange::startStream(quint8 command, const QByteArray &data)
{
    // With 0 chunks sent, continueStream() skips the acknowledgement check: the frame at hand is
    // still the client's request. A stream left unfinished is replaced.
    m_session.stream = FakeUnitSession::Stream{command, data, 0, false};
    continueStream();
}

void FakeUnitExchange::continueStream()
{
    auto &stream = m_session.stream;
    if (!stream) {
        protocolError(QStringLiteral("acknowledgement 0x%1 without a stream").arg(lanHex(command())));
        return;
    }
    // Every call but the first answers the client's acknowledgement of the chunk sent last.
    if (stream->sent > 0) {
        const quint16 sequence = lanSequenceOf(m_frame);
        const quint8 answer = quint8(m_frame.at(L::AckResultOffset));
        // Chunks are numbered from 1, so the count of chunks sent is also the number of the latest
        // one.
        if (sequence != stream->sent) {
            protocolError(QStringLiteral("acknowledgement of chunk %1 after chunk %2 was sent")
                              .arg(sequence).arg(stream->sent));
            stream.reset();
            return;
        }
        if (answer != resOK || stream->lastSent) {
            stream.reset(); // the client stopped it, or it is complete
            return;
        }
    }
    const int size = m_session.unit().chunkSize();
    // With 1000-byte chunks, 2500 bytes go out from offsets 0, 1000 and 2000, the third chunk
    // being last with 500 bytes; 2000 bytes end with chunk 2, as 1000 + 1000 reaches the size, so
    // no empty chunk trails. The offset needs the count from before the increment.
    const qsizetype at = qsizetype(stream->sent) * size;
    stream->lastSent = at + size >= stream->data.size();
    ++stream->sent;
    send(lanBuildChunk(stream->command, stream->sent,
                       stream->lastSent ? LanChunkFlag::cfLast : LanChunkFlag::cfMore,
                       stream->data.mid(at, size)));
}

void FakeUnitExchange::expectUpload(quint8 command, qint64 limit, UploadDone done)
{
    m_session.upload = FakeUnitSession::Upload{command, 1, {}, limit, std::move(done)};
}

void FakeUnitExchange::takeUploadChunk()
{
    auto &upload = m_session.upload;
    const quint16 sequence = lanSequenceOf(m_frame);
    const quint8 flag = quint8(m_frame.at(L::ChunkFlagOffset));
    const QByteArray payload = m_frame.mid(L::ChunkHeaderSize);
    if (!upload) {
        protocolError(QStringLiteral("chunk 0x%1 without a request").arg(lanHex(command())));
        ackChunk(sequence, result(resDataError));
        return;
    }
    // Tested before the sequence and payload checks, because an abort carries no payload and would
    // be refused there as a broken chunk.
    if (flag == LanChunkFlag::cfAbort) {
        upload.reset();
        ackChunk(sequence, result(m_session.unit().abortAnswer()));
        return;
    }
    if (sequence != upload->next || payload.isEmpty()
        || (flag != LanChunkFlag::cfMore && flag != LanChunkFlag::cfLast)) {
        protocolError(QStringLiteral("chunk %1 with flag 0x%2 and %3 bytes where chunk %4 was due")
                          .arg(sequence).arg(lanHex(flag)).arg(payload.size()).arg(upload->next));
        upload.reset();
        ackChunk(sequence, result(resDataError));
        return;
    }
    upload->data += payload;
    // The chunk is already added, so an upload of exactly `limit` bytes still passes.
    const bool tooMuch = upload->limit >= 0 && upload->data.size() > upload->limit;
    quint8 r = result(tooMuch ? resWriteError : resOK);
    if (r == resOK && flag == LanChunkFlag::cfLast) {
        // Runs only if the result so far is resOK, so a forced refusal stores nothing. A forced
        // resOK still runs it, but a refusal it returns is then not reported to the client.
        const quint8 stored = upload->done(upload->data);
        if (!resultForced())
            r = stored;
    }
    // Once the upload is reset, a further chunk counts as one without a request.
    if (r != resOK || flag == LanChunkFlag::cfLast)
        upload.reset();
    else
        ++upload->next;
    ackChunk(sequence, r);
}

void FakeUnitExchange::ackChunk(quint16 sequence, quint8 result)
{
    // Sequence in bytes 0-1, low byte first (300 goes out as 2C 01), then result and detail.
    QByteArray body(4, '\0');
    qToLittleEndian<quint16>(sequence, body.data());
    body[2] = char(result);
    body[3] = char(detail());
    send(lanBuildFrame(command(), body));
}

void FakeUnitExchange::protocolError(const QString &text)
{
    m_session.unit().addProtocolError(m_session.connection(), text);
}
