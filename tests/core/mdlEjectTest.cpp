/*
 * Checks ejecting and safe removal against a table of fake drives, so no real hardware is touched.
 * A test first fills the table with useDrives, then calls the gfnf functions and looks at two
 * shared states: whether DriveTable still finds the stick, and which prompts PromptSeam has
 * recorded. An answer is queued before a call that is to show a prompt.
 */
#include "core/ProgramState.h"
#include "core/mdlEject.h"
#include "platform/PromptSeam.h"
#include "tests/core/FakeMediaTest.h"

namespace {

class EjectTest : public FakeMediaTest {
protected:
    void SetUp() override
    {
        FakeMediaTest::SetUp();
        stick = medium("E");
    }
    void useDrives(int busyUnmounts)
    {
        // The fixed drive stands beside the stick so that refusal by drive kind can be tested; the
        // last value is how many unmounts fail as busy before one succeeds.
        DriveTable::useFakeDrives({{"/", DriveKind::Fixed}, {stick, DriveKind::Removable, {}, 0, busyUnmounts}});
    }
    QStringList shownTexts()
    {
        QStringList texts;
        for (const PromptSeam::Prompt &p : PromptSeam::shown())
            texts << p.text;
        return texts;
    }
    QString stick;
};

TEST_F(EjectTest, OnlyRemovableDrivesCanBeEjected)
{
    useDrives(0);
    PromptSeam::queueAnswer(1);
    EXPECT_FALSE(gfnfEjectMedia("/", true));
    PromptSeam::queueAnswer(1);
    EXPECT_FALSE(gfnfEjectMedia("1", true));   // a text that names no drive
    EXPECT_EQ(shownTexts(), QStringList({"ドライブ '/' は取り出しできません。(3)", "不正なドライブ文字が指定されました。"}));
    EXPECT_EQ(PromptSeam::shown()[0].icon, 16);

    PromptSeam::clear();
    EXPECT_FALSE(gfnfCanEjectDrive("/", false));   // quiet when asked to be
    EXPECT_TRUE(gfnfCanEjectDrive(stick + "/QVR-X740", false));
    EXPECT_TRUE(gfnfCanEjectDrive(QString(stick + "/QVR-X740").replace('/', '\\'), false));   // a stored Windows-form path
    EXPECT_TRUE(PromptSeam::shown().empty());
}

TEST_F(EjectTest, AStickIsEjectedOnceItsUsersLetGo)
{
    useDrives(19);   // busy for all but the last of the attempts
    EXPECT_TRUE(gfnfEjectMedia(stick, true));
    EXPECT_FALSE(DriveTable::find(stick));
    EXPECT_TRUE(PromptSeam::shown().empty());
}

TEST_F(EjectTest, AStickStillInUseIsReportedAndInDebugModeTheStepToo)
{
    // One busy unmount more than the 19 that an eject outlasts, so the attempts run out and the
    // stick stays in the table.
    useDrives(20);
    gState().gfDebugMode = true;
    PromptSeam::queueAnswer(1);
    PromptSeam::queueAnswer(1);
    EXPECT_FALSE(gfnfEjectMedia(stick, true));
    EXPECT_TRUE(DriveTable::find(stick));
    const QStringList texts = shownTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], "他のアプリケーションが使用中の為、現在取り出しできません。(16)\n"
                        "使用中のアプリケーションを終了してから再度行ってください。\n"
                        "使用中のアプリケーションが不明な場合は、\n"
                        "しばらくしてからもう一度行うか、ハードウェアの取り外しを行ってください。");
    EXPECT_TRUE(texts[1].startsWith("EjectMedia Drive=E\nドライブをロックできませんでした。 udisksctl unmount(16)"))
        << texts[1].toStdString();
}

TEST_F(EjectTest, SafeRemovalIsQuietAndOnlyForRemovableDrives)
{
    useDrives(20);
    gState().gfDebugMode = true;
    EXPECT_FALSE(gfnfShowRemoveDevice(stick));
    EXPECT_FALSE(gfnfShowRemoveDevice("/"));
    EXPECT_TRUE(PromptSeam::shown().empty());

    // Filling the table anew drops the 20 busy unmounts, while debug mode stays on.
    useDrives(0);
    EXPECT_TRUE(gfnfShowRemoveDevice(stick + "/QVR-X740"));
    EXPECT_FALSE(DriveTable::find(stick));
}

} // namespace
