#pragma once
// What the live screens share around their session: where the session database lies, the
// communicating dialog while they wait for the unit, and the acknowledgement a step waits for.

#include <QByteArray>
#include <QString>
#include <functional>

class frmNetLog;

// "QVR-NET.dat" in the program folder: the unit's project database as the session fetched it.
QString gfnsSessionDatabasePath();
// The communicating dialog shown while a live screen waits for the unit, or hidden.
void gsbShowConnecting(bool shown);

// The acknowledgement of one of the unit's data frames, and what follows it once it has gone out
// whole: the next request, or the pause before it, so that the acknowledgement reaches the unit
// first and a pause counts from there. The screen passes on its link's SendComplete.
class AfterAcknowledgement {
public:
    // Hands the hub the acknowledgement (0xF0) of `command`; `next`, when given, runs once it
    // has gone out. A step still waiting for an earlier acknowledgement is dropped.
    void send(frmNetLog &hub, quint8 command, std::function<void()> next = {});
    void frameSent(const QByteArray &frame);
    // Nothing follows any more (the screen closes).
    void drop() { m_next = {}; }

private:
    quint8 m_command = 0;
    std::function<void()> m_next;
};
