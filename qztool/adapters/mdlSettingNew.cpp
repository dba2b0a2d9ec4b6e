/*
 * Prepares the work tables and the registration values in gQz() for a new list or for one taken
 * from a chosen file. A chosen file goes through two calls: qzReadChosenRegFile() checks it and
 * returns its bytes without changing anything, and qzTakeRegFile() then stores those bytes. In
 * both ways the tables are changed first and the program state last.
 */
#include "qztool/adapters/mdlSettingNew.h"

#include "core/FileHeader.h"
#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "core/mdlFile.h"
#include "platform/Database.h"
#include "qztool/adapters/QzAdapterLinks.h"
#include "qztool/adapters/QzAdapterSchema.h"
#include "qztool/adapters/mdlRegFile.h"
#include "qztool/shell/QzProgramState.h"

#include <QFile>

namespace {
constexpr int kInvalidFileFormat = 321;
constexpr int kNewListPort = 56010;
const QByteArray kFileType = QByteArrayLiteral("QZRG");
} // namespace

QzRegistrationValues qzRegistrationValues()
{
    // The values are matched by position, so this order has to follow the members of
    // QzRegistrationValues.
    const QzProgramState &qz = gQz();
    return {qz.gbNewUnitIp, qz.gbNewUnitSubnet, qz.gbNewUnitGateway, qz.glRegUnitPort,
            qz.gbLogMode,   qz.gbRegUnitIp,     qz.gbKeepAliveSpan,  qz.gsRegDataName};
}

void qzEmptyListTables(Database &work)
{
    Transaction transaction(work);
    work.execute(QStringLiteral("DELETE FROM tblSettingQZ"));
    work.execute(QStringLiteral("DELETE FROM tblRemoteData"));
    transaction.commit();
}

void qzStartNewList(Database &work)
{
    // Comes first, so a database error leaves the values in gQz() untouched.
    qzEmptyListTables(work);
    QzProgramState &qz = gQz();
    qz.gbNewUnitIp = qz.gbNewUnitSubnet = qz.gbNewUnitGateway = {};
    qz.gbRegUnitIp = qz.gbUnitIp;
    qz.glRegUnitPort = kNewListPort;
}

QByteArray qzReadChosenRegFile(const QString &chosenFile)
{
    QFile file(gfnsNormalPath(chosenFile));
    if (!file.exists())
        throw QvrError(FileErr::FileNotFound, chosenFile);
    if (const ReadFailure failed = gfnOpenForReading(file))
        throw QvrError(FileErr::PathFileAccess, QStringLiteral("%1: %2").arg(chosenFile, failed.text));
    const QByteArray bytes = file.readAll();
    // The size test comes first, so the type field is compared only in a file long enough to hold
    // it.
    if (bytes.size() < QzRegLayout::FileSize
        || bytes.mid(FileHeaderOffset::FileType, kFileType.size()) != kFileType)
        throw QvrError(kInvalidFileFormat, QStringLiteral("ＱＺ設定データではありません：%1").arg(chosenFile));
    qzDecodeRegistrationFile(bytes); // throws before anything changes
    return bytes;
}

void qzTakeRegFile(Database &work, const QByteArray &bytes)
{
    // Decoded again from the bytes, before the transaction opens, so an error here changes neither
    // table nor file.
    const QzRegistrationImage image = qzDecodeRegistrationFile(bytes);
    {
        // The block ends the transaction before the file is written. If that write fails, the
        // tables already hold the new list, while the values in gQz() are still the old ones.
        Transaction transaction(work);
        qzReplaceAdapterRows(work, QzTable::SettingQZ, image.adapters);
        work.execute(QStringLiteral("DELETE FROM tblRemoteData"));
        transaction.commit();
    }
    gsbWriteFileReplacing(gQz().gsAppPath + QLatin1Char('/') + QzRegFileName::UnitImage, bytes);
    gsbApplyRegistrationValues(image.values);
}
