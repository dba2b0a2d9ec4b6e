/*
 * Holds the rules behind the adapter list editor: cell texts, entry checks, storing an adapter,
 * and making the registration file. An entry is meant to pass fnfCheckInput() before
 * qzAdapterFromEntry() turns it into a row and qzStoreAdapter() writes that to tblSettingQZ. For
 * the file, fnfCheckMake() looks at the list and the unit address, fnfCheckDrive() settles the
 * target and the fate of an old file, and qzDeliverRegFile() acts on that answer. The functions
 * share no state of their own; what one finds out is passed on in its result.
 */
#include "qztool/adapters/mdlSettingQZ.h"

#include "core/Cp932.h"
#include "core/FileHeader.h"
#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "core/TargetFolder.h"
#include "core/frmDlgProgress.h"
#include "core/mdlDrive.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "platform/Database.h"
#include "platform/FileNames.h"
#include "qztool/adapters/QzAdapterSchema.h"
#include "qztool/adapters/mdlRegFile.h"
#include "qztool/shell/mdlQzLog.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kMsgNoSpace = 61;
constexpr std::uint8_t kExternalChime = 31;
// Stored in a remote channel byte when the terminal's stop box is set, in place of a channel
// number.
constexpr std::uint8_t kStopped = 255;
// An adapter may not be registered under this address; fnfCheckInput() refuses it with message
// 20020.
constexpr Ipv4Bytes kRegistrationAddress{192, 168, 0, 10};

// The start or end chime of a summary: external, none, or the channel.
QString chimeText(std::uint8_t chime, const QString &none, bool trailingBlank)
{
    if (chime == 0)
        return none;
    if (chime == kExternalChime)
        return QStringLiteral("外部 ");
    // The number is padded to two places, so channel 3 gives " 3ch" and channel 12 gives "12ch",
    // which keeps the texts the same width.
    return QStringLiteral("%1ch").arg(chime, 2) + (trailingBlank ? QStringLiteral(" ") : QString());
}

// These 16 columns are the ones qzStoreAdapter() writes besides fldNum. Port, MAC and state are
// left out so that an update keeps what the table holds, and editorValues() has to give its values
// in this same order.
const QString editorColumns = QStringLiteral(
    "fldIpAdd1, fldIpAdd2, fldIpAdd3, fldIpAdd4, fldSubnet1, fldSubnet2, fldSubnet3, fldSubnet4, "
    "fldGateway1, fldGateway2, fldGateway3, fldGateway4, fldRemoteCh1, fldRemoteCh2, fldComment, fldCommentQVR");

QVariantList editorValues(const QzAdapterRow &row)
{
    QVariantList values;
    for (const Ipv4Bytes *ip : {&row.ip, &row.subnet, &row.gateway})
        for (std::uint8_t octet : *ip)
            values << octet;
    values << row.fldRemoteCh1 << row.fldRemoteCh2 << row.fldComment << row.fldCommentQVR.value_or(QString());
    return values;
}

} // namespace

QString gfnsRemoteSettngToStr(std::uint8_t bStartChime, std::uint8_t bMessage, std::uint8_t bMsgRepeat,
                              std::uint8_t bEndChime)
{
    // With message 0 the repeat count is not shown. Otherwise message 1 with 2 repeats gives "
    // 1ch/2回".
    const QString message = bMessage == 0 ? QStringLiteral("--    　")
                                          : QStringLiteral("%1ch/%2回").arg(bMessage, 2).arg(bMsgRepeat);
    return QStringLiteral("開始:") + chimeText(bStartChime, QStringLiteral("--   "), true) + QStringLiteral("ﾒｯｾｰｼﾞ:")
           + message + QStringLiteral(" 終了:") + chimeText(bEndChime, QStringLiteral("--  "), false);
}

std::array<QString, 51> qzRemoteSummaries(Database &work)
{
    std::array<QString, 51> summaries;
    summaries[0] = QStringLiteral("無効");
    Statement row(work, QStringLiteral("SELECT fldRemoteNo, fldStartChime, fldMessage, fldMsgRepeat, fldEndChime "
                                       "FROM tblRemoteData"));
    while (row.next()) {
        const int number = row.value(0).toInt();
        // Keeps the index inside the array of 51 and protects entry 0, whose text is fixed above.
        if (number < 1 || number > 50)
            continue;
        // Columns are read by their place in the SELECT: 0 is the number, and 1 to 4 are the
        // arguments of the summary in order.
        auto byte = [&](int column) { return static_cast<std::uint8_t>(row.value(column).toInt()); };
        summaries[number] = gfnsRemoteSettngToStr(byte(1), byte(2), byte(3), byte(4));
    }
    return summaries;
}

QStringList qzListTexts(const QzAdapterRow &row)
{
    QStringList mac;
    // Two hexadecimal digits for each byte: 10 becomes "0A".
    for (std::uint8_t b : row.mac)
        mac << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
    // The order follows QzListCol, whose columns count from 1, so the text of column n stands at
    // index n - 1.
    return {gfnsIpText(row.ip),
            gfnsIpText(row.subnet),
            gfnsIpText(row.gateway),
            gfnsRemoteChText(row.fldRemoteCh1),
            gfnsRemoteChText(row.fldRemoteCh2),
            row.fldComment,
            row.fldCommentQVR.value_or(QString()),
            mac.join(QLatin1Char(':'))};
}

bool fnfIsIpValid(const IpOctetTexts &octets)
{
    int sum = 0;
    for (const QString &octet : octets) {
        if (octet.trimmed().isEmpty())
            return false;
        sum += octet.trimmed().toInt();
    }
    return sum != 0;
}

Ipv4Bytes qzIpBytes(const IpOctetTexts &octets)
{
    Ipv4Bytes ip{};
    for (int i = 0; i < 4; ++i)
        ip[i] = static_cast<std::uint8_t>(octets[i].trimmed().toInt());
    return ip;
}

IpOctetTexts qzIpTexts(const Ipv4Bytes &ip)
{
    return {QString::number(ip[0]), QString::number(ip[1]), QString::number(ip[2]), QString::number(ip[3])};
}

std::optional<IpOctetTexts> qzSplitIpText(const QString &cell)
{
    if (cell.isEmpty())
        return std::nullopt;
    const QStringList parts = cell.split(QLatin1Char('.'));
    IpOctetTexts octets;
    // Missing parts become empty texts and parts after the fourth are dropped. "192.168.  1. 10"
    // gives "192", "168", "1" and "10".
    for (int i = 0; i < 4; ++i)
        octets[i] = i < parts.size() ? parts[i].trimmed() : QString();
    return octets;
}

std::optional<QzRemoteField> qzRemoteField(const QString &cell)
{
    if (cell.isEmpty())
        return std::nullopt;
    // A stopped terminal is shown as a word in the list, so the number box gets "0" and the stop
    // box is set.
    if (cell == QStringLiteral("中止"))
        return QzRemoteField{QStringLiteral("0"), true};
    return QzRemoteField{Cp932::toHalfWidth(cell), false};
}

QStringList qzRowForFields(const QStringList &listTexts)
{
    // Takes columns 1 to 7 and leaves out the MAC, which is no entry field. A shorter row is
    // filled up with empty texts so that the indexes below exist.
    QStringList fields = listTexts.mid(0, QzListCol::CommentQVR);
    while (fields.size() < QzListCol::CommentQVR)
        fields << QString();
    // A row counts as occupied when its address cell has text. In a free row the channel cells
    // stay empty, and qzRemoteField() then returns none for them.
    const bool occupied = !fields[QzListCol::IpAddress - 1].isEmpty();
    for (int col : {QzListCol::RemoteCh1, QzListCol::RemoteCh2})
        if (occupied && fields[col - 1].isEmpty())
            fields[col - 1] = QStringLiteral("0");
    return fields;
}

std::optional<QzEntryRefusal> fnfCheckInput(Database &work, int r, const QzAdapterEntry &entry,
                                            const IpOctetTexts &unitAddress)
{
    // Has to come before qzIpBytes(), which expects a valid box. The first check that fails
    // decides both the message and the focus, so the order of the checks is visible to the
    // operator.
    if (!fnfIsIpValid(entry.ip))
        return QzEntryRefusal{20011, QzEntryFocus::IpAddress};
    const Ipv4Bytes ip = qzIpBytes(entry.ip);
    if (ip == kRegistrationAddress)
        return QzEntryRefusal{20020, QzEntryFocus::IpAddress};
    // An empty octet in the unit's box makes the comparison false, so an incomplete unit address
    // matches no adapter.
    bool sameAsUnit = true;
    for (int i = 0; i < 4; ++i)
        sameAsUnit = sameAsUnit && !unitAddress[i].trimmed().isEmpty() && unitAddress[i].trimmed().toInt() == ip[i];
    if (sameAsUnit)
        return QzEntryRefusal{20015, QzEntryFocus::IpAddress};
    // Row r itself is left out of the count; otherwise registering an adapter again with its
    // address unchanged would be refused as a duplicate.
    const QVariant other = work.scalar(QStringLiteral("SELECT COUNT(*) FROM tblSettingQZ WHERE fldIpAdd1 = ? AND "
                                                      "fldIpAdd2 = ? AND fldIpAdd3 = ? AND fldIpAdd4 = ? AND fldNum <> ?"),
                                       {ip[0], ip[1], ip[2], ip[3], r});
    if (other.toInt() > 0)
        return QzEntryRefusal{20014, QzEntryFocus::IpAddress};
    if (!fnfIsIpValid(entry.subnet))
        return QzEntryRefusal{20012, QzEntryFocus::Subnet};
    // One stop box is enough to pass. Without any, channels 0 and 0 are refused, while 0 and 3 are
    // accepted.
    if (!entry.stop1 && !entry.stop2 && entry.remoteCh1.toInt() + entry.remoteCh2.toInt() == 0)
        return QzEntryRefusal{20013, QzEntryFocus::RemoteCh1};
    return std::nullopt;
}

QzAdapterRow qzAdapterFromEntry(int r, const QzAdapterEntry &entry)
{
    // Port, MAC and state are not set from the entry; qzStoreAdapter() does not write them either.
    QzAdapterRow row;
    row.fldNum = r;
    row.ip = qzIpBytes(entry.ip);
    row.subnet = qzIpBytes(entry.subnet);
    row.gateway = qzIpBytes(entry.gateway);
    // The stop box wins over the number box, whose text is then ignored.
    row.fldRemoteCh1 = entry.stop1 ? kStopped : static_cast<std::uint8_t>(entry.remoteCh1.toInt());
    row.fldRemoteCh2 = entry.stop2 ? kStopped : static_cast<std::uint8_t>(entry.remoteCh2.toInt());
    row.fldComment = entry.comment;
    row.fldCommentQVR = entry.commentQVR;
    return row;
}

bool qzAdapterExists(Database &work, int r)
{
    return work.scalar(QStringLiteral("SELECT COUNT(*) FROM tblSettingQZ WHERE fldNum = ?"), {r}).toInt() > 0;
}

void qzStoreAdapter(Database &work, const QzAdapterRow &row)
{
    QVariantList values = editorValues(row);
    if (qzAdapterExists(work, row.fldNum)) {
        QString assignments = editorColumns;
        // Each comma becomes " = ?,", so "fldIpAdd1, fldIpAdd2" turns into "fldIpAdd1 = ?,
        // fldIpAdd2". The last column has no comma after it and gets its " = ?" from the statement
        // text below.
        assignments.replace(QLatin1Char(','), QStringLiteral(" = ?,"));
        // Goes last because the mark of the WHERE clause is the last one in the statement.
        values << row.fldNum;
        work.execute(QStringLiteral("UPDATE tblSettingQZ SET %1 = ? WHERE fldNum = ?").arg(assignments), values);
        return;
    }
    // Goes first because fldNum leads the column list. Counting the marks afterwards gives 17 for
    // the 17 values.
    values.prepend(row.fldNum);
    const QStringList marks(static_cast<int>(values.size()), QStringLiteral("?"));
    work.execute(QStringLiteral("INSERT INTO tblSettingQZ (fldNum, %1) VALUES (%2)").arg(editorColumns, marks.join(QLatin1Char(','))),
                 values);
}

void qzDeleteAdapter(Database &work, int r)
{
    work.execute(QStringLiteral("DELETE FROM tblSettingQZ WHERE fldNum = ?"), {r});
}

QString qzNextFourthOctet(const QString &octet4, bool nextRowEmpty)
{
    const int value = octet4.trimmed().toInt();
    // "20" becomes "21" when the next row is empty. An occupied next row, an empty text or 255
    // returns the text unchanged.
    if (!nextRowEmpty || octet4.trimmed().isEmpty() || value >= 255)
        return octet4;
    return QString::number(value + 1);
}

QzMakeCheck fnfCheckMake(Database &work, const IpOctetTexts &unitBox, bool networkUse, const Ipv4Bytes &gbUnitIp)
{
    // An empty list is reported ahead of a bad unit address. The question about another address
    // arises only when neither refuses, and then only with `networkUse` set.
    QzMakeCheck check;
    check.adapters = work.scalar(QStringLiteral("SELECT COUNT(fldNum) FROM tblSettingQZ")).toInt();
    if (check.adapters == 0)
        check.refusal = 20016;
    else if (!fnfIsIpValid(unitBox))
        check.refusal = 20011;
    else
        check.askOtherAddress = networkUse && qzIpBytes(unitBox) != gbUnitIp;
    return check;
}

std::int32_t qzRegFileNeededSpace(std::int32_t clusterSize)
{
    return gfnlRoundUpUnit(QzRegLayout::FileSize, clusterSize);
}

QzOldRegFile fnfCheckDrive(const MakeTarget &target, QWidget *owner)
{
    if (frmDlgProgress::mfnfWorking(2, QString()))
        throw InternalCancel();
    const OldFileQuestion question{kRegFileName, QStringLiteral("古いＱＺ設定データファイルが存在します。\r\n"
                                                                "古いファイルを消去して、新しいファイルを書き込みますか？")};
    // The path stays empty unless the consent is given, and an empty path means below that there
    // is nothing to delete.
    QzOldRegFile old;
    if (consentToReplaceOldFile(target, owner, &question)) {
        old.path = FileNames::inFolder(target.folder, kRegFileName);
        // A file the account may not delete ends the make at the answer that would delete it.
        checkDeletable({old.path});
    }
    if (frmDlgProgress::mfnfWorking(3, QString()))
        throw InternalCancel();
    const double needed = qzRegFileNeededSpace(gfnlClusterSize(target.root));
    const double free = gfndblDriveFreeSpace(target.root);
    const double freed = old.path.isEmpty() ? 0 : double(bytesFreedByDelete(old.path));
    // With 8192 bytes needed, 4096 free and 8192 given back by the old file, the total of 12288 is
    // enough, but the free space alone is not, so goesFirst becomes true.
    if (needed > free + freed) {
        gfniShowMsg(kMsgNoSpace);
        throw InternalCancel();
    }
    // The new file is written beside the old one and renamed over it; only a medium without
    // room for both needs the old one gone first.
    old.goesFirst = !old.path.isEmpty() && needed > free;
    return old;
}

void qzDeliverRegFile(const QString &programFolder, const QString &folder, const QzOldRegFile &old)
{
    const QString staging = gfnsAddBackslash(programFolder) + QzRegFileName::Staging;
    QFile file(staging);
    if (const ReadFailure failed = gfnOpenForReading(file))
        throw QvrError(FileErr::FileNotFound, QStringLiteral("%1: %2").arg(staging, failed.text));
    // The staging file is held in memory and closed before anything is deleted, so a staging file
    // that cannot be opened leaves the old file in place.
    const QByteArray bytes = file.readAll();
    file.close();
    if (old.goesFirst)
        gsbDeleteFile(old.path);
    // The scratch copy keeps the ".DAT" extension, so the stamp writes the unit's tag into it.
    gsbWriteFileReplacing(gfnsAddBackslash(folder) + kRegFileName, bytes,
                          [](const QString &scratch) { gsbWriteFileHeader(scratch, true); });
    // An old file spelled in another case is not the one the new file replaced.
    if (!old.path.isEmpty() && !old.goesFirst && QFileInfo(old.path).fileName() != kRegFileName)
        gsbDeleteFile(old.path);
    // Removed last, so a failure in the delivery above leaves the staging file behind.
    tryDeleteFile(staging);
}
