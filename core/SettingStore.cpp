/*
 * Turns stored setting values into checked numbers and text, and reads and writes the rows that
 * hold them. Helpers report trouble by throwing; the two option functions run theirs inside
 * withMaster, which opens the database and turns those errors into a false result. Both find their
 * row with findRow before they read it or change it through writeFields.
 */
#include "core/SettingStore.h"

#include <limits>

namespace {

constexpr int InvalidUseOfNull = 94;

QString optionMissing(const QString &item) { return item + QStringLiteral("の項目が無い"); }

qint64 checkedInteger(const QVariant &value, qint64 min, qint64 max)
{
    // Null is refused before the conversion, since a typed null can convert to 0 and pass for a
    // real setting.
    if (value.isNull())
        throw QvrError(InvalidUseOfNull, QStringLiteral("Null の使い方が不正です。"));
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok)
        throw QvrError(ErrNo::TypeMismatch, QStringLiteral("型が一致しません。"));
    // Checked at 64 bits, before the callers' narrowing casts: 40000 passes for toInt32 but
    // overflows for toInt16.
    if (number < min || number > max)
        throw QvrError(ErrNo::Overflow, QStringLiteral("オーバーフローしました。"));
    return number;
}

} // namespace

namespace SettingStore {

const char *const valueFields[4] = {"fldValue1", "fldValue2", "fldValue3", "fldValue4"};

std::int16_t toInt16(const QVariant &value)
{
    return std::int16_t(checkedInteger(value, std::numeric_limits<std::int16_t>::min(),
                                       std::numeric_limits<std::int16_t>::max()));
}

std::int32_t toInt32(const QVariant &value)
{
    return std::int32_t(checkedInteger(value, std::numeric_limits<std::int32_t>::min(),
                                       std::numeric_limits<std::int32_t>::max()));
}

std::uint8_t toByte(const QVariant &value) { return std::uint8_t(checkedInteger(value, 0, 255)); }

QString toText(const QVariant &value)
{
    if (value.isNull())
        throw QvrError(InvalidUseOfNull, QStringLiteral("Null の使い方が不正です。"));
    return value.toString();
}

Recordset findRow(Database &db, const char *table, const char *keyField, const QVariant &key,
                  const QString &missingText)
{
    // Only the key is bound to the placeholder; the field name becomes part of the SQL text, so
    // callers must pass fixed names.
    Recordset rows(db, QLatin1String(table), QStringLiteral("WHERE %1 = ?").arg(QLatin1String(keyField)), {key});
    if (rows.recordCount() == 0)
        throw InternalCancel(missingText);
    rows.moveFirst();
    return rows;
}

Recordset findLocalRow(Database &db, int settingNo, const QString &missingText)
{
    return findRow(db, "tblLocalSetting", "fldSettingNo", settingNo, missingText);
}

void writeFields(Recordset &row, std::initializer_list<std::pair<const char *, QVariant>> fields)
{
    row.edit();
    for (const auto &[field, value] : fields)
        row.setValue(QLatin1String(field), value);
    row.update();
}

std::int32_t portFromDigits(const Recordset &row)
{
    std::int32_t number = 0;
    // Digits 1, 15, 9, 0 build up as 1, 31, 505, 8080.
    for (const char *digit : valueFields)
        number = number * 16 + toInt32(row.value(QLatin1String(digit)));
    return number;
}

void writePortDigits(Recordset &row, std::int32_t port)
{
    // Each field gets one digit for ports 0 to 65535: 8080 gives 1, 15, 9, 0.
    writeFields(row, {{"fldValue1", port / 4096},
                      {"fldValue2", port % 4096 / 256},
                      {"fldValue3", port % 256 / 16},
                      {"fldValue4", port % 16}});
}

} // namespace SettingStore

using namespace SettingStore;

bool gfnfGetOption(const QString &item, QString &value)
{
    return withMaster([&](Database &db) {
        const Recordset row = findRow(db, "tblOption", "fldOptionItem", item, optionMissing(item));
        const QVariant stored = row.value(QStringLiteral("fldOptionValue"));
        // Assigned only once the row is found, so a missing item leaves the caller's text
        // unchanged.
        value = stored.isNull() && gProgram().nullOptionReadsEmpty ? QString() : toText(stored);
    });
}

bool gfnfSetOption(const QString &item, const QString &value)
{
    return withMaster([&](Database &db) {
        Recordset row = findRow(db, "tblOption", "fldOptionItem", item, optionMissing(item));
        // Changes an existing row only; a missing item is an error, not added.
        writeFields(row, {{"fldOptionValue", value}});
    });
}
