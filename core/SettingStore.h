#pragma once
// The helpers the settings stores of both programs build their row readers and writers from,
// over the running program's master database (gProgram().masterDatabase).

#include "core/QvrError.h"
#include "core/mdlErrorReport.h"
#include "core/mdlOption.h"
#include "core/SharedProgramState.h"
#include "core/mdlSub.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QDir>
#include <QVariant>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace SettingStore {

// The value fields of tblLocalSetting, fldValue1 to fldValue4.
extern const char *const valueFields[4];

// Stored values read at the width the program keeps them in. A value that does not fit is a
// run-time error (overflow, type mismatch, Null), never a silently truncated setting.
std::int16_t toInt16(const QVariant &value);
std::int32_t toInt32(const QVariant &value);
std::uint8_t toByte(const QVariant &value);
QString toText(const QVariant &value);

// The row of table whose key field holds key, positioned as the current row; the internal
// cancel with missingText when there is none.
Recordset findRow(Database &db, const char *table, const char *keyField, const QVariant &key,
                  const QString &missingText);
Recordset findLocalRow(Database &db, int settingNo, const QString &missingText);
void writeFields(Recordset &row, std::initializer_list<std::pair<const char *, QVariant>> fields);

// A TCP port kept as four hexadecimal digits in fldValue1-4, most significant first.
std::int32_t portFromDigits(const Recordset &row);
void writePortDigits(Recordset &row, std::int32_t port);

// Runs one settings operation on the master database. Any failure gives false, the database
// closed on every path: a write the file system refused is told (tellRefusedWrite), any
// other failure reported through gsbSettingDbError (a missing row with its text).
template <typename Work>
bool withMaster(Work work)
{
    try {
        Database db(QDir(gShared().gsAppPath).filePath(gProgram().masterDatabase));
        work(db);
        return true;
    } catch (const InternalCancel &e) {
        gsbSettingDbError(e.description(), e.number(), e.description());
    } catch (const QvrError &e) {
        gsbSettingDbError(QString(), e.number(), e.description());
    } catch (const DbError &e) {
        if (!tellRefusedWrite(e))
            gsbSettingDbError(QString(), e.number(), e.description());
    }
    return false;
}

} // namespace SettingStore
