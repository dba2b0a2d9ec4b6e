// The databases the build places beside the executables, as the fixture copies them into each
// test's program folder.

#include "core/CommentSchema.h"
#include "core/ProjectSchema.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDate>
#include <map>

namespace {

// Opens the master database read-only, so the queries in these tests cannot change the rows they
// check. The test that has to write creates a project file of its own and attaches the master to
// it.
class ShippedMasterTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because programFile needs the test's program folder, with the
        // copied databases, to be in place.
        ProgramFolderTest::SetUp();
        master.open(programFile(QStringLiteral("Master.dat")), Database::Mode::ReadOnly);
    }

    // Values go in through ? placeholders, so the Japanese item names need no quoting inside the
    // SQL.
    QVariant value(const QString &sql, const QVariantList &params = {}) { return master.scalar(sql, params); }

    Database master;
};

TEST_F(ShippedMasterTest, IdentityItemsAreExactlyWhatTheStartUpCompares)
{
    // The name is compared byte for byte as UTF-8, so full-width katakana that read the same would
    // fail.
    const QString name = value(QStringLiteral("SELECT fldOptionValue FROM tblOption WHERE fldOptionItem = ?"),
                               {QStringLiteral("ソフト名")}).toString();
    // "ﾃﾞｰﾀ" and "ｿﾌﾄ" are half-width katakana, one byte each in the unit's code page.
    EXPECT_EQ(name.toUtf8(), QByteArray("QVR-X740\xEF\xBE\x83\xEF\xBE\x9E\xEF\xBD\xB0\xEF\xBE\x80"
                                        "\xE5\x85\xA5\xE5\x8A\x9B\xEF\xBD\xBF\xEF\xBE\x8C\xEF\xBE\x84"));
    EXPECT_EQ(value(QStringLiteral("SELECT fldOptionValue FROM tblOption WHERE fldOptionItem = ?"),
                    {QStringLiteral("バージョン")}),
              QVariant(QStringLiteral("103")));
}

TEST_F(ShippedMasterTest, OptionItemsHoldTheirDefaults)
{
    const std::pair<const char *, const char *> items[] = {
        {"印刷の左余白", "25"}, {"印刷の右余白", "15"}, {"印刷の上余白", "15"}, {"印刷の下余白", "15"},
        {"印刷の罫線幅", "4"},  {"用紙幅", "210"},      {"用紙高さ", "297"},    {"用紙サイズ", "9"},
        {"装置用データ作成先", ""}, {"音源フォルダ", ""},
    };
    for (const auto &[item, expected] : items)
        EXPECT_EQ(value(QStringLiteral("SELECT fldOptionValue FROM tblOption WHERE fldOptionItem = ?"),
                        {QString::fromUtf8(item)}),
                  QVariant(QString::fromUtf8(expected)))
            << item;
    // The limit is checked for being positive, not for an exact figure. A missing row or text that
    // is not a number converts to 0 and fails here too.
    EXPECT_GT(value(QStringLiteral("SELECT fldOptionValue FROM tblOption WHERE fldOptionItem = ?"),
                    {QStringLiteral("最大録音時間")}).toString().toInt(),
              0);
}

TEST_F(ShippedMasterTest, EveryTableTheStartUpOpensIsThere)
{
    // Constructing a Recordset opens the table, so a missing one shows up as an exception. The
    // names come from the project schema, and a table added there is covered without a change
    // here.
    for (const QString &table : QStringList{QStringLiteral("tblOption")} + projectTableNames())
        EXPECT_NO_THROW(Recordset(master, table)) << table.toStdString();
}

TEST_F(ShippedMasterTest, LocalSettingsAndUsersExistWithSafeDefaults)
{
    Recordset local(master, QStringLiteral("tblLocalSetting"), QStringLiteral("ORDER BY fldSettingNo"));
    QList<int> rows;
    for (local.moveFirst(); !local.eof(); local.moveNext())
        rows << local.value(QStringLiteral("fldSettingNo")).toInt();
    // The list is compared whole: numbers 6 to 10 must be absent, and a duplicate or an extra row
    // fails as well.
    EXPECT_EQ(rows, (QList<int>{1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));

    // value() reads the row the search stopped at, so a failed search has to end the test before
    // any field is read.
    ASSERT_TRUE(local.findFirst(QStringLiteral("fldSettingNo"), 1));
    EXPECT_EQ(local.value(QStringLiteral("fldEnable")).toInt(), 0) << "passwords must start off";
    ASSERT_TRUE(local.findFirst(QStringLiteral("fldSettingNo"), 5));
    // The port is spread over four base-16 digits, highest first. Digits 13, 10, 12, 0 would build
    // up as 13, 218, 3500, 56000.
    int port = 0;
    for (const char *digit : {"fldValue1", "fldValue2", "fldValue3", "fldValue4"})
        port = port * 16 + local.value(QLatin1String(digit)).toInt();
    EXPECT_EQ(port, 56000);
    for (int n = 11; n <= 20; ++n) {
        ASSERT_TRUE(local.findFirst(QStringLiteral("fldSettingNo"), n));
        EXPECT_EQ(local.value(QStringLiteral("fldValue3")).toInt(), 1) << "an empty preset plays once";
    }

    Recordset users(master, QStringLiteral("tblUserSetting"), QStringLiteral("ORDER BY fldID"));
    // The count is asserted before the loop, since an empty table would let the loop pass without
    // checking anything.
    ASSERT_EQ(users.recordCount(), 3);
    for (users.moveFirst(); !users.eof(); users.moveNext()) {
        EXPECT_EQ(users.value(QStringLiteral("fldText")), QVariant(QString()));
        EXPECT_EQ(users.value(QStringLiteral("fldValue7")).toInt(), 0);
        EXPECT_EQ(users.value(QStringLiteral("fldValue8")).toInt(), 0);
    }
}

TEST_F(ShippedMasterTest, TemplatesHoldTheirPermanentRows)
{
    // The inner query sorts the channels before they are joined, so the comparison catches gaps,
    // duplicates and strays among 0 to 31 at once.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(fldCh) FROM (SELECT fldCh FROM tblChime ORDER BY fldCh)")),
              QVariant(QStringLiteral("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,"
                                      "28,29,30,31")));
    // 32 is the full number of channels found above, so a single row that departs from these
    // defaults lowers the count and fails.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tblChime WHERE fldRepeat = 1 AND fldComment = '' "
                                   "AND fldCommentQVR = ''")).toInt(),
              32);
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(fldCh) FROM tblMessage")), QVariant(QStringLiteral("0")));
    // Week number and weekday merge into one key that cannot collide because the weekday stays
    // below 10: week 3, weekday 2 gives 32. Five weeks of seven days make 35 distinct keys.
    EXPECT_EQ(value(QStringLiteral("SELECT count(DISTINCT fldWeekNo * 10 + fldWeek) FROM tblBase "
                                   "WHERE fldMonth = 0 AND fldWeekNo BETWEEN 1 AND 5 AND fldWeek BETWEEN 1 AND 7")).toInt(),
              35);
    // The same kind of key for month and weekday: month 12, weekday 7 gives 127, and 12 × 7 = 84
    // keys in all.
    EXPECT_EQ(value(QStringLiteral("SELECT count(DISTINCT fldMonth * 10 + fldWeek) FROM tblBase "
                                   "WHERE fldMonth BETWEEN 1 AND 12 AND fldWeekNo = 0 AND fldWeek BETWEEN 1 AND 7")).toInt(),
              84);
    // 35 + 84 = 119, so the two groups above account for the whole table and leave no room for a
    // duplicate or a stray row.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tblBase")).toInt(), 119);
    // The table name is put into the SQL text because a placeholder can stand for a value but not
    // for a table.
    for (const char *table : {"tblDayPattern", "tblBroadcast", "tblBgm", "tblInterval", "tblYear", "tblHoliday"})
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt(), 0) << table;
    // Count, lowest and highest number travel in one string. The filter on fldUse makes a row
    // already marked as used lower the count.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) || '/' || min(fldPattern) || '/' || max(fldPattern) "
                                   "FROM tblUsePattern WHERE fldUse = 0")),
              QVariant(QStringLiteral("99/1/99")));
    // With channel 4 marked as used, for example, this would read 30/31.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) || '/' || max(fldCh) FROM tblUseChime WHERE fldUse = 0")),
              QVariant(QStringLiteral("31/31")));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) || '/' || max(fldCh) FROM tblUseMessage WHERE fldUse = 0")),
              QVariant(QStringLiteral("99/99")));
}

TEST_F(ShippedMasterTest, SettingRowsHaveTheirKindsValuesInRangeAndHints)
{
    // Setting number -> edit kind.
    std::map<int, int> kinds = {{1, 1}, {2, 1}, {3, 1},   {4, 2},   {5, 3},  {6, 7},  {7, 12},
                                {8, 16}, {9, 13}, {10, 15}, {11, 17}, {12, 9}, {101, 0}};
    // Settings 13 to 62 add fifty rows of kind 11 to the thirteen listed above, so the table must
    // hold 63 rows.
    for (int n = 13; n <= 62; ++n)
        kinds[n] = 11;

    Recordset setting(master, QStringLiteral("tblSetting"), QStringLiteral("ORDER BY fldSettingNo"));
    ASSERT_EQ(setting.recordCount(), int(kinds.size()));
    for (setting.moveFirst(); !setting.eof(); setting.moveNext()) {
        const int no = setting.value(QStringLiteral("fldSettingNo")).toInt();
        const QString item = setting.value(QStringLiteral("fldItem")).toString();
        const int kind = setting.value(QStringLiteral("fldMode")).toInt();
        // Five slots let the index match the field number, fldValue1 to fldValue4; slot 0 stays
        // unused.
        int v[5] = {};
        for (int i = 1; i <= 4; ++i)
            v[i] = setting.value(QStringLiteral("fldValue%1").arg(i)).toInt();
        SCOPED_TRACE(item.toStdString());
        // Checked before kinds[no] is read: the map would otherwise insert an unknown number with
        // kind 0, which is a real kind here, the one of setting 101.
        ASSERT_EQ(kinds.count(no), 1u) << no;
        EXPECT_EQ(kind, kinds[no]);
        switch (kind) {
        case 1: EXPECT_LE(v[1], 15); break;
        // The number is split into two bytes, low byte first. The upper limit 999 is stored as 231
        // and 3, since 231 + 256 × 3 = 999.
        case 2: EXPECT_TRUE(v[1] + 256 * v[2] >= 1 && v[1] + 256 * v[2] <= 999); break;
        case 3: case 7: case 13: case 15: EXPECT_LE(v[1], 2); break;
        case 9: case 17: EXPECT_LE(v[1], 3); break;
        case 11:
            EXPECT_TRUE(v[1] <= 99 && v[2] >= 1 && v[2] <= 9 && v[3] <= 31 && v[4] <= 31);
            // The label is tied to the kind: a row of kind 11 must be named as a terminal (端子).
            EXPECT_TRUE(item.contains(QStringLiteral("端子")));
            break;
        // Two clock times, each an hour followed by its minute.
        case 16: EXPECT_TRUE(v[1] <= 23 && v[2] <= 59 && v[3] <= 23 && v[4] <= 59); break;
        default: break;
        }
        // Kinds 2, 11, 12 and 16 may use more than the first value, so they are exempt from the
        // filler check. Kind 12 has no case above either, so its values are not checked here at
        // all.
        if (kind != 2 && kind != 11 && kind != 12 && kind != 16) {
            EXPECT_TRUE(v[2] == 255 && v[3] == 255 && v[4] == 255) << "unused value bytes are 255";
        }
        // Setting 101 is the one expected number above 100, and it may go without a hint.
        if (no <= 100) {
            EXPECT_FALSE(setting.value(QStringLiteral("fldHint")).toString().isEmpty());
        }
    }
    // Items the settings upgrade and the remote rows are found by.
    EXPECT_EQ(value(QStringLiteral("SELECT fldSettingNo FROM tblSetting WHERE fldItem = ?"),
                    {QStringLiteral("修正する時刻")}).toInt(), 8);
    EXPECT_EQ(value(QStringLiteral("SELECT fldSettingNo FROM tblSetting WHERE fldItem = ?"),
                    {QStringLiteral("時報の使用")}).toInt(), 10);
    // Setting 22 is the tenth of the rows that start at 13 (22 - 13 + 1 = 10), matching the
    // full-width １０ in its name.
    EXPECT_EQ(value(QStringLiteral("SELECT fldItem FROM tblSetting WHERE fldSettingNo = 22")).toString(),
              QStringLiteral("リモート放送端子１０"));
}

// What a new project does with the templates: copy every row into tables of the project's own
// shape. The template tables and the project schema must agree column for column.
TEST_F(ShippedMasterTest, ANewProjectCopiesEveryTemplateTable)
{
    Database project(programFile(QStringLiteral("QVR-PC.dat")), Database::Mode::Create);
    createProjectTables(project);
    // After this, "master" names the attached template file, while "main" is SQLite's own name for
    // the project database opened first.
    project.attach(programFile(QStringLiteral("Master.dat")), QStringLiteral("master"));
    for (const QString &table : projectTableNames()) {
        // The insert fills columns by position, so the names are taken in the project table's
        // order and used to select from the template. A column the template lacks makes the
        // statement fail.
        const QString columns = project.fieldNames(table).join(',');
        project.execute(QStringLiteral("INSERT INTO main.%1 SELECT %2 FROM master.%1").arg(table, columns));
        // Equal counts also show that the new project's tables were empty before the copy.
        EXPECT_EQ(project.scalar(QStringLiteral("SELECT count(*) FROM main.%1").arg(table)),
                  project.scalar(QStringLiteral("SELECT count(*) FROM master.%1").arg(table)))
            << table.toStdString();
    }
}

// The holiday rows, resolved for 2024 the way their day codes say, give the year's real
// holidays (the equinox days are computed by the calendar, not stored).
TEST_F(ShippedMasterTest, HolidayDefaultsGiveTheRealCalendar)
{
    // Turns a day code into a date. Codes up to 31 are plain days of the month; larger ones mean
    // the nth given weekday, built as (n + 3) × 10 + weekday. Code 52 in January is the second
    // Monday: 52 / 10 - 3 = 2 and 52 % 10 = 2, which gives 8 January 2024.
    auto resolve = [](int month, int code) {
        if (code <= 31)
            return QDate(2024, month, code);
        const int n = code / 10 - 3, weekday = code % 10;  // weekday 1 Sunday .. 7 Saturday
        QDate day(2024, month, 1);
        // Qt counts Monday as 1 and Sunday as 7; % 7 + 1 turns that into the codes' Sunday 1 to
        // Saturday 7. The loop stops at the month's first such weekday.
        while (day.dayOfWeek() % 7 + 1 != weekday)
            day = day.addDays(1);
        return day.addDays(7 * (n - 1));
    };
    Recordset holidays(master, QStringLiteral("tblSyukujitu"), QStringLiteral("ORDER BY fldMonth, fldDay"));
    QStringList resolved, special;
    for (holidays.moveFirst(); !holidays.eof(); holidays.moveNext()) {
        const int month = holidays.value(QStringLiteral("fldMonth")).toInt();
        const int code = holidays.value(QStringLiteral("fldDay")).toInt();
        const QString name = holidays.value(QStringLiteral("fldName")).toString();
        for (const char *field : {"fldSyukujitu", "fldMonday", "fldSunday"})
            EXPECT_EQ(holidays.value(QLatin1String(field)).toInt(), 255) << name.toStdString();
        // Codes 35 and 36 lie between the plain days and the weekday codes, which start at 41.
        // resolve() would read them as n = 0 and land before the month's first such weekday, so
        // they are kept as codes in a list of their own.
        if (code >= 35 && code <= 36)
            special << QStringLiteral("%1/%2 %3").arg(month).arg(code).arg(name);
        else
            resolved << resolve(month, code).toString(QStringLiteral("M/d ")) + name;
    }
    // Both lists are sorted as text, where "10/14" comes before "2/11". The order means nothing by
    // itself; it just has to be the same on both sides.
    resolved.sort();
    QStringList expected = {
        "1/1 元日", "1/8 成人の日", "2/11 建国記念の日", "2/23 天皇誕生日", "4/29 昭和の日",
        "5/3 憲法記念日", "5/4 みどりの日", "5/5 こどもの日", "7/15 海の日", "8/11 山の日",
        "9/16 敬老の日", "10/14 スポーツの日", "11/3 文化の日", "11/23 勤労感謝の日"};
    expected.sort();
    EXPECT_EQ(resolved, expected);
    // This list is not sorted and relies on the query's order by month and day. Month 13 lies
    // outside the calendar and so comes last.
    EXPECT_EQ(special, (QStringList{"3/35 春分の日", "9/35 秋分の日", "13/36 国民の休日"}));
}

} // namespace

namespace {

// Bytes in the unit's code page: ASCII and half-width katakana take one, the rest two.
int ansiBytes(const QString &text)
{
    // "QVR入力ｿﾌﾄ" comes to 3 + 2 × 2 + 3 = 10 bytes.
    int bytes = 0;
    for (QChar c : text)
        bytes += (c.unicode() < 0x80 || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F)) ? 1 : 2;
    return bytes;
}

bool unitDisplayable(const QString &label)
{
    // The ASCII range ends at 0x7D, so "~" is refused. An empty label passes, which is why the
    // caller tests for emptiness separately.
    for (QChar c : label)
        if (!((c.unicode() >= 0x20 && c.unicode() <= 0x7D) || (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F)))
            return false;
    return true;
}

// The text a name field receives when a sub-entry is picked under an entry.
QString merged(const QString &entry, const QString &sub)
{
    const int star = entry.indexOf(QChar(0xFF0A));
    // An entry without the full-width "＊" (U+FF0A) has no slot to fill, so the sub-entry replaces
    // it entirely.
    if (star < 0)
        return sub;
    // "第＊時限＞" with "１" becomes "第１時限＞", and chopping the last character leaves "第１時限". The chop
    // removes that character whatever it is, so an entry with a "＊" must end in "＞".
    return (entry.left(star) + sub + entry.mid(star + 1)).chopped(1).trimmed();
}

class ShippedCommentTest : public ProgramFolderTest {};

TEST_F(ShippedCommentTest, EveryPresetTableFollowsTheFieldRules)
{
    Database comments(programFile(QStringLiteral("Comment.dat")), Database::Mode::ReadOnly);
    const QChar more(0xFF1E);  // "＞"
    // The number of tables is pinned so that a shortened list cannot quietly reduce what the loop
    // covers.
    ASSERT_EQ(commentTableNames().size(), 16);
    for (const QString &table : commentTableNames()) {
        SCOPED_TRACE(table.toStdString());
        Recordset rows(comments, table, QStringLiteral("ORDER BY fldNo"));
        EXPECT_GT(rows.recordCount(), 3);
        QStringList finished;  // entries whose rows have ended: none may come back
        QString current;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            const QString entry = rows.value(QStringLiteral("fldComment1")).toString();
            const QVariant sub = rows.value(QStringLiteral("fldComment2"));
            const QString label = rows.value(QStringLiteral("fldCommentQVR")).toString();
            SCOPED_TRACE(entry.toStdString());
            // An entry without sub-entries must store an empty text, not NULL; the two would look
            // alike after toString().
            ASSERT_FALSE(sub.isNull());
            // Thirty bytes hold fifteen full-width characters.
            EXPECT_LE(ansiBytes(entry), 30);
            EXPECT_TRUE(unitDisplayable(label) && !label.isEmpty() && label.size() <= 18) << label.toStdString();
            // A trailing "＞" marks an entry that leads to sub-entries. Each of its rows must then
            // bring a sub-entry, and at most one "＊", since merged() replaces just the first.
            if (entry.endsWith(more)) {
                EXPECT_FALSE(sub.toString().isEmpty());
                EXPECT_LE(entry.count(QChar(0xFF0A)), 1);
                // The merged name goes into the same field as a plain entry. It can outgrow the
                // entry when the sub-entry is longer than the "＊" it replaces, so it is measured
                // on its own.
                EXPECT_LE(ansiBytes(merged(entry, sub.toString())), 30);
            } else {
                EXPECT_TRUE(sub.toString().isEmpty());
                EXPECT_FALSE(entry.contains(QChar(0xFF0A)));
                EXPECT_NE(entry, current) << "an entry without sub-entries has one row";
            }
            // A change of entry closes the previous one. For rows A, A, B, A, the step to B files
            // A as finished, and the last row then fails.
            if (entry != current) {
                EXPECT_FALSE(finished.contains(entry)) << "an entry's rows must be consecutive";
                finished << current;
                current = entry;
            }
        }
    }
}

TEST_F(ShippedCommentTest, SchoolStepPresetsOfferThePeriodsByNumber)
{
    Database comments(programFile(QStringLiteral("Comment.dat")), Database::Mode::ReadOnly);
    // The filter picks the rows of a single entry; ordering by fldNo puts the first period at the
    // head of the list.
    Recordset periods(comments, QStringLiteral("tblSchoolBroadcast"), QStringLiteral("WHERE fldComment1 = ? ORDER BY fldNo"),
                      {QStringLiteral("第＊時限＞")});
    QStringList names;
    for (periods.moveFirst(); !periods.eof(); periods.moveNext())
        names << merged(periods.value(QStringLiteral("fldComment1")).toString(),
                        periods.value(QStringLiteral("fldComment2")).toString());
    EXPECT_EQ(names.first(), QStringLiteral("第１時限"));
    EXPECT_GE(names.size(), 6);
    // These presets have no sub-entries, so each must have exactly one row, in line with the field
    // rules checked above.
    for (const char *preset : {"始業", "朝の会", "昼休み", "終業"})
        EXPECT_EQ(comments.scalar(QStringLiteral("SELECT count(*) FROM tblSchoolBroadcast WHERE fldComment1 = ?"),
                                  {QString::fromUtf8(preset)}).toInt(), 1) << preset;
}

} // namespace
