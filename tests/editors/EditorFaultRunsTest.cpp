// Fault runs over the offline editors' stores: each flow's steps met by every fault (see
// tests/support/FaultRun.h).
#include "tests/editors/EditorFixture.h"
#include "tests/support/FaultRun.h"

#include <QPushButton>

namespace {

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
        QTest::mouseClick(editor->cmdBack, Qt::LeftButton);
        QTRY_VERIFY(editor.isNull());
        QTest::mouseClick(year->cmdBack, Qt::LeftButton);
        QTRY_VERIFY(year.isNull());
    }
};

const FaultFlow kFlows[] = {faultFlow<HolidayPaintFlow>("HolidayPaint")};

} // namespace

FAULT_RUNS(EditorFaultRuns, kFlows);
