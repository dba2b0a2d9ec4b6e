// Stores arbitrary 0xD2 answers as the unit's remote-broadcast registrations in a work
// database: a refused answer leaves the table as it was, an accepted one leaves one row per
// number in use, and the check session always reports something.
//
// Input: one flag byte (bit 0: the check session), then the frame.

#include "core/QvrError.h"
#include "platform/Database.h"
#include "qztool/adapters/QzAdapterSchema.h"
#include "qztool/adapters/QzRemoteEntryTable.h"
#include "qztool/adapters/mdlRegFile.h"

#include <cstdlib>

namespace {

Database &work()
{
    static Database db = [] {
        Database created;
        created.open(QStringLiteral(":memory:"), Database::Mode::Create);
        createAdapterTables(created);
        return created;
    }();
    return db;
}

QString remoteRows()
{
    return work()
        .scalar(QStringLiteral("SELECT group_concat(r, ';') FROM (SELECT json_array(fldRemoteNo, fldStartChime, "
                               "fldMessage, fldMsgRepeat, fldEndChime, fldState) AS r FROM tblRemoteData "
                               "ORDER BY fldRemoteNo)"))
        .toString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool check = data[0] & 1;
    const QByteArrayView frame(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    Database &db = work();
    // What an earlier answer left.
    db.execute(QStringLiteral("DELETE FROM tblRemoteData"));
    db.execute(QStringLiteral("INSERT INTO tblRemoteData (fldRemoteNo, fldStartChime, fldMessage, fldMsgRepeat, "
                              "fldEndChime, fldState) VALUES (7, 16, 3, 1, 17, 0)"));
    const QString before = remoteRows();

    std::vector<QzMonitorEvent> events;
    try {
        events = gsbReadRemoteData(db, frame, check);
    } catch (const QvrError &) {
        if (remoteRows() != before)
            std::abort();
        return 0;
    }
    const QzRemoteEntryTable table = qzDecodeRemoteEntryTable(frame);
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblRemoteData")).toInt() != int(table.entries.size()))
        std::abort();
    for (const QzRemoteEntry &entry : table.entries)
        if (db.scalar(QStringLiteral("SELECT fldState FROM tblRemoteData WHERE fldRemoteNo = ?"), {entry.fldRemoteNo})
                .toInt()
            != entry.fldState)
            std::abort();
    if (check && events.empty())
        std::abort();
    return 0;
}
