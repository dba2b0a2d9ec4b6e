/*
 * Checks, decodes, answers and describes status datagrams by fixed byte offsets. qzCheckDatagram
 * tests magic, length, command and content in that order and stops at the first failure, so the
 * later steps may index bytes the earlier ones proved present. qzReadStateChange tests only for
 * the originator and needs its first six bytes to be there. The log functions also take datagrams
 * that fail the check, so they test the size before they read a field.
 */
#include "qztool/adapters/QzMonitorDatagram.h"

#include "core/Cp932.h"

#include <QStringList>

namespace {

using namespace QzMonitorLayout;

// The caller must make sure that offset lies inside the bytes. The cast keeps values above 0x7F
// positive where char is signed.
std::uint8_t byteAt(QByteArrayView bytes, int offset)
{
    return static_cast<std::uint8_t>(bytes[offset]);
}

// A number with the place of its sign: " 12", "-3".
QString withSignPlace(qsizetype n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

QString hex2(std::uint8_t b)
{
    return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}

QString magicText(QByteArrayView datagram)
{
    // Takes what there is up to five bytes, so a shorter datagram gives a shorter text, which
    // cannot equal the magic.
    return Cp932::decode(datagram.first(qMin<qsizetype>(datagram.size(), MagicSize)));
}

QString lengthError(QByteArrayView datagram)
{
    // Shows the bytes received, the same less the header, and the length byte. 20 bytes with a
    // length byte of 10 give 20, 12 and 10; a 5-byte datagram gives 5 and -3, and its third number
    // stays blank.
    QString text = QStringLiteral("データ長チェックエラー：実受信長:") + withSignPlace(datagram.size())
                   + QStringLiteral(" , 実データ長:") + withSignPlace(datagram.size() - HeaderSize)
                   + QStringLiteral(" , 受信データ長:");
    if (datagram.size() > DataLength)
        text += withSignPlace(byteAt(datagram, DataLength));
    return text;
}

// Data that do not fit their command, which the unit never sends.
QString contentError(QByteArrayView datagram)
{
    // Needs the full header to be there, so this may run only after the length check.
    const QByteArrayView data = datagram.sliced(Data);
    const std::uint8_t command = byteAt(datagram, Command);
    const auto dataLengthError = [&] {
        return QStringLiteral("データ長チェックエラー：コマンド:0x") + hex2(command)
               + QStringLiteral(" , 受信データ長:") + withSignPlace(data.size());
    };
    if (command == qmMonitorInfo)
        return data.size() == MonitorInfoSize ? QString() : dataLengthError();
    if (data.size() < StateChangeMinSize)
        return dataLengthError();
    // Only the six bytes common to all state changes are passed, so the originator stays zero
    // here; the tests below do not need it.
    const QzStateChange change = qzReadStateChange(data.first(StateChangeMinSize));
    if (change.adapter > AdapterCount)
        return QStringLiteral("アダプタ番号エラー：") + QString::number(change.adapter);
    // A broadcast from source 2 or 3 must bring the four address bytes: with 6 bytes of data,
    // source 2 fails and source 0 passes.
    if (change.state == qasBroadcast
        && (change.param2 == QzBroadcastSource::LanManual || change.param2 == QzBroadcastSource::Adapter)
        && data.size() < StateChangeSize)
        return dataLengthError();
    return {};
}

} // namespace

QzDatagramCheck qzCheckDatagram(QByteArrayView datagram)
{
    if (magicText(datagram) != QLatin1String("QVRQZ"))
        return {std::nullopt, QStringLiteral("ヘッダチェックエラー：") + magicText(datagram)};
    // The size is tested first so that the length byte is read only if it exists. The match must
    // be exact: a length byte of 6 needs 14 bytes in all, and extra bytes fail too.
    if (datagram.size() < HeaderSize || byteAt(datagram, DataLength) != datagram.size() - HeaderSize)
        return {std::nullopt, lengthError(datagram)};
    const std::uint8_t command = byteAt(datagram, Command);
    // An acknowledgement, such as 0xA1 for 0x21, is refused here as well, because bit 7 is not
    // masked off.
    if (command != qmMonitorInfo && command != qmStateChange)
        return {std::nullopt, QStringLiteral("コマンドエラー：0x") + QString::number(command, 16).toUpper()};
    if (const QString error = contentError(datagram); !error.isEmpty())
        return {std::nullopt, error};
    // toByteArray copies the data, so the frame stays valid after the datagram's buffer is gone.
    return {QzMonitorFrame{byteAt(datagram, Version), command, datagram.sliced(Data).toByteArray()}, {}};
}

QzStateChange qzReadStateChange(QByteArrayView data)
{
    QzStateChange change;
    // The low part comes first in the record: bytes 2 and 3 give 3 × 16 + 2 = 50.
    change.adapter = byteAt(data, AdapterHigh) * 16 + byteAt(data, AdapterLow);
    change.sequence = byteAt(data, Sequence);
    change.state = byteAt(data, State);
    change.param1 = byteAt(data, Param1);
    change.param2 = byteAt(data, Param2);
    if (data.size() >= StateChangeSize)
        for (int i = 0; i < 4; ++i)
            change.originator[i] = byteAt(data, Originator + i);
    return change;
}

std::uint8_t qzVersionByte(int major, int minor)
{
    // minor must stay below 16, or it carries into the major part: 1 and 16 would give 0x20, the
    // same as 2 and 0.
    return static_cast<std::uint8_t>(major * 16 + minor);
}

QByteArray qzBuildMonitorAck(std::uint8_t command, std::uint8_t versionByte)
{
    QByteArray ack(AckSize, '\0');
    ack.replace(Magic, MagicSize, "QVRQZ");
    ack[Version] = static_cast<char>(versionByte);
    ack[Command] = static_cast<char>(command | 0x80);
    ack[DataLength] = 1;
    ack[Data] = 0x55;
    return ack;
}

QString qzMonitorCommandLabel(std::uint8_t command)
{
    switch (command & 0x7F) {
    case qmMonitorInfo: return QStringLiteral("監視情報");
    case qmStateChange: return QStringLiteral("状態変化");
    default: return {};
    }
}

namespace {

QString direction(QByteArrayView datagram)
{
    // An unknown command is shown as an error whatever its bit 7 says, and so is a datagram too
    // short to hold a command.
    if (datagram.size() <= Command || qzMonitorCommandLabel(byteAt(datagram, Command)).isEmpty())
        return QStringLiteral("エラー");
    return (byteAt(datagram, Command) & 0x80) ? QStringLiteral("送信==>") : QStringLiteral("<--受信");
}

QString commandHex(QByteArrayView datagram)
{
    return datagram.size() > Command ? hex2(byteAt(datagram, Command)) : QString();
}

QString commandLabel(QByteArrayView datagram)
{
    return datagram.size() > Command ? qzMonitorCommandLabel(byteAt(datagram, Command)) : QString();
}

} // namespace

QString qzUdpLogLine(QByteArrayView datagram, const QTime &time)
{
    QStringList fields{time.toString(QStringLiteral("HH:mm:ss.zzz")), direction(datagram), magicText(datagram)};
    if (datagram.size() > Version) {
        const std::uint8_t v = byteAt(datagram, Version);
        fields << QStringLiteral("%1.%2").arg(v >> 4).arg(v & 0x0F);
    } else {
        // An empty field stands in for the missing one, so the later columns keep their places in
        // the line.
        fields << QString();
    }
    fields << commandHex(datagram) << commandLabel(datagram);
    QString data = QStringLiteral(":");
    if (datagram.size() > DataLength) {
        const int length = byteAt(datagram, DataLength);
        fields << QString::number(length);
        // Ends at the announced or the received data, whichever is shorter: a 12-byte datagram
        // that announces 10 bytes shows the 4 it has.
        const qsizetype end = qMin<qsizetype>(datagram.size(), Data + length);
        for (qsizetype i = Data; i < end; ++i)
            data += QLatin1Char('\t') + hex2(byteAt(datagram, int(i)));
    } else {
        fields << QString();
    }
    fields << data;
    return fields.join(QLatin1Char('\t'));
}

QString qzUdpDebugLine(QByteArrayView datagram)
{
    return direction(datagram) + QLatin1Char(' ') + commandHex(datagram) + QLatin1Char(' ') + commandLabel(datagram);
}
