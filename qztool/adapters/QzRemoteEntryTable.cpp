/*
 * Turns the unit's remote-broadcast answer into a table of entries and words the monitor events
 * that go with it. The use setting is read first, because it decides how many of the 50 records
 * are looked at. The event functions work on single decoded values and keep no state, so they can
 * be called in any order.
 */
#include "qztool/adapters/QzRemoteEntryTable.h"

#include "core/Cp932.h"
#include "core/QvrError.h"
#include "core/mdlCodec.h"

namespace {

constexpr int invalidFileFormat = 321;

// Any setting above 2, not only 3, reads all 50 numbers.
int numbersInUse(std::uint8_t useMode)
{
    switch (useMode) {
    case 0: return 0;
    case 1: return 5;
    case 2: return 31;
    default: return QzRemoteLayout::RemoteCount;
    }
}

std::uint8_t messageChannel(std::uint8_t soundCode)
{
    // 1-99 is no message sound code; the unit's table is still read whole.
    if (soundCode >= 1 && soundCode <= 99)
        return 0;
    // Only 0 and 100-255 get this far.
    return static_cast<std::uint8_t>(gfnbDecodeOffset(soundCode));
}

} // namespace

QzRemoteEntryTable qzDecodeRemoteEntryTable(QByteArrayView frame)
{
    using namespace QzRemoteLayout;
    // This one check covers every read below: the record of number 50 starts at 69 + 200 = 269 and
    // ends at 272, the last byte of the frame.
    if (frame.size() < FrameSize)
        throw QvrError(invalidFileFormat,
                       QStringLiteral("リモート放送の登録データが%1バイトに足りません。").arg(FrameSize));
    auto at = [&](int offset) { return static_cast<std::uint8_t>(frame[offset]); };
    QzRemoteEntryTable table;
    table.useMode = at(UseMode);
    for (int n = 1; n <= numbersInUse(table.useMode); ++n) {
        const int r = recordOffset(n);
        table.entries.push_back({n, at(r), messageChannel(at(r + 1)), at(r + 2), at(r + 3), at(stateOffset(n))});
    }
    return table;
}

std::optional<QzMonitorEvent> qzRemoteUseModeEvent(std::uint8_t useMode)
{
    static const QString prefix = QStringLiteral("リモート放送の使用設定：");
    switch (useMode) {
    case 0: return QzMonitorEvent{prefix + QStringLiteral("使用しない"), QzLogCategory::Monitoring};
    case 1: return QzMonitorEvent{prefix + QStringLiteral("標準５"), QzLogCategory::Monitoring};
    case 2: return QzMonitorEvent{prefix + QStringLiteral("オプション３１"), QzLogCategory::Monitoring};
    case 3: return std::nullopt;
    default: return QzMonitorEvent{prefix, QzLogCategory::Monitoring};
    }
}

std::optional<QzMonitorEvent> qzRemoteStateEvent(int number, std::uint8_t state)
{
    const QString subject = QStringLiteral("リモート番号") + Cp932::toFullWidth(QStringLiteral("%1").arg(number, 2))
                            + QStringLiteral("は");
    if (state == 0 || state == 1 || state == 3)
        return std::nullopt;
    // Bit 1 without bit 0 means no registration, whatever the higher bits hold: 2 and 6 both end
    // here.
    if ((state & 3) == 2)
        return QzMonitorEvent{subject + QStringLiteral("登録がありません。"), QzLogCategory::Info};
    if (!(state & 1))
        return std::nullopt;
    // Bit 0 is set from here on, and bits 2-4 name the sounds: 13 = 1 + 4 + 8 lists the start
    // chime and the message.
    QString text = subject + QStringLiteral("録音の無い ");
    if (state & 4)
        text += QStringLiteral("開始チャイム ");
    if (state & 8)
        text += QStringLiteral("メッセージ ");
    if (state & 16)
        text += QStringLiteral("終了チャイム ");
    return QzMonitorEvent{text + QStringLiteral("が設定されています。"), QzLogCategory::Info};
}

QzMonitorEvent qzRemoteCheckPassedEvent()
{
    return {QStringLiteral("リモート設定に不合理は見つかりませんでした。"), QzLogCategory::Info};
}
