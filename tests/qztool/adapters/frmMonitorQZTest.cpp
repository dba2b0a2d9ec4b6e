/*
 * Drives the adapter monitor end to end against a fake unit over UDP, and checks its event texts
 * and the alarm sound file on their own. The fixture installs the real monitor, shortens its clock
 * and picks a free port. A typical test then starts the tool, lets periodic traffic settle, sends
 * one datagram and waits for its acknowledgement before it looks at tiles, list, alarm or timers.
 * Faults of the work database are injected through hooks, and message boxes are answered from a
 * queue that must be filled before the action that raises them. The tool's state is global, so
 * each monitor test relies on the fixture's set-up and tear-down.
 */
#include "core/Cp932.h"
#include "core/frmDlgConnecting.h"
#include "core/mdlFile.h"
#include "core/mdlOption.h"
#include "platform/DatabaseFault.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "qztool/adapters/frmMonitorQZ.h"
#include "qztool/adapters/mdlMonitorEvent.h"
#include "qztool/shell/QzScreenLinks.h"
#include "qztool/shell/mdlQzWindow.h"
#include "tests/qztool/shell/QzSessionFixture.h"
#include "tests/support/TestWait.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sqlite3.h>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QTest>
#include <QUdpSocket>

using namespace LanCommand;
using From = FakeUnitFrame::From;

namespace {

// The tool started with monitoring on against the fake unit, which sends its monitor
// information every 100 ms once the PC is registered; the watchdog's second is 100 ms.
class QzMonitorTest : public QzSessionFixture {
protected:
    void SetUp() override
    {
        QzSessionFixture::SetUp();
        // The links must be in place before the tool starts, since the events of other modules
        // reach the monitor through them.
        gsbInstallQzLinks(); // the real monitor behind the links
        // A free port for each test keeps it from meeting a socket that another process or test
        // run holds.
        gQz().glMonitorPort = freeUdpPort();
        gQz().gfAlarmSound = true;
        ASSERT_TRUE(gfnfSetNetworkSetting(1, 1));
        unit.status().setIntervalMs(100);
        // The shortened second is set on the monitor object before its form is loaded, so the
        // first watchdog already runs on it: 32 seconds of silence pass in 3.2 s, inside the 5 s
        // that the tests wait.
        frmMonitorQZ::load()->timing.secondMs = 100;
    }
    void TearDown() override
    {
        // The sound and the monitor go before the session fixture, so neither outlives the
        // environment it was started in.
        gsbAlarmSound(false);
        frmMonitorQZ::unloadMonitor();
        QzSessionFixture::TearDown();
    }
    // Returns only after the form is loaded and a first acknowledgement has reached the unit,
    // which proves that the registration and one whole exchange are over. The periodic information
    // keeps coming; call quiet() before counting answers to a single datagram.
    frmMonitorQZ *start()
    {
        normalStart(true);
        EXPECT_TRUE(frmMain::Main(environment));
        EXPECT_TRUE(testWaitFor([] { return frmMonitorQZ::loaded() && frmMonitorQZ::loaded()->formLoaded(); }, 5000));
        EXPECT_TRUE(testWaitFor([this] { return !unit.status().acks().isEmpty(); }, 5000));
        return frmMonitorQZ::loaded();
    }
    // Only the state changes from here on, once every monitor information sent is answered.
    void quiet()
    {
        // The sender stops first, then the acknowledgements catch up with what was sent. An answer
        // still under way would otherwise be taken for the answer to the next datagram of the
        // test.
        unit.status().stopPeriodic();
        QTRY_COMPARE_WITH_TIMEOUT(unit.status().acks().size(), unit.status().sentAtMs().size(), 2000);
    }
    int acks() const { return int(const_cast<FakeUnit &>(unit).status().acks().size()); }
    // Sends a datagram and waits until it has been answered, however late a busy machine makes it.
    bool sendAndAwaitAck(const QByteArray &datagram)
    {
        // Counted before the send, so that an answer arriving at once still shows as an increase.
        const int before = acks();
        unit.status().send(datagram);
        return testWaitFor([&] { return acks() > before; }, 5000);
    }
    // Sends a datagram that must go unanswered: none comes within 250 ms, the pause before an
    // answer and more.
    bool sendUnanswered(const QByteArray &datagram)
    {
        const int before = acks();
        unit.status().send(datagram);
        // The result is true only after the full 250 ms have passed without an answer. It says
        // nothing reliable while the periodic sender runs, because any acknowledgement counts.
        return !testWaitFor([&] { return acks() > before; }, 250);
    }
    // The newest event is at index 0, so first() is the latest line and mid(0, n) the latest n
    // lines in reverse order of time.
    QStringList listLines(frmMonitorQZ *monitor) const
    {
        QStringList lines;
        for (int i = 0; i < monitor->lstLog->count(); ++i)
            lines << monitor->lstLog->item(i)->text().mid(21); // without the time
        return lines;
    }
    // Reads the whole file anew at each call; a test that wants several lines keeps one copy,
    // taken after the last change was acknowledged.
    QString appLog() { return QString::fromUtf8(readWholeFile(programFile(QStringLiteral("Log/APP_LOG.txt")))); }
    // The index is the adapter number itself, from 1, unlike the state bytes of the receiver,
    // which count from 0.
    static QColor tileColour(frmMonitorQZ *monitor, int n) { return monitor->picQZ[n]->palette().color(QPalette::Window); }
};

TEST_F(QzMonitorTest, MonitorInformationIsAcknowledgedAfterAPause)
{
    frmMonitorQZ *monitor = start();
    const FakeUnitStatusSender::Ack &ack = unit.status().acks().first();
    // The first five bytes are the text QVRQZ, then 10, the command, the data length and the data.
    // The command answered is 0x21 and comes back as 0xA1, with its high bit set; one data byte
    // follows, 0x55.
    EXPECT_EQ(ack.bytes, QByteArray::fromHex("515652515a10a10155"));
    EXPECT_EQ(ack.reachedPort, unit.status().unitPort());
    // Measured from the first information sent to the first answer. The bound is a little under
    // 100 ms and only a lower one, so a slow machine cannot fail it.
    EXPECT_GE(ack.atMs - unit.status().sentAtMs().first(), 95.0);
    EXPECT_EQ(frmMain::loaded()->iconIndex(), ticReceiving);
    EXPECT_TRUE(monitor->tmrKeepAlive->isActive());
    // The same information again is answered and changes nothing.
    unit.status().setSilent(true);
    const QStringList before = listLines(monitor);
    unit.status().setSilent(false);
    EXPECT_TRUE(sendAndAwaitAck(FakeUnitStatusSender::datagram(0x21, unit.status().adapterStates())));
    EXPECT_EQ(listLines(monitor), before);
    EXPECT_EQ(monitor->lblNo[7]->text(), QStringLiteral("７"));
    EXPECT_EQ(monitor->lblComment[1]->text(), QStringLiteral("職員室"));
}

// Walks one monitor through a fault, a recovery, two starts, a repeat and notices about the unit
// as a whole. The arguments of stateChange are the adapter, the sequence byte, the state and two
// parameters. The sequence byte rises at every step but one, as a repeated one would be ignored.
TEST_F(QzMonitorTest, StateChangesDriveTilesEventsAlarmAndPopUp)
{
    frmMonitorQZ *monitor = start();
    quiet();
    using S = FakeUnitStatusSender;
    ASSERT_TRUE(sendAndAwaitAck(S::stateChange(5, 1, 14)));
    ASSERT_TRUE(sendAndAwaitAck(S::stateChange(5, 2, 14)));
    EXPECT_EQ(tileColour(monitor, 5), QColor(255, 128, 128));
    EXPECT_EQ(monitor->lblState[5]->text(), QStringLiteral("接続異常"));
    EXPECT_TRUE(gfnfAlarmSounding());
    EXPECT_TRUE(monitor->isVisible()); // popped up
    // Stopping the sound leaves the fault itself standing; the tile turns white only with the
    // later change back to state 1.
    monitor->cmdAlarmStop->click();
    EXPECT_FALSE(gfnfAlarmSounding());
    ASSERT_TRUE(sendAndAwaitAck(S::stateChange(5, 3, 1)));
    EXPECT_EQ(tileColour(monitor, 5), QColor(255, 255, 255));
    EXPECT_FALSE(gfnfAlarmSounding());
    // Newest first: the recovery stands above the fault.
    EXPECT_EQ(listLines(monitor).mid(0, 2),
              (QStringList{QStringLiteral("No.　５  接続復旧"), QStringLiteral("No.　５  接続異常")}));

    ASSERT_TRUE(sendAndAwaitAck(S::stateChange(3, 4, 2, 1, 1)));
    ASSERT_TRUE(sendAndAwaitAck(S::stateChange(7, 5, 2, 5, 2)));
    // Only the latest start keeps its mark: adapter 3 goes back to white when adapter 7 starts,
    // and startAdapter() follows. In the notice of adapter 7 the first parameter, 5, is the remote
    // number and the second, 2, the terminal.
    EXPECT_EQ(tileColour(monitor, 3), QColor(255, 255, 255));
    EXPECT_EQ(tileColour(monitor, 7), QColor(128, 255, 128));
    EXPECT_EQ(monitor->lblState[7]->text(), QStringLiteral("接点起動"));
    EXPECT_EQ(listLines(monitor).first(), QStringLiteral("No.　７  起動検出  端子２（リモート番号　５）"));
    EXPECT_EQ(monitor->startAdapter(), 7);

    // A repeated sequence byte is answered and otherwise ignored; bytes 02 03 are adapter 50.
    const int lines = monitor->lstLog->count();
    // Sequence byte 5 was used by adapter 7 just before, so this fault of adapter 9 is
    // acknowledged but adds no line.
    ASSERT_TRUE(sendAndAwaitAck(S::stateChange(9, 5, 14)));
    EXPECT_EQ(monitor->lstLog->count(), lines);
    ASSERT_TRUE(sendAndAwaitAck(S::stateChange(50, 6, 11)));
    EXPECT_EQ(listLines(monitor).first(), QStringLiteral("No.５０  ＩＰアドレスが重複"));
    // Adapter 50 is the last one and sits at index 49.
    EXPECT_EQ(quint8(monitor->receiver().adapterStates().at(49)), 11);

    ASSERT_TRUE(sendAndAwaitAck(S::stateChange(2, 7, 16, 3, 3, {192, 168, 0, 20})));
    // Each part of the address is padded to three places, so 0 becomes two blanks and a zero and
    // 20 one blank and 20.
    EXPECT_EQ(listLines(monitor).first(), QStringLiteral("放送開始（リモート番号　３）  QVR-QZ290（192.168.  0. 20）"));
    // Adapter 0 stands for the unit itself here. The second parameter of 178 appears in brackets
    // as 7, and state 3, which has no text of its own, is logged as an unknown change with its
    // number.
    for (const QByteArray &d : {S::stateChange(0, 8, 177), S::stateChange(0, 9, 178, 0, 7), S::stateChange(4, 10, 3)})
        ASSERT_TRUE(sendAndAwaitAck(d));
    const QString log = appLog();
    EXPECT_TRUE(log.contains(QStringLiteral(" 情報 \tスケジュールデータが変更されました。")));
    EXPECT_TRUE(log.contains(QStringLiteral(" 情報 \t音源データが変更されました。(7)")));
    EXPECT_TRUE(log.contains(QStringLiteral(" 異常 \t不明な状態変化通知（3）")));

    // "戻る": alarm off, the start-marked tile white, the menu usable, the window hidden.
    gsbAlarmSound(true);
    // The alarm was switched on by hand just before, so that the button has a sound to stop; the
    // tile of adapter 7 still carries the start mark from above.
    monitor->cmdBack->click();
    EXPECT_FALSE(gfnfAlarmSounding());
    EXPECT_EQ(tileColour(monitor, 7), QColor(255, 255, 255));
    EXPECT_FALSE(monitor->isVisible());
    EXPECT_TRUE(frmMain::loaded()->popupEnabled());
}

// Every malformed datagram must leave no answer, no list line and no changed state, only one error
// line in the application log. A good datagram after them shows that the receiver still works.
TEST_F(QzMonitorTest, WhatIsMalformedOrForeignIsDroppedWhole)
{
    frmMonitorQZ *monitor = start();
    quiet();
    using S = FakeUnitStatusSender;
    QByteArray wrongLength = S::datagram(0x21, QByteArray(50, char(1)));
    // Byte 7 is the length: five bytes of text, one fixed byte and the command come before it. It
    // now says 49 while 50 data bytes follow.
    wrongLength[7] = char(49);
    // The monitor information needs one state for each of the 50 adapters, so 49 are refused.
    const QByteArray info49 = S::datagram(0x21, QByteArray(49, char(1)));
    const QByteArray change5 = S::datagram(0x22, QByteArray(5, char(1)));
    // Eight bytes of header and twelve of data make 20 received, while the length byte claims 10.
    // These are the three numbers expected in the log text below.
    QByteArray lengthText = QByteArray("QVRQZ") + QByteArray::fromHex("1021") + char(10) + QByteArray(12, '\0');
    // In order: a wrong leading text, a false length, an unknown command, too short an
    // information, too short a change, an adapter above 50, and the false length whose log text is
    // checked.
    const QByteArray faults[] = {QByteArray("QVRQX") + S::datagram(0x21, QByteArray(50, char(1))).mid(5), wrongLength,
                                 S::datagram(0x23, QByteArray(1, '\0')), info49, change5, S::stateChange(51, 40, 1),
                                 lengthText};
    const QByteArray states = monitor->receiver().adapterStates();
    const int lines = monitor->lstLog->count();
    for (const QByteArray &fault : faults) {
        EXPECT_TRUE(sendUnanswered(fault)) << fault.toHex().toStdString();
        EXPECT_EQ(monitor->lstLog->count(), lines);
        EXPECT_EQ(monitor->receiver().adapterStates(), states);
    }
    const QString log = appLog();
    // Seven datagrams, seven error lines: none is dropped without a trace and none is reported
    // twice.
    EXPECT_EQ(log.count(QStringLiteral("\tエラー\t")), 7) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("コマンドエラー：0x23")));
    EXPECT_TRUE(log.contains(
        QStringLiteral("データ長チェックエラー：実受信長: 20 , 実データ長: 12 , 受信データ長: 10")));
    EXPECT_TRUE(sendAndAwaitAck(S::stateChange(5, 41, 14))); // a valid one right after is handled
    EXPECT_EQ(listLines(monitor).first(), QStringLiteral("No.　５  接続異常"));

    // From another address nothing counts; from another port of the unit it does, answered there.
    unit.status().setSource(FakeUnitStatusSender::Source::OtherAddress);
    // This and the following changes each bring a new sequence byte, so none of them is ignored as
    // a repeat.
    EXPECT_TRUE(sendUnanswered(S::stateChange(6, 42, 14)));
    unit.status().setSource(FakeUnitStatusSender::Source::OtherPort);
    EXPECT_TRUE(sendAndAwaitAck(S::stateChange(6, 43, 14)));
    EXPECT_EQ(unit.status().acks().last().reachedPort, unit.status().otherPort());
    unit.status().setSource(FakeUnitStatusSender::Source::Unit);

    // Not registered: nothing is answered.
    gQz().gfMonitorEntry = false;
    EXPECT_TRUE(sendUnanswered(S::stateChange(8, 44, 14)));
    EXPECT_EQ(monitor->lblState[8]->text(), QString());
}

TEST_F(QzMonitorTest, SilenceExpiresTheWatchdogAndRegistersAgainSoon)
{
    frmMonitorQZ *monitor = start();
    // Counted before the silence, so that the wait below sees a new registration and not the one
    // made by start().
    const int entries = unit.recorder().count(From::Client, cmdQzMonitorEntry);
    unit.status().setSilent(true);
    QTRY_VERIFY_WITH_TIMEOUT(listLines(monitor).contains(QStringLiteral("監視タイムアウト  （無通信：３２秒間）")), 5000);
    // The registration flag and the restart timer are checked as soon as the timeout is listed,
    // because the restart follows after 500 ms and sets the flag again.
    EXPECT_FALSE(gQz().gfMonitorEntry);
    EXPECT_TRUE(frmMain::loaded()->tmrIconChange->isActive());
    EXPECT_EQ(frmMain::loaded()->tmrRestart->interval(), 500);
    QTRY_VERIFY_WITH_TIMEOUT(unit.recorder().count(From::Client, cmdQzMonitorEntry) > entries, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(gQz().gfMonitorEntry, 5000);
}

TEST_F(QzMonitorTest, CancellationByTheUnitEmptiesTheListAndWaitsTheSetMinutes)
{
    frmMonitorQZ *monitor = start();
    quiet();
    // State 255 for adapter 0 cancels the monitoring, and the parameter gives the reason: 176 is
    // changed settings, and 192, tested further down, is the unit being operated.
    ASSERT_TRUE(sendAndAwaitAck(FakeUnitStatusSender::stateChange(0, 1, 255, 176)));
    EXPECT_EQ(listLines(monitor).first(), QStringLiteral("ＱＺ設定データが変更されたため、監視解除します。"));
    // The stored adapter list goes as well as the labels, so nothing of the old settings is shown
    // until the unit is registered again.
    EXPECT_EQ(monitorTableRows(), 0);
    EXPECT_FALSE(gQz().gfMonitorEntry);
    EXPECT_EQ(monitor->lblNo[1]->text(), QString());
    EXPECT_TRUE(frmMain::loaded()->tmrIconChange->isActive());
    EXPECT_EQ(frmMain::loaded()->tmrRestart->interval(), 60000); // counted in minutes
    EXPECT_TRUE(frmMain::loaded()->tmrRestart->isActive());
}

// The flags for each remote number are set in the unit before the press. Value 2 gives "not
// registered"; 5 names one missing recording, and 29, which is 5 + 8 + 16, names three.
TEST_F(QzMonitorTest, RemoteCheckListsWhatTheUnitFlags)
{
    frmMonitorQZ *monitor = start();
    unit.adapters().setRemoteState(1, 2);
    unit.adapters().setRemoteState(12, 5);
    unit.adapters().setRemoteState(20, 29);
    monitor->cmdRemoteData->click();
    QTRY_VERIFY_WITH_TIMEOUT(unit.recorder().count(From::Client, cmdRemoteEntryRecv) == 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(listLines(monitor).size() >= 4, 5000);
    const QStringList lines = listLines(monitor);
    EXPECT_TRUE(lines.contains(QStringLiteral("リモート番号　１は登録がありません。")));
    EXPECT_TRUE(lines.contains(QStringLiteral("リモート番号１２は録音の無い 開始チャイム が設定されています。")));
    EXPECT_TRUE(lines.contains(
        QStringLiteral("リモート番号２０は録音の無い 開始チャイム メッセージ 終了チャイム が設定されています。")));
}

// A work database that cannot be opened while the tool runs is told once, by its cause and the
// file, also when the monitor reads it again at the unit's next change; the remote check stores
// nothing, and monitoring and the next check go on.
TEST_F(QzMonitorTest, AWorkDatabaseThatCannotBeOpenedIsToldOnceAndTheToolGoesOn)
{
    frmMonitorQZ *monitor = start();
    quiet();
    unit.adapters().setRemoteState(1, 2);
    const QString work = programFile(QStringLiteral("QZTemp.dat"));
    const struct {
        int code;
        // The first cause is taken from the function that describes file errors, so the expected
        // text follows its wording.
        QString cause;
    } cases[] = {{SQLITE_IOERR, gfnFileSystemError(EIO).description}, {SQLITE_NOTADB, QStringLiteral("データベースが壊れています")}};
    QByteArray states(QzMonitorLayout::AdapterCount, char(qasNone));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // The hook is asked at each access and returns 0 for no fault. Only opening the work
        // database fails; the other databases stay usable.
        setDatabaseFault([&](const QString &path, const QString &, DbAccess access) {
            return access == DbAccess::Open && QFileInfo(path).fileName() == QLatin1String("QZTemp.dat") ? c.code : 0;
        });
        // Prompts add up over both cases, so each case is measured from the number shown before
        // it.
        const size_t shown = PromptSeam::shown().size();
        const int lines = monitor->lstLog->count();
        PromptSeam::queueAnswer(mbrOk);
        monitor->cmdRemoteData->click();
        QTRY_VERIFY_WITH_TIMEOUT(monitor->lstLog->count() > lines && !hubLoaded(), 5000);
        EXPECT_TRUE(listLines(monitor).first().startsWith(QStringLiteral("ＱＺ設定データの保存に失敗しました。")));
        // The monitor reacts only to information that differs from the last. The first adapter
        // therefore flips at each pass: none to normal in the first case, normal to none in the
        // second.
        states[0] = char(states[0] == char(qasNormal) ? qasNone : qasNormal); // the monitor reads the list again
        unit.status().setAdapterStates(states);
        const int before = acks();
        unit.status().sendMonitorInfo();
        QTRY_VERIFY_WITH_TIMEOUT(acks() > before, 2000);
        // One prompt for the press and the reading after it together; a second one would mean that
        // the same fault was told again.
        ASSERT_EQ(PromptSeam::shown().size(), shown + 1);
        EXPECT_EQ(PromptSeam::shown().back().text, c.cause + QStringLiteral(": ") + work);

        // With the fault gone the same button must succeed without a restart of the tool.
        setDatabaseFault({});
        monitor->cmdRemoteData->click();
        QTRY_VERIFY_WITH_TIMEOUT(listLines(monitor).first() == QStringLiteral("リモート番号　１は登録がありません。") && !hubLoaded(), 5000);
        EXPECT_TRUE(frmMain::loaded() && frmMonitorQZ::loaded() == monitor);
    }
}

// A store of the remote check that the disk refuses ends the check: the communicating dialog goes
// as the failure is listed, not only once the session has closed.
TEST_F(QzMonitorTest, ARefusedStoreOfTheRemoteCheckTakesTheCommunicatingDialogAwayAtOnce)
{
    frmMonitorQZ *monitor = start();
    quiet();
    unit.adapters().setRemoteState(1, 2);
    // Only writes that name tblRemoteData fail as if the disk were full, so the check gets as far
    // as its store.
    setDatabaseWriteFault([](const QString &path, const QString &sql) {
        return QFileInfo(path).fileName() == QLatin1String("QZTemp.dat") && sql.contains(QLatin1String("tblRemoteData"))
                   ? SQLITE_FULL
                   : 0;
    });
    // Takes the fault away at every exit from the test, also when a wait fails and returns early,
    // so that tear-down and later tests run without it.
    const auto noFault = qScopeGuard([] { setDatabaseWriteFault({}); });
    PromptSeam::queueAnswer(mbrOk);
    monitor->cmdRemoteData->click();
    QTRY_VERIFY_WITH_TIMEOUT(listLines(monitor).first().startsWith(QStringLiteral("ＱＺ設定データの保存に失敗しました。")), 5000);
    const frmDlgConnecting *dialog = frmDlgConnecting::loaded();
    // Looked at before the wait for the end of the session below. In the other order the test
    // would pass even if the dialog stayed until the session had closed.
    EXPECT_FALSE(dialog && dialog->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded(), 5000);
}

// A lock on the work database that lasts past the remote check is told once for the press: the
// store that failed tells it, and nothing after it in the same check tells it again.
TEST_F(QzMonitorTest, ALastingLockOnTheRemoteCheckIsToldOncePerPress)
{
    frmMonitorQZ *monitor = start();
    quiet();
    unit.adapters().setRemoteState(1, 2);
    const QString work = programFile(QStringLiteral("QZTemp.dat"));
    bool held = false; // from the store of the unit's remote entries on
    setDatabaseFault([&](const QString &path, const QString &sql, DbAccess access) {
        // Latches at the first write that names tblRemoteData. From then on each access to this
        // file, of whatever kind, reports it as busy, while what came before went through.
        held = held || (path == work && access == DbAccess::Write && sql.contains(QLatin1String("tblRemoteData")));
        return held && path == work ? SQLITE_BUSY : 0;
    });
    // Declared after the flag and the path that the hook refers to, so it is destroyed first and
    // the hook is gone before they are.
    const auto noFault = qScopeGuard([] { setDatabaseFault({}); });
    PromptSeam::queueAnswer(mbrOk);
    monitor->cmdRemoteData->click();
    QTRY_VERIFY_WITH_TIMEOUT(listLines(monitor).first().startsWith(QStringLiteral("ＱＺ設定データの保存に失敗しました。")), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded(), 5000);
    QByteArray states(QzMonitorLayout::AdapterCount, char(qasNone));
    states[0] = char(qasNormal); // the monitor reads the list again, under the same lock
    unit.status().setAdapterStates(states);
    const int before = acks();
    unit.status().sendMonitorInfo();
    QTRY_VERIFY_WITH_TIMEOUT(acks() > before, 2000);
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].text, QStringLiteral("他のアプリケーションが使用中です: ") + work);
}

// A second press while the unit is slow to answer the first: the first session ends without
// taking the late answer for its disconnect's, and the check runs once, quietly.
TEST_F(QzMonitorTest, ASecondPressWhileTheUnitAnswersLateRunsTheCheckOnce)
{
    frmMonitorQZ *monitor = start();
    unit.adapters().setRemoteState(1, 2);
    // Each answer takes 600 ms, which leaves time for a second press before the first session has
    // got its reply.
    unit.scenario().answerLate(600);
    const int sessions = unit.recorder().count(From::Client, cmdConnectAuth);
    const QStringList before = listLines(monitor);
    monitor->cmdRemoteData->click();
    // The second press must come after the first session has reached the unit and before its
    // answer; pressed earlier, the two sessions would not overlap as meant.
    QTRY_VERIFY_WITH_TIMEOUT(unit.recorder().count(From::Client, cmdConnectAuth) == sessions + 1, 5000);
    monitor->cmdRemoteData->click();
    QTRY_VERIFY_WITH_TIMEOUT(unit.recorder().count(From::Client, cmdRemoteEntryRecv) == 1 && !hubLoaded(), 10000);
    EXPECT_TRUE(PromptSeam::shown().empty()) << PromptSeam::shown().front().text.toStdString();
    EXPECT_EQ(listLines(monitor), QStringList{QStringLiteral("リモート番号　１は登録がありません。")} + before);
    // Both presses opened a session, but only one got as far as asking for the remote entries.
    EXPECT_EQ(unit.recorder().count(From::Client, cmdConnectAuth), sessions + 2);
    EXPECT_EQ(unit.recorder().count(From::Client, cmdRemoteEntryRecvRq), 1);
    EXPECT_TRUE(unit.protocolErrors().isEmpty()) << unit.protocolErrors().join('|').toStdString();
}

// The option dialog cancels the registration ("ＱＺ監視解除"): the unit takes it, sends no more
// datagrams and cuts that session. The dialog's close registers again, the unit slow to answer.
// From the cancel until that answer the unit owes no datagram: the silence, longer here than the
// watchdog's wait, is the tool's own and no fault, neither in the list nor in the application
// log, and starts no re-registration.
TEST_F(QzMonitorTest, TheToolsOwnCancelIsNoSilenceOfTheUnit)
{
    frmMonitorQZ *monitor = start();
    // Kept now, since the later waits are measured by it and the timer is stopped in between.
    const int watchdogMs = monitor->tmrKeepAlive->interval();
    const QStringList before = listLines(monitor);
    unit.scenario().on(cmdQzMonitorEntry).drop();
    unit.status().setSilent(true);
    PromptSeam::queueAnswer(mbrOk); // 86
    frmMain::loaded()->mnuSettingOption->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!PromptSeam::shown().empty() && frmSetOption::loaded()->cmdBack->isEnabled(), 5000);
    EXPECT_FALSE(monitor->tmrKeepAlive->isActive());

    unit.scenario().clear();
    // Twice the watchdog's wait: a watchdog running during this time would expire and be listed.
    unit.scenario().on(cmdQzMonitorEntry).delay(2 * watchdogMs);
    // Emptied so that the registration made when the dialog closes counts as 1.
    unit.recorder().clear();
    frmSetOption::loaded()->cmdBack->click();
    QTRY_VERIFY_WITH_TIMEOUT(unit.recorder().count(From::Client, cmdQzMonitorEntry) == 1, 10000);
    // The request has reached the unit but its answer is still held back, so the watchdog must not
    // run yet; it starts with the answer, as the next wait checks.
    EXPECT_FALSE(monitor->tmrKeepAlive->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded() && monitor->tmrKeepAlive->isActive(), 4 * watchdogMs + 10000);
    EXPECT_TRUE(gQz().gfMonitorEntry);
    // Still one: the long silence has caused no further registration.
    EXPECT_EQ(unit.recorder().count(From::Client, cmdQzMonitorEntry), 1);
    EXPECT_EQ(PromptSeam::shown().size(), 1u) << PromptSeam::shown().back().text.toStdString();
    const QStringList lines = listLines(monitor);
    // New lines are added at the top, so the difference in length gives the ones that came since
    // the copy was taken.
    const QStringList added = lines.mid(0, lines.size() - before.size());
    EXPECT_TRUE(added.filter(QStringLiteral("監視タイムアウト")).isEmpty()) << added.join('|').toStdString();
    EXPECT_FALSE(appLog().contains(QStringLiteral("監視タイムアウト")));
    EXPECT_TRUE(unit.protocolErrors().isEmpty()) << unit.protocolErrors().join('|').toStdString();
}

TEST_F(QzMonitorTest, UseSettingReadForTheAdapterListIsShownInTheMonitor)
{
    unit.adapters().setRemoteUseMode(0);
    unit.scenario().on(cmdQzSettingRecvRq).reply(LanResult::resOK); // the data is asked all the same
    RecordingOwner owner;
    owner.setObjectName(QStringLiteral("frmSettingNew"));
    qz::gsbNetSessionOpen(owner, cmReadOnly, nmReceive);
    QTRY_VERIFY_WITH_TIMEOUT(frmMonitorQZ::loaded() && frmMonitorQZ::loaded()->isVisible(), 5000);
    const QStringList lines = listLines(frmMonitorQZ::loaded());
    // The unit's mode 0 is shown as "not used", and exactly once although the session reads
    // several things.
    EXPECT_EQ(lines.count(QStringLiteral("リモート放送の使用設定：使用しない")), 1) << lines.join('|').toStdString();
}

TEST_F(QzMonitorTest, EventListKeepsTheNewest32000Lines)
{
    frmMonitorQZ *monitor = start();
    QStringList old;
    // The list is filled directly rather than through events. With a limit of 32000 it holds 0 to
    // 31999; the new line goes in at the top, 31999 falls off the end and 31998 becomes the last.
    for (int i = 0; i < frmMonitorQZ::MaxListLines; ++i)
        old << QString::number(i);
    monitor->lstLog->clear();
    monitor->lstLog->addItems(old);
    monitor->msbAddEventLog(QStringLiteral("newest"), 64, false, false, true, false);
    EXPECT_EQ(monitor->lstLog->count(), frmMonitorQZ::MaxListLines);
    EXPECT_TRUE(monitor->lstLog->item(0)->text().endsWith(QStringLiteral("  newest")));
    EXPECT_EQ(monitor->lstLog->currentRow(), 0);
    EXPECT_EQ(monitor->lstLog->item(monitor->lstLog->count() - 1)->text(), QString::number(frmMonitorQZ::MaxListLines - 2));

    // Answered No, clearing changes nothing.
    monitor->show();
    gsbAlarmSound(true);
    PromptSeam::queueAnswer(mbrNo);
    monitor->cmdListInit->click();
    EXPECT_EQ(PromptSeam::shown().back().number, 20018);
    EXPECT_EQ(monitor->lstLog->count(), frmMonitorQZ::MaxListLines);
    // The alarm was started before the question, and answering No must leave it sounding as well
    // as keep the lines.
    EXPECT_TRUE(gfnfAlarmSounding());
}

TEST_F(QzMonitorTest, PortInUseIsOneEventAndNoWatchdog)
{
    QUdpSocket holder;
    // The port is taken before the monitor loads, so its own bind fails.
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, quint16(gQz().glMonitorPort)));
    frmMonitorQZ *monitor = frmMonitorQZ::loadHidden();
    EXPECT_EQ(listLines(monitor).first(), QStringLiteral("アドレス、またはポートが使用されているため接続できません。"));
    EXPECT_EQ(monitor->lstLog->count(), 2); // with "監視開始"
    // Loaded hidden, yet visible: the event of the failed bind brings the window up.
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_FALSE(monitor->tmrKeepAlive->isActive());
}

TEST_F(QzMonitorTest, ChangedMonitorPortIsBoundAtTheNextRegistration)
{
    frmMonitorQZ *monitor = start();
    // Kept to show at the end that the former port has been given up.
    const quint16 oldPort = monitor->receiver().localPort();
    gQz().glMonitorPort = freeUdpPort();
    frmMain::loaded()->cmdRestart->click();
    QTRY_VERIFY_WITH_TIMEOUT(unit.adapters().registration().port == gQz().glMonitorPort, 5000);
    EXPECT_EQ(monitor->receiver().localPort(), gQz().glMonitorPort);
    // The menu becomes usable again when the restart is over; only then is the old port tried.
    QTRY_VERIFY_WITH_TIMEOUT(frmMain::loaded()->popupEnabled(), 5000);
    unit.status().setTargetPort(oldPort);
    EXPECT_TRUE(sendUnanswered(FakeUnitStatusSender::stateChange(5, 1, 14)));
}

TEST_F(QzMonitorTest, UnitAndIntervalChangedInTheOptionsCountWithoutReloadingTheMonitor)
{
    frmMonitorQZ *monitor = start();
    quiet();
    using S = FakeUnitStatusSender;
    // The options now name another unit (127.0.0.2) while the monitor stays loaded: its
    // datagrams count and are answered there; the former unit's no longer do.
    gQz().gbUnitIp = {127, 0, 0, 2};
    unit.status().setSource(S::Source::OtherAddress);
    EXPECT_TRUE(sendAndAwaitAck(S::stateChange(6, 42, 14)));
    EXPECT_EQ(monitor->lblState[6]->text(), QStringLiteral("接続異常"));
    unit.status().setSource(S::Source::Unit);
    EXPECT_TRUE(sendUnanswered(S::stateChange(7, 43, 14)));

    // A longer monitor interval gives the next registration a longer watchdog, and its
    // timeout tells the seconds it waited.
    gQz().gbUnitIp = {127, 0, 0, 1};
    gQz().gbMonitorSpan = 20;
    // Set before the restart, as the watchdog's interval is worked out at the registration. An
    // interval of 20 gives 62 seconds, which is 3 × 20 + 2, and at 20 ms each they last 1240 ms.
    monitor->timing.secondMs = 20;
    frmMain::loaded()->cmdRestart->click();
    QTRY_COMPARE_WITH_TIMEOUT(monitor->tmrKeepAlive->interval(), 62 * 20, 5000);
    EXPECT_EQ(unit.adapters().registration().interval, 20);
    unit.status().setSilent(true);
    QTRY_VERIFY_WITH_TIMEOUT(listLines(monitor).contains(QStringLiteral("監視タイムアウト  （無通信：６２秒間）")), 5000);
}

TEST_F(QzMonitorTest, AnEventWithMonitoringOffShowsTheMonitorWithoutAWatchdog)
{
    gQz().gfMonitorUse = false;
    // As the unit's remote-broadcast use setting is reported when the list is read for editing.
    gQzLinks().monitor.msbAddEventLog(QStringLiteral("リモート放送の使用設定：標準５"), 32, false, true, true, true);
    // No start() here: the event, sent through the links, has to load the form by itself.
    frmMonitorQZ *monitor = frmMonitorQZ::loaded();
    ASSERT_TRUE(monitor && monitor->formLoaded());
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_FALSE(monitor->tmrKeepAlive->isActive());
}

TEST_F(QzMonitorTest, DisplayModeShowsAddressesAndAnUnknownModeShowsComments)
{
    // Stored before the start, because the monitor reads its mode when it loads.
    setOption(QStringLiteral("監視画面の表示モード"), QStringLiteral("1"));
    frmMonitorQZ *monitor = start();
    EXPECT_TRUE(monitor->optView[1]->isChecked());
    EXPECT_EQ(monitor->lblComment[1]->text(), QStringLiteral(" 192. 168. 0. 11"));
    EXPECT_EQ(monitor->lblComment[1]->toolTip(), QString());
    monitor->optView[0]->click();
    EXPECT_EQ(monitor->lblComment[1]->toolTip(), QStringLiteral("職員室"));
    // Unloading writes the mode chosen by the click, so the option goes from 1 to 0.
    frmMonitorQZ::unloadMonitor();
    QString stored;
    gfnfGetOption(QStringLiteral("監視画面の表示モード"), stored);
    EXPECT_EQ(stored, QStringLiteral("0"));

    setOption(QStringLiteral("監視画面の表示モード"), QStringLiteral("7"));
    monitor = frmMonitorQZ::loadHidden();
    // There is no button for mode 7, so the first one, comments, is taken.
    EXPECT_TRUE(monitor->optView[0]->isChecked());
    EXPECT_TRUE(monitor->tmrKeepAlive->isActive()); // the load went on
}

TEST_F(QzMonitorTest, WithoutANotificationAreaTheWindowCarriesTheStateAndTheMenu)
{
    // Set before Main, which decides from it whether the window itself must be shown.
    environment.trayAvailable = false;
    normalStart(false);
    ASSERT_TRUE(frmMain::Main(environment));
    frmMain *window = frmMain::loaded();
    ASSERT_TRUE(window->isVisible());
    gQz().gfMonitorUse = true;
    window->msbIconChange(ticError, false);
    // Icons have no comparison of their own, so their cache keys are compared. The error shows
    // picture 6 at once and changes to picture 5 by the timer, which is why the second check
    // waits.
    EXPECT_EQ(window->windowIcon().cacheKey(), window->imgIcon[6].cacheKey());
    QTRY_COMPARE(window->windowIcon().cacheKey(), window->imgIcon[5].cacheKey());
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10), window->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(window, &click);
    EXPECT_TRUE(window->mnuPopup->isVisible());
    window->mnuPopup->hide();
}

TEST(QzMonitorTextTest, AdapterEvents)
{
    // A dash stands for no notice at all, which keeps it apart from a notice with an empty text.
    auto text = [](int adapter, int state, int previous, int p1, int p2) {
        const auto notice = qzAdapterEventNotice(adapter, quint8(state), quint8(previous), quint8(p1), quint8(p2), false);
        return notice ? notice->text : QStringLiteral("-");
    };
    EXPECT_EQ(text(5, 14, 1, 0, 0), QStringLiteral("No.　５  接続異常"));
    // A state equal to the previous one is no event, and state 1 counts as a recovery only when it
    // follows a fault.
    EXPECT_EQ(text(5, 14, 14, 0, 0), QStringLiteral("-"));
    EXPECT_EQ(text(5, 1, 14, 0, 0), QStringLiteral("No.　５  接続復旧"));
    EXPECT_EQ(text(5, 1, 1, 0, 0), QStringLiteral("-"));
    // The first parameter is the remote number: 0 means none is set, 255 a stopped broadcast, and
    // a value outside the known ones, such as 0x80, is shown in hexadecimal. Terminal 0 gives no
    // notice.
    EXPECT_EQ(text(3, 2, 1, 0, 1), QStringLiteral("No.　３  起動検出  端子１（リモート設定なし）"));
    EXPECT_EQ(text(3, 2, 1, 255, 1), QStringLiteral("No.　３  起動検出  端子１（放送中止）"));
    EXPECT_EQ(text(3, 2, 1, 0x80, 1), QStringLiteral("No.　３  起動検出  端子１（0x80）"));
    EXPECT_EQ(text(3, 2, 1, 4, 0), QStringLiteral("-"));
    EXPECT_EQ(text(12, 9, 0, 0, 0), QStringLiteral("No.１２  "));
    const auto mac = qzAdapterEventNotice(4, 12, 1, 0, 0, false);
    ASSERT_TRUE(mac);
    // State 12 does yield a notice, but one marked as not for the list.
    EXPECT_FALSE(mac->listed);
    EXPECT_EQ(qzTimeoutText(767), QStringLiteral("監視タイムアウト  （無通信：７６７秒間）"));
    EXPECT_EQ(qzCancelText(192), QStringLiteral("本体操作中のため、監視解除します。"));
    // With the flag off the tile's colour is left as it is, shown by the missing value; with it on
    // the tile turns yellow.
    EXPECT_FALSE(qzTileLook(12, false).back.has_value());
    EXPECT_EQ(*qzTileLook(12, true).back, QColor(255, 255, 0));
}

TEST(QzAlarmSoundTest, AlarmWavIsShippedBesideTheProgram)
{
    QFile wav(QStringLiteral(QVR_PROGRAM_DIR "/Alarm.wav"));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray bytes = wav.readAll();
    // A wave file starts with RIFF, then four bytes of size, which are skipped here, and then WAVE
    // and the format chunk. The size check below rules out a file that is little more than a
    // header.
    EXPECT_EQ(bytes.left(4), "RIFF");
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    EXPECT_GT(bytes.size(), 1000);
}

} // namespace
