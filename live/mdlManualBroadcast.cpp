/*
 * Turns a stored preset into the request frame and the list texts, and decides from the unit's
 * sound tables whether the preset can be started. The functions keep no state: each works on the
 * pattern, table or result byte it is given. The frame and the choice read the same pattern
 * fields, but the frame builder checks nothing, so startability has to be settled before a frame
 * is built.
 */
#include "live/mdlManualBroadcast.h"

#include "core/Cp932.h"
#include "core/mdlInputText.h"

namespace {

constexpr int kRequestSize = 25;
constexpr int kMessageNameBytes = 30;

// A channel outside the table counts as absent. Channel 0 is looked up like the others, so a
// preset without a message or chime is startable only if entry 0 of that table is true.
bool present(const QList<bool> &table, int channel)
{
    return channel >= 0 && channel < table.size() && table.at(channel);
}

// "　５：" below 10, "１２：" from 10 on.
QString channelPrefix(int channel) { return Cp932::toFullWidth(QStringLiteral("%1:").arg(channel, 2)); }

} // namespace

QByteArray gfnManualBroadcastRequest(const ManualPattern &pattern)
{
    // The zero fill also serves as the "no message" code, since byte 22 is written only when a
    // message is chosen; message 5 gives 105 there.
    QByteArray frame(kRequestSize, '\0');
    frame[21] = char(pattern.startChime);
    if (pattern.message != 0) {
        frame[22] = char(pattern.message + 100);
        frame[23] = char(pattern.repeat);
    } else {
        frame[23] = char(1);
    }
    frame[24] = char(pattern.endChime);
    return frame;
}

QByteArray gfnManualBroadcastStop() { return QByteArray(kRequestSize, '\0'); }

QString gfnsManualChimeText(int chime, const QString &name)
{
    if (chime <= 0)
        return {};
    // Three full-width blanks are as wide as two digits and a colon, which keeps the names
    // aligned.
    const QString prefix = chime == kExternalChime ? QStringLiteral("　　　") : channelPrefix(chime);
    return prefix + name;
}

QString gfnsManualMessageText(int message, int repeat, const QString &name)
{
    if (message <= 0)
        return {};
    // Adding 30 blanks before the cut lets one call handle short, long and empty names alike.
    const QString padded = gfnsLeftB(name + QString(kMessageNameBytes, u' '), kMessageNameBytes);
    return channelPrefix(message) + padded + QStringLiteral("／") + Cp932::toFullWidth(QString::number(repeat)) +
           QStringLiteral("回");
}

ManualPresetChoice gfnManualPresetChoice(const ManualPattern &pattern, const QList<bool> &chimeExist,
                                         const QList<bool> &messageExist, bool useClockDevice)
{
    ManualPresetChoice choice;
    const int start = pattern.startChime, message = pattern.message;
    choice.endChime = pattern.endChime;
    choice.hasContent = start + message + pattern.endChime > 0;
    // Taken from the pattern itself, so clearing the shown end chime below does not make an
    // external preset startable on the clock device.
    const bool external = start == kExternalChime || pattern.endChime == kExternalChime;
    if (start == kExternalChime && pattern.endChime == kExternalChime && useClockDevice)
        choice.endChime = 0;
    choice.startable = choice.hasContent && present(chimeExist, start) && present(messageExist, message) &&
                       present(chimeExist, choice.endChime) && !(useClockDevice && external);
    return choice;
}

int gfniManualStartQuestion(int modeStatus)
{
    switch (modeStatus) {
    case 17: return 97;
    case 32:
    case 33: return 98;
    case 48:
    case 49: return 99;
    case 64:
    case 65: return 153;
    default: return 0;
    }
}

QString gfnsManualBroadcastRefusal(std::uint8_t result, std::uint8_t detail)
{
    switch (result) {
    case 0xF4: return QStringLiteral("本体で手動放送中です。");
    case 0xF5: return QStringLiteral("リモート端子からリモート放送中です。");
    case 0xF6: return QStringLiteral("別セッションからリモート放送されています。");
    case 0xF7: return QStringLiteral("音声の無いチャンネルが指定されました。");
    case 0xFA: return QStringLiteral("装置データ更新中のため放送できませんでした。");
    // The detail byte is shown for these two results alone, in hexadecimal without padding: 0xF1
    // with detail 10 reads "0xF1 - 0xA".
    case 0xF1:
    case 0xF3:
        return QStringLiteral("ＬＡＮ手動放送に失敗しました。(0x%1 - 0x%2)")
            .arg(QString::number(result, 16).toUpper(), QString::number(detail, 16).toUpper());
    default: return {};
    }
}

bool gfnfRefusalOffersStop(std::uint8_t result) { return result >= 0xF4 && result <= 0xF6; }
