// Every list that drops down from a "▼" over its screen in QVR-PC (the adapter tool has none),
// opened as the clerk opens it and closed each way the clerk closes it: a row picked, Esc, a
// click on the screen beside it. Each way the list is hidden and the focus is back in the box it
// fills, so the clerk's next key goes there and not to the control after the list (the manual
// broadcast's preset list took it as a choice and refilled the boxes); and a sound list that
// the wheel over its screen scrolled while it was open is let go of as it closes.

#include "platform/SpreadGrid.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/support/TestWait.h"
#include "tests/support/WindowSystemWheel.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <ostream>

namespace {

class PickerTest;

struct PickerRow {
    const char *name;
    const char *screen;                       // object name of the screen
    std::function<void(PickerTest &)> open;   // brings the screen up from the main menu, ready
    const char *button;                       // the "▼"
    const char *frame;
    const char *list;
    const char *box;
    bool wheel = true;                        // the wheel over the screen scrolls the open list
};
void PrintTo(const PickerRow &row, std::ostream *out) { *out << row.name; }

enum class Way { Pick, Escape, ClickBeside };

class PickerTest : public LiveUnitFixture, public ::testing::WithParamInterface<PickerRow> {
public:
    using LiveUnitFixture::pressMenu;
    void TearDown() override { tearDownClosing(screen); }

    // Menu button `index` opens the screen; it is looked at once it is enabled.
    void openFromMenu(int index)
    {
        pressMenu(index);
        QTRY_VERIFY_WITH_TIMEOUT(shown(GetParam().screen) && shown(GetParam().screen)->isEnabled(), 10000);
        screen = shown(GetParam().screen);
    }
    static QWidget *shown(const char *name)
    {
        for (QWidget *top : QApplication::topLevelWidgets())
            for (QWidget *w : top->findChildren<QWidget *>(QLatin1String(name)))
                if (w->isVisible())
                    return w;
        return nullptr;
    }
    template <class T = QWidget>
    T *control(const char *name) const
    {
        T *found = screen->findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    static void clickCell(SpreadGrid *grid, int row, int col)
    {
        const QModelIndex cell = grid->model()->index(row - 1, col - 1);
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    }
    // A point of the screen where no control lies: its background.
    QPoint background() const
    {
        for (int y = 2; y < screen->height(); y += 4)
            for (int x = 2; x < screen->width(); x += 4)
                if (!screen->childAt(x, y))
                    return {x, y};
        ADD_FAILURE() << "the screen shows no background";
        return {};
    }

    QPointer<QWidget> screen;
};

const PickerRow kRows[] = {
    {"StepEditorChime", "frmPrgDayStep",
     [](PickerTest &t) {
         t.pressMenu(1);
         QTRY_VERIFY(PickerTest::shown("frmPrgDayPattern"));
         QTest::mouseClick(PickerTest::shown("cmdShowPrgStep"), Qt::LeftButton);
         QTRY_VERIFY(PickerTest::shown("frmPrgDayStep"));
         t.screen = PickerTest::shown("frmPrgDayStep");
     },
     "cmdShowChime", "fraInputChime", "sstChime", "txtChime"},
    {"StepEditorMessage", "frmPrgDayStep", {}, "cmdShowMessage_0", "fraInputMessage", "sstMessage", "txtMessage_0"},
    {"TodayChime", "frmNetDayStep", [](PickerTest &t) { t.openFromMenu(12); }, "cmdShowChime", "fraInputChime", "sstChime",
     "txtChime"},
    {"TodayMessage", "frmNetDayStep", {}, "cmdShowMessage_0", "fraInputMessage", "sstMessage", "txtMessage_0"},
    {"UnitSettingsChime", "frmSetSetting",
     [](PickerTest &t) {
         t.openFromMenu(4);
         // Remote broadcast 1: the row with the chime boxes.
         PickerTest::clickCell(t.control<SpreadGrid>("sstSetting"), 13, 1);
     },
     "cmdShowChime_0", "fraInputChime", "sstChimeList", "txtChime_0"},
    {"ManualStartChime", "frmNetManualBroadcast",
     [](PickerTest &t) {
         t.openFromMenu(11);
         QTest::mouseClick(t.control<QPushButton>("chkSetting"), Qt::LeftButton);
     },
     "cmdShowChime_0", "fraInputChime", "sstChime", "txtChime_0"},
    {"ManualEndChime", "frmNetManualBroadcast", {}, "cmdShowChime_1", "fraInputChime", "sstChime", "txtChime_1"},
    {"ManualMessage", "frmNetManualBroadcast", {}, "cmdShowMessage", "fraInputMessage", "sstMessage", "txtMessage"},
    {"ShiftCalendar", "frmNetMoveUpDown", [](PickerTest &t) { t.openFromMenu(13); }, "cmdShowCalendar", "picMonth",
     "sstMonth", "cboDay", false},
};

// A row that opens no screen of its own opens it as the row before it that names one does.
std::function<void(PickerTest &)> opener(const PickerRow &row)
{
    std::function<void(PickerTest &)> open;
    for (const PickerRow &each : kRows) {
        if (each.open)
            open = each.open;
        if (QLatin1String(each.name) == QLatin1String(row.name))
            break;
    }
    return open;
}

// The week row of the calendar's first column that holds no day: a pick there closes it and
// chooses nothing, as a pick of a day would.
int emptyDayRow(SpreadGrid *calendar)
{
    for (int row = 1; row <= calendar->MaxRows(); row += 2)
        if (calendar->GetText(1, row).isEmpty())
            return row;
    ADD_FAILURE() << "every Sunday holds a day";
    return 1;
}

TEST_P(PickerTest, EveryWayOutPutsTheFocusBackInTheBoxAndLetsTheWheelGo)
{
    const PickerRow &row = GetParam();
    prepareUnit();
    startProgram();
    opener(row)(*this);
    ASSERT_TRUE(screen);
    QWidget *window = screen->window();
    // The clerk works in the active window: the window system's word that it is active reaches
    // the widgets a pass later (after a live screen's connecting box, say).
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == window, 3000);
    auto *button = control<QPushButton>(row.button);
    auto *frame = control(row.frame);
    auto *list = control<SpreadGrid>(row.list);
    QWidget *box = control(row.box);
    ASSERT_TRUE(button && frame && list && box);

    for (const Way way : {Way::Pick, Way::Escape, Way::ClickBeside}) {
        SCOPED_TRACE(int(way));
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(frame->isVisible());
        ASSERT_EQ(window->focusWidget(), list);
        if (row.wheel) {
            const int top = list->TopRow();
            wheelOver(box, -2);
            EXPECT_EQ(list->TopRow(), top + 2) << "the open list does not take the wheel";
        }
        switch (way) {
        case Way::Pick:
            if (row.wheel)
                clickCell(list, 6, 1);   // channel 5
            else
                clickCell(list, emptyDayRow(list), 1);
            break;
        case Way::Escape:
            QTest::keyClick(list, Qt::Key_Escape);
            break;
        case Way::ClickBeside:
            QTest::mouseClick(screen, Qt::LeftButton, {}, background());
            break;
        }
        EXPECT_FALSE(frame->isVisible()) << "the list stays open";
        EXPECT_EQ(window->focusWidget(), box) << "the focus is on " << window->focusWidget()->objectName().toStdString();
        if (row.wheel) {
            const int top = list->TopRow();
            wheelOver(box, -2);
            EXPECT_EQ(list->TopRow(), top) << "the closed list still takes the wheel";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pickers, PickerTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<PickerRow> &info) { return std::string(info.param.name); });

} // namespace
