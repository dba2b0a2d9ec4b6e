/*
 * Carries adapter rows between the work database and the registration files, and stores the
 * remote-broadcast table the unit sends. For the staging file, rows go from tblSettingQZ through
 * qzReadAdapterRows() into the encoder and then to disk; for a unit image the path is reversed,
 * from the decoder through qzReplaceAdapterRows() into the chosen table. Input is decoded before a
 * transaction opens, and the rows are replaced inside it. The registration values of an image are
 * only returned, so applying them is left to the caller.
 */
#include "qztool/adapters/mdlRegFile.h"

#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "core/mdlFile.h"
#include "platform/Database.h"
#include "qztool/adapters/QzAdapterSchema.h"
#include "qztool/adapters/QzRemoteEntryTable.h"

#include <QFile>

namespace {

// The columns of an adapter row in the order rowValues() gives them.
const QString adapterColumns = QStringLiteral(
    "fldNum, fldIpAdd1, fldIpAdd2, fldIpAdd3, fldIpAdd4, fldSubnet1, fldSubnet2, fldSubnet3, fldSubnet4, "
    "fldGateway1, fldGateway2, fldGateway3, fldGateway4, fldPort, fldRemoteCh1, fldRemoteCh2, fldComment, "
    "fldCommentQVR, fldMacAdd1, fldMacAdd2, fldMacAdd3, fldMacAdd4, fldMacAdd5, fldMacAdd6, fldState");

// Gives 25 values in the order of adapterColumns: the number, 12 address octets, port, two
// channels, two comments, 6 MAC bytes and the state. They are bound by position, so a change to
// one list needs the same change in the other.
QVariantList rowValues(const QzAdapterRow &row)
{
    QVariantList values{row.fldNum};
    for (const Ipv4Bytes *ip : {&row.ip, &row.subnet, &row.gateway})
        for (std::uint8_t octet : *ip)
            values << octet;
    // An absent label is bound as a null string variant, which qzReadAdapterRows() turns back into
    // an unset optional.
    values << row.fldPort << row.fldRemoteCh1 << row.fldRemoteCh2 << row.fldComment
           << (row.fldCommentQVR ? QVariant(*row.fldCommentQVR) : QVariant(QMetaType(QMetaType::QString)));
    for (std::uint8_t b : row.mac)
        values << b;
    values << row.fldState;
    return values;
}

void requireAdapterListTable(const QString &table)
{
    // The name becomes part of the SQL text, so only the two list tables pass.
    if (!isAdapterListTable(table))
        throw QvrError(5, QStringLiteral("アダプタ一覧のテーブルではありません：%1").arg(table));
}

std::uint8_t byteOf(const Statement &row, const QString &field)
{
    // A NULL column reads as 0, because toInt() of a null QVariant gives 0.
    return static_cast<std::uint8_t>(row.value(field).toInt());
}

Ipv4Bytes ipOf(const Statement &row, const QString &prefix)
{
    Ipv4Bytes ip{};
    // The columns are numbered from 1 and the array from 0: "fldIpAdd" with i = 0 reads fldIpAdd1
    // into ip[0].
    for (int i = 0; i < 4; ++i)
        ip[i] = byteOf(row, prefix + QString::number(i + 1));
    return ip;
}

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    // Checked apart from the open, so that a missing file and one that cannot be opened reach the
    // caller as different errors.
    if (!file.exists())
        throw QvrError(FileErr::FileNotFound, QStringLiteral("%1 がありません。").arg(path));
    if (const ReadFailure failed = gfnOpenForReading(file))
        throw QvrError(FileErr::PathFileAccess, QStringLiteral("%1: %2").arg(path, failed.text));
    return file.readAll();
}

} // namespace

std::vector<QzAdapterRow> qzReadAdapterRows(Database &work, const QString &table)
{
    requireAdapterListTable(table);
    Statement row(work, QStringLiteral("SELECT * FROM %1 ORDER BY fldNum").arg(table));
    std::vector<QzAdapterRow> rows;
    while (row.next()) {
        QzAdapterRow r;
        r.fldNum = row.value(QStringLiteral("fldNum")).toInt();
        r.ip = ipOf(row, QStringLiteral("fldIpAdd"));
        r.subnet = ipOf(row, QStringLiteral("fldSubnet"));
        r.gateway = ipOf(row, QStringLiteral("fldGateway"));
        r.fldPort = row.value(QStringLiteral("fldPort")).toInt();
        r.fldRemoteCh1 = byteOf(row, QStringLiteral("fldRemoteCh1"));
        r.fldRemoteCh2 = byteOf(row, QStringLiteral("fldRemoteCh2"));
        r.fldComment = row.value(QStringLiteral("fldComment")).toString();
        const QVariant label = row.value(QStringLiteral("fldCommentQVR"));
        // A NULL label leaves the optional unset, which keeps it distinct from a label that is an
        // empty text.
        if (!label.isNull())
            r.fldCommentQVR = label.toString();
        for (int i = 0; i < 6; ++i)
            r.mac[i] = byteOf(row, QStringLiteral("fldMacAdd%1").arg(i + 1));
        r.fldState = byteOf(row, QStringLiteral("fldState"));
        rows.push_back(r);
    }
    return rows;
}

void gsbMakeRegFile(Database &work, const QzRegistrationValues &values, const QString &programFolder,
                    const QzProgressStep &working, const QDateTime &now)
{
    // An empty `working` is allowed: the steps then report nothing and cannot stop the work.
    auto step = [&](int position) {
        if (working && working(position))
            throw InternalCancel();
    };
    step(4);
    step(5);
    step(6);
    step(6);
    step(7);
    const std::vector<QzAdapterRow> rows = qzReadAdapterRows(work, QzTable::SettingQZ);
    // Three rows report positions 8, 9 and 10. All steps come before the write, so a stop never
    // interrupts the replacing of the staging file.
    for (std::size_t k = 0; k < rows.size(); ++k)
        step(8 + static_cast<int>(k));
    gsbWriteFileReplacing(programFolder + QLatin1Char('/') + QzRegFileName::Staging,
                          qzEncodeRegistrationFile(values, rows, now));
}

void qzReplaceAdapterRows(Database &work, const QString &table, const std::vector<QzAdapterRow> &rows)
{
    requireAdapterListTable(table);
    // No transaction is opened here. Without one around the call, a failing insert would leave the
    // table emptied or partly filled.
    work.execute(QStringLiteral("DELETE FROM %1").arg(table));
    // The number of marks comes from the column list itself: 24 commas give 25 question marks,
    // matching the 25 values of rowValues().
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, adapterColumns,
                                    QStringList(adapterColumns.count(QLatin1Char(',')) + 1, QStringLiteral("?"))
                                        .join(QLatin1Char(',')));
    for (const QzAdapterRow &row : rows)
        work.execute(insert, rowValues(row));
}

QzRegistrationValues gsbReadRegFile(Database &work, const QString &programFolder, const QString &table)
{
    requireAdapterListTable(table);
    // Decoded whole before the table is touched, so a bad image changes nothing.
    const QzRegistrationImage image =
        qzDecodeRegistrationFile(readWhole(programFolder + QLatin1Char('/') + QzRegFileName::UnitImage));
    Transaction transaction(work);
    qzReplaceAdapterRows(work, table, image.adapters);
    transaction.commit();
    return image.values;
}

std::vector<QzMonitorEvent> gsbReadRemoteData(Database &work, QByteArrayView frame, bool remoteCheck)
{
    const QzRemoteEntryTable table = qzDecodeRemoteEntryTable(frame);
    std::vector<QzMonitorEvent> events;
    // Pushed before the loop, so the use setting comes ahead of the findings on single numbers.
    if (const auto useMode = qzRemoteUseModeEvent(table.useMode))
        events.push_back(*useMode);

    Transaction transaction(work);
    work.execute(QStringLiteral("DELETE FROM tblRemoteData"));
    for (const QzRemoteEntry &e : table.entries) {
        work.execute(QStringLiteral("INSERT INTO tblRemoteData (fldRemoteNo, fldStartChime, fldMessage, "
                                    "fldMsgRepeat, fldEndChime, fldState) VALUES (?, ?, ?, ?, ?, ?)"),
                     {e.fldRemoteNo, e.fldStartChime, e.fldMessage, e.fldMsgRepeat, e.fldEndChime, e.fldState});
        // Findings are gathered only in the check session, but the rows are stored either way. The
        // events reach the caller only after the commit, so a failed insert reports none of them.
        if (remoteCheck)
            if (const auto finding = qzRemoteStateEvent(e.fldRemoteNo, e.fldState))
                events.push_back(*finding);
    }
    transaction.commit();
    // The closing line only when neither the use setting nor any number was reported.
    if (remoteCheck && events.empty())
        events.push_back(qzRemoteCheckPassedEvent());
    return events;
}
