#pragma once
// Every frame that crosses the fake unit's connections, in the order it crossed them, with the
// time at which it was whole: a frame from the client when its last byte arrived, a frame of
// the unit when its last byte was handed to the socket. Tests assert the order of commands and
// the least gaps between frames (pacing, keep-alive intervals) from it.

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>

struct FakeUnitFrame {
    enum class From { Client, Unit };
    From from = From::Client;
    int connection = 0;   // 1 for the first connection the unit accepted, and so on
    quint8 command = 0;
    QByteArray bytes;
    qint64 atNs = 0;      // since the recorder was made

    double atMs() const { return double(atNs) / 1e6; }
};

class FakeUnitRecorder : public QObject {
    Q_OBJECT
public:
    using From = FakeUnitFrame::From;

    FakeUnitRecorder();

    void record(From from, int connection, const QByteArray &frame);
    void recordWrite(qint64 size) { m_writes << size; }
    void recordRead(qint64 size) { m_reads << size; }

    const QList<FakeUnitFrame> &frames() const { return m_frames; }
    // The command bytes one side sent, in order.
    QList<quint8> commands(From from) const;
    QList<FakeUnitFrame> framesOf(From from, quint8 command) const;
    int count(From from, quint8 command) const { return int(framesOf(from, command).size()); }
    // The frames from the one numbered `first` on, each as "pc FB" or "unit FB", so that a test
    // states an exchange in the order it crossed the link.
    QStringList exchange(qsizetype first = 0) const;
    // Size of every write the unit made, so a test can see how an answer was cut or joined.
    const QList<qint64> &writes() const { return m_writes; }
    // Size of every read the unit made of the client's bytes, so a test can see how the client
    // cut a frame into writes (pieces sent apart in time arrive apart).
    const QList<qint64> &reads() const { return m_reads; }

    void clear();

signals:
    void recorded(const FakeUnitFrame &frame);

private:
    QElapsedTimer m_clock;
    QList<FakeUnitFrame> m_frames;
    QList<qint64> m_writes;
    QList<qint64> m_reads;
};
