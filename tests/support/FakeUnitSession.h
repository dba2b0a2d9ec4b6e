#pragma once
// One client connection of the fake unit: cuts the client's byte stream into frames, records
// each, lets the scenario and the command handlers answer it, and writes the answers (held,
// cut or joined as the scenario says). It also keeps what lasts from one frame to the next:
// the connect mode, a chunk stream being sent, a chunk stream being received, and a data
// frame whose acknowledgement is due.

#include "tests/support/FakeUnitExchange.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <memory>
#include <optional>

class FakeUnit;

class FakeUnitSession : public QObject {
    Q_OBJECT
public:
    FakeUnitSession(FakeUnit &unit, QTcpSocket *socket, int connection);

    int connection() const { return m_connection; }
    FakeUnit &unit() { return m_unit; }
    // Close the connection once everything queued so far has been written.
    void close();

    struct Stream {
        quint8 command = 0;
        QByteArray data;
        quint16 sent = 0;  // number of the last chunk sent
        bool lastSent = false;
    };
    struct Upload {
        quint8 command = 0;
        quint16 next = 1;  // number of the chunk expected next
        QByteArray data;
        qint64 limit = -1;
        FakeUnitExchange::UploadDone done;
    };
    quint8 connectMode = 0;
    std::optional<Stream> stream;
    std::optional<Upload> upload;
    quint8 awaitedAck = 0;  // a data frame the client has still to acknowledge

signals:
    void closed(int connection);

private:
    struct Write;

    void readIncoming();
    void handle(const QByteArray &frame);
    void dispatch(FakeUnitExchange &ex);
    bool takeAwaitedAck(const QByteArray &frame);
    void queue(QList<QByteArray> frames, const std::optional<FakeUnitRule> &rule, bool closeAfter);
    void step(const std::shared_ptr<Write> &write);
    void later(const std::shared_ptr<Write> &write, int ms);

    FakeUnit &m_unit;
    QPointer<QTcpSocket> m_socket;
    int m_connection;
    QByteArray m_incoming;
    int m_framesAnswered = 0;
    bool m_closing = false;
    QList<QByteArray> m_heldAnswer; // written with the next answer
};
