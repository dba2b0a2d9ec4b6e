/*
 * Gives the shared log-text routines what is particular to this tool, its command names and its
 * set of data-carrying commands, and turns the session phase into a word.
 */
#include "qztool/shell/mdlQzNetLog.h"

#include "qztool/shell/QzSessionCodes.h"

namespace qz {

namespace {

const LanCommandNames &commandNames()
{
    // Built once, at the first lookup, and then used by both the name lookup and the header split,
    // so the two name a command alike.
    static const LanCommandNames names = [] {
        LanCommandNames all = lanSharedCommandNames();
        all.insert(LanCommandNames{
            {0x81, QStringLiteral("ＱＺ設定データ受信ＲＱ")},
            {0x82, QStringLiteral("ＱＺ設定データ受信")},
            {0x83, QStringLiteral("ＱＺ設定データ送信ＲＱ")},
            {0x84, QStringLiteral("ＱＺ設定データ送信")},
            {0x8A, QStringLiteral("ＱＺ監視登録")},
            {0xD1, QStringLiteral("リモート放送登録受信ＲＱ")},
            {0xD2, QStringLiteral("リモート放送登録受信")},
        });
        return all;
    }();
    return names;
}

} // namespace

QString gfnsCommandName(quint8 command, bool sent)
{
    return lanCommandName(commandNames(), command, sent);
}

NetLogFields msbSplitFrameFields(const QByteArray &frame, bool sent)
{
    return lanSplitFrameFields(frame, sent, commandNames());
}

QString gfnsFrameDetail(const QByteArray &frame, bool sent, const QString &eventText)
{
    // The shared formatter needs this set to tell data from a result, so a new command that
    // delivers data has to be added here.
    static const QSet<quint8> dataFrames{0x32, 0x42, 0x52, 0x62, 0x82, 0xA2, 0xD2};
    return lanFrameDetail(frame, sent, eventText, dataFrames);
}

QString gfnsNetModeWord(qint32 netMode)
{
    switch (netMode) {
    case nmNone: return QStringLiteral("None");
    case nmInitialize: return QStringLiteral("Initialize");
    case nmSend: return QStringLiteral("Send");
    case nmReceive: return QStringLiteral("Receive");
    case nmChange: return QStringLiteral("Change");
    case nmMonitorCancel: return QStringLiteral("MonitorCancel");
    default: return {};
    }
}

} // namespace qz
