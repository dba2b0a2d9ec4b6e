// The raw options editor and the version box, each opened the way the main menu opens it.
#include "core/ProgramState.h"
#include "core/mdlCodec.h"
#include "platform/SystemBeep.h"
#include "shell/StartRoutine.h"
#include "shell/frmAbout.h"
#include "shell/frmMainMenu.h"
#include "shell/frmMaintenance.h"
#include "tests/shell/StartUpFixture.h"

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
