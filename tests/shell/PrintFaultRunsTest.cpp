// Fault runs over a print from the main menu (see tests/support/FaultRun.h).
#include "core/ProgramState.h"
#include "editors/frmPrgDayPattern.h"
#include "editors/frmPrgYear.h"
#include "printing/frmSelDayPattern.h"
#include "tests/editors/PrintFromScreen.h"
#include "tests/shell/MainMenuFixture.h"
#include "tests/support/FaultRun.h"
#include "tests/support/PrintThroughPreview.h"

#include <QApplication>
#include <QDate>
#include <QRadioButton>
#include <QTemporaryDir>
#include <vector>

namespace {

// 年間スケジュール from the menu: this year's special days printed to a PDF, then back to the
// menu. The PDF goes outside the program folder: each print stamps its own time into it.
class YearPrintFlow : public MainMenuFixture {
public:
    void begin()
    {
        ASSERT_TRUE(start());
        alter(QStringLiteral("QVR-PC.dat"), QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern) VALUES (?, 5, 5, 2)"),
              {QDate::currentDate().year()});
    }
    void run()
    {
        QTest::mouseClick(button(2), Qt::LeftButton);
        QPointer<frmPrgYear> year = frmPrgYear::loaded();
        ASSERT_TRUE(year);
        printFrom(year, year->cmdPrint, pdfs.path());
        QTest::mouseClick(year->cmdBack, Qt::LeftButton);
        QTRY_VERIFY(year.isNull());
        QTRY_VERIFY(menuShowing());
    }

private:
    QTemporaryDir pdfs;
};

// 日課パターン一覧 from the menu, 印刷 in debug mode: the margins saved (保存, はい), the content
// pages' patterns chosen from the list (参照, OK) and printed to a PDF, then back to the menu.
class DayPatternPrintFlow : public MainMenuFixture {
public:
    void begin()
    {
        ASSERT_TRUE(start());
        gState().gfDebugMode = true;
        // Pattern 1, the one the list offers first, with a name to print.
        alter(QStringLiteral("QVR-PC.dat"),
              QStringLiteral("INSERT INTO tblDayPattern (fldPatternNo, fldPatternName, fldPatternNameQVR, fldProgramStep) "
                             "VALUES (1, '通常', 'ﾂｳｼﾞｮｳ', 1)"));
    }
    void run()
    {
        QTest::mouseClick(button(1), Qt::LeftButton);
        QPointer<frmPrgDayPattern> list = frmPrgDayPattern::loaded();
        ASSERT_TRUE(list);
        Printers::replaceForTest({{QStringLiteral("Office"), QString()}}, pdfs.path());
        // The dialog and the list are modal: each is driven once it shows.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&poll] {
            QPointer<frmSetPrinter> dialog = frmSetPrinter::loaded();
            if (!dialog || !dialog->isVisible() || QApplication::activeModalWidget() != dialog)
                return;
            poll.stop();
            QTest::mouseClick(dialog->optObject[1], Qt::LeftButton, {}, QPoint(6, dialog->optObject[1]->height() / 2));
            PromptSeam::queueAnswer(mbrYes);
            if (dialog)
                QTest::mouseClick(dialog->cmdSave, Qt::LeftButton);
            // The list is answered once it is in front: a box the press meets first runs its own
            // wait before the list opens.
            QTimer pick;
            QObject::connect(&pick, &QTimer::timeout, [&pick] {
                if (auto *picker = qobject_cast<frmSelDayPattern *>(QApplication::activeModalWidget())) {
                    pick.stop();
                    QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
                }
            });
            pick.start(0);
            if (dialog)
                QTest::mouseClick(dialog->cmdDayPattern, Qt::LeftButton);
            pick.stop();
            PromptSeam::queueAnswer(mbrOk);
            if (dialog)
                QTest::mouseClick(dialog->cmdPrint, Qt::LeftButton);
            if (dialog && dialog->isVisible())
                QTest::mouseClick(dialog->cmdBack, Qt::LeftButton);
        });
        poll.start(0);
        QTest::mouseClick(list->cmdPrint, Qt::LeftButton);
        poll.stop();
        Printers::restorePlatform();
        QTest::mouseClick(list->cmdBack, Qt::LeftButton);
        QTRY_VERIFY(list.isNull());
        QTRY_VERIFY(menuShowing());
    }

private:
    QTemporaryDir pdfs;
};

// One press on the way to a screen: the button, by object name, and the screen it opens.
struct Hop {
    const char *button;
    const char *screen;
};

// A screen reached from the menu by its buttons (`Hops`: the menu's button, then each screen's
// button to the next), in debug mode: 印刷 on the last screen through the print dialog's
// preview, then 戻る on each screen back to the menu.
template <const Hop *Hops, int HopCount>
class ScreenPrintFlow : public MainMenuFixture {
public:
    void begin()
    {
        ASSERT_TRUE(start());
        gState().gfDebugMode = true;
        // A day pattern with a name and one step, for the pages to print.
        alter(QStringLiteral("QVR-PC.dat"),
              QStringLiteral("INSERT INTO tblDayPattern (fldPatternNo, fldPatternName, fldPatternNameQVR, fldProgramStep) "
                             "VALUES (1, '通常', 'ﾂｳｼﾞｮｳ', 1)"));
        alter(QStringLiteral("QVR-PC.dat"),
              QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, fldMinute, fldComment, fldChime) VALUES (1, 8, 30, '朝の会', 1)"));
    }
    void run()
    {
        std::vector<QPointer<QWidget>> screens;
        QWidget *from = menu;
        for (int n = 0; n < HopCount; ++n) {
            QTest::mouseClick(from->findChild<QPushButton *>(QLatin1String(Hops[n].button)), Qt::LeftButton);
            QTRY_VERIFY(shown(Hops[n].screen));
            screens.emplace_back(shown(Hops[n].screen));
            from = screens.back();
        }
        printThroughPreview<frmSetPrinter>(from->findChild<QPushButton *>(QStringLiteral("cmdPrint")), pdfs.path());
        for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen) {
            ASSERT_TRUE(*screen);
            QTest::mouseClick((*screen)->findChild<QPushButton *>(QStringLiteral("cmdBack")), Qt::LeftButton);
            QTRY_VERIFY(screen->isNull() || !(*screen)->isVisible());
        }
        QTRY_VERIFY(menuShowing());
    }

private:
    // The screen of that name on show, or none.
    static QWidget *shown(const char *name)
    {
        for (QWidget *widget : QApplication::allWidgets())
            if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                return widget;
        return nullptr;
    }

    QTemporaryDir pdfs;
};

constexpr Hop kSetMessage[] = {{"cmdMenu_0", "frmSetMessage"}};
constexpr Hop kShowSchedule[] = {{"cmdMenu_3", "frmShowSchedule"}};
constexpr Hop kSetSetting[] = {{"cmdMenu_4", "frmSetSetting"}};
constexpr Hop kBaseWeek[] = {{"cmdMenu_2", "frmPrgYear"}, {"cmdShowPrgTunen_0", "frmPrgBase"}};

const FaultFlow kFlows[] = {
    faultFlow<YearPrintFlow>("YearPrint"),
    faultFlow<DayPatternPrintFlow>("DayPatternPrint"),
    faultFlow<ScreenPrintFlow<kSetMessage, 1>>("SetMessagePrint"),
    faultFlow<ScreenPrintFlow<kShowSchedule, 1>>("ShowSchedulePrint"),
    faultFlow<ScreenPrintFlow<kSetSetting, 1>>("SetSettingPrint"),
    faultFlow<ScreenPrintFlow<kBaseWeek, 2>>("BaseWeekPrint"),
};

} // namespace

FAULT_RUNS(PrintFaultRuns, kFlows);
