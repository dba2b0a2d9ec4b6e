#include "live/frmNetYear.h"

#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/ScreenKit.h"
#include "core/ScreenLifetime.h"
#include "core/frmDlgConnecting.h"
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlInput.h"
#include "core/mdlMsg.h"
#include "core/mdlSub.h"
#include "link/LanFrame.h"
#include "live/LiveSessionScreen.h"
#include "live/TodayScheduleData.h"
#include "live/mdlNetYear.h"
#include "platform/MsgBoxCodes.h"
#include "platform/Twips.h"
#include "schedule/frmInputPattern.h"
#include "schedule/mdlPalette.h"
#include "schedule/mdlYearSchedule.h"
#include "session/NetStatusStrip.h"
#include "session/NetworkToolbar.h"
#include "session/frmNetLog.h"
#include "session/mdlNetwork.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <utility>

using namespace NetModeCode;

namespace {

constexpr int kMsgNoSchedule = 83;
constexpr int kRequestSize = LanFrameLayout::HeaderSize;

frmNetLog *hub() { return frmNetLog::loaded(); }

void showConnecting(bool shown)
{
    if (shown)
        frmDlgConnecting::load()->show();
    else if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
        dialog->hide();
}

// The palette floats beside the calendar without taking the operator's place. Many window
// managers activate it all the same, as it shows or as a dialog over the calendar goes, and
// later than any request of the program's could follow: the first activation after a showing
// goes back to the calendar's window, whose focus is on its year box by then, wherever the
// pointer rests. Any later activation is the operator's own switch to the palette.
class PaletteActivationReturn : public QObject {
public:
    PaletteActivationReturn(QWidget *palette, QWidget *calendar) : QObject(calendar), m_palette(palette), m_calendar(calendar)
    {
        palette->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_palette)
            return false;
        if (event->type() == QEvent::Show) {
            m_armed = true;
        } else if (event->type() == QEvent::WindowActivate && m_armed) {
            m_armed = false;
            m_calendar->window()->activateWindow();
        }
        return false;
    }

private:
    QPointer<QWidget> m_palette;
    QWidget *m_calendar;
    bool m_armed = true;   // made as the palette first shows
};

void showPalette(bool shown)
{
    if (frmInputPattern *palette = frmInputPattern::loaded())
        palette->setVisible(shown);
}

QString programFile(const char *name) { return QDir(gState().gsAppPath).filePath(QString::fromLatin1(name)); }
QString workingDatabase() { return programFile("TempNET.dat"); }

// The day table of the unit's schedule image as the session downloaded it.
QByteArray imageDayTable()
{
    QFile file(programFile("network.tmp"));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(52640))
        throw QvrError(FileErr::PathFileAccess, QStringLiteral("network.tmp: %1").arg(file.errorString()));
    const QByteArray table = file.read(kYearDayTableSize);
    if (table.size() != kYearDayTableSize)
        throw QvrError(FileErr::PathFileAccess, QStringLiteral("network.tmp: 日課表が欠けています。"));
    return table;
}

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

frmNetYear::frmNetYear() : YearCalendarForm("frmNetYear", QStringLiteral("メニュー画面に戻ります。"))
{
    buildButtons();

    mScreen = new YearScreen(gfnYearScreenControls(*this));
    mScreen->gdbSchedule = &gdbSchedule;
    mScreen->edited = &mfEdited;
    mScreen->mayClose = [this] {
        return gfnfNetFormExit(this, mfEdited);
    };
    mScreen->connectEvents(true);
    // While a month is zoomed nothing may be sent or reloaded.
    connect(mScreen, &YearScreen::zoomToggled, this, [this] {
        cmdSend->setEnabled(!mScreen->mfZoomUp);
        cmdReload->setEnabled(!mScreen->mfZoomUp);
    });

    tmrShiftRequest = new QTimer(this);
    tmrShiftRequest->setSingleShot(true);
    connectGuarded(tmrShiftRequest, &QTimer::timeout, this, [this] { sbSendYearCommand(false, true); });

    connectGuarded(netTool, &NetworkToolbar::NetToolClickSend, this, &frmNetYear::netTool_NetToolClickSend);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickReload, this, &frmNetYear::netTool_NetToolClickReload);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickActMode, this, &frmNetYear::netTool_NetToolClickActMode);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickCancel, this, &frmNetYear::netTool_NetToolClickCancel);
    connect(cmdSend, &QPushButton::clicked, netTool, &NetworkToolbar::cmdSend_Click);
    connect(cmdReload, &QPushButton::clicked, netTool, &NetworkToolbar::cmdReload_Click);
    connect(chkNetLog, &QCheckBox::clicked, this, [this] { gsbNetLogShow(this); });
}

frmNetYear::~frmNetYear()
{
    // The controller watches the controls: it goes before them.
    delete mScreen;
}

void frmNetYear::buildButtons()
{
    // The special days' colour sample stands in the toolbar here; the legend keeps the others.
    lblToolBar[1]->setParent(this);
    lblToolBar[1]->setText(QStringLiteral("特定日スケジュール："));
    lblToolBar[1]->setGeometry(Twips::toPixels(8400, 150, 1980, 270));
    lblToolBar[1]->show();
    // Between the jump buttons and the special days' part of the toolbar.
    addEtched(linSeparate, "linSeparate", QRect(8310, 90, 15, 390), QFrame::VLine);
    fraColorSample->resize(Twips::toPixels(0, 0, 6360, 600).size());
    for (QWidget *hidden : {static_cast<QWidget *>(fraPrgTunen), static_cast<QWidget *>(cmdPrint),
                            static_cast<QWidget *>(cmdHelp)})
        hidden->hide();

    const int top = kBottomRow + 120;
    // The developer's log switch finds no room between the legend and 転送: debug mode gives it
    // a row of its own under the legend, and the screen grows by that row.
    chkNetLog = named(new QCheckBox(QStringLiteral("通信ログ表示"), this), "chkNetLog");
    chkNetLog->setGeometry(QRect(Twips::toPixels(120, kBottomRow + 660, 0, 0).topLeft(), chkNetLog->sizeHint()));
    chkNetLog->hide();
    if (gState().gfDebugMode)
        setFormSize(this, kFormWidth, std::max(kFormHeight, kBottomRow + 660 + chkNetLog->height() * Twips::PerPixel + 120));
    cmdSend = named(new QPushButton(QStringLiteral("転送"), this), "cmdSend", Twips::toPixels(kFormWidth - 4080, top, 1200, 420));
    cmdSend->setToolTip(QStringLiteral("QVR-X740に設定内容を送信します。"));
    cmdReload = named(new QPushButton(QStringLiteral("再読込"), this), "cmdReload",
                      Twips::toPixels(kFormWidth - 2760, top, 1200, 420));
    cmdReload->setToolTip(QStringLiteral("QVR-X740から登録内容を再取得します。"));
    // The two stand left of 戻る on its row: Tab meets them before it.
    setTabOrder(cmdReload, cmdBack);
    netTool = new NetworkToolbar(this);
    netTool->setObjectName(QStringLiteral("netTool"));
}

frmNetYear *frmNetYear::openFromMenu()
{
    frmNetYear *screen = load();
    showChildWindow(screen);
    gsbRunGuarded(screen, [screen] { screen->Form_Load(); });
    return loaded();
}

void frmNetYear::Form_Load()
{
    mBusy.emplace();
    mfFileInfoReceived = false;
    mDays = {};
    mScreen->UnitShiftText.clear();
    if (!gsbInitYearForm(*mScreen, schNetSpecialDay)) {
        closeSoon(this);
        return;
    }
    showLegend();
    sbEnableYearControls(false);
    show();
    showConnecting(true);
    tcpSock = gsbNetSessionOpen(this, ConnectModeCode::cmReadWrite);
    connectGuarded(tcpSock, &QVRTcpipSocket::ReceiveComplete, this, &frmNetYear::tcpSock_ReceiveComplete);
    connectGuarded(tcpSock, &QVRTcpipSocket::SendComplete, this, &frmNetYear::tcpSock_SendComplete);
}

// ---- start-up and reload exchange

void frmNetYear::tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData)
{
    frmNetLog *session = hub();
    // A session that ended the screen (a refusal, a unit without a schedule) has told the clerk.
    if (!session || mfClosed || closesSoon(this))
        return;
    const bool sending = session->NetMode == nmSend;
    switch (lanCommandOf(RecvData)) {
    case LanCommand::cmdFileInfo:
        mfFileInfoReceived = true;
        break;
    case LanCommand::cmdActModeChange:
        // A reload whose return to automatic broadcast the unit refused (its message closed by
        // now) reads the unit again: the keep-alive that followed brought no file information.
        if (session->NetMode == nmInitialize && RecvData.size() > LanFrameLayout::ResultOffset
            && quint8(RecvData.at(LanFrameLayout::ResultOffset)) == LanResult::resNoSchedule)
            session->msbReload();
        break;
    case LanCommand::cmdConnKeep:
        if (session->NetMode == nmInitialize && mfFileInfoReceived)
            sbStartYearRequest();
        else if (session->NetMode == nmChange)
            sbBackFromModeChange();
        break;
    case LanCommand::cmdYearRecvRq:
    case LanCommand::cmdShiftRecvRq:
        sbCloseWhenNoData(RecvData);
        break;
    case LanCommand::cmdYearRecv:
        sbReceiveYearTable(RecvData);
        break;
    case LanCommand::cmdTodayRecv:
        sbReceiveToday(RecvData);
        break;
    case LanCommand::cmdShiftRecv:
        sbReceiveShiftTable(RecvData);
        break;
    case LanCommand::cmdYearSendRq:
        if (sending)
            sbSendYearTable();
        break;
    case LanCommand::cmdYearSend:
        if (sending)
            sbMakeWorkFile();
        break;
    case LanCommand::cmdScheduleSendRqYear:
        if (sending) {
            miChunkNo = 1;
            sbSendNextChunk();
        }
        break;
    case LanCommand::cmdScheduleSendYear:
        if (!sending)
            break;
        if (miChunkNo != 0)
            sbSendNextChunk();
        else
            sbFinishSend();
        break;
    default:
        break;
    }
}

void frmNetYear::tcpSock_SendComplete(const QByteArray &SendData)
{
    if (!mfClosed)
        mAck.frameSent(SendData);
}

void frmNetYear::sbStartYearRequest()
{
    mfFileInfoReceived = false;
    // The unit's settings and the span of years come from the unit's copy of the project.
    if (const NetMenuHook *menu = gNetMenuHook(); menu && menu->msbGetSetting)
        menu->msbGetSetting(true);
    sbSendYearCommand(true, false);
}

// An answer that announces no data would leave the exchange waiting for ever: the unit holds
// no schedule to show.
void frmNetYear::sbCloseWhenNoData(const QByteArray &frame)
{
    if (frame.size() <= LanFrameLayout::ResultOffset || quint8(frame.at(LanFrameLayout::ResultOffset)) != LanResult::resNoSchedule)
        return;
    // The keep-alive's answer ends the exchange, so the session can close.
    frmNetLog *session = hub();
    showConnecting(false);
    session->NetMode = nmNone;
    session->msbSendCommand(LanCommand::cmdConnKeep);
    gfniShowMsg(kMsgNoSchedule);
    closeSoon(this);
}

void frmNetYear::sbReceiveYearTable(const QByteArray &frame)
{
    frmNetLog *session = hub();
    if (session->NetMode != nmInitialize) {
        mAck.send(session->session, LanCommand::cmdYearRecv);
        return;
    }
    // The merge runs in one go, without yielding: nothing can reach the working database or
    // unload the screen under its open transaction.
    const QDate today = mScreen->todayOnButton();
    bool merged = false;
    try {
        gdbSchedule.close();
        removeDatabaseSideFiles(workingDatabase());
        gsbCopyOrMoveFile(gfnsSessionDatabasePath(), workingDatabase(), true);
        gdbSchedule.open(workingDatabase());
        merged = fnfMergeUnitDayTable(gdbSchedule, imageDayTable(), frame, gState().giStartYear, today, mDays);
    } catch (const std::exception &) {
        merged = false;
    }
    if (!merged) {
        mAck.send(session->session, LanCommand::cmdYearRecv);
        sbFailAndClose(QStringLiteral("本体の年間スケジュールを読み込めませんでした。\n画面を閉じます。"));
        return;
    }
    mScreen->mfTodayChanged = false;
    mAck.send(session->session, LanCommand::cmdYearRecv, [this] { sbSendTodayDateRequest(); });
}

void frmNetYear::sbReceiveToday(const QByteArray &frame)
{
    for (int i = 0; i < 4; ++i)
        mTodayBcd[i] = quint8(frame.at(TodayBlock::FrameOffset + TodayBlock::Day + i));
    mTodayFlags = quint8(frame.at(TodayBlock::FrameOffset + TodayBlock::Flags));
    // Nothing else can run meanwhile: the screen is disabled and the session is starting up.
    mAck.send(hub()->session, cmdTodayRecv, [this] { tmrShiftRequest->start(requestDelayMs); });
}

void frmNetYear::sbReceiveShiftTable(const QByteArray &frame)
{
    frmNetLog *session = hub();
    mAck.send(session->session, LanCommand::cmdShiftRecv);
    if (session->NetMode == nmInitialize) {
        mScreen->UnitShiftText = gfnYearMarkData(QByteArrayView(frame).sliced(LanFrameLayout::HeaderSize), mTodayBcd,
                                                 mTodayFlags);
        frmInputPattern *palette = frmInputPattern::load();
        palette->Form_Load(gdbSchedule, mScreen->paletteHost());
        delete mPaletteReturn.data();
        mPaletteReturn = new PaletteActivationReturn(palette, this);
        gsbFillYearList(*mScreen);
        mfEdited = false;
        sbEnableYearControls(true);
        showPalette(true);
        session->NetMode = nmNone;
        if (!session->isLoaded())
            closeSoon(this);
    }
    showConnecting(false);
    mBusy.reset();
}

// The end of an operation-mode change or a broadcast stop: the edits go on where they were,
// unless their working copy is gone.
void frmNetYear::sbBackFromModeChange()
{
    frmNetLog *session = hub();
    if (!QFile::exists(workingDatabase())) {
        session->NetMode = nmInitialize;
        sbReload(false);
        return;
    }
    session->NetMode = nmNone;
    if (!gdbSchedule.isOpen())
        gdbSchedule.open(workingDatabase());
    sbShowIdle();
}

void frmNetYear::sbReload(bool fAsk)
{
    if (fAsk && mfEdited && gfniShowMsg(48) != mbrYes)
        return;
    mBusy.emplace();
    showConnecting(true);
    sbEnableYearControls(false);
    showPalette(false);
    gdbSchedule.close();
    removeDatabaseFile(workingDatabase());
    hub()->msbReload();
}

// ---- sending

void frmNetYear::netTool_NetToolClickSend()
{
    if (!mfEdited) {
        gfniShowMsg(51);
        return;
    }
    if (gfniShowMsg(47) != mbrYes)
        return;
    showConnecting(true);
    sbEnableYearControls(false);
    showPalette(false);
    hub()->NetMode = nmSend;
    sbSendYearCommand(false, false);
}

void frmNetYear::sbSendYearTable()
{
    mDays.todayChanged = mScreen->mfTodayChanged;
    QByteArray frame(LanFrameLayout::HeaderSize, '\0');
    frame += gfnYearSendBody(gdbSchedule, gState().giStartYear, mScreen->todayOnButton(), mDays);
    hub()->msbSendData(LanCommand::cmdYearSend, frame);
}

// The unit has taken the changed days: its schedule file follows, rebuilt whole before any of
// it is sent.
void frmNetYear::sbMakeWorkFile()
{
    try {
        gsbMakeWorkFile(gdbSchedule, gState().gsAppPath, gState().giStartYear, clock(), mScreen->todayOnButton());
    } catch (const std::exception &error) {
        // The edits stay, to be sent again.
        showConnecting(false);
        frmMsgBox::ShowModeless(QStringLiteral("本体に転送するスケジュールファイルを作成できませんでした。\n") + errorText(error),
                                mbiCritical, mbbOk, mbdFirst);
        try {
            if (!gdbSchedule.isOpen())
                gdbSchedule.open(workingDatabase());
        } catch (const std::exception &) {
            sbFailAndClose(QStringLiteral("作業用のデータベースを開けません。\n画面を閉じます。"));
            return;
        }
        hub()->NetMode = nmNone;
        sbShowIdle();
        return;
    }
    hub()->msbSendCommand(LanCommand::cmdScheduleSendRqYear);
}

void frmNetYear::sbSendNextChunk()
{
    const std::int16_t chunk = miChunkNo;
    if (gfnfSendFileChunk(programFile("Work.dat"), miChunkNo, LanCommand::cmdScheduleSendYear))
        return;
    // The unit is waiting for this chunk: the upload is ended first, or the session's close
    // would wait for an exchange that never ends.
    hub()->NetMode = nmNone;
    gsbSendChunkAbort(LanCommand::cmdScheduleSendYear, chunk);
    closeSoon(this);
}

// The unit has taken the file: what was sent becomes the session's copy, and the screen
// loads afresh from the unit.
void frmNetYear::sbFinishSend()
{
    try {
        gsbAdoptSentSchedule(gState().gsAppPath);
    } catch (const std::exception &error) {
        // The session's file information stays as it was, so the reload downloads the unit's
        // file afresh.
        showConnecting(false);
        frmMsgBox::ShowModeless(QStringLiteral("本体に転送したスケジュールを保存できませんでした。\n本体から読み込み直します。\n")
                                    + errorText(error),
                                mbiCritical, mbbOk, mbdFirst);
    }
    tryDeleteFile(programFile("Work.dat"));
    mfEdited = false;
    sbReload(false);
}

// ---- operation mode and broadcast stop

void frmNetYear::netTool_NetToolClickReload() { sbReload(true); }

void frmNetYear::netTool_NetToolClickActMode()
{
    showConnecting(true);
    sbEnableYearControls(false);
    gsbActModeToggle();
}

void frmNetYear::netTool_NetToolClickCancel()
{
    showConnecting(true);
    sbEnableYearControls(false);
    hub()->msbBroadCancel();
}

// ---- controls and requests

void frmNetYear::sbEnableYearControls(bool fEnabled)
{
    // The controls that a zoomed month keeps disabled.
    const QWidget *const zoomBound[] = {cmdSend, cmdReload, cboYear, cboMonth, cmdBeforeMonth, cmdNextMonth, cmdToday, cmdAllDelete};
    const bool free = fEnabled && !mScreen->mfZoomUp;
    for (QWidget *control : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // The toolbar's frame and separator are only drawn: never enabled or disabled.
        if (std::ranges::find(shpToolBar, control) != shpToolBar.end()
            || std::ranges::find(linSeparate, control) != linSeparate.end())
            continue;
        const bool bound = std::find(std::begin(zoomBound), std::end(zoomBound), control) != std::end(zoomBound);
        control->setEnabled(bound ? free : fEnabled);
    }
    // The calendar's own rule at the ends of the span holds over the exchange's.
    gsbEnableSixMonthButtons(*mScreen, free);
    setEnabled(fEnabled);
    // The calendar enables the screen itself once it has drawn: its frame keeps it shut while
    // an exchange runs.
    if (QWidget *frame = childWindowFrame(this); frame != this)
        frame->setEnabled(fEnabled);
    gsbNetToolbarState(objectName(), fEnabled);
    if (fEnabled)
        gsbSetFocusSafe(cboYear);
}

void frmNetYear::sbSendYearCommand(bool fYear, bool fShift)
{
    const quint8 command = fShift ? LanCommand::cmdShiftRecvRq : fYear ? LanCommand::cmdYearRecvRq : LanCommand::cmdYearSendRq;
    if (frmNetLog *session = hub())
        session->msbSendData(command, QByteArray(kRequestSize, '\0'));
}

void frmNetYear::sbSendTodayDateRequest()
{
    hub()->msbSendData(cmdTodayRecvRq, gfnTodayDateRequest(mScreen->todayOnButton()));
}

// The calendar open for painting again.
void frmNetYear::sbShowIdle()
{
    showPalette(true);
    sbEnableYearControls(true);
    showConnecting(false);
    mBusy.reset();
}

void frmNetYear::sbFailAndClose(const QString &text)
{
    showConnecting(false);
    frmMsgBox::ShowModeless(text, mbiCritical, mbbOk, mbdFirst);
    closeSoon(this);
}

void frmNetYear::keyReleaseEvent(QKeyEvent *event)
{
    // F1 without a modifier asks for help, which this screen does not have.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier)
        return;
    QWidget::keyReleaseEvent(event);
}

void frmNetYear::closeEvent(QCloseEvent *event)
{
    // A screen closes once: it is deleted once the event loop comes back.
    if (mfClosed)
        return;
    mfClosed = true;
    tmrShiftRequest->stop();
    mAck.drop();
    mScreen->miNowMonth = 0;
    mScreen->miNowYear = 0;
    mScreen->mfZoomUp = false;
    mScreen->mfTodayChanged = false;
    mDays = {};
    gsbCloseDatabase(gdbSchedule);
    frmInputPattern::Unload();
    removeDatabaseFile(workingDatabase());
    // Errors while closing are not reported: each step still runs.
    try {
        if (tcpSock)
            gsbNetSessionClose(this, true);
    } catch (...) {
    }
    showConnecting(false);
    mBusy.reset();
    tcpSock = nullptr;
    QWidget::closeEvent(event);
}
