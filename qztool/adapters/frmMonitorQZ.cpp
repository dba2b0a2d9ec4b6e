/*
 * Shows the adapters' states as tiles, lists the monitoring events and notices when the unit falls
 * silent. The receiver owns the socket and calls back into this window, which repaints tiles and
 * passes texts to msbAddEventLog, where list, log, alarm and pop-up are decided. An accepted
 * datagram stops the watchdog; a timeout clears the registration flag and restarts the main form's
 * timer. The comment and address arrays outlive a change of display mode, and miStartAdapter
 * remembers the one tile with the start mark. Closing the window merely hides it, so monitoring
 * continues until unloadMonitor.
 */
#include "qztool/adapters/frmMonitorQZ.h"

#include "core/Cp932.h"
#include "core/ScreenKit.h"
#include "core/frmMsgBox.h"
#include "core/mdlInputText.h"
#include "core/mdlMsg.h"
#include "core/mdlOption.h"
#include "core/mdlWindow.h"
#include "platform/Database.h"
#include "platform/ListControls.h"
#include "platform/Twips.h"
#include "qztool/adapters/mdlMonitorEvent.h"
#include "qztool/adapters/mdlRegFile.h"
#include "qztool/shell/QzProgramState.h"
#include "qztool/shell/QzSessionCodes.h"
#include "qztool/shell/frmMain.h"
#include "qztool/shell/frmNetLog.h"
#include "qztool/shell/mdlQzLog.h"
#include "qztool/shell/mdlQzSetting.h"
#include "qztool/shell/mdlQzWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHostAddress>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

const QString DisplayModeItem = QStringLiteral("監視画面の表示モード");

QFont gothic(double points, bool bold = false)
{
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The four state pictures: 1 normal, 2 connection error, 3 IP duplicate, 4 start detected.
QPixmap statePicture(const QColor &fill)
{
    QPixmap picture(32, 32);
    // A new pixmap has undefined contents, so it is cleared first; the transparent ground lets the
    // tile's colour show around the disc.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(fill);
    painter.drawEllipse(3, 3, 26, 26);
    return picture;
}

QString workDatabasePath() { return QDir(gQz().gsAppPath).filePath(QStringLiteral("QZTemp.dat")); }

QColor buttonFace() { return QApplication::palette().color(QPalette::Button); }

// Does nothing when the main form is not loaded. Callers return straight after it and do no
// further work on the form.
void endProgram()
{
    if (frmMain *main = frmMain::loaded())
        main->Form_Unload();
}

} // namespace

frmMonitorQZ::frmMonitorQZ()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMonitorQZ"));
    setWindowTitle(QStringLiteral("状態監視"));
    const QzProgramState &state = gQz();
    m_receiver = std::make_unique<QzMonitorReceiver>(
        *this, QzMonitorReceiverSettings{state.gsAppPath, state.gfDebugMode, qzVersionByte(1, 0)}, this);
    // msbSetTile uses the picture number of a look as the index here. Entry 0 is an empty pixmap,
    // matching picture 0, which hides the icon.
    ilsStateIcon = {QPixmap(), statePicture(QColor(80, 160, 255)), statePicture(QColor(230, 40, 40)),
                    statePicture(QColor(230, 60, 230)), statePicture(QColor(40, 200, 40))};
    tmrKeepAlive = new QTimer(this);
    tmrKeepAlive->setObjectName(QStringLiteral("tmrKeepAlive"));
    // Must come before the connections, which need the controls. It also checks the first option
    // button while toggled is still unconnected, so optView_Click does not run during
    // construction.
    buildControls();

    connectGuarded(cmdAlarmStop, &QPushButton::clicked, this, &frmMonitorQZ::cmdAlarmStop_Click);
    connectGuarded(cmdListInit, &QPushButton::clicked, this, &frmMonitorQZ::cmdListInit_Click);
    connectGuarded(cmdRemoteData, &QPushButton::clicked, this, &frmMonitorQZ::cmdRemoteData_Click);
    connectGuarded(cmdBack, &QPushButton::clicked, this, &frmMonitorQZ::cmdBack_Click);
    for (QRadioButton *option : optView)
        connectGuarded(option, &QRadioButton::toggled, this, [this](bool on) {
            // A change of mode emits toggled twice, once for the button going off and once for the
            // one going on; only the second redraws the tiles.
            if (on)
                optView_Click();
        });
    connectGuarded(tmrKeepAlive, &QTimer::timeout, this, &frmMonitorQZ::tmrKeepAlive_Timer);
}

frmMonitorQZ::~frmMonitorQZ() = default;

void frmMonitorQZ::buildControls()
{
    setFormSize(this, 14460, 10035);
    // Each tile's texts stand as high as their fonts need.
    for (int n = 1; n <= AdapterCount; ++n) {
        // Tiles fill rows of five from the left: number 7 gives column 6 % 5 = 1 and row 6 / 5 =
        // 1, so it stands at 3000, 840 twips. Element 0 of the tile arrays stays null, which is
        // why loops over them start at 1.
        auto *tile = named(new QFrame(this), indexedName("picQZ", n),
                           Twips::toPixels(180 + 2820 * ((n - 1) % 5), 180 + 660 * ((n - 1) / 5), 2820, 660));
        tile->setFrameShape(QFrame::Box);
        tile->setAutoFillBackground(true);
        picQZ[n] = tile;
        lblNo[n] = named(new QLabel(tile), indexedName("lblNo", n), Twips::toPixels(60, 30, 450, 285));
        lblNo[n]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblNo[n]->setFont(gothic(9.75, true));
        lblState[n] = named(new QLabel(tile), indexedName("lblState", n), Twips::toPixels(840, 30, 1140, 285));
        lblState[n]->setFont(gothic(9));
        imgState[n] = named(new QLabel(tile), indexedName("imgState", n), Twips::toPixels(2220, 60, 480, 480));
        imgState[n]->setScaledContents(true);
        lblComment[n] = named(new QLabel(tile), indexedName("lblComment", n), Twips::toPixels(60, 330, 2130, 270));
    }
    fraView = named(new QGroupBox(QStringLiteral("表示切替"), this), QStringLiteral("fraView"),
                    Twips::toPixels(180, 6960, 1575, 1095));
    optView[0] = named(new QRadioButton(QStringLiteral("コメント"), fraView), indexedName("optView", 0),
                       Twips::toPixels(120, 300, 1335, 300));
    optView[1] = named(new QRadioButton(QStringLiteral("IPアドレス"), fraView), indexedName("optView", 1),
                       Twips::toPixels(120, 660, 1335, 300));
    optView[0]->setChecked(true);
    lblLogCaption = named(new QLabel(QStringLiteral("状態表示"), this), QStringLiteral("lblLogCaption"),
                          Twips::toPixels(1920, 7080, 1500, 270));
    lstLog = named(new ListBox(this), QStringLiteral("lstLog"), Twips::toPixels(1920, 7380, 10395, 2460));
    lstLog->setFont(gothic(12));
    cmdAlarmStop = named(new QPushButton(QStringLiteral("アラーム停止"), this), QStringLiteral("cmdAlarmStop"),
                         Twips::toPixels(12600, 7020, 1695, 675));
    cmdListInit = named(new QPushButton(QStringLiteral("状態表示の消去"), this), QStringLiteral("cmdListInit"),
                        Twips::toPixels(12600, 7860, 1695, 495));
    cmdRemoteData = named(new QPushButton(QStringLiteral("リモート設定確認"), this), QStringLiteral("cmdRemoteData"),
                          Twips::toPixels(12600, 8520, 1695, 495));
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), QStringLiteral("cmdBack"),
                    Twips::toPixels(13200, 9240, 1095, 615));
    cmdBack->setToolTip(QStringLiteral("監視画面を閉じます。"));
    cmdBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    lblUpdateTime = named(new QLabel(QStringLiteral("表示更新"), this), QStringLiteral("lblUpdateTime"),
                          Twips::toPixels(180, 8280, 1500, 240));
    // The time of the last datagram, seconds and all, in the room left of the event list.
    lblRecvTime = named(new QLabel(this), QStringLiteral("lblRecvTime"), Twips::toPixels(420, 8520, 1500, 240));
    lblRecvTime->setFont(gothic(7.5));
    lblRecvCmd = named(new QLabel(this), QStringLiteral("lblRecvCmd"), Twips::toPixels(420, 8940, 1500, 240));
}

// Construction and Form_Load are separate steps, and mfFormLoaded tells whether the second has
// run; a repeated call therefore neither binds the socket again nor clears the list.
frmMonitorQZ *frmMonitorQZ::loadHidden()
{
    frmMonitorQZ *monitor = load();
    if (!monitor->mfFormLoaded)
        monitor->Form_Load();
    // Looked up again instead of returning the pointer from above, because Form_Load can end the
    // program through endProgram when the display mode cannot be read.
    return loaded();
}

void frmMonitorQZ::unloadMonitor()
{
    if (frmMonitorQZ *monitor = loaded()) {
        // Hidden before Form_Unload gives the main form's menu back, the same order as in
        // cmdBack_Click.
        monitor->hide();
        if (monitor->mfFormLoaded)
            monitor->Form_Unload();
        unload();
    }
}

void frmMonitorQZ::Form_Load()
{
    const QzProgramState &state = gQz();
    // Set before the rest of the work, so that a loadHidden call made during it does not start a
    // second load.
    mfFormLoaded = true;
    gfnlRemoveCloseMenu(this);
    // A close the window system still offers hides the window as "戻る" does.
    routeCloseRequestTo(this, cmdBack);
    centreScreen(this);
    for (QLabel *label : {lblUpdateTime, lblRecvTime, lblRecvCmd})
        label->setVisible(state.gfDebugMode);
    msLastErrMsg.clear();
    lblRecvTime->clear();
    lblRecvCmd->clear();
    // Tiles, start mark and list are brought to their empty state before the socket is bound, so
    // that the first datagram does not meet leftovers.
    msbPicBackColorInit(true);
    clearList();

    QString mode;
    if (!gfnfGetOption(DisplayModeItem, mode)) {
        endProgram();
        return;
    }
    // A stored value that is neither mode shows the comments, as a fresh program would.
    optView[mode.trimmed() == QLatin1String("1") ? 1 : 0]->setChecked(true);

    msbAddEventLog(QStringLiteral("監視開始"), alcInfo, false, false, true, false);
    const QString bindError = m_receiver->bindSocket(quint16(state.glMonitorPort));
    // Without a socket the load ends here: the error pops the window up, the watchdog is not
    // started and the adapter list is not read. The form still counts as loaded, so loadHidden
    // alone does not try the port again.
    if (!bindError.isEmpty()) {
        msbAddEventLog(bindError, alcError, false, true, true, true);
        return;
    }
    runWatchdog(true);
    setLamp(Qt::cyan);
    // Needed for the tile texts even when the stored mode was already checked: toggled does not
    // fire then, but msbReadSetting ends in optView_Click.
    msbReadSetting(true);
    gsbWriteDebugLog(QStringLiteral("●○●○　モニターフォームロード完了　○●○●"));
}

void frmMonitorQZ::Form_Unload()
{
    mfFormLoaded = false;
    gsbAlarmSound(false);
    // The option buttons are read here, so this has to run while the controls still exist. If
    // storing fails the program ends, and the menu and lamp are not restored.
    if (!gfnfSetOption(DisplayModeItem, optView[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1"))) {
        endProgram();
        return;
    }
    if (frmMain *main = frmMain::loaded()) {
        main->msbEnablePopupMenu(true);
        main->setKeepAliveLamp(buttonFace());
    }
    gsbWriteDebugLog(QStringLiteral("◆◇◆◇　モニターフォームアンロード　◇◆◇◆"));
}

void frmMonitorQZ::setLamp(const QColor &colour)
{
    if (frmMain *main = frmMain::loaded())
        main->setKeepAliveLamp(colour);
}

void frmMonitorQZ::runWatchdog(bool on)
{
    // With monitoring off no datagram is awaited: a monitor brought up by an event (the unit's
    // remote-broadcast use setting read with the list) must not call the silence a fault and
    // register the PC.
    if (!on || !gQz().gfMonitorUse) {
        tmrKeepAlive->stop();
        return;
    }
    // Three monitor intervals and two seconds, taken at each start: the option dialog may
    // have changed the interval (and registered anew with it) while the monitor stayed loaded.
    tmrKeepAlive->start((gQz().gbMonitorSpan * 3 + 2) * timing.secondMs);
}

void frmMonitorQZ::rebindIfPortChanged(quint16 port)
{
    const QString error = m_receiver->rebindIfPortChanged(port);
    if (!error.isEmpty())
        msbAddEventLog(error, alcError, false, true, true, true);
}

// ---- the adapter list and the tiles ----

void frmMonitorQZ::msbReadSetting(bool fReadStatus)
{
    // Stays empty after a database fault, so the loop is skipped and the tiles keep their present
    // texts. Numbers without a row keep theirs too; msbSetTile with qasNone is what clears them.
    std::vector<QzAdapterRow> rows;
    try {
        Database work(workDatabasePath());
        rows = qzReadAdapterRows(work, QStringLiteral("tblMonitorQZ"));
        gsbWorkDatabaseRead();
    } catch (const DbError &fault) {
        // Monitoring goes on without the adapters' names.
        gsbTellWorkDatabaseFault(fault);
    }
    for (const QzAdapterRow &row : rows) {
        const int n = row.fldNum;
        if (n < 1 || n > AdapterCount)
            continue;
        lblNo[n]->setText(Cp932::toFullWidth(QString::number(n)));
        // The text arrays count from 0 and the tile arrays from 1: adapter 50 has its comment at
        // index 49 and its labels at 50.
        msComment[n - 1] = gfnsCutAtNull(row.fldComment);
        msIpText[n - 1] = qzTileIpText(row.ip);
        if (fReadStatus)
            gsbWriteDebugLog(qzAdapterListLogLine(n, msComment[n - 1], row.mac), true, alcInfo);
    }
    optView_Click();
}

void frmMonitorQZ::optView_Click()
{
    const bool comments = optView[0]->isChecked();
    for (int i = 1; i <= AdapterCount; ++i) {
        // Reads only the stored texts, so switching the mode needs no database access. A comment
        // is repeated as the tooltip; an address gets none.
        lblComment[i]->setText(comments ? msComment[i - 1] : msIpText[i - 1]);
        lblComment[i]->setToolTip(comments ? msComment[i - 1] : QString());
    }
}

void frmMonitorQZ::msbPicBackColorInit(bool fFullInit)
{
    // The receiver is reset and the start mark dropped in both variants. A full initialisation
    // also clears numbers, comments and addresses through qasNone; the partial one removes just
    // colour, state text and icon, so the adapters stay identifiable after a connection fault.
    m_receiver->reset();
    miStartAdapter = 0;
    for (int i = 1; i <= AdapterCount; ++i) {
        if (fFullInit) {
            msbSetTile(i, qasNone);
            continue;
        }
        QPalette palette = picQZ[i]->palette();
        palette.setColor(QPalette::Window, buttonFace());
        picQZ[i]->setPalette(palette);
        lblState[i]->clear();
        imgState[i]->hide();
    }
}

void frmMonitorQZ::msbSetTile(int adapter, std::uint8_t state)
{
    if (adapter < 1 || adapter > AdapterCount)
        return;
    if (state != qasNone) {
        // Written at each state, so a tile shows its number even if the adapter list had no row
        // for it.
        lblNo[adapter]->setText(Cp932::toFullWidth(QString::number(adapter)));
        // Undoes the hiding by msbPicBackColorInit; a look with picture 0 hides the icon again
        // below.
        imgState[adapter]->show();
    }
    const QzTileLook look = qzTileLook(state, gQz().gfDesignEnv);
    // Each part of the look is optional, and a part without a value leaves the tile as it is. A
    // colour that is present but invalid stands for the button face.
    if (look.back) {
        QPalette palette = picQZ[adapter]->palette();
        palette.setColor(QPalette::Window, look.back->isValid() ? *look.back : buttonFace());
        picQZ[adapter]->setPalette(palette);
    }
    if (look.stateText)
        lblState[adapter]->setText(*look.stateText);
    if (look.picture) {
        imgState[adapter]->setVisible(*look.picture != 0);
        imgState[adapter]->setPixmap(ilsStateIcon[*look.picture]);
    }
    // The stored texts go together with the labels; otherwise the next optView_Click would bring
    // the old comment or address back.
    if (state == qasNone) {
        lblNo[adapter]->clear();
        lblComment[adapter]->clear();
        lblComment[adapter]->setToolTip(QString());
        msComment[adapter - 1].clear();
        msIpText[adapter - 1].clear();
    }
}

// ---- events ----

void frmMonitorQZ::msbAddEventLog(const QString &sListData, int iState, bool fAlarm, bool fPopup, bool fListAdd,
                                  bool fLogOut)
{
    // Log, list, alarm and pop-up are independent of each other, so a caller can, for example,
    // list a line without logging it.
    if (fLogOut)
        gsbWriteDebugLog(sListData, true, iState);
    if (fListAdd) {
        lstLog->insertItem(0, QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"))
                                  + QStringLiteral("  ") + sListData);
        lstLog->setCurrentRow(0);
        // New lines enter at the top, so the oldest are dropped from the end. takeItem hands the
        // item over to the caller, hence the delete.
        while (lstLog->count() > MaxListLines)
            delete lstLog->takeItem(lstLog->count() - 1);
    }
    if (fAlarm && gQz().gfAlarmSound)
        gsbAlarmSound(true);
    // A window already on the screen is left where it is. Otherwise the main form's menu is locked
    // for as long as the window shows; cmdBack_Click and Form_Unload unlock it.
    if (fPopup && !isVisible()) {
        if (frmMain *main = frmMain::loaded())
            main->msbEnablePopupMenu(false);
        show();
        gfnlBringToFront(this);
    }
}

void frmMonitorQZ::msbEventErrRetry(const QString &sErrMsg, bool fPopup)
{
    if (frmMain *main = frmMain::loaded())
        main->msbIconChange(ticError, true);
    msbPicBackColorInit(false);
    // Nothing in this method starts the watchdog again; that takes a later runWatchdog(true).
    tmrKeepAlive->stop();
    setLamp(Qt::red);
    const int category = fPopup ? alcFault : alcError;
    // While the same fault repeats, only the log grows: no new list line, alarm or pop-up.
    // msbDatagramAccepted clears the stored message, so the same fault after a received datagram
    // is reported in full again.
    if (sErrMsg == msLastErrMsg) {
        gsbWriteDebugLog(sErrMsg, true, category);
        return;
    }
    msbAddEventLog(sErrMsg, category, fPopup, fPopup, true, true);
    msLastErrMsg = sErrMsg;
}

void frmMonitorQZ::msbAdapterEvent(int adapter, std::uint8_t state, std::uint8_t param1, std::uint8_t param2)
{
    if (adapter < 1 || adapter > AdapterCount)
        return;
    // This is the previous state only as long as the receiver calls here before it stores the new
    // one. The adapter number counts from 1, the receiver's table from 0.
    const std::uint8_t previous = std::uint8_t(m_receiver->adapterStates().at(adapter - 1));
    if (state == qasStartDetected) {
        // A start with a second parameter of 0 is dropped whole: no tile change, no mark and no
        // notice.
        if (param2 == 0)
            return;
        // Only one tile carries the start mark. If adapter 3 has it and 7 reports a start, tile 3
        // goes back to normal and 7 takes over.
        if (miStartAdapter != 0 && miStartAdapter != adapter)
            msbSetTile(miStartAdapter, qasNormal);
        miStartAdapter = adapter;
    }
    // The start mark outlives a normal state in a monitor information.
    if (!(state == qasNormal && adapter == miStartAdapter))
        msbSetTile(adapter, state);
    // A fault ends the mark. Without this, a later normal state would be skipped above and the
    // tile would go on showing the error.
    if ((state == qasIpDuplicate || state == qasConnectError) && adapter == miStartAdapter)
        miStartAdapter = 0;
    const std::optional<QzMonitorNotice> notice =
        qzAdapterEventNotice(adapter, state, previous, param1, param2, gQz().gfTerminalPopup);
    if (notice)
        msbAddEventLog(notice->text, notice->category, notice->alarm, notice->popup, notice->listed, true);
}

// The adapter and remote numbers are left unnamed because the notice is built from the change
// alone.
void frmMonitorQZ::msbRemoteEvent(int, std::uint8_t, const QzStateChange &change)
{
    const QzMonitorNotice notice = qzRemoteEventNotice(change, gQz().gfTerminalPopup);
    msbAddEventLog(notice.text, notice.category, notice.alarm, notice.popup, true, true);
}

void frmMonitorQZ::msbMonitorCancelled(std::uint8_t reason, bool popup)
{
    gQz().gfMonitorEntry = false;
    // The full initialisation is needed although msbEventErrRetry does one as well: that one is
    // partial and would leave the numbers and comments standing.
    msbPicBackColorInit(true);
    msbEventErrRetry(qzCancelText(reason), popup);
    try {
        Database work(workDatabasePath());
        // Empties the stored list too, so that a later msbReadSetting does not put the old
        // comments back on the cleared tiles.
        work.execute(QStringLiteral("DELETE FROM tblMonitorQZ"));
    } catch (const DbError &fault) {
        gsbTellWorkDatabaseFault(fault);
    }
}

void frmMonitorQZ::msbWriteLog(const QzMonitorEvent &event) { gsbWriteDebugLog(event.text, true, event.category); }

void frmMonitorQZ::msbWriteDebugLog(const QString &text) { gsbWriteDebugLog(text); }

bool frmMonitorQZ::monitorEntry() const { return gQz().gfMonitorEntry; }

QHostAddress frmMonitorQZ::unitAddress() const
{
    const IpBytes &unit = gQz().gbUnitIp;
    // The first byte becomes the highest of the number, as QHostAddress expects. The casts keep
    // the shifts unsigned, which matters for a first byte of 128 or more.
    return QHostAddress(quint32(unit[0]) << 24 | quint32(unit[1]) << 16 | quint32(unit[2]) << 8 | unit[3]);
}

void frmMonitorQZ::msbDatagramAccepted(const QDateTime &when, const QString &commandLabel)
{
    tmrKeepAlive->stop();
    setLamp(Qt::red);
    lblRecvTime->setText(when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
    // With the main form loaded, the watchdog is still stopped when this method ends; a
    // runWatchdog(true) has to follow, or a later silence goes unnoticed. Without the main form it
    // is restarted here at once.
    if (frmMain *main = frmMain::loaded())
        main->msbIconChange(ticReceiving, false);
    else
        runWatchdog(true);
    msLastErrMsg.clear();
    lblRecvCmd->setText(commandLabel);
}

void frmMonitorQZ::tmrKeepAlive_Timer()
{
    // A QTimer repeats by default, so it is stopped to report one silence once.
    tmrKeepAlive->stop();
    setLamp(Qt::yellow);
    gsbWriteDebugLog(QStringLiteral("◎状態監視タイムアウト"));
    // The interval survives the stop, so the text names the wait that really ran: 62000 ms gives
    // 62 seconds. The event is listed and logged without alarm or pop-up.
    msbAddEventLog(qzTimeoutText(tmrKeepAlive->interval() / timing.secondMs), alcFault, false, false, true, true);
    // Cleared before the main form's timer is restarted, so that whatever the timer starts finds
    // the PC unregistered.
    gQz().gfMonitorEntry = false;
    if (frmMain *main = frmMain::loaded()) {
        main->msbIconChange(ticError, false);
        main->msbRestartTimer(true, 500);
    }
}

// ---- buttons ----

void frmMonitorQZ::returnStartTile()
{
    // Only the tile goes back to normal. miStartAdapter keeps its number until another adapter
    // starts, this one reports a fault or msbPicBackColorInit runs.
    if (miStartAdapter != 0)
        msbSetTile(miStartAdapter, qasNormal);
}

void frmMonitorQZ::clearList() { lstLog->clear(); }

void frmMonitorQZ::cmdAlarmStop_Click() { gsbAlarmSound(false); }

void frmMonitorQZ::cmdListInit_Click()
{
    // The question is asked only when the window is on the screen; a call while it is hidden
    // clears the list without a message box.
    if (isVisible() && gfniShowMsg(20018) == mbrNo)
        return;
    clearList();
    returnStartTile();
    gsbAlarmSound(false);
}

// The window serves as the session's owner, but its tcpSock handlers are empty, so the answer is
// not processed in this class.
void frmMonitorQZ::cmdRemoteData_Click() { qz::gsbNetSessionOpen(*this, cmMonitor, nmRemoteCheck); }

// Also reached by a close request, which Form_Load routes to this button. The form stays loaded,
// so the socket and the watchdog keep working.
void frmMonitorQZ::cmdBack_Click()
{
    gsbAlarmSound(false);
    returnStartTile();
    // Off the screen first: the menu it held unlocks only once it has gone.
    hide();
    if (frmMain *main = frmMain::loaded())
        main->msbEnablePopupMenu(true);
}
