// Fault runs over a print from the main menu (see tests/support/FaultRun.h).
#include "editors/frmPrgYear.h"
#include "tests/editors/PrintFromScreen.h"
#include "tests/shell/MainMenuFixture.h"
#include "tests/support/FaultRun.h"

#include <QDate>
#include <QTemporaryDir>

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

const FaultFlow kFlows[] = {faultFlow<YearPrintFlow>("YearPrint")};

} // namespace

FAULT_RUNS(PrintFaultRuns, kFlows);
