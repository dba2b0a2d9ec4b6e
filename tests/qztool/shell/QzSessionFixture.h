#pragma once
// Fixture of the tests that run the adapter tool's link sessions for real: the start fixture's
// environment, the real hub, option dialog and adapter data behind the links, a monitor
// stand-in that records what the hub asks of it, and a fake main unit on 127.0.0.1 that knows
// the adapter commands, holds a schedule and a registration image. The hub's waits and the
// link control's gap between frames are shortened.

#include "core/frmDlgConnecting.h"
#include "link/LanFrame.h"
#include "qztool/adapters/QzAdapterLinks.h"
#include "qztool/adapters/QzRegistrationFile.h"
#include "qztool/adapters/mdlSettingQZ.h"
#include "qztool/shell/frmNetLog.h"
#include "qztool/shell/frmSetOption.h"
#include "qztool/shell/mdlQzSetting.h"
#include "tests/qztool/core/RecordingSessionOwner.h"
#include "tests/qztool/shell/QzStartFixture.h"
#include "tests/support/FakeUnit.h"

#include <QTimer>
#include <QUdpSocket>

// A window that opens sessions and records what its link control told it.
class RecordingOwner : public RecordingSessionOwner<QWidget> {
public:
    RecordingOwner() : RecordingSessionOwner(QStringLiteral("frmSettingQZ")) {}
};

class QzSessionFixture : public QzStartFixture {
protected:
    struct MonitorCall {
        QString what;
        QString text;
        int category = 0;
        bool popup = false;
    };

    void SetUp() override
    {
        QzStartFixture::SetUp();
        const QzMonitorLink standIn = gQzLinks().monitor;
        gsbInstallQzLinks();
        QzMonitorLink &monitor = gQzLinks().monitor;
        monitor = standIn;
        monitor.msbAddEventLog = [this](const QString &text, int category, bool, bool popup, bool, bool) {
            monitorCalls.push_back({QStringLiteral("event"), text, category, popup});
        };
        monitor.msbReadSetting = [this](bool) { monitorCalls.push_back({QStringLiteral("readSetting"), {}}); };
        monitor.msbEventErrRetry = [this](const QString &text, bool popup) {
            monitorCalls.push_back({QStringLiteral("error"), text, 0, popup});
        };
        monitor.rebindIfPortChanged = [this](quint16 port) { reboundTo = port; };

        addAdapterCommands(unit);
        ASSERT_TRUE(unit.listen());
        unit.state().setSchedule(QByteArray(1024, 'S'));
        unit.adapters().setImage(registrationImage());
        QzProgramState &state = gQz();
        state.gbUnitIp = {127, 0, 0, 1};
        state.glUnitPort = unit.port();
        ASSERT_TRUE(gfnfSetNetworkSetting(1, 1)); // the start reads the unit's address from the store
        ASSERT_TRUE(fnfMakeWorkDatabase());

        qz::frmNetLog *hub = qz::frmNetLog::load();
        hub->timing = {20, 10, 20};
        hub->tcpSock->setFrameGap(5);
        hub->tmrConnKeep->setInterval(50);
    }
    void TearDown() override
    {
        frmSetOption::unload();
        qz::frmNetLog::unload();
        frmDlgConnecting::unload();
        QzStartFixture::TearDown();
    }

    // An image with adapters 1 and 7.
    static QByteArray registrationImage()
    {
        QzRegistrationValues values;
        values.glRegUnitPort = 56000;
        values.gsRegDataName = QStringLiteral("TEST");
        QzAdapterRow first;
        first.fldNum = 1;
        first.ip = {192, 168, 0, 11};
        first.fldComment = QStringLiteral("職員室");
        QzAdapterRow seventh;
        seventh.fldNum = 7;
        seventh.ip = {192, 168, 0, 17};
        QByteArray file = qzEncodeRegistrationFile(values, {first, seventh}, QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
        file.replace(0, 12, "QVR-X740QZRG");
        return file;
    }

    // The network on, the unit registered at the fake unit's address, no monitoring: what a
    // test of a screen's own transfer starts from.
    static void useRegisteredUnitWithoutMonitor()
    {
        QzProgramState &qz = gQz();
        qz.gfNetworkUse = true;
        qz.gfMonitorUse = false;
        qz.gbRegUnitIp = qz.gbUnitIp;
        qz.glRegUnitPort = 56010;
    }

public:
    // One adapter in tblSettingQZ, as the list editor stores it: a list it can transfer.
    static void storeOneAdapter()
    {
        Database work(gfnsWorkDatabasePath());
        QzAdapterRow row;
        row.fldNum = 1;
        row.ip = {10, 0, 0, 1};
        row.subnet = {255, 255, 255, 0};
        row.fldRemoteCh1 = 1;
        qzStoreAdapter(work, row);
    }

protected:
    QList<quint8> clientCommands() { return unit.recorder().commands(FakeUnitFrame::From::Client); }
    QList<FakeUnitFrame> clientFrames(quint8 command)
    {
        return unit.recorder().framesOf(FakeUnitFrame::From::Client, command);
    }
    int monitorTableRows()
    {
        Database work(programFile(QStringLiteral("QZTemp.dat")));
        return work.scalar(QStringLiteral("SELECT COUNT(*) FROM tblMonitorQZ")).toInt();
    }
    // A UDP port nothing listens on now: the monitor of a test binds it, apart from tests that
    // run beside it.
    // A UDP port free now, as the monitor binds it (all addresses, not shared). Each process
    // takes its ports from a block of its own, by its id: a port the system hands out at random
    // may be handed to a run beside this one between the probe and the program's bind, which
    // then finds it taken.
    static quint16 freeUdpPort()
    {
        constexpr int kFirst = 20000, kBlocks = 1500, kBlockSize = 8;
        static int next = 0;
        const int block = int(QCoreApplication::applicationPid() % kBlocks);
        for (int tries = 0; tries < kBlocks * kBlockSize; ++tries) {
            const auto port = quint16(kFirst + (block * kBlockSize + next++) % (kBlocks * kBlockSize));
            QUdpSocket probe;
            if (probe.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress))
                return port;
        }
        return 0;
    }
    static bool hubLoaded() { return qz::frmNetLog::loaded() && qz::frmNetLog::loaded()->isLoaded(); }
    bool hasMonitorCall(const QString &what, const QString &text = {}) const
    {
        for (const MonitorCall &call : monitorCalls)
            if (call.what == what && (text.isEmpty() || call.text == text))
                return true;
        return false;
    }

    FakeUnit unit;
    std::vector<MonitorCall> monitorCalls;
    quint16 reboundTo = 0;
};
