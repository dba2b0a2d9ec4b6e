/*
 * Builds and checks the header that stands before the database in a project file. projectFileImage
 * marks its result as unfinished, and checkProjectSource accepts only the model tag, so an image
 * counts as a project once its first eight bytes have been replaced. The checks work on the file's
 * size and first bytes alone; the database itself is not opened.
 */
#include "shell/ProjectFileFormat.h"

#include "core/Cp932.h"
#include "core/FileHeader.h"
#include "core/mdlCodec.h"

namespace ProjectFileFormat {
namespace {
const QByteArray kModelTag = QByteArrayLiteral("QVR-X740");
const QByteArray kUnfinishedTag = QByteArrayLiteral("ERROR!  ");

QByteArray headOf(QByteArrayView head)
{
    // Cut or filled with zero bytes to exactly kHeaderSize, so the fixed offsets used below stay
    // in range even when the file gave fewer bytes.
    QByteArray bytes = head.first(qMin<qsizetype>(head.size(), kHeaderSize)).toByteArray();
    bytes.append(kHeaderSize - bytes.size(), '\0');
    return bytes;
}

SourceCheck refused(const QString &detail, const QString &fileType = {})
{
    SourceCheck check;
    check.detail = detail;
    check.fileType = fileType;
    return check;
}
} // namespace

QByteArray scheduleNameField(const QString &scheduleName)
{
    // The cut counts bytes, not characters, because a kanji takes two bytes in this code page.
    // Spaces fill the field to its full width, so an empty name gives only spaces.
    QByteArray field = Cp932::encode(Cp932::leftBytes(scheduleName, kScheduleNameBytes));
    field.append(kScheduleNameBytes - field.size(), ' ');
    return field;
}

QByteArray projectFileImage(const QByteArray &database, bool schoolMode, const QDateTime &written,
                            const QString &scheduleName)
{
    FileHeader header;
    // Must be as long as the model tag, eight bytes, so that one can overwrite the other in place.
    header.modelTag = kUnfinishedTag;
    header.fileType = schoolMode ? QByteArrayLiteral("SCHL") : QByteArrayLiteral("DATA");
    header.version = gfnbVersionBytes(false);
    header.writtenBcd = bcdDateTimeBytes(written);
    header.specific = scheduleNameField(scheduleName);
    return header.toBytes() + database;
}

SourceCheck checkProjectSource(const QString &extension, qint64 fileSize, QByteArrayView head, bool schoolMode)
{
    qint64 minimumSize = 0;
    SourceCheck check;
    check.accepted = true;
    // The comparison is exact: the extension comes without its dot and in lower case, and "QVP"
    // would be refused.
    if (extension == u"qvp") {
        minimumSize = kHeaderSize + 1;
        check.databaseOffset = kHeaderSize;
    } else if (extension == u"dat") {
        minimumSize = kScheduleDatabaseOffset + 1;
        check.databaseOffset = kScheduleDatabaseOffset;
    } else {
        return refused(QStringLiteral("拡張子（%1）が一致しない。").arg(extension));
    }
    // The message gives the size in hexadecimal: 300 bytes appear as 12C.
    if (fileSize <= minimumSize)
        return refused(QStringLiteral("ファイルサイズ（%1）が小さい。").arg(QString::number(fileSize, 16).toUpper()));

    const QByteArray bytes = headOf(head);
    // The tag is tested before the type, since the type field means something only in a file of
    // this model. Only a refusal for the type passes fileType on, which editionBoxText can turn
    // into a clearer message.
    const QByteArray code = bytes.first(8);
    if (code != kModelTag)
        return refused(QStringLiteral("ファイルコード（%1）が一致しない。").arg(QString::fromLatin1(code)));
    check.fileType = QString::fromLatin1(bytes.sliced(FileHeaderOffset::FileType, 4));
    if (check.fileType != (schoolMode ? u"SCHL" : u"DATA"))
        return refused(QStringLiteral("ファイルの種類（%1）が一致しない。").arg(check.fileType), check.fileType);
    return check;
}

QString editionBoxText(const QString &fileType, const QString &path)
{
    const QString quoted = QLatin1Char('\'') + path + QStringLiteral("'\r");
    if (fileType == u"SCHL")
        return quoted + QStringLiteral("は学校用です。");
    if (fileType == u"DATA")
        return quoted + QStringLiteral("は一般用です。");
    if (fileType == u"FIRM")
        return quoted + QStringLiteral("は本体用のプログラムデータファイルです。");
    // An unknown type gives an empty text, which leaves the caller nothing to show.
    return {};
}

QString headerTimeText(QByteArrayView head)
{
    return bcdDateTimeText(headOf(head).sliced(FileHeaderOffset::Written, 7));
}

} // namespace ProjectFileFormat
