// Manual broadcast, opened from the main menu against the fake unit over TCP: the presets of
// "Master.dat" started and stopped with the main window's strip, the unit's answers, and the
// presets edited in the entry panel.

#include "core/HandledError.h"
#include "core/ProgramState.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "link/LanFrame.h"
#include "live/frmNetManualBroadcast.h"
#include "platform/DatabaseFault.h"
#include "platform/SpreadGrid.h"
#include "session/frmNetLog.h"
#include "shell/frmMain.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/shell/NetManualBroadcastFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/StorageFault.h"
#include "tests/support/TestWait.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <sqlite3.h>

namespace {

class NetManualBroadcastTest : public NetManualBroadcastFixture {};

TEST_F(NetManualBroadcastTest, APresetStartsFromTheStripAndStopsWithIt)
{
    setPreset(1, 5, 12, 3, 31);
    setPreset(2, 5, 0, 0, 0);
    open();
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("手動放送"));
    EXPECT_EQ(sent(LanCommand::cmdConnectAuth).front().bytes.at(21), char(16));
    EXPECT_EQ(screen->sstSetting->GetText(2, 1), QStringLiteral("　５：チャイム5"));
    EXPECT_EQ(screen->sstSetting->GetText(4, 1), QStringLiteral("　　　チャイム31"));

    choose(1);
    EXPECT_EQ(screen->txtChime[1]->text(), QStringLiteral("外部"));
    start();
    EXPECT_EQ(lastRequest(), bytes({0x05, 0x70, 0x03, 0x1F}));
    EXPECT_EQ(unit.state().mode() & 0xF0, 0x40);
    QTRY_VERIFY(stripCancel()->isEnabled());

    // The stop sends zeros whatever the boxes hold; the strip asks first.
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(stripCancel(), Qt::LeftButton);
    EXPECT_EQ(boxesShown().back().number, 153);
    ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdManualBroadcast).size() == 2; }, 5000));
    waitReady();
    EXPECT_EQ(lastRequest(), QByteArray(4, '\0'));
    EXPECT_EQ(unit.state().mode() & 0xF0, 0);

    // A start chime alone: no message, repeat 1.
    choose(2);
    start();
    EXPECT_EQ(lastRequest(), bytes({0x05, 0x00, 0x01, 0x00}));

    // Never a second keep-alive before the first is answered.
    const QList<FakeUnitFrame> &frames = unit.recorder().frames();
    int outstanding = 0;
    for (const FakeUnitFrame &f : frames) {
        if (f.command != LanCommand::cmdConnKeep)
            continue;
        outstanding += f.from == FakeUnitFrame::From::Client ? 1 : -1;
        EXPECT_LE(outstanding, 1);
    }

    QTest::mouseClick(screen->cmdBack, Qt::LeftButton);
    QTRY_VERIFY(screen.isNull());
    QTRY_VERIFY(frmMainMenu::loaded()->isVisible());
}

// The unit's chimes 1-15 are built in: they play with no recorded sound behind them.
TEST_F(NetManualBroadcastTest, ABuiltInChimePlaysWithoutARecordedSound)
{
    setPreset(1, 1, 0, 1, 15);
    unit.state().removeSound(1);
    open();
    choose(1);
    const int boxes = int(boxesShown().size());
    start();
    EXPECT_EQ(lastRequest(), bytes({0x01, 0x00, 0x01, 0x0F}));
    EXPECT_EQ(int(boxesShown().size()), boxes);
    EXPECT_EQ(unit.state().mode() & 0xF0, 0x40);
}

TEST_F(NetManualBroadcastTest, TheStartAsksByWhatTheUnitPlays)
{
    setPreset(1, 5, 0, 1, 0);
    const struct {
        quint8 mode;
        int question;
    } cases[] = {{17, 97}, {0x21, 98}, {0x31, 99}, {0x41, 153}, {16, 0}, {1, 0}};
    prepareUnit();
    startProgram();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        unit.state().setMode(c.mode);
        pressMenu(11);
        screen = frmNetManualBroadcast::loaded();
        waitReady();
        choose(1);
        const int before = int(sent(LanCommand::cmdManualBroadcast).size());
        if (c.question) {
            const auto keepAlives = sent(LanCommand::cmdConnKeep).size();
            PromptSeam::queueAnswer(mbrNo);
            QTest::mouseClick(stripStart(), Qt::LeftButton);
            EXPECT_EQ(boxesShown().back().number, c.question);
            EXPECT_TRUE(stripStart()->isEnabled());
            // A later keep-alive reaching the unit shows the click wrote nothing before it.
            ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdConnKeep).size() > keepAlives; }, 5000));
            EXPECT_EQ(sent(LanCommand::cmdManualBroadcast).size(), before);
        } else {
            const int boxes = int(boxesShown().size());
            start();
            EXPECT_EQ(int(boxesShown().size()), boxes);
        }
        QTest::mouseClick(screen->cmdBack, Qt::LeftButton);
        QTRY_VERIFY(screen.isNull());
        QTRY_VERIFY(frmMainMenu::loaded()->isVisible());
    }
}

TEST_F(NetManualBroadcastTest, TheUnitsRefusalsAreToldAndTheScreenIsReadyAgain)
{
    setPreset(1, 5, 0, 1, 0);
    const struct {
        quint8 result;
        const char *text;
        bool offersStop;
    } cases[] = {
        {0xF4, "本体で手動放送中です。", true},
        {0xF5, "リモート端子からリモート放送中です。", true},
        {0xF6, "別セッションからリモート放送されています。", true},
        {0xF7, "音声の無いチャンネルが指定されました。", false},
        {0xFA, "装置データ更新中のため放送できませんでした。", false},
        {0xF1, "ＬＡＮ手動放送に失敗しました。(0xF1 - 0x0)", false},
        {0xF3, "ＬＡＮ手動放送に失敗しました。(0xF3 - 0x0)", false},
    };
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.result);
        choose(1);
        unit.scenario().on(LanCommand::cmdManualBroadcast).reply(c.result);
        PromptSeam::queueAnswer(mbrOk);
        start();
        EXPECT_EQ(boxesShown().back().text, QString::fromUtf8(c.text));
        EXPECT_EQ(boxesShown().back().icon, 16);
        if (c.offersStop) {
            EXPECT_TRUE(stripCancel()->isEnabled());
        }
        EXPECT_EQ(frmNetLog::loaded()->NetMode, NetModeCode::nmNone);
    }
}

TEST_F(NetManualBroadcastTest, PresetsAreRegisteredAndDeletedInMasterDat)
{
    setPreset(3, 5, 7, 2, 0);
    open();
    QTest::mouseClick(screen->chkSetting, Qt::LeftButton);
    EXPECT_TRUE(screen->fraInput->isVisible());
    EXPECT_EQ(screen->sstSetting->GetText(3, 3),
              QStringLiteral("　７：メッセージ7") + QString(19, u' ') + QStringLiteral("／２回"));

    // Registering onto an empty row asks nothing.
    choose(4);
    EXPECT_FALSE(screen->cmdDeleteBroadcast->isEnabled());
    screen->txtChime[0]->setText(QStringLiteral("45"));
    EXPECT_EQ(screen->txtChime[0]->text(), QStringLiteral("外部"));
    screen->txtMessage->setText(QStringLiteral("12"));
    screen->txtMsgRepeat->setText(QStringLiteral("2"));
    QTest::mouseClick(screen->cmdSetBroadcast, Qt::LeftButton);
    EXPECT_EQ(preset(4), QStringLiteral("31,12,2,0"));
    EXPECT_TRUE(screen->cmdDeleteBroadcast->isEnabled());

    // A filled row asks before it is overwritten; a sound the unit lacks is refused.
    screen->txtMessage->setText(QStringLiteral("40"));
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(screen->cmdSetBroadcast, Qt::LeftButton);
    EXPECT_EQ(boxesShown().back().number, 154);
    EXPECT_EQ(screen->focusWidget(), screen->txtMessage);
    screen->txtMessage->setText(QStringLiteral("7"));
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(screen->cmdSetBroadcast, Qt::LeftButton);
    EXPECT_EQ(boxesShown().back().number, 5);
    EXPECT_EQ(preset(4), QStringLiteral("31,7,2,0"));

    // Clearing the message box gives 0 and a repeat of 1.
    screen->txtMessage->clear();
    EXPECT_EQ(screen->txtMessage->text(), QStringLiteral("0"));
    EXPECT_EQ(screen->txtMsgRepeat->text(), QStringLiteral("1"));
    EXPECT_FALSE(screen->txtMsgRepeat->isEnabled());

    choose(3);
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(screen->cmdDeleteBroadcast, Qt::LeftButton);
    EXPECT_EQ(boxesShown().back().number, 1);
    EXPECT_EQ(preset(3), QStringLiteral("0,0,1,0"));
    for (int col = 2; col <= 4; ++col)
        EXPECT_TRUE(screen->sstSetting->GetText(col, 3).isEmpty());
    EXPECT_EQ(screen->sstSetting->GetText(7, 3), QStringLiteral("1"));
    EXPECT_FALSE(screen->cmdDeleteBroadcast->isEnabled());
    EXPECT_FALSE(stripStart()->isEnabled());
}

// The message column pads each name to 30 bytes: in the list's fixed-pitch font "／" and the
// count stand in one column whatever the channel and its name, whole inside the column.
TEST_F(NetManualBroadcastTest, ThePresetListKeepsItsCountsInOneColumn)
{
    setPreset(1, 5, 7, 2, 0);
    setPreset(2, 0, 12, 3, 0);
    setPreset(3, 1, 99, 9, 2);
    open();
    const QFontMetrics metrics(screen->sstSetting->font());
    QList<int> counts;
    for (int row = 1; row <= 3; ++row) {
        const QString text = screen->sstSetting->GetText(3, row);
        ASSERT_TRUE(text.contains(u'／')) << text.toStdString();
        counts << metrics.horizontalAdvance(text.left(text.indexOf(u'／')));
        EXPECT_LT(metrics.horizontalAdvance(text), screen->sstSetting->ColWidth(3)) << row;
    }
    EXPECT_EQ(counts, QList<int>(3, counts.front()));
}

// Tab walks the entry panel as it reads: start chime, message, repeat, end chime.
TEST_F(NetManualBroadcastTest, TabWalksTheEntryPanelTopToBottom)
{
    setPreset(1, 1, 5, 2, 2);
    open();
    QTest::mouseClick(screen->chkSetting, Qt::LeftButton);
    choose(1);
    screen->activateWindow();
    screen->txtChime[0]->setFocus();
    const QList<QWidget *> boxes{screen->txtChime[0], screen->txtMessage, screen->txtMsgRepeat, screen->txtChime[1]};
    QList<QWidget *> walked{screen->window()->focusWidget()};
    for (int tab = 0; tab < 10 && walked.size() < boxes.size(); ++tab) {
        QTest::keyClick(screen->window()->focusWidget(), Qt::Key_Tab);
        QWidget *now = screen->window()->focusWidget();
        if (boxes.contains(now) && walked.back() != now)
            walked << now;
    }
    EXPECT_EQ(walked, boxes);
}

TEST_F(NetManualBroadcastTest, TheClockDeviceRefusesTheExternalChimeOnce)
{
    clockDevice = 1;
    setPreset(3, 31, 0, 1, 31);
    setPreset(2, 5, 40, 1, 0);   // message 40 has no sound in the unit
    open();
    PromptSeam::queueAnswer(mbrOk);
    choose(3);
    EXPECT_EQ(boxesShown().back().number, 148);
    EXPECT_EQ(int(boxesShown().size()), 1);
    EXPECT_EQ(screen->txtChime[0]->text(), QStringLiteral("0"));
    EXPECT_EQ(screen->txtChime[1]->text(), QStringLiteral("0"));
    EXPECT_FALSE(stripStart()->isEnabled());
    choose(2);
    EXPECT_FALSE(stripStart()->isEnabled());
    EXPECT_FALSE(screen->sstSetting->GetText(3, 2).isEmpty());
}

TEST_F(NetManualBroadcastTest, AMissingPresetRowClosesTheScreenAndKeepsTheProgram)
{
    alter(QStringLiteral("Master.dat"), QStringLiteral("DELETE FROM tblLocalSetting WHERE fldSettingNo = 15"));
    PromptSeam::queueAnswer(mbrOk);
    prepareUnit();
    startProgram();
    pressMenu(11);
    screen = frmNetManualBroadcast::loaded();
    QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 5000);
    EXPECT_EQ(boxesShown().back().icon, 16);
    QTRY_VERIFY(frmMainMenu::loaded()->isVisible());
}

// The session copy kept back by the storage while the screen loads its lists: told once by its
// cause and file (the settings' read meets the same lock first), and the screen closes with its
// session instead of waiting disabled under the connecting dialog.
TEST_F(NetManualBroadcastTest, ASessionCopyTheStorageKeepsBackAtStartUpIsToldOnceAndTheScreenCloses)
{
    const struct {
        DbAccess access;
        QString table; // a read of this table alone; empty: every access of its kind
        bool lasting;
        int code;
        QString cause;
    } cases[] = {
        {DbAccess::Open, {}, true, SQLITE_BUSY, gfnsHeldFileCause()},
        {DbAccess::Read, QStringLiteral("tblSetting"), true, SQLITE_BUSY, gfnsHeldFileCause()},
        {DbAccess::Read, QStringLiteral("tblChime"), false, SQLITE_IOERR, gfnFileSystemError(EIO).description},
        {DbAccess::Read, QStringLiteral("tblMessage"), false, SQLITE_NOTADB, gfnsDamagedDatabaseCause()},
    };
    prepareUnit();
    startProgram();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table.toStdString() + " " + std::to_string(c.code));
        const QString path = programFile(QStringLiteral("QVR-NET.dat"));
        const auto disconnects = sent(LanCommand::cmdDisconnect).size();
        const auto boxes = boxesShown().size();
        setDatabaseFault(storageFault(path, c.access, c.table, c.lasting, c.code));
        const auto cleared = qScopeGuard([] { setDatabaseFault({}); });
        PromptSeam::queueAnswer(mbrOk);
        pressMenu(11);
        screen = frmNetManualBroadcast::loaded();
        QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 5000);
        QTRY_VERIFY(frmMainMenu::loaded()->findChild<QPushButton *>(QStringLiteral("cmdMenu_11"))->isEnabled());
        ASSERT_EQ(boxesShown().size(), boxes + 1);
        EXPECT_EQ(boxesShown().back().text, c.cause + QStringLiteral(": ") + path);
        QTRY_COMPARE(sent(LanCommand::cmdDisconnect).size(), disconnects + 1);
    }
}

} // namespace
