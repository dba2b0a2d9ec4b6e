#pragma once
// "ネットワーク接続設定": whether QVR-PC uses the LAN, and the main unit's address and port. A
// connection test runs a short session that only authenticates and disconnects. Storing or
// leaving closes the screen and the main menu re-reads the settings.

#include "core/SingleInstance.h"

#include <QByteArray>
#include <QWidget>
#include <array>
#include <cstdint>

class PortBox;
class IPAddressTextBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVRTcpipSocket;

class frmSetLanConnect : public QWidget, public SingleInstance<frmSetLanConnect> {
    Q_OBJECT
public:
    frmSetLanConnect();

    // Opens the screen as a child window of the main window, the way the main menu does.
    static frmSetLanConnect *openFromMenu();
    void Form_Load();

    QCheckBox *chkLanUse;
    QGroupBox *fraConnectInfo;
    std::array<QLabel *, 2> lblCaption{};
    IPAddressTextBox *ucIpAddress;
    QLineEdit *txtPort;
    QCheckBox *chkPortChange;
    QPushButton *cmdConnect;
    QPushButton *cmdEntry;
    QPushButton *cmdBack;
    QCheckBox *chkNetLog;

    // The link of the connection test while it runs.
    QVRTcpipSocket *tcpSock = nullptr;

public slots:
    void tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData);
    void tcpSock_Error(qint16 Number, const QString &Description, qint32 sCode);
    void tcpSock_Closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void chkLanUse_Click();
    void chkPortChange_Click();
    void cmdEntry_Click();
    void cmdBack_Click();
    void cmdConnect_Click();

private:
    void buildControls();
    bool sbSettingsFromScreen();
    void sbEnableControls(bool fEnabled);
    // After the test's last event: the session closes, the screen opens again.
    void sbEndTest();

    bool mfNetworkUse = false;
    std::array<std::uint8_t, 4> mbUnitIp{};
    std::int32_t mlUnitPort = 0;
    PortBox *mPortBox = nullptr;
};
