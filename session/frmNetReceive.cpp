/*
 * Reads the schedule, the chosen sounds and the remote broadcast history from the unit into a
 * folder on the PC, and also deletes sounds or the history on the unit. Form_Load locks the screen
 * and opens the session; the unit's file information then fills the labels and lists, and the
 * keep-alive answer that follows unlocks it. NetToolClickSend checks the request and starts a
 * read, after which each answer arrives in tcpSock_ReceiveComplete and triggers the next request.
 * The hub's NetMode tells which exchange is running, and mTransfer holds the sound list with the
 * position in it. A read ends in sbReceiveFinished and a sound deletion in sbDeleteFinished.
 */
#include "session/frmNetReceive.h"

#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/ScreenKit.h"
#include "core/ScreenLifetime.h"
#include "core/SoundIcon.h"
#include "core/TransferPictures.h"
#include "core/frmDlgConnecting.h"
#include "core/frmDlgProgress.h"
#include "core/frmMsgBox.h"
#include "core/mdlDrive.h"
#include "core/mdlFile.h"
#include "core/mdlFolderBrowse.h"
#include "core/mdlInput.h"
#include "core/mdlMsg.h"
#include "core/mdlOption.h"
#include "devicedata/mdlSoundGrid.h"
#include "link/LanFrame.h"
#include "link/QVRTcpipSocket.h"
#include "platform/DriveTable.h"
#include "platform/FileNames.h"
#include "platform/SpreadGrid.h"
#include "platform/WavePlayer.h"
#include "session/NetStatusStrip.h"
#include "session/NetworkToolbar.h"
#include "session/TransferProgress.h"
#include "session/frmNetLog.h"
#include "session/mdlNetReceive.h"
#include "session/mdlNetwork.h"
#include "session/mdlTransferScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace LanCommand;
using namespace LanResult;

namespace {

// With the offset below, rows 1 to 15 stand for the ids 16 to 30.
constexpr int kChimeRows = 15;
constexpr int kMessageRows = 99;
constexpr int kChimeOffset = 15;           // chime row r is chime r + 15
// Lies outside the group indexes 0 (chimes) and 1 (messages), so that sbEnableControls, which
// skips the playing group, skips neither when it gets this value.
constexpr int kNone = 100;                 // no list playing
constexpr int kHistoryDelayMs = 100;       // after the last sound, before 0x31

// One key for both directions: chooseFolder reads the folder under it and closeEvent stores it.
const QString &folderOption()
{
    static const QString item = QStringLiteral("装置用データ作成先");
    return item;
}

// The working files of a transfer (network.tmp, TempNET.dat) lie in the program's own folder, not
// in the folder the user picked.
QString programFile(const char *name) { return QDir(gState().gsAppPath).filePath(QLatin1String(name)); }

QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setToolTip(tip);
    return b;
}

// Can be null, so code that may run without a hub tests the result first.
frmNetLog *hub() { return frmNetLog::loaded(); }

void setNetMode(qint32 mode)
{
    if (frmNetLog *h = hub())
        h->NetMode = mode;
}

// Without a hub the mode reads as nmNone, so a late answer takes neither the reload branch nor the
// mode change branch of the receive handler.
qint32 netMode() { return hub() ? hub()->NetMode : NetModeCode::nmNone; }

} // namespace

// Hands the schedule just read to the project through msbLoadFile; a project without that callback
// is left alone. If the file written is the open project's own file it is loaded without asking,
// otherwise question 130 must be answered with yes.
void NetReceiveProject::offerReceivedSchedule(const QString &path) const
{
    if (!msbLoadFile)
        return;
    // The file is on the PC by now: the clerk's yes takes it whatever the link does meanwhile.
    const bool ownFile = QFileInfo(path) == QFileInfo(openFile());
    runConfirmedStore([ownFile] { return ownFile || gfniShowMsg(130) == mbrYes; }, [this, &path] {
        try {
            return msbLoadFile(path);
        } catch (const ScreenUnloaded &) {
            // Must be passed on ahead of the catch-all below, which would otherwise report it to
            // the user as a file that cannot be recognised.
            throw;
        } catch (...) {
            // The working project stays as it was; the read itself went well and ends as usual.
            frmMsgBox::ShowModeless(gfnsUnrecognisedFileText(path), mbiCritical, mbbOk, mbdFirst);
            return false;
        }
    });
}

// The controls must exist before mTransfer is made, because it is given pointers to the two grids
// and the count labels. The folder goes in as a function, so a folder chosen later is used without
// telling mTransfer.
frmNetReceive::frmNetReceive(NetReceiveProject project)
    : mProject(std::move(project))
{
    setObjectName(QStringLiteral("frmNetReceive"));
    setWindowTitle(QStringLiteral("データ読込"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    setFormSize(this, 11625, 7245);
    mTransfer = std::make_unique<SoundTransfer>(
        SoundTransfer::Lists{{sstSource[0], nullptr}, {sstSource[1], nullptr}, lblSelCntChime, lblSelCntMessage},
        kChimeOffset, [this] { return folder(); });
}

frmNetReceive::~frmNetReceive() = default;

// Makes the controls, lays them out and connects them. The two sound lists come from one loop, and
// its index (0 chimes, 1 messages) is bound into each button's handler, so one set of methods
// serves both lists.
void frmNetReceive::buildControls()
{
    QFont bold = font();
    bold.setBold(true);

    fraFolderSelect = named(new QGroupBox(QStringLiteral("保存先"), this), "fraFolderSelect");
    fraFolderSelect->setFont(bold);
    txtLocalFolder = named(new QLineEdit(fraFolderSelect), "txtLocalFolder");
    txtLocalFolder->setReadOnly(true);
    txtLocalFolder->setFont(font());
    // The path can be longer than the field, so the tooltip repeats it in full.
    connect(txtLocalFolder, &QLineEdit::textChanged, txtLocalFolder, &QLineEdit::setToolTip);
    cmdSaveFolder = button(fraFolderSelect, QStringLiteral("cmdSaveFolder"), QStringLiteral("…"),
                           QStringLiteral("読み込むファイルの保存先を選択します。"));
    auto *folderRow = new QHBoxLayout(fraFolderSelect);
    folderRow->addWidget(txtLocalFolder, 1);
    folderRow->addWidget(cmdSaveFolder);

    fraSchedule = named(new QGroupBox(QStringLiteral("スケジュール"), this), "fraSchedule");
    chkSchedule = named(new QCheckBox(QStringLiteral("スケジュール"), fraSchedule), "chkSchedule");
    chkSchedule->setFont(bold);
    chkSchedule->setToolTip(QStringLiteral("スケジュールデータを読み込む場合はチェックを入れます。"));
    auto *scheduleGrid = new QGridLayout(fraSchedule);
    scheduleGrid->addWidget(chkSchedule, 0, 0, 1, 3);
    const QStringList captions{QStringLiteral("スケジュール名"), QStringLiteral("種別"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ"),
                               QStringLiteral("更新日時")};
    // Addresses of the label members: the loop creates each label and stores it in its member
    // through them. lblCaption 0 to 3 are the captions and 4 to 7 the colons, so row 1 uses
    // captions 1 and 5.
    std::array<QLabel **, 4> values{&lblScheduleFile, &lblScheduleType, &lblScheduleVersion, &lblScheduleUpdate};
    const std::array<const char *, 4> valueNames{"lblScheduleFile", "lblScheduleType", "lblScheduleVersion", "lblScheduleUpdate"};
    for (int i = 0; i < 4; ++i) {
        lblCaption[size_t(i)] = named(new QLabel(captions.at(i), fraSchedule), indexedName("lblCaption", i));
        lblCaption[size_t(i + 4)] = named(new QLabel(QStringLiteral("："), fraSchedule), indexedName("lblCaption", i + 4));
        *values[size_t(i)] = named(new QLabel(fraSchedule), valueNames[size_t(i)]);
        scheduleGrid->addWidget(lblCaption[size_t(i)], i + 1, 0);
        scheduleGrid->addWidget(lblCaption[size_t(i + 4)], i + 1, 1);
        scheduleGrid->addWidget(*values[size_t(i)], i + 1, 2);
    }
    lblScheduleFile->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
    scheduleGrid->setColumnStretch(2, 1);
    scheduleGrid->setVerticalSpacing(2);

    fraSoundIcon = named(new QGroupBox(QStringLiteral("音質"), this), "fraSoundIcon");
    ilsSound = named(new SoundIcon(fraSoundIcon), "ilsSound");
    const SoundLegend legend = gfnBuildSoundLegend(*fraSoundIcon, *ilsSound);
    imgExStd = legend.pictures[0];
    imgExHigh1 = legend.pictures[1];
    imgExHigh2 = legend.pictures[2];
    lblNote = legend.lblNote;
    fraSoundIcon->hide();   // never seen here: it holds the icons the lists draw

    // The history box stands beside the schedule box, above the lists: made before them so that
    // Tab reaches it in reading order.
    fraRemoteLog = named(new QGroupBox(QStringLiteral("保存先"), this), "fraRemoteLog");
    chkRemoteLog = named(new QCheckBox(QStringLiteral("リモート放送履歴"), fraRemoteLog), "chkRemoteLog");
    chkRemoteLog->setFont(bold);
    chkRemoteLog->setToolTip(QStringLiteral("リモート放送履歴を読み込む場合はチェックを入れます。"));
    lblRemoteLog = named(new QLabel(QStringLiteral("ファイル名"), fraRemoteLog), "lblRemoteLog");
    txtRemoteLog = named(new QLineEdit(fraRemoteLog), "txtRemoteLog");
    txtRemoteLog->setMaxLength(255);
    txtRemoteLog->setToolTip(QStringLiteral("リモート放送履歴のファイル名を入力してください。"));
    cmdDeleteLog = button(fraRemoteLog, QStringLiteral("cmdDeleteLog"), QStringLiteral("ログ消去"),
                          QStringLiteral("リモート放送履歴を本体から消去します。"));
    auto *history = new QGridLayout(fraRemoteLog);
    history->addWidget(chkRemoteLog, 0, 0, 1, 3);
    history->addWidget(lblRemoteLog, 1, 0);
    history->addWidget(txtRemoteLog, 1, 1);
    history->addWidget(cmdDeleteLog, 1, 2);

    const std::array<QString, 2> kinds{QStringLiteral("チャイム"), QStringLiteral("メッセージ")};
    const std::array<int, 2> rows{kChimeRows, kMessageRows};
    const bool debug = gState().gfDebugMode;
    auto *lists = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        const size_t k = size_t(i);
        fraSource[k] = named(new QGroupBox(kinds[k], this), indexedName("fraSource", i));
        fraSource[k]->setFont(bold);
        sstSource[k] = named(new SpreadGrid(fraSource[k]), indexedName("sstSource", i));
        sstSource[k]->setFont(font());
        gsbSetupSoundList(*sstSource[k], rows[k], *ilsSound, debug);
        sstSource[k]->setToolTip(i == 0 ? QStringLiteral("読み込むチャイムのチャンネル番号を選択してください。")
                                        : QStringLiteral("読み込むメッセージのチャンネル番号を選択してください。"));
        // Key releases on the list are handled in eventFilter, which tells the two lists apart by
        // the watched object.
        sstSource[k]->installEventFilter(this);
        cmdSelect[k] = button(fraSource[k], indexedName("cmdSelect", i), QStringLiteral("全選択"),
                              QStringLiteral("音源のある%1を全て選択します。").arg(kinds[k]));
        cmdReverse[k] = button(fraSource[k], indexedName("cmdReverse", i), QStringLiteral("選択反転"),
                               QStringLiteral("%1の選択を反転します。").arg(kinds[k]));
        cmdCancel[k] = button(fraSource[k], indexedName("cmdCancel", i), QStringLiteral("全解除"),
                              QStringLiteral("%1の選択を解除します。").arg(kinds[k]));
        cmdPlay[k] = button(fraSource[k], indexedName("cmdPlay", i), QStringLiteral("▶"),
                            QStringLiteral("読み込んだ音源を再生します。"));
        cmdStop[k] = button(fraSource[k], indexedName("cmdStop", i), QStringLiteral("■"),
                            QStringLiteral("音源の再生を停止します。"));
        cmdDelSound[k] = button(fraSource[k], indexedName("cmdDelSound", i), QStringLiteral("削除"),
                                QStringLiteral("選択された%1の音源を本体から削除します。").arg(kinds[k]));
        lblSelCnt[k] = named(new QLabel(QStringLiteral("0"), fraSource[k]), indexedName("lblSelCnt", i));
        lblSelTime[k] = named(new QLabel(QStringLiteral("0"), fraSource[k]), indexedName("lblSelTime", i));
        // Hidden outside debug mode but still kept up to date: sbEnableControls reads the number
        // back out of lblSelCnt to decide whether the delete button may be used.
        lblSelCnt[k]->setVisible(debug);
        lblSelTime[k]->setVisible(debug);
        for (QWidget *w : std::initializer_list<QWidget *>{cmdSelect[k], cmdReverse[k], cmdCancel[k], cmdPlay[k], cmdStop[k], cmdDelSound[k]})
            w->setFont(font());
        for (QPushButton *b : {cmdSelect[k], cmdReverse[k], cmdCancel[k], cmdDelSound[k]})
            b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 8);
        cmdPlay[k]->setFixedWidth(28);
        cmdStop[k]->setFixedWidth(28);
        auto *grid = new QGridLayout(fraSource[k]);
        grid->setHorizontalSpacing(2);
        grid->addWidget(sstSource[k], 0, 0, 1, 8);
        grid->addWidget(cmdSelect[k], 1, 0);
        grid->addWidget(cmdReverse[k], 1, 1);
        grid->addWidget(cmdCancel[k], 1, 2);
        grid->addWidget(lblSelCnt[k], 1, 3);
        grid->addWidget(lblSelTime[k], 1, 4);
        grid->addWidget(cmdPlay[k], 1, 5);
        grid->addWidget(cmdStop[k], 1, 6);
        grid->addWidget(cmdDelSound[k], 1, 7);
        lists->addWidget(fraSource[k]);

        // The grid reports cells from 0 while the handlers count from 1, so a click on its cell
        // (0, 0) arrives as column 1, row 1.
        connectGuarded(sstSource[k], &SpreadGrid::cellClicked, this,
                       [this, i](int row, int col) { sstSource_Click(i, col + 1, row + 1); });
        connectGuarded(cmdSelect[k], &QPushButton::clicked, this, [this, i] { sbSelectRows(i, ssAll); });
        connectGuarded(cmdCancel[k], &QPushButton::clicked, this, [this, i] { sbSelectRows(i, ssNone); });
        connectGuarded(cmdReverse[k], &QPushButton::clicked, this, [this, i] { sbSelectRows(i, ssReverse); });
        connectGuarded(cmdPlay[k], &QPushButton::clicked, this, [this, i] { cmdPlay_Click(i); });
        connectGuarded(cmdStop[k], &QPushButton::clicked, this, [this, i] { cmdStop_Click(i); });
        connectGuarded(cmdDelSound[k], &QPushButton::clicked, this, [this, i] { cmdDelSound_Click(i); });
    }

    fraSendReceive = named(new QGroupBox(QStringLiteral("読込内容"), this), "fraSendReceive");
    QFont big = font();
    big.setPointSize(12);
    fraSendReceive->setFont(big);
    imgSchedule = named(new QLabel(fraSendReceive), "imgSchedule");
    imgChime = named(new QLabel(fraSendReceive), "imgChime");
    imgMessage = named(new QLabel(fraSendReceive), "imgMessage");
    imgRemoteLog = named(new QLabel(fraSendReceive), "imgRemoteLog");
    lblSelCntChime = named(new QLabel(QStringLiteral("0"), fraSendReceive), "lblSelCntChime");
    lblSelCntMessage = named(new QLabel(QStringLiteral("0"), fraSendReceive), "lblSelCntMessage");
    auto *summary = new QGridLayout(fraSendReceive);
    summary->addWidget(imgSchedule, 0, 0);
    summary->addWidget(imgChime, 1, 0);
    summary->addWidget(lblSelCntChime, 1, 1);
    summary->addWidget(imgMessage, 2, 0);
    summary->addWidget(lblSelCntMessage, 2, 1);
    summary->addWidget(imgRemoteLog, 3, 0);

    chkNetLog = named(new QCheckBox(QStringLiteral("通信ログ表示"), this), "chkNetLog");
    cmdSend = button(this, QStringLiteral("cmdSend"), QStringLiteral("読込"), QStringLiteral("QVR-X740から設定内容を読み込みます。"));
    cmdReload = button(this, QStringLiteral("cmdReload"), QStringLiteral("再読込"), QStringLiteral("QVR-X740から登録内容を再取得します。"));
    cmdReload->hide();
    cmdBack = button(this, QStringLiteral("cmdBack"), QStringLiteral("戻る"), QStringLiteral("メニュー画面に戻ります。"));
    cmdHelp = button(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ"), QStringLiteral("電子ファイル(PDF)の取扱説明書を表示します。"));
    cmdHelp->hide();
    netTool = named(new NetworkToolbar(this), "netTool");

    tmrSendInterval = named(new QTimer(this), "tmrSendInterval");
    // The pause before the next sound is requested. It is single shot, so each sound starts it
    // anew. A coarse Qt timer may be off by 5 percent, which here could cut 10 ms from the 200,
    // hence the precise type below.
    tmrSendInterval->setInterval(200);
    tmrSendInterval->setSingleShot(true);
    tmrSendInterval->setTimerType(Qt::PreciseTimer);   // the unit needs the whole pause
    mmcWave = named(WavePlayer::create(this), "mmcWave");

    auto *top = new QHBoxLayout;
    top->addWidget(fraFolderSelect, 1);
    auto *middle = new QHBoxLayout;
    middle->addWidget(fraSchedule, 1);
    middle->addWidget(fraRemoteLog, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(fraSendReceive, 1);
    side->addWidget(chkNetLog);
    side->addWidget(cmdSend);
    side->addWidget(cmdBack);
    auto *left = new QVBoxLayout;
    left->addLayout(top);
    left->addLayout(middle);
    left->addLayout(lists, 1);
    auto *all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(side);

    connectGuarded(chkSchedule, &QCheckBox::toggled, this, &frmNetReceive::refreshPictures);
    connectGuarded(chkRemoteLog, &QCheckBox::toggled, this, &frmNetReceive::refreshPictures);
    connectGuarded(cmdSaveFolder, &QPushButton::clicked, this, &frmNetReceive::cmdSaveFolder_Click);
    connectGuarded(cmdDeleteLog, &QPushButton::clicked, this, &frmNetReceive::cmdDeleteLog_Click);
    // The click goes to the toolbar and not to this form. The form's part begins when the toolbar
    // raises NetToolClickSend, so the form has one entry for the command; the reload button works
    // the same way.
    connectGuarded(cmdSend, &QPushButton::clicked, netTool, &NetworkToolbar::cmdSend_Click);
    connectGuarded(cmdReload, &QPushButton::clicked, netTool, &NetworkToolbar::cmdReload_Click);
    connectGuarded(cmdBack, &QPushButton::clicked, this, &frmNetReceive::cmdBack_Click);
    connectGuarded(chkNetLog, &QCheckBox::toggled, this, [this] { gsbNetLogShow(this); });
    connectGuarded(netTool, &NetworkToolbar::NetToolClickSend, this, &frmNetReceive::NetToolClickSend);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickReload, this, &frmNetReceive::NetToolClickReload);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickActMode, this, &frmNetReceive::NetToolClickActMode);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickCancel, this, &frmNetReceive::NetToolClickCancel);
    connectGuarded(tmrSendInterval, &QTimer::timeout, this, &frmNetReceive::tmrSendInterval_Timer);
    // Ends playback once the position has reached the length. The test of mPlaying comes first
    // because a status report can still arrive after playback was stopped.
    connectGuarded(mmcWave, &WavePlayer::statusUpdate, this, [this] {
        if (mPlaying != kNone && mmcWave->position() >= mmcWave->length())
            cmdStop_Click(mPlaying);
    });
    connectGuarded(mmcWave, &WavePlayer::done, this, &frmNetReceive::mmcWave_Done);
}

// Only one such screen exists at a time. If it is already open it is returned as it is, and the
// project passed in is not used.
frmNetReceive *frmNetReceive::openFromMenu(NetReceiveProject project)
{
    if (frmNetReceive *open = loaded())
        return open;
    frmNetReceive *form = load(std::move(project));
    showChildWindow(form);
    form->Form_Load();
    return form;
}

// The screen is locked and the connecting dialog shown before the session is opened, since the
// unlocking is left to the keep-alive answer that follows the file information. If no socket comes
// back, no link signals are connected.
void frmNetReceive::Form_Load()
{
    centreScreen(this);
    chooseFolder();
    mfScheduleRight = gfnfScheduleRight();
    tmrSendInterval->stop();
    txtRemoteLog->setText(QStringLiteral("REMOTE.csv"));
    // A text in the header column marks a sound as received while this screen is open. Starting
    // with empty ones keeps play and stop disabled until fnbStoreSoundChunk has written an id
    // there.
    for (SpreadGrid *grid : sstSource)
        for (int row = 1; row <= grid->MaxRows(); ++row)
            grid->SetText(SoundListCol::Header, row, QString());
    refreshPictures();
    sbEnableControls(false, false, kNone);
    showConnecting();
    tcpSock = gsbNetSessionOpen(this, ConnectModeCode::cmReadWrite);
    if (tcpSock) {
        connectGuarded(tcpSock, &QVRTcpipSocket::ReceiveComplete, this, &frmNetReceive::tcpSock_ReceiveComplete);
        // mAck is told of every frame that has gone out, which is what lets afterLastSent hold
        // back a step until the last acknowledgement has left.
        connectGuarded(tcpSock, &QVRTcpipSocket::SendComplete, this,
                       [this](const QByteArray &frame) { mAck.frameSent(frame); });
    }
}

void frmNetReceive::chooseFolder()
{
    // A stored folder counts only while it exists on one of the machine's drives.
    QString path;
    if (!gfnfGetOption(folderOption(), path) || !gfnfFolderExists(path) || !DriveTable::driveOf(path))
        path.clear();
    if (path.isEmpty())
        path = gfnsDocumentsUnitFolder();
    txtLocalFolder->setText(path);
}

// The text field is the one place where the folder is kept. The paths below are built from it at
// each call, so a change of folder or of history name takes effect at once.
QString frmNetReceive::folder() const { return txtLocalFolder->text(); }
QString frmNetReceive::schedulePath() const { return FileNames::inFolder(folder(), QStringLiteral("SCHEDULE.DAT")); }
QString frmNetReceive::historyPath() const { return FileNames::inFolder(folder(), txtRemoteLog->text()); }

void frmNetReceive::refreshPictures()
{
    showTransferPicture(imgSchedule, TransferPicture::Schedule, chkSchedule->isChecked());
    showTransferPicture(imgRemoteLog, TransferPicture::History, chkRemoteLog->isChecked());
    showCountPicture(imgChime, lblSelCntChime, TransferPicture::Chimes);
    showCountPicture(imgMessage, lblSelCntMessage, TransferPicture::Messages);
}

// Locks or unlocks the screen. Without fKeepWindow the window itself is disabled too; with it the
// window stays enabled, so that a control left alone can still be clicked. The group iPlaying
// keeps its frame, play and stop buttons as they are: while a message plays, the call (false,
// true, 1) locks the chimes fully but leaves the stop button of the messages usable.
void frmNetReceive::sbEnableControls(bool fEnable, bool fKeepWindow, int iPlaying)
{
    // A new hold on the busy cursor replaces the one before it, so two locks in a row are undone
    // by a single unlock.
    if (!fEnable)
        mBusy.emplace(Qt::BusyCursor);
    if (fKeepWindow)
        setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{fraSendReceive, fraSoundIcon, fraFolderSelect, txtLocalFolder, cmdSaveFolder,
                                                       chkSchedule, lblScheduleFile, lblScheduleType, lblScheduleVersion,
                                                       lblScheduleUpdate})
        w->setEnabled(fEnable);
    for (QLabel *label : lblCaption)
        label->setEnabled(fEnable);
    for (QLabel *label : lblNote)
        if (label)
            label->setEnabled(fEnable);
    for (int i = 0; i < 2; ++i) {
        const size_t k = size_t(i);
        if (i != iPlaying) {
            fraSource[k]->setEnabled(fEnable);
            if (fEnable) {
                // Works out play and stop again for the active row. Column 0 is not the mark
                // column, so this is no click on a mark.
                sstSource_Click(i, 0, sstSource[k]->ActiveRow());
            } else {
                cmdStop[k]->setEnabled(false);
                cmdPlay[k]->setEnabled(false);
            }
        }
        for (QWidget *w : std::initializer_list<QWidget *>{sstSource[k], cmdSelect[k], cmdReverse[k], cmdCancel[k]})
            w->setEnabled(fEnable);
        // Unlocking alone is not enough here: the button also needs at least one marked sound,
        // taken from the count label.
        cmdDelSound[k]->setEnabled(fEnable && lblSelCnt[k]->text().toInt() > 0);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{fraRemoteLog, chkRemoteLog, lblRemoteLog, txtRemoteLog, cmdDeleteLog,
                                                       cmdSend, cmdReload, cmdBack, cmdHelp})
        w->setEnabled(fEnable);
    if (!fKeepWindow)
        setEnabled(false);
    gsbNetToolbarState(objectName(), fEnable);
    if (fEnable) {
        mBusy.reset();
        gsbSetFocusSafe(chkSchedule);
    }
}

// ---- the lists ---------------------------------------------------------------------------

void frmNetReceive::sstSource_Click(int i, int col, int row)
{
    SpreadGrid &grid = *sstSource[size_t(i)];
    // A grid may have no active row, and callers pass that number on unchecked. Such a row leaves
    // marks and buttons as they are.
    if (row < 1 || row > grid.MaxRows())
        return;
    // The buttons follow the active row because that is the row cmdPlay_Click plays. Only a sound
    // received since the screen was opened has a header text.
    const bool received = !grid.GetText(SoundListCol::Header, grid.ActiveRow()).isEmpty();
    cmdPlay[size_t(i)]->setEnabled(received);
    cmdStop[size_t(i)]->setEnabled(received);
    // Asks for the opposite of the row's present mark, and counts again only when the call reports
    // a change.
    if (gfnfSetRowMark(grid, col, row, !gfnfSoundRowMarked(grid, row)))
        sbCountSelection(i);
}

// Brings the labels in line with the marks. The labels are more than display: fnfCheckReceive,
// NetToolClickSend and sbEnableControls read their numbers back, so a change of marks must end
// here. The pictures are drawn from the same labels and therefore come last.
void frmNetReceive::sbCountSelection(int i)
{
    const SoundListCount count = gfnCountMarked(*sstSource[size_t(i)]);
    lblSelCnt[size_t(i)]->setText(QString::number(count.count));
    lblSelTime[size_t(i)]->setText(QString::number(count.time));
    (i == 0 ? lblSelCntChime : lblSelCntMessage)->setText(QString::number(count.count));
    cmdDelSound[size_t(i)]->setEnabled(count.count > 0);
    refreshPictures();
}

void frmNetReceive::sbSelectRows(int i, int mode)
{
    gsbSelectRows(*sstSource[size_t(i)], mode);
    sbCountSelection(i);
}

// Keyboard counterpart of a click on a list. On release the grid has already moved its active row,
// so an arrow key refreshes play and stop for the new row, while Space toggles its mark. Keys held
// with Shift, Ctrl or Alt are left out. The event is passed on in either case, so the grid's own
// handling is kept.
bool frmNetReceive::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        for (int i = 0; i < 2; ++i) {
            if (watched != sstSource[size_t(i)])
                continue;
            auto *key = static_cast<QKeyEvent *>(event);
            if ((key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0)
                gsbRunGuarded([&] {
                    sstSource_Click(i, key->key() == Qt::Key_Space ? SoundListCol::Mark : 0, sstSource[size_t(i)]->ActiveRow());
                });
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Plays the received file of the active row. The id comes from the row: chime row 1 gives 1 + 15 =
// 16, and message rows count on from kMessageIdBase. If the file is no longer in the folder a beep
// is the only answer and nothing is locked.
void frmNetReceive::cmdPlay_Click(int i)
{
    const SpreadGrid &grid = *sstSource[size_t(i)];
    const int id = grid.ActiveRow() + (i == 0 ? kChimeOffset : kMessageIdBase);
    const QString path = mTransfer->fnsWaveFileName(id);
    if (!gfnfFileExists(path)) {
        QApplication::beep();
        return;
    }
    // The index keeps the playing group's frame and stop button usable while the rest of the
    // screen is locked; its play button is switched off separately below.
    sbEnableControls(false, true, i);
    cmdPlay[size_t(i)]->setEnabled(false);
    mPlaying = i;
    // mPlaying must be set by now: mmcWave_Done returns at once when nothing is playing, and after
    // a failed start the screen would then stay locked.
    if (!mmcWave->open(path) || !mmcWave->play())
        mmcWave_Done();
}

// The list number is not needed, since one player serves both lists. mPlaying is cleared so that a
// late report from the player finds nothing to end.
void frmNetReceive::cmdStop_Click(int)
{
    mmcWave->stop();
    mmcWave->close();
    mPlaying = kNone;
    sbEnableControls(true, true, kNone);
}

// Ends playback when the player reports it is done or when it could not start. If cmdStop_Click
// has already ended it, there is nothing left to do.
void frmNetReceive::mmcWave_Done()
{
    if (mPlaying == kNone)
        return;
    // Fetched before stop and close so that neither can change it. It is handed to showWaveFailure
    // last, when the screen is unlocked again.
    const QString why = mmcWave->errorText();
    mmcWave->stop();
    mmcWave->close();
    cmdStop[size_t(mPlaying)]->setEnabled(true);
    cmdPlay[size_t(mPlaying)]->setEnabled(true);
    mPlaying = kNone;
    sbEnableControls(true, true, kNone);
    showWaveFailure(why);
}

// Starts deleting the marked sounds on the unit, one request per sound. Byte 0 of mbSoundList is a
// filler and the ids start at index 1: three marked chimes give a size of 4, a count of 3 and an
// index running from 1 to 3. The next request is sent when the answer to the last one arrives.
void frmNetReceive::cmdDelSound_Click(int i)
{
    mTransfer->mbSoundList = QByteArray(1, '\0');
    mTransfer->miSoundIndex = 0;
    i == 0 ? mTransfer->sbAddChimeList() : mTransfer->sbAddMessageList();
    const int count = int(mTransfer->mbSoundList.size()) - 1;
    if (count == 0) {
        gfniShowMsg(79);
        return;
    }
    mTransfer->miSoundIndex = 1;
    if (gfniShowMsg(i == 0 ? 77 : 78) != mbrYes)
        return;
    gsbTransferProgressShow(mTransfer->miProgressCount, qint16(count));
    frmDlgProgress::loaded()->setWindowTitle(QStringLiteral("音声ファイル削除"));
    // Lets the keep-alive branch for nmChange tell a deletion from a read, as both show the
    // progress dialog.
    mfDeleting = true;
    setNetMode(NetModeCode::nmSoundDelete);
    sbEnableControls(false, false, kNone);
    mTransfer->sbSendSoundDelete();
}

// ---- the screen's commands -----------------------------------------------------------------

void frmNetReceive::cmdSaveFolder_Click()
{
    txtLocalFolder->setText(gfnsBrowseFolder(this, folder(), QStringLiteral("フォルダを選択してください。"), true, false));
}

void frmNetReceive::cmdDeleteLog_Click()
{
    if (frmMsgBox::ShowModeless(QStringLiteral("本体のリモート放送履歴を消去します。\r\nよろしいですか？"), mbiQuestion,
                                mbbYesNo, mbdSecond) != mbrYes)
        return;
    // The screen is not unlocked here. The unit's answer sets nmChange and sends a keep-alive, and
    // the answer to that one hides the dialog and unlocks the controls.
    setNetMode(NetModeCode::nmExecute);
    showConnecting();
    sbEnableControls(false, false, kNone);
    hub()->msbSendCommand(cmdRemoteLogDelete);
}

// Starts a read once fnfCheckReceive has agreed; until then nothing is locked or sent. The parts
// run in a fixed order: schedule, sounds, history. This method sends just the first request, and
// the later ones follow from the answers.
void frmNetReceive::NetToolClickSend()
{
    qint16 steps = 0;
    if (!fnfCheckReceive(steps))
        return;
    sbEnableControls(false, false, kNone);
    gsbTransferProgressShow(mTransfer->miProgressCount, steps);
    setNetMode(NetModeCode::nmReceive);
    mTransfer->sbMakeSoundList();
    // The schedule needs no request here: it is copied from network.tmp in the program folder to
    // SCHEDULE.DAT in the chosen folder.
    if (chkSchedule->isChecked()) {
        try {
            gsbReplaceWithCopy(programFile("network.tmp"), schedulePath());
        } catch (const QvrError &e) {
            frmMsgBox::ShowModeless(gfnsFileFailureText(e), mbiCritical, mbbOk, mbdFirst);
            // The value 0 ends the read without a further message, as the failure has just been
            // shown.
            sbReceiveFinished(0);
            return;
        }
        mTransfer->fnbProgressStep(cmdScheduleRecv, 0);
        // With neither sounds nor history chosen no answer will come from the unit, so the read
        // has to be finished here.
        if (lblSelCntChime->text().toInt() + lblSelCntMessage->text().toInt() + (chkRemoteLog->isChecked() ? 1 : 0) == 0) {
            sbReceiveFinished(resOK);
            return;
        }
    }
    // A size of 1 is the filler byte alone, that is, no sounds. When there are sounds the history
    // must wait: onSoundChunk asks for it after the last one.
    if (mTransfer->mbSoundList.size() > 1)
        mTransfer->sbSendSoundRequest(true);
    else if (chkRemoteLog->isChecked())
        hub()->msbSendCommand(cmdRemoteLogRecvRq);
}

void frmNetReceive::NetToolClickReload()
{
    showConnecting();
    sbEnableControls(false, false, kNone);
    // Removes the staging file of an earlier transfer, so that no old pieces remain when the unit
    // is read again.
    tryDeleteFile(programFile("TempNET.dat"));
    hub()->msbReload();
}

void frmNetReceive::NetToolClickActMode()
{
    showConnecting();
    sbEnableControls(false, true, kNone);
    setEnabled(false);
    gsbActModeToggle();
}

void frmNetReceive::NetToolClickCancel()
{
    showConnecting();
    sbEnableControls(false, true, kNone);
    setEnabled(false);
    hub()->msbBroadCancel();
}

void frmNetReceive::tmrSendInterval_Timer()
{
    tmrSendInterval->stop();
    mTransfer->sbSendSoundRequest(true);
}

void frmNetReceive::cmdBack_Click()
{
    if (gfnfNetFormExit(this, false))
        close();
}

// The timer is stopped first so that no sound request goes out once the session is being closed.
// The folder is stored for the next time the screen is opened, and the socket pointer is cleared
// because the session it came from is given up.
void frmNetReceive::closeEvent(QCloseEvent *event)
{
    tmrSendInterval->stop();
    gfnfSetOption(folderOption(), folder());
    gsbNetSessionClose(this, true);
    tcpSock = nullptr;
    mBusy.reset();   // now, though the deletion may wait for a handler held in a box
    QWidget::closeEvent(event);
}

void frmNetReceive::keyReleaseEvent(QKeyEvent *event)
{
    // F1 runs the hidden help button, which has nothing to show.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier)
        cmdHelp->click();
    QWidget::keyReleaseEvent(event);
}

void frmNetReceive::showConnecting() { frmDlgConnecting::load()->show(); }

void frmNetReceive::hideConnecting()
{
    // Looks for an existing dialog and does not create one just to hide it.
    if (frmDlgConnecting *dialog = frmDlgConnecting::loaded(); dialog && dialog->isVisible())
        dialog->hide();
}

// ---- the engine ------------------------------------------------------------------------------

void frmNetReceive::sbFillUnitGrids(const QByteArray &frame)
{
    // Fills both lists from one file information frame: row r shows the unit's sound with the id
    // base + r, so chime row 3 shows sound 18.
    for (int i = 0; i < 2; ++i) {
        SpreadGrid &grid = *sstSource[size_t(i)];
        int active = 0, top = 0;
        // The active row and the scroll position are kept over the refill, so a reload does not
        // move the user away from the place in the list.
        gsbSaveSoundGrid(grid, active, top);
        const int base = i == 0 ? kChimeOffset : kMessageIdBase;
        for (int row = 1; row <= grid.MaxRows(); ++row)
            gsbFillSoundRow(grid, row, gfnUnitSoundRow(frame, base + row));
        gsbRestoreSoundGrid(grid, active, top);
        // Marks made for the old contents must not carry over to the new. The call below then sets
        // play and stop for the restored active row.
        sbSelectRows(i, ssNone);
        sstSource_Click(i, 0, grid.ActiveRow());
    }
}

// Adds up what the marked rows of one list need and returns how many there are. The progress steps
// are added to chunks and the files to writes, so calls for both lists build one common total.
// Each entry pairs the size to be written with the size of the file it replaces, 0 if there is
// none.
int frmNetReceive::fnfSoundSpace(int grid, qint32 cluster, qint16 &chunks, std::vector<ReceivedFileSize> &writes)
{
    const SpreadGrid &list = *sstSource[size_t(grid)];
    const int base = grid == 0 ? kChimeOffset : kMessageIdBase;
    int marked = 0;
    for (int row = 1; row <= list.MaxRows(); ++row) {
        if (!gfnfSoundRowMarked(list, row))
            continue;
        ++marked;
        const qint64 size = list.GetText(SoundListCol::Size, row).toLongLong();
        chunks = qint16(chunks + gfniSoundSteps(size));
        const QString wave = mTransfer->fnsWaveFileName(base + row);
        writes.push_back({gfnlRoundUpUnit(qint32(size), cluster),
                          gfnfFileExists(wave) ? gfnlRoundUpUnit(gfnlFileSize(wave), cluster) : 0});
    }
    return marked;
}

// Decides whether a read may start, and returns true only after the user has said yes to the final
// question. Choices and names are checked first, then the folder and the files in it, then the
// space. The steps for the progress dialog are the sounds' chunks, 1 for the schedule and a fixed
// 4 for the history: 30 chunks with both give 35.
bool frmNetReceive::fnfCheckReceive(qint16 &steps)
{
    try {
        const qint32 cluster = gfnlClusterSize(folder());
        const int chimes = lblSelCntChime->text().toInt();
        const int messages = lblSelCntMessage->text().toInt();
        if (!chkSchedule->isChecked() && !chkRemoteLog->isChecked() && chimes == 0 && messages == 0) {
            gfniShowMsg(70);
            return false;
        }
        // In the order the receive writes them: the schedule, then the sounds as listed.
        std::vector<ReceivedFileSize> writes;
        if (chkSchedule->isChecked()) {
            // The version label is filled from file information that carries a schedule. If it is
            // empty, none has been reported and there is nothing to copy.
            if (lblScheduleVersion->text().isEmpty()) {
                gfniShowMsg(71);
                return false;
            }
            // Negative sizes are raised to 0 so that they cannot lower the space worked out below.
            writes.push_back({gfnlRoundUpUnit(qMax(0, gfnlFileSize(programFile("network.tmp"))), cluster),
                              gfnlRoundUpUnit(qMax(0, gfnlFileSize(schedulePath())), cluster)});
        }
        qint16 chunks = 0;
        for (int i = 0; i < 2; ++i) {
            if ((i == 0 ? chimes : messages) <= 0)
                continue;
            // The count label promised marked rows. If the list itself yields none, the read is
            // refused and the focus goes to that list.
            if (fnfSoundSpace(i, cluster, chunks, writes) == 0) {
                gfniShowMsg(i == 0 ? 72 : 73);
                gsbSetFocusSafe(sstSource[size_t(i)]);
                return false;
            }
        }
        if (chkRemoteLog->isChecked()) {
            QString name = txtRemoteLog->text();
            // The check takes the name by reference and may alter it. It is written back even when
            // refused, so the field shows the name that was judged and historyPath uses the same
            // one.
            const int refused = gfniCheckHistoryName(name);
            txtRemoteLog->setText(name);
            if (refused) {
                gfniShowMsg(refused);
                if (refused == 89)
                    gsbSetFocusSafe(txtRemoteLog);
                return false;
            }
        }
        steps = chunks;
        if (!gfnfMediaReady(folder(), this, true) || !gfnfFolderWriteTest(folder()))
            return false;
        bool overwrite = false, overwriteProject = false;
        if (chkSchedule->isChecked()) {
            ++steps;
            const std::optional<ScheduleTarget> target =
                gfnReceivableScheduleTarget(schedulePath(), mProject.openFile(), mfScheduleRight);
            if (!target)
                return false;
            // An empty target has already ended the check. Here None means that nothing is
            // replaced, and OpenProject that the file belongs to the project now open, which calls
            // for its own question.
            overwrite = *target != ScheduleTarget::None;
            overwriteProject = *target == ScheduleTarget::OpenProject;
        }
        for (int i = 0; i < 2; ++i)
            for (int row = 1; row <= sstSource[size_t(i)]->MaxRows(); ++row)
                if (gfnfSoundRowMarked(*sstSource[size_t(i)], row))
                    overwrite = overwrite || gfnfFileExists(mTransfer->fnsWaveFileName(row + (i == 0 ? kChimeOffset : kMessageIdBase)));
        if (chkRemoteLog->isChecked()) {
            steps = qint16(steps + 4);
            if (gfnfFileExists(historyPath())) {
                overwrite = true;
                QString error;
                // The history is written last, after the sounds have been received. Testing the
                // existing file now avoids finding out only then that it cannot be replaced.
                if (!gfnfHistoryWritable(historyPath(), error)) {
                    frmMsgBox::ShowModeless(error, mbiExclamation, mbbOk, mbdFirst);
                    return false;
                }
            }
        }
        if (gfndblDriveFreeSpace(folder()) < double(receiveSpaceNeeded(writes))) {
            gfniShowMsg(132);
            return false;
        }
        // One question covers the whole read: 76 if no file is replaced, 129 if the open project's
        // file is among them, 131 for other files. A single existing sound file is therefore
        // enough for 131.
        const int question = !overwrite ? 76 : overwriteProject ? 129 : 131;
        return gfniShowMsg(question) == mbrYes;
    } catch (const QvrError &e) {
        frmMsgBox::ShowModeless(gfnsFileFailureText(e), mbiExclamation, mbbOk, mbdFirst);
        return false;
    }
}

// Takes each frame from the unit and moves the running exchange on by one step. Requests are sent
// one at a time, so an answer is matched with its request through the command, NetMode and the
// position in mTransfer.
void frmNetReceive::tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData)
{
    const quint8 command = lanCommandOf(RecvData);
    // A frame of 21 bytes or less has no byte 21 and counts as result 0. In the history's data
    // frames this byte is the low half of the chunk number, so the value is used only for commands
    // that carry a result.
    const quint8 result = RecvData.size() > 21 ? quint8(RecvData.at(21)) : 0;
    switch (command) {
    case cmdSoundRecvRq:
        // The unit does not have the requested sound. Either the read goes on with the next one
        // after the usual pause, or it ends with 0 and so without a closing message. With another
        // result nothing is done here, as the data arrive under cmdSoundRecv.
        if (result == resNoSchedule) {
            const bool goOn = mTransfer->fnfGoOnPastMissingSound();
            if (goOn)
                tmrSendInterval->start();
            else
                sbReceiveFinished(0);
        }
        break;
    case cmdSoundRecv:
        onSoundChunk(RecvData);
        break;
    case cmdSoundDelete: {
        quint8 r = mTransfer->fnbProgressStep(cmdSoundDelete, 0);
        // On a cancel the index jumps to the last entry, so the increment below passes the end and
        // no further request goes out. With a size of 4 it becomes 3, then 4, and sbDeleteFinished
        // gets the abort.
        if (r == resAbort)
            mTransfer->miSoundIndex = qint16(mTransfer->mbSoundList.size() - 1);
        ++mTransfer->miSoundIndex;
        if (mTransfer->miSoundIndex < mTransfer->mbSoundList.size())
            mTransfer->sbSendSoundDelete();
        else
            sbDeleteFinished(r);
        break;
    }
    case cmdRemoteLogRecvRq:
        if (result == resRemoteOnAir || result == resNoSchedule)
            sbReceiveFinished(result);
        else
            gfnbTransferProgressStep(mTransfer->miProgressCount, cmdRemoteLogRecv, QString(), 0);
        break;
    case cmdRemoteLogRecv:
        onHistoryChunk(RecvData);
        break;
    case cmdRemoteLogDelete:
        // The keep-alive sent next is answered while the mode is nmChange, and that branch unlocks
        // the screen, whether or not the deletion was accepted.
        setNetMode(NetModeCode::nmChange);
        hub()->msbSendCommand(cmdConnKeep);
        if (result == resRemoteOnAir) {
            hideConnecting();
            gfniShowMsg(155);
        }
        break;
    case cmdManualBroadcast:
        hideConnecting();
        break;
    case cmdFileInfoRq:
        // Result and frame are only kept for now. The keep-alive answer that closes the reload
        // uses both together.
        mbFileInfoResult = result;
        break;
    case cmdFileInfo:
        msFileInfoFrame = RecvData;
        break;
    case cmdActModeChange:
        // A reload whose return to automatic broadcast the unit refused (its message closed by
        // now) reads the unit again: the keep-alive that followed brought no file information.
        if (result == resNoSchedule && netMode() == NetModeCode::nmInitialize)
            NetToolClickReload();
        break;
    case cmdConnKeep:
        if (netMode() == NetModeCode::nmInitialize) {
            // The answer to a keep-alive sent before the reload asked for the file information
            // does not end the reload: the information is still to come.
            if (msFileInfoFrame.isEmpty())
                break;
            setNetMode(NetModeCode::nmNone);
            // Taking the frame out leaves it empty, so the next reload again waits for information
            // of its own.
            const QByteArray frame = std::exchange(msFileInfoFrame, QByteArray());
            // Without a schedule on the unit there are no labels to set, but the sound lists are
            // still filled from the frame.
            if (mbFileInfoResult != resNoSchedule) {
                const UnitScheduleLabels labels = gfnUnitScheduleLabels(frame, gState().gfDebugMode);
                lblScheduleFile->setText(labels.file);
                lblScheduleType->setText(labels.type);
                lblScheduleVersion->setText(labels.version);
                lblScheduleUpdate->setText(labels.update);
            }
            sbFillUnitGrids(frame);
            hideConnecting();
            sbEnableControls(true, true, kNone);
        } else if (netMode() == NetModeCode::nmChange) {
            // A refused switch to standby ends a deletion or a read under way visibly.
            setNetMode(NetModeCode::nmNone);
            hideConnecting();
            // Tested before the progress dialog, because a deletion has that dialog open as well
            // and would otherwise be ended as a read.
            if (mfDeleting)
                sbDeleteFinished(resAbort);
            else if (frmDlgProgress::loaded())
                sbReceiveFinished(resAbort);
            else
                sbEnableControls(true, true, kNone);
        }
        break;
    default:
        break;
    }
}

// Takes one piece of a sound. takeSoundChunk calls back into fnbStoreSoundChunk to save it and
// reports the outcome. After the last piece the index moves on, and either the next sound, the
// history or the end of the read follows.
void frmNetReceive::onSoundChunk(const QByteArray &frame)
{
    const SoundTransfer::ChunkTaken taken = mTransfer->takeSoundChunk(
        frame, [this](const QByteArray &chunk, qint16 q, bool last) { return fnbStoreSoundChunk(chunk, q, last); });
    if (taken.result != resOK) {
        sbReceiveFinished(taken.result);
        return;
    }
    if (!taken.last)
        return;
    ++mTransfer->miSoundIndex;
    // Index 0 is the filler, so with three sounds the size is 4 and the index values 2 and 3 still
    // start another request; 4 means that the list is done.
    if (mTransfer->miSoundIndex < mTransfer->mbSoundList.size())
        tmrSendInterval->start();
    else if (frmNetLog *h = hub(); h && chkRemoteLog->isChecked())
        // The pause before the history request counts from the acknowledgement going out.
        mAck.afterLastSent(h->session, [this] {
            // Tied to this form, so the call is dropped if the form is gone before the delay has
            // passed. It does not come through connectGuarded and therefore needs its own guard.
            QTimer::singleShot(kHistoryDelayMs, Qt::PreciseTimer, this, [this] { gsbRunGuarded([this] { requestHistory(); }); });
        });
    else
        sbReceiveFinished(resOK);
}

// The read may have ended during the delay. sbReceiveFinished sets the mode to nmNone, and then no
// request must go out.
void frmNetReceive::requestHistory()
{
    if (frmNetLog *h = hub(); h && h->NetMode == NetModeCode::nmReceive)
        h->msbSendCommand(cmdRemoteLogRecvRq);
}

// Collects the pieces in the staging file and writes the sound's own file only with the last one,
// so a read broken off earlier leaves an existing sound untouched. A file error is shown here and
// returned as resAbort, which makes onSoundChunk end the read.
quint8 frmNetReceive::fnbStoreSoundChunk(const QByteArray &frame, qint16 q, bool last)
{
    try {
        const QString staging = programFile("TempNET.dat");
        gsbStageChunk(staging, frame, q);
        if (!last)
            return resOK;
        const int id = mTransfer->currentSoundId();
        gsbStoreReceivedWave(staging, mTransfer->fnsWaveFileName(id));
        // The way back from id to row: 18 is chime row 18 - 15 = 3. The text written there is what
        // makes the sound playable on this screen.
        if (id >= kMessageIdBase)
            sstSource[1]->SetText(SoundListCol::Header, id - kMessageIdBase, QString::number(id));
        else
            sstSource[0]->SetText(SoundListCol::Header, id - kChimeOffset, QString::number(id));
        return resOK;
    } catch (const QvrError &e) {
        frmMsgBox::ShowModeless(gfnsFileFailureText(e), mbiCritical, mbbOk, mbdFirst);
        return resAbort;
    }
}

void frmNetReceive::onHistoryChunk(const QByteArray &frame)
{
    // The chunk number is stored low byte first: 44 and 1 give 44 + 256 = 300.
    const qint16 q = qint16(quint8(frame.at(21)) + 256 * quint8(frame.at(22)));
    bool last = quint8(frame.at(23)) == LanChunkFlag::cfLast;
    quint8 r = fnbStoreHistoryChunk(frame, q, last);
    if (r == resOK) {
        r = gfnbTransferProgressStep(mTransfer->miProgressCount, cmdRemoteLogRecv, QString(), q);
        // After a cancel in the progress dialog the acknowledgement is marked as the last one,
        // though the unit may have more to send.
        if (r == resAbort)
            last = true;
    }
    // The acknowledgement goes out before the read is finished, because sbReceiveFinished waits
    // for the last sent frame before it switches the unit back.
    hub()->msbSendResultSeq(cmdRemoteLogRecv, r, q, last);
    if (r != resOK)
        sbReceiveFinished(r);
    else if (last)
        sbReceiveFinished(resOK);
}

// Works like the store for sounds: the history file is replaced only once the last piece is
// staged. The last piece moves the progress twice, here before the file is replaced and again in
// onHistoryChunk.
quint8 frmNetReceive::fnbStoreHistoryChunk(const QByteArray &frame, qint16 q, bool last)
{
    try {
        const QString staging = programFile("TempNET.dat");
        gsbStageChunk(staging, frame, q);
        if (last) {
            gfnbTransferProgressStep(mTransfer->miProgressCount, cmdRemoteLogRecv, QString(), q);
            gsbReplaceWithStaged(staging, historyPath());
        }
        return resOK;
    } catch (const QvrError &e) {
        frmMsgBox::ShowModeless(gfnsFileFailureText(e), mbiCritical, mbbOk, mbdFirst);
        return resAbort;
    }
}

// The common end of a read, whether it went well, failed or was cancelled. The timer, the waiting
// step in mAck and the mode are cleared first, so nothing left over can send another request while
// a message box is open. The old wait must be dropped before the new one is registered at the end.
void frmNetReceive::sbReceiveFinished(quint8 r)
{
    tmrSendInterval->stop();
    mAck.drop();
    setNetMode(NetModeCode::nmNone);
    // Remembered because the next line clears the box, while the offer to load the schedule
    // further down still depends on it.
    const bool schedule = chkSchedule->isChecked();
    chkSchedule->setChecked(false);
    sbSelectRows(0, ssNone);
    sbSelectRows(1, ssNone);
    chkRemoteLog->setChecked(false);
    frmDlgProgress::unload();
    // Both 0 and resOK stay silent: with 0 the user has already been told or has chosen to stop,
    // and success needs no message.
    switch (r) {
    case 0:
    case resOK: break;
    case resAbort: gfniShowMsg(81); break;
    case resNoSchedule: gfniShowMsg(88); break;
    case resRemoteOnAir: gfniShowMsg(146); break;
    default: gfniShowMsg(82); break;
    }
    // Only a complete read is offered to the project. A cancel during the sounds leaves the copied
    // schedule in the folder but does not load it.
    if (r == resOK && schedule && mfScheduleRight)
        mProject.offerReceivedSchedule(schedulePath());
    const auto switchBack = [this] {
        if (gfnfSwitchBackAfterRead())
            showConnecting(); // the end of the switch unlocks the screen
        else
            sbEnableControls(true, true, kNone);
    };
    // The unit's stream ends with the acknowledgement of its last chunk: nothing overtakes it.
    if (frmNetLog *h = hub())
        mAck.afterLastSent(h->session, switchBack);
    else
        switchBack();
}

// The common end of a sound deletion. The marks are cleared and the unit is read again even after
// a failure or a cancel, since some of the sounds may already be gone. The screen stays locked
// until the keep-alive answer that ends this reload.
void frmNetReceive::sbDeleteFinished(quint8 r)
{
    mfDeleting = false;
    setNetMode(NetModeCode::nmNone);
    sbSelectRows(0, ssNone);
    sbSelectRows(1, ssNone);
    frmDlgProgress::unload();
    if (r != resOK)
        gfniShowMsg(r == resAbort ? 81 : 82);
    showConnecting();
    hub()->msbReload();
}
