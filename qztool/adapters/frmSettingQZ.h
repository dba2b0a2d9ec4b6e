#pragma once
// The adapter list editor "QVR-QZ290 設定": the list of up to 50 adapters of tblSettingQZ in a
// grid (row = adapter number), the entry fields to register, overwrite or delete one adapter,
// the main unit's address and port for the adapters, and the making of the registration file
// onto a drive or its transfer to the main unit. Opened by the start-of-setting dialog, which
// has filled the tables and the registration values; while it is open the notification-area
// menu is locked. The rules live in mdlSettingQZ; the making half is frmSettingQZMake.cpp.

#include "core/MakeTarget.h"
#include "core/SingleInstance.h"
#include "core/WaitCursor.h"
#include "qztool/shell/QzSessionOwner.h"

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class IPAddressTextBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QzPortBox;
class SpreadGrid;
class UnitBuildFolder;

// The making modes (optMakeMode).
enum QzMakeMode : int { mmFile = 0, mmTransfer = 1 };

class frmSettingQZ : public QWidget, public SingleInstance<frmSettingQZ>, public QzSessionOwner {
    Q_OBJECT
public:
    frmSettingQZ();
    ~frmSettingQZ() override;

    // Loads the editor, selects the making mode and shows it (the start dialog's hand-over).
    // None when the editor could not load (its cause told).
    static frmSettingQZ *open(int makeMode);

    // The link session's events while a transfer runs (the hub's handler has run first).
    QWidget *sessionForm() override { return this; }
    void tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData) override;
    void tcpSock_Error(qint16 Number, const QString &Description, qint32 sCode) override;
    void tcpSock_Closed() override;

    std::array<SpreadGrid *, 4> sstCaption{};
    SpreadGrid *sstSetting;
    std::array<QGroupBox *, 3> fraGroup{};
    std::array<QLabel *, 11> lblCaption{};
    IPAddressTextBox *txtIpAddress;
    IPAddressTextBox *txtSubnet;
    IPAddressTextBox *txtGateway;
    std::array<QLineEdit *, 3> txtRemoteCh{};   // 1 and 2
    std::array<QSpinBox *, 3> updRemoteCh{};
    std::array<QCheckBox *, 3> chkRemoteCh{};
    QLineEdit *txtComment;
    QLineEdit *txtCommentQVR;
    QPushButton *cmdDel;
    QPushButton *cmdSet;
    IPAddressTextBox *txtX740Addr;
    QLineEdit *txtPort;
    QCheckBox *chkPortChange;
    QPushButton *cmdDetail;
    QLineEdit *txtDataName;
    std::array<QRadioButton *, 2> optMakeMode{};
    QPushButton *cmdSend;
    QComboBox *cboDrive;
    QPushButton *cmdDriveUpdate;
    QPushButton *cmdPrint;
    QPushButton *cmdBack;

    bool mfEdited = false;       // changed since loading or since a file was made or transferred
    QString msMakeFolder;        // where the registration file goes
    bool mfSendMode = false;     // transfer to the main unit
    std::array<QString, 51> msRemoteSummary;

    // Enables or disables the editor as a whole (the dependent controls recomputed).
    void sbEnableControls(bool fEnable);
    // Puts the accepted unit address and port of the detail dialog into the boxes.
    void msbSetUnitAddress();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void sstSetting_Click(int col, int row);
    void sstSetting_Release();
    void txtRemoteCh_Change(int n);
    void chkRemoteCh_Click(int n);
    void txtComment_Change();
    void chkPortChange_Click();
    void cmdSet_Click();
    void cmdDel_Click();
    void cmdBack_Click();
    void cmdDetail_Click();
    void cmdPrint_Click();
    void optMakeMode_Click(int n);
    void cmdDriveUpdate_Click();
    void cmdSend_Click();

private:
    bool Form_Load();
    void Form_Unload();
    void buildList();
    void buildEntry();
    void buildMaking();
    void sbLoadList();
    void writeListRow(int row, const QStringList &texts);
    void sbSetRemoteCh(int n, const QString &cell);
    QWidget *nextOnEnter(QWidget *from) const;
    void sbMake();
    // Where the file goes: the stick's or the picked folder, or the transfer's own folder after
    // the operator agreed to the transfer; a stop throws InternalCancel.
    MakeTarget decideTarget();
    void sbMakeFailed();
    void sbFinishFileMode(bool removable, const QString &root);
    void sbStartTransfer();
    // The transfer's session is over, whichever way: its folder goes, the editor is usable.
    void sbTransferEnded();
    void sbUnloadEditor();

    QzPortBox *mPortRule = nullptr;
    bool mfUnloaded = false;
    std::optional<WaitCursor> mBusy;   // while the screen is locked
    std::unique_ptr<UnitBuildFolder> mTransferFolder; // the file's folder while a transfer runs
};
