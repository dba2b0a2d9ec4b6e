// Writes arbitrary frames into the communication log's texts: the header fields and the
// detail column. Whatever the frame, nothing is read past its bytes, the fields a short
// frame lacks are blanks, and the event name ends the detail.
//
// Input: one flag byte (bit 0 a frame we sent, bit 1 with an event name, bit 2 the adapter
// tool's data frames), then the frame.

#include "link/LanFrame.h"
#include "link/LanLogText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool sent = data[0] & 1;
    const QString event = (data[0] & 2) ? QStringLiteral("受信タイムアウト") : QString();
    static const QSet<quint8> pcData{0x32, 0x42, 0x52, 0x62, 0xA2};
    static const QSet<quint8> adapterData{0x32, 0x42, 0x52, 0x62, 0x82, 0xA2, 0xD2};
    const QByteArray frame(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    const NetLogFields fields = lanSplitFrameFields(frame, sent, lanSharedCommandNames());
    if (fields.size != frame.size() || fields.code.size() > 12 || fields.version.isEmpty())
        std::abort();
    if (frame.size() >= LanFrameLayout::HeaderSize) {
        if (fields.command != QStringLiteral("0x") + lanHex(lanCommandOf(frame)) || fields.commandName.trimmed().isEmpty())
            std::abort();
    } else if (fields.command != u" " || fields.commandName != u" " || fields.length != 0) {
        std::abort();
    }

    const QString detail = lanFrameDetail(frame, sent, event, (data[0] & 4) ? adapterData : pcData);
    if (!event.isEmpty() && !detail.endsWith(QStringLiteral(" :") + event))
        std::abort();
    if (frame.size() < LanFrameLayout::HeaderSize && detail != (event.isEmpty() ? QString() : QStringLiteral(" :") + event))
        std::abort();
    return 0;
}
