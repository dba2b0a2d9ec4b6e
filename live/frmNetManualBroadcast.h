#pragma once
// Manual broadcast on the unit: one of ten stored presets is started with the main window's
// "放送開始", what the unit plays is stopped with its "放送中止", and the presets are edited in
// an entry panel that the toggle "放送パターンの設定" opens. The screen holds a session of its
// own (connect mode 16) while it is open; the names and the sounds it offers are the unit's.

#include "core/SingleInstance.h"
#include "core/WaitCursor.h"

#include <QList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

class NetworkToolbar;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QVRTcpipSocket;
class SpreadGrid;
struct ManualPattern;

class frmNetManualBroadcast : public QWidget, public SingleInstance<frmNetManualBroadcast> {
    Q_OBJECT
public:
    frmNetManualBroadcast();

    // The main menu's opener.
    static frmNetManualBroadcast *openFromMenu();
    void Form_Load();

    QGroupBox *fraList;
    SpreadGrid *sstSetting;
    QPushButton *chkSetting;
    QPushButton *chkNetLog;
    QPushButton *cmdReload, *cmdBack, *cmdHelp;
    NetworkToolbar *netTool;
    QGroupBox *fraInput;
    std::array<QLabel *, 2> lblChime{};
    std::array<QLineEdit *, 2> txtChime{};       // 0 start, 1 end
    std::array<QPushButton *, 2> cmdShowChime{};
    std::array<QLabel *, 3> lblCh{};
    QLabel *lblMessage, *lblRepeat, *lblKai;
    QLineEdit *txtMessage, *txtMsgRepeat;
    QPushButton *cmdShowMessage;
    QSpinBox *updMsgRepeat;
    QPushButton *cmdDeleteBroadcast, *cmdSetBroadcast;
    QFrame *fraInputChime, *fraInputMessage;
    SpreadGrid *sstChime, *sstMessage;

    QVRTcpipSocket *tcpSock = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData);
    void netTool_NetToolClickStart();
    void netTool_NetToolClickCancel();
    void netTool_NetToolClickReload();
    void cmdBack_Click();
    void cmdSetBroadcast_Click();
    void cmdDeleteBroadcast_Click();
    void chkSetting_Click();
    void sstSetting_Choose();
    void txtMessage_Change();
    void cmdShowChime_Click(int index);
    void cmdShowMessage_Click();

private:
    void buildControls();
    void buildEntryPanel();
    void buildPickers();
    void placeDebugColumns();
    ManualPattern enteredPattern() const;
    void sbSendManualBroadcast(bool fStop);
    void sbEnableBroadcastControls(bool fEnabled, bool fReady);
    void sbSetReady();
    bool sbLoadLists();
    void sbShowPatternRow(int iRow, const ManualPattern &pattern);
    void sbHidePicker(QFrame *picker);
    QWidget *nextOnEnter(QObject *from) const;

    std::uint8_t mbResult = 0, mbResultDetail = 0;
    QList<bool> mfChimeExist = QList<bool>(32, false);
    QList<bool> mfMessageExist = QList<bool>(100, false);
    std::uint8_t miLastChime = 0;
    int mPickerChime = 0;   // the chime box the chime picker serves
    bool mfClosed = false;
    std::optional<WaitCursor> mBusy;   // while the screen waits for the unit
};
