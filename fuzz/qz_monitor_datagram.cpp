// Drives the adapter monitor's datagram reader, its state-change reader and the datagram-log
// lines with arbitrary datagrams: whatever arrives, nothing is read past the bytes received,
// and what passes the check fits its command.

#include "qztool/adapters/QzMonitorDatagram.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView datagram(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)qzUdpLogLine(datagram, QTime(12, 0));
    (void)qzUdpDebugLine(datagram);
    const QzDatagramCheck check = qzCheckDatagram(datagram);
    if (!check.frame) {
        if (check.errorText.isEmpty())
            std::abort();
        return 0;
    }
    const QzMonitorFrame &frame = *check.frame;
    if (frame.data.size() != qsizetype(size) - QzMonitorLayout::HeaderSize)
        std::abort();
    if (frame.command == qmMonitorInfo) {
        if (frame.data.size() != QzMonitorLayout::MonitorInfoSize)
            std::abort();
    } else if (frame.command == qmStateChange) {
        if (qzReadStateChange(frame.data).adapter > QzMonitorLayout::AdapterCount)
            std::abort();
    } else {
        std::abort();
    }
    (void)qzBuildMonitorAck(frame.command, frame.version);
    return 0;
}
