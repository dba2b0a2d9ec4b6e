// The password and user-rights settings: the checks as a table, and the dialog opened from the
// main menu's Setting menu and filled in as the master fills it in.
#include "core/ProgramState.h"
#include "shell/StartRoutine.h"
#include "shell/frmMainMenu.h"
#include "shell/frmSetPassword.h"
#include "shell/mdlSetPassword.h"
#include "tests/shell/SetPasswordFixture.h"
#include "tests/shell/StartUpFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// User 1 in use with the schedule functions, user 2 not in use.
PasswordEntry usual()
{
    // Flags 0 and 1 of a user are the schedule and network functions, 2 to 5 the sub-functions.
    // User 2 has a password but no function, so a case that puts user 2 in use has to give it one
    // too, or it also breaks the rule behind message 109.
    PasswordEntry entry;
    entry.use = true;
    entry.master = QStringLiteral("boss");
    entry.userInUse = {true, false};
    entry.passwords = {QStringLiteral("one"), QStringLiteral("two")};
    entry.functions[0] = {true, false, false, false, false, false};
    return entry;
}

// `change` is a plain function pointer, so the lambdas in the table can't capture anything.
// Message 0 with focus None stands for an accepted entry.
struct CheckCase {
    const char *name;
    void (*change)(PasswordEntry &);
    int message;
    PasswordFocus focus;
};

class PasswordCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(PasswordCheckTest, RefusesWithItsMessageAndFocus)
{
    // Built anew for each case, so one case's change never reaches the next.
    PasswordEntry entry = usual();
    GetParam().change(entry);
    const PasswordVerdict verdict = gfnCheckPasswordInput(entry);
    EXPECT_EQ(verdict.message, GetParam().message);
    EXPECT_EQ(verdict.focus, GetParam().focus);
}

// The equality rule (107) counts only users in use, while the reserved word (108) is refused for
// an unused user as well. In UserEqualsMaster user 1's "one" becomes "boss", which gives 107 and
// the focus on Password1. The names end up in the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, PasswordCheckTest,
    ::testing::Values(
        CheckCase{"Usual", [](PasswordEntry &) {}, 0, PasswordFocus::None},
        CheckCase{"OffStoresAnything", [](PasswordEntry &e) { e.use = false; e.master.clear(); e.passwords[0] = kBuiltInMasterPassword; }, 0, PasswordFocus::None},
        CheckCase{"EmptyMaster", [](PasswordEntry &e) { e.master.clear(); }, 106, PasswordFocus::Master},
        CheckCase{"EmptyUserPasswordIsFine", [](PasswordEntry &e) { e.passwords[0].clear(); }, 0, PasswordFocus::None},
        CheckCase{"UserEqualsMaster", [](PasswordEntry &e) { e.passwords[0] = e.master; }, 107, PasswordFocus::Password1},
        CheckCase{"UnusedUserEqualsMaster", [](PasswordEntry &e) { e.passwords[1] = e.master; }, 0, PasswordFocus::None},
        CheckCase{"UsersEqualBothInUse", [](PasswordEntry &e) { e.userInUse[1] = true; e.functions[1][0] = true; e.passwords[1] = e.passwords[0]; }, 107, PasswordFocus::Password2},
        CheckCase{"UsersEqualOneInUse", [](PasswordEntry &e) { e.passwords[1] = e.passwords[0]; }, 0, PasswordFocus::None},
        CheckCase{"ReservedAsMaster", [](PasswordEntry &e) { e.master = kBuiltInMasterPassword; }, 108, PasswordFocus::Master},
        CheckCase{"ReservedForAnUnusedUser", [](PasswordEntry &e) { e.passwords[1] = kBuiltInMasterPassword; }, 108, PasswordFocus::Password2},
        CheckCase{"ReservedIsCaseSensitive", [](PasswordEntry &e) { e.passwords[1] = QStringLiteral("MFE|"); }, 0, PasswordFocus::None},
        CheckCase{"UserWithoutFunction", [](PasswordEntry &e) { e.functions[0] = {}; }, 109, PasswordFocus::Schedule1},
        CheckCase{"SubFunctionsAloneAreNoFunction", [](PasswordEntry &e) { e.functions[0] = {false, false, true, true, true, true}; }, 109, PasswordFocus::Schedule1},
        CheckCase{"NetworkAloneIsAFunction", [](PasswordEntry &e) { e.functions[0] = {false, true, false, false, false, false}; }, 0, PasswordFocus::None}),
    [](const ::testing::TestParamInfo<CheckCase> &info) { return info.param.name; });

TEST(PasswordRows, UsersNotInUseAndTheSwitchedOffFunctionStoreNothing)
{
    PasswordEntry entry = usual();
    // Network on, schedule off, and sub-functions 3 and 5 marked: this has to come out as
    // 0,1,0,1,0,1 with two zeros behind it.
    entry.functions[0] = {false, true, false, true, false, true};
    // User 2 gets every function although not in use, so the zeros expected in its row can only
    // come from the in-use flag.
    entry.functions[1] = {true, true, true, true, true, true};
    auto [setting, users] = gfnPasswordRows(entry);
    EXPECT_EQ((std::array<int, 3>{setting.use, setting.user1, setting.user2}), (std::array<int, 3>{1, 1, 0}));
    EXPECT_EQ(users[0].password, QStringLiteral("boss"));
    // The master's eight rights are all 1 whatever the users' functions are; for a user the last
    // two stay 0.
    EXPECT_EQ(users[0].rights, (std::array<std::uint8_t, 8>{1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(users[1].password, QStringLiteral("one"));
    EXPECT_EQ(users[1].rights, (std::array<std::uint8_t, 8>{0, 1, 0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(users[2].password, QString());
    EXPECT_EQ(users[2].rights, (std::array<std::uint8_t, 8>{}));

    // Only this flag changes, yet the master's password and rights and user 1's must now be empty
    // too.
    entry.use = false;
    std::tie(setting, users) = gfnPasswordRows(entry);
    EXPECT_EQ((std::array<int, 3>{setting.use, setting.user1, setting.user2}), (std::array<int, 3>{0, 0, 0}));
    for (const UserRights &user : users) {
        EXPECT_TRUE(user.password.isEmpty());
        EXPECT_EQ(user.rights, (std::array<std::uint8_t, 8>{}));
    }
}

class SetPasswordTest : public SetPasswordFixture {};

// One visit to the dialog with two saves: the first is refused with 109 and leaves the dialog
// open, the second stores all four rows.
TEST_F(SetPasswordTest, TheMasterTurnsTheFunctionOnForOneUser)
{
    openAndFill([](frmSetPassword &d) {
        EXPECT_FALSE(d.txtMaster->isEnabled());
        tick(d.chkUsePassword);
        EXPECT_TRUE(d.txtMaster->isEnabled());
        EXPECT_FALSE(d.txtPassword[0]->isEnabled());
        // Two spaces in front and one behind, which the save has to strip.
        QTest::keyClicks(d.txtMaster, QStringLiteral("  boss "));
        tick(d.chkUseUser[0]);
        QTest::keyClicks(d.txtPassword[0], QStringLiteral("one"));
        // Network off: its sub-functions are disabled but keep their marks.
        tick(d.chkUseNetwork[0]);
        EXPECT_FALSE(d.chkNetSetting[0]->isEnabled());
        // These kept marks are stored as well: they are the four ones after the 0 in user 1's row
        // below.
        EXPECT_TRUE(d.chkNetSetting[0]->isChecked());
        tick(d.chkSchedule[0]); // no function left
        // Queued ahead of the click, because the message box comes up while the click is being
        // handled.
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(d.cmdSettei, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.txtMaster->text(), QStringLiteral("boss")); // trimmed even though refused
        // Only the schedule is ticked again; the passwords typed before the refusal are still in
        // place and get stored.
        tick(d.chkSchedule[0]);
        QTest::mouseClick(d.cmdSettei, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
    });
    // A single box over both saves, so the second one went through without a message.
    ASSERT_EQ(boxesShown().size(), 1u);
    EXPECT_EQ(boxesShown()[0].number, 109);
    EXPECT_EQ(passwordRow(), QStringLiteral("1,1,0"));
    EXPECT_EQ(userRow(0), QStringLiteral("boss,1,1,1,1,1,1,1,1"));
    EXPECT_EQ(userRow(1), QStringLiteral("one,1,0,1,1,1,1,0,0"));
    // The leading comma is the empty password. A missing row would give an empty string instead,
    // so this also shows that the row exists.
    EXPECT_EQ(userRow(2), QStringLiteral(",0,0,0,0,0,0,0,0"));
}

// With passwords in use, the master unticks the function, thinks better of it and leaves by
// Tab to 戻る and Enter: nothing is stored, every password and right stays.
TEST_F(SetPasswordTest, EnterOnBackStoresNothing)
{
    // The program is already running here, so the dialog has to take these values from the
    // database when it opens.
    alter(QStringLiteral("Master.dat"), QStringLiteral("UPDATE tblLocalSetting SET fldEnable = 1, fldValue1 = 1 WHERE fldSettingNo = 1"));
    alter(QStringLiteral("Master.dat"), QStringLiteral("UPDATE tblUserSetting SET fldText = 'boss' WHERE fldID = 0"));
    alter(QStringLiteral("Master.dat"), QStringLiteral("UPDATE tblUserSetting SET fldText = 'one', fldValue1 = 1 WHERE fldID = 1"));
    const QString before = passwordRow() + QLatin1Char('|') + userRow(0) + QLatin1Char('|') + userRow(1);
    openAndFill([](frmSetPassword &d) {
        tick(d.chkUsePassword);
        // A single click leaves the box off, which proves that it was on when the dialog opened.
        EXPECT_FALSE(d.chkUsePassword->isChecked());
        d.cmdBack->setFocus();
        QTest::keyClick(d.cmdBack, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(passwordRow() + QLatin1Char('|') + userRow(0) + QLatin1Char('|') + userRow(1), before);
    // Compared with a literal as well, since two missing rows would also count as equal above.
    EXPECT_EQ(passwordRow(), QStringLiteral("1,1,0"));
}

// Keyboard alone: from the master password Tab goes through user 1 and user 2 before it reaches
// the buttons, so a Space pressed on the next control never stores the dialog half filled in.
TEST_F(SetPasswordTest, TabWalksTheUsersBeforeTheButtons)
{
    QStringList walked;
    openAndFill([&walked](frmSetPassword &d) {
        // Tab skips disabled widgets, so everything is switched on before the walk.
        for (QCheckBox *box : {d.chkUsePassword, d.chkUseUser[0], d.chkUseUser[1]})
            tick(box);
        // A click toggles, so a network box that is already on is left alone; switching it off
        // would disable its sub-functions.
        for (QCheckBox *network : d.chkUseNetwork)
            if (!network->isChecked())
                tick(network);
        d.txtMaster->setFocus();
        // The full walk is 1 + 2 × 8 + 1 = 18 names. The limit of 20 ends a Tab order that circles
        // without reaching the back button.
        for (QWidget *now = d.txtMaster; now && now != d.cmdBack && walked.size() < 20; now = d.focusWidget()) {
            walked << now->objectName();
            QTest::keyClick(now, Qt::Key_Tab);
        }
        QTest::mouseClick(d.cmdBack, Qt::LeftButton);
    });
    QStringList expected{QStringLiteral("txtMaster")};
    for (int i = 0; i < 2; ++i)
        for (const char *name : {"chkUseUser", "txtPassword", "chkSchedule", "chkUseNetwork", "chkNetSetting", "chkNetSchedule",
                                 "chkNetSendRecv", "chkManualBroadcast"})
            expected << QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i);
    expected << QStringLiteral("cmdSettei");
    EXPECT_EQ(walked, expected);
}

TEST_F(SetPasswordTest, AFailedWriteLeavesEveryRowAsItWas)
{
    // User 2's row is left out because the test itself deletes it.
    const QString before = passwordRow() + QLatin1Char('|') + userRow(0) + QLatin1Char('|') + userRow(1);
    openAndFill([this](frmSetPassword &d) {
        tick(d.chkUsePassword);
        QTest::keyClicks(d.txtMaster, QStringLiteral("boss"));
        // The last of the four rows is gone by the time the master saves.
        alter(QStringLiteral("Master.dat"), QStringLiteral("DELETE FROM tblUserSetting WHERE fldID = 2"));
        // The dialog opened with all rows present, so the failure comes in the middle of saving,
        // and what was written before it must be undone.
        QTest::mouseClick(d.cmdSettei, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(passwordRow() + QLatin1Char('|') + userRow(0) + QLatin1Char('|') + userRow(1), before);
}

} // namespace
