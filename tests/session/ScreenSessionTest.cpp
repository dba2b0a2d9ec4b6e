// The procedures a network screen calls around its session: leaving with unsent edits, the
// sound-presence tables from the unit's file information, the check of a typed channel, the
// closing that hands the main menu back, and the unit's refusal of a sound request during a
// day-pattern broadcast, recovered by the session.

#include "core/QvrError.h"
#include "session/NetStatusStrip.h"
#include "session/mdlNetwork.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/TestWait.h"

#include <QLineEdit>
#include <QTest>

using namespace LanCommand;
using From = FakeUnitFrame::From;

namespace {

// Drives the session's procedures through a screen opened against the fake unit, or calls them
// directly with hand-built data where no link is needed. Tests that use the link set the unit's
// schedule before opening the screen. Expected boxes have their answers queued before the call
// that shows them, and results are read from the prompts, the unit's recorded frames and the hub's
// state.
class ScreenSessionTest : public SessionFixture {
protected:
    void TearDown() override
    {
        // The hook points to a local of the test body, already gone here, so it is cleared before
        // the base class tears the session down.
        gsbSetNetMenuHook(nullptr);
        SessionFixture::TearDown();
    }
};

TEST_F(ScreenSessionTest, LeavingWithEditsAsksFirst)
{
    unit.state().setSchedule(scheduleFile());
    openScreen(QStringLiteral("frmNetYear"));
    hub->NetMode = NetModeCode::nmExecute;
    PromptSeam::queueAnswer(mbrNo);
    // No keeps the operator on the screen, so the mode must survive; leaving resets it to nmNone.
    EXPECT_FALSE(gfnfNetFormExit(screen, true));
    EXPECT_EQ(messagesShown(), QList<int>{49});
    EXPECT_EQ(hub->NetMode, NetModeCode::nmExecute);

    EXPECT_TRUE(gfnfNetFormExit(screen, false));
    EXPECT_EQ(messagesShown(), QList<int>{49}); // no second question
    EXPECT_EQ(hub->NetMode, NetModeCode::nmNone);
}

TEST_F(ScreenSessionTest, PresenceTablesFollowTheDurationOfEachSlot)
{
    QByteArray block(10181, '\0');
    // Entries are 16 bytes from 6181, counted from id 1, with the duration from byte 12: id 16
    // sets byte 6433. The block holds 250 entries, 6181 + 16 * 250 = 10181.
    const auto setDuration = [&](int id, quint8 ms) { block[6181 + 16 * (id - 1) + 12] = char(ms); };
    setDuration(16, 1);
    block[6181 + 16 * 16 + 8] = 9; // slot 17: a byte count but no duration
    // Messages are indexed from id 100, so id 105 becomes message[5].
    setDuration(105, 1);
    QList<bool> chime, message;
    gsbSoundExistTable(block, chime, message);
    ASSERT_EQ(chime.size(), 32);
    ASSERT_EQ(message.size(), 100);
    EXPECT_TRUE(chime[16]);
    EXPECT_FALSE(chime[17]);
    // Chimes 0 and 31 and message 0 count as present although the block gives them no duration.
    EXPECT_TRUE(chime[0]);
    EXPECT_TRUE(chime[31]);
    EXPECT_TRUE(message[0]);
    EXPECT_TRUE(message[5]);
    EXPECT_FALSE(message[6]);
}

TEST_F(ScreenSessionTest, ATypedChannelWithoutSoundIsRefusedAndKeepsTheFocus)
{
    QWidget form;
    auto *txtCh = new QLineEdit(&form);
    auto *other = new QLineEdit(&form);
    form.show();
    QList<bool> chime(32, false);
    chime[0] = chime[31] = chime[3] = true;

    EXPECT_TRUE(gfnvCheckSoundChannel(txtCh, chime)); // empty: channel 0
    txtCh->setText(QStringLiteral("3"));
    EXPECT_TRUE(gfnvCheckSoundChannel(txtCh, chime));
    EXPECT_TRUE(messagesShown().isEmpty());

    txtCh->setText(QStringLiteral("4"));
    // Focus moves away first, so that finding it on txtCh again proves the check put it back.
    other->setFocus();
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(gfnvCheckSoundChannel(txtCh, chime));
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("音声の無いチャンネルが指定されました。"));
    QTRY_VERIFY(txtCh->hasFocus());

    // 40 lies past the 32-entry table and must be refused without being looked up.
    txtCh->setText(QStringLiteral("40"));
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_FALSE(gfnvCheckSoundChannel(txtCh, chime));
    EXPECT_EQ(messagesShown(), (QList<int>{154, 154}));
}

TEST_F(ScreenSessionTest, ClosingHandsTheMenuBackAndGivesUpOnAStepThatKeepsFailing)
{
    int shown = 0;
    NetMenuHook menu;
    menu.showMenuAfterSession = [&] { ++shown; };
    gsbSetNetMenuHook(&menu);
    unit.state().setSchedule(scheduleFile());
    openScreen(QStringLiteral("frmNetReceive"));
    screen->close();
    EXPECT_FALSE(hub->isLoaded());
    EXPECT_EQ(shown, 1);

    int tries = 0;
    menu.showMenuAfterSession = [&] {
        ++tries;
        throw QvrError(5, QStringLiteral("the menu cannot be shown"));
    };
    openScreen(QStringLiteral("frmNetReceive"));
    screen->close();
    // A step that throws every time is tried 50 times, then the close goes on and still unloads
    // the hub.
    EXPECT_EQ(tries, 50);
    EXPECT_FALSE(hub->isLoaded());
}

TEST_F(ScreenSessionTest, ADayPatternBroadcastRefusesASoundRequestUntilTheUnitIsOnStandby)
{
    unit.state().setSchedule(scheduleFile());
    unit.state().setMode(0x11);
    openScreen(QStringLiteral("frmNetSendReceive"));
    unit.recorder().clear();
    hub->NetMode = NetModeCode::nmReceive;
    QByteArray request(22, '\0');
    // Byte 21, the first after the header, carries the sound id.
    request[21] = 16;
    hub->msbSendData(cmdSoundRecvRq, request);
    // The second request is the session's own retry, sent after the refusal and the switch to
    // standby.
    ASSERT_TRUE(testWaitFor([&] { return sent(cmdSoundRecvRq) == 2; }, 5000));
    QList<quint8> commands = clientCommands();
    commands.removeAll(cmdConnKeep);
    EXPECT_EQ(commands, (QList<quint8>{cmdSoundRecvRq, cmdActModeChange, cmdSoundRecvRq}));
    EXPECT_EQ(unit.recorder().framesOf(From::Client, cmdActModeChange).first().bytes.at(21), 0);
    EXPECT_EQ(quint8(unit.recorder().framesOf(From::Unit, cmdSoundRecvRq).first().bytes.at(21)), LanResult::resAutoOnAir);
    EXPECT_EQ(unit.state().mode(), 0x00);
    // The flag stays set so that closing the screen returns the unit to automatic broadcast.
    EXPECT_TRUE(hub->ActModeBack);
}

} // namespace
