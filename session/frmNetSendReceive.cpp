/*
 * Shows the PC's folder and the connected unit side by side and moves the schedule, chimes and
 * messages between them in the direction chosen in the middle. The four sound lists share one
 * index: 0 and 1 are the chimes of PC and unit, 2 and 3 the messages, so index % 2 is the side.
 * Marking a row or ticking a schedule also switches the direction to that side. The toolbar's
 * signals start a transfer, mTransfer holds the sound list being worked through, and the hub
 * carries the commands. Form_Load must run after construction, because it opens the session and
 * connects the socket.
 */
#include "session/frmNetSendReceive.h"

#include "core/FormKeys.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/ScreenLifetime.h"
#include "core/SoundIcon.h"
#include "core/TransferPictures.h"
#include "core/frmDlgConnecting.h"
#include "core/frmDlgProgress.h"
#include "core/mdlDrive.h"
#include "core/mdlFile.h"
#include "core/mdlFolderBrowse.h"
#include "core/mdlInput.h"
#include "core/mdlMsg.h"
#include "core/mdlOption.h"
#include "devicedata/mdlSoundFile.h"
#include "devicedata/mdlSoundGrid.h"
#include "link/LanFrame.h"
#include "link/QVRTcpipSocket.h"
#include "platform/DriveTable.h"
#include "platform/FileNames.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "platform/WavePlayer.h"
#include "session/NetStatusStrip.h"
#include "session/NetworkToolbar.h"
#include "session/TransferProgress.h"
#include "session/UnitUploadExchange.h"
#include "session/frmNetLog.h"
#include "session/mdlNetwork.h"
#include "session/mdlSoundList.h"
#include "session/mdlTransferScreen.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>

using namespace LanCommand;

namespace {

// Lies outside the list indexes 0 to 3, so mPlaying can hold either a list or this value. It must
// be ruled out before mPlaying is used as an array index.
constexpr int kNone = 100;   // no list playing
constexpr int kChimeRows = 30;
constexpr int kMessageRows = 99;

QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QString &tip = {})
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setToolTip(tip);
    return b;
}

// Callers use the result without a null check, so the hub has to be loaded for as long as this
// screen can send commands.
frmNetLog *hub() { return frmNetLog::loaded(); }

void showConnecting() { frmDlgConnecting::load()->show(); }

} // namespace

// The order matters: buildControls makes the lists and labels whose pointers SoundTransfer is
// given, and the upload exchange is built from the finished SoundTransfer.
frmNetSendReceive::frmNetSendReceive(NetReceiveProject project)
    : mProject(std::move(project))
{
    setObjectName(QStringLiteral("frmNetSendReceive"));
    setWindowTitle(QStringLiteral("設定データ転送"));
    // Closing the window also deletes the object, so a pointer to the form must not be used once a
    // close has gone through.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    setFormSize(this, 14475, 9165);
    // The folder is handed over as a function, not as text, because the operator can choose
    // another one after the form has been built.
    mTransfer = std::make_unique<SoundTransfer>(
        SoundTransfer::Lists{{sstChime[0], sstChime[1]}, {sstMessage[0], sstMessage[1]}, lblSelCntChime, lblSelCntMessage}, 0,
        [this] { return folder(); });
    mUpload = std::make_unique<UnitUploadExchange>(
        *mTransfer, UnitUploadExchange::Hooks{[this] { return schedulePath(); },
                                              [this](quint8 command, quint8 result) { sbSendFinished(command, result); },
                                              [this] { closeSoon(this); }});
}

// Defined here rather than in the header because the unique_ptr members need the complete types of
// what they delete.
frmNetSendReceive::~frmNetSendReceive() = default;

// Makes the widgets, then the layouts, and connects the screen-wide signals last, when the objects
// they name exist. The lists connect their own signals in buildList.
void frmNetSendReceive::buildControls()
{
    // Has to exist before buildSide and buildMiddle, which pass it on to the lists and to the
    // legend.
    ilsSound = named(new SoundIcon(this), "ilsSound");
    ilsSound->hide();
    // Made left to right, as the three columns stand, so that Tab walks them in reading order.
    buildSide(0);
    buildMiddle();
    buildSide(1);

    fraFolderSelect = named(new QGroupBox(QStringLiteral("参照元"), this), "fraFolderSelect");
    txtLocalFolder = named(new QLineEdit(fraFolderSelect), "txtLocalFolder");
    txtLocalFolder->setReadOnly(true);
    connect(txtLocalFolder, &QLineEdit::textChanged, txtLocalFolder, &QLineEdit::setToolTip);
    cmdLoadFolder = button(fraFolderSelect, QStringLiteral("cmdLoadFolder"), QStringLiteral("…"));
    cmdSaveFolder = button(fraFolderSelect, QStringLiteral("cmdSaveFolder"), QStringLiteral("…"));
    // The two folder buttons share one place. Sending is the starting direction, so the save
    // button begins hidden, and sbShowDirection swaps them later.
    cmdSaveFolder->hide();
    auto *folderRow = new QHBoxLayout(fraFolderSelect);
    folderRow->addWidget(txtLocalFolder, 1);
    folderRow->addWidget(cmdLoadFolder);
    folderRow->addWidget(cmdSaveFolder);

    cmdSend = button(this, QStringLiteral("cmdSend"), QStringLiteral("転送"), QStringLiteral("QVR-X740に設定内容を送信します。"));
    cmdReload = button(this, QStringLiteral("cmdReload"), QStringLiteral("再読込"), QStringLiteral("QVR-X740から登録内容を再取得します。"));
    cmdBack = button(this, QStringLiteral("cmdBack"), QStringLiteral("戻る"), QStringLiteral("メニュー画面に戻ります。"));
    setFormButtons(this, nullptr, cmdBack);
    cmdHelp = button(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ"), QStringLiteral("電子ファイル(PDF)の取扱説明書を表示します。"));
    cmdHelp->hide();
    netTool = named(new NetworkToolbar(this), "netTool");
    tmrSendInterval = named(new QTimer(this), "tmrSendInterval");
    tmrSendInterval->setInterval(200);
    // One start gives one sound request after 200 ms; a further request needs a new start.
    tmrSendInterval->setSingleShot(true);
    mmcWave = named(WavePlayer::create(this), "mmcWave");

    auto *sides = new QHBoxLayout;
    // Both sides have stretch 1 and the middle column none, so extra width is shared equally
    // between PC and unit.
    sides->addWidget(fraInfo[0], 1);
    for (QWidget *w : std::initializer_list<QWidget *>{fraSendReceive, fraSoundIcon})
        w->setMaximumWidth(170);
    auto *middle = new QVBoxLayout;
    middle->addWidget(fraSendReceive, 1);
    middle->addWidget(fraSoundIcon);
    middle->addWidget(chkWaveConv);
    middle->addWidget(lblSoundFreeSize);
    middle->addWidget(chkNetLog);
    sides->addLayout(middle);
    sides->addWidget(fraInfo[1], 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(fraFolderSelect, 1);
    bottom->addWidget(cmdSend);
    bottom->addWidget(cmdReload);
    bottom->addWidget(cmdBack);
    auto *all = new QVBoxLayout(this);
    all->addLayout(sides, 1);
    all->addLayout(bottom);

    for (int i = 0; i < 2; ++i) {
        // A change of direction toggles both radio buttons, one off and one on. Reacting to the
        // "on" signal alone runs the handler once per change.
        connectGuarded(optSendReceive[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optSendReceive_Click(i);
        });
        connectGuarded(chkSchedule[size_t(i)], &QCheckBox::toggled, this, [this, i] { chkSchedule_Click(i); });
    }
    connectGuarded(txtLocalFolder, &QLineEdit::textChanged, this, [this] {
        // Choosing another folder reads the PC side again. textChanged does not fire when the text
        // stays the same, so picking the current folder again reads nothing.
        if (txtLocalFolder->isVisible())
            sbShowLocalData();
    });
    connectGuarded(cmdLoadFolder, &QPushButton::clicked, this, &frmNetSendReceive::cmdLoadFolder_Click);
    connectGuarded(cmdSaveFolder, &QPushButton::clicked, this, &frmNetSendReceive::cmdSaveFolder_Click);
    // The large buttons go through the toolbar's own handlers, so a button and its toolbar
    // counterpart share one path. The screen's part of the work hangs on the NetToolClick signals
    // connected below.
    connectGuarded(cmdSend, &QPushButton::clicked, netTool, &NetworkToolbar::cmdSend_Click);
    connectGuarded(cmdReload, &QPushButton::clicked, netTool, &NetworkToolbar::cmdReload_Click);
    connectGuarded(cmdBack, &QPushButton::clicked, this, &frmNetSendReceive::cmdBack_Click);
    connectGuarded(chkNetLog, &QCheckBox::toggled, this, [this] { gsbNetLogShow(this); });
    connectGuarded(netTool, &NetworkToolbar::NetToolClickSend, this, &frmNetSendReceive::NetToolClickSend);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickReload, this, &frmNetSendReceive::NetToolClickReload);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickActMode, this, &frmNetSendReceive::NetToolClickActMode);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickCancel, this, &frmNetSendReceive::NetToolClickCancel);
    connectGuarded(tmrSendInterval, &QTimer::timeout, this, &frmNetSendReceive::tmrSendInterval_Timer);
    // Playback can end here by position or through the done signal. Both lead to mmcWave_Done,
    // which ignores the second call because mPlaying is kNone by then.
    connectGuarded(mmcWave, &WavePlayer::statusUpdate, this, [this] {
        if (mPlaying != kNone && mmcWave->position() >= mmcWave->length())
            cmdStop_Click(mPlaying);
    });
    connectGuarded(mmcWave, &WavePlayer::done, this, &frmNetSendReceive::mmcWave_Done);
}

// One half of the screen: the schedule block and the two lists of side s.
void frmNetSendReceive::buildSide(int s)
{
    const size_t k = size_t(s);
    QFont bold = font();
    // Qt hands a group box's font down to its children. The bold is meant for the titles, so the
    // labels, lists and buttons below are given the form's plain font again.
    bold.setBold(true);
    fraInfo[k] = named(new QGroupBox(s == 0 ? QStringLiteral("PC情報") : QStringLiteral("QVR情報"), this), indexedName("fraInfo", s));
    fraInfo[k]->setFont(bold);
    fraSchedule[k] = named(new QGroupBox(QStringLiteral("スケジュール"), fraInfo[k]), indexedName("fraSchedule", s));
    chkSchedule[k] = named(new QCheckBox(QStringLiteral("スケジュール"), fraSchedule[k]), indexedName("chkSchedule", s));
    chkSchedule[k]->setToolTip(QStringLiteral("スケジュールデータを転送する場合はチェックを入れます。"));
    auto *schedule = new QGridLayout(fraSchedule[k]);
    schedule->addWidget(chkSchedule[k], 0, 0, 1, 3);
    const std::array<QString, 4> captions{QStringLiteral("スケジュール名"), QStringLiteral("種別"), QStringLiteral("ﾊﾞｰｼﾞｮﾝ"),
                                          QStringLiteral("更新日時")};
    // Holds the addresses of the member pointers, so that the loop below can fill the members
    // themselves.
    const std::array<QLabel **, 4> values{&lblScheduleFile[k], &lblScheduleType[k], &lblScheduleVersion[k], &lblScheduleUpdate[k]};
    const std::array<const char *, 4> valueNames{"lblScheduleFile", "lblScheduleType", "lblScheduleVersion", "lblScheduleUpdate"};
    for (int i = 0; i < 4; ++i) {
        // Each side owns eight caption labels: four texts, then their four colons. For side 1 and
        // i = 2 the text is 1 * 8 + 2 = 10 and its colon 1 * 8 + 4 + 2 = 14.
        const int name = s * 8 + i, colon = s * 8 + 4 + i;
        lblCaption[size_t(name)] = named(new QLabel(captions[size_t(i)], fraSchedule[k]), indexedName("lblCaption", name));
        lblCaption[size_t(colon)] = named(new QLabel(QStringLiteral("："), fraSchedule[k]), indexedName("lblCaption", colon));
        *values[size_t(i)] = named(new QLabel(fraSchedule[k]), indexedName(valueNames[size_t(i)], s));
        for (QLabel *label : {lblCaption[size_t(name)], lblCaption[size_t(colon)], *values[size_t(i)]})
            label->setFont(font());
        schedule->addWidget(lblCaption[size_t(name)], i + 1, 0);
        schedule->addWidget(lblCaption[size_t(colon)], i + 1, 1);
        schedule->addWidget(*values[size_t(i)], i + 1, 2);
    }
    // Must follow the loop, which would otherwise put the form's font back on this label.
    lblScheduleFile[k]->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
    schedule->setColumnStretch(2, 1);
    schedule->setVerticalSpacing(0);
    schedule->setContentsMargins(6, 2, 6, 2);

    buildList(s, false);
    buildList(s, true);
    auto *side = new QVBoxLayout(fraInfo[k]);
    side->setSpacing(2);
    side->setContentsMargins(4, 2, 4, 2);
    side->addWidget(fraSchedule[k]);
    side->addWidget(fraChime[k], 1);
    side->addWidget(fraMessage[k], 1);
}

// The chime or message list of side s with its buttons; button index s, or s + 2 for messages.
void frmNetSendReceive::buildList(int s, bool message)
{
    const size_t k = size_t(s);
    // Side 0 gives 0 for chimes and 2 for messages, side 1 gives 1 and 3. The button, count and
    // time arrays use this index, while the frames and grids are held per kind and use s alone.
    const int b = message ? s + 2 : s;
    const size_t bk = size_t(b);
    const QString kind = message ? QStringLiteral("メッセージ") : QStringLiteral("チャイム");
    QGroupBox *frame = named(new QGroupBox(kind, fraInfo[k]), indexedName(message ? "fraMessage" : "fraChime", s));
    (message ? fraMessage : fraChime)[k] = frame;
    SpreadGrid *grid = named(new SpreadGrid(frame), indexedName(message ? "sstMessage" : "sstChime", s));
    (message ? sstMessage : sstChime)[k] = grid;
    grid->setFont(font());
    gsbSetupSoundList(*grid, message ? kMessageRows : kChimeRows, *ilsSound, gState().gfDebugMode);
    grid->setToolTip((s == 0 ? QStringLiteral("送信する%1のチャンネル番号を選択してください。")
                             : QStringLiteral("受信する%1のチャンネル番号を選択してください。"))
                         .arg(kind));
    // Lets eventFilter see the space key, which marks a row as a click does.
    grid->installEventFilter(this);
    cmdSelect[bk] = button(frame, indexedName("cmdSelect", b), QStringLiteral("全選択"),
                           QStringLiteral("%1の音源ファイルを全て選択します。").arg(kind));
    cmdReverse[bk] = button(frame, indexedName("cmdReverse", b), QStringLiteral("選択反転"));
    cmdCancel[bk] = button(frame, indexedName("cmdCancel", b), QStringLiteral("全解除"),
                           QStringLiteral("%1の音源ファイルの選択を解除します。").arg(kind));
    cmdPlay[bk] = button(frame, indexedName("cmdPlay", b), QStringLiteral("▶"), QStringLiteral("音源ﾌｧｲﾙを再生します。"));
    cmdStop[bk] = button(frame, indexedName("cmdStop", b), QStringLiteral("■"), QStringLiteral("音源ﾌｧｲﾙの再生を停止します。"));
    lblSelCnt[bk] = named(new QLabel(QStringLiteral("0"), frame), indexedName("lblSelCnt", b));
    lblSelTime[bk] = named(new QLabel(QStringLiteral("0"), frame), indexedName("lblSelTime", b));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (QWidget *w : std::initializer_list<QWidget *>{cmdSelect[bk], cmdReverse[bk], cmdCancel[bk]})
        buttons->addWidget(w);
    if (s == 0) {
        buttons->addWidget(cmdPlay[bk]);
        buttons->addWidget(cmdStop[bk]);
    } else {
        // The unit's sounds are not played here; they can be deleted.
        cmdPlay[bk]->hide();
        // Hidden rather than left out: refreshPlayButtons sets the state of these buttons for the
        // unit's lists too and needs valid pointers.
        cmdStop[bk]->hide();
        // Delete buttons exist on the unit side alone, so they are indexed by kind: list 1 has
        // button 0 and list 3 has button 1.
        const int d = message ? 1 : 0;
        cmdDelSound[size_t(d)] = button(frame, indexedName("cmdDelSound", d), QStringLiteral("削除"));
        // Stays disabled until showCounts finds a marked row in this list.
        cmdDelSound[size_t(d)]->setEnabled(false);
        buttons->addWidget(cmdDelSound[size_t(d)]);
        connectGuarded(cmdDelSound[size_t(d)], &QPushButton::clicked, this, [this, d] { cmdDelSound_Click(d); });
    }
    buttons->addStretch(1);
    buttons->addWidget(lblSelCnt[bk]);
    buttons->addWidget(lblSelTime[bk]);
    auto *layout = new QVBoxLayout(frame);
    layout->setSpacing(2);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);
    for (QWidget *w : std::initializer_list<QWidget *>{cmdSelect[bk], cmdReverse[bk], cmdCancel[bk], cmdPlay[bk], cmdStop[bk],
                                                       lblSelCnt[bk], lblSelTime[bk]})
        w->setFont(font());
    // Measured after the font has been set, since the width depends on it: the text's own width
    // plus 8 pixels. Inside this loop b is the button and hides the list index b.
    for (QPushButton *b : {cmdSelect[bk], cmdReverse[bk], cmdCancel[bk]})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 8);
    cmdPlay[bk]->setFixedWidth(28);
    cmdStop[bk]->setFixedWidth(28);

    // The grid reports row then column, counted from 0, while sst_Click takes column then row,
    // counted from 1. A click on the first cell, (0, 0), arrives as column 1, row 1.
    connectGuarded(grid, &SpreadGrid::cellClicked, this, [this, b](int row, int col) { sst_Click(b, col + 1, row + 1); });
    connectGuarded(cmdSelect[bk], &QPushButton::clicked, this, [this, b] { sbSelectRows(b, ssAll); });
    connectGuarded(cmdCancel[bk], &QPushButton::clicked, this, [this, b] { sbSelectRows(b, ssNone); });
    connectGuarded(cmdReverse[bk], &QPushButton::clicked, this, [this, b] { sbSelectRows(b, ssReverse); });
    connectGuarded(cmdPlay[bk], &QPushButton::clicked, this, [this, b] { cmdPlay_Click(b); });
    connectGuarded(cmdStop[bk], &QPushButton::clicked, this, [this, b] { cmdStop_Click(b); });
}

// The direction, the summary of what is chosen, the legend of the sound kinds and the options.
void frmNetSendReceive::buildMiddle()
{
    QFont big(QStringLiteral("ＭＳ Ｐゴシック"), 12);
    fraSendReceive = named(new QGroupBox(QStringLiteral("転送方向"), this), "fraSendReceive");
    fraSendReceive->setFont(big);
    // The two radio buttons exclude each other because they share this parent; moving one to
    // another parent would break the choice.
    optSendReceive[0] = named(new QRadioButton(QStringLiteral("PC → QVR"), fraSendReceive), "optSendReceive_0");
    optSendReceive[1] = named(new QRadioButton(QStringLiteral("PC ← QVR"), fraSendReceive), "optSendReceive_1");
    imgSchedule = named(new QLabel(fraSendReceive), "imgSchedule");
    imgChime = named(new QLabel(fraSendReceive), "imgChime");
    imgMessage = named(new QLabel(fraSendReceive), "imgMessage");
    lblSelCntChime = named(new QLabel(QStringLiteral("0"), fraSendReceive), "lblSelCntChime");
    lblSelCntMessage = named(new QLabel(QStringLiteral("0"), fraSendReceive), "lblSelCntMessage");
    auto *summary = new QGridLayout(fraSendReceive);
    summary->addWidget(optSendReceive[0], 0, 0, 1, 2);
    summary->addWidget(optSendReceive[1], 1, 0, 1, 2);
    summary->addWidget(imgSchedule, 2, 0);
    summary->addWidget(imgChime, 3, 0);
    summary->addWidget(lblSelCntChime, 3, 1);
    summary->addWidget(imgMessage, 4, 0);
    summary->addWidget(lblSelCntMessage, 4, 1);
    summary->setRowStretch(5, 1);

    fraSoundIcon = named(new QGroupBox(QStringLiteral("音質"), this), "fraSoundIcon");
    const SoundLegend legend = gfnBuildSoundLegend(*fraSoundIcon, *ilsSound);
    imgExStd = legend.pictures[0];
    imgExHigh1 = legend.pictures[1];
    imgExHigh2 = legend.pictures[2];
    lblNote = legend.lblNote;

    chkWaveConv = named(new QCheckBox(QStringLiteral("音源をWaveファイルに変換する"), this), "chkWaveConv");
    chkWaveConv->setChecked(true);
    lblSoundFreeSize = named(new QLabel(this), "lblSoundFreeSize");
    chkNetLog = named(new QCheckBox(QStringLiteral("通信ログ表示"), this), "chkNetLog");
}

// When the screen is already open it is returned as it stands, and the project passed in is not
// used. Form_Load therefore runs once per form.
frmNetSendReceive *frmNetSendReceive::openFromMenu(NetReceiveProject project)
{
    if (frmNetSendReceive *open = loaded())
        return open;
    frmNetSendReceive *form = load(std::move(project));
    showChildWindow(form);
    form->Form_Load();
    return form;
}

// Sets the starting state, locks the controls, and only then opens the session, so the operator
// cannot start a transfer while the connection is being made.
void frmNetSendReceive::Form_Load()
{
    centreScreen(this);
    chooseFolder();
    mfScheduleRight = gfnfScheduleRight();
    tmrSendInterval->stop();
    // Neither button is checked on a new form, so this fires toggled and runs
    // optSendReceive_Click(0), which sets the folder title, folder buttons and summary for
    // sending.
    optSendReceive[0]->setChecked(true);
    refreshSummary();
    const bool debug = gState().gfDebugMode;
    for (QWidget *w : std::initializer_list<QWidget *>{chkNetLog, lblSoundFreeSize})
        w->setVisible(debug);
    for (int b = 0; b < 4; ++b) {
        lblSelCnt[size_t(b)]->setVisible(debug);
        lblSelTime[size_t(b)]->setVisible(debug);
    }
    sbEnableControls(false, false, kNone);
    showConnecting();
    tcpSock = gsbNetSessionOpen(this, ConnectModeCode::cmReadWrite);
    // Without a socket the frame handlers stay unconnected and tcpSock remains null.
    if (tcpSock) {
        connectGuarded(tcpSock, &QVRTcpipSocket::ReceiveComplete, this, &frmNetSendReceive::tcpSock_ReceiveComplete);
        connectGuarded(tcpSock, &QVRTcpipSocket::SendComplete, this,
                       [this](const QByteArray &frame) { mAck.frameSent(frame); });
    }
}

// The option's folder when it exists; without one, "QVR-X740" on the last removable drive,
// taken as it is; else "QVR-X740" in the documents folder, made when missing.
void frmNetSendReceive::chooseFolder()
{
    const QString unitFolder = QStringLiteral("QVR-X740");
    QString path;
    // A failed lookup counts as no option set, whatever it may have left in path.
    if (!gfnfGetOption(QStringLiteral("装置用データ作成先"), path))
        path.clear();
    if (path.isEmpty()) {
        for (const DriveInfo &drive : DriveTable::drives())
            if (drive.kind == DriveKind::Removable)
                path = FileNames::inFolder(drive.root, unitFolder);
    } else if (!gfnfFolderExists(path)) {
        // A configured folder that is missing leads straight to the documents folder. The
        // removable drives are looked at only when no option is set.
        path.clear();
    }
    if (path.isEmpty())
        path = gfnsDocumentsUnitFolder();
    // The PC side is read once the session has started.
    const QSignalBlocker quiet(txtLocalFolder);
    txtLocalFolder->setText(path);
    // The blocker also silences the connection that copies the text to the tool tip, so it is set
    // by hand here.
    txtLocalFolder->setToolTip(path);
}

// The text box is where the chosen folder is kept, so this and schedulePath follow a new choice at
// once.
QString frmNetSendReceive::folder() const { return txtLocalFolder->text(); }
QString frmNetSendReceive::schedulePath() const { return FileNames::inFolder(folder(), QStringLiteral("SCHEDULE.DAT")); }
bool frmNetSendReceive::sending() const { return optSendReceive[0]->isChecked(); }

// Turns a list index into its grid: 1 is sstChime[1] and 3 is sstMessage[1]. There is no range
// check, so the index must be 0 to 3 and never kNone.
SpreadGrid *frmNetSendReceive::listOf(int button) const
{
    return button >= 2 ? sstMessage[size_t(button - 2)] : sstChime[size_t(button)];
}

// ---- direction and schedule choice -------------------------------------------------------

void frmNetSendReceive::optSendReceive_Click(int i)
{
    if (!optSendReceive[size_t(i)]->isChecked())
        return;
    for (int o = 0; o < 2; ++o) {
        QFont f = optSendReceive[size_t(o)]->font();
        f.setBold(o == i);
        optSendReceive[size_t(o)]->setFont(f);
    }
    sbShowDirection(i, true);
    // The side not chosen has its radio button off, so this call leaves the picture and the folder
    // controls alone and just refreshes the play buttons.
    sbShowDirection(1 - i, false);
    // The summary takes the counts kept under the lists of the chosen side: for i = 1 these are
    // labels 1 and 3. refreshSummary must come afterwards, because the pictures are drawn from
    // these texts.
    lblSelCntChime->setText(lblSelCnt[size_t(i)]->text());
    lblSelCntMessage->setText(lblSelCnt[size_t(i + 2)]->text());
    refreshSummary();
    // Conversion to WAV can be chosen only when reading from the unit.
    chkWaveConv->setEnabled(i == 1);
}

void frmNetSendReceive::sbShowDirection(int s, bool chosen)
{
    if (optSendReceive[size_t(s)]->isChecked())
        showTransferPicture(imgSchedule, TransferPicture::Schedule, chkSchedule[size_t(s)]->isChecked());
    // The title and the two folder buttons are shared by both directions, so only the chosen side
    // may set them.
    if (chosen) {
        fraFolderSelect->setTitle(s == 1 ? QStringLiteral("保存先") : QStringLiteral("参照元"));
        cmdSaveFolder->setVisible(s == 1);
        cmdLoadFolder->setVisible(s == 0);
    }
    refreshPlayButtons(s);
    refreshPlayButtons(s + 2);
}

void frmNetSendReceive::chkSchedule_Click(int s)
{
    if (chkSchedule[size_t(s)]->isChecked()) {
        // If this changes the direction, toggled runs optSendReceive_Click before the next line.
        // If the direction was already right, no signal comes, which is why the picture is also
        // drawn here.
        optSendReceive[size_t(s)]->setChecked(true);
        showTransferPicture(imgSchedule, TransferPicture::Schedule, true);
    } else if (optSendReceive[size_t(s)]->isChecked()) {
        // Clearing the box of the side that is not being read leaves the picture alone, since it
        // shows the other side's choice.
        showTransferPicture(imgSchedule, TransferPicture::Schedule, false);
    }
}

// The summary pictures follow the counts the summary shows.
void frmNetSendReceive::refreshSummary()
{
    showCountPicture(imgChime, lblSelCntChime, TransferPicture::Chimes);
    showCountPicture(imgMessage, lblSelCntMessage, TransferPicture::Messages);
}

// ---- the lists ---------------------------------------------------------------------------

void frmNetSendReceive::sst_Click(int button, int col, int row)
{
    SpreadGrid &grid = *listOf(button);
    // Rows count from 1. Anything outside the list is dropped before its cells are read or marked.
    if (row < 1 || row > grid.MaxRows())
        return;
    refreshPlayButtons(button);
    sbCountSelection(button, col, row);
}

// A Kind above 0 in the active row means there is a sound, so Play and Stop follow the active row
// and not the marks.
void frmNetSendReceive::refreshPlayButtons(int button)
{
    const SpreadGrid &grid = *listOf(button);
    const bool sound = gfndblSoundCell(grid, SoundListCol::Kind, grid.ActiveRow()) > 0;
    cmdPlay[size_t(button)]->setEnabled(sound);
    cmdStop[size_t(button)]->setEnabled(sound);
}

// Works as a switch: it reads the row's mark and asks for the opposite. When gfnfSetRowMark
// returns false, the direction and the counts stay as they were.
void frmNetSendReceive::sbCountSelection(int button, int col, int row)
{
    SpreadGrid &grid = *listOf(button);
    const bool mark = !gfnfSoundRowMarked(grid, row);
    if (!gfnfSetRowMark(grid, col, row, mark))
        return;
    // Marking a row chooses the direction that reads from its side.
    if (mark)
        optSendReceive[size_t(button % 2)]->setChecked(true);
    // Must come after the direction change. That handler copies the counts from before this click
    // into the summary, and showCounts then replaces them with the new ones.
    showCounts(button);
}

void frmNetSendReceive::sbSelectRows(int button, int mode)
{
    gsbSelectRows(*listOf(button), mode);
    // The direction changes only if marks remain, so clearing a list, or reversing one that was
    // fully marked, does not switch it.
    if (gfnCountMarked(*listOf(button)).count > 0)
        optSendReceive[size_t(button % 2)]->setChecked(true);
    showCounts(button);
}

// The counts under a list, its delete button on the unit side, and the summary when the
// direction reads from this list's side.
void frmNetSendReceive::showCounts(int button)
{
    const size_t b = size_t(button);
    const SoundListCount count = gfnCountMarked(*listOf(button));
    lblSelCnt[b]->setText(QString::number(count.count));
    lblSelTime[b]->setText(QString::number(count.time));
    // Odd indexes are the unit's lists, and halving gives the delete button: list 1 / 2 = 0, list
    // 3 / 2 = 1.
    if (button % 2 == 1)
        cmdDelSound[b / 2]->setEnabled(count.count > 0);
    // The summary is read from the side in use, not from the list just changed. With PC messages
    // (2) changed while receiving, side is 1 and label 3 is shown, so the unit's count stays in
    // place.
    const int side = sending() ? 0 : 1;
    (button < 2 ? lblSelCntChime : lblSelCntMessage)->setText(lblSelCnt[size_t(button < 2 ? side : side + 2)]->text());
    refreshSummary();
}

// A plain space released on a list acts like a click in the mark column of its active row; with
// Shift, Ctrl or Alt it does nothing here. The call is wrapped in gsbRunGuarded because it does
// not come through connectGuarded. The event is then passed on to the base class.
bool frmNetSendReceive::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        for (int b = 0; b < 4; ++b)
            if (watched == listOf(b) && key->key() == Qt::Key_Space
                && (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0)
                gsbRunGuarded([&] { sst_Click(b, SoundListCol::Mark, listOf(b)->ActiveRow()); });
    }
    return QWidget::eventFilter(watched, event);
}

// Plays a sound file of the PC folder through "TEMP.wav" in the program folder.
void frmNetSendReceive::cmdPlay_Click(int button)
{
    if (button % 2 != 0)
        return;
    const SpreadGrid &grid = *listOf(button);
    // Chimes use the row number as their id, and messages add kMessageIdBase: row 5 is id 5 in
    // list 0 and kMessageIdBase + 5 in list 2.
    const int id = grid.ActiveRow() + (button == 2 ? kMessageIdBase : 0);
    const QString path = mTransfer->soundFilePath(id);
    // The list may be older than the folder's contents, so the file is looked for again. When it
    // is gone, a beep is the only effect and nothing has been locked yet.
    if (!gfnfFileExists(path)) {
        SystemBeep::beep();
        return;
    }
    sbEnableControls(false, true, button);
    // Set before the player is opened: if open or play fails, mmcWave_Done has to see a playing
    // list, or it would return early and leave the screen locked.
    mPlaying = button;
    const QString wave = QDir(gState().gsAppPath).filePath(QStringLiteral("TEMP.wav"));
    gsbSoundFileToWave(path, wave);
    if (!mmcWave->open(wave) || !mmcWave->play())
        mmcWave_Done();
}

// The index is not needed, because mPlaying already says which list is playing.
void frmNetSendReceive::cmdStop_Click(int) { mmcWave_Done(); }

// The common end of playback, whether stopped, finished or failed to start. The first call does
// the work and later ones return at once.
void frmNetSendReceive::mmcWave_Done()
{
    if (mPlaying == kNone)
        return;
    // Taken before stop and close, so that neither can change the text. It is shown at the very
    // end, when the controls are usable again.
    const QString why = mmcWave->errorText();
    mmcWave->stop();
    mmcWave->close();
    // These two lines need the index, so they come before mPlaying is reset.
    cmdStop[size_t(mPlaying)]->setEnabled(true);
    cmdPlay[size_t(mPlaying)]->setEnabled(true);
    mPlaying = kNone;
    // Deleted after the player has closed it, since Windows does not normally delete a file that
    // is still open.
    tryDeleteFile(QDir(gState().gsAppPath).filePath(QStringLiteral("TEMP.wav")));
    sbEnableControls(true, true, kNone);
    showWaveFailure(why);
}

// Deletes the marked sounds of a unit list (k 0 chimes, 1 messages) on the unit.
void frmNetSendReceive::cmdDelSound_Click(int k)
{
    // The list starts with one reserved byte, so sounds are counted from index 1. With three
    // sounds added the size is 4 and the count 4 - 1 = 3.
    mTransfer->mbSoundList = QByteArray(1, '\0');
    mTransfer->miSoundIndex = 0;
    k == 0 ? mTransfer->sbAddChimeList(1) : mTransfer->sbAddMessageList(1);
    const int count = int(mTransfer->mbSoundList.size()) - 1;
    if (count == 0) {
        gfniShowMsg(79);
        return;
    }
    // Points at the first real entry, just past the reserved byte.
    mTransfer->miSoundIndex = 1;
    if (gfniShowMsg(k == 0 ? 77 : 78) != mbrYes)
        return;
    gsbTransferProgressShow(mTransfer->miProgressCount, qint16(count));
    // The dialog must already be loaded, so its title is set after gsbTransferProgressShow.
    frmDlgProgress::loaded()->setWindowTitle(QStringLiteral("音声ファイル削除"));
    // The hub and the screen each keep the mode. Both are set before the first command goes out,
    // so no answer can arrive under the old mode.
    hub()->NetMode = NetModeCode::nmSoundDelete;
    mTransferMode = NetModeCode::nmSoundDelete;
    sbEnableControls(false, false, kNone);
    mTransfer->sbSendSoundDelete();
}

// ---- the screen's commands -----------------------------------------------------------------

void frmNetSendReceive::cmdLoadFolder_Click()
{
    browseFolder(QStringLiteral("送信ファイルのフォルダを指定してください。"), false);
}

void frmNetSendReceive::cmdSaveFolder_Click() { browseFolder(QStringLiteral("フォルダを選択してください。"), true); }

void frmNetSendReceive::browseFolder(const QString &title, bool newFolder)
{
    // Setting the text is enough: when it differs, the textChanged handler reads the new folder.
    txtLocalFolder->setText(gfnsBrowseFolder(this, folder(), title, newFolder, false));
}

void frmNetSendReceive::NetToolClickSend()
{
    const bool send = sending();
    // Filled in by fnfCheckTransfer and used as the length of the progress display. When the check
    // fails, nothing has been shown, locked or sent.
    qint16 steps = 0;
    if (!fnfCheckTransfer(send, steps))
        return;
    gsbTransferProgressShow(mTransfer->miProgressCount, steps);
    if (!send) {
        startReceive();
        return;
    }
    hub()->NetMode = NetModeCode::nmSend;
    mTransferMode = NetModeCode::nmSend;
    // Argument 0 takes the marks of the PC side. The list must be made before its size is tested
    // below.
    mTransfer->sbMakeSoundList(0);
    sbEnableControls(false, false, kNone);
    // Just one exchange is started here. A ticked schedule goes first; without it the sounds begin
    // with a delete on the unit, provided the list holds more than its reserved byte.
    if (chkSchedule[0]->isChecked())
        hub()->msbSendCommand(cmdScheduleSendRq);
    else if (mTransfer->mbSoundList.size() > 1)
        mTransfer->sbSendSoundDelete();
}

void frmNetSendReceive::NetToolClickReload()
{
    showConnecting();
    sbEnableControls(false, false, kNone);
    // Removed before the hub is asked to reload, so that an earlier copy is not left in place.
    tryDeleteFile(QDir(gState().gsAppPath).filePath(QStringLiteral("TempNET.dat")));
    hub()->msbReload();
}

void frmNetSendReceive::NetToolClickActMode()
{
    showConnecting();
    sbEnableControls(false, true, kNone);
    // Disabling the window also disables its child widgets, toolbar included, so no second command
    // can be given until the window is enabled again.
    setEnabled(false);
    gsbActModeToggle();
}

void frmNetSendReceive::NetToolClickCancel()
{
    showConnecting();
    sbEnableControls(false, true, kNone);
    setEnabled(false);
    hub()->msbBroadCancel();
}

void frmNetSendReceive::tmrSendInterval_Timer()
{
    tmrSendInterval->stop();
    mTransfer->sbSendSoundRequest(true);
}

void frmNetSendReceive::cmdBack_Click()
{
    // A false result keeps the screen open. The clean-up is left to closeEvent, so closing the
    // window by other means goes through it as well.
    if (gfnfNetFormExit(this, false))
        close();
}

void frmNetSendReceive::closeEvent(QCloseEvent *event)
{
    // Stopped before the session is closed, so that a pending sound request cannot go out
    // afterwards.
    tmrSendInterval->stop();
    if (mPlaying != kNone) {
        // The player is closed directly and not through mmcWave_Done, which would enable the
        // controls of a screen that is going away.
        mmcWave->stop();
        mmcWave->close();
    }
    gsbNetSessionClose(this, true);
    // Cleared because the socket belongs to the session just closed and must not be used from here
    // on.
    tcpSock = nullptr;
    mBusy.reset();   // now, though the deletion may wait for a handler held in a box
    QWidget::closeEvent(event);
}

void frmNetSendReceive::keyReleaseEvent(QKeyEvent *event)
{
    // F1 runs the hidden help button, which has nothing to show.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier)
        cmdHelp->click();
    QWidget::keyReleaseEvent(event);
}
