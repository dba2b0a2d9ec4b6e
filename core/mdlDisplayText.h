#pragma once
// Texts shown for stored values in grids, labels and printed lists: pattern numbers, channels
// and repeat counts, clock times, unit settings, national-holiday rules, comment templates and
// their unit-side labels, remote-input names and sound durations.
// Values that have no text (an unknown setting kind, an impossible holiday rule) are reported
// to the error reporter as non-fatal and give an empty text, so the screen goes on.

#include <QString>
#include <array>
#include <cstdint>

class Database;

// "OFF" for 0, empty for 255 (not set), else the number.
QString gfnsOffOrNumber(int value);
// The value right-aligned in `width` places with blanks, digits and blanks full-width
// (4 in two places gives "　４"); a longer value shows whole.
QString gfnsWidePicture(int value, int width);
// The weekday (1 Sunday - 7 Saturday) as "日曜日" … "土曜日", or as its one letter "日" … "土".
QString gfnsWeekdayName(int weekday);
QString gfnsWeekdayLetter(int weekday);
// "外部" for channel 31 when external is allowed, empty for 0, else the number right-aligned
// in `width` blanks (never cut).
QString gfnsChannelPad(int channel, int width, bool externalAllowed);
QString gfnsNumIfFlag(bool flag, int number);
// The repeat count, empty for chime 0 (none) and 31 (external).
QString gfnsChimeRepeatText(int chime, int repeat);
// " 8:05" or " 8:05:00".
QString gfnsTimeText(int hour, int minute, int second, bool withSeconds);

// The full-width text of a unit-setting row: its display kind and its four value bytes.
QString gfnvSettingToStr(int kind, const std::array<std::uint8_t, 4> &values);
// Unit-setting rows that exist only in the general edition (BGM start time, time unit, time
// signal, clock device: rows 2, 9, 10, 11); the school edition greys them and skips them.
bool gfnfGeneralOnlySetting(int settingNo);
// The content text of a unit-setting row as the settings screen and the printed settings list
// show it: a general-only row of a school-edition project reads "（一般用のみ）" whatever it
// stores.
QString gfnsSettingContent(int settingNo, int kind, std::array<std::uint8_t, 4> values, bool schoolMode);
// The full-width text of a national-holiday rule: month and day code (1-31 a fixed day, 35 the
// equinox day, 36 the in-between holiday, 41-87 the n-th weekday).
QString gfnsHolidayRuleToStr(int month, int dayCode);

// Comment templates: a final "＞" marks an entry with second-level entries, a "＊" the place
// where the chosen second-level text goes.
bool gfnfCommentHasMark(const QString &text);
// The template as shown when no second-level entry is chosen ("第＊時限＞" gives "第時限").
QString gfnsCommentStrip(const QString &templateText);
// The template with a second-level text put in ("第＊時限＞" and "３" give "第３時限").
QString gfnsCommentMerge(const QString &templateText, const QString &second);
// The unit-side label of a preset comment in one table of the comment database; empty when
// there is none. Database errors (a missing table) are thrown to the caller.
QString gfnsGetCommentUnit(Database &commentDb, const QString &first, const QString &second,
                           const QString &table);

// A remote-input name with "端子" added before its closing number, or removed.
QString gfnsTerminalName(const QString &name, bool remove);
// A duration as " m:ss" (rounded to the second) or " m:ss.mmm"; whole hours add to the minutes.
QString gfnsMsecToText(std::int32_t msec, bool withMsec);
