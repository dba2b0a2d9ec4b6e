#pragma once
// Puts the unit's frames back together from a TCP byte stream and checks each one against what
// we sent last: header, command, length, the unit's version (adapter tool), result and chunk
// order. It owns no socket and no timer: the link control feeds it every read, turns the
// events it returns into its own events, dumps and log lines, and runs the receive wait as
// receiveWaitWanted() says after each read.
//
// A read may hold part of a frame, a header split anywhere, or a frame followed by the next
// one (the unit sends an answer and the data it announced back to back); each frame is checked
// as soon as it is whole.

#include "link/LanResultPolicy.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

struct LanReceiveEvent {
    enum class Kind {
        Progress,    // part of a frame has arrived
        Complete,    // a whole frame passed every check and its result is accepted
        ModeChange,  // a mode change refused because a broadcast is on air
        NowOnAir,    // a request refused because a broadcast is on air
        ConnectNG,   // the unit refused the session (subCode = the detail)
        Absorbed,    // a keep-alive answer taken in while a late sound-delete answer is due,
                     // or that answer come after it was given up: dumped, but raised as nothing
        DataError,   // a check failed (number 11-14)
        Error,       // a refused result or unit version (15), or a fault (its own number)
    };
    // Where the adapter tool's unit-version check left the program-wide flag.
    enum class UnitVersion { Unchecked, Supported, TooOld };

    Kind kind = Kind::Progress;
    qint64 bytesReceived = 0;  // Progress
    qint64 bytesRemaining = 0; // Progress
    qint64 bytesTotal = 0;     // Complete: the length the unit announced
    QByteArray data;           // RecvData: the frame (a short 0xFE padded to 24), or the error's bytes
    QByteArray request;        // the frame last sent when this one was read: what it answers
    quint64 answersRequest = 0;// the number of the request whose answer was due when it was read
    quint8 command = 0;
    quint8 result = 0;
    quint8 subCode = 0;        // the detail byte
    int number = 0;            // DataError and Error
    QString description;       // DataError and Error, ready for display
    qint64 sCode = 0;          // Error
    QString logLine;           // for the debug log; empty when nothing is written
    QByteArray receiveDump;    // for a receive dump; empty when none is due
    bool dumpLastSend = false; // the unit reported a data error: dump what we sent
    UnitVersion unitVersion = UnitVersion::Unchecked;
};

class LanReceiver {
public:
    // The policy chooses the program: its result rows, its group table and the version check.
    explicit LanReceiver(std::unique_ptr<const LanResultPolicy> policy,
                         std::function<QDate()> today = &QDate::currentDate);

    // One read from the socket; the events in the order the link control raises them.
    QList<LanReceiveEvent> feed(const QByteArray &read);

    // After a read: whether the receive wait should run (a frame is incomplete, or the unit
    // announced more data).
    bool receiveWaitWanted() const { return !m_buffer.isEmpty() || m_waitForData; }

    // The connection ended or was dropped, or the receive wait ran out: forget any partial
    // frame.
    void reset();
    // The connection ended: besides the partial frame, a sound delete's late answer is no
    // longer awaited, or the next link would take in every answer silently.
    void linkEnded()
    {
        reset();
        m_takeTime = false;
        m_lateDeleteGivenUp = false;
    }

    // Sending side. A frame handed over to be sent (kept as the last frame, its sequence number
    // noted when it is a chunk or chunk acknowledgement); throws QvrError (overflow) for a
    // sequence number the bookkeeping cannot hold.
    void frameHandedOver(const QByteArray &frame);
    // The owner handed the link a frame, sent at once or waiting for the gap between frames:
    // the answer to a keep-alive sent before it comes too late to count. Requests are
    // numbered in the order they are handed to the link.
    void requestQueued(quint8 command)
    {
        ++m_requestsQueued;
        m_newestCommand = command;
    }
    // The last frame handed over has gone out whole: its answer is expected next.
    void frameSent();

    // Just before an event is raised: a keep-alive answer is the stray answer it is, a command
    // error the owner only logs, when a newer request was handed to the link after its
    // keep-alive, whether before or after the answer was read, and whether that request has
    // gone out since or still waits.
    LanReceiveEvent unlessOvertaken(LanReceiveEvent ev) const;
    // The receive wait expired on a sound delete: its late answer is still awaited.
    void awaitLateSoundDelete() { m_takeTime = true; }
    // The operator stopped waiting for that answer: the next exchange goes ahead, and the
    // answer, should it still come before another delete is sent, is taken in silently.
    void giveUpLateSoundDelete();

    void setConnectMode(quint8 mode) { m_connectMode = mode; }
    quint8 connectMode() const { return m_connectMode; }
    quint8 expectCommand() const { return m_expectCommand; }
    qint16 sendSequence() const { return m_sendSeq; }
    bool awaitingLateSoundDelete() const { return m_takeTime; }
    const QByteArray &lastSend() const { return m_lastSend; }

    // Longest frame we reassemble; a longer announced length is a length error, so a corrupt
    // header cannot make us buffer without end.
    static constexpr quint32 MaxFrameLength = 16 * 1024 * 1024;

private:
    LanReceiveEvent check(QByteArray frame);
    LanReceiveEvent dataError(int number, const QString &text, const QByteArray &bytes);
    void setWaitAfter(quint8 command, const QByteArray &frame, bool noDataFollows);

    std::unique_ptr<const LanResultPolicy> m_policy;
    std::function<QDate()> m_today;

    QByteArray m_buffer;        // bytes of the frame still incomplete
    bool m_waitForData = false; // the last frame announced more from the unit

    quint8 m_connectMode = 17;  // read-write until the session says otherwise
    quint8 m_expectCommand = 0;
    qint16 m_sendSeq = 0;
    bool m_takeTime = false;
    bool m_lateDeleteGivenUp = false;
    quint64 m_requestsQueued = 0; // requests handed to the link so far
    quint64 m_lastSendNumber = 0; // the number of the frame handed over last
    quint64 m_dueNumber = 0;      // the number of the request whose answer is due
    quint8 m_newestCommand = 0;   // the command of the request handed to the link last
    QByteArray m_lastSend;
};
