/*
 * Supplies the log texts by handing frames and commands to the shared LAN log functions together
 * with the shared command names; only the session phase words are kept here.
 */
#include "session/mdlNetLog.h"

QString gfnsCommandName(quint8 command, bool sent)
{
    return lanCommandName(lanSharedCommandNames(), command, sent);
}

NetLogFields msbSplitFrameFields(const QByteArray &frame, bool sent)
{
    return lanSplitFrameFields(frame, sent, lanSharedCommandNames());
}

QString gfnsFrameDetail(const QByteArray &frame, bool sent, const QString &eventText)
{
    // These commands are passed on as the data frames; the set is built once, on the first call.
    static const QSet<quint8> dataFrames{0x32, 0x42, 0x52, 0x62, 0xA2};
    return lanFrameDetail(frame, sent, eventText, dataFrames);
}

QString gfnsNetModeWord(qint32 netMode)
{
    switch (netMode) {
    case 0: return QStringLiteral("None");
    case 10: return QStringLiteral("Initialize");
    case 20: return QStringLiteral("Send");
    case 30: return QStringLiteral("Receive");
    case 40: return QStringLiteral("Execute");
    case 50: return QStringLiteral("Cancel");
    case 60: return QStringLiteral("Change");
    case 80: return QStringLiteral("Abort");
    case 90: return QStringLiteral("Error");
    // A phase not listed, such as 70, gives an empty text.
    default: return {};
    }
}
