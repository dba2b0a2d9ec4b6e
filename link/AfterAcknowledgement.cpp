#include "link/AfterAcknowledgement.h"

#include "link/LanFrame.h"
#include "link/LanHubCore.h"

#include <utility>

void AfterAcknowledgement::send(LanHubCore &hub, quint8 command, std::function<void()> next)
{
    m_command = command;
    m_next = std::move(next);
    hub.msbSendResult(command, LanResult::resOK);
}

void AfterAcknowledgement::frameSent(const QByteArray &frame)
{
    if (!m_next || frame.size() != LanFrameLayout::ResultOffset + 2 || lanCommandOf(frame) != m_command)
        return;
    std::exchange(m_next, {})();
}
