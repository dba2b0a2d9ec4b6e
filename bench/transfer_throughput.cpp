// A sound of 2,048,064 bytes moved through a session with the fake unit over 127.0.0.1, with
// the hub's own timings (4,096-byte pieces 1 ms apart, 100 ms between frames, the unit's
// chunks of 102,400 bytes): up (0x23, then its 0x24 chunks, each sent on the acknowledgement
// of the one before) and down (0x21, then the unit's 0x22 chunks, each acknowledged).
//
// Besides bytes per second it reports the pacing limit worked out from the PC frames the
// unit actually received: between two frames the link control keeps 100 ms, and a frame of
// k pieces takes (k - 1) × the piece interval more. "of_limit" is the time that limit allows
// divided by the time taken.
#include "core/ProgramState.h"
#include "link/LanFrame.h"
#include "session/SoundTransfer.h"
#include "session/frmNetLog.h"
#include "session/mdlNetwork.h"
#include "tests/support/FakeUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace LanCommand;
using From = FakeUnitFrame::From;

namespace {

constexpr int SoundId = 16;
constexpr int SampleBytes = 2048000;

QByteArray soundFile()
{
    QByteArray file = QByteArray("QVR-X740ONGN") + QByteArray("\x01\x02\x00\x00", 4);
    QByteArray length(8, '\0');
    gsbLongToBytes(SampleBytes, length, 0);
    gsbLongToBytes(46440, length, 4); // duration in ms
    file += length;
    file = file.leftJustified(32, '\0') + QByteArray("\x02", 1);
    file = file.leftJustified(64, '\0');
    for (int i = 0; i < SampleBytes; ++i)
        file.append(char(i % 233));
    return file;
}

QApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_transfer_throughput";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// A session opened by a stand-in of the two-way transfer screen, its start-up done.
class Session {
public:
    Session()
    {
        unit.listen();
        resetProgramState();
        gState().gsAppPath = folder.path();
        gState().gbUnitIp = {127, 0, 0, 1};
        gState().glUnitPort = unit.port();
        gState().gfSchoolMode = true;
        screen.setObjectName(QStringLiteral("frmNetSendReceive"));
        link = gsbNetSessionOpen(&screen, ConnectModeCode::cmReadWrite);
        QObject::connect(link, &QVRTcpipSocket::ReceiveComplete, &screen, [this](qint32, const QByteArray &frame) {
            if (onFrame)
                onFrame(frame);
        });
        onFrame = [this](const QByteArray &frame) {
            if (lanCommandOf(frame) == cmdConnKeep && frmNetLog::loaded()->NetMode == NetModeCode::nmInitialize) {
                frmNetLog::loaded()->NetMode = NetModeCode::nmNone;
                loop.quit();
            }
        };
        loop.exec();
    }
    ~Session()
    {
        onFrame = {};
        gsbNetSessionClose(&screen, true);
        frmNetLog::unload();
    }

    // Runs until `done` is called from a frame handler; the time taken.
    double run(const std::function<void()> &start)
    {
        unit.recorder().clear();
        QElapsedTimer timer;
        timer.start();
        start();
        loop.exec();
        return timer.nsecsElapsed() / 1e9;
    }

    // The least time the link's pacing allows for the PC frames the unit received.
    double pacingLimit() const
    {
        const frmNetLog *hub = frmNetLog::loaded();
        const int pieceSize = hub->tcpSock->DevideSize();
        double ms = -QVRTcpipSocket::FrameGapMs; // no gap before the first frame
        for (const FakeUnitFrame &f : const_cast<FakeUnit &>(unit).recorder().frames()) {
            if (f.from != From::Client || f.command == cmdConnKeep)
                continue;
            const int pieces = int((f.bytes.size() + pieceSize - 1) / pieceSize);
            ms += QVRTcpipSocket::FrameGapMs + (pieces - 1) * hub->tcpSock->DevideInterval();
        }
        return ms / 1000.0;
    }

    QApplication &app = application(); // before any widget
    QTemporaryDir folder;
    FakeUnit unit;
    QWidget screen;
    QVRTcpipSocket *link = nullptr;
    QEventLoop loop;
    std::function<void(const QByteArray &)> onFrame;
};

void report(benchmark::State &state, double seconds, double limit)
{
    state.SetIterationTime(seconds);
    state.counters["bytes_per_s"] = benchmark::Counter(SampleBytes + 64, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["of_limit"] = limit / seconds;
}

void SoundUpload(benchmark::State &state)
{
    Session session;
    const QByteArray file = soundFile();
    QFile out(QDir(session.folder.path()).filePath(QStringLiteral("ONGEN016.DAT")));
    out.open(QIODevice::WriteOnly);
    out.write(file);
    out.close();
    SoundTransfer transfer({}, 0, [&] { return session.folder.path(); });
    transfer.mbSoundList = QByteArray("\x00\x10", 2);
    transfer.miSoundIndex = 1;
    frmNetLog::loaded()->NetMode = NetModeCode::nmSend;
    session.onFrame = [&](const QByteArray &frame) {
        const quint8 command = lanCommandOf(frame);
        if (command == cmdSoundSendRq) {
            transfer.miSeqNo = 1;
            transfer.fnfSendSoundChunk();
        } else if (command == cmdSoundSend) {
            if (!transfer.fnfSendSoundChunk())
                session.loop.quit();
        }
    };
    for (auto _ : state) {
        const double seconds = session.run([&] { transfer.sbSendSoundRequest(false); });
        report(state, seconds, session.pacingLimit());
        if (session.unit.state().sound(SoundId) != file)
            state.SkipWithError("the unit did not store the sound");
    }
}
BENCHMARK(SoundUpload)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void SoundDownload(benchmark::State &state)
{
    Session session;
    const QByteArray file = soundFile();
    session.unit.state().setSound(SoundId, file);
    SoundTransfer transfer({}, 0, [&] { return session.folder.path(); });
    transfer.mbSoundList = QByteArray("\x00\x10", 2);
    transfer.miSoundIndex = 1;
    frmNetLog::loaded()->NetMode = NetModeCode::nmReceive;
    QByteArray received;
    session.onFrame = [&](const QByteArray &frame) {
        if (lanCommandOf(frame) != cmdSoundRecv)
            return;
        received += QByteArrayView(frame).sliced(LanFrameLayout::ChunkHeaderSize);
        const bool last = quint8(frame.at(LanFrameLayout::ChunkFlagOffset)) == LanChunkFlag::cfLast;
        frmNetLog::loaded()->msbSendResultSeq(cmdSoundRecv, LanResult::resOK, qint16(lanSequenceOf(frame)), last);
        if (last)
            QTimer::singleShot(0, &session.loop, &QEventLoop::quit);
    };
    for (auto _ : state) {
        received.clear();
        const double seconds = session.run([&] { transfer.sbSendSoundRequest(true); });
        report(state, seconds, session.pacingLimit());
        if (received != file)
            state.SkipWithError("the sound did not come back whole");
    }
}
BENCHMARK(SoundDownload)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
