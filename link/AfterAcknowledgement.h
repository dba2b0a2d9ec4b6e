#pragma once
// The acknowledgement of one of the unit's data frames, and what follows it once it has gone out
// whole: the next request, or the pause before it, so that the acknowledgement reaches the unit
// first and a pause counts from there. Its user passes on the link's SendComplete.

#include <QByteArray>
#include <functional>

class LanHubCore;

class AfterAcknowledgement {
public:
    // Hands the hub the acknowledgement (0xF0) of `command`; `next`, when given, runs once it
    // has gone out. A step still waiting for an earlier acknowledgement is dropped.
    void send(LanHubCore &hub, quint8 command, std::function<void()> next = {});
    void frameSent(const QByteArray &frame);
    // Nothing follows any more (the screen closes, the session ends).
    void drop() { m_next = {}; }

private:
    quint8 m_command = 0;
    std::function<void()> m_next;
};
