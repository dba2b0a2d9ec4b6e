#pragma once
// What the session hubs of both programs share: the one link control of a session, the frame
// sender behind the hubs' send members (frame header, last frame sent, keep-alive switched
// off before each frame), the deferred-command and keep-alive timers, the disconnect button,
// and the communication log window (socket state label, keep-alive picture and interval,
// split fields, the twelve-column list and "TcpLog.log"). Each program's hub derives from it
// and adds its own session flow, answer handling and log rows.

#include "link/LanLogText.h"
#include "link/QVRTcpipSocket.h"

#include <QByteArray>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QTreeWidget;

class LanHubWindow : public QWidget {
    Q_OBJECT
public:
    ~LanHubWindow() override;

    bool isLoaded() const { return m_loaded; }

    quint8 ConnectMode = 0;
    qint32 NetMode = 0;
    bool ActModeBack = false;
    qint32 ModeStatus() const { return m_modeStatus; }
    // True while connected and no keep-alive is waiting: an exchange is under way.
    bool NetworkActive() const;

    void msbConnect();
    void msbSendCommand(quint8 bCommand);
    void msbSendResult(quint8 bCommand, quint8 bResult);
    void msbSendResultSeq(quint8 bCommand, quint8 bResult, qint16 iSeq, bool fLast);
    // The caller's frame (at least the 21-byte header) with bCommand at byte 20.
    void msbSendData(quint8 bCommand, const QByteArray &bSend);

    // The frame last handed to the link control.
    const QByteArray &lastSent() const { return mbSendData; }

    QVRTcpipSocket *tcpSock;
    QTimer *tmrConnKeep;
    QTimer *tmrSendInterval;
    int tmrSendIntervalTag = 0;
    QLabel *imgConnKeep;
    std::array<QPixmap, 2> ilsConnKeep; // 0 keep-alive running, 1 stopped
    QPushButton *cmdConnect;
    QPushButton *cmdDisconnect;
    QCheckBox *chkInitMode;
    QLabel *lblStateSock;
    QTreeWidget *lvLog;
    QSlider *sldInterval;
    QLineEdit *txtDevideSize;
    QSpinBox *updDevideSize;
    QLineEdit *txtDevideInterval;
    QSpinBox *updDevideInterval;

protected:
    explicit LanHubWindow(std::unique_ptr<const LanResultPolicy> policy);

    // The session phase as the log's last column shows it.
    virtual QString netModeWord() const = 0;

    // Load steps the hubs share: the log list's columns, the keep-alive slider, both timers
    // stopped, the split fields.
    void resetLogWindow(int deferredMs);
    void startKeepAlive(quint8 command, const QString &memo);
    void stopKeepAlive();
    // Sends the command from tmrSendInterval once its interval has passed.
    void deferCommand(quint8 command);
    void showSocketState(qint16 state);

    // The log of debug mode: a frame or error row, a memo row, a line of "TcpLog.log".
    void writeLogRow(const QString &direction, const NetLogFields &fields, const QString &detail);
    void msbLogMemoAdd(quint8 command, const QString &memo);
    void appendLogFile(const QString &line);

    bool m_loaded = false;
    qint32 m_modeStatus = 0;
    QByteArray mbSendData;
    bool mfLastChunk = false; // the chunk acknowledgement sent last ends its stream

    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void cmdConnect_Click();
    void cmdDisconnect_Click();
    void tmrSendInterval_Timer();
    void sldInterval_Change();
    void txtDevideSize_Change();
    void txtDevideInterval_Change();
    void lvLog_ColumnClick(int column);

private:
    void buildControls();
    void msbSendFrame();
    void addLogItem(const QStringList &columns, int directionColumn, int timerColumn);

    int m_sortColumn = 0;
    bool m_sortDescending = false;
};
