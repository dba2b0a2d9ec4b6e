/*
 * Drives the settings dialog with focus changes, key strokes and clicks, then checks the global
 * state behind gQz(), the rows of Mastqz.dat and the commands a fake unit records. The dialog
 * comes either from open() or from the start of the main window, whose tray menu is watched along
 * with it. Message boxes are answered by PromptSeam, so an answer has to be queued before the
 * action that raises the box. Network results arrive through the event loop and are waited for
 * with a time limit. Faults are put in by deleting a settings row, by database fault hooks, or by
 * telling the unit to drop the link.
 */
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlOption.h"
#include "link/IPAddressTextBox.h"
#include "platform/DatabaseFault.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/qztool/shell/QzSessionFixture.h"
#include "tests/support/TestWait.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <sqlite3.h>

using namespace LanCommand;
using From = FakeUnitFrame::From;

namespace {

// The two readers at the end fetch what is stored, not what the dialog shows, so a test can tell a
// saved setting from one that is only on screen.
class QzOptionTest : public QzSessionFixture {
protected:
    frmSetOption *open()
    {
        frmSetOption::Show();
        frmSetOption *dialog = frmSetOption::loaded();
        EXPECT_TRUE(dialog && dialog->isVisible());
        // A widget gets the keyboard focus only in the active window. Without this wait the focus
        // changes in retype() and in the tests could fail to reach the boxes.
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(testWaitFor([&] { return QApplication::activeWindow() == dialog; }, 2000));
        return dialog;
    }
    // Replaces the text the way a user does: focus, select, delete, then one key at a time. The
    // box therefore passes through an empty state and through partial numbers, and its own
    // correction runs on the way.
    static void retype(QLineEdit *box, const QString &text)
    {
        // The focus has to arrive before the text changes, because the port box takes the number
        // it may put back later at that moment.
        box->setFocus();
        EXPECT_TRUE(testWaitFor([&] { return box->hasFocus(); }, 2000));
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    QString firstStart()
    {
        QString value;
        gfnfGetOption(QStringLiteral("初回起動"), value);
        return value;
    }
    // Uses a connection of its own, so it sees only what the dialog has committed to the file.
    int storedFlag(int row)
    {
        Database db(programFile(QStringLiteral("Mastqz.dat")));
        return db.scalar(QStringLiteral("SELECT fldEnable FROM tblLocalSetting WHERE fldSettingNo = ?"), {row}).toInt();
    }
};

TEST_F(QzOptionTest, PortAndIntervalFieldsKeepTheirRanges)
{
    frmSetOption *dialog = open();
    dialog->chkNetworkPort->click();
    ASSERT_TRUE(dialog->txtNetworkPort->isEnabled());
    // The range is 1 to 65535: 70000 falls back to the top, 0 rises to the bottom, and 8080 stays
    // as typed.
    const std::pair<const char *, const char *> ports[] = {{"70000", "65535"}, {"0", "1"}, {"8080", "8080"}};
    for (const auto &[typed, shown] : ports) {
        retype(dialog->txtNetworkPort, QLatin1String(typed));
        // The focus is still in the box here, so the correction has to come during typing and not
        // on leaving.
        EXPECT_EQ(dialog->txtNetworkPort->text(), QLatin1String(shown)) << typed;
    }
    // Leaving first makes the next entry a new one that takes 8080 as the number to put back. If
    // the focus stayed, the box would still hold the number from before the three retypes.
    dialog->txtRetrySpan->setFocus();
    retype(dialog->txtNetworkPort, QStringLiteral("abc"));
    dialog->txtRetrySpan->setFocus(); // leaving puts back the number it had when it got the focus
    EXPECT_EQ(dialog->txtNetworkPort->text(), QStringLiteral("8080"));

    struct Span { QLineEdit *box; const char *typed; const char *shown; };
    // The retry interval runs from 1 to 60 and the monitor interval from 1 to 255. Too large a
    // number becomes the upper limit, and an empty or non-numeric text becomes 1.
    const Span spans[] = {{dialog->txtRetrySpan, "75", "60"}, {dialog->txtRetrySpan, "", "1"},
                          {dialog->txtMonitorSpan, "300", "255"}, {dialog->txtMonitorSpan, "x", "1"}};
    for (const Span &s : spans) {
        // A hidden box cannot take the focus that retype() waits for, so its text is set directly.
        // The range has to hold for text set that way too.
        if (s.box->isVisibleTo(dialog))
            retype(s.box, QLatin1String(s.typed));
        else
            s.box->setText(QLatin1String(s.typed));
        EXPECT_EQ(s.box->text(), QLatin1String(s.shown)) << s.typed;
    }
    // Outside debug mode the monitor interval is not offered.
    EXPECT_FALSE(dialog->txtMonitorSpan->isVisibleTo(dialog));
}

TEST_F(QzOptionTest, ConnectionTestSucceedsOnlyWhenTheUnitsVersionPassed)
{
    frmSetOption *dialog = open();
    // This is the pause between the unit's answer and the dialog's disconnect. The check below
    // asks for 140 ms of these 150, which leaves a little room for timer inaccuracy.
    qz::frmNetLog::loaded()->timing.deferredMs = 150;
    PromptSeam::queueAnswer(mbrOk);
    dialog->cmdConnect->click();
    // The button is locked as soon as the test starts, so its return to enabled marks the end of
    // the test.
    EXPECT_FALSE(dialog->cmdEntry->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(dialog->cmdEntry->isEnabled(), 5000);
    // The connection test sends just the connect and the disconnect. A further command in this
    // list would mean that it had begun to register or read something.
    EXPECT_EQ(unit.recorder().commands(From::Client), (QList<quint8>{0xFA, 0xFE}));
    EXPECT_EQ(quint8(unit.recorder().framesOf(From::Client, cmdConnectAuth)[0].bytes.at(21)), 1);
    const double answered = unit.recorder().framesOf(From::Unit, cmdConnectAuth)[0].atMs();
    EXPECT_GE(unit.recorder().framesOf(From::Client, LanCommand::cmdDisconnect)[0].atMs() - answered, 140.0);
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].number, 110);
    EXPECT_FALSE(gQz().gfProtocolVersionError);

    // The version bytes 1 and 1 are shown as 1.10, which is below the required 1.20, so the same
    // exchange now ends in a refusal.
    unit.scenario().on(cmdConnectAuth).version({1, 1, 0, 0});
    // Drops the box of the first round, so that the count of one below belongs to the second.
    PromptSeam::clear();
    PromptSeam::queueAnswer(mbrOk);
    dialog->cmdConnect->click();
    QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded() && dialog->cmdEntry->isEnabled(), 5000);
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].text, QStringLiteral("本体バージョンを 1.20 以降に更新してください。（1.10）"));
    EXPECT_TRUE(gQz().gfProtocolVersionError);
}

// The unit cuts the link while the connection test waits to send its disconnect: the cut is
// told once (86), and nothing goes after it to fail as a second box.
TEST_F(QzOptionTest, ALinkCutDuringTheConnectionTestShowsOneBox)
{
    frmSetOption *dialog = open();
    qz::frmNetLog::loaded()->timing.deferredMs = 150;
    unit.scenario().dropAfterFrames(1); // the unit hangs up behind its answer to 0xFA
    PromptSeam::queueAnswer(mbrOk);
    dialog->cmdConnect->click();
    QTRY_VERIFY_WITH_TIMEOUT(PromptSeam::shown().size() == 1u, 5000);
    EXPECT_EQ(PromptSeam::shown()[0].number, 86);
    // The whole 400 ms pass when no second box comes. That is longer than the 150 ms pause, so a
    // disconnect still waiting to be sent would have had its turn.
    EXPECT_FALSE(testWaitFor([] { return PromptSeam::shown().size() > 1u; }, 400));
    // No 0xFE follows: the disconnect that was due is given up once the link is gone.
    EXPECT_EQ(unit.recorder().commands(From::Client), QList<quint8>{0xFA});
}

TEST_F(QzOptionTest, EntryWithTheLanOffSwitchesMonitoringOff)
{
    normalStart(false);
    ASSERT_TRUE(frmMain::Main(environment));
    frmMain *window = frmMain::loaded();
    // Set by hand so that the check after 登録 can see it go back to false.
    monitorLoaded = true;
    frmSetOption *dialog = open();
    // Read before the check boxes are touched, since the row has to keep whatever choice it held.
    const int storedMonitor = storedFlag(qlsMonitor);
    // Both boxes are forced on first, so the click on the LAN box is a real change from on to off
    // and its handler runs.
    dialog->chkUseNetwork->setChecked(true);
    dialog->chkUseMonitor->setChecked(true);
    dialog->chkUseNetwork->click(); // off
    EXPECT_FALSE(dialog->chkUseMonitor->isEnabled());
    dialog->cmdEntry->click();
    // The dialog may be destroyed or just hidden at this point, and either counts as closed.
    EXPECT_EQ(frmSetOption::loaded() == nullptr || !frmSetOption::loaded()->isVisible(), true);
    // With the LAN off the stored monitor choice is left alone. Only the flag in use,
    // gfMonitorUse, goes off.
    EXPECT_EQ(storedFlag(qlsMonitor), storedMonitor);
    EXPECT_EQ(storedFlag(qlsNetwork), 0);
    EXPECT_FALSE(gQz().gfMonitorUse);
    EXPECT_EQ(window->iconIndex(), ticStandby);
    EXPECT_FALSE(monitorLoaded);
    EXPECT_EQ(firstStart(), QStringLiteral("1"));
    EXPECT_TRUE(window->popupEnabled());
}

TEST_F(QzOptionTest, FirstStartOpensTheDialogAndBackRestoresTheTestedAddressThenRegisters)
{
    // The value "0" makes the main window open the dialog by itself. LAN and monitoring are stored
    // as on, so that a registration can follow once the dialog is closed.
    setOption(QStringLiteral("初回起動"), QStringLiteral("0"));
    setLocal(qlsNetwork, "fldEnable", 1);
    setLocal(qlsMonitor, "fldEnable", 1);
    ASSERT_TRUE(frmMain::Main(environment));
    frmMain *window = frmMain::loaded();
    frmSetOption *dialog = frmSetOption::loaded();
    ASSERT_TRUE(dialog && dialog->isVisible());
    // While the dialog is up the tray menu is closed to the user, yet the settings item itself
    // stays enabled.
    EXPECT_FALSE(window->popupEnabled());
    EXPECT_TRUE(window->mnuSettingOption->isEnabled());

    dialog->chkNetworkPort->click();
    dialog->txtNetworkPort->setText(QStringLiteral("1")); // nothing listens there
    PromptSeam::queueAnswer(mbrOk);
    dialog->cmdConnect->click();
    QTRY_VERIFY_WITH_TIMEOUT(dialog->cmdBack->isEnabled(), 5000);
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("接続先が見つかりませんでした。"));
    // The connection test works with the port typed in the dialog, so the global port is 1 until
    // Back restores the earlier one.
    EXPECT_EQ(gQz().glUnitPort, 1);

    dialog->cmdBack->click();
    EXPECT_EQ(gQz().glUnitPort, unit.port());
    EXPECT_EQ(firstStart(), QStringLiteral("1"));
    // The failed test went to port 1 and did not reach the fake unit. The single connect counted
    // here is therefore the registration that Back sets off.
    QTRY_VERIFY_WITH_TIMEOUT(unit.recorder().count(From::Client, cmdConnectAuth) == 1, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(window->popupEnabled(), 5000);
    EXPECT_TRUE(gQz().gfMonitorEntry);
}

TEST_F(QzOptionTest, FailedStoreKeepsTheDialogAndTheValuesItFound)
{
    frmSetOption *dialog = open();
    {
        // The row is deleted only after the dialog has loaded, because loading needs it too. The
        // block closes this connection before the dialog writes.
        Database db(programFile(QStringLiteral("Mastqz.dat")));
        db.execute(QStringLiteral("DELETE FROM tblLocalSetting WHERE fldSettingNo = 11"));
    }
    const std::int32_t port = gQz().glMonitorPort;
    // Starting from on, the two clicks go off and on again, so the click handler runs and the box
    // ends checked whatever it held before.
    dialog->chkUseMonitor->setChecked(true);
    dialog->chkUseMonitor->click();
    dialog->chkUseMonitor->click();
    dialog->chkMonitorPort->click();
    dialog->txtMonitorPort->setText(QStringLiteral("40000"));
    dialog->cmdEntry->click();
    EXPECT_TRUE(dialog->isVisible());
    // The typed 40000 must not remain in memory when the store failed, or the tool would run with
    // a port that is not saved.
    EXPECT_EQ(gQz().glMonitorPort, port);
    EXPECT_EQ(firstStart(), QStringLiteral("1"));
}

// A master database the disk refuses at each of 登録's writes is told once for the press.
TEST_F(QzOptionTest, AFullDiskUnderTheMasterIsToldOncePerPress)
{
    frmSetOption *dialog = open();
    const QString master = programFile(QStringLiteral("Mastqz.dat"));
    // The hook refuses writes to the master only. Returning 0 lets a write to another file go on
    // as usual.
    setDatabaseWriteFault([&](const QString &path, const QString &) { return path == master ? SQLITE_FULL : 0; });
    // The guard also clears the hook when an ASSERT leaves the test early. The hook refers to the
    // local master path, so it must not outlive this function.
    const auto noFault = qScopeGuard([] { setDatabaseWriteFault({}); });
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(dialog->cmdEntry, Qt::LeftButton);
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].text, gfnFileSystemError(ENOSPC).description + QStringLiteral(": ") + master);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(QzOptionTest, EnterWithALetterInThePortStoresThePortItHeld)
{
    frmSetOption *dialog = open();
    dialog->chkNetworkPort->click();
    retype(dialog->txtNetworkPort, QStringLiteral("4321"));
    // Leaving the box settles 4321, so the next entry takes it as the number to fall back on.
    dialog->txtRetrySpan->setFocus();
    retype(dialog->txtNetworkPort, QStringLiteral("4x"));
    // Enter registers while the focus is still in the box, so "4x" has to be replaced by 4321
    // without the help of a focus change.
    QTest::keyClick(dialog->txtNetworkPort, Qt::Key_Return);
    EXPECT_EQ(gQz().glUnitPort, 4321);
    // Clearing the value in memory proves that the 4321 read back comes from the database.
    gQz().glUnitPort = 0;
    std::uint8_t stored = 0;
    ASSERT_TRUE(gfnfGetNetworkSetting(stored));
    EXPECT_EQ(gQz().glUnitPort, 4321);
}

// Enter presses 登録 without leaving the octet being typed: the octet is still held to its
// range, and a corrected one is shown before anything is stored.
TEST_F(QzOptionTest, EnterWithAnOctetOutOfRangeCorrectsItAndStoresNothing)
{
    frmSetOption *dialog = open();
    dialog->chkUseNetwork->setChecked(true);
    QLineEdit *first = dialog->ucIpAddress->txtIpAddress[0];
    retype(first, QStringLiteral("0"));
    // Taken before Enter, to show that the correction from 0 to 1 stops this press from storing
    // the address.
    const IpBytes before = gQz().gbUnitIp;
    PromptSeam::queueAnswer(mbrOk);
    QTest::keyClick(first, Qt::Key_Return);
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown().front().text, QStringLiteral("0 の入力は無効です。1 と 223 の間の値を指定してください。"));
    EXPECT_EQ(first->text(), QStringLiteral("1"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(gQz().gbUnitIp, before);

    // Sent off again, the corrected address is stored.
    dialog->cmdEntry->click();
    // The address is wiped first, so the 1 found below can only come from the stored row.
    gQz().gbUnitIp = {};
    std::uint8_t stored = 0;
    ASSERT_TRUE(gfnfGetNetworkSetting(stored));
    EXPECT_EQ(gQz().gbUnitIp[0], 1);
}

TEST_F(QzOptionTest, LoadWhileRegisteredCancelsTheRegistrationFirst)
{
    // The tool's flag and the unit's registration are set together, so both sides agree that
    // monitoring is registered before the dialog loads.
    gQz().gfMonitorEntry = true;
    unit.adapters().setRegistration({QHostAddress::LocalHost, 56011, 10});
    frmSetOption *dialog = open();
    // The dialog is locked while the cancel runs and becomes usable when the link has been closed
    // again.
    EXPECT_FALSE(dialog->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isEnabled(), 5000);
    // The cancel is a session of its own: connect, 0x8A to take the registration off, disconnect.
    EXPECT_EQ(unit.recorder().commands(From::Client), (QList<quint8>{0xFA, 0x8A, 0xFE}));
    EXPECT_FALSE(unit.adapters().registered());
    EXPECT_FALSE(gQz().gfMonitorEntry);
    EXPECT_TRUE(PromptSeam::shown().empty()); // no success message for the cancel
}

// Settings the disk or another program will not give while registered: the cause is told once,
// the dialog does not open, and the registration and the tray menu go on. A missing row still
// ends the tool.
TEST_F(QzOptionTest, SettingsTheStoreWillNotGiveOpenNoDialogAndLeaveTheRegistration)
{
    setOption(QStringLiteral("初回起動"), QStringLiteral("1"));
    setLocal(qlsMonitor, "fldEnable", 0); // the LAN on, nothing registered at the start
    ASSERT_TRUE(frmMain::Main(environment));
    // The guarded pointer turns null if the window is destroyed, so the check in the loop can tell
    // whether the tool survived the failure.
    QPointer<frmMain> window = frmMain::loaded();
    gQz().gfMonitorEntry = true;
    unit.adapters().setRegistration({QHostAddress::LocalHost, 56011, 10});
    const QString master = programFile(QStringLiteral("Mastqz.dat"));
    const struct {
        int code;
        DbAccess access;
        QString cause;
    } cases[] = {{SQLITE_BUSY, DbAccess::Open, QStringLiteral("他のアプリケーションが使用中です")},
                 {SQLITE_IOERR, DbAccess::Read, gfnFileSystemError(EIO).description},
                 {SQLITE_NOTADB, DbAccess::Open, gfnsDamagedDatabaseCause()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        PromptSeam::clear();
        // A fault hits one kind of access only. With SQLITE_IOERR the open succeeds and the first
        // read fails, so both stages of loading are covered.
        setDatabaseFault([&](const QString &path, const QString &, DbAccess access) {
            return access == c.access && path == master ? c.code : 0;
        });
        // Runs at the end of each pass, before the case that the hook refers to goes out of use.
        const auto noFault = qScopeGuard([] { setDatabaseFault({}); });
        PromptSeam::queueAnswer(mbrOk);
        window->mnuSettingOption->trigger();
        ASSERT_EQ(PromptSeam::shown().size(), 1u);
        EXPECT_EQ(PromptSeam::shown()[0].text, c.cause + QStringLiteral(": ") + master);
        EXPECT_FALSE(frmSetOption::loaded());
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->popupEnabled());
        EXPECT_TRUE(gQz().gfMonitorEntry);
        EXPECT_TRUE(unit.adapters().registered());
        // The settings have to be read before the registration is cancelled, so a failed read
        // sends nothing to the unit.
        EXPECT_TRUE(unit.recorder().commands(From::Client).isEmpty());
    }

    {
        Database db(master);
        db.execute(QStringLiteral("DELETE FROM tblLocalSetting WHERE fldSettingNo = 11"));
    }
    QSignalSpy ended(window.data(), &frmMain::ended);
    window->mnuSettingOption->trigger();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(frmSetOption::loaded());
}

// The unit closes the link during the connection test, or during the monitoring cancel of the
// load: the hub tells of it, and the dialog is operable again instead of locking the tool.
TEST_F(QzOptionTest, ALinkTheUnitClosesGivesTheDialogBack)
{
    setOption(QStringLiteral("初回起動"), QStringLiteral("1"));
    setLocal(qlsMonitor, "fldEnable", 0); // the LAN on, nothing registered at the start
    ASSERT_TRUE(frmMain::Main(environment));
    frmMain *window = frmMain::loaded();
    struct Case {
        const char *name;
        quint8 dropped;
        bool registered;
    };
    // The first case loses the link after a click on the connect button. In the second the cancel
    // starts with the load itself, so no click is needed.
    for (const Case &c : {Case{"connection test", cmdConnectAuth, false}, Case{"monitoring cancel", cmdQzMonitorEntry, true}}) {
        SCOPED_TRACE(c.name);
        PromptSeam::clear();
        unit.scenario().on(c.dropped).drop();
        gQz().gfMonitorEntry = c.registered;
        if (c.registered)
            unit.adapters().setRegistration({QHostAddress::LocalHost, 56011, 10});
        // Queued before open(), because in the second case the box can already appear while open()
        // waits for the window to become active.
        PromptSeam::queueAnswer(mbrOk);
        frmSetOption *dialog = open();
        if (!c.registered)
            dialog->cmdConnect->click();
        EXPECT_FALSE(dialog->cmdBack->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(dialog->cmdBack->isEnabled(), 5000);
        EXPECT_TRUE(dialog->isEnabled() && dialog->cmdEntry->isEnabled());
        ASSERT_FALSE(PromptSeam::shown().empty());
        EXPECT_EQ(PromptSeam::shown().back().number, 86);
        EXPECT_FALSE(frmDlgConnecting::loaded() && frmDlgConnecting::loaded()->isVisible());
        EXPECT_FALSE(window->popupEnabled());
        dialog->cmdBack->click();
        EXPECT_TRUE(window->popupEnabled());
        // Objects given to deleteLater() are destroyed here, so that a closed dialog does not
        // linger into the next pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

namespace {

// Every octet of the unit's address shows whole, "127" and "255" alike, in the dialog's font.
TEST_F(QzOptionTest, TheAddressShowsEveryDigit)
{
    frmSetOption *dialog = open();
    for (QLineEdit *octet : dialog->ucIpAddress->txtIpAddress) {
        // In a proportional font the two texts can differ in width, so one fitting does not prove
        // that the other does.
        for (const char *digits : {"127", "255"}) {
            octet->setText(QLatin1String(digits));
            // A line edit keeps 2 px on either side and a 1 px cursor after the text.
            EXPECT_LE(octet->fontMetrics().horizontalAdvance(QLatin1String(digits)) + 1, octet->contentsRect().width() - 4)
                << octet->objectName().toStdString() << ' ' << digits;
        }
    }
}

} // namespace
