// Who a typed password logs in, and the prompt driven as the operator uses it.
#include "core/ProgramState.h"
#include "shell/StartRoutine.h"
#include "shell/frmInputPassword.h"
#include "shell/mdlPassword.h"
#include "tests/shell/StartUpFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>

namespace {

// Each row gives the typed text, whether users 1 and 2 are in use, and the expected id: 0 for the
// master, -1 for nobody. "one" gives 1 while user 1 is in use and -1 when not, though the stored
// text is the same. Case must match, and part of a password ("on") or an empty entry matches
// nobody.
TEST(PasswordMatchTest, MasterFirstThenUsersInUse)
{
    const std::map<int, QString> stored{{0, QStringLiteral("boss")}, {1, QStringLiteral("one")}, {2, QStringLiteral("two")}};
    // at() throws for an id outside 0 to 2, so a read of any other id fails the test.
    const auto reader = [&](int id) -> std::optional<QString> { return stored.at(id); };
    const struct {
        const char *typed;
        int user1Use, user2Use;
        int expected;
    } cases[] = {
        {"mfe|", 0, 0, 0},  {"boss", 1, 1, 0}, {"one", 1, 1, 1},  {"one", 0, 1, -1}, {"two", 1, 1, 2},
        {"two", 1, 0, -1},  {"Boss", 1, 1, -1}, {"MFE|", 1, 1, -1}, {"", 1, 1, -1},   {"on", 1, 1, -1},
    };
    for (const auto &c : cases) {
        const PasswordMatch match = gfnMatchPassword(QLatin1String(c.typed), c.user1Use, c.user2Use, reader);
        EXPECT_EQ(match.userId, c.expected) << c.typed << " " << c.user1Use << c.user2Use;
        EXPECT_FALSE(match.readFailed);
    }
}

TEST(PasswordMatchTest, AnUnreadablePasswordEndsTheMatching)
{
    const auto reader = [](int id) -> std::optional<QString> {
        if (id == 1)
            return std::nullopt;
        return QStringLiteral("x");
    };
    // "two" differs from id 0's "x", so the matching goes on to id 1, whose read fails. "x"
    // matches at id 0 and gives 0 despite the unreadable id 1.
    EXPECT_TRUE(gfnMatchPassword(QStringLiteral("two"), 1, 1, reader).readFailed);
    EXPECT_EQ(gfnMatchPassword(QStringLiteral("x"), 1, 1, reader).userId, 0);
}

TEST(PasswordMatchTest, OnlyBlanksAreTrimmed)
{
    EXPECT_EQ(gfnsTrimPassword(QStringLiteral("  a b  ")), QStringLiteral("a b"));
    // Tabs stay, even at the ends; only spaces are cut there.
    EXPECT_EQ(gfnsTrimPassword(QStringLiteral("\ta\t")), QStringLiteral("\ta\t"));
    EXPECT_EQ(gfnsTrimPassword(QStringLiteral("   ")), QString());
}

// The prompt comes up inside gfnfStartProgram, so each test queues its typing and message answers
// before starting the program.
class PasswordPromptTest : public StartUpFixture {
protected:
    void SetUp() override
    {
        StartUpFixture::SetUp();
        // Passwords in use, user 1 not allowed to log in, user 2 allowed.
        alter(QStringLiteral("Master.dat"),
              QStringLiteral("UPDATE tblLocalSetting SET fldEnable = 1, fldValue1 = 0, fldValue2 = 1 WHERE fldSettingNo = 1"));
        // The first element names std::pair so that the list's type can be deduced; the bare
        // braces after it take that type.
        for (const auto &[id, password] : {std::pair{0, "boss"}, {1, "one"}, {2, "two"}})
            alter(QStringLiteral("Master.dat"), QStringLiteral("UPDATE tblUserSetting SET fldText = ? WHERE fldID = ?"),
                  {QLatin1String(password), id});
    }

    // Types each entry and presses OK; the repeat messages are answered as they come.
    static void typeEntries(const QStringList &entries)
    {
        // The entries are captured by value because the dialog runs this after typeEntries has
        // returned.
        PromptSeam::queueInteraction([entries](QWidget *dialog) {
            auto *text = dialog->findChild<QLineEdit *>(QStringLiteral("txtPassword"));
            for (const QString &entry : entries) {
                // An accepted entry or the last miss closes the dialog, and the remaining entries
                // are dropped.
                if (!dialog->isVisible())
                    return;
                text->clear();
                QTest::keyClicks(text, entry);
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
            }
        });
    }
};

TEST_F(PasswordPromptTest, AUserInUseLogsInWithBlanksAroundThePassword)
{
    typeEntries({QStringLiteral("  two ")});
    ASSERT_TRUE(gfnfStartProgram(environment()));
    EXPECT_EQ(gState().giUserId, 2);
}

TEST_F(PasswordPromptTest, AUserNotInUseMissesAndThreeMissesEndTheProgram)
{
    // "one" is user 1's right password, but SetUp leaves that user out of use, so it counts as a
    // miss. Only the first two misses bring the repeat message, hence two answers for three
    // entries.
    typeEntries({QStringLiteral("one"), QStringLiteral("wrong"), QStringLiteral("mfe")});
    PromptSeam::queueAnswer(mbrOk);
    PromptSeam::queueAnswer(mbrOk);

    EXPECT_FALSE(gfnfStartProgram(environment()));
    const QString again = QStringLiteral("もう一度、パスワードを入力してください。");
    EXPECT_EQ(shownTexts(), (QStringList{QStringLiteral("パスワード入力"), again, again}));
}

TEST_F(PasswordPromptTest, TheBuiltInMasterPasswordAfterOneMiss)
{
    typeEntries({QStringLiteral("two2"), QStringLiteral("mfe|")});
    PromptSeam::queueAnswer(mbrOk);
    ASSERT_TRUE(gfnfStartProgram(environment()));
    EXPECT_EQ(gState().giUserId, 0);
}

TEST_F(PasswordPromptTest, CancelEndsTheProgram)
{
    PromptSeam::queueInteraction([](QWidget *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdExit")), Qt::LeftButton);
    });
    EXPECT_FALSE(gfnfStartProgram(environment()));
}

TEST_F(PasswordPromptTest, PasswordsNotInUseAskNothing)
{
    alter(QStringLiteral("Master.dat"), QStringLiteral("UPDATE tblLocalSetting SET fldEnable = 2 WHERE fldSettingNo = 1"));
    // Starts from a user other than 0, so the 0 checked below must have been set by the start
    // itself.
    gState().giUserId = 2;
    ASSERT_TRUE(gfnfStartProgram(environment()));
    EXPECT_EQ(gState().giUserId, 0);
    EXPECT_TRUE(PromptSeam::shown().empty());
}

} // namespace
