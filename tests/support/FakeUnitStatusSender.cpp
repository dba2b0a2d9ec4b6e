/*
 * Builds status datagrams, sends them from one of three loopback sockets and logs what comes back.
 * The periodic timer and the tests both go through send(), which decides whether a datagram
 * leaves, from which socket and to which port. registrationChanged() has to be called after a
 * registration, since nothing else starts the timer. One clock stamps sends and acknowledgements,
 * so their times can be subtracted.
 */
#include "tests/support/FakeUnitStatusSender.h"

#include "tests/support/FakeUnitAdapters.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>

FakeUnitStatusSender::FakeUnitStatusSender(FakeUnitAdapters &adapters, QObject *parent)
    : QObject(parent), m_adapters(adapters), m_states(50, char(1))
{
    m_clock.start();
    for (QUdpSocket *socket : {&m_unit, &m_otherPort, &m_otherAddress})
        socket->setProxy(QNetworkProxy::NoProxy);
    m_unit.bind(QHostAddress::LocalHost, 0);
    m_otherPort.bind(QHostAddress::LocalHost, 0);
    // Linux answers on the whole loopback network, so this is another host to the PC.
    m_otherAddress.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0);
    for (QUdpSocket *socket : {&m_unit, &m_otherPort, &m_otherAddress})
        connect(socket, &QUdpSocket::readyRead, this, [this, socket] { readAcks(*socket); });
    connect(&m_periodic, &QTimer::timeout, this, &FakeUnitStatusSender::sendMonitorInfo);
}

QByteArray FakeUnitStatusSender::datagram(int command, const QByteArray &data)
{
    QByteArray bytes("QVRQZ");
    // The length is a single byte, so data may hold at most 255 bytes; the 50 state bytes give
    // 0x32.
    bytes.append(char(0x10)).append(char(command)).append(char(data.size()));
    return bytes + data;
}

QByteArray FakeUnitStatusSender::stateChange(int adapter, std::uint8_t sequence, std::uint8_t state, std::uint8_t param1,
                                             std::uint8_t param2, const std::array<std::uint8_t, 4> &address)
{
    QByteArray record;
    // The adapter number goes low part first: adapter 35 becomes 3, then 2.
    record.append(char(adapter % 16)).append(char(adapter / 16)).append(char(sequence)).append(char(state));
    record.append(char(param1)).append(char(param2));
    for (std::uint8_t octet : address)
        record.append(char(octet));
    return datagram(0x22, record);
}

void FakeUnitStatusSender::registrationChanged()
{
    if (!m_adapters.registered()) {
        m_periodic.stop();
        return;
    }
    // A value from setIntervalMs() takes effect only here, and the first datagram follows one full
    // period later.
    m_periodic.start(m_intervalMs > 0 ? m_intervalMs : m_adapters.registration().interval * 1000);
}

void FakeUnitStatusSender::sendMonitorInfo() { send(datagram(0x21, m_states)); }

void FakeUnitStatusSender::send(const QByteArray &bytes)
{
    if (!m_adapters.registered() || m_silent)
        return;
    // Silent or unregistered sends have returned already and use up no loss. A lost datagram
    // leaves no entry in m_sentAtMs.
    if (m_lose > 0) {
        --m_lose;
        return;
    }
    QUdpSocket &socket = m_source == Source::OtherPort      ? m_otherPort
                         : m_source == Source::OtherAddress ? m_otherAddress
                                                            : m_unit;
    const FakeUnitAdapters::Registration &pc = m_adapters.registration();
    socket.writeDatagram(bytes, pc.address, m_targetPort ? m_targetPort : pc.port);
    m_sentAtMs << m_clock.nsecsElapsed() / 1e6;
}

void FakeUnitStatusSender::readAcks(QUdpSocket &socket)
{
    while (socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket.receiveDatagram();
        m_acks << Ack{datagram.data(), m_clock.nsecsElapsed() / 1e6, socket.localPort()};
        emit ackReceived();
    }
}
