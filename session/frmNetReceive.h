#pragma once
// "データ読込": reads the unit's schedule, chosen chimes and messages (as WAV files) and the
// remote-broadcast history into a folder of the PC over a session of its own, and deletes
// chosen sounds or the history on the unit. The rules it applies are in mdlNetReceive and
// mdlSoundList; the session's frames reach it after the hub has seen them.

#include "core/SingleInstance.h"
#include "core/WaitCursor.h"
#include "link/AfterAcknowledgement.h"
#include "session/SoundTransfer.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class NetworkToolbar;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVRTcpipSocket;
class SoundIcon;
class SpreadGrid;
class WavePlayer;
struct ReceivedFileSize;

// What the screen needs of the open project: its file's path, and opening a schedule file
// as the project (false when the operator cancelled its save prompt; a file that cannot be
// taken throws).
struct NetReceiveProject {
    std::function<QString()> msFullFileName;
    std::function<bool(const QString &)> msbLoadFile;

    // The open project's file; empty without a way to ask.
    QString openFile() const { return msFullFileName ? msFullFileName() : QString(); }
    // A schedule file just received at `path` becomes the project: at once when it replaced
    // the open project's own file (the project in hand is then stale, and a save would put it
    // back over what was received), else when the operator says Yes to message 130. A file that
    // cannot be taken is told with the refusal text of an open, and the project stays.
    void offerReceivedSchedule(const QString &path) const;
};

class frmNetReceive : public QWidget, public SingleInstance<frmNetReceive> {
    Q_OBJECT
public:
    explicit frmNetReceive(NetReceiveProject project = {});
    ~frmNetReceive() override;

    // The main menu's button: the screen as a child window of the main window, one at a time.
    static frmNetReceive *openFromMenu(NetReceiveProject project);
    // Shows the screen and opens its session.
    void Form_Load();
    void sbEnableControls(bool fEnable, bool fKeepWindow, int iPlaying);

    QVRTcpipSocket *tcpSock = nullptr;

    QGroupBox *fraFolderSelect, *fraSchedule, *fraSendReceive, *fraRemoteLog, *fraSoundIcon;
    std::array<QGroupBox *, 2> fraSource{};
    QLineEdit *txtLocalFolder, *txtRemoteLog;
    QPushButton *cmdSaveFolder, *cmdDeleteLog, *cmdSend, *cmdReload, *cmdBack, *cmdHelp;
    QCheckBox *chkSchedule, *chkRemoteLog, *chkNetLog;
    std::array<QLabel *, 8> lblCaption{};
    QLabel *lblScheduleFile, *lblScheduleType, *lblScheduleVersion, *lblScheduleUpdate;
    QLabel *imgSchedule, *imgChime, *imgMessage, *imgRemoteLog, *lblSelCntChime, *lblSelCntMessage, *lblRemoteLog;
    std::array<SpreadGrid *, 2> sstSource{};
    std::array<QPushButton *, 2> cmdSelect{}, cmdReverse{}, cmdCancel{}, cmdPlay{}, cmdStop{}, cmdDelSound{};
    std::array<QLabel *, 2> lblSelCnt{}, lblSelTime{};
    SoundIcon *ilsSound;
    QLabel *imgExStd, *imgExHigh1, *imgExHigh2;
    std::array<QLabel *, 7> lblNote{};   // 0-2 the legend's kinds, 4-6 their formats (hidden)
    NetworkToolbar *netTool;
    QTimer *tmrSendInterval;
    WavePlayer *mmcWave;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void chooseFolder();
    QString folder() const;
    QString schedulePath() const;
    QString historyPath() const;
    void refreshPictures();

    // Lists, playback and sound deletion.
    void sstSource_Click(int i, int col, int row);
    void sbCountSelection(int i);
    void sbSelectRows(int i, int mode);
    void cmdPlay_Click(int i);
    void cmdStop_Click(int i);
    void mmcWave_Done();
    void cmdDelSound_Click(int i);

    // The screen's commands.
    void cmdSaveFolder_Click();
    void cmdDeleteLog_Click();
    void NetToolClickSend();
    void NetToolClickReload();
    void NetToolClickActMode();
    void NetToolClickCancel();
    void tmrSendInterval_Timer();
    void cmdBack_Click();

    // The engine.
    void sbFillUnitGrids(const QByteArray &frame);
    bool fnfCheckReceive(qint16 &steps);
    // Adds the marked sounds of the grid to the files the read writes; returns how many are marked.
    int fnfSoundSpace(int grid, qint32 cluster, qint16 &chunks, std::vector<ReceivedFileSize> &writes);
    void tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData);
    void onSoundChunk(const QByteArray &frame);
    void onHistoryChunk(const QByteArray &frame);
    quint8 fnbStoreSoundChunk(const QByteArray &frame, qint16 q, bool last);
    quint8 fnbStoreHistoryChunk(const QByteArray &frame, qint16 q, bool last);
    void requestHistory();
    void sbReceiveFinished(quint8 r);
    void sbDeleteFinished(quint8 r);
    void hideConnecting();
    void showConnecting();

    NetReceiveProject mProject;
    std::unique_ptr<SoundTransfer> mTransfer;
    AfterAcknowledgement mAck;   // the last sound's acknowledgement before the history request
    std::optional<WaitCursor> mBusy;   // while the screen is locked
    bool mfScheduleRight = false;
    bool mfDeleting = false;
    quint8 mbFileInfoResult = 0;
    QByteArray msFileInfoFrame;
    int mPlaying = 100;
};
