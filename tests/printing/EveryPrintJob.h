/*
 * Fills a test project with rows that stretch the print layouts, then offers the print dialog's
 * pages as a list of callable jobs. SetUp writes the tables in one transaction and prepares a PDF
 * printer; jobs() pairs a name and orientation with a function that draws on a PrintJob. A test
 * goes through the list, prepares paper, header and edition itself, and calls print. The functions
 * read the project, the edition flag and the printer when called, so they work only while the
 * fixture lives.
 */
#pragma once
// Every page layout the print dialog runs, with a project that fills each one to its largest:
// full chime and message lists, a day pattern of 64 long steps with its BGM periods and
// interval broadcast, long comments and holiday names, lists of two pages, fifty remote inputs
// and months whose totals run past 100 hours.

#include "core/ProgramState.h"
#include "printing/PrintJob.h"
#include "printing/mdlPrintBaseList.h"
#include "printing/mdlPrintDeviceSettings.h"
#include "printing/mdlPrintHolidayList.h"
#include "printing/mdlPrintList.h"
#include "printing/mdlPrintMonthCalendar.h"
#include "printing/mdlPrintPattern.h"
#include "printing/mdlPrintScheduleForm.h"
#include "printing/mdlPrintSpecialDayList.h"
#include "printing/mdlPrintTestPage.h"
#include "schedule/mdlMonthCalendar.h"
#include "tests/schedule/ProjectFixture.h"

#include <QPrinter>
#include <functional>
#include <memory>
#include <vector>

class EveryPrintJobFixture : public ProjectFixture {
protected:
    struct Job {
        // Appears in failure messages, and PageFitTest also looks for "test page" in it to leave
        // lines and boxes out of its frame check, so renaming a job can change what is checked.
        const char *name;
        // The caller builds its page from this flag; print does not turn the paper itself.
        bool landscape;
        // The caller runs such a job twice, with gfSchoolMode off and on, and any other job once
        // with it off.
        bool byEdition; // draws differently in the school and the general edition
        // Draws the whole job; the caller asserts that it returns true.
        std::function<bool(PrintJob &)> print;
    };

    void SetUp() override
    {
        ProjectFixture::SetUp();
        gState().giStartYear = 2021;
        const QString longName = QString(15, QChar(0xFF37)); // fifteen full-width letters
        // Pattern names get one letter more than this, twenty in all.
        const QString unitName = QString(19, QLatin1Char('N'));
        // Groups all the writes below up to commit(), so a row added to this set-up belongs before
        // that call.
        Transaction rows(project);
        // Channels run up to 31 because the pattern steps below refer to chime 31.
        for (int ch = 1; ch <= 31; ++ch)
            project.execute(QStringLiteral("INSERT INTO tblChime (fldCh, fldRepeat, fldComment, fldCommentQVR) VALUES (?, 9, ?, ?)"),
                            {ch, longName, unitName});
        // Message 99, the last one here, is what the steps, BGM periods and interval broadcasts
        // use.
        for (int ch = 1; ch <= 99; ++ch)
            project.execute(QStringLiteral("INSERT INTO tblMessage (fldCh, fldComment, fldCommentQVR) VALUES (?, ?, ?)"),
                            {ch, longName, unitName});
        // Only patterns 5 and 7 get fldProgramStep 1, as only they receive steps below. The total
        // of 600 is in minutes, the ten hours that make monthly sums pass 100.
        for (int n = 1; n <= 99; ++n)
            project.execute(QStringLiteral("INSERT INTO tblDayPattern (fldPatternNo, fldPatternName, fldPatternNameQVR, "
                                           "fldProgramStep, fldTotalTime) VALUES (?, ?, ?, ?, 600)"),
                            {n, longName, unitName + QLatin1Char('N'), n == 5 || n == 7 ? 1 : 0});
        // Pattern 5 is the one the single pattern page draws and 7 the one the chosen contents job
        // asks for, so both need full contents.
        for (int pattern : {5, 7}) {
            // The minute carries into the hour: i = 59 gives 8:59:59, i = 60 gives 9:00:59 and the
            // last step, i = 63, gives 9:03:59.
            for (int i = 0; i < 64; ++i)
                project.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldSecond, fldComment, "
                                               "fldChime, fldMessage, fldMesRepeat) VALUES (?, ?, ?, 59, ?, 31, 99, 9)"),
                                {pattern, 8 + i / 60, i % 60, longName});
            // Six half-hour periods that do not overlap, from 12:00-12:30 to 17:00-17:30.
            for (int i = 0; i < 6; ++i)
                project.execute(QStringLiteral("INSERT INTO tblBgm (fldPatternNo, fldStartHour, fldStartMinute, fldEndHour, "
                                               "fldEndMinute, fldComment, fldMessage) VALUES (?, ?, 0, ?, 30, ?, 99)"),
                                {pattern, 12 + i, 12 + i, longName});
            project.execute(QStringLiteral("INSERT INTO tblInterval (fldPatternNo, fldStartHour, fldEndHour, fldInterval, "
                                           "fldBroadcast1, fldBroadcast2, fldBroadcast3, fldBroadcast4, fldBroadcast5, "
                                           "fldBroadcast6) VALUES (?, 9, 17, 60, 99, 99, 99, 99, 99, 99)"),
                            {pattern});
        }
        // Weekdays run pattern 3 (ten hours), weekends 0; the numbered Saturdays and some months
        // fill the weekly list onto a second page.
        addWeekdayBase(3);
        // Three months of five weeks of seven days add 105 rows, each with its own month, week and
        // weekday.
        for (int month : {1, 2, 20})
            for (int weekNo = 1; weekNo <= 5; ++weekNo)
                for (int week = 1; week <= 7; ++week)
                    project.execute(QStringLiteral("INSERT INTO tblBase (fldMonth, fldWeekNo, fldWeek, fldPattern, fldComment) "
                                                   "VALUES (?, ?, ?, 99, ?)"),
                                    {month, weekNo, week, longName});
        // Three days in each of ten months: i = 0 is 1 January and i = 29 is 3 October.
        for (int i = 0; i < 30; ++i)
            project.execute(QStringLiteral("INSERT INTO tblSyukujitu (fldMonth, fldDay, fldName, fldSyukujitu, fldMonday, "
                                           "fldSunday) VALUES (?, ?, ?, 99, 99, 99)"),
                            {1 + i / 3, 1 + i % 3, longName});
        // Five days in each of twelve months: i = 0 is 10 January and i = 59 is 14 December.
        for (int i = 0; i < 60; ++i)
            project.execute(QStringLiteral("INSERT INTO tblHoliday (fldMonth, fldDay, fldPattern, fldComment) VALUES (?, ?, 0, ?)"),
                            {1 + i / 5, 10 + i % 5, longName});
        // These rows carry 2025, the year the jobs print. Days 20 to 28 exist in February too and
        // miss days 1 to 3 and 10 to 14 used above, so the three date tables never name the same
        // day.
        for (int month = 1; month <= 3; ++month)
            for (int day = 20; day <= 28; ++day)
                project.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern, fldComment) "
                                               "VALUES (2025, ?, ?, 99, ?)"),
                                {month, day, longName});
        // The unit settings with fifty remote inputs: two pages.
        project.attach(programFile(QStringLiteral("Master.dat")), QStringLiteral("master"));
        project.execute(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1, fldValue2, fldValue3, "
                                       "fldValue4, fldMode) SELECT fldItem, fldSettingNo, fldValue1, fldValue2, "
                                       "fldValue3, fldValue4, fldMode FROM master.tblSetting"));
        // Has to follow the copy, which brings in the row with its value from Master.dat.
        project.execute(QStringLiteral("UPDATE tblSetting SET fldValue1 = 3 WHERE fldSettingNo = 12"));
        rows.commit();

        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // PDF output needs no installed printer, so the tests also run on a machine without one.
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(programFile(QStringLiteral("unused.pdf")));
    }

    // The jobs by their number and print target, each drawing as the dialog calls it.
    std::vector<Job> jobs()
    {
        // Capturing this reference by reference binds to the project itself, not to the local
        // name, so the functions stay valid after jobs() returns.
        Database &p = project;
        return {
            {"1 chime list", false, false, [&p](PrintJob &j) { return fnfPrintChimeList(j, p); }},
            {"2 message list", false, false, [&p](PrintJob &j) { return fnfPrintMessageList(j, p); }},
            {"3 pattern names", false, true, [&p](PrintJob &j) { return fnfPrintPatternList(j, p); }},
            {"3 pattern contents", true, true, [&p](PrintJob &j) { return fnfPrintAllPatternPages(j, p); }},
            {"3 chosen pattern contents", true, true, [&p](PrintJob &j) { return fnfPrintSelectedPatternPages(j, p, "7"); }},
            {"4 pattern page", true, true, [&p](PrintJob &j) { return fnfPrintOnePatternPage(j, p, 5); }},
            {"6 special-day list", false, false,
             [&p](PrintJob &j) { return fnfPrintSpecialDayList(j, p, 2025, 2025, 1, 12); }},
            {"6 special-day calendar", false, false,
             [&p](PrintJob &j) { return fnfPrintMonthCalendar(j, p, 2025, 2025, 1, 6, dcSpecialDay); }},
            {"6 annual calendar", false, false, [&p](PrintJob &j) { return fnfPrintMonthCalendar(j, p, 2025, 2025, 7, 12, 0); }},
            {"7 monthly base", false, false, [&p](PrintJob &j) { return fnfPrintMonthlyBase(j, p); }},
            {"8 national holidays", false, true,
             [&p](PrintJob &j) { return fnfPrintNationalHolidays(j, p, gState().gfSchoolMode); }},
            {"9 holidays", false, false, [&p](PrintJob &j) { return fnfPrintHolidays(j, p); }},
            {"10 schedule form", true, true,
             [&p](PrintJob &j) { return fnfPrintScheduleForm(j, p, 2025, 2025, 1, 3, gState().gfSchoolMode); }},
            {"110 reduced calendar", false, false, [&p](PrintJob &j) { return fnfPrintReducedCalendar(j, p, 2025, 2025); }},
            {"12 device settings", false, true,
             [&p](PrintJob &j) { return fnfPrintDeviceSettings(j, p, gState().gfSchoolMode); }},
            {"14 weekly base", false, false, [&p](PrintJob &j) { return fnfPrintWeeklyBase(j, p); }},
            {"100 test page", false, false, [this](PrintJob &j) {
                 // The strings are fixed whatever margins the caller sets, which keeps the page's
                 // texts equal from paper to paper for the comparison with A4.
                 return fnfPrintTestPage(j, project, *printer, {"25", "15", "15", "15", "4"}, false);
             }},
            {"100 test page landscape", true, false, [this](PrintJob &j) {
                 // The last argument must agree with the landscape field of the same entry, since
                 // the caller shapes the paper by that field.
                 return fnfPrintTestPage(j, project, *printer, {"25", "15", "15", "15", "4"}, true);
             }},
        };
    }

    // Empty until SetUp has run; only the two test page jobs dereference it, at the moment they
    // print.
    std::unique_ptr<QPrinter> printer;
};
