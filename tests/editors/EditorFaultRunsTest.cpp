// Fault runs over the offline editors' stores: each flow's steps met by every fault (see
// tests/support/FaultRun.h). Each flow leaves its rows as it found them, so that it runs again.
#include "platform/MsgBoxCodes.h"
#include "tests/editors/BaseFixture.h"
#include "tests/editors/DayStepFixture.h"
#include "tests/editors/EditorFixture.h"
#include "tests/editors/SoundRegisterFixture.h"
#include "tests/editors/SyukujituFixture.h"
#include "tests/support/FaultRun.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QTabWidget>

namespace {

// 戻る on a screen, waited for until the screen is gone.
template <class Screen>
void leave(QPointer<Screen> &screen)
{
    QTest::mouseClick(screen->cmdBack, Qt::LeftButton);
    QTRY_VERIFY(screen.isNull());
}

// 休日スケジュール from the annual screen: a day and a block painted, then back to the menu.
class HolidayPaintFlow : public EditorFixture {
public:
    void run()
    {
        ASSERT_TRUE(openYear());
        QTest::mouseClick(year->cmdShowPrgTunen[2], Qt::LeftButton);
        QPointer<frmPrgHoliday> editor = frmPrgHoliday::loaded();
        ASSERT_TRUE(editor);
        palette(palRegister, 5, QStringLiteral("休"));
        clickCell(*editor->sstHoliday, 8, 15);
        dragCells(*editor->sstHoliday, 11, 30, 12, 31);
        leave(editor);
        leave(year);
    }
};

// The chime and message register: a chime registered and deleted, a message registered and
// overwritten, the messages cleared, then back.
class RegisterStoreFlow : public SoundRegisterFixture {
public:
    void run()
    {
        open();
        ASSERT_TRUE(screen);
        retype(screen->txtCh, QStringLiteral("3"));
        typeName(QStringLiteral("始業"));
        click(screen->cmdSet);
        retype(screen->txtCh, QStringLiteral("3"));
        PromptSeam::queueAnswer(mbrYes);
        click(screen->cmdDelete);

        screen->tabSource->setCurrentIndex(1);
        retype(screen->txtCh, QStringLiteral("6"));
        typeName(QStringLiteral("朝の会"));
        click(screen->cmdSet);
        retype(screen->txtCh, QStringLiteral("6"));
        typeName(QStringLiteral("清掃"));
        PromptSeam::queueAnswer(mbrYes);
        click(screen->cmdSet);
        PromptSeam::queueAnswer(mbrYes);
        QTest::mouseClick(screen->cmdDelete, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
        leave(screen);
    }
};

// The day-pattern list: a pattern named, renamed and deleted, a pattern with content copied
// onto another and that one deleted with its content, then back.
class DayPatternStoreFlow : public EditorScreenFixture<frmPrgDayPattern> {
public:
    void begin()
    {
        addPattern(1, QStringLiteral("通常"), true, 60);
        addStep(1, 3, 0);
    }
    void run()
    {
        open();
        ASSERT_TRUE(screen);
        retype(screen->txtPatternNo, QStringLiteral("3"));
        typeName(QStringLiteral("短縮"));
        click(screen->cmdSet);
        retype(screen->txtPatternNo, QStringLiteral("3"));
        typeName(QStringLiteral("午前"));
        PromptSeam::queueAnswer(mbrYes);
        click(screen->cmdSet);
        retype(screen->txtPatternNo, QStringLiteral("3"));
        PromptSeam::queueAnswer(mbrYes);
        click(screen->cmdDelete);

        retype(screen->txtPatternNoCopy, QStringLiteral("1"));
        retype(screen->txtPatternNo, QStringLiteral("6"));
        click(screen->cmdCopy);
        retype(screen->txtPatternNo, QStringLiteral("6"));
        PromptSeam::queueAnswer(mbrYes);
        click(screen->cmdDelete);
        leave(screen);
    }
};

// The step editor from the day-pattern list: two steps added, all deleted, back to the list
// and back to the menu.
class DayStepStoreFlow : public DayStepFixture {
public:
    void begin() { addPattern(3, QStringLiteral("通常"), false); }
    void run()
    {
        openEditor(3);
        addStep(8, 0, QStringLiteral("始業"));
        addStep(12, 30, QStringLiteral("終了"));
        PromptSeam::queueAnswer(mbrYes);
        QTest::mouseClick(editor->cmdBroadcastDelete, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
        back();
        QTRY_VERIFY(!editor->isVisible());
        leave(screen);
    }
};

// 週間 (the general edition's weekly grid): a cell and a block painted, then back to the menu.
class BaseWeekPaintFlow : public BaseFixture {
public:
    void run()
    {
        ASSERT_TRUE(openBase(false));
        palette(palRegister, 9, QStringLiteral("朝会"));
        clickCell(*base->sstMonth, 2, 3);
        dragCells(*base->sstMonth, 3, 2, 4, 6);
        leave(base);
        leave(year);
    }
};

// 月間 (the school edition's months and n-th Saturdays): every month painted, the Saturdays
// painted and one erased, then back to the menu.
class BaseMonthPaintFlow : public BaseFixture {
public:
    void run()
    {
        ASSERT_TRUE(openBase(true));
        palette(palRegister, 4, QStringLiteral("授業"));
        auto *corner = base->sstWeek->findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(corner);
        QTest::mouseClick(corner, Qt::LeftButton);
        palette(palRegister, 6);
        clickRowHeader(*base->sstSaturday, 1);
        palette(palDelete, 255);
        clickCell(*base->sstSaturday, 1, 3);
        leave(base);
        leave(year);
    }
};

// 祝日スケジュール: a pattern painted, a holiday added and deleted, the list stored as the
// defaults in "Master.dat" and read back, then back to the menu.
class SyukujituStoreFlow : public SyukujituFixture {
public:
    void run()
    {
        ASSERT_TRUE(openEditor());
        palette(palRegister, 44);
        clickCell(grid(), 1, 3);
        editMode(true);
        typeName(QStringLiteral("創立記念日"));
        typeNumber(editor->txtMonth, QStringLiteral("6"));
        typeNumber(editor->txtDay, QStringLiteral("10"));
        QTest::mouseClick(editor->cmdSet, Qt::LeftButton);
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellCentre(grid(), 18, 1));
        PromptSeam::queueAnswer(mbrYes);
        QTest::mouseClick(editor->cmdDelete, Qt::LeftButton);
        PromptSeam::queueAnswer(mbrYes);
        QTest::mouseClick(editor->cmdSaveMaster, Qt::LeftButton);
        PromptSeam::queueAnswer(mbrYes);
        QTest::mouseClick(editor->cmdReadMaster, Qt::LeftButton);
        editMode(false);
        leave(editor);
        leave(year);
    }
};

// 年間スケジュール: a day painted, 全て削除, then back to the menu.
class YearDeleteAllFlow : public EditorFixture {
public:
    void run()
    {
        ASSERT_TRUE(openYear());
        palette(palRegister, 7, QStringLiteral("遠足"));
        clickCell(*year->sstMonth[0], 3, 4);
        PromptSeam::queueAnswer(mbrYes);
        QTest::mouseClick(year->cmdAllDelete, Qt::LeftButton);
        leave(year);
    }
};

const FaultFlow kFlows[] = {
    faultFlow<HolidayPaintFlow>("HolidayPaint"),
    faultFlow<RegisterStoreFlow>("RegisterStore"),
    faultFlow<DayPatternStoreFlow>("DayPatternStore"),
    faultFlow<DayStepStoreFlow>("DayStepStore"),
    faultFlow<BaseWeekPaintFlow>("BaseWeekPaint"),
    faultFlow<BaseMonthPaintFlow>("BaseMonthPaint"),
    faultFlow<SyukujituStoreFlow>("SyukujituStore"),
    faultFlow<YearDeleteAllFlow>("YearDeleteAll"),
};

} // namespace

FAULT_RUNS(EditorFaultRuns, kFlows);
