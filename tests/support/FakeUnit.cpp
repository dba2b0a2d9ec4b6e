/*
 * Accepts local TCP connections and gives each its own session object, which works on the unit it
 * is handed. The constructor fills the command table through setCommand(), and command() looks
 * rows up by code. A session that reports itself closed leaves the list and is then announced.
 */
#include "tests/support/FakeUnit.h"

#include "tests/support/FakeUnitSession.h"

#include <QNetworkProxy>
#include <QTcpSocket>

FakeUnit::FakeUnit(QObject *parent) : QObject(parent)
{
    addSessionCommands(*this);
    addTransferCommands(*this);
    addTodayCommands(*this);
    addShiftPauseCommands(*this);
    addYearCommands(*this);
    // Keeps an application-wide proxy from being applied to the listening socket.
    m_server.setProxy(QNetworkProxy::NoProxy);
    connect(&m_server, &QTcpServer::newConnection, this, &FakeUnit::acceptConnections);
}

FakeUnit::~FakeUnit()
{
    // The sessions use the unit's recorder and scenario: they go before the members do.
    for (FakeUnitSession *session : std::exchange(m_sessions, {})) {
        // Without this, a closing session could call back into a unit that is being destroyed.
        session->disconnect(this);
        delete session;
    }
}

bool FakeUnit::listen(quint16 port)
{
    return m_server.listen(QHostAddress::LocalHost, port);
}

void FakeUnit::setCommand(quint8 command, quint32 length, bool atLeast, FakeUnitHandler handler)
{
    m_commands.insert(command, FakeUnitCommand{length, atLeast, std::move(handler)});
}

// Null for an unknown code; the pointer holds only until the table changes.
const FakeUnitCommand *FakeUnit::command(quint8 command) const
{
    const auto it = m_commands.constFind(command);
    return it == m_commands.cend() ? nullptr : &it.value();
}

void FakeUnit::addProtocolError(int connection, const QString &text)
{
    m_protocolErrors << QStringLiteral("connection %1: %2").arg(connection).arg(text);
    emit protocolErrorAdded(m_protocolErrors.last());
}

void FakeUnit::dropConnections()
{
    for (FakeUnitSession *session : std::as_const(m_sessions))
        session->close();
}

void FakeUnit::acceptConnections()
{
    // One signal may stand for several waiting connections.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        const int connection = ++m_connections;
        auto *session = new FakeUnitSession(*this, socket, connection);
        session->setParent(this);
        m_sessions << session;
        connect(session, &FakeUnitSession::closed, this, [this, session](int number) {
            m_sessions.removeOne(session);
            // Deleted later because the session is still emitting the signal.
            session->deleteLater();
            emit connectionClosed(number);
        });
        emit connectionOpened(connection);
    }
}
