#include "schedule/mdlMonthCalendar.h"

#include "core/ProgramState.h"
#include "platform/FieldColumns.h"

#include <algorithm>

namespace {

constexpr int kSunday = 1;
constexpr int kMonday = 2;
constexpr int kInBetweenRuleMonth = 13;
constexpr int kInBetweenRuleCode = 36;
constexpr int kEquinoxCode = 35;
constexpr int kSaturdayRowsMonth = 20;

bool isWeekdayRuleCode(int code) { return code >= 41 && code <= 87; }

// The composition of one month. Besides the caller's arrays it keeps, per day, whether the day
// is a substitute holiday placed here: debug mode names a substitute after the holiday it stands
// for, and that name must not change which day a later holiday pushes it to. A day named exactly
// "振替休日" is moved on as well, whoever named it.
class MonthComposer {
public:
    MonthComposer(int year, int month, MonthCalendar &calendar, const CalendarErrorSink &reportError)
        : m_year(year), m_month(month), m_days(gfniDaysInMonth(month, year)), m_cal(calendar),
          m_report(reportError), m_school(gState().gfSchoolMode), m_debug(gState().gfDebugMode)
    {
    }

    void applyBaseSchedule(const std::vector<BaseRow> &rows);
    void applyMonthStartSubstitute(const std::vector<NationalHolidayRow> &rows);
    void applyNationalHolidays(const std::vector<NationalHolidayRow> &rows);
    void applyYearlyHolidays(const std::vector<YearlyHolidayRow> &rows);
    void applySpecialDays(const std::vector<SpecialDayRow> &rows);

private:
    struct InBetweenRule {
        bool on = false;
        int pattern = kPatternNotSet;
        QString name;
    };

    bool exists(int day) const { return day >= 1 && day <= m_days; }
    int weekday(int day) const { return gfniWeekday(m_year, m_month, day); }
    void applyBaseRow(int day, const BaseRow &row);
    void giveHolidayPattern(int day, int pattern);
    int firstUnmarkedDayAfter(int day) const;
    bool isMovableSubstitute(int day) const
    {
        return m_substitute[day] || m_cal.name[day] == substituteHolidayName();
    }
    void makeSubstitute(int day, const QString &name, int pattern);
    int resolveHolidayDay(const NationalHolidayRow &row);
    void applyNationalHoliday(const NationalHolidayRow &row, const InBetweenRule &rule);
    void applyInBetweenRule(int day, const InBetweenRule &rule);

    int m_year;
    int m_month;
    int m_days;
    MonthCalendar &m_cal;
    const CalendarErrorSink &m_report;
    bool m_school;
    bool m_debug;
    std::array<bool, 32> m_substitute{};
};

void MonthComposer::applyBaseRow(int day, const BaseRow &row)
{
    m_cal.holidayMark[day] = 0;
    m_cal.colour[day] = dcBase;
    m_cal.name[day] = row.comment;
    m_cal.pattern[day] = static_cast<std::uint8_t>(row.pattern);
}

void MonthComposer::applyBaseSchedule(const std::vector<BaseRow> &rows)
{
    if (m_school) {
        for (const BaseRow &row : rows) {
            if (row.weekNo != 0 || row.month != m_month)
                continue;
            const int first = gfniNthWeekday(m_year, m_month, 1, row.week);
            for (int day = first; first != 0 && exists(day); day += 7)
                applyBaseRow(day, row);
        }
        // A Saturday takes its month's weekly row first, then the row of its week number.
        for (const BaseRow &row : rows)
            if (row.month == kSaturdayRowsMonth)
                if (const int day = gfniNthWeekday(m_year, m_month, row.weekNo, row.week); exists(day))
                    applyBaseRow(day, row);
        return;
    }
    for (const BaseRow &row : rows)
        if (row.month == 0)
            if (const int day = gfniNthWeekday(m_year, m_month, row.weekNo, row.week); exists(day))
                applyBaseRow(day, row);
}

void MonthComposer::giveHolidayPattern(int day, int pattern)
{
    if (pattern == kPatternNotSet)
        return;
    m_cal.pattern[day] = static_cast<std::uint8_t>(pattern);
    m_cal.colour[day] = dcNationalHoliday;
}

int MonthComposer::firstUnmarkedDayAfter(int day) const
{
    for (int later = day + 1; later <= m_days; ++later)
        if (m_cal.holidayMark[later] != kHolidayMark)
            return later;
    return 0;
}

void MonthComposer::makeSubstitute(int day, const QString &name, int pattern)
{
    m_cal.name[day] = name;
    m_cal.holidayMark[day] = kHolidayMark;
    m_substitute[day] = true;
    giveHolidayPattern(day, pattern);
}

// A holiday on the last day of the previous month was a Sunday when this month starts on a
// Monday, so its substitute falls on the 1st. Only a fixed-day row can name that last day.
void MonthComposer::applyMonthStartSubstitute(const std::vector<NationalHolidayRow> &rows)
{
    if (weekday(1) != kMonday)
        return;
    const int previousMonth = m_month == 1 ? 12 : m_month - 1;
    const int previousYear = m_month == 1 ? m_year - 1 : m_year;
    const int lastDay = gfniDaysInMonth(previousMonth, previousYear);
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const NationalHolidayRow &r) {
        return r.month == previousMonth && r.day == lastDay;
    });
    if (row != rows.end())
        makeSubstitute(1, substituteHolidayName(), m_school ? row->syukujitu : row->monday);
}

int MonthComposer::resolveHolidayDay(const NationalHolidayRow &row)
{
    const int code = row.day;
    if (code >= 1 && code <= 31)
        return code;
    if (code == kEquinoxCode) {
        if (m_month == 3 || m_month == 9) {
            const int day = m_month == 3 ? CalendarRules::vernalEquinoxDay(m_year)
                                         : CalendarRules::autumnalEquinoxDay(m_year);
            if (day == 0)
                m_report(m_month == 3 ? QStringLiteral("春分の日エラー") : QStringLiteral("秋分の日エラー"));
            return day;
        }
        m_report(QStringLiteral("春分、秋分の日月エラー"));
        return 0;
    }
    if (isWeekdayRuleCode(code))
        return gfniNthWeekday(m_year, m_month, code / 10 - 3, code % 10);
    m_report(QStringLiteral("祝日の日登録エラー"));
    return 0;
}

void MonthComposer::applyNationalHoliday(const NationalHolidayRow &row, const InBetweenRule &rule)
{
    const int day = resolveHolidayDay(row);
    if (!exists(day)) {
        // A fixed 29 February in a common year is simply absent that year; a day code that
        // resolved to nothing has been reported already or names no day this month.
        if (day != 29 && day != 0)
            m_report(QStringLiteral("祝日の日登録エラー"));
        return;
    }

    if (isMovableSubstitute(day)) {
        // The holiday takes the day; the substitute placed there moves on to the next free day.
        m_substitute[day] = false;
        if (const int later = firstUnmarkedDayAfter(day)) {
            m_cal.name[later] = m_cal.name[day];
            m_cal.holidayMark[later] = kHolidayMark;
            m_substitute[later] = true;
            if (m_cal.colour[day] == dcNationalHoliday) {
                m_cal.pattern[later] = m_cal.pattern[day];
                m_cal.colour[later] = dcNationalHoliday;
            }
        }
    }

    m_cal.holidayMark[day] = kHolidayMark;
    m_cal.name[day] = row.name;

    const int onHoliday = row.syukujitu;
    const int onSunday = m_school ? row.syukujitu : row.sunday;
    const int onSubstitute = m_school ? row.syukujitu : row.monday;
    if (weekday(day) == kSunday && !isWeekdayRuleCode(row.day)) {
        giveHolidayPattern(day, onSunday);
        if (const int later = firstUnmarkedDayAfter(day)) {
            const QString name = m_debug ? substituteHolidayName() + u',' + row.name : substituteHolidayName();
            makeSubstitute(later, name, onSubstitute);
        }
    } else {
        giveHolidayPattern(day, onHoliday);
    }

    if (rule.on)
        applyInBetweenRule(day, rule);
}

// A day between two holidays is a holiday too, unless it is a Sunday or a holiday already. A
// substitute holiday does not count as one of the two: the engine's own, and any day whose
// name begins with "振替休日", debug mode's and a clerk's row so named included.
void MonthComposer::applyInBetweenRule(int day, const InBetweenRule &rule)
{
    for (const int other : {day + 2, day - 2}) {
        if (!exists(other) || m_cal.holidayMark[other] != kHolidayMark || m_substitute[other]
            || m_cal.name[other].startsWith(substituteHolidayName()))
            continue;
        const int between = (day + other) / 2;
        if (m_cal.holidayMark[between] == kHolidayMark || weekday(between) == kSunday)
            continue;
        m_cal.name[between] = rule.name;
        m_cal.holidayMark[between] = kHolidayMark;
        giveHolidayPattern(between, rule.pattern);
    }
}

void MonthComposer::applyNationalHolidays(const std::vector<NationalHolidayRow> &rows)
{
    InBetweenRule rule;
    const auto ruleRow = std::find_if(rows.begin(), rows.end(), [](const NationalHolidayRow &r) {
        return r.month == kInBetweenRuleMonth && r.day == kInBetweenRuleCode;
    });
    if (ruleRow != rows.end())
        rule = {true, ruleRow->syukujitu, ruleRow->name};

    // Highest day code first: the weekday rules, the equinox, then the fixed days from the 31st
    // down, so that of two rows on one day the lower code decides it.
    std::vector<const NationalHolidayRow *> ofMonth;
    for (const NationalHolidayRow &row : rows)
        if (row.month == m_month)
            ofMonth.push_back(&row);
    std::stable_sort(ofMonth.begin(), ofMonth.end(),
                     [](const NationalHolidayRow *a, const NationalHolidayRow *b) { return a->day > b->day; });
    for (const NationalHolidayRow *row : ofMonth)
        applyNationalHoliday(*row, rule);
}

void MonthComposer::applyYearlyHolidays(const std::vector<YearlyHolidayRow> &rows)
{
    for (const YearlyHolidayRow &row : rows) {
        if (row.month != m_month || !exists(row.day))
            continue;
        m_cal.name[row.day] = row.comment;
        m_cal.pattern[row.day] = static_cast<std::uint8_t>(row.pattern);
        m_cal.colour[row.day] = dcHoliday;
    }
}

void MonthComposer::applySpecialDays(const std::vector<SpecialDayRow> &rows)
{
    for (const SpecialDayRow &row : rows) {
        // A row for a day the month lacks is never written by the editors; skip it rather than
        // write outside the month.
        if (row.year != m_year || row.month != m_month || !exists(row.day))
            continue;
        m_cal.name[row.day] = row.comment;
        m_cal.pattern[row.day] = static_cast<std::uint8_t>(row.pattern);
        m_cal.colour[row.day] = dcSpecialDay;
    }
}


// Every row of a query, each made into a calendar row by `read` through the fields' columns.
template <typename Row, std::size_t N, typename Read>
void readRows(Database &project, const char *sql, FieldColumns<N> fields, std::vector<Row> &rows, Read read)
{
    for (Statement row(project, QLatin1String(sql)); row.next();)
        rows.push_back(read(fields, row));
}

} // namespace

CalendarSources gfnReadCalendarSources(Database &project)
{
    CalendarSources sources;
    const ReadSnapshot snapshot(project);
    readRows(project, "SELECT * FROM tblBase", FieldColumns<5>("fldMonth", "fldWeekNo", "fldWeek", "fldPattern", "fldComment"),
             sources.base, [](auto &fields, const Statement &row) {
                 enum { Month, WeekNo, Week, Pattern, Comment };
                 return BaseRow{fields.intValue(row, Month), fields.intValue(row, WeekNo), fields.intValue(row, Week),
                                fields.intValue(row, Pattern), fields.text(row, Comment)};
             });
    readRows(project, "SELECT * FROM tblSyukujitu ORDER BY fldMonth ASC, fldDay ASC",
             FieldColumns<6>("fldMonth", "fldDay", "fldName", "fldSyukujitu", "fldMonday", "fldSunday"),
             sources.nationalHolidays, [](auto &fields, const Statement &row) {
                 enum { Month, Day, Name, Syukujitu, Monday, Sunday };
                 return NationalHolidayRow{fields.intValue(row, Month),     fields.intValue(row, Day),
                                           fields.text(row, Name),          fields.intValue(row, Syukujitu),
                                           fields.intValue(row, Monday),    fields.intValue(row, Sunday)};
             });
    readRows(project, "SELECT * FROM tblHoliday", FieldColumns<4>("fldMonth", "fldDay", "fldPattern", "fldComment"),
             sources.yearlyHolidays, [](auto &fields, const Statement &row) {
                 enum { Month, Day, Pattern, Comment };
                 return YearlyHolidayRow{fields.intValue(row, Month), fields.intValue(row, Day),
                                         fields.intValue(row, Pattern), fields.text(row, Comment)};
             });
    readRows(project, "SELECT * FROM tblYear", FieldColumns<5>("fldYear", "fldMonth", "fldDay", "fldPattern", "fldComment"),
             sources.specialDays, [](auto &fields, const Statement &row) {
                 enum { Year, Month, Day, Pattern, Comment };
                 return SpecialDayRow{fields.intValue(row, Year), fields.intValue(row, Month), fields.intValue(row, Day),
                                      fields.intValue(row, Pattern), fields.text(row, Comment)};
             });
    return sources;
}

void gsbMakeMonthCalendar(int year, int month, MonthCalendar &calendar, const CalendarSources &sources,
                          const CalendarErrorSink &reportError)
{
    MonthComposer composer(year, month, calendar, reportError);
    composer.applyBaseSchedule(sources.base);
    composer.applyMonthStartSubstitute(sources.nationalHolidays);
    composer.applyNationalHolidays(sources.nationalHolidays);
    composer.applyYearlyHolidays(sources.yearlyHolidays);
    composer.applySpecialDays(sources.specialDays);
}

QByteArray gfnYearDayBytes(int year, const CalendarSources &sources)
{
    QByteArray days;
    for (int month = 1; month <= 12; ++month) {
        MonthCalendar calendar;
        gsbMakeMonthCalendar(year, month, calendar, sources);
        // The unit knows OFF and 1-99; 0xFF in its day tables means "unchanged", so a day the
        // calendar leaves not set (a base row holding 255) is OFF there.
        for (int day = 1; day <= gfniDaysInMonth(month, year); ++day)
            days += char(calendar.pattern[day] == kPatternNotSet ? 0 : calendar.pattern[day]);
    }
    return days;
}

void gsbMakeMonthCalendar(int year, int month, MonthCalendar &calendar, Database &project)
{
    gsbMakeMonthCalendar(year, month, calendar, gfnReadCalendarSources(project));
}
