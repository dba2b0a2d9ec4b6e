#pragma once
// What follows a frame sent to the unit once it has gone out whole: the next request, or the
// pause before it, so that an acknowledgement reaches the unit first and a pause counts from
// there. The link may hold a frame handed over for the gap after the one before it, or while
// that one goes out in pieces; counting from the handing over would shorten the pause by as
// much. The owner passes on its link's SendComplete.

#include <QByteArray>
#include <functional>

class LanHubCore;

class AfterAcknowledgement {
public:
    // Hands the hub the acknowledgement (0xF0) of `command`; `next`, when given, runs once it
    // has gone out.
    void send(LanHubCore &hub, quint8 command, std::function<void()> next = {});
    // `next` runs once the frame the hub was last handed (an acknowledgement already sent, as
    // a chunk's) has gone out, at once when nothing handed to the connected link waits any
    // more. A step still waiting for an earlier frame is dropped.
    void afterLastSent(const LanHubCore &hub, std::function<void()> next);
    void frameSent(const QByteArray &frame);
    // Nothing follows any more (the owner closes or ends the exchange).
    void drop() { m_next = {}; }

private:
    QByteArray m_awaited;
    std::function<void()> m_next;
};
