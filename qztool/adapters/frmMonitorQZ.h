#pragma once
// The status monitor "状態監視": 50 adapter tiles, the list of monitoring events (newest on
// top), the alarm and the pop-up, and the watchdog that notices when the unit's status
// datagrams stop. It owns the UDP side of the status protocol (QzMonitorReceiver) and stays
// loaded and hidden while monitoring runs; the tray menu and its own pop-ups show it.

#include "core/SingleInstance.h"
#include "qztool/adapters/QzMonitorReceiver.h"
#include "qztool/shell/QzSessionOwner.h"

#include <QPixmap>
#include <QWidget>
#include <array>
#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

class frmMonitorQZ : public QWidget, public SingleInstance<frmMonitorQZ>, public QzMonitorHost, public QzSessionOwner {
    Q_OBJECT
public:
    static constexpr int AdapterCount = 50;
    static constexpr int MaxListLines = 32000;

    struct Timing {
        int secondMs = 1000; // one second of the watchdog interval
    };

    frmMonitorQZ();
    ~frmMonitorQZ() override;

    // Loads the monitor hidden (its socket bound, its watchdog running) unless it is loaded.
    static frmMonitorQZ *loadHidden();
    // Unloads a loaded monitor (the display mode is stored).
    static void unloadMonitor();
    bool formLoaded() const { return mfFormLoaded; }

    void msbReadSetting(bool fReadStatus);
    void msbPicBackColorInit(bool fFullInit);
    void msbAddEventLog(const QString &sListData, int iState, bool fAlarm, bool fPopup, bool fListAdd, bool fLogOut);
    void msbEventErrRetry(const QString &sErrMsg, bool fPopup);
    // The watchdog runs (registered, datagrams awaited) or stops.
    void runWatchdog(bool on);
    // A registration names this monitor port: rebinds when it differs from the bound one.
    void rebindIfPortChanged(quint16 port);

    QzMonitorReceiver &receiver() { return *m_receiver; }
    int startAdapter() const { return miStartAdapter; }

    QWidget *sessionForm() override { return this; }
    void tcpSock_ReceiveComplete(qint32, const QByteArray &) override {}
    void tcpSock_Error(qint16, const QString &, qint32) override {}

    Timing timing;

    std::array<QFrame *, AdapterCount + 1> picQZ{};
    std::array<QLabel *, AdapterCount + 1> lblNo{};
    std::array<QLabel *, AdapterCount + 1> lblState{};
    std::array<QLabel *, AdapterCount + 1> imgState{};
    std::array<QLabel *, AdapterCount + 1> lblComment{};
    QGroupBox *fraView;
    std::array<QRadioButton *, 2> optView{};
    QLabel *lblLogCaption;
    QListWidget *lstLog;
    QPushButton *cmdAlarmStop;
    QPushButton *cmdListInit;
    QPushButton *cmdRemoteData;
    QPushButton *cmdBack;
    QLabel *lblUpdateTime;
    QLabel *lblRecvTime;
    QLabel *lblRecvCmd;
    QTimer *tmrKeepAlive;
    std::array<QPixmap, 5> ilsStateIcon; // 1 normal, 2 connection error, 3 IP duplicate, 4 start

private slots:
    void cmdAlarmStop_Click();
    void cmdListInit_Click();
    void cmdRemoteData_Click();
    void cmdBack_Click();
    void optView_Click();
    void tmrKeepAlive_Timer();

private:
    void buildControls();
    void Form_Load();
    void Form_Unload();
    void clearList();
    void returnStartTile();
    void setLamp(const QColor &colour);

    // What the status protocol asks of the window.
    bool monitorEntry() const override;
    QHostAddress unitAddress() const override;
    void msbDatagramAccepted(const QDateTime &when, const QString &commandLabel) override;
    void msbReadSetting() override { msbReadSetting(false); }
    void msbSetTile(int adapter, std::uint8_t state) override;
    void msbAdapterEvent(int adapter, std::uint8_t state, std::uint8_t param1, std::uint8_t param2) override;
    void msbRemoteEvent(int adapter, std::uint8_t remoteNo, const QzStateChange &change) override;
    void msbMonitorCancelled(std::uint8_t reason, bool popup) override;
    void msbWriteLog(const QzMonitorEvent &event) override;
    void msbWriteDebugLog(const QString &text) override;

    std::unique_ptr<QzMonitorReceiver> m_receiver;
    std::array<QString, AdapterCount> msComment;
    std::array<QString, AdapterCount> msIpText;
    int miStartAdapter = 0;
    QString msLastErrMsg;
    bool mfFormLoaded = false;
};
