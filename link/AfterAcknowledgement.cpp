#include "link/AfterAcknowledgement.h"

#include "link/LanFrame.h"
#include "link/LanHubCore.h"
#include "link/SocketCodes.h"

#include <utility>

void AfterAcknowledgement::send(LanHubCore &hub, quint8 command, std::function<void()> next)
{
    hub.msbSendResult(command, LanResult::resOK);
    afterLastSent(hub, std::move(next));
}

void AfterAcknowledgement::afterLastSent(const LanHubCore &hub, std::function<void()> next)
{
    m_next = {};
    // On a link that ended, nothing goes out any more: its end is told, and nothing follows.
    if (hub.tcpSock->State() == SocketState::Connected && !hub.tcpSock->sending()) {
        if (next)
            next();
        return;
    }
    m_awaited = hub.lastSent();
    m_next = std::move(next);
}

void AfterAcknowledgement::frameSent(const QByteArray &frame)
{
    if (!m_next || frame != m_awaited)
        return;
    std::exchange(m_next, {})();
}
