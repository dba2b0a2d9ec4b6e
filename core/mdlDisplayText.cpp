/*
 * Turns stored settings, times, holiday rules, comment templates and terminal names into display
 * texts. Most numbers pass through picture and then full: they are padded first and widened after,
 * so the padding is part of what gets converted. gfnsSettingContent adjusts a setting's bytes and
 * hands them to gfnvSettingToStr, which picks the form by kind. An unknown kind or holiday code is
 * reported and shown blank. Only gfnsGetCommentUnit reads the database, and no state changes
 * between calls.
 */
#include "core/mdlDisplayText.h"

#include "core/Cp932.h"
#include "core/mdlErrorReport.h"
#include "platform/Recordset.h"

namespace {

// commentMark counts only at the very end of a template; insertMark is the place where
// gfnsCommentMerge puts the second text.
const QString commentMark = QStringLiteral("＞");
const QString insertMark = QStringLiteral("＊");
const QString generalOnly = QStringLiteral("（一般用のみ）");

// A value right-aligned in `width` characters with blanks ("@@@"); a longer value shows whole.
QString picture(int value, int width)
{
    return QString::number(value).rightJustified(width, u' ');
}

// A value with leading zeros to `width` digits ("00").
QString zeroPicture(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString full(const QString &text)
{
    return Cp932::toFullWidth(text);
}

// Comment texts are trimmed of single-byte blanks only; an ideographic space is content.
QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.sliced(begin, end - begin).toString();
}

// Reports and hands back the blank in one step, so a caller can end with a single return.
QString reportedEmpty(const QString &what)
{
    gsbErrorReport(what, false);
    return {};
}

// A chime of the remote-broadcast text: none, external, or channel 1-30.
QString remoteChime(int chime)
{
    if (chime == 0)
        return QStringLiteral("－－  　");
    if (chime == 31) {
        const QString external = QStringLiteral("外部");
        // The three forms of a chime each take 8 bytes in code page 932, so what follows stays in
        // its column: "外部" is 4 bytes and gets 4 blanks, while a channel is 4 for its two wide
        // digits, 2 for "ch" and 2 for the wide space.
        return external + QString(8 - Cp932::byteLength(external), u' ');
    }
    return full(picture(chime, 2)) + QStringLiteral("ch　");
}

QString remoteBroadcastText(int message, int repeat, int startChime, int endChime)
{
    // The repeat count plays no part here. With message 0 but a chime set, the full text is built
    // with dashes in the message's place.
    if (message == 0 && startChime == 0 && endChime == 0)
        return QStringLiteral("ＯＦＦ");
    if (startChime > 31 || endChime > 31 || message > 99)
        return {};
    // Both forms take 12 bytes as long as the repeat count has one digit; picture does not cut a
    // longer one.
    const QString messagePart = message == 0
        ? QStringLiteral("－－  　　　")
        : full(picture(message, 2)) + QStringLiteral("ch／") + full(picture(repeat, 1)) + QStringLiteral("回");
    return QStringLiteral("開始:") + remoteChime(startChime) + QStringLiteral("ﾒｯｾｰｼﾞ:") + messagePart
        + QStringLiteral("　終了:") + remoteChime(endChime);
}

// Picks the text of value 1 from a list indexed 0..n-1; 255 means the setting exists only in
// the general edition when `generalOnlyAt255` is set; anything else has no text.
QString choice(int value, std::initializer_list<const char16_t *> texts, bool generalOnlyAt255)
{
    if (generalOnlyAt255 && value == 255)
        return generalOnly;
    // The length of the list is the range check: with two texts only 0 and 1 show, and 2 gives a
    // blank.
    if (value >= 0 && value < int(texts.size()))
        return QString::fromUtf16(texts.begin()[value]);
    return {};
}

QString clockPart(int hour, int minute)
{
    return picture(hour, 2) + QStringLiteral("時") + picture(minute, 2) + QStringLiteral("分");
}

// Length of the number that closes a remote-input name: two characters when the one before
// the last is a digit 1-9 (full-width or not), else one.
qsizetype closingNumberLength(const QString &name)
{
    // An empty name gives 0 and a single character 1, whatever it is; the last character itself is
    // never tested.
    if (name.size() < 2)
        return name.size();
    const QChar before = Cp932::toHalfWidth(name.at(name.size() - 2)).at(0);
    return (before >= u'1' && before <= u'9') ? 2 : 1;
}

} // namespace

QString gfnsOffOrNumber(int value)
{
    if (value == 0)
        return QStringLiteral("OFF");
    if (value == 255)
        return {};
    return QString::number(value);
}

QString gfnsChannelPad(int channel, int width, bool externalAllowed)
{
    // Where external is not allowed, 31 is shown as a plain number.
    if (externalAllowed && channel == 31)
        return QStringLiteral("外部");
    if (channel == 0)
        return {};
    return picture(channel, width);
}

QString gfnsNumIfFlag(bool flag, int number)
{
    return flag ? QString::number(number) : QString();
}

QString gfnsChimeRepeatText(int chime, int repeat)
{
    // Neither no chime (0) nor the external one (31) shows a repeat count, whatever count is
    // stored.
    return (chime == 0 || chime == 31) ? QString() : QString::number(repeat);
}

QString gfnsTimeText(int hour, int minute, int second, bool withSeconds)
{
    // The hour is padded with a blank, the minute with a zero: 8, 5, 9 gives " 8:05:09", the fixed
    // places gfnlTimeTextToSec cuts at.
    QString text = picture(hour, 2) + u':' + zeroPicture(minute, 2);
    if (withSeconds)
        text += u':' + zeroPicture(second, 2);
    return text;
}

// The kind decides how many of the four bytes are read and what they mean. A value out of range
// within a known kind gives a blank without a report; only an unknown kind is reported.
QString gfnvSettingToStr(int kind, const std::array<std::uint8_t, 4> &values)
{
    const int v1 = values[0];
    switch (kind) {
    case 1:
        return v1 == 255 ? generalOnly : full(picture(v1, 3) + QStringLiteral("秒"));
    case 2:
        // Low byte first: the bytes 44 and 1 give 1 * 256 + 44 = 300 seconds.
        return full(picture(values[1] * 256 + v1, 3) + QStringLiteral("秒"));
    case 3:
        return choice(v1, {u"なし", u"あり"}, true);
    case 7:
        return choice(v1, {u"±３０秒", u"５０秒～１０秒", u"ＮＴＰサーバ"}, false);
    case 9:
        return choice(v1, {u"使用しない", u"標準：５", u"オプション：３１", u"オプション：５０"}, false);
    case 10:
        if (v1 == 0)
            return QStringLiteral("ＯＦＦ");
        if (v1 <= 30)
            return full(QString::number(v1) + QStringLiteral("ch"));
        return v1 == 31 ? QStringLiteral("外部") : QString();
    case 11:
        return remoteBroadcastText(v1, values[1], values[2], values[3]);
    case 12: {
        // Four zero bytes count as not set, so they never show as four zeros with points.
        if (values == std::array<std::uint8_t, 4>{})
            return QStringLiteral("設定なし");
        QStringList parts;
        for (const std::uint8_t v : values)
            parts << full(picture(v, 3));
        return parts.join(u'.');
    }
    case 13:
        return choice(v1, {u"分", u"秒"}, true);
    case 15:
        return choice(v1, {u"使用しない", u"使用する"}, true);
    case 16: {
        QString text = clockPart(v1, values[1]);
        // Bytes 0 and 1 are the start, 2 and 3 the end. Equal times show once: 8, 30, 8, 30 has no
        // "～" part.
        if (values[2] != v1 || values[3] != values[1])
            text += QStringLiteral("～") + clockPart(values[2], values[3]);
        return full(text);
    }
    case 17:
        return choice(v1, {u"なし", u"小", u"中", u"大"}, true);
    default:
        return reportedEmpty(QStringLiteral("初期設定値表示変換時エラー"));
    }
}

bool gfnfGeneralOnlySetting(int settingNo)
{
    // These are setting numbers, not the kinds of gfnvSettingToStr, although the same four numbers
    // occur there as kinds too.
    return settingNo == 2 || settingNo == 9 || settingNo == 10 || settingNo == 11;
}

// The bytes come by value, so replacing the first one leaves the caller's setting as it was.
QString gfnsSettingContent(int settingNo, int kind, std::array<std::uint8_t, 4> values, bool schoolMode)
{
    // 255 is the value the kinds of these rows show as "（一般用のみ）".
    if (schoolMode && gfnfGeneralOnlySetting(settingNo))
        values[0] = 255;
    return gfnvSettingToStr(kind, values);
}

QString gfnsWidePicture(int value, int width) { return full(picture(value, width)); }

QString gfnsWeekdayLetter(int weekday)
{
    // Weekdays count from 1 for Sunday to 7 for Saturday, unlike QDate::dayOfWeek, where 1 is
    // Monday.
    static const char16_t letters[] = u"日月火水木金土";
    return weekday >= 1 && weekday <= 7 ? QString(QChar(letters[weekday - 1])) : QString();
}

QString gfnsWeekdayName(int weekday)
{
    const QString letter = gfnsWeekdayLetter(weekday);
    return letter.isEmpty() ? letter : letter + QStringLiteral("曜日");
}

// A day code of 1 to 31 is a fixed day, 35 a day that moves between two dates (March and September
// only), 36 a row without a date, and 41 to 87 the nth weekday of the month. What fits none of
// these is reported; the month itself is not checked.
QString gfnsHolidayRuleToStr(int month, int dayCode)
{
    const QString monthPart = full(picture(month, 2) + QStringLiteral("月"));
    if (dayCode >= 1 && dayCode <= 31)
        return monthPart + u' ' + full(picture(dayCode, 4) + QStringLiteral("日"));
    if (dayCode == 35 && month == 3)
        return monthPart + QStringLiteral("２０,２１日");
    if (dayCode == 35 && month == 9)
        return monthPart + QStringLiteral("２２,２３日");
    if (dayCode == 36)
        return QStringLiteral("　－月　　 　－日");
    if (dayCode >= 41) {
        // The tens hold the week plus 3, the units the weekday: 42 gives week 1 and weekday 2, the
        // first Monday. 48 to 50 fail the test below, as their units are 8, 9 and 0.
        const int n = dayCode / 10 - 3;
        const int weekday = dayCode % 10;
        if (weekday >= 1 && weekday <= 7 && n >= 1 && n <= 5)
            return monthPart + u' ' + full(QStringLiteral("第") + QString::number(n))
                + gfnsWeekdayName(weekday);
    }
    return reportedEmpty(QStringLiteral("祝日登録の表示用文字変換時エラー"));
}

bool gfnfCommentHasMark(const QString &text)
{
    return text.endsWith(commentMark);
}

QString gfnsCommentStrip(const QString &templateText)
{
    // Without the closing mark the text is final and stays as it is, an insert mark included.
    if (!gfnfCommentHasMark(templateText))
        return templateText;
    const QStringView body = QStringView(templateText).chopped(commentMark.size());
    const qsizetype star = body.indexOf(insertMark);
    if (star < 0)
        return trimBlanks(body);
    // Only the part behind the insert mark is trimmed; blanks before it stay. "Ａ＊ Ｂ ＞" becomes
    // "ＡＢ".
    return body.first(star).toString() + trimBlanks(body.sliced(star + insertMark.size()));
}

QString gfnsCommentMerge(const QString &templateText, const QString &second)
{
    if (second.isEmpty())
        return gfnsCommentStrip(templateText);
    const qsizetype star = templateText.indexOf(insertMark);
    // A template with no place to insert gives way to the second text entirely.
    if (star < 0)
        return second;
    const QString merged = templateText.left(star) + second + templateText.mid(star + insertMark.size());
    // Here the trim covers both ends of the whole merged text: "Ａ＊Ｂ＞" with "Ｃ" becomes "ＡＣＢ".
    return gfnfCommentHasMark(merged) ? trimBlanks(QStringView(merged).chopped(commentMark.size())) : merged;
}

QString gfnsGetCommentUnit(Database &commentDb, const QString &first, const QString &second,
                           const QString &table)
{
    // The query narrows by the first comment only and the second is compared in code. Sorting by
    // fldNo makes the lowest number win when several rows match.
    Recordset rows(commentDb, table, QStringLiteral("WHERE fldComment1 = ? ORDER BY fldNo"), {first});
    const bool found = rows.findFirst([&](const Recordset &r) {
        return r.value(QStringLiteral("fldComment2")).toString() == second;
    });
    return found ? rows.value(QStringLiteral("fldCommentQVR")).toString() : QString();
}

QString gfnsTerminalName(const QString &name, bool remove)
{
    const QString terminal = QStringLiteral("端子");
    const qsizetype numberAt = name.size() - closingNumberLength(name);
    if (!remove)
        return name.contains(terminal) ? name : name.left(numberAt) + terminal + name.mid(numberAt);
    if (!name.contains(terminal))
        return name;
    // Cuts the two characters before the closing number without looking at them, so "端子" has to
    // stand right there: "入力端子１２" has its number at 4, is cut from 2 and becomes "入力１２". The floor
    // of 0 matters because left returns the whole text for a negative count.
    const qsizetype cutAt = qMax<qsizetype>(0, numberAt - terminal.size());
    return name.left(cutAt) + name.mid(numberAt);
}

QString gfnsMsecToText(std::int32_t msec, bool withMsec)
{
    if (msec < 0)
        return withMsec ? QStringLiteral("--:--    ") : QStringLiteral("--:--");
    const int hours = msec / 3600000;
    const int secondsInHour = (msec / 1000) % 3600;
    const int millis = msec % 1000;
    int minutes = secondsInHour / 60;
    int seconds = secondsInHour % 60;
    // Rounds to the nearest second when no milliseconds are shown. The increment sits last in the
    // condition so that it runs only when rounding up: 59600 ms makes 60 seconds and shows "
    // 1:00".
    if (!withMsec && millis >= 500 && ++seconds == 60) {
        // The minute may then read 60; it is never carried into the hours.
        seconds = 0;
        ++minutes;
    }
    // Hours are folded into the minutes: 3725400 ms is 1 hour, 2 minutes and 5 seconds and shows
    // "62:05". So 3599500 ms, rounded up to minute 60, reads "60:00" just as 3600000 ms does.
    QString text = hours == 0 ? picture(minutes, 2) : QString::number(hours * 60 + minutes);
    text += u':' + zeroPicture(seconds, 2);
    if (withMsec)
        text += u'.' + zeroPicture(millis, 3);
    return text;
}
