/*
 * Converts registration values and adapter rows to and from a binary image of fixed layout: a
 * header, record 0 for the main unit, then one record slot for each possible adapter. Encoding
 * puts a row into the slot of its number, while decoding goes by the number stored in the record.
 * Both directions refuse numbers out of range or used twice. Failures are thrown as QvrError, so
 * the caller never gets a half-filled result.
 */
#include "qztool/adapters/QzRegistrationFile.h"

#include "core/Cp932.h"
#include "core/FileHeader.h"
#include "core/QvrError.h"
#include "core/mdlCodec.h"

#include <set>

namespace {

constexpr int invalidFileFormat = 321;

void putBytes(QByteArray &file, int offset, QByteArrayView field)
{
    // Nothing is checked here: the field must fit between offset and the end of the array, which
    // does not grow.
    std::copy(field.begin(), field.end(), file.begin() + offset);
}

void putIp(QByteArray &file, int offset, const Ipv4Bytes &ip)
{
    for (int i = 0; i < 4; ++i)
        file[offset + i] = static_cast<char>(ip[i]);
}

void putWord(QByteArray &file, int offset, int value)
{
    // Low byte first, for values from 0 to 65535: 1000 is stored as 232 and 3.
    file[offset] = static_cast<char>(value % 256);
    file[offset + 1] = static_cast<char>(value / 256);
}

std::uint8_t byteAt(QByteArrayView file, int offset)
{
    return static_cast<std::uint8_t>(file[offset]);
}

Ipv4Bytes ipAt(QByteArrayView file, int offset)
{
    return {byteAt(file, offset), byteAt(file, offset + 1), byteAt(file, offset + 2), byteAt(file, offset + 3)};
}

int wordAt(QByteArrayView file, int offset)
{
    // The reverse of putWord: 232 and 3 give 232 + 3 × 256 = 1000. It relies on byteAt giving
    // unsigned bytes.
    return byteAt(file, offset) | (byteAt(file, offset + 1) << 8);
}

// Code page 932 text of `size` bytes padded with blanks; a double-byte character that would
// not fit whole is left out.
QByteArray blankPadded(const QString &text, int size)
{
    // The text is cut before the padding is counted, so the count cannot be negative. With a size
    // of 5, three double-byte characters become two of them and one blank.
    QByteArray bytes = Cp932::encode(Cp932::leftBytes(text, size));
    return bytes + QByteArray(size - bytes.size(), ' ');
}

QString textField(QByteArrayView file, int offset, int size) { return Cp932::fieldText(file.sliced(offset, size)); }

[[noreturn]] void notRegistrationFile(const QString &why)
{
    throw QvrError(invalidFileFormat, QStringLiteral("登録データの形式が不正です（%1）。").arg(why));
}

} // namespace

QByteArray qzEncodeRegistrationFile(const QzRegistrationValues &values,
                                    const std::vector<QzAdapterRow> &adapters, const QDateTime &written)
{
    using namespace QzRegLayout;
    // Tested before anything is built, because putWord would store a port above 65535 as a
    // different number without notice.
    if (values.glRegUnitPort < 0 || values.glRegUnitPort > 65535)
        throw QvrError(ErrNo::Overflow, QStringLiteral("ポート番号 %1").arg(values.glRegUnitPort));

    FileHeader header;
    header.fileType = QByteArrayLiteral("QZRG");
    header.version = gfnbVersionBytes(true);
    header.writtenBcd = bcdDateTimeBytes(written);
    header.specific = blankPadded(values.gsRegDataName, DataNameSize);
    // The zeros matter: a slot that gets no adapter keeps the number 0, which the decoder takes as
    // empty.
    QByteArray file = header.toBytes() + QByteArray(FileSize - HeaderSize, '\0');

    // Record 0. Its port, unit address and keep-alive span are repeated in every adapter record.
    QByteArray unit(RecordSize, '\0');
    // A first octet of 0 counts as no new address; the subnet and gateway then stay zero too,
    // whatever the values hold.
    if (values.gbNewUnitIp[0] != 0) {
        putIp(unit, Ip, values.gbNewUnitIp);
        putIp(unit, Subnet, values.gbNewUnitSubnet);
        putIp(unit, Gateway, values.gbNewUnitGateway);
    }
    putWord(unit, Port, values.glRegUnitPort);
    unit[LogMode] = static_cast<char>(values.gbLogMode);
    putIp(unit, RegUnitIp, values.gbRegUnitIp);
    unit[KeepAliveSpan] = static_cast<char>(values.gbKeepAliveSpan);
    putBytes(file, recordOffset(0), unit);

    std::set<int> used;
    for (const QzAdapterRow &row : adapters) {
        // The second value of insert is false for a number already used, so a duplicate throws
        // instead of overwriting the earlier row's record.
        if (row.fldNum < 1 || row.fldNum > AdapterCount || !used.insert(row.fldNum).second)
            throw QvrError(ErrNo::SubscriptOutOfRange, QStringLiteral("アダプタ番号 %1").arg(row.fldNum));
        QByteArray record(RecordSize, '\0');
        // The port is copied from record 0, so row.fldPort has no effect on the file.
        putBytes(record, Port, QByteArrayView(unit).sliced(Port, 2));
        // The single copy of five bytes relies on the span lying directly after the four address
        // bytes.
        putBytes(record, RegUnitIp, QByteArrayView(unit).sliced(RegUnitIp, 5)); // address and span
        putIp(record, Ip, row.ip);
        putIp(record, Subnet, row.subnet);
        putIp(record, Gateway, row.gateway);
        record[RemoteCh1] = static_cast<char>(row.fldRemoteCh1);
        record[RemoteCh2] = static_cast<char>(row.fldRemoteCh2);
        putWord(record, Num, row.fldNum);
        // Unlike the label, the comment is not padded with blanks; the rest of its field stays
        // zero.
        putBytes(record, Comment, Cp932::encode(Cp932::leftBytes(row.fldComment, CommentSize)));
        // The brackets come on top of the text, so the field takes LabelTextSize + 2 bytes. A row
        // without a label gets blanks between them.
        putBytes(record, Label, "[" + blankPadded(row.fldCommentQVR.value_or(QString()), LabelTextSize) + "]");
        putBytes(file, recordOffset(row.fldNum), record);
    }
    return file;
}

QzRegistrationImage qzDecodeRegistrationFile(QByteArrayView file)
{
    using namespace QzRegLayout;
    // Must come before any read, since the helpers do not check their offsets. A longer file is
    // accepted and the bytes past FileSize are ignored.
    if (file.size() < FileSize)
        notRegistrationFile(QStringLiteral("%1バイト").arg(file.size()));

    QzRegistrationImage image;
    QzRegistrationValues &v = image.values;
    const int unit = recordOffset(0);
    v.gbNewUnitIp = ipAt(file, unit + Ip);
    v.gbNewUnitSubnet = ipAt(file, unit + Subnet);
    v.gbNewUnitGateway = ipAt(file, unit + Gateway);
    v.glRegUnitPort = wordAt(file, unit + Port);
    v.gbLogMode = byteAt(file, unit + LogMode);
    v.gsRegDataName = textField(file, DataName, DataNameSize);
    v.gbRegUnitIp = ipAt(file, unit + RegUnitIp);
    v.gbKeepAliveSpan = byteAt(file, unit + KeepAliveSpan);

    std::set<int> used;
    for (int slot = 1; slot <= AdapterCount; ++slot) {
        const int b = recordOffset(slot);
        const int number = wordAt(file, b + Num);
        // An empty slot is skipped rather than ending the loop, so gaps between adapters are
        // allowed.
        if (number == 0)
            continue;
        // The record's own number counts, not its slot; it must still name one of the 50.
        if (number > AdapterCount || !used.insert(number).second)
            notRegistrationFile(QStringLiteral("アダプタ番号 %1").arg(number));
        QzAdapterRow row;
        row.fldNum = number;
        row.ip = ipAt(file, b + Ip);
        row.subnet = ipAt(file, b + Subnet);
        row.gateway = ipAt(file, b + Gateway);
        row.fldPort = wordAt(file, b + Port);
        row.fldRemoteCh1 = byteAt(file, b + RemoteCh1);
        row.fldRemoteCh2 = byteAt(file, b + RemoteCh2);
        row.fldComment = textField(file, b + Comment, CommentSize);
        // The + 1 steps over the opening bracket, and the size leaves out the closing one. The
        // field is set for each row read, so a row encoded without a label comes back with a text
        // instead of no value.
        row.fldCommentQVR = textField(file, b + Label + 1, LabelTextSize);
        for (int i = 0; i < 6; ++i)
            row.mac[i] = byteAt(file, b + Mac + i);
        row.fldState = byteAt(file, b + State);
        // Rows are added in slot order, which need not be the order of their numbers.
        image.adapters.push_back(row);
    }
    return image;
}
