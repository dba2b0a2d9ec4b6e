// The raw options editor and the version box, each opened the way the main menu opens it.
#include "core/ProgramState.h"
#include "core/mdlCodec.h"
#include "platform/SystemBeep.h"
#include "shell/StartRoutine.h"
#include "shell/frmAbout.h"
#include "shell/frmMainMenu.h"
#include "shell/frmMaintenance.h"
#include "tests/editors/ProjectOpenFaults.h"
#include "tests/shell/StartUpFixture.h"
#include "tests/support/StorageFault.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class MaintenanceAboutTest : public StartUpFixture {
protected:
    void SetUp() override
    {
        StartUpFixture::SetUp();
        ASSERT_TRUE(gfnfStartProgram(environment()));
    }
};

TEST_F(MaintenanceAboutTest, TheEditorStepsThroughTheOptionsAndWritesOnlyAfterYes)
{
    frmMaintenance editor(frmMainMenu::loaded());
    EXPECT_EQ(editor.txtItem->text(), QStringLiteral("ソフト名")); // the table's first row
    EXPECT_FALSE(editor.cmdReset->isEnabled());

    const int beeps = SystemBeep::count();
    QTest::mouseClick(editor.cmdBack, Qt::LeftButton);
    EXPECT_EQ(SystemBeep::count(), beeps + 1);
    EXPECT_EQ(editor.txtItem->text(), QStringLiteral("ソフト名"));
    QTest::mouseClick(editor.cmdNext, Qt::LeftButton);
    EXPECT_EQ(editor.txtItem->text(), QStringLiteral("バージョン"));
    QTest::mouseClick(editor.cmdNext, Qt::LeftButton);
    EXPECT_EQ(editor.txtItem->text(), QStringLiteral("学校モード"));

    editor.txtItemValue->setText(QStringLiteral("2"));
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(editor.cmdSet, Qt::LeftButton);
    EXPECT_EQ(option(QStringLiteral("学校モード")), QStringLiteral("0"));
    EXPECT_EQ(PromptSeam::shown().back().defaultButton, mbdSecond);
    EXPECT_EQ(PromptSeam::shown().back().icon, mbiCritical);

    // The item text may be changed as well: the row is no longer found under its old name.
    editor.txtItem->setText(QStringLiteral("学校モード2"));
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(editor.cmdSet, Qt::LeftButton);
    EXPECT_EQ(option(QStringLiteral("学校モード")), QStringLiteral("<missing>"));
    EXPECT_EQ(option(QStringLiteral("学校モード2")), QStringLiteral("2"));

    // A text the table refuses (an item another row has) is told, and the row stays.
    editor.txtItem->setText(QStringLiteral("ソフト名"));
    PromptSeam::queueAnswer(mbrYes);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(editor.cmdSet, Qt::LeftButton);
    EXPECT_EQ(option(QStringLiteral("学校モード2")), QStringLiteral("2"));
    EXPECT_EQ(option(QStringLiteral("ソフト名")), QStringLiteral("QVR-X740ﾃﾞｰﾀ入力ｿﾌﾄ"));

    for (int i = 0; i < 40; ++i)
        QTest::mouseClick(editor.cmdNext, Qt::LeftButton);
    EXPECT_EQ(editor.txtItem->text(), QStringLiteral("用紙サイズ")); // the last row
    EXPECT_GT(SystemBeep::count(), beeps + 1);
}

// 登録 whose write the storage refuses (a full disk, a read-only file, another program's lock) is
// told by its cause and the file, as everywhere else, and the row stays as it was.
TEST_F(MaintenanceAboutTest, ARegistrationTheStorageRefusesIsToldByItsCauseAndChangesNothing)
{
    const QString master = programFile(QStringLiteral("Master.dat"));
    const ProjectOpenFault refusals[] = {{SQLITE_FULL, gfnFileSystemError(ENOSPC).description},
                                         {SQLITE_BUSY, gfnsHeldFileCause()}};
    frmMaintenance editor(frmMainMenu::loaded());
    QTest::mouseClick(editor.cmdNext, Qt::LeftButton);
    QTest::mouseClick(editor.cmdNext, Qt::LeftButton);
    ASSERT_EQ(editor.txtItem->text(), QStringLiteral("学校モード"));
    editor.txtItemValue->setText(QStringLiteral("2"));
    for (const ProjectOpenFault &refusal : refusals) {
        SCOPED_TRACE(refusal.code);
        const size_t before = PromptSeam::shown().size();
        setDatabaseFault(storageFault(master, DbAccess::Write, {}, false, refusal.code));
        PromptSeam::queueAnswer(mbrYes);
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(editor.cmdSet, Qt::LeftButton);
        setDatabaseFault({});
        ASSERT_EQ(PromptSeam::shown().size(), before + 2); // the warning, then the refusal
        EXPECT_EQ(PromptSeam::shown().back().text, refusal.cause + QStringLiteral(": ") + master);
        EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
        EXPECT_EQ(option(QStringLiteral("学校モード")), QStringLiteral("0"));
    }
    // Once the storage takes it again, the same 登録 goes through.
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(editor.cmdSet, Qt::LeftButton);
    EXPECT_EQ(option(QStringLiteral("学校モード")), QStringLiteral("2"));
}

// The editor opened by the service gesture over a master database the storage keeps back
// (another program's lock, a failing disk, a file that is no database): told once by its cause
// and the file, no editor, and the menu goes on; once the fault is gone the editor opens.
TEST_F(MaintenanceAboutTest, AnEditorWhoseMasterDatabaseTheStorageKeepsBackIsToldAndStaysShut)
{
    gState().gfDebugMode = true;
    frmMainMenu *menu = frmMainMenu::loaded();
    const QString master = programFile(QStringLiteral("Master.dat"));
    const auto gesture = [menu](bool expectEditor) {
        bool opened = false;
        PromptSeam::queueAnswer(mbrYes); // the service person's warning
        if (expectEditor)
            PromptSeam::queueInteraction([&opened](QWidget *editor) { opened = qobject_cast<frmMaintenance *>(editor) != nullptr; });
        else
            PromptSeam::queueAnswer(mbrOk); // the fault told
        QTest::mouseClick(menu->findChild<QWidget *>(QStringLiteral("lblFileChange")), Qt::RightButton,
                          Qt::ShiftModifier | Qt::ControlModifier);
        return opened;
    };
    for (const ProjectOpenFault &fault : projectOpenFaults()) {
        SCOPED_TRACE(fault.code);
        const size_t before = boxesShown().size();
        refuseOpening(master, fault.code);
        gesture(false);
        setDatabaseFault({});
        const std::vector<PromptSeam::Prompt> boxes = boxesShown();
        ASSERT_EQ(boxes.size(), before + 2); // the warning, then the fault
        EXPECT_EQ(boxes.back().text, fault.cause + QStringLiteral(": ") + master);
        EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
        EXPECT_FALSE(QApplication::activeModalWidget());
        EXPECT_TRUE(menu->isVisible() && menu->isEnabled());
    }
    EXPECT_TRUE(gesture(true));
}

TEST_F(MaintenanceAboutTest, TheVersionBoxTogglesTheRevisionOnADoubleClick)
{
    QString shown;
    PromptSeam::queueInteraction([&shown](QWidget *box) {
        auto *about = qobject_cast<frmAbout *>(box);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->lblTitle->text(), QStringLiteral("QVR-X740ﾃﾞｰﾀ入力ｿﾌﾄ"));
        EXPECT_EQ(about->lblMode->text(), QStringLiteral("学校用"));
        shown = about->lblVersion->text();
        QTest::mouseDClick(about->lblVersion, Qt::LeftButton);
        shown += QLatin1Char('|') + about->lblVersion->text();
        QTest::mouseDClick(about->lblVersion, Qt::LeftButton);
        shown += QLatin1Char('|') + about->lblVersion->text();
    });
    frmMainMenu::loaded()->mnuHelpVersion->trigger();
    const QString two = QStringLiteral("ﾊﾞｰｼﾞｮﾝ ") + gfnsVersionText(2, false);
    EXPECT_EQ(shown, two + QLatin1Char('|') + QStringLiteral("ﾊﾞｰｼﾞｮﾝ ") + gfnsVersionText(3, false) + QLatin1Char('|') + two);
    EXPECT_EQ(gfnsVersionText(2, false), QStringLiteral("1.14"));
}

} // namespace
