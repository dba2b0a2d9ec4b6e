// A sound of 2,048,064 bytes moved through a session with the fake unit over 127.0.0.1, with
// the hub's own timings (4,096-byte pieces 1 ms apart, 100 ms between frames, the unit's
// chunks of 102,400 bytes): up (0x23, then its 0x24 chunks, each sent on the acknowledgement
// of the one before) and down (0x21, then the unit's 0x22 chunks, each acknowledged).
//
// The write of the device-data screen in its unit-write mode goes the same way through the
// screen's own engine: a schedule of 204,800 bytes and three sounds of 512,064 bytes, timed from
// the schedule request's arrival at the unit to the acknowledgement of the last sound chunk
// (neither the wait the link keeps after the session's last keep-alive nor the reload after
// the write is part of it).
//
// Besides bytes per second it reports the pacing limit worked out from the PC frames the
// unit actually received: between two frames the link control keeps 100 ms, and a frame of
// k pieces takes (k - 1) × the piece interval more. "of_limit" is the time that limit allows
// divided by the time taken.
#include "core/ProgramState.h"
#include "devicedata/SoundFile.h"
#include "devicedata/frmFileMake.h"
#include "devicedata/mdlSoundFile.h"
#include "link/LanFrame.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "session/FileMakeUnitLink.h"
#include "session/SoundTransfer.h"
#include "session/frmNetLog.h"
#include "session/mdlNetwork.h"
#include "tests/support/FakeUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace LanCommand;
using From = FakeUnitFrame::From;

namespace {

constexpr int SoundId = 16;
constexpr int SampleBytes = 2048000;

QByteArray soundFile(int sampleBytes = SampleBytes)
{
    QByteArray file = QByteArray("QVR-X740ONGN") + QByteArray("\x01\x02\x00\x00", 4);
    QByteArray length(8, '\0');
    gsbLongToBytes(sampleBytes, length, 0);
    gsbLongToBytes(46440, length, 4); // duration in ms
    file += length;
    file = file.leftJustified(32, '\0') + QByteArray("\x02", 1);
    file = file.leftJustified(64, '\0');
    for (int i = 0; i < sampleBytes; ++i)
        file.append(char(i % 233));
    return file;
}

// The fake unit on 127.0.0.1 and a program folder pointing at it.
class UnitOnLoopback {
public:
    UnitOnLoopback()
    {
        unit.listen();
        resetProgramState();
        gState().gsAppPath = folder.path();
        gState().gbUnitIp = {127, 0, 0, 1};
        gState().glUnitPort = unit.port();
        gState().gfSchoolMode = true;
    }

    // The least time the link's pacing allows for the PC frames the unit received so far.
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

    QTemporaryDir folder;
    FakeUnit unit;
    QEventLoop loop;
};

// A session opened by a stand-in of the two-way transfer screen, its start-up done.
class Session : public UnitOnLoopback {
public:
    Session()
    {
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

    QWidget screen;
    QVRTcpipSocket *link = nullptr;
    std::function<void(const QByteArray &)> onFrame;
};

void report(benchmark::State &state, double seconds, double limit, qint64 bytes = SampleBytes + 64)
{
    state.SetIterationTime(seconds);
    state.counters["bytes_per_s"] = benchmark::Counter(double(bytes), benchmark::Counter::kIsIterationInvariantRate);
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

constexpr int WriteScheduleBytes = 204800;
constexpr int WriteSampleBytes = 512000;
constexpr int WriteSounds = 3;   // chimes 16, 17, 18

// The device-data screen in its unit-write mode, its session started; the message that ends a
// write is answered by script.
class UnitWriteScreen : public UnitOnLoopback {
public:
    UnitWriteScreen()
    {
        PromptSeam::setScripted(true);
        form = frmFileMake::openFromMenu(FileMakeProject{QStringLiteral("新規"), QString(), QString(), {}, {}},
                                         mkUnit, &FileMakeUnitLink::create);
        link = static_cast<FileMakeUnitLink *>(form->unitPart());
        QObject::connect(link->tcpSock, &QVRTcpipSocket::ReceiveComplete, form, [this](qint32, const QByteArray &frame) {
            if (onFrame)
                onFrame(frame);
        });
        waitUntilGivenBack();
    }
    ~UnitWriteScreen()
    {
        onFrame = {};
        form->close();
        delete form.data();
        frmNetLog::unload();
        PromptSeam::clear();
        PromptSeam::setScripted(false);
    }

    // Runs the event loop until the screen is the operator's again.
    void waitUntilGivenBack()
    {
        onFrame = [this](const QByteArray &) {
            if (form->isEnabled() && !link->mfResultPending)
                loop.quit();
        };
        loop.exec();
        onFrame = {};
    }

    // Builds the files of a write in a fresh build folder and assigns chimes 16-18 to them.
    void prepareWrite()
    {
        const QString folder = link->makeBuildFolder();
        QByteArray schedule = QByteArray("QVR-X740SCHL") + QByteArray("\x01\x02\x00\x00", 4);
        schedule = schedule.leftJustified(WriteScheduleBytes, '\x5A');
        writeFile(folder + QStringLiteral("SCHEDULE.DAT"), schedule);
        SpreadGrid &chimes = *form->sstSource[0];
        for (int row = 1; row <= WriteSounds; ++row) {
            writeFile(folder + gfnsSoundFileName(row + kChimeRowOffset), soundFile(WriteSampleBytes));
            chimes.SetText(SoundGridCol::ChimeDuration, row, QStringLiteral("23000"));
        }
        form->sbUpdateSelectCount(0);
        form->chkSchedule->setChecked(true);
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    QPointer<frmFileMake> form;
    FileMakeUnitLink *link = nullptr;
    std::function<void(const QByteArray &)> onFrame;
};

void UnitWrite(benchmark::State &state)
{
    UnitWriteScreen screen;
    const qint64 bytes = WriteScheduleBytes + WriteSounds * (WriteSampleBytes + 64);
    for (auto _ : state) {
        screen.prepareWrite();
        screen.unit.recorder().clear();
        double seconds = 0;
        double limit = 0;
        // The write has ended when the screen takes its result: the clock stops there.
        screen.onFrame = [&](const QByteArray &) {
            if (seconds == 0 && screen.link->mfResultPending) {
                const QList<FakeUnitFrame> &frames = screen.unit.recorder().frames();
                const auto first = std::find_if(frames.cbegin(), frames.cend(), [](const FakeUnitFrame &f) {
                    return f.from == From::Client && f.command != cmdConnKeep;
                });
                seconds = (frames.last().atMs() - first->atMs()) / 1000.0;
                limit = screen.pacingLimit();
            }
            if (seconds > 0 && screen.form->isEnabled() && !screen.link->mfResultPending)
                screen.loop.quit();
        };
        PromptSeam::queueAnswer(mbrOk);
        if (!screen.link->startWrite()) {
            state.SkipWithError("the plan refused the write");
            break;
        }
        screen.loop.exec();
        report(state, seconds, limit, bytes);
        if (screen.link->mbWriteResult != LanResult::resOK || screen.unit.state().schedule().size() != WriteScheduleBytes
            || screen.unit.state().sound(18).size() != WriteSampleBytes + 64)
            state.SkipWithError("the unit did not store the write");
    }
}
BENCHMARK(UnitWrite)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

// The application is main's own, so it is gone before the exit handlers take down what it uses.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
