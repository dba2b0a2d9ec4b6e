#include "tests/support/ReceiveWaitAtFault.h"

#include "link/QVRTcpipSocket.h"
#include "tests/support/FakeUnit.h"

#include <QPointer>

namespace {
// Long enough for any answer a loaded machine delays, short of the tests' own time-outs.
constexpr qint16 kAnswerWaitMs = 10000;
} // namespace

void receiveWaitShortAtFault(FakeUnit &unit, QVRTcpipSocket *link, int ms)
{
    link->setReceiveInterval(kAnswerWaitMs);
    const QPointer<QVRTcpipSocket> guarded(link);
    unit.scenario().setRuleHook([guarded, ms](const FakeUnitRule &rule) {
        if (guarded && rule.withholdsAnswer())
            guarded->setReceiveInterval(qint16(ms)); // restarts the wait now running
    });
    QObject::connect(link, &QVRTcpipSocket::SendComplete, link,
                     [link] { link->setReceiveInterval(kAnswerWaitMs); });
}
