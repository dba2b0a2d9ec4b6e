/*
 * Keeps one list of frames for both sides and every connection, stamped by a clock that starts
 * with the recorder; the queries filter that list into copies, keeping its order.
 */
#include "tests/support/FakeUnitRecorder.h"

#include "link/LanFrame.h"

FakeUnitRecorder::FakeUnitRecorder()
{
    m_clock.start();
}

void FakeUnitRecorder::record(From from, int connection, const QByteArray &frame)
{
    FakeUnitFrame entry;
    entry.from = from;
    entry.connection = connection;
    // A frame too short to hold a command byte is still recorded, under command 0.
    entry.command = frame.size() > LanFrameLayout::CommandOffset ? lanCommandOf(frame) : 0;
    entry.bytes = frame;
    entry.atNs = m_clock.nsecsElapsed();
    m_frames << entry;
    emit recorded(entry);
}

QList<quint8> FakeUnitRecorder::commands(From from) const
{
    QList<quint8> out;
    for (const FakeUnitFrame &f : m_frames)
        if (f.from == from)
            out << f.command;
    return out;
}

QList<FakeUnitFrame> FakeUnitRecorder::framesOf(From from, quint8 command) const
{
    QList<FakeUnitFrame> out;
    for (const FakeUnitFrame &f : m_frames)
        if (f.from == from && f.command == command)
            out << f;
    return out;
}

QStringList FakeUnitRecorder::exchange(qsizetype first) const
{
    QStringList out;
    for (qsizetype i = first; i < m_frames.size(); ++i)
        out << (m_frames[i].from == From::Client ? QStringLiteral("pc ") : QStringLiteral("unit "))
                   + lanHex(m_frames[i].command);
    return out;
}

// The clock runs on, so later times stay comparable with those read before, while frame indexes
// for exchange() start again at 0.
void FakeUnitRecorder::clear()
{
    m_frames.clear();
    m_writes.clear();
    m_reads.clear();
}
