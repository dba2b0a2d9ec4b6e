// The main menu as each user finds it: a user logged in at the start with one right (or none)
// can use the menu entries and buttons of that right and no others, and still so once a screen
// has come and gone and once a file command has run, as each of these enables the menu again.

#include "core/ProgramState.h"
#include "core/mdlOption.h"
#include "session/frmNetLog.h"
#include "shell/MainMenuDispatch.h"
#include "shell/frmMain.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/support/QtWaitChecks.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <array>

namespace {

struct RightsCase {
    const char *name;
    int right;                 // the one right the user holds, 0 for none
    int screen;                // the menu button whose screen the user opens, -1 for none
    bool liveScreen;           // that screen loads from the unit
    QString reached;           // the entries and buttons the user can use, by object name
};
void PrintTo(const RightsCase &c, std::ostream *out) { *out << c.name; }

const QString kHelp = QStringLiteral(" cmdMenu_99 mnuHelpVersion");
const RightsCase kCases[] = {
    {"no right", 0, -1, false, kHelp},
    {"schedule", 1, 0, false,
     QStringLiteral("cmdMenu_0 cmdMenu_1 cmdMenu_2 cmdMenu_3 cmdMenu_4 cmdMenu_5 mnuFileNew mnuFileOpen mnuFileSave "
                    "mnuFileSaveAs mnuSettingOption") + kHelp},
    {"network checks", 2, 16, true, QStringLiteral("cmdMenu_16") + kHelp},
    {"LAN settings", 3, 10, false, QStringLiteral("cmdMenu_10") + kHelp},
    {"unit schedule changes", 4, 12, true, QStringLiteral("cmdMenu_12 cmdMenu_13 cmdMenu_17 mnuSettingOption") + kHelp},
    {"data transfers", 5, 15, true, QStringLiteral("cmdMenu_14 cmdMenu_15") + kHelp},
    {"manual broadcast", 6, 11, true, QStringLiteral("cmdMenu_11") + kHelp},
    {"right 7", 7, -1, false, kHelp},
    {"right 8", 8, -1, false, kHelp},
};

// What the operator can reach now: the enabled entries of the enabled menus of the bar and the
// enabled buttons on show, by object name, sorted.
QString reachable(const frmMainMenu &menu)
{
    QStringList names;
    for (QMenu *bar : {menu.mnuFile, menu.mnuSetting, menu.mnuDebug, menu.mnuHelp}) {
        const QAction *title = bar->menuAction();
        if (!title->isVisible() || !title->isEnabled())
            continue;
        for (const QAction *item : bar->actions())
            if (!item->isSeparator() && item->isVisible() && item->isEnabled())
                names << item->objectName();
    }
    for (const auto &[index, button] : menu.cmdMenu)
        if (button->isVisible() && button->isEnabled())
            names << button->objectName();
    names.sort();
    return names.join(u' ');
}

class MenuRightsTest : public LiveUnitFixture, public ::testing::WithParamInterface<RightsCase> {
protected:
    // Passwords in use; user 1 ("one") holds the case's right alone.
    void logInAtStart()
    {
        std::array<int, 8> rights{};
        if (GetParam().right > 0)
            rights[GetParam().right - 1] = 1;
        alter(QStringLiteral("Master.dat"), QStringLiteral("UPDATE tblLocalSetting SET fldEnable = 1, fldValue1 = 1 WHERE fldSettingNo = 1"));
        alter(QStringLiteral("Master.dat"),
              QStringLiteral("UPDATE tblUserSetting SET fldText = 'one', fldValue1 = ?, fldValue2 = ?, fldValue3 = ?, "
                             "fldValue4 = ?, fldValue5 = ?, fldValue6 = ?, fldValue7 = ?, fldValue8 = ? WHERE fldID = 1"),
              QVariantList(rights.begin(), rights.end()));
        PromptSeam::queueInteraction([](QWidget *prompt) {
            QTest::keyClicks(prompt->findChild<QLineEdit *>(QStringLiteral("txtPassword")), QStringLiteral("one"));
            QTest::mouseClick(prompt->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        startProgram();
        ASSERT_EQ(gState().giUserId, 1);
    }
    QString expected() const
    {
        QStringList names = GetParam().reached.split(u' ', Qt::SkipEmptyParts);
        // The debug menu is the network right's, in debug mode.
        if (GetParam().right == 2 && gState().gfDebugMode)
            names << QStringLiteral("mnuDebugShowNetLog") << QStringLiteral("mnuDebugFileOutNetTextLog");
        names.sort();
        return names.join(u' ');
    }
};

TEST_P(MenuRightsTest, TheUserReachesWhatTheRightAllowsAfterEveryReturnToTheMenu)
{
    // The data-read screen's folder lies in the program folder.
    QDir().mkpath(programFile(QStringLiteral("pc")));
    gfnfSetOption(QStringLiteral("装置用データ作成先"), programFile(QStringLiteral("pc")));
    prepareUnit();
    ASSERT_NO_FATAL_FAILURE(logInAtStart());
    frmMainMenu &menu = *frmMainMenu::loaded();
    EXPECT_EQ(reachable(menu).toStdString(), expected().toStdString()) << "at the start";

    if (const int index = GetParam().screen; index >= 0) {
        pressMenu(index);
        QPointer<QWidget> screen = frmMain::loaded()->findChild<QWidget *>(gfnMenuScreen(index)->screen);
        ASSERT_TRUE(screen);
        const auto loaded = [&] {
            const frmNetLog *hub = frmNetLog::loaded();
            return screen->isVisible() && screen->isEnabled()
                && (!GetParam().liveScreen || (hub && hub->isLoaded() && hub->NetMode == NetModeCode::nmNone));
        };
        ASSERT_TRUE(testWaitFor(loaded, 5000));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("cmdBack")), Qt::LeftButton);
        waitBackAtMenu(screen, index);
        EXPECT_EQ(reachable(menu).toStdString(), expected().toStdString()) << "after a screen";
    }

    // Saving a new project asks for its name; the schedule right alone may save.
    const bool files = GetParam().right == 1;
    if (files)
        PromptSeam::queueAnswer(QString());
    const size_t promptsBefore = PromptSeam::shown().size();
    QWidget *main = frmMain::loaded();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_S, Qt::ControlModifier);
    const bool asked = PromptSeam::shown().size() > promptsBefore && PromptSeam::shown().back().kind == u"savefile";
    EXPECT_EQ(asked, files);
    EXPECT_EQ(reachable(menu).toStdString(), expected().toStdString()) << "after a file command";
}

INSTANTIATE_TEST_SUITE_P(EachRightAlone, MenuRightsTest, ::testing::ValuesIn(kCases));

} // namespace
