/*
 * Turns frames of the link into the texts of the communication log and works on byte arrays and
 * strings alone, with no socket or widget. lanSplitFrameFields fills the header columns and
 * lanFrameDetail the detail column, both from the same frame and direction flag. gfnsLogLineText
 * then joins finished columns into one line for the log file. Short frames are expected: lengths
 * are checked first, or bytes are read through byteAt, so a truncated frame still gives a row.
 */
#include "link/LanLogText.h"

#include "core/Cp932.h"
#include "core/mdlCodec.h"
#include "link/LanFrame.h"

namespace {

// A byte past the end reads as 0, so callers need no length check of their own; `offset` must not
// be negative.
quint8 byteAt(const QByteArray &frame, int offset)
{
    return offset < frame.size() ? quint8(frame.at(offset)) : 0;
}

QString chunkText(const QByteArray &frame)
{
    // The sequence number is stored low byte first: bytes 0x2C 0x01 give 44 + 256 * 1 = 300. A
    // frame of the bare 21-byte header reads as 0 and so shows no chunk text.
    const int seq = byteAt(frame, 21) + 256 * byteAt(frame, 22);
    if (seq == 0)
        return {};
    QString label;
    switch (byteAt(frame, 23)) {
    case 0x01: label = QStringLiteral("継続あり Seq:"); break;
    case 0xF0: label = QStringLiteral("最終     Seq:"); break;
    case 0xF1: label = QStringLiteral("中断     Seq:"); break;
    // A frame that ends before byte 23 lands here too, as its flag reads as 0.
    default: label = QStringLiteral("不正応答 Seq:"); break;
    }
    return label + QString::number(seq);
}

// A frame too short to carry the result byte shows none.
QString resultText(const QByteArray &frame, int resultAt, int detailAt)
{
    if (frame.size() <= resultAt)
        return {};
    const quint8 result = byteAt(frame, resultAt);
    // The detail byte may be absent although the result byte is there; it then shows as 0, so a
    // 22-byte frame with its result at 21 ends in "-0".
    const quint8 detail = byteAt(frame, detailAt);
    if (result == LanResult::resOK)
        return {};
    return QStringLiteral("応答結果:0x") + lanHex(result) + QLatin1Char('-') + QString::number(detail);
}

} // namespace

const LanCommandNames &lanSharedCommandNames()
{
    // Built on the first call and shared afterwards; a program that adds names of its own has to
    // work on a copy.
    static const LanCommandNames names{
        {0x11, QStringLiteral("スケジュール受信ＲＱ")},
        {0x12, QStringLiteral("スケジュール受信")},
        {0x13, QStringLiteral("スケジュール送信ＲＱ")},
        {0x14, QStringLiteral("スケジュール送信")},
        {0x21, QStringLiteral("音声受信ＲＱ")},
        {0x22, QStringLiteral("音声受信")},
        {0x23, QStringLiteral("音声送信ＲＱ")},
        {0x24, QStringLiteral("音声送信")},
        {0x25, QStringLiteral("音声削除")},
        {0x31, QStringLiteral("リモート履歴受信ＲＱ")},
        {0x32, QStringLiteral("リモート履歴受信")},
        {0x35, QStringLiteral("リモート履歴削除")},
        {0x41, QStringLiteral("当日スケジュール受信ＲＱ")},
        {0x42, QStringLiteral("当日スケジュール受信")},
        {0x43, QStringLiteral("当日スケジュール送信ＲＱ")},
        {0x44, QStringLiteral("当日スケジュール送信")},
        {0x51, QStringLiteral("繰上・繰下、休止受信ＲＱ")},
        {0x52, QStringLiteral("繰上・繰下、休止受信")},
        {0x53, QStringLiteral("繰上・繰下、休止送信ＲＱ")},
        {0x54, QStringLiteral("繰上・繰下、休止送信")},
        {0x61, QStringLiteral("年間スケジュール受信ＲＱ")},
        {0x62, QStringLiteral("年間スケジュール受信")},
        {0x63, QStringLiteral("年間スケジュール送信ＲＱ")},
        {0x64, QStringLiteral("年間スケジュール送信")},
        {0x6C, QStringLiteral("手動放送")},
        {0x73, QStringLiteral("スケジュール送信ＲＱ(年間)")},
        {0x74, QStringLiteral("スケジュール送信(年間)")},
        {0xA1, QStringLiteral("ファイル情報ＲＱ")},
        {0xA2, QStringLiteral("ファイル情報")},
        {0xAA, QStringLiteral("本体認証")},
        {0xAB, QStringLiteral("動作モード変更")},
        {0xAC, QStringLiteral("時刻校正")},
        {0xFA, QStringLiteral("接続認証")},
        {0xFB, QStringLiteral("接続維持")},
        {0xFE, QStringLiteral("切断")},
    };
    return names;
}

QString lanCommandName(const LanCommandNames &names, quint8 command, bool sent)
{
    const QString name = names.value(command, QStringLiteral("？？？？"));
    // 0x12 sent by the PC gets the suffix and 0x12 received does not; 0xFB is the reverse. The
    // placeholder for an unknown command gets the suffix by the same rule.
    const bool unitData = (command & 0x0F) == 2;
    return unitData == sent ? name + QStringLiteral("応答") : name;
}

NetLogFields lanSplitFrameFields(const QByteArray &frame, bool sent, const LanCommandNames &names)
{
    NetLogFields f;
    // qMin keeps first() within a shorter frame. In CP932 a character may take two bytes, so 12
    // bytes can give fewer than 12 characters.
    f.code = Cp932::decode(QByteArrayView(frame).first(qMin<qsizetype>(frame.size(), 12))).left(12);
    f.size = qint32(frame.size());
    if (frame.size() >= 16)
        f.version = gfnsVersionBytesToText(lanVersionOf(frame), 4);
    else
        f.version = QStringLiteral(" ");
    // A frame of 16 to 20 bytes shows its version but keeps length 0 and a blank command. The
    // length is what the header claims, the size what is really there, so a difference between the
    // two shows up in the row.
    if (frame.size() >= LanFrameLayout::HeaderSize) {
        f.length = gfnlBytesToLong(QByteArrayView(frame).sliced(LanFrameLayout::TotalLengthOffset, 4));
        const quint8 command = lanCommandOf(frame);
        f.command = QStringLiteral("0x") + lanHex(command);
        f.commandName = lanCommandName(names, command, sent);
    } else {
        f.command = QStringLiteral(" ");
        f.commandName = QStringLiteral(" ");
    }
    return f;
}

QString lanFrameDetail(const QByteArray &frame, bool sent, const QString &eventText, const QSet<quint8> &dataFrames)
{
    QString detail;
    if (frame.size() >= LanFrameLayout::HeaderSize) {
        const quint8 command = lanCommandOf(frame);
        switch (command) {
        case 0x12:
        case 0x22:
            if (!sent)
                detail = chunkText(frame);
            break;
        case 0x14:
        case 0x24:
        case 0x74:
            // The answer to a data chunk has its result at byte 23, two bytes later than the other
            // answers.
            detail = sent ? chunkText(frame) : resultText(frame, 23, 24);
            break;
        case 0x21:
        case 0x23:
            detail = sent ? QStringLiteral("Ch:") + QString::number(byteAt(frame, 21))
                          : resultText(frame, 21, 22);
            break;
        default:
            // Without the `dataFrames` check, the first data byte of such a frame would be logged
            // as a result code.
            if (!sent && !dataFrames.contains(command))
                detail = resultText(frame, 21, 22);
            break;
        }
    }
    // Outside the length check, so that an event is logged even for a frame too short to have a
    // command.
    if (!eventText.isEmpty())
        detail += QStringLiteral(" :") + eventText;
    return detail;
}

QString gfnsLogTime(const QTime &time)
{
    // Milliseconds are padded to three digits: 7 ms after 09:05:03 gives "09:05:03.007". The fixed
    // width makes text order equal time order within a day.
    return time.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('.')
           + QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
}

QString gfnsLogLineText(const QStringList &fields)
{
    // The last field gets its TAB as well, and no line end is added here; appendLogFile does that.
    QString line;
    for (const QString &field : fields)
        line += field + QLatin1Char('\t');
    return line;
}
