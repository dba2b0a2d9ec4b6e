// Fault runs over QVR-PC's setting dialogs that store into "Master.dat": each flow's steps met
// by every fault (see tests/support/FaultRun.h).
#include "core/ProgramState.h"
#include "shell/frmMaintenance.h"
#include "tests/shell/MainMenuFixture.h"
#include "tests/shell/SetOptionFixture.h"
#include "tests/shell/SetPasswordFixture.h"
#include "tests/support/FaultRun.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

// オプション設定 from the Setting menu: the business-hours warning turned over, 設定.
class OptionStoreFlow : public SetOptionFixture {
public:
    void begin() { start(QStringLiteral("/general")); }
    void run()
    {
        open([](frmSetOption &d) {
            tick(d.chkNightTime);
            QTest::mouseClick(d.cmdSettei, Qt::LeftButton);
        });
    }
};

// パスワード設定 from the Setting menu: the passwords turned on with a master password, or off
// again on the next run, 設定.
class PasswordStoreFlow : public SetPasswordFixture {
public:
    void run()
    {
        openAndFill([](frmSetPassword &d) {
            tick(d.chkUsePassword);
            if (d.chkUsePassword->isChecked() && d.txtMaster->text().isEmpty())
                QTest::keyClicks(d.txtMaster, QStringLiteral("boss"));
            QTest::mouseClick(d.cmdSettei, Qt::LeftButton);
        });
    }
};

// The raw options editor from the menu's service gesture in debug mode: the warning answered
// はい, the next row shown and registered as it stands (はい), 閉じる.
class MaintenanceOpenFlow : public MainMenuFixture {
public:
    void begin()
    {
        ASSERT_TRUE(start());
        gState().gfDebugMode = true;
    }
    void run()
    {
        PromptSeam::queueAnswer(mbrYes);
        PromptSeam::queueInteraction([](QWidget *window) {
            QPointer<frmMaintenance> editor = qobject_cast<frmMaintenance *>(window);
            if (!editor)
                return;
            QTest::mouseClick(editor->cmdNext, Qt::LeftButton);
            // The row registered as it stands: a write the storage may refuse.
            PromptSeam::queueAnswer(mbrYes);
            if (editor)
                QTest::mouseClick(editor->cmdSet, Qt::LeftButton);
            if (editor)
                QTest::mouseClick(editor->cmdExit, Qt::LeftButton);
        });
        QTest::mouseClick(control<QWidget>(QStringLiteral("lblFileChange")), Qt::RightButton,
                          Qt::ShiftModifier | Qt::ControlModifier);
        QTRY_VERIFY(menuShowing());
    }
};

const FaultFlow kFlows[] = {
    faultFlow<OptionStoreFlow>("OptionStore"),
    faultFlow<PasswordStoreFlow>("PasswordStore"),
    // 登録's own warning is a critical box without a number.
    faultFlow<MaintenanceOpenFlow>("MaintenanceOpen", {.expectedBoxes = {0}}),
};

} // namespace

FAULT_RUNS(SettingFaultRuns, kFlows);
