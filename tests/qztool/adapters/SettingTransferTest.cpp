// The adapter setting's sessions with the fake main unit on 127.0.0.1: the list received from
// the unit, and the registration file transferred to it.
#include "core/frmDlgConnecting.h"
#include "core/frmDlgProgress.h"
#include "core/mdlFile.h"
#include "platform/DatabaseFault.h"
#include "link/IPAddressTextBox.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "qztool/adapters/frmSettingNew.h"
#include "qztool/adapters/frmMonitorQZ.h"
#include "qztool/adapters/frmSettingQZ.h"
#include "qztool/adapters/mdlSettingQZ.h"
#include "qztool/shell/frmMain.h"
#include "tests/qztool/shell/QzSessionFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/TestWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <cerrno>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace LanCommand;
using namespace LanResult;

namespace {

class SettingTransferTest : public QzSessionFixture {
protected:
    void SetUp() override
    {
        QzSessionFixture::SetUp();
        // The transfer builds its file under the system's temporary folder: this test's own.
        useOwnTempFolder();
        useRegisteredUnitWithoutMonitor();
        gQz().gbKeepAliveSpan = 10;
    }
    void TearDown() override
    {
        frmMonitorQZ::unloadMonitor();
        frmSettingQZ::unload();
        frmSettingNew::unload();
        QzSessionFixture::TearDown();
    }
    void addAdapter(int number)
    {
        QzAdapterRow row;
        row.fldNum = number;
        row.ip = {10, 0, 0, std::uint8_t(number)};
        row.subnet = {255, 255, 255, 0};
        row.fldRemoteCh1 = 1;
        Database work(gfnsWorkDatabasePath());
        qzStoreAdapter(work, row);
    }
    // An editor in transfer mode with an edited list, the transfer started after Yes to 156
    // and the answers queued for what follows.
    frmSettingQZ *startTransfer(std::initializer_list<int> answers)
    {
        frmSettingQZ *form = frmSettingQZ::open(mmTransfer);
        form->mfEdited = true;
        PromptSeam::queueAnswer(mbrYes);
        for (int answer : answers)
            PromptSeam::queueAnswer(answer);
        QTest::mouseClick(form->cmdSend, Qt::LeftButton);
        return form;
    }
    // What the temporary folder holds, links and hidden entries included.
    QStringList tempEntries() const
    {
        return QDir(programFile(QStringLiteral("tmp")))
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    static bool connectingShown()
    {
        const frmDlgConnecting *dialog = frmDlgConnecting::loaded();
        return dialog && dialog->isVisible();
    }
    static QStringList shownNumbers()
    {
        QStringList shown;
        for (const PromptSeam::Prompt &prompt : PromptSeam::shown())
            shown << (prompt.number ? QString::number(prompt.number) : prompt.text);
        return shown;
    }
};

TEST_F(SettingTransferTest, TheFileGoesToTheUnitAndIsReadBack)
{
    addAdapter(1);
    addAdapter(2);
    // Another account's "QVR-X740" in the shared temporary folder, planted as a link to a
    // folder of its choice with a registration file in it: the transfer never touches it.
    const QString planted = writeProgramFile(QStringLiteral("elsewhere/QZREGIST.DAT"), "not yours");
    ASSERT_TRUE(QFile::link(QFileInfo(planted).absolutePath(), programFile(QStringLiteral("tmp/QVR-X740"))));
    // Where the file was built, as the unit takes it.
    QString builtIn;
    mode_t builtInMode = 0;
    QObject::connect(&unit.recorder(), &FakeUnitRecorder::recorded, [&](const FakeUnitFrame &f) {
        if (f.from != FakeUnitFrame::From::Client || f.command != cmdQzSettingSend)
            return;
        builtIn = frmSettingQZ::loaded()->msMakeFolder;
        struct stat info {};
        if (::lstat(QFile::encodeName(builtIn + QStringLiteral("..")).constData(), &info) == 0)
            builtInMode = info.st_mode & 07777;
    });

    frmSettingQZ *form = startTransfer({mbrOk}); // 80
    EXPECT_FALSE(form->cmdSend->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(form->cmdSend->isEnabled(), 5000);
    EXPECT_EQ(shownNumbers(), (QStringList{QStringLiteral("156"), QStringLiteral("80")}));
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x83, 0x84, 0x81, 0x82, 0xFE}));
    EXPECT_EQ(quint8(clientFrames(cmdConnectAuth)[0].bytes.at(21)), 17);
    const QByteArray sent = clientFrames(cmdQzSettingSend)[0].bytes;
    ASSERT_EQ(sent.size(), 6613);
    EXPECT_EQ(sent.left(8), QByteArray("QVR-X740"));
    EXPECT_EQ(sent.mid(21, 8), QByteArray("QVR-X740"));
    EXPECT_EQ(unit.adapters().image(), sent.mid(21));
    // Read back: the unit's image is kept and is the file sent.
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QZ-NET.DAT"))), sent.mid(21));
    EXPECT_EQ(monitorTableRows(), 2);
    EXPECT_FALSE(form->mfEdited);
    // A folder of its own under the temporary folder, for this user alone, gone afterwards.
    EXPECT_TRUE(builtIn.startsWith(programFile(QStringLiteral("tmp/"))));
    EXPECT_TRUE(builtIn.endsWith(QStringLiteral("/QVR-X740/")));
    EXPECT_NE(QFileInfo(builtIn).canonicalFilePath(), QFileInfo(planted).absolutePath());
    EXPECT_EQ(builtInMode, 0700u);
    EXPECT_EQ(tempEntries(), QStringList{QStringLiteral("QVR-X740")});
    EXPECT_EQ(readWholeFile(planted), QByteArray("not yours"));
}

// However a transfer ends, its folder goes with it.
TEST_F(SettingTransferTest, TheTransfersFolderGoesHoweverTheTransferEnds)
{
    addAdapter(1);
    const qint32 unitPort = gQz().glUnitPort;
    QTcpServer closed; // a port nothing listens on
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const qint32 closedPort = closed.serverPort();
    closed.close();
    // 中止 once the writer has begun.
    QTimer stopper;
    QObject::connect(&stopper, &QTimer::timeout, [] {
        if (frmDlgProgress *progress = frmDlgProgress::loaded(); progress && progress->pgbWorking->value() >= 4)
            progress->cmdCancel->click();
    });
    struct Case {
        const char *name;
        qint32 port;                         // 0: the unit's
        bool closesAtFile;                   // the unit closes the link at 0x84
        bool stops;                          // the operator stops the making
        std::initializer_list<int> answers;  // after Yes to 156
    };
    const Case cases[] = {
        {"no unit at the address", closedPort, false, false, {mbrOk}},
        {"the unit closes the link at 0x84", 0, true, false, {mbrOk}},
        {"the operator stops the making", 0, false, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PromptSeam::clear();
        unit.scenario().clear();
        gQz().glUnitPort = c.port ? c.port : unitPort;
        if (c.closesAtFile)
            unit.scenario().on(cmdQzSettingSend).drop();
        if (c.stops)
            stopper.start(0);
        frmSettingQZ *form = startTransfer(c.answers);
        ASSERT_TRUE(testWaitFor([&] { return form->cmdSend->isEnabled(); }, 5000));
        stopper.stop();
        EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
        EXPECT_TRUE(tempEntries().isEmpty()) << tempEntries().join(' ').toStdString();
        frmSettingQZ::unload();
    }
}

TEST_F(SettingTransferTest, ABroadcastOnAirIsStoppedForTheTransferAndResumedAfter)
{
    addAdapter(1);
    unit.scenario().on(cmdQzSettingSendRq).reply(resAutoOnAir, 17);
    frmSettingQZ *form = startTransfer({mbrYes, mbrOk}); // 97: cancel the broadcast; 80
    QTRY_VERIFY_WITH_TIMEOUT(form->cmdSend->isEnabled(), 5000);
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x83, 0xAB, 0xFB, 0x83, 0x84, 0xAB, 0x81, 0x82, 0xFE}));
    const QList<FakeUnitFrame> modes = clientFrames(cmdActModeChange);
    EXPECT_EQ(quint8(modes[0].bytes.at(21)), 0);
    EXPECT_EQ(quint8(modes[1].bytes.at(21)), 1);
}

TEST_F(SettingTransferTest, AnAbortedTransferIsToldReadBackAndKeepsTheEditsMarked)
{
    addAdapter(1);
    unit.scenario().on(cmdQzSettingSend).reply(resAbort);
    frmSettingQZ *form = startTransfer({mbrOk, mbrOk}); // 81, 80
    QTRY_VERIFY_WITH_TIMEOUT(form->cmdSend->isEnabled(), 5000);
    EXPECT_EQ(shownNumbers(), (QStringList{QStringLiteral("156"), QStringLiteral("81"), QStringLiteral("80")}));
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x83, 0x84, 0x81, 0x82, 0xFE}));
    EXPECT_TRUE(form->mfEdited);
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(form->cmdBack, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 20022);
}

// Whatever the unit answered to the file, the monitor starts afresh from the new list: its
// tiles, the adapters' states and the sequence byte of the last state change are reset.
TEST_F(SettingTransferTest, TheMonitorIsResetAfterEveryTransfer)
{
    addAdapter(5);
    gsbInstallQzLinks(); // the real monitor behind the links
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    gQz().glMonitorPort = probe.localPort();
    probe.close();
    frmMonitorQZ *monitor = frmMonitorQZ::loadHidden();
    ASSERT_TRUE(monitor && monitor->formLoaded());
    struct Case {
        std::optional<quint8> result; // forced on the answer to the file; none: the unit's own
        int message;
    };
    for (const Case &c : {Case{std::nullopt, 80}, Case{resAbort, 81}, Case{0xF2, 82}}) {
        SCOPED_TRACE(c.message);
        // Adapter 5 in a connection error, told as state change 7.
        gQz().gfMonitorEntry = true;
        QUdpSocket unitSide;
        ASSERT_TRUE(unitSide.bind(QHostAddress::LocalHost, 0));
        unitSide.writeDatagram(FakeUnitStatusSender::stateChange(5, 7, qasConnectError), QHostAddress::LocalHost,
                               monitor->receiver().localPort());
        ASSERT_TRUE(testWaitFor([&] { return unitSide.hasPendingDatagrams(); }, 2000)); // acknowledged
        ASSERT_EQ(monitor->receiver().lastSequence(), 7);
        ASSERT_FALSE(monitor->lblState[5]->text().isEmpty());
        gQz().gfMonitorEntry = false;

        PromptSeam::clear();
        if (c.result == std::optional<quint8>(0xF2)) {
            // A result the link itself would refuse: the unit's answer is stood in for.
            unit.scenario().on(cmdQzSettingSend).silent();
            auto standIn = std::make_shared<QMetaObject::Connection>();
            *standIn = QObject::connect(&unit.recorder(), &FakeUnitRecorder::recorded, [standIn](const FakeUnitFrame &f) {
                if (f.from != FakeUnitFrame::From::Client || f.command != cmdQzSettingSend)
                    return;
                QObject::disconnect(*standIn);
                QTimer::singleShot(0, [] {
                    emit qz::frmNetLog::loaded()->tcpSock->ReceiveComplete(
                        23, lanBuildFrame(cmdQzSettingSend, QByteArray("\xF2\x00", 2)));
                });
            });
        } else if (c.result) {
            unit.scenario().on(cmdQzSettingSend).reply(*c.result);
        }
        frmSettingQZ *form = startTransfer(c.message == 80 ? std::initializer_list<int>{mbrOk}
                                                           : std::initializer_list<int>{mbrOk, mbrOk});
        ASSERT_TRUE(testWaitFor([&] { return form->cmdSend->isEnabled(); }, 5000));
        EXPECT_EQ(shownNumbers().value(1), QString::number(c.message));
        EXPECT_TRUE(monitor->lblState[5]->text().isEmpty());
        EXPECT_EQ(monitor->receiver().adapterStates(), QByteArray(50, '\0'));
        EXPECT_EQ(monitor->receiver().lastSequence(), 0);
    }
}

TEST_F(SettingTransferTest, ALinkCutDuringTheFileLeavesTheEditorUsableAndTheImageAlone)
{
    addAdapter(1);
    writeProgramFile(QStringLiteral("QZ-NET.DAT"), "the unit's last image");
    unit.scenario().on(cmdQzSettingSend).drop();
    // The hub's message of the cut is the only window: the communicating dialog went with the link.
    std::optional<bool> connectingAtMessage;
    frmSettingQZ *form = frmSettingQZ::open(mmTransfer);
    form->mfEdited = true;
    PromptSeam::queueAnswer(mbrYes); // 156
    PromptSeam::queueInteraction([&](QWidget *) { connectingAtMessage = connectingShown(); });
    QTest::mouseClick(form->cmdSend, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(form->cmdSend->isEnabled(), 5000);
    EXPECT_EQ(PromptSeam::shown().back().number, 86);
    EXPECT_EQ(connectingAtMessage, std::optional<bool>(false));
    EXPECT_FALSE(connectingShown());
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QZ-NET.DAT"))), QByteArray("the unit's last image"));
    EXPECT_TRUE(form->sstSetting->isEnabled());
    PromptSeam::queueAnswer(mbrNo);
    QTest::mouseClick(form->cmdBack, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 20022);
}

// A made file the system refuses as it is read for sending is told by its cause and the file,
// not as the tool's fault; nothing is sent.
TEST_F(SettingTransferTest, AMadeFileTheSystemRefusesToReadIsToldByItsCause)
{
    addAdapter(1);
    for (int error : {EIO, EACCES}) {
        SCOPED_TRACE(error);
        PromptSeam::clear();
        QString refused;
        gsbSetFileAccessFault([&](const QString &path, FileAccess access) {
            if (access != FileAccess::Read || !path.endsWith(QLatin1String("/QZREGIST.DAT")))
                return 0;
            refused = path;
            return error;
        });
        const auto noFault = qScopeGuard([] { gsbSetFileAccessFault({}); });
        startTransfer({mbrOk});
        QTRY_VERIFY_WITH_TIMEOUT(!refused.isEmpty() && !frmSettingQZ::loaded() && !hubLoaded(), 5000);
        EXPECT_EQ(shownNumbers(), (QStringList{QStringLiteral("156"), gfnFileSystemError(error).description + QStringLiteral(": ") + refused}));
        EXPECT_TRUE(clientFrames(cmdQzSettingSend).isEmpty());
    }
}

TEST_F(SettingTransferTest, TheListReceivedFromTheUnitOpensTheEditorInTransferMode)
{
    unit.adapters().setRemoteRecord(4, {1, 105, 2, 3});
    frmSettingNew::openFromMenu();
    frmSettingNew *dialog = frmSettingNew::loaded();
    ASSERT_TRUE(dialog->optMode[2]->isChecked());
    QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(frmSettingQZ::loaded(), 5000);
    frmSettingQZ *editor = frmSettingQZ::loaded();
    EXPECT_TRUE(editor->mfSendMode);
    EXPECT_EQ(editor->sstSetting->GetText(QzListCol::IpAddress, 1), QStringLiteral("192.168.  0. 11"));
    EXPECT_EQ(editor->sstSetting->GetText(QzListCol::Comment, 1), QStringLiteral("職員室"));
    EXPECT_EQ(editor->sstSetting->GetText(QzListCol::IpAddress, 7), QStringLiteral("192.168.  0. 17"));
    EXPECT_EQ(gQz().gsRegDataName, QStringLiteral("TEST"));
    EXPECT_EQ(editor->txtDataName->text(), QStringLiteral("TEST"));
    editor->txtRemoteCh[1]->setText(QStringLiteral("4"));
    EXPECT_EQ(editor->txtRemoteCh[1]->toolTip(), QStringLiteral("開始: 1ch ﾒｯｾｰｼﾞ: 5ch/2回 終了: 3ch"));
    Database work(gfnsWorkDatabasePath());
    EXPECT_EQ(work.scalar(QStringLiteral("SELECT COUNT(*) FROM tblSettingQZ")).toInt(), 2);
}

// The editor of the received list closed at once, while the session that brought it still ends:
// the tray menu stays locked until the session is over, so that no entry (終了 above all) cuts
// into it.
TEST_F(SettingTransferTest, TheTrayMenuWaitsForTheReceivingSessionToEnd)
{
    normalStart(false);
    ASSERT_TRUE(frmMain::Main(environment));
    QTRY_VERIFY_WITH_TIMEOUT(frmMain::loaded()->popupEnabled(), 5000);
    useRegisteredUnitWithoutMonitor();
    unit.scenario().on(cmdDisconnect).delay(300);
    frmMain::loaded()->mnuSettingQZ->trigger();
    frmSettingNew *dialog = frmSettingNew::loaded();
    ASSERT_TRUE(dialog && dialog->optMode[2]->isChecked());
    QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(frmSettingQZ::loaded(), 5000);
    QTest::mouseClick(frmSettingQZ::loaded()->cmdBack, Qt::LeftButton);
    ASSERT_TRUE(hubLoaded());
    EXPECT_FALSE(frmMain::loaded()->popupEnabled());
    EXPECT_FALSE(frmMain::loaded()->cmdEnd->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!hubLoaded(), 5000);
    EXPECT_TRUE(frmMain::loaded()->popupEnabled());
    EXPECT_TRUE(frmMain::loaded()->cmdEnd->isEnabled());
}

// A unit that holds no adapter list refuses it: however the refusal comes, the operator reads
// why once, and the dialog is usable again (Esc cancels it).
TEST_F(SettingTransferTest, AUnitWithoutAListIsToldAndTheStartDialogIsUsableAgain)
{
    for (quint8 detail : {quint8(18), quint8(16)}) {
        SCOPED_TRACE(int(detail));
        PromptSeam::clear();
        unit.recorder().clear();
        unit.scenario().on(cmdQzSettingRecvRq).reply(resNoSchedule, detail);
        frmSettingNew::openFromMenu();
        frmSettingNew *dialog = frmSettingNew::loaded();
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);
        EXPECT_FALSE(dialog->cmdOk->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(dialog->cmdOk->isEnabled(), 5000);
        EXPECT_EQ(shownNumbers(), QStringList{QStringLiteral("ＱＺ設定データが登録されていません。")});
        EXPECT_TRUE(dialog->optMode[2]->isChecked());
        EXPECT_TRUE(dialog->cmdCancel->isEnabled());
        EXPECT_FALSE(frmSettingQZ::loaded());
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!frmSettingNew::loaded());
    }
}

// The received list that cannot be copied into the work table is told once, and the dialog
// stays for another try.
TEST_F(SettingTransferTest, AReceivedListThatCannotBeStoredIsToldOnce)
{
    QObject::connect(&unit.recorder(), &FakeUnitRecorder::recorded, [](const FakeUnitFrame &f) {
        if (f.from == FakeUnitFrame::From::Client && f.command == cmdRemoteEntryRecvRq)
            Database(gfnsWorkDatabasePath()).execute(QStringLiteral("DROP TABLE tblSettingQZ"));
    });
    frmSettingNew::openFromMenu();
    frmSettingNew *dialog = frmSettingNew::loaded();
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!PromptSeam::shown().empty() && !hubLoaded(), 5000);
    EXPECT_EQ(clientCommands(), commands({0xFA, 0x81, 0x82, 0xD1, 0xD2, 0xFE}));
    EXPECT_EQ(shownNumbers(), QStringList{QStringLiteral("ＱＺ設定データの準備に失敗しました。")});
    EXPECT_TRUE(dialog->cmdOk->isEnabled());
    EXPECT_FALSE(frmSettingQZ::loaded());
}

// The unit's remote table that the work database refuses (a full disk) is told once, naming the
// cause and the file; no editor opens and the dialog is usable for another try.
TEST_F(SettingTransferTest, ARemoteTableTheDiskRefusesIsToldOnceAndOpensNoEditor)
{
    setDatabaseWriteFault([](const QString &, const QString &sql) {
        return sql.contains(QLatin1String("INSERT INTO tblRemoteData")) ? SQLITE_FULL : 0;
    });
    const auto restore = qScopeGuard([] { setDatabaseWriteFault({}); });
    frmSettingNew::openFromMenu();
    frmSettingNew *dialog = frmSettingNew::loaded();
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!PromptSeam::shown().empty() && !hubLoaded() && dialog->cmdOk->isEnabled(), 5000);
    ASSERT_EQ(shownNumbers().size(), 1);
    EXPECT_TRUE(shownNumbers()[0].endsWith(QStringLiteral(": ") + QDir(gfnsWorkDatabasePath()).absolutePath())) << shownNumbers()[0].toStdString();
    EXPECT_FALSE(frmSettingQZ::loaded());
    EXPECT_TRUE(dialog->cmdCancel->isEnabled());
}

} // namespace
