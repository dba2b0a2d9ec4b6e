// Enter, Esc and Tab on QVR-PC's forms, as the operator meets them with the keyboard: one table
// of the forms that name a default or a cancel button, forms that give those keys no rule, and
// forms with an Enter rule of their own (tests/support/FormKeysCheck.h says what is checked).
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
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
#include "platform/SpreadGrid.h"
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
#include "shell/frmMainMenu.h"
#include "shell/frmMaintenance.h"
#include "shell/frmSetOption.h"
#include "shell/frmSetPassword.h"
#include "tests/shell/StartUpFixture.h"
#include "tests/support/FormKeysCheck.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>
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

    // The project's unit settings, a row a line.
    QStringList settings() const
    {
        Database db(programFile(QStringLiteral("QVR-PC.dat")), Database::Mode::ReadOnly);
        Statement rows(db, QStringLiteral("SELECT fldSettingNo, fldValue1, fldValue2, fldValue3, fldValue4 FROM tblSetting "
                                          "ORDER BY fldSettingNo"));
        QStringList values;
        while (rows.next())
            values << QStringLiteral("%1: %2 %3 %4 %5").arg(rows.value(0).toInt()).arg(rows.value(1).toInt())
                          .arg(rows.value(2).toInt()).arg(rows.value(3).toInt()).arg(rows.value(4).toInt());
        return values;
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
        // Its rule takes every Enter, on its buttons too; with the entry panel open they
        // include its ▼ buttons and 登録.
        {[] { return frmNetManualBroadcast::load(); }, {.ownEnterRule = true, .everyEnter = true}},
        {[] {
             frmNetManualBroadcast *form = frmNetManualBroadcast::load();
             form->chkSetting->click();
             return form;
         },
         {.ownEnterRule = true, .everyEnter = true}},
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

// The release of the Enter that opened the unit settings from the menu is no key of theirs: they
// start on their first row, and the next digit goes there.
TEST_F(FormKeysTest, AScreenOpenedByEnterTakesTheNextKeyOnItsFirstRow)
{
    const QStringList before = settings();
    QPushButton *opener = frmMainMenu::loaded()->cmdMenu.at(4);
    QWindow *keys = opener->window()->windowHandle();
    ASSERT_TRUE(opener->isVisible() && opener->isEnabled());
    opener->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(opener->window()));
    opener->setFocus();
    QTest::keyClick(keys, Qt::Key_Return);
    frmSetSetting *form = frmSetSetting::loaded();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblSettingNo->text(), QStringLiteral("1"));

    QTest::keyClick(keys, Qt::Key_5);
    EXPECT_EQ(form->lblSettingNo->text(), QStringLiteral("1"));
    QStringList expected = before;
    QStringList first = before[0].split(QLatin1Char(' '));
    first[1] = QStringLiteral("5");   // V1 of row 1
    expected[0] = first.join(QLatin1Char(' '));
    ASSERT_NE(expected, before);
    EXPECT_EQ(settings().join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    delete childWindowFrame(form);
}

// Enter walks the unit settings' rows whatever control of a row's editor has the focus. The keys
// of the ten-key pad, the 送出回数 buttons and the address's "クリア" are option buttons drawn as
// push buttons: Enter passes them by and stores nothing (the screen opens on the key "0").
TEST_F(FormKeysTest, EnterWalksTheUnitSettingsPastTheirOptionButtonsAndStoresNothing)
{
    const QString project = QStringLiteral("QVR-PC.dat");
    // The NTP server (row 7) in use, and remote broadcast 1 (row 13) playing message 1 three times.
    alter(project, QStringLiteral("UPDATE tblSetting SET fldValue1 = 2 WHERE fldSettingNo = 6"));
    alter(project, QStringLiteral("UPDATE tblSetting SET fldValue1 = 10, fldValue2 = 0, fldValue3 = 0, fldValue4 = 1 "
                                  "WHERE fldSettingNo = 7"));
    alter(project, QStringLiteral("UPDATE tblSetting SET fldValue1 = 1, fldValue2 = 3 WHERE fldSettingNo = 13"));
    const QStringList before = settings();

    frmSetSetting *form = frmSetSetting::openFromMenu();
    ASSERT_NE(form, nullptr);
    QApplication::setActiveWindow(form);
    const auto shownRow = [form] { return form->findChild<QLabel *>(QStringLiteral("lblSettingNo"))->text().toInt(); };
    ASSERT_EQ(QApplication::focusWidget(), form->findChild<QPushButton *>(QStringLiteral("optTenKey_0")));
    // Rows 2, 9, 10 and 11 are the general edition's.
    const struct {
        int row;
        const char *focus;   // the option button given the focus, or null: where the row puts it
    } walk[] = {{1, nullptr}, {3, "optTenKey_10"}, {4, nullptr}, {5, nullptr}, {6, nullptr}, {7, "optClearIP"},
                {8, nullptr}, {12, nullptr}, {13, "optRepeat_0"}, {14, nullptr}};
    for (std::size_t step = 0; step + 1 < std::size(walk); ++step) {
        SCOPED_TRACE(walk[step].row);
        ASSERT_EQ(shownRow(), walk[step].row);
        if (walk[step].focus) {
            auto *option = form->findChild<QPushButton *>(QLatin1String(walk[step].focus));
            ASSERT_TRUE(option && option->isVisible() && option->isEnabled());
            option->setFocus();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(shownRow(), walk[step + 1].row);
    }
    EXPECT_EQ(settings().join(QLatin1Char('\n')).toStdString(), before.join(QLatin1Char('\n')).toStdString());
    EXPECT_FALSE(gState().gfEdited);
    delete childWindowFrame(form);
}

// The 送出回数 buttons are option buttons drawn as push buttons: Tab meets them at the count
// stored, the arrow keys choose another count and store it, and Space, which this screen
// ignores, changes nothing.
TEST_F(FormKeysTest, TheRepeatCountIsReachedAtItsCountAndChangedByTheArrowKeys)
{
    alter(QStringLiteral("QVR-PC.dat"), QStringLiteral("UPDATE tblSetting SET fldValue1 = 1, fldValue2 = 3 WHERE fldSettingNo = 13"));
    frmSetSetting *form = frmSetSetting::openFromMenu();
    ASSERT_NE(form, nullptr);
    QApplication::setActiveWindow(form->window());
    QWindow *keys = form->window()->windowHandle();
    const QModelIndex row13 = form->sstSetting->model()->index(12, 0);
    form->sstSetting->scrollTo(row13);
    QTest::mouseClick(form->sstSetting->viewport(), Qt::LeftButton, {}, form->sstSetting->visualRect(row13).center());
    ASSERT_EQ(form->lblSettingNo->text(), QStringLiteral("13"));
    const auto repeat = [form](int count) { return form->findChild<QPushButton *>(QStringLiteral("optRepeat_%1").arg(count - 1)); };
    const auto stored = [this] {   // V2 of row 13, its repeat count
        const QStringList rows = settings().filter(QRegularExpression(QStringLiteral("^13: ")));
        return rows.size() == 1 ? rows[0].split(QLatin1Char(' '))[2].toInt() : -1;
    };

    form->sstMessage->setFocus();
    QTest::keyClick(keys, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), repeat(3));
    const struct {
        Qt::Key key;
        int count;   // the count stored, selected and focused after the key
    } steps[] = {{Qt::Key_Right, 4}, {Qt::Key_Right, 5}, {Qt::Key_Left, 4}, {Qt::Key_Space, 4}};
    for (const auto &[key, count] : steps) {
        SCOPED_TRACE(count);
        QTest::keyClick(keys, key);
        EXPECT_EQ(stored(), count);
        EXPECT_TRUE(repeat(count)->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), repeat(count));
    }
    // Back to the list and on again: Tab meets the count now stored.
    keyboardTab(form->window(), Qt::ShiftModifier);
    keyboardTab(form->window(), Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), repeat(4));
    delete childWindowFrame(form);
}

} // namespace
