/*
 * Loads and saves the numbered setting rows and the user rows, copying between table fields and
 * plain structs. Each getter and setter hands withMaster a lambda that gets the open database,
 * finds its row, and reads or writes the fields by name; withMaster's result becomes the return
 * value. The network pair differs in that it exchanges its values with the shared ProgramState
 * instead of a struct argument. Where several rows belong together, a Transaction is opened before
 * the first write and committed after the last.
 */
#include "core/mdlLocalSetting.h"

#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/SettingStore.h"
#include "core/mdlSub.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QDir>

using namespace SettingStore;

namespace {

// The texts a missing row is reported with.
const QString passwordMissing = QStringLiteral("パスワード用の項目が無い");
const QString nightMissing = QStringLiteral("夜間チェック用の項目が無い");
const QString holidayMissing = QStringLiteral("休日チェック用の項目が無い");
const QString networkMissing = QStringLiteral("ネットワーク用の項目が無い");
const QString portMissing = QStringLiteral("通信ポートの項目が無い");
const QString manualPatternMissing = QStringLiteral("手動放送パターン用の項目が無い");

} // namespace

bool gfnfGetPasswordSetting(PasswordSetting &setting)
{
    return withMaster([&](Database &db) {
        const Recordset row = findLocalRow(db, lsPassword, passwordMissing);
        // The new struct is complete before it is assigned, so an exception while a field is read
        // leaves the caller's setting unchanged.
        setting = {toInt16(row.value(QStringLiteral("fldEnable"))), toInt16(row.value(QStringLiteral("fldValue1"))),
                   toInt16(row.value(QStringLiteral("fldValue2")))};
    });
}

namespace {

// Takes an open database instead of calling withMaster itself, so that it can serve both the
// single save and the combined save, where it has to run inside the caller's transaction.
void writePasswordRow(Database &db, const PasswordSetting &setting)
{
    Recordset row = findLocalRow(db, lsPassword, passwordMissing);
    writeFields(row, {{"fldEnable", setting.use}, {"fldValue1", setting.user1}, {"fldValue2", setting.user2}});
}

void writeUserRow(Database &db, int userId, const UserRights &user)
{
    Recordset row = findRow(db, "tblUserSetting", "fldID", userId, passwordMissing);
    // The field values are set between edit and update; the eight rights go to fldValue1 to
    // fldValue8 and the password to fldText, so the whole user row is replaced at once.
    row.edit();
    for (int n = 1; n <= 8; ++n)
        row.setValue(QStringLiteral("fldValue%1").arg(n), int(user.right(n)));
    row.setValue(QStringLiteral("fldText"), user.password);
    row.update();
}

} // namespace

bool gfnfSetPasswordSetting(const PasswordSetting &setting)
{
    return withMaster([&](Database &db) { writePasswordRow(db, setting); });
}

bool gfnfGetUserSetting(int userId, UserRights &user)
{
    return withMaster([&](Database &db) {
        const Recordset row = findRow(db, "tblUserSetting", "fldID", userId, passwordMissing);
        // Collected in a local and copied out only after all nine fields are read, so a failure
        // midway cannot leave the caller with a mixture of old and new rights.
        UserRights read;
        read.password = toText(row.value(QStringLiteral("fldText")));
        for (int n = 1; n <= 8; ++n)
            read.right(n) = toByte(row.value(QStringLiteral("fldValue%1").arg(n)));
        user = read;
    });
}

bool gfnfSetUserSetting(int userId, const UserRights &user)
{
    return withMaster([&](Database &db) { writeUserRow(db, userId, user); });
}

bool gfnfSetPasswordAndUsers(const PasswordSetting &setting, const std::array<UserRights, 3> &users)
{
    return withMaster([&](Database &db) {
        Transaction transaction(db);
        writePasswordRow(db, setting);
        // The array index is also the fldID of the row: users[0] goes to row 0, users[2] to row 2.
        for (int id = 0; id < 3; ++id)
            writeUserRow(db, id, users[id]);
        // An exception in any of the four row writes leaves the lambda before this point, so
        // nothing is committed.
        transaction.commit();
    });
}

namespace {

// Rows 2 and 3 are the flag and four values, read and written whole.
using FiveValues = std::array<std::int16_t, 5>;
// The order is shared by readFive, writeFive and the brace lists of the night and holiday
// functions: index 0 is the flag, index 1 is fldValue1, and so on. Moving a name here would shift
// the meaning of rows already stored.
const char *const fiveFields[] = {"fldEnable", "fldValue1", "fldValue2", "fldValue3", "fldValue4"};

bool readFive(int settingNo, const QString &missingText, FiveValues &values)
{
    return withMaster([&](Database &db) {
        const Recordset row = findLocalRow(db, settingNo, missingText);
        FiveValues read;
        for (int i = 0; i < 5; ++i)
            read[i] = toInt16(row.value(QLatin1String(fiveFields[i])));
        // Reached only when all five fields have been read, so a failed read does not touch
        // values.
        values = read;
    });
}

bool writeFive(int settingNo, const QString &missingText, const FiveValues &values)
{
    return withMaster([&](Database &db) {
        Recordset row = findLocalRow(db, settingNo, missingText);
        row.edit();
        for (int i = 0; i < 5; ++i)
            row.setValue(QLatin1String(fiveFields[i]), int(values[i]));
        row.update();
    });
}

} // namespace

bool gfnfGetNightCheck(NightCheck &check)
{
    FiveValues v;
    if (!readFive(lsTimeWarning, nightMissing, v))
        return false;
    // Must list the members in the same order as gfnfSetNightCheck. Hours of 8:30 to 17:15 with
    // the warning on are stored as 1, 8, 30, 17, 15.
    check = {v[0], v[1], v[2], v[3], v[4]};
    return true;
}

bool gfnfSetNightCheck(const NightCheck &check)
{
    return writeFive(lsTimeWarning, nightMissing,
                     {check.on, check.startHour, check.startMinute, check.endHour, check.endMinute});
}

bool gfnfGetHolidayCheck(HolidayCheck &check)
{
    FiveValues v;
    if (!readFive(lsDayWarning, holidayMissing, v))
        return false;
    check = {v[0], v[1], v[2], v[3], v[4]};
    return true;
}

bool gfnfSetHolidayCheck(const HolidayCheck &check)
{
    return writeFive(lsDayWarning, holidayMissing,
                     {check.on, check.base, check.nationalHoliday, check.yearlyHoliday, check.specialDay});
}

bool gfnfGetNetworkSetting()
{
    return withMaster([&](Database &db) {
        ProgramState &state = gState();
        const Recordset address = findLocalRow(db, lsNetwork, networkMissing);
        // The four bytes are gathered first, so gbUnitIp changes in one step and never holds half
        // of a new address.
        std::array<std::uint8_t, 4> ip;
        for (int i = 0; i < 4; ++i)
            ip[i] = toByte(address.value(QLatin1String(valueFields[i])));
        // Only exactly 1 means in use; any other stored flag reads as off.
        state.gfNetworkUse = toInt16(address.value(QStringLiteral("fldEnable"))) == 1;
        state.gbUnitIp = ip;

        const Recordset port = findLocalRow(db, lsPort, portMissing);
        state.glUnitPort = portFromDigits(port);
    });
}

// The flag comes from the argument; gfNetworkUse is neither read nor updated here. Address and
// port come from ProgramState, so a caller sets those before saving.
bool gfnfSetNetworkSetting(std::int16_t lanFlag)
{
    return withMaster([&](Database &db) {
        const ProgramState &state = gState();
        // Address and port belong together: a failure on either leaves both rows as they were.
        Transaction transaction(db);
        Recordset address = findLocalRow(db, lsNetwork, networkMissing);
        writeFields(address, {{"fldEnable", lanFlag},
                                   {"fldValue1", state.gbUnitIp[0]},
                                   {"fldValue2", state.gbUnitIp[1]},
                                   {"fldValue3", state.gbUnitIp[2]},
                                   {"fldValue4", state.gbUnitIp[3]}});
        const std::int32_t port = state.glUnitPort;
        Recordset digits = findLocalRow(db, lsPort, portMissing);
        // Row 5 holds the port split into digits; portFromDigits in gfnfGetNetworkSetting is the
        // reading side and must agree with this.
        writePortDigits(digits, port);
        transaction.commit();
    });
}

QString gfnsUnitIpAddress()
{
    const auto &ip = gState().gbUnitIp;
    return QStringLiteral("%1.%2.%3.%4").arg(ip[0]).arg(ip[1]).arg(ip[2]).arg(ip[3]);
}

bool gfnfGetManualPattern(int n, ManualPattern &pattern)
{
    return withMaster([&](Database &db) {
        // Preset 3 is row 13. The number is not checked here, and it must not be negative: -5
        // would address row 5, the port.
        const Recordset row = findLocalRow(db, lsManualPattern + n, manualPatternMissing);
        pattern = {toInt16(row.value(QStringLiteral("fldValue1"))), toInt16(row.value(QStringLiteral("fldValue2"))),
                   toInt16(row.value(QStringLiteral("fldValue3"))), toInt16(row.value(QStringLiteral("fldValue4")))};
    });
}

bool gfnfSetManualPattern(int n, const ManualPattern &pattern)
{
    return withMaster([&](Database &db) {
        Recordset row = findLocalRow(db, lsManualPattern + n, manualPatternMissing);
        // Only the four values are named, so fldEnable is not part of what a preset saves.
        writeFields(row, {{"fldValue1", pattern.startChime},
                               {"fldValue2", pattern.message},
                               {"fldValue3", pattern.repeat},
                               {"fldValue4", pattern.endChime}});
    });
}
