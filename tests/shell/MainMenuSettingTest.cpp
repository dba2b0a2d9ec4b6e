// The rights, locking and project-setting rules on a small host of named menu controls.
#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "platform/Database.h"
#include "shell/MainMenuSetting.h"
#include "shell/MenuControlWidgets.h"
#include "tests/support/ProgramFolderTest.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <memory>
#include <vector>

namespace {

// The height also enters the window sizes that the compact-window tests expect.
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 32;

// The main menu as the rules see it: two panels of buttons, the panel options, the labels and
// the menu items, each handed in through its adapter.
class MenuHost {
public:
    // The positions set here are the starting point for the geometry checks: the rules move and
    // resize these widgets, and the tests compare the result with this layout.
    MenuHost()
    {
        window.setGeometry(0, 0, 600, 420);
        picSchedule.setGeometry(10, 40, 280, 300);
        picNetwork.setGeometry(300, 40, 280, 300);
        for (int i = 0; i <= 5; ++i)
            addButton(i, &picSchedule, QRect(10, 10 + 40 * i, kButtonWidth, kButtonHeight));
        // Two columns, filled row by row: button 10 sits at (10, 10), 11 at (140, 10), 12 at (10,
        // 50) and 16 at (10, 130).
        for (int i = 10; i <= 17; ++i)
            addButton(i, &picNetwork, QRect(10 + 130 * ((i - 10) % 2), 10 + 40 * ((i - 10) / 2), kButtonWidth, kButtonHeight));
        addButton(99, &window, QRect(480, 370, kButtonWidth - 20, kButtonHeight));
        lblSecret.setGeometry(0, 0, 20, 20);

        controls.optMode0 = adapt(&optMode0);
        controls.optMode1 = adapt(&optMode1);
        controls.picSchedule = adapt(&picSchedule);
        controls.picNetwork = adapt(&picNetwork);
        controls.lblLoadFileName = adapt(&lblLoadFileName);
        controls.lblLoadFileDate = adapt(&lblLoadFileDate);
        controls.lblSecret = adapt(&lblSecret);
        controls.window = adapt(&window);
        controls.mnuFile = adapt(&mnuFile);
        controls.mnuSetting = adapt(&mnuSetting);
        controls.mnuHelp = adapt(&mnuHelp);
        controls.mnuSettingPassword = adapt(&mnuSettingPassword);
        controls.mnuSendReceive = adapt(&mnuSendReceive);
        // Each call is recorded in order, so a test can see both that the busy state was set and
        // that it was cleared again.
        controls.showBusy = [this](bool busy) { busyCalls.push_back(busy); };
    }

    // `at` throws for an index that was never added, such as 6 to 9, instead of inserting a null
    // button.
    QPushButton &cmdMenu(int i) { return *buttons.at(i); }
    // Joins the tags in the order of the indexes, so each character of an expected string stands
    // for one button. A button without a tag adds nothing, which shortens the text and fails the
    // comparison.
    QString tags(const std::vector<int> &indexes)
    {
        QString text;
        for (int i : indexes)
            text += cmdMenu(i).property("tag").toString();
        return text;
    }

    // The window must stay the first of the widgets. Members are destroyed in reverse order, so
    // the panels, options and labels leave their parent before the window goes; otherwise the
    // window would try to delete children that were not allocated with new.
    QWidget window;
    QWidget picSchedule{&window};
    QWidget picNetwork{&window};
    QRadioButton optMode0{&window};
    QRadioButton optMode1{&window};
    QWidget lblLoadFileName{&window};
    QWidget lblLoadFileDate{&window};
    QWidget lblSecret{&window};
    QAction mnuFile{nullptr};
    QAction mnuSetting{nullptr};
    QAction mnuHelp{nullptr};
    QAction mnuSettingPassword{nullptr};
    QAction mnuSendReceive{nullptr};
    MainMenuControls controls;
    MainMenuRights rights;
    std::vector<bool> busyCalls;

private:
    // The button belongs to its parent widget, while the map and the controls only point to it.
    void addButton(int index, QWidget *parent, const QRect &geometry)
    {
        auto *button = new QPushButton(parent);
        button->setObjectName(QStringLiteral("cmdMenu_%1").arg(index));
        button->setGeometry(geometry);
        buttons[index] = button;
        controls.cmdMenu[index] = adapt(button);
    }
    // The controls keep bare pointers to the adapters. Each adapter has its own allocation, so
    // those pointers stay valid while the vector grows.
    MenuControl *adapt(QWidget *widget)
    {
        adapters.push_back(std::make_unique<WidgetMenuControl>(widget));
        return adapters.back().get();
    }
    MenuControl *adapt(QAction *action)
    {
        adapters.push_back(std::make_unique<ActionMenuControl>(action));
        return adapters.back().get();
    }

    std::map<int, QPushButton *> buttons;
    std::vector<std::unique_ptr<MenuControl>> adapters;
};

class UserRightTest : public ProgramFolderTest {
protected:
    // Stores the eight rights in the user's row and then makes that user the current one. It has
    // to run before sbSetUserRight, whose result depends on both.
    void logIn(int userId, const std::array<int, 8> &rights)
    {
        Database master(programFile(QStringLiteral("Master.dat")));
        QVariantList values;
        for (int r : rights)
            values << r;
        // The user number goes last because it fills the ninth placeholder, the one in the WHERE
        // clause.
        values << userId;
        master.execute(QStringLiteral("UPDATE tblUserSetting SET fldValue1 = ?, fldValue2 = ?, fldValue3 = ?, fldValue4 = ?, "
                                      "fldValue5 = ?, fldValue6 = ?, fldValue7 = ?, fldValue8 = ? WHERE fldID = ?"),
                       values);
        gState().giUserId = userId;
    }
};

// The order of these two lists is the order of the characters in the tag strings below.
const std::vector<int> scheduleIndexes{0, 1, 2, 3, 4, 5};
const std::vector<int> networkIndexes{10, 11, 12, 13, 14, 15, 16, 17};

TEST_F(UserRightTest, RightsBecomeTagsPanelsMenusAndFocus)
{
    // The rows show which right tags which network button: the second gives 16, the third 10, the
    // fourth 12, 13 and 17, the fifth 14 and 15, the sixth 11. So rights 2 and 4 together make
    // "00110011". A tag carries the byte itself, hence the "2" in the last row. In all rows the
    // focus is the lowest button whose tag is not 0, and only user 0 keeps the password item.
    const struct {
        const char *name;
        int userId;
        std::array<int, 8> rights;
        QString scheduleTags, networkTags; // buttons 0-5, 10-17
        bool panelChoice, schedulePanel, fileMenu, settingMenu, passwordItem;
        int focus;
    } cases[] = {
        {"master, user row ignored", 0, {0, 0, 0, 0, 0, 0, 0, 0}, "111111", "11111111", true, true, true, true, true, 0},
        {"user with every right", 1, {1, 1, 1, 1, 1, 1, 0, 0}, "111111", "11111111", true, true, true, true, false, 0},
        {"schedule alone", 2, {1, 0, 0, 0, 0, 0, 0, 0}, "111111", "00000000", false, true, true, true, false, 0},
        {"network with unit schedule changes", 1, {0, 1, 0, 1, 0, 0, 0, 0}, "000000", "00110011", false, false, false, true, false, 12},
        {"network with transfers", 1, {0, 1, 0, 0, 1, 0, 0, 0}, "000000", "00001110", false, false, false, false, false, 14},
        {"LAN settings without network right", 2, {0, 0, 1, 0, 0, 1, 0, 0}, "000000", "11000000", false, false, false, false, false, 10},
        {"a right byte other than 1 is no right", 1, {0, 1, 2, 0, 0, 0, 0, 0}, "000000", "20000010", false, false, false, false, false, 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        logIn(c.userId, c.rights);
        // A new host for each case, because the rules hide, move and tag the widgets and the next
        // case must start from the untouched layout.
        MenuHost host;
        ASSERT_TRUE(sbSetUserRight(host.controls, host.rights));
        EXPECT_EQ(host.tags(scheduleIndexes), c.scheduleTags);
        EXPECT_EQ(host.tags(networkIndexes), c.networkTags);
        // The window is never shown in this test, so isVisible would be false for every widget.
        // isHidden tells whether the rules themselves hid it.
        EXPECT_EQ(!host.optMode0.isHidden() && !host.optMode1.isHidden(), c.panelChoice);
        EXPECT_EQ(host.optMode0.isChecked(), c.panelChoice);
        // Where the user can choose between the panels, the case makes no claim about which one is
        // showing.
        if (!c.panelChoice) {
            EXPECT_EQ(!host.picSchedule.isHidden(), c.schedulePanel);
            EXPECT_EQ(!host.picNetwork.isHidden(), !c.schedulePanel);
        }
        EXPECT_EQ(host.mnuFile.isEnabled(), c.fileMenu);
        EXPECT_EQ(host.mnuSetting.isEnabled(), c.settingMenu);
        EXPECT_EQ(host.mnuSettingPassword.isEnabled(), c.passwordItem);
        EXPECT_EQ(host.lblLoadFileName.isHidden(), !c.fileMenu);
        EXPECT_EQ(host.rights.miFocusMenu, c.focus);
        // The comparison is with exactly 1, and user 0 has the right whatever the row holds.
        EXPECT_EQ(host.rights.mfScheduleRight, c.rights[0] == 1 || c.userId == 0);
        EXPECT_EQ(host.rights.mfNetworkRight, c.rights[1] == 1 || c.userId == 0);
        // The hidden label sits in the bottom-right corner of the window.
        EXPECT_EQ(host.lblSecret.geometry().bottomRight(), QPoint(599, 419));
    }
}

// The second right alone leaves a single network button, 16, and the window shrinks around it.
TEST_F(UserRightTest, NetworkChecksAloneGetTheCompactWindow)
{
    logIn(1, {0, 1, 0, 0, 0, 0, 0, 0});
    MenuHost host;
    ASSERT_TRUE(sbSetUserRight(host.controls, host.rights));
    EXPECT_EQ(host.rights.miFocusMenu, 16);
    // It began in the fourth row at (10, 130) and moves up to the first.
    EXPECT_EQ(host.cmdMenu(16).pos(), QPoint(10, 10)); // where the LAN-settings button was
    for (int i : networkIndexes)
        EXPECT_EQ(host.cmdMenu(i).isHidden(), i != 16) << i;
    EXPECT_EQ(host.picNetwork.geometry(), QRect(60, 40, 308, 125));
    EXPECT_EQ(host.cmdMenu(99).pos(), QPoint(226, 182));
    // The height is the top of button 99, its own height and 40 below it: 182 + 32 + 40 = 254. The
    // last pixel row is therefore 253, as the label check expects.
    EXPECT_EQ(host.window.size(), QSize(431, 182 + kButtonHeight + 40));
    EXPECT_EQ(host.lblSecret.geometry().bottomRight(), QPoint(430, 182 + kButtonHeight + 40 - 1));
}

// With the sixth right as well, button 11 stays visible and moves from the second column to the
// row under 16. The panel then keeps its height of 300 where the single button had cut it to 125,
// and the window becomes 300 + 32 + 40 = 372 high.
TEST_F(UserRightTest, ManualBroadcastJoinsTheCompactWindow)
{
    logIn(2, {0, 1, 0, 0, 0, 1, 0, 0});
    MenuHost host;
    ASSERT_TRUE(sbSetUserRight(host.controls, host.rights));
    for (int i : networkIndexes)
        EXPECT_EQ(host.cmdMenu(i).isHidden(), i != 16 && i != 11) << i;
    EXPECT_EQ(host.cmdMenu(16).pos(), QPoint(10, 10));
    EXPECT_EQ(host.cmdMenu(11).pos(), QPoint(10, 50)); // where today's schedule was
    EXPECT_EQ(host.picNetwork.geometry(), QRect(60, 40, 308, 300));
    EXPECT_EQ(host.cmdMenu(99).pos(), QPoint(226, 300));
    EXPECT_EQ(host.window.size(), QSize(431, 300 + kButtonHeight + 40));
}

TEST_F(UserRightTest, AnUnreadableUserRowEndsTheProgram)
{
    // The Database is a temporary, closed at the end of this statement, so the row is gone from
    // the file before the rights are read.
    Database(programFile(QStringLiteral("Master.dat"))).execute(QStringLiteral("DELETE FROM tblUserSetting WHERE fldID = 2"));
    gState().giUserId = 2;
    MenuHost host;
    // False is the whole signal here: the function reports that the rights could not be read, and
    // ending the program is left to its caller.
    EXPECT_FALSE(sbSetUserRight(host.controls, host.rights));
}

TEST_F(UserRightTest, LockingDisablesTheMenuAndUnlockingFocusesItsButton)
{
    MenuHost host;
    // A widget receives the keyboard focus only in a shown window, and the last check asks for
    // exactly that.
    host.window.show();
    // A user with the schedule functions and today's schedule, the LAN function on.
    host.rights.miFocusMenu = 12;
    // The rights are filled in by hand instead of through sbSetUserRight. With the schedule right
    // also held, the final check shows that the focus follows miFocusMenu and does not fall back
    // to button 0.
    host.rights.mfScheduleRight = true;
    host.cmdMenu(12).setProperty("tag", "1");
    gState().gfNetworkUse = true;
    sbMenuEnabled(host.controls, host.rights, false);
    EXPECT_FALSE(host.window.isEnabled());
    EXPECT_FALSE(host.mnuFile.isEnabled());
    EXPECT_FALSE(host.mnuHelp.isEnabled());
    sbMenuEnabled(host.controls, host.rights, true);
    EXPECT_TRUE(host.window.isEnabled() && host.mnuFile.isEnabled() && host.mnuHelp.isEnabled());
    // Locking turns the busy state on and unlocking turns it off, once each and in that order.
    EXPECT_EQ(host.busyCalls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(host.cmdMenu(12).hasFocus());
}

// Unlocking gives back only what the user's rights allow, however the menus were set meanwhile.
TEST_F(UserRightTest, UnlockingKeepsTheMenusTheRightsAllow)
{
    // All cases use user 1, who is not the master, so the password item must end disabled in each
    // of them. The settings menu needs the schedule right or the fourth right, the file menu the
    // schedule right.
    const struct {
        const char *name;
        std::array<int, 8> rights;
        bool fileMenu, settingMenu;
    } cases[] = {
        {"schedule", {1, 0, 0, 0, 0, 0, 0, 0}, true, true},
        {"network checks", {0, 1, 0, 0, 0, 0, 0, 0}, false, false},
        {"unit schedule changes", {0, 1, 0, 1, 0, 0, 0, 0}, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        logIn(1, c.rights);
        MenuHost host;
        ASSERT_TRUE(sbSetUserRight(host.controls, host.rights));
        sbMenuEnabled(host.controls, host.rights, false);
        // Switching the items on between lock and unlock makes the test strict: for "network
        // checks" the unlocking has to take back the file and settings menus, since merely leaving
        // them alone would keep them enabled.
        for (QAction *item : {&host.mnuFile, &host.mnuSetting, &host.mnuSettingPassword})
            item->setEnabled(true); // as the window's enabling enables its menus
        sbMenuEnabled(host.controls, host.rights, true);
        EXPECT_EQ(host.mnuFile.isEnabled(), c.fileMenu);
        EXPECT_EQ(host.mnuSetting.isEnabled(), c.settingMenu);
        EXPECT_FALSE(host.mnuSettingPassword.isEnabled());
        // The help menu depends on no right, so it comes back for every user.
        EXPECT_TRUE(host.mnuHelp.isEnabled());
    }
}

class ProjectSettingTest : public ProgramFolderTest {
protected:
    // A project whose stored schedule starts in startYear, with special days in 2010-2013.
    void makeProject(const QString &file, int startYear, int secondsUnit = 1, int timeSignal = 1, int clock = 2)
    {
        // Builds the file from nothing with the settings the rules read: 9 for seconds, 10 for the
        // time signal, 11 for the clock device and 101 for the start year, stored less 2000, so
        // 2042 becomes 42.
        Database db(programFile(file), Database::Mode::Create);
        createProjectTables(db);
        const int rows[][2] = {{9, secondsUnit}, {10, timeSignal}, {11, clock}, {101, startYear - 2000}, {12, 1}};
        for (const auto &row : rows)
            db.execute(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1) VALUES (?, ?, ?)"),
                       {QStringLiteral("item%1").arg(row[0]), row[0], row[1]});
        // One special day per year, so the list of years left shows directly what a purge removed.
        for (int year = 2010; year <= 2013; ++year)
            db.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern) VALUES (?, 4, 1, 1)"), {year});
    }
    QList<int> specialDayYears(const QString &file)
    {
        Database db(programFile(file), Database::Mode::ReadOnly);
        // The ordering makes the result comparable with a fixed list, as SQLite promises no row
        // order without it.
        Statement rows(db, QStringLiteral("SELECT fldYear FROM tblYear ORDER BY fldYear"));
        QList<int> years;
        while (rows.next())
            years << rows.value(0).toInt();
        return years;
    }
    void setLan(bool on)
    {
        // Setting 4 is the LAN switch. It takes effect in the menu at the next msbGetSetting, so a
        // test sets it first.
        Database(programFile(QStringLiteral("Master.dat")))
            .execute(QStringLiteral("UPDATE tblLocalSetting SET fldEnable = ? WHERE fldSettingNo = 4"), {on ? 1 : 0});
    }
    MenuHost host;
};

TEST_F(ProjectSettingTest, PastYearsArePurgedAndFlagsRead)
{
    makeProject(QStringLiteral("QVR-PC.dat"), 2010);
    // The project starts in 2010 and today is in 2012, so the special days of 2010 and 2011 go.
    // The current year is not past and stays, and the start year moves up to 2012.
    msbGetSetting(host.controls, false, QDate(2012, 6, 1));
    EXPECT_EQ(specialDayYears(QStringLiteral("QVR-PC.dat")), (QList<int>{2012, 2013}));
    EXPECT_TRUE(gState().gfUseSecond);
    EXPECT_TRUE(gState().gfUseTimeSignal);
    // The clock setting is 2 in this project, so the flag is not tied to the value 1; the 0
    // further down turns it off.
    EXPECT_TRUE(gState().gfUseClockDevice);
    EXPECT_FALSE(gState().gfEdited);
    EXPECT_EQ(gState().giStartYear, 2012);

    // The second call reads the other project file, whose start year is already 2012. Its special
    // days all stay, those of 2010 and 2011 included.
    makeProject(QStringLiteral("QVR-NET.dat"), 2012, 0, 1, 0);
    // The stored time signal is 1 again, so the false expected below comes from the school edition
    // and not from the project.
    gState().gfSchoolMode = true;
    msbGetSetting(host.controls, true, QDate(2012, 6, 1));
    EXPECT_EQ(specialDayYears(QStringLiteral("QVR-NET.dat")), (QList<int>{2010, 2011, 2012, 2013}));
    EXPECT_FALSE(gState().gfUseSecond);
    EXPECT_FALSE(gState().gfUseTimeSignal); // never in the school edition
    EXPECT_FALSE(gState().gfUseClockDevice);
}

TEST_F(ProjectSettingTest, TheTenYearSpanEndsBy2050)
{
    // A span of ten years from 2041 ends in 2050, so 2041 is the latest start. 2042 would reach
    // 2051 and is held at 2041.
    EXPECT_EQ(gfniStartYear(2040), 2040);
    EXPECT_EQ(gfniStartYear(2041), 2041);
    EXPECT_EQ(gfniStartYear(2042), 2041);
    makeProject(QStringLiteral("QVR-PC.dat"), 2042);
    msbGetSetting(host.controls, false, QDate(2042, 1, 1));
    // The same limit applies on the way through the project: 2042 is both the stored year and
    // today's, yet 2041 is kept.
    EXPECT_EQ(gState().giStartYear, 2041);
}

TEST_F(ProjectSettingTest, NetworkButtonsNeedTheLanFunction)
{
    makeProject(QStringLiteral("QVR-PC.dat"), 2012);
    // Button 13 stands for a function the user has no right to. It must stay disabled even with
    // the LAN on, while the others depend on the switch.
    for (int i : networkIndexes)
        host.cmdMenu(i).setProperty("tag", i == 13 ? "0" : "1");
    host.cmdMenu(0).setEnabled(false);

    setLan(false);
    msbGetSetting(host.controls, false, QDate(2012, 6, 1));
    // With the LAN off only button 10, the LAN settings, remains, so the user can still reach the
    // place where the network is set up.
    for (int i : networkIndexes)
        EXPECT_EQ(host.cmdMenu(i).isEnabled(), i == 10) << i;
    EXPECT_FALSE(host.mnuSendReceive.isEnabled());

    setLan(true);
    msbGetSetting(host.controls, false, QDate(2012, 6, 1));
    for (int i : networkIndexes)
        EXPECT_EQ(host.cmdMenu(i).isEnabled(), i != 13) << i;
    EXPECT_TRUE(host.mnuSendReceive.isEnabled());
    EXPECT_FALSE(host.cmdMenu(0).isEnabled()); // schedule buttons are not this rule's
}

TEST_F(ProjectSettingTest, AnUnreadableProjectSkipsTheStartYearAndTheButtons)
{
    // The start year and the button are given values that a successful run would change: today
    // would make the year 2012, and a button 10 tagged "1" is enabled even with the LAN off.
    // Finding both unchanged proves that those steps were skipped.
    gState().giStartYear = 2011;
    host.cmdMenu(10).setProperty("tag", "1");
    host.cmdMenu(10).setEnabled(false);
    msbGetSetting(host.controls, false, QDate(2012, 6, 1)); // no QVR-PC.dat at all
    EXPECT_EQ(gState().giStartYear, 2011);
    EXPECT_FALSE(host.cmdMenu(10).isEnabled());
}

} // namespace
