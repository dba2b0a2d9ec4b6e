#pragma once
// The option settings of the adapter tool "オプション設定": LAN use, the main unit's address
// and port, monitoring with its port, re-registration and monitor intervals, alarm and
// pop-up. It can test the connection with the entered address and port. While it is open the
// PC's monitoring registration is cancelled and re-registration stopped; closing it with
// monitoring on registers again at once.

#include "core/SingleInstance.h"
#include "qztool/shell/QzProgramState.h"
#include "qztool/shell/QzSessionOwner.h"

#include <QDialog>

class PortBox;
class IPAddressTextBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class frmSetOption : public QDialog, public SingleInstance<frmSetOption>, public QzSessionOwner {
    Q_OBJECT
public:
    frmSetOption();
    ~frmSetOption() override;

    // Opens the dialog without waiting (the menu item and the first start); an open dialog
    // comes to the front.
    static void Show();

    void sbEnableControls(bool fEnabled);
    void sbCloseDialog();

    QWidget *sessionForm() override { return this; }
    void tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData) override;
    void tcpSock_Error(qint16 Number, const QString &Description, qint32 sCode) override;
    // The unit closed the link: the hub has told the operator and hands nothing on.
    void tcpSock_Closed() override;

    QGroupBox *fraNetwork;
    QCheckBox *chkUseNetwork;
    QGroupBox *fraUnit;
    QLabel *lblIpAddress;
    IPAddressTextBox *ucIpAddress;
    QLabel *lblNetworkPort;
    QLineEdit *txtNetworkPort;
    QCheckBox *chkNetworkPort;
    QGroupBox *fraMonitor;
    QCheckBox *chkUseMonitor;
    QGroupBox *fraMonitorComm;
    QLabel *lblMonitorPort;
    QLineEdit *txtMonitorPort;
    QCheckBox *chkMonitorPort;
    QLabel *lblRetrySpan;
    QLineEdit *txtRetrySpan;
    QSpinBox *updRetrySpan;
    QLabel *lblRetryUnit;
    QLabel *lblMonitorSpan;
    QLineEdit *txtMonitorSpan;
    QSpinBox *updMonitorSpan;
    QLabel *lblMonitorSpanUnit;
    QWidget *fraAlarm; // the borderless box of the alarm and pop-up boxes
    QCheckBox *chkAlarmSound;
    QCheckBox *chkTerminalPopup;
    QPushButton *cmdConnect;
    QPushButton *cmdEntry;
    QPushButton *cmdBack;

protected:
    void reject() override {} // closed only by its buttons

private slots:
    void chkUseNetwork_Click();
    void chkNetworkPort_Click();
    void chkUseMonitor_Click();
    void chkMonitorPort_Click();
    void txtSpan_Change(QLineEdit *box, int lowest, int highest);
    void cmdConnect_Click();
    void cmdEntry_Click();
    void cmdBack_Click();

private:
    void buildControls();
    // False when the dialog does not open: its settings could not be read (the cause told;
    // a missing row ends the tool).
    bool Form_Load();
    void Form_Unload();
    void applyDependencies();
    // False when the address had to be corrected first: nothing is taken then.
    bool takeUnitFields();
    void enableAfterSession();
    void openSession(quint8 connectMode, qint32 netMode);

    // Kept from the load: what "戻る" puts back and what "登録" compares with.
    bool mfNetworkUse = false;
    IpBytes mbUnitIp{};
    std::int32_t mlUnitPort = 0;
    bool mfMonitorUse = false;
    PortBox *mNetworkPortBox = nullptr;
    PortBox *mMonitorPortBox = nullptr;
    bool mfTestFailed = false; // the running connection test met an error
};
