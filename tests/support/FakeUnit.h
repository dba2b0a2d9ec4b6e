#pragma once
// A scripted main unit for tests: a TCP server on 127.0.0.1 that holds a unit's state and
// answers the programs' frames as the unit does, with faults on request. Every frame is
// recorded with its time. Tests of the link control, the session and the transfer screens run
// against it over real TCP.
//
//   FakeUnit unit;
//   ASSERT_TRUE(unit.listen());
//   unit.state().setSchedule(scheduleFile);
//   unit.scenario().on(LanCommand::cmdSoundSendRq).reply(LanResult::resManualOnAir);
//   ... connect to 127.0.0.1:unit.port() ...
//   EXPECT_TRUE(unit.protocolErrors().isEmpty());
//
// Commands are handled by a table that the session and transfer commands fill; the live and
// adapter commands add their rows with setCommand() (see FakeUnitExchange.h).

#include "tests/support/FakeUnitAdapters.h"
#include "tests/support/FakeUnitExchange.h"
#include "tests/support/FakeUnitRecorder.h"
#include "tests/support/FakeUnitScenario.h"
#include "tests/support/FakeUnitStatusSender.h"
#include "tests/support/FakeUnitState.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class FakeUnitSession;

using FakeUnitHandler = std::function<void(FakeUnitExchange &)>;

struct FakeUnitCommand {
    quint32 length = 0;  // the length the client's frame must have, or the least one
    bool atLeast = false;
    FakeUnitHandler handle;
};

class FakeUnit : public QObject {
    Q_OBJECT
public:
    // A unit that knows the session and transfer commands.
    explicit FakeUnit(QObject *parent = nullptr);
    ~FakeUnit() override;

    // Listens on 127.0.0.1; port 0 takes any free port.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_server.serverPort(); }

    FakeUnitState &state() { return m_state; }
    FakeUnitScenario &scenario() { return m_scenario; }
    FakeUnitRecorder &recorder() { return m_recorder; }
    FakeUnitAdapters &adapters() { return m_adapters; }
    FakeUnitStatusSender &status() { return m_status; }

    // Adds or replaces the handling of a command the client sends.
    void setCommand(quint8 command, quint32 length, bool atLeast, FakeUnitHandler handler);
    const FakeUnitCommand *command(quint8 command) const;

    // The result with which the unit acknowledges an abort frame (flag 0xF1) of the client's
    // chunk stream: 0xF1 by default; 0xF0 is as possible.
    void setAbortAnswer(quint8 result) { m_abortAnswer = result; }
    quint8 abortAnswer() const { return m_abortAnswer; }

    // Payload bytes per chunk of the unit's own chunk streams.
    void setChunkSize(int bytes) { m_chunkSize = bytes; }
    int chunkSize() const { return m_chunkSize; }

    // Whatever the client did against the protocol, one line each, with the connection.
    const QStringList &protocolErrors() const { return m_protocolErrors; }
    void addProtocolError(int connection, const QString &text);

    int openConnections() const { return int(m_sessions.size()); }
    // Close every connection, as a unit switched off would.
    void dropConnections();

signals:
    void connectionOpened(int connection);
    void connectionClosed(int connection);
    void protocolErrorAdded(const QString &line);

private:
    void acceptConnections();

    QTcpServer m_server;
    FakeUnitState m_state;
    FakeUnitScenario m_scenario;
    FakeUnitRecorder m_recorder;
    FakeUnitAdapters m_adapters;
    FakeUnitStatusSender m_status{m_adapters};
    QHash<quint8, FakeUnitCommand> m_commands;
    QList<FakeUnitSession *> m_sessions;
    QStringList m_protocolErrors;
    int m_chunkSize = 102400;
    quint8 m_abortAnswer = 0xF1;
    int m_connections = 0;
};

// The built-in rows of the command table (FakeUnitCommands.cpp).
void addSessionCommands(FakeUnit &unit);
void addTransferCommands(FakeUnit &unit);
void addTodayCommands(FakeUnit &unit);
void addShiftPauseCommands(FakeUnit &unit);
void addYearCommands(FakeUnit &unit);
// The adapter tool's commands (FakeUnitAdapterCommands.cpp); a test of the tool adds them.
void addAdapterCommands(FakeUnit &unit);
