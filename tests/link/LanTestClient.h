#pragma once
// A bare client of the main unit for the link tests: frames built with the frame codec go out
// over a real TCP socket, and what comes back is put together and checked by the program's own
// receiver, so every answer is seen as the link control will see it.

#include "link/LanFrame.h"
#include "link/LanReceiver.h"
#include "link/LanResultPolicyPc.h"
#include "link/LanResultPolicyQz.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>
#include <functional>
#include <optional>

class LanTestClient {
public:
    explicit LanTestClient(bool adapterTool = false)
        : m_receiver(adapterTool ? std::unique_ptr<const LanResultPolicy>(new LanResultPolicyQz)
                                 : std::unique_ptr<const LanResultPolicy>(new LanResultPolicyPc))
    {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] {
            for (const LanReceiveEvent &ev : m_receiver.feed(m_socket.readAll())) {
                if (ev.kind == LanReceiveEvent::Kind::Progress)
                    ++m_progress;
                else
                    m_events << ev;
            }
            wake();
        });
        QObject::connect(&m_socket, &QTcpSocket::connected, [this] {
            // Small frames go out at once, as the unit's answers do.
            m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
            wake();
        });
        QObject::connect(&m_socket, &QTcpSocket::disconnected, [this] {
            m_closed = true;
            wake();
        });
    }

    bool connectTo(quint16 port)
    {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        return waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; });
    }

    void send(const QByteArray &frame)
    {
        m_receiver.frameHandedOver(frame);
        m_socket.write(frame);
        m_socket.flush();
        m_receiver.frameSent();
    }
    void send(quint8 command, const QByteArray &body = {}) { send(lanBuildFrame(command, body)); }

    // Our acknowledgement of a single data frame, and of a chunk.
    void acknowledge(quint8 command) { send(command, QByteArray::fromHex("F000")); }
    void acknowledgeChunk(quint8 command, quint16 sequence, quint8 result = LanResult::resOK)
    {
        QByteArray body(4, '\0');
        qToLittleEndian<quint16>(sequence, body.data());
        body[2] = char(result);
        send(command, body);
    }

    // The next event of the receiver other than progress; nothing when none comes in time.
    std::optional<LanReceiveEvent> next(int timeoutMs = 5000)
    {
        if (!waitUntil([this] { return m_taken < m_events.size(); }, timeoutMs))
            return std::nullopt;
        return m_events.at(m_taken++);
    }
    // Sends a frame and gives the first event that follows.
    std::optional<LanReceiveEvent> request(quint8 command, const QByteArray &body = {})
    {
        send(command, body);
        return next();
    }

    bool waitClosed() { return waitUntil([this] { return m_closed; }); }
    bool closed() const { return m_closed; }
    int pendingEvents() const { return int(m_events.size()) - m_taken; }
    // Reads that left a frame incomplete: the unit's bytes came apart.
    int progressEvents() const { return m_progress; }
    LanReceiver &receiver() { return m_receiver; }

private:
    // Runs the event loop until the socket brings what `done` waits for, or the time is up.
    bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0)
                return false;
            QEventLoop loop;
            m_loop = &loop;
            QTimer::singleShot(int(left), &loop, &QEventLoop::quit);
            loop.exec();
            m_loop = nullptr;
        }
        return true;
    }
    void wake()
    {
        if (m_loop)
            m_loop->quit();
    }

    QEventLoop *m_loop = nullptr;
    QTcpSocket m_socket;
    LanReceiver m_receiver;
    QList<LanReceiveEvent> m_events;
    int m_taken = 0;
    int m_progress = 0;
    bool m_closed = false;
};
