// Enter, Esc and Tab on QVR-PC's forms, as the operator meets them with the keyboard: one table
// of the forms that name a default or a cancel button, forms that give those keys no rule, and
// forms with an Enter rule of their own (tests/support/FormKeysCheck.h says what is checked).
#include "core/MainWindowRef.h"
#include "core/frmDlgProgress.h"
#include "devicedata/frmSetSetting.h"
#include "devicedata/frmShowError.h"
#include "devicedata/frmUtilFirmUp.h"
#include "editors/frmPrgDayPattern.h"
#include "editors/frmPrgHoliday.h"
#include "editors/frmPrgSyukujitu.h"
#include "editors/frmSetMessage.h"
#include "live/frmNetManualBroadcast.h"
#include "live/frmNetMoveUpDown.h"
#include "live/frmUtilDayStep.h"
#include "live/frmUtilMenu.h"
#include "live/frmUtilMoveUpDown.h"
#include "live/frmUtilYear.h"
#include "platform/Printers.h"
#include "printing/frmPrintPreview.h"
#include "printing/frmSelDayPattern.h"
#include "printing/frmSetPrinter.h"
#include "session/frmNetReceive.h"
#include "session/frmNetSendReceive.h"
#include "session/frmSetLanConnect.h"
#include "shell/StartRoutine.h"
#include "shell/frmAbout.h"
#include "shell/frmAskSchool.h"
#include "shell/frmInputPassword.h"
#include "shell/frmMaintenance.h"
#include "shell/frmSetOption.h"
#include "shell/frmSetPassword.h"
#include "tests/shell/StartUpFixture.h"
#include "tests/support/FormKeysCheck.h"

#include <functional>

namespace {

struct KeyRow {
    std::function<QWidget *()> open;   // the form as its opener makes it, not yet shown
    ExpectedKeys keys;
};

class FormKeysTest : public StartUpFixture {
protected:
    void SetUp() override
    {
        StartUpFixture::SetUp();
        ASSERT_TRUE(gfnfStartProgram(environment()));
        Printers::replaceForTest({{QStringLiteral("Office"), QString()}}, programFolder.path());
    }
    void TearDown() override
    {
        Printers::restorePlatform();
        StartUpFixture::TearDown();
    }
};

TEST_F(FormKeysTest, EnterEscAndTabGoWhereTheFormSays)
{
    const QString project = programFile(QStringLiteral("QVR-PC.dat"));
    const std::vector<KeyRow> rows{
        // Forms that name their buttons.
        {[] { return new frmInputPassword; }, {"cmdOK", "cmdExit"}},
        {[] { return new frmSetPassword(mainWindow()); }, {"cmdSettei", "cmdBack"}},
        {[] { return new frmSetOption(mainWindow()); }, {"cmdSettei", "cmdBack"}},
        {[] { return new frmMaintenance(mainWindow()); }, {"cmdExit", "cmdExit"}},
        {[] { return new frmAbout(mainWindow()); }, {"cmdOK", "cmdOK"}},
        {[] { return new frmShowError(mainWindow()); }, {"cmdNext", "cmdBack"}},
        {[] { return frmUtilFirmUp::load(); }, {"cmdStart", "cmdBack"}},
        {[] { return frmSetLanConnect::openFromMenu(); }, {"cmdEntry", nullptr}},
        {[] { return frmNetSendReceive::load(); }, {nullptr, "cmdBack"}},
        {[] { return frmSetPrinter::load(pmChimeList, mainWindow()); }, {.defaultButton = "cmdPrint", .ownEnterBox = "txtWidthLine"}},
        {[project] { return new frmSelDayPattern(project, mainWindow()); }, {"cmdOK", "cmdCancel"}},
        {[] { return new frmPrintPreview(frmSetPrinter::load(pmChimeList, mainWindow())); }, {"cmdBack", "cmdBack"}},
        {[] { return frmUtilMenu::load(); }, {nullptr, "cmdBack"}},
        {[] { return frmUtilYear::load(); }, {nullptr, "cmdBack"}},
        {[] { return frmUtilDayStep::load(); }, {nullptr, "cmdBack"}},
        {[] { return frmUtilMoveUpDown::load(); }, {nullptr, "cmdBack"}},
        // Forms that give Enter and Esc nothing to do but press a focused button.
        {[] { return frmNetReceive::load(); }, {}},
        {[] { return new frmAskSchool; }, {}},
        {[] { return frmDlgProgress::load(); }, {}},
        {[] { return frmPrgHoliday::load(); }, {}},
        // Forms whose Enter moves the focus by their own table.
        {[] { return frmSetMessage::load(); }, {.ownEnterRule = true}},
        // As its menu opens it: pattern 1 chosen, which the grid shows as it gets the focus.
        {[] { return frmPrgDayPattern::openFromMenu(); }, {.ownEnterRule = true}},
        {[] { return frmPrgSyukujitu::load(); }, {.ownEnterRule = true}},
        {[] { return frmSetSetting::load(); }, {.ownEnterRule = true}},
        {[] { return frmNetMoveUpDown::load(); }, {.ownEnterRule = true}},
        {[] { return frmNetManualBroadcast::load(); }, {.ownEnterRule = true}},
    };
    // Opened here without its unit, the time-shift screen's 削除 waits for the entry's first
    // refresh, which a key released on its list brings midway through a walk; the live screens'
    // Tab test walks it as loaded from the unit.
    const QStringList walkedLoaded{QStringLiteral("frmNetMoveUpDown")};
    for (const KeyRow &row : rows) {
        QWidget *form = row.open();
        if (!walkedLoaded.contains(form->objectName()))
            expectTabWalk(form);
        expectFormKeys(form, row.keys);
        delete childWindowFrame(form);
    }
    frmSetPrinter::unload();
}

} // namespace
