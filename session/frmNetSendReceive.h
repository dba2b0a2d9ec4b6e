#pragma once
// "設定データ転送": moves the schedule file and recorded sounds between a folder of the PC
// (left, "PC情報") and the unit (right, "QVR情報") in the direction the middle column
// chooses, and deletes chosen sounds on the unit, over a session of its own. Side 0 is the PC
// folder, side 1 the unit; the per-list buttons count 0 PC chimes, 1 unit chimes, 2 PC
// messages, 3 unit messages. The lists behave as mdlSoundList lays down, the PC folder is read
// by mdlNetSendReceive, and the upload answers are taken by UnitUploadExchange.
//
// Screen and display: frmNetSendReceive.cpp; checks and exchange: frmNetSendReceiveExchange.cpp.

#include "core/SingleInstance.h"
#include "core/WaitCursor.h"
#include "link/AfterAcknowledgement.h"
#include "session/SoundTransfer.h"
#include "session/frmNetReceive.h"

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class NetworkToolbar;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QVRTcpipSocket;
class SoundIcon;
class SpreadGrid;
class UnitUploadExchange;
class WavePlayer;

class frmNetSendReceive : public QWidget, public SingleInstance<frmNetSendReceive> {
    Q_OBJECT
public:
    // What the screen needs of the open project is what the data-read screen needs.
    explicit frmNetSendReceive(NetReceiveProject project = {});
    ~frmNetSendReceive() override;

    // The main menu's hidden item: the screen as a child window of the main window.
    static frmNetSendReceive *openFromMenu(NetReceiveProject project);
    // Shows the screen and opens its session.
    void Form_Load();
    void sbEnableControls(bool fEnable, bool fKeepForm, int iPlaying);

    QVRTcpipSocket *tcpSock = nullptr;

    std::array<QGroupBox *, 2> fraInfo{}, fraSchedule{}, fraChime{}, fraMessage{};
    std::array<QCheckBox *, 2> chkSchedule{};
    std::array<QLabel *, 16> lblCaption{};
    std::array<QLabel *, 2> lblScheduleFile{}, lblScheduleType{}, lblScheduleVersion{}, lblScheduleUpdate{};
    std::array<SpreadGrid *, 2> sstChime{}, sstMessage{};
    std::array<QPushButton *, 4> cmdSelect{}, cmdReverse{}, cmdCancel{}, cmdPlay{}, cmdStop{};
    std::array<QLabel *, 4> lblSelCnt{}, lblSelTime{};
    std::array<QPushButton *, 2> cmdDelSound{};
    QGroupBox *fraSendReceive, *fraSoundIcon, *fraFolderSelect;
    std::array<QRadioButton *, 2> optSendReceive{};
    QLabel *imgSchedule, *imgChime, *imgMessage, *lblSelCntChime, *lblSelCntMessage;
    std::array<QLabel *, 7> lblNote{};   // 0-2 the legend's kinds, 4-6 their formats (hidden)
    QLabel *imgExStd, *imgExHigh1, *imgExHigh2, *lblSoundFreeSize;
    QCheckBox *chkNetLog, *chkWaveConv;
    QLineEdit *txtLocalFolder;
    QPushButton *cmdLoadFolder, *cmdSaveFolder, *cmdSend, *cmdReload, *cmdBack, *cmdHelp;
    SoundIcon *ilsSound;
    NetworkToolbar *netTool;
    QTimer *tmrSendInterval;
    WavePlayer *mmcWave;

    // The unit's free sound memory from its last file information.
    qint32 mlUnitFreeSpace = 0;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildSide(int s);
    void buildList(int s, bool message);
    void buildMiddle();
    void chooseFolder();
    QString folder() const;
    QString schedulePath() const;
    bool sending() const;
    SpreadGrid *listOf(int button) const;

    // Direction and schedule choice.
    void optSendReceive_Click(int i);
    void sbShowDirection(int s, bool chosen);
    void chkSchedule_Click(int s);
    void refreshSummary();

    // Lists, playback and deletion.
    void sst_Click(int button, int col, int row);
    void refreshPlayButtons(int button);
    void sbCountSelection(int button, int col, int row);
    void sbSelectRows(int button, int mode);
    void showCounts(int button);
    void cmdPlay_Click(int button);
    void cmdStop_Click(int button);
    void mmcWave_Done();
    void cmdDelSound_Click(int k);

    // The screen's commands.
    void cmdLoadFolder_Click();
    void cmdSaveFolder_Click();
    void browseFolder(const QString &title, bool newFolder);
    void NetToolClickSend();
    void NetToolClickReload();
    void NetToolClickActMode();
    void NetToolClickCancel();
    void tmrSendInterval_Timer();
    void cmdBack_Click();

    // Display and checks (frmNetSendReceiveExchange.cpp).
    void sbShowLocalData();
    void sbFillLocalGrid(SpreadGrid &grid);
    void showUnitSide();
    void sbFillUnitGrids(const QByteArray &frame);
    bool fnfCheckTransfer(bool fSend, qint16 &steps);
    bool fnfFilesSendable(bool schedule);
    // Also adds the marked sounds to the files a receive writes.
    int fnfSoundSpace(const SpreadGrid &source, const SpreadGrid &target, qint32 cluster, qint64 &space, qint16 &chunks,
                      std::vector<ReceivedFileSize> &writes) const;

    // The exchange (frmNetSendReceiveExchange.cpp).
    void startReceive();
    void tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData);
    void onSoundChunk(const QByteArray &frame);
    void onKeepAlive();
    quint8 fnbStoreSoundChunk(const QByteArray &frame, qint16 q, bool last);
    void sbSendFinished(quint8 command, quint8 result);
    void sbReceiveFinished(quint8 result);

    NetReceiveProject mProject;
    std::unique_ptr<SoundTransfer> mTransfer;
    std::optional<WaitCursor> mBusy;   // while the screen is locked
    std::unique_ptr<UnitUploadExchange> mUpload;
    AfterAcknowledgement mAck;   // the last sound's acknowledgement before the switch back
    bool mfScheduleRight = false;
    quint8 mbFileInfoResult = 0;
    QByteArray msFileInfoFrame;
    // NetMode of the send, receive or deletion under way; 0 when none.
    qint32 mTransferMode = 0;
    int mPlaying = 100;
};
