#pragma once
// The fake main unit's side of the status datagrams: once a PC is registered (0x8A) it sends a
// monitor information every monitor interval (shortened by tests) and state changes on
// request, from its own UDP socket on 127.0.0.1, to the registered address and port, and
// records every acknowledgement with its arrival time and the port it reached. Faults on
// request: lose datagrams, go silent, send from another address (127.0.0.2) or port, send
// any bytes at all.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>
#include <array>
#include <cstdint>

class FakeUnitAdapters;

class FakeUnitStatusSender : public QObject {
    Q_OBJECT
public:
    explicit FakeUnitStatusSender(FakeUnitAdapters &adapters, QObject *parent = nullptr);

    // A datagram as the unit sends it: "QVRQZ", version 1.0, command, data length, data.
    static QByteArray datagram(int command, const QByteArray &data);
    static QByteArray stateChange(int adapter, std::uint8_t sequence, std::uint8_t state, std::uint8_t param1 = 0,
                                  std::uint8_t param2 = 0, const std::array<std::uint8_t, 4> &address = {});

    // The registration changed: the periodic monitor information starts or stops.
    void registrationChanged();
    // The period of the monitor information; 0 (default) the registered interval in seconds.
    void setIntervalMs(int ms) { m_intervalMs = ms; }
    // No more periodic monitor information (state changes are still sent on request).
    void stopPeriodic() { m_periodic.stop(); }
    // The 50 state bytes the monitor information carries.
    void setAdapterStates(const QByteArray &states) { m_states = states; }
    const QByteArray &adapterStates() const { return m_states; }

    // Sends to the registered PC (nothing while none is registered).
    void sendMonitorInfo();
    void send(const QByteArray &datagram);

    // Faults.
    void loseNext(int datagrams) { m_lose = datagrams; }
    void setSilent(bool silent) { m_silent = silent; }
    enum class Source { Unit, OtherPort, OtherAddress };
    void setSource(Source source) { m_source = source; }
    // Sends to this port instead of the registered one (0: the registered port).
    void setTargetPort(quint16 port) { m_targetPort = port; }

    struct Ack {
        QByteArray bytes;
        double atMs = 0;       // since the sender was made
        quint16 reachedPort = 0;
    };
    const QList<Ack> &acks() const { return m_acks; }
    // When each datagram was handed to the network, since the sender was made.
    const QList<double> &sentAtMs() const { return m_sentAtMs; }
    quint16 unitPort() const { return m_unit.localPort(); }
    quint16 otherPort() const { return m_otherPort.localPort(); }

signals:
    void ackReceived();

private:
    void readAcks(QUdpSocket &socket);

    FakeUnitAdapters &m_adapters;
    QUdpSocket m_unit;
    QUdpSocket m_otherPort;
    QUdpSocket m_otherAddress;
    QTimer m_periodic;
    QElapsedTimer m_clock;
    QByteArray m_states;
    int m_intervalMs = 0;
    int m_lose = 0;
    bool m_silent = false;
    Source m_source = Source::Unit;
    quint16 m_targetPort = 0;
    QList<Ack> m_acks;
    QList<double> m_sentAtMs;
};
