/*
 * Edits the unit's lists of time shifts and pauses over a network session. Form_Load opens the
 * session, and the frames reaching tcpSock_ReceiveComplete then drive the start-up: the session
 * copy is opened, today's schedule is requested, and the table follows after a short pause. The
 * rows live in mRows, one list per tab, from which the grids, the calendar marks and the preview
 * arguments are made. Storing or deleting a row changes mRows and sets mfEdited; the unit learns
 * of it only through the send button. The form is disabled during an exchange, and NetMode tells
 * the handlers which exchange is running.
 */
#include "live/frmNetMoveUpDown.h"

#include "core/FormKeys.h"
#include "core/MainWindowRef.h"
#include "core/Picker.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/ScreenKit.h"
#include "core/ScreenLifetime.h"
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlMsg.h"
#include "editors/EditorScreen.h"
#include "link/LanFrame.h"
#include "link/QVRTcpipSocket.h"
#include "live/LiveSessionScreen.h"
#include "live/ShiftPauseLists.h"
#include "live/TodayScheduleData.h"
#include "live/frmNetDayStep.h"
#include "live/mdlMoveUpDown.h"
#include "platform/MsgBoxCodes.h"
#include "platform/SpreadGrid.h"
#include "platform/Twips.h"
#include "session/NetStatusStrip.h"
#include "session/NetworkToolbar.h"
#include "session/frmNetLog.h"
#include "session/mdlNetwork.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

using namespace NetModeCode;

namespace {

constexpr int kFormHeightTwips = 6300;
constexpr int kBackMarginTwips = 1410;   // the screen ends this far right of the back button's left edge
constexpr int kMsgNoSchedule = 83;

// Gives the window that carries the session, with its NetMode and its send methods. It can be
// null, so code that may run without a session tests it first.
frmNetLog *hub() { return frmNetLog::loaded(); }

// An exchange is running while the main window's status strip is disabled.
bool stripBusy()
{
    // Without a strip or its toolbar the answer is false, so the buttons are not blocked.
    const NetStatusStrip *strip = gNetStatusStrip();
    return strip && strip->picToolbar && !strip->picToolbar->isEnabled();
}

QComboBox *dropDown(QWidget *parent, const char *name, const QRect &place, const QString &tip)
{
    auto *box = named(new QComboBox(parent), name, place);
    box->setToolTip(tip);
    return box;
}

// A value that is not listed leaves the box as it was. When the index does change,
// currentIndexChanged fires, so choosing a year or a month this way also rebuilds the day list.
void chooseItemData(QComboBox *box, int value)
{
    if (const int at = box->findData(value); at >= 0)
        box->setCurrentIndex(at);
}

// No selection counts as 0, which is no valid month or day, so a date built from it is invalid
// rather than wrong by a little.
int chosenData(const QComboBox *box) { return box->currentIndex() < 0 ? 0 : box->currentData().toInt(); }

} // namespace

frmNetMoveUpDown::frmNetMoveUpDown()
{
    setObjectName(QStringLiteral("frmNetMoveUpDown"));
    setWindowTitle(QStringLiteral("繰上げ・繰下げ、休止"));
    // Made in the order Tab walks them: the lists, the drop-down calendar that opens over the
    // top of the entry, the entry, the buttons below.
    buildLists();
    buildCalendar();
    buildEntry();
    buildButtons();
    // The width follows the left edge of the back button, so this has to come after buildButtons.
    setFormSize(this, cmdBack->x() * Twips::PerPixel + kBackMarginTwips, kFormHeightTwips);

    tmrShiftRequest = new QTimer(this);
    // Fires once per start. It is started when the acknowledgement of today's schedule has gone
    // out, and it then asks for the table.
    tmrShiftRequest->setSingleShot(true);
    connectGuarded(tmrShiftRequest, &QTimer::timeout, this, [this] { sbSendShiftCommand(true); });

    // The handlers are connected only after the controls exist. Adding the first tab already
    // changes the current index, and tabMode_Click would then touch a calendar frame and entry
    // controls that are not made yet.
    connectGuarded(tabMode, &QTabWidget::currentChanged, this, &frmNetMoveUpDown::tabMode_Click);
    for (int list = 0; list < 2; ++list) {
        // Both releases are needed, since a row can be selected by mouse or by keyboard and the
        // entry has to follow either way.
        connectGuarded(sstUpDown[list], &SpreadGrid::MouseUp, this, [this, list] { sbRefreshEntry(list); });
        connectGuarded(sstUpDown[list], &SpreadGrid::KeyUp, this, [this, list] { sbRefreshEntry(list); });
    }
    connectGuarded(cboYear, &QComboBox::currentIndexChanged, this, &frmNetMoveUpDown::cboYear_Click);
    connectGuarded(cboMonth, &QComboBox::currentIndexChanged, this, &frmNetMoveUpDown::cboMonth_Click);
    connectGuarded(cmdSet, &QPushButton::clicked, this, &frmNetMoveUpDown::cmdSet_Click);
    connectGuarded(cmdDel, &QPushButton::clicked, this, &frmNetMoveUpDown::cmdDel_Click);
    connectGuarded(cmdShowSchedule, &QPushButton::clicked, this, &frmNetMoveUpDown::cmdShowSchedule_Click);
    connectGuarded(cmdBack, &QPushButton::clicked, this, &frmNetMoveUpDown::cmdBack_Click);
    // These two buttons have no handler of their own here: they call the toolbar's slots, and the
    // screen acts on the toolbar's NetToolClick signals.
    connect(cmdSend, &QPushButton::clicked, netTool, &NetworkToolbar::cmdSend_Click);
    connect(cmdReload, &QPushButton::clicked, netTool, &NetworkToolbar::cmdReload_Click);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickSend, this, &frmNetMoveUpDown::netTool_NetToolClickSend);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickReload, this, &frmNetMoveUpDown::netTool_NetToolClickReload);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickActMode, this, &frmNetMoveUpDown::netTool_NetToolClickActMode);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickCancel, this, &frmNetMoveUpDown::netTool_NetToolClickCancel);
    connect(chkNetLog, &QCheckBox::clicked, this, [this] { gsbNetLogShow(this); });
    connectGuarded(cmdShowCalendar, &QPushButton::clicked, this, &frmNetMoveUpDown::cmdShowCalendar_Click);
    connectGuarded(cmdPrevMonth, &QPushButton::clicked, this, [this] { sbStepCalendarMonth(-1); });
    connectGuarded(cmdNextMonth, &QPushButton::clicked, this, [this] { sbStepCalendarMonth(+1); });
    connectGuarded(sstMonth, &SpreadGrid::Click, this, &frmNetMoveUpDown::sstMonth_Click);
    // Focus is watched for the whole application, because the calendar has to close wherever the
    // focus goes.
    connectGuarded(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { sbCalendarLostFocus(now); });
    bindPicker({this, picMonth, [this] { return cboDay; }});

    // Key preview: Enter moves the focus; a click on the screen or the entry closes the calendar.
    installEventFilter(this);
    // The search is recursive, so it also reaches the tab bar that eventFilter tests for. Controls
    // created after this point would not be covered.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    keepOwnEnterRule(this);
}

frmNetMoveUpDown::~frmNetMoveUpDown() = default;

void frmNetMoveUpDown::buildLists()
{
    tabMode = named(new QTabWidget(this), "tabMode", {10, 10, 330, 350});
    const char *tabs[] = {"繰上げ・繰下げ", "休止"};
    // The same index picks the tab, the grid, the rows in mRows and the ShiftPauseList value: 0
    // for shifts, 1 for pauses. Changing the tab order would break that match.
    for (int list = 0; list < 2; ++list) {
        auto *page = new QWidget;
        sstUpDown[list] = gfnShiftPauseListGrid(page, list, {4, 4, 318, 310});
        tabMode->addTab(page, QString::fromUtf8(tabs[list]));
    }
}

void frmNetMoveUpDown::buildEntry()
{
    fraSet = named(new QGroupBox(QStringLiteral("変更"), this), "fraSet", {350, 10, 316, 350});
    namedLabel(fraSet, "lblDate", QStringLiteral("日付"), {14, 26, 80, 20});
    cboYear = dropDown(fraSet, "cboYear", {14, 48, 90, 26}, QStringLiteral("設定する年を選択してください。"));
    cboMonth = dropDown(fraSet, "cboMonth", {108, 48, 66, 26}, QStringLiteral("設定する月を選択してください。"));
    cboDay = dropDown(fraSet, "cboDay", {178, 48, 66, 26}, QStringLiteral("設定する日を選択してください。"));
    for (int month = 1; month <= 12; ++month)
        cboMonth->addItem(QStringLiteral("%1月").arg(month, 2), month);
    cmdShowCalendar = named(new QPushButton(QStringLiteral("▼"), fraSet), "cmdShowCalendar", {248, 48, 26, 26});
    cmdShowCalendar->setToolTip(QStringLiteral("カレンダーを表示します。"));

    namedLabel(fraSet, "lblTime", QStringLiteral("開始時刻"), {14, 86, 80, 20});
    txtHour = named(new QLineEdit(QStringLiteral("0"), fraSet), "txtHour", {14, 108, 40, 26});
    updHour = named(new QSpinBox(fraSet), "updHour", {54, 108, 18, 26});
    namedLabel(fraSet, "lblColon", QStringLiteral("："), {76, 112, 14, 20});
    txtMinute = named(new QLineEdit(QStringLiteral("0"), fraSet), "txtMinute", {92, 108, 40, 26});
    updMinute = named(new QSpinBox(fraSet), "updMinute", {132, 108, 18, 26});
    updHour->setRange(0, 23);
    updMinute->setRange(0, 59);

    const QString kinds[] = {QStringLiteral("繰上げ"), QStringLiteral("繰下げ")};
    for (int i = 0; i < 2; ++i)
        optTimeMove[i] = named(new QRadioButton(kinds[i], fraSet), indexedName("optTimeMove", i), {14 + 96 * i, 150, 90, 24});
    txtMoveMin = named(new QLineEdit(QStringLiteral("10"), fraSet), "txtMoveMin", {14, 184, 40, 26});
    updMoveMin = named(new QSpinBox(fraSet), "updMoveMin", {54, 184, 18, 26});
    updMoveMin->setRange(1, 60);
    lblMinutes = namedLabel(fraSet, "lblMinutes", QStringLiteral("分"), {78, 188, 20, 20});
    txtMoveMin->setToolTip(QStringLiteral("繰上げ、繰下げする時間を入力してください。"));

    const struct {
        QLineEdit *box;
        QSpinBox *upDown;
    } numbers[] = {{txtHour, updHour}, {txtMinute, updMinute}, {txtMoveMin, updMoveMin}};
    for (const auto &number : numbers) {
        number.box->setAlignment(Qt::AlignRight);
        gsbBindNumberBox(number.box, number.upDown);
        QLineEdit *box = number.box;
        QSpinBox *upDown = number.upDown;
        // The limits are read from the spin box at each change, so the setRange calls above are
        // the one place to alter them.
        connectGuarded(box, &QLineEdit::textChanged, this,
                       [box, upDown] { gsbTextClampNumber(box, upDown->minimum(), upDown->maximum()); });
    }
    for (QLineEdit *time : {txtHour, txtMinute})
        time->setToolTip(QStringLiteral("開始時刻を入力してください。"));

    cmdShowSchedule = named(new QPushButton(QStringLiteral("ｽｹｼﾞｭｰﾙ参照"), fraSet), "cmdShowSchedule", {14, 236, 130, 40});
    cmdShowSchedule->setToolTip(QStringLiteral("選択されている日付のスケジュールを表示します。"));
    cmdDel = named(new QPushButton(QStringLiteral("削除"), fraSet), "cmdDel", {14, 292, 130, 44});
    cmdDel->setToolTip(QStringLiteral("登録内容を削除します。"));
    cmdSet = named(new QPushButton(QStringLiteral("登録"), fraSet), "cmdSet", {166, 292, 130, 44});
    cmdSet->setToolTip(QStringLiteral("入力内容を登録します。"));
}

void frmNetMoveUpDown::buildButtons()
{
    chkNetLog = named(new QCheckBox(QStringLiteral("通信ログ表示"), this), "chkNetLog", {10, 378, 130, 24});
    cmdSend = named(new QPushButton(QStringLiteral("転送"), this), "cmdSend", {400, 370, 84, 40});
    cmdSend->setToolTip(QStringLiteral("QVR-X740に設定内容を送信します。"));
    cmdReload = named(new QPushButton(QStringLiteral("再読込"), this), "cmdReload", {490, 370, 84, 40});
    cmdReload->setToolTip(QStringLiteral("QVR-X740から登録内容を再取得します。"));
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), "cmdBack", {580, 370, 84, 40});
    cmdBack->setToolTip(QStringLiteral("メニュー画面に戻ります。"));
    netTool = named(new NetworkToolbar(this), "netTool");
}

void frmNetMoveUpDown::buildCalendar()
{
    picMonth = named(new QFrame(this), "picMonth", {300, 0, 270, 246});
    picMonth->setFrameShape(QFrame::Box);
    picMonth->setAutoFillBackground(true);
    // The month buttons stand above the month grid: made first, so Tab meets them first.
    cmdPrevMonth = named(new QPushButton(QStringLiteral("<<"), picMonth), "cmdPrevMonth", {0, 0, 30, 24});
    cmdPrevMonth->setToolTip(QStringLiteral("前の月を表示します。"));
    cmdNextMonth = named(new QPushButton(QStringLiteral(">>"), picMonth), "cmdNextMonth", {240, 0, 30, 24});
    cmdNextMonth->setToolTip(QStringLiteral("次の月を表示します。"));
    const MonthCalendarControls month = gfnBuildMonthCalendar(picMonth);
    lblMonth = month.lblMonth;
    sstMonth = month.sstMonth;
    lblMonth->setGeometry(30, 0, 210, 24);
    // The calendar object draws into the controls just made and remembers the month it shows. The
    // screen reads that month and its patterns back through cells().
    mCalendar = std::make_unique<ShiftPauseCalendar>(month);
    picMonth->hide();
}

frmNetMoveUpDown *frmNetMoveUpDown::openFromMenu()
{
    frmNetMoveUpDown *screen = load();
    gsbRunGuarded(screen, [screen] { screen->Form_Load(); });
    // Asks again for the loaded screen instead of returning the pointer from above, since the
    // screen may have been unloaded while Form_Load ran.
    return loaded();
}

void frmNetMoveUpDown::Form_Load()
{
    // Stays set beyond this method: it is released when the table has been shown, or when the
    // screen closes.
    mBusy.emplace();
    mfEdited = false;
    picMonth->hide();
    sstUpDown[0]->setColHiddenAt(5, !gState().gfDebugMode);
    // Taken once per load. The request to the unit, the year list, the proposed day, the date
    // check and the calendar marks share this value, so they agree even if midnight passes while
    // the screen is open.
    mdToday = clock();
    optTimeMove[1]->setChecked(true);
    txtMoveMin->setText(QStringLiteral("10"));
    tabMode->setCurrentIndex(0);
    for (SpreadGrid *grid : sstUpDown)
        gsbShowShiftPauseRows(*grid, {});
    // Disabled before it is shown, so nothing can be entered until sbReceiveTable has filled the
    // lists.
    sbEnableForm(false);
    showChildWindow(this);
    gsbShowConnecting(true);
    tcpSock = gsbNetSessionOpen(this, ConnectModeCode::cmReadWrite);
    connectGuarded(tcpSock, &QVRTcpipSocket::ReceiveComplete, this, &frmNetMoveUpDown::tcpSock_ReceiveComplete);
    connectGuarded(tcpSock, &QVRTcpipSocket::SendComplete, this, &frmNetMoveUpDown::tcpSock_SendComplete);
}

// Anything but the second tab gives 0, so the result can be used as an index without a check.
int frmNetMoveUpDown::currentList() const { return tabMode->currentIndex() == 1 ? 1 : 0; }

// ---- the session

void frmNetMoveUpDown::tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData)
{
    frmNetLog *session = hub();
    // A session that ended the screen (a refusal, a unit without a schedule) has told the clerk.
    if (!session || mfClosed || closesSoon(this))
        return;
    // Start-up passes through cmdConnKeep, cmdTodayRecv and cmdShiftRecv in that order. Sending
    // starts with the unit's answer cmdShiftSendRq, upon which the table goes out, and ends with
    // cmdShiftSend, upon which everything is read again.
    switch (lanCommandOf(RecvData)) {
    case LanCommand::cmdConnKeep:
        if (session->NetMode == nmInitialize) {
            // The session copy's open and the settings' read may meet the same lock: it is told
            // once, and a screen without its settings has nothing to show.
            const FileCauseToldOnce once;
            try {
                gsbOpenSessionCopy(mSession);
            } catch (const ScreenUnloaded &) {
                // Caught ahead of the catch-all, which would otherwise swallow it and try to close
                // a screen that is already being unloaded.
                throw;
            } catch (...) {
                gsbCloseOnCaughtError(this);
                return;
            }
            sbRequestTodaySchedule();
        } else if (session->NetMode == nmChange) {
            // A change of mode does not fetch the table again: mRows keeps its rows, unsent edits
            // included.
            session->NetMode = nmNone;
            sbEnableForm(true);
            sbRefreshEntry(0);
            gsbShowConnecting(false);
            mBusy.reset();
        }
        break;
    case LanCommand::cmdTodayRecv:
        // The pause before the table request counts from the acknowledgement going out. Nothing
        // else can run meanwhile: the screen is disabled and the session starting up.
        mAck.send(session->session, LanCommand::cmdTodayRecv, [this] { tmrShiftRequest->start(shiftRequestDelayMs); });
        // Kept for the calendar, which gets these flags together with today's date in
        // sbShowMonthCalendar.
        mbTodayFlags = quint8(RecvData.at(TodayBlock::FrameOffset + TodayBlock::Flags));
        break;
    case LanCommand::cmdShiftRecvRq:
        // The unit holds no schedule, so there is no table: the screen has nothing to show.
        if (quint8(RecvData.at(LanFrameLayout::ResultOffset)) == LanResult::resNoSchedule) {
            session->NetMode = nmNone;
            session->cmdDisconnect->click();
            gfniShowMsg(kMsgNoSchedule);
            closeSoon(this);
        }
        break;
    case LanCommand::cmdShiftRecv:
        sbReceiveTable(RecvData);
        break;
    case LanCommand::cmdShiftSendRq:
        sbSendShiftPauseTable();
        break;
    case LanCommand::cmdShiftSend:
        // Cleared before sbReload, which would otherwise ask whether to give up edits that the
        // unit has just taken.
        mfEdited = false;
        sbReload();
        break;
    default:
        break;
    }
}

void frmNetMoveUpDown::tcpSock_SendComplete(const QByteArray &SendData)
{
    // mAck has to hear of frames that have gone out, because the step waiting behind an
    // acknowledgement, here the start of the timer, runs from there.
    if (!mfClosed)
        mAck.frameSent(SendData);
}

void frmNetMoveUpDown::sbRequestTodaySchedule()
{
    hub()->msbSendData(LanCommand::cmdTodayRecvRq, gfnTodayDateRequest(mdToday));
}

void frmNetMoveUpDown::sbSendShiftCommand(bool fReceive)
{
    // The timer can call this, so the session is tested first. True asks the unit for its table,
    // false asks it to accept ours; neither command carries data beyond the zeroed header block.
    if (frmNetLog *session = hub())
        session->msbSendData(fReceive ? LanCommand::cmdShiftRecvRq : LanCommand::cmdShiftSendRq,
                             QByteArray(LanFrameLayout::HeaderSize, '\0'));
}

void frmNetMoveUpDown::sbReceiveTable(const QByteArray &frame)
{
    frmNetLog *session = hub();
    session->msbSendResult(LanCommand::cmdShiftRecv, LanResult::resOK);
    // The rows are replaced only during start-up. At other times the table leaves mRows alone, and
    // just the date lists and the entry are refreshed.
    if (session->NetMode == nmInitialize) {
        try {
            sbReadShiftPauseTable(frame);
        } catch (const QvrError &) {
            // A date the calendar cannot hold: nothing the lists show could go back whole.
            gsbShowConnecting(false);
            frmMsgBox::ShowModeless(QStringLiteral("本体から受信した繰上げ・繰下げ、休止の内容が正しくありません。"), 16, 0, 0);
            closeSoon(this);
            return;
        }
        mfEdited = false;
        tabMode->setCurrentIndex(0);
        sbEnableForm(true);
        // Has to happen before sbRefreshEntry below, which does nothing while the mode is
        // nmInitialize.
        session->NetMode = nmNone;
    }
    // Remembered for tabMode_Click, which gives the pause grid this height when the shift tab
    // cannot be used.
    mShiftGridHeight = sstUpDown[0]->height();
    sbFillDateLists();
    sbRefreshEntry(currentList());
    gsbShowConnecting(false);
    mBusy.reset();
}

void frmNetMoveUpDown::sbReadShiftPauseTable(const QByteArray &frame)
{
    // Both lists are read into a local first. If either one throws, mRows and the grids still hold
    // what they had, and not one new list beside one old.
    std::array<std::vector<ShiftPauseRow>, 2> read;
    for (int list = 0; list < 2; ++list) {
        read[list] = ::sbReadShiftPauseTable(frame, ShiftPauseList(list));
        // Padded with empty rows to the fixed number of records, so a new entry can be stored in
        // any of those rows without growing the list.
        read[list].resize(ShiftPause::Records);
    }
    mRows = std::move(read);
    for (int list = 0; list < 2; ++list)
        gsbShowShiftPauseRows(*sstUpDown[list], mRows[list]);
    // The month was worked out with the old rows, so it is dropped and made anew when next shown.
    mCalendar->forget();
}

// Sorts and redraws together, because grid row n has to show mRows[list][n - 1]: storing and
// deleting find their row by its position in the grid.
void frmNetMoveUpDown::sbSortList(int list)
{
    ::sbSortList(mRows[list]);
    gsbShowShiftPauseRows(*sstUpDown[list], mRows[list]);
}

void frmNetMoveUpDown::sbSendShiftPauseTable()
{
    QByteArray frame;
    try {
        frame = ::sbSendShiftPauseTable(mRows[0], mRows[1]);
    } catch (...) {
        // Nothing goes out unless the whole table does; the lists stay for another try.
        gsbErrorReport(QString(), false, handledError());
        // mfEdited stays set, so the send button can be used again without a new edit.
        hub()->NetMode = nmNone;
        gsbShowConnecting(false);
        sbEnableForm(true);
        mBusy.reset();
        return;
    }
    hub()->msbSendData(LanCommand::cmdShiftSend, frame);
}

void frmNetMoveUpDown::netTool_NetToolClickSend()
{
    // The flag is cleared when a table has been read or the unit has taken ours, so an unchanged
    // table is not sent.
    if (!mfEdited) {
        gfniShowMsg(51);
        return;
    }
    if (gfniShowMsg(47) != mbrYes)
        return;
    mBusy.emplace();
    gsbShowConnecting(true);
    sbEnableForm(false);
    // The frame carries both lists, so both are sorted whichever tab is open.
    sbSortList(0);
    sbSortList(1);
    hub()->NetMode = nmSend;
    // Only the request goes out here. The rows are encoded when the unit answers, and with the
    // form disabled they cannot be edited in between.
    sbSendShiftCommand(false);
}

void frmNetMoveUpDown::netTool_NetToolClickReload()
{
    sbReload();
}

void frmNetMoveUpDown::sbReload()
{
    // Asks only when edits would be lost. After a yes the flag stays set until the new table has
    // been read.
    if (mfEdited && gfniShowMsg(48) != mbrYes)
        return;
    mBusy.emplace();
    gsbShowConnecting(true);
    sbEnableForm(false);
    // Closed before the session starts over, since start-up opens the copy again in
    // tcpSock_ReceiveComplete.
    mSession.close();
    hub()->msbReload();
}

void frmNetMoveUpDown::netTool_NetToolClickActMode()
{
    // The form is enabled again by tcpSock_ReceiveComplete, when cmdConnKeep arrives with the mode
    // at nmChange.
    gsbShowConnecting(true);
    sbEnableForm(false);
    gsbActModeToggle();
}

void frmNetMoveUpDown::netTool_NetToolClickCancel()
{
    gsbShowConnecting(true);
    sbEnableForm(false);
    hub()->msbBroadCancel();
}

void frmNetMoveUpDown::sbEnableForm(bool fEnabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{tabMode, fraSet, cboYear, cboMonth, cboDay, cmdShowCalendar,
                                                             txtHour, updHour, txtMinute, updMinute, optTimeMove[0],
                                                             optTimeMove[1], txtMoveMin, updMoveMin, lblMinutes,
                                                             cmdShowSchedule, cmdSet, cmdSend, cmdReload, cmdBack,
                                                             chkNetLog, netTool})
        control->setEnabled(fEnabled);
    if (!fEnabled) {
        // Enabling leaves these to the tab and to the selected row.
        cmdDel->setEnabled(false);
        for (SpreadGrid *grid : sstUpDown)
            grid->setEnabled(false);
    }
    setEnabled(fEnabled);
    gsbNetToolbarState(objectName(), fEnabled);
    if (fEnabled) {
        // With times to the second only the pause tab can be used. Choosing it before
        // tabMode_Click runs keeps that method from showing its message each time the form comes
        // back.
        if (gState().gfUseSecond)
            tabMode->setCurrentIndex(1);
        // Called directly, since no signal comes when the tab stays the same. It enables the grid
        // of the open tab, which disabling the form had turned off.
        tabMode_Click();
    }
}

void frmNetMoveUpDown::cmdBack_Click()
{
    if (stripBusy())
        return;
    sbEnableForm(false);
    const bool leave = gfnfNetFormExit(this, mfEdited);
    if (leave) {
        close();
        return;
    }
    sbEnableForm(true);
    gsbSetFocusSafe(sstUpDown[currentList()]);
}

void frmNetMoveUpDown::closeEvent(QCloseEvent *event)
{
    // A screen closes once: it is deleted once the event loop comes back.
    if (mfClosed)
        return;
    // Set before anything is shut down, so that both socket handlers ignore what still arrives
    // during the closing.
    mfClosed = true;
    // A pending timer would otherwise ask for the table while the session is being closed.
    tmrShiftRequest->stop();
    mAck.drop();
    // sbShowPreview hides this screen while the preview is up. The callback would show this screen
    // again, so it is removed before the preview is closed.
    if (frmNetDayStep *preview = frmNetDayStep::loaded(); preview && isHidden()) {
        preview->referenceClosed = nullptr;
        preview->close();
    }
    // Comes after the preview is closed, because the preview holds a pointer to this session copy.
    mSession.close();
    try {
        // A failure here must not stop the closing, so it is dropped and the steps below still
        // run.
        gsbNetSessionClose(this, true);
    } catch (...) {
    }
    mBusy.reset();
    tcpSock = nullptr;
    QWidget::closeEvent(event);
}

// ---- the tabs, the lists and the entry

void frmNetMoveUpDown::tabMode_Click()
{
    picMonth->hide();
    if (gState().gfUseSecond && tabMode->currentIndex() == 0) {
        // A day timed to the second cannot be shifted: only pauses are entered.
        if (tabMode->isEnabled())
            frmMsgBox::ShowModeless(QStringLiteral("時刻の最小単位が「秒」の場合、繰上げ・繰下げは登録できません。"), 48, 0, 0);
        // Blocked so that switching the tab does not run this method a second time; the code below
        // already sees the pause tab.
        const QSignalBlocker quiet(tabMode);
        tabMode->setCurrentIndex(1);
        // Zero means that no table has arrived yet and there is no height to copy.
        if (mShiftGridHeight > 0)
            sstUpDown[1]->resize(sstUpDown[1]->width(), mShiftGridHeight);
    }
    const bool shifts = tabMode->currentIndex() == 0;
    sstUpDown[0]->setEnabled(shifts);
    sstUpDown[1]->setEnabled(!shifts);
    // nextOnEnter goes by this visibility to skip the shift controls on the pause tab.
    for (QWidget *shiftOnly : std::initializer_list<QWidget *>{optTimeMove[0], optTimeMove[1], txtMoveMin, updMoveMin,
                                                               lblMinutes})
        shiftOnly->setVisible(shifts);
}

// A click on the tab headers shows the entry of that list's selected row.
void frmNetMoveUpDown::tabMode_MouseUp()
{
    SpreadGrid *grid = sstUpDown[currentList()];
    if (!grid->isVisible())
        return;
    sbRefreshEntry(currentList());
    gsbSetFocusSafe(grid);
}

void frmNetMoveUpDown::sbRefreshEntry(int list)
{
    if (hub() && hub()->NetMode == nmInitialize)
        return;
    const int row = sstUpDown[list]->ActiveRow();
    // Grid rows count from 1 and mRows from 0, so row 3 is mRows[list][2]. On an empty or
    // incomplete row only the delete button goes off; the entry keeps its values, ready to be
    // stored there.
    if (row < 1 || row > int(mRows[list].size()) || !gfnfRowComplete(mRows[list][row - 1], ShiftPauseList(list))) {
        cmdDel->setEnabled(false);
        return;
    }
    const ShiftPauseRow &entry = mRows[list][row - 1];
    cmdDel->setEnabled(true);
    sbChooseDate(QDate::fromString(entry.date, QStringLiteral("yyyy/MM/dd")));
    // "08:05" gives 8 and 5, shown without leading zeros. A missing part reads as 0.
    const QStringList time = entry.time.split(QLatin1Char(':'));
    txtHour->setText(QString::number(time.value(0).toInt()));
    txtMinute->setText(QString::number(time.value(1).toInt()));
    if (list != 0)
        return;
    const int kind = entry.kind.toInt();
    // An exclusive group refuses to uncheck its checked button. With the rule lifted, a row whose
    // kind is neither earlier nor later leaves both clear.
    for (int i = 0; i < 2; ++i)
        optTimeMove[i]->setAutoExclusive(false);
    optTimeMove[0]->setChecked(kind == skEarlier);
    optTimeMove[1]->setChecked(kind == skLater);
    for (int i = 0; i < 2; ++i)
        optTimeMove[i]->setAutoExclusive(true);
    txtMoveMin->setText(entry.minutes);
}

// Year (unchanged when it is not listed), month and day of the entry.
void frmNetMoveUpDown::sbChooseDate(const QDate &date)
{
    // The day has to come last, because year and month rebuild the day list. Going from 30 April
    // to 31 May, 31 can be found only once May is chosen.
    chooseItemData(cboYear, date.year());
    chooseItemData(cboMonth, date.month());
    chooseItemData(cboDay, date.day());
}

void frmNetMoveUpDown::sbFillDateLists()
{
    mBusy.emplace();
    {
        const QSignalBlocker quiet(cboYear);
        cboYear->clear();
        for (int year : gfnMoveUpDownYears(mdToday, gState().giStartYear))
            cboYear->addItem(QStringLiteral("%1年").arg(year, 4, 10, QLatin1Char('0')), year);
    }
    // Tomorrow is proposed, which on 31 December falls in the next year. If that year is not
    // listed, the first listed year is taken.
    const QDate proposal = mdToday.addDays(1);
    const int at = cboYear->findData(proposal.year());
    // Filling the box has already selected index 0, and choosing 0 again would give no signal.
    // Going through -1 makes sure cboYear_Click runs.
    cboYear->setCurrentIndex(-1);
    cboYear->setCurrentIndex(at >= 0 ? at : 0);
    chooseItemData(cboMonth, proposal.month());
    // Choosing the month already shown gives no signal either, so the day list is built here
    // before the day is looked up.
    cboMonth_Click();
    chooseItemData(cboDay, proposal.day());
    gsbSetFocusSafe(sstUpDown[currentList()]);
    mBusy.reset();
}

void frmNetMoveUpDown::cboYear_Click()
{
    if (cboMonth->currentIndex() >= 0)
        cboMonth_Click();
}

void frmNetMoveUpDown::cboMonth_Click()
{
    if (cboYear->currentIndex() < 0 || cboMonth->currentIndex() < 0)
        return;
    // The chosen day is kept as far as the new month has it. The 31st is index 30; in a February
    // of 28 days min(30, 27) gives index 27, the 28th. With no day chosen before, the 1st is
    // taken.
    const int kept = cboDay->currentIndex();
    const int days = QDate(chosenData(cboYear), chosenData(cboMonth), 1).daysInMonth();
    const QSignalBlocker quiet(cboDay);
    cboDay->clear();
    for (int day = 1; day <= days; ++day)
        cboDay->addItem(QStringLiteral("%1日").arg(day, 2), day);
    cboDay->setCurrentIndex(kept < 0 ? 0 : std::min(kept, days - 1));
}

QDate frmNetMoveUpDown::fndInputDate() const
{
    return QDate(chosenData(cboYear), chosenData(cboMonth), chosenData(cboDay));
}

QDateTime frmNetMoveUpDown::fndInputDateTime() const
{
    return QDateTime(fndInputDate(), QTime(txtHour->text().toInt(), txtMinute->text().toInt()));
}

bool frmNetMoveUpDown::fnfCheckInputDate(bool fCheckDuplicate)
{
    const int list = currentList();
    // Zero means the date can be used, anything else is the number of the message to show. Without
    // the duplicate check no rows are handed over; the preview asks for this, as it stores no row.
    const int message = fniCheckInputDate(fndInputDate(), mdToday, fCheckDuplicate ? &mRows[list] : nullptr,
                                          sstUpDown[list]->ActiveRow());
    if (message == 0)
        return true;
    // cmdShowSchedule_Click puts the connecting notice up before this check, so it comes down
    // before the message appears.
    gsbShowConnecting(false);
    gfniShowMsg(message);
    return false;
}

void frmNetMoveUpDown::cmdSet_Click()
{
    if (stripBusy())
        return;
    sbEnableForm(false);
    // The form comes back however the check ends: a calendar the session copy keeps back is told
    // by the handler's guard, and the entry stays for another try.
    const auto enableAgain = qScopeGuard([this] {
        sbEnableForm(true);
        gsbSetFocusSafe(sstUpDown[currentList()]);
    });
    const int list = currentList();
    const int row = sstUpDown[list]->ActiveRow();
    [&] {
        if (!fnfCheckInputDate(true))
            return;
        sbShowChosenMonth();
        // Pattern 0 means the day has no schedule to shift or pause, and a click on such a day in
        // the calendar is refused with the same message.
        if (fniCalendarPattern() == 0) {
            gfniShowMsg(50);
            return;
        }
        if (row < 1 || row > int(mRows[list].size()))
            return;
        // An empty row is filled at once; a row that already has a date is overwritten only after
        // a yes.
        if (!mRows[list][row - 1].date.isEmpty() && gfniShowMsg(5) != mbrYes)
            return;
        mfEdited = true;
        const QDateTime when = fndInputDateTime();
        const int kind = optTimeMove[0]->isChecked() ? skEarlier : optTimeMove[1]->isChecked() ? skLater : skNone;
        mRows[list][row - 1] = gfnEnteredRow(when, ShiftPauseList(list), kind, txtMoveMin->text());
        gsbShowShiftPauseRow(*sstUpDown[list], row, mRows[list][row - 1]);
        // The marks depend on the rows, so the month is worked out again with the new entry in
        // place.
        mCalendar->forget();
        sbShowMonthCalendar(when.date().year(), when.date().month());
        sbRefreshEntry(list);
    }();
}

void frmNetMoveUpDown::cmdDel_Click()
{
    const int list = currentList();
    const int row = sstUpDown[list]->ActiveRow();
    if (row < 1 || row > int(mRows[list].size()))
        return;
    if (!mRows[list][row - 1].date.isEmpty() && gfniShowMsg(1) != mbrYes)
        return;
    mfEdited = true;
    // The row stays in place, empty; empty rows go to the end only when the table is sent.
    mRows[list][row - 1] = ShiftPauseRow{};
    gsbShowShiftPauseRow(*sstUpDown[list], row, mRows[list][row - 1]);
    mCalendar->forget();
    sbShowChosenMonth();
    // With the row now empty this turns the delete button off, while the deleted values stay in
    // the entry and can be stored again.
    sbRefreshEntry(list);
}

void frmNetMoveUpDown::cmdShowSchedule_Click()
{
    gsbShowConnecting(true);
    sbEnableForm(false);
    try {
        sbShowPreview();
    } catch (...) {
        // A day the session copy keeps back is told by the handler's guard; the form comes back.
        gsbShowConnecting(false);
        sbEnableForm(true);
        throw;
    }
    // Also reached with the preview up and this screen hidden, so the form is ready for use when
    // referenceClosed shows it again.
    sbEnableForm(true);
}

void frmNetMoveUpDown::sbShowPreview()
{
    if (!fnfCheckInputDate(false))
        return;
    sbShowChosenMonth();
    PreviewEntry entry;
    entry.tab = ShiftPauseList(currentList());
    entry.when = fndInputDateTime();
    entry.earlier = optTimeMove[0]->isChecked();
    entry.minutes = txtMoveMin->text().toInt();
    entry.activeRow = {sstUpDown[0]->ActiveRow(), sstUpDown[1]->ActiveRow()};
    const PreviewArguments a = gfnPreviewArguments(entry, mRows);

    frmNetDayStep *preview = frmNetDayStep::load();
    // These fields are filled before Form_Load, which takes no arguments. The shift and the pause
    // are handed over after it, through msbInitializeUpDown.
    preview->ShowMode = ShowModeCode::smReference;
    preview->ShowDate = entry.when.date();
    preview->ShowPatternNo = fniCalendarPattern();
    preview->EditPatternNo = a.EditPatternNo;
    // The preview borrows this screen's session copy, so this screen is hidden and not closed, and
    // has to outlive the preview.
    preview->referenceDatabase = &mSession;
    preview->referenceClosed = [this] {
        show();
        gsbSetFocusSafe(cmdSet);
    };
    preview->Form_Load();
    preview->msbInitializeUpDown(a.eUpDown, a.eSuspend, a.dUpDownTime, a.iAddMinute, a.dSuspendTime);
    hide();
}

QWidget *frmNetMoveUpDown::nextOnEnter(QObject *from) const
{
    if (from == sstUpDown[0] || from == sstUpDown[1])
        return cboYear;
    if (from == cboYear)
        return cboMonth;
    if (from == cboMonth)
        return cboDay;
    if (from == cboDay)
        return txtHour;
    if (from == txtHour)
        return txtMinute;
    // On the pause tab Enter goes straight to the store button. On the shift tab it goes to the
    // checked direction, or to the later one when neither is checked.
    if (from == txtMinute) {
        if (!optTimeMove[0]->isVisible())
            return cmdSet;
        return optTimeMove[0]->isChecked() ? optTimeMove[0] : optTimeMove[1];
    }
    if (from == optTimeMove[0] || from == optTimeMove[1])
        return txtMoveMin;
    if (from == txtMoveMin)
        return cmdSet;
    if (from == cmdSet)
        return cmdDel;
    return nullptr;
}

bool frmNetMoveUpDown::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (gfnfIsEnterKey(event)) {
            // Enter moves the focus by the focused control and never reaches a control.
            gsbSetFocusSafe(nextOnEnter(QApplication::focusWidget()));
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // A click on a bare background moves no focus, so sbCalendarLostFocus would not notice it
        // and the calendar would stay open.
        if (watched == this || watched == fraSet || watched == tabMode->widget(0) || watched == tabMode->widget(1))
            picMonth->hide();
        break;
    case QEvent::MouseButtonRelease:
        // A click on the tab already open gives no currentChanged signal, but through here it
        // still brings back the entry of the selected row.
        if (watched == tabMode->tabBar())
            tabMode_MouseUp();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the calendar

void frmNetMoveUpDown::sbShowMonthCalendar(int year, int month)
{
    // The strip is held while the month is worked out, and given back as it was.
    const NetStatusStrip *strip = gNetStatusStrip();
    QWidget *toolbar = strip ? strip->picToolbar : nullptr;
    // stripBusy answers true while the toolbar is off, which holds back storing and leaving.
    // Restoring the earlier state, and not simply enabling, keeps a running exchange marked as
    // busy.
    const bool stripEnabled = toolbar && toolbar->isEnabled();
    if (toolbar)
        toolbar->setEnabled(false);
    // Both lists go in whichever tab is open, so the calendar can mark shifts and pauses together.
    mCalendar->sbShowMonthCalendar(mSession, year, month, CalendarMarkSource{&mRows[0], &mRows[1], mdToday, mbTodayFlags});
    if (toolbar)
        toolbar->setEnabled(stripEnabled);
}

void frmNetMoveUpDown::sbShowChosenMonth()
{
    sbShowMonthCalendar(chosenData(cboYear), chosenData(cboMonth));
}

int frmNetMoveUpDown::fniCalendarPattern() const
{
    // Reads the month last worked out, which the month buttons may have moved away from the boxes.
    // Callers therefore run sbShowChosenMonth first.
    return ::fniCalendarPattern(mCalendar->cells(), chosenData(cboDay));
}

void frmNetMoveUpDown::sbStepCalendarMonth(int step)
{
    if (cboYear->count() == 0)
        return;
    const MonthCalendarCells &shown = mCalendar->cells();
    // Steps from the month on display, with the first and last listed years as limits. The boxes
    // follow only when a day is clicked.
    const QDate next = gfndStepCalendarMonth(QDate(shown.year, shown.month, 1), step, cboYear->itemData(0).toInt(),
                                             cboYear->itemData(cboYear->count() - 1).toInt());
    sbShowMonthCalendar(next.year(), next.month());
}

void frmNetMoveUpDown::cmdShowCalendar_Click()
{
    if (picMonth->isVisible()) {
        picMonth->hide();
        return;
    }
    sbShowChosenMonth();
    // The year box is placed within fraSet but the calendar on the screen, so the frame's offset
    // is added: 48 + 10 + 20 puts the calendar's top at 78.
    picMonth->move(300, cboYear->y() + fraSet->y() + 20);
    // The calendar was created before the entry frame and would otherwise lie beneath it.
    picMonth->raise();
    picMonth->show();
    // The focus has to be inside the calendar, so that leaving it is noticed and closes it.
    sstMonth->setFocus();
}

void frmNetMoveUpDown::sbCalendarLostFocus(QWidget *now)
{
    if (!picMonth->isVisible())
        return;
    // The opening button counts as part of the calendar. If moving the focus to it closed the
    // calendar, the click that follows would find it hidden and open it again. A null widget, as
    // when the application loses the focus, matches none of these and closes it.
    for (QWidget *calendar : std::initializer_list<QWidget *>{sstMonth, cmdPrevMonth, cmdNextMonth, cmdShowCalendar})
        if (now == calendar)
            return;
    picMonth->hide();
}

void frmNetMoveUpDown::sstMonth_Click(int col, int row)
{
    if (col <= 0 || row <= 0)
        return;
    // A week takes two rows, the day numbers in the odd one and the patterns in the even one
    // below. A click on row 4 is moved to row 3, and the pattern is then read from row 4.
    if (row % 2 == 0)
        --row;
    picMonth->hide();
    const int day = sstMonth->GetText(col, row).toInt();
    if (day == 0)
        return;
    QString pattern = sstMonth->GetText(col, row + 1);
    // The asterisk would make the number unreadable and give 0, so only the last three characters
    // are kept: "*123" becomes "123".
    if (pattern.startsWith(QLatin1Char('*')))
        pattern = pattern.right(3);
    if (pattern.trimmed().toInt() == 0) {
        gfniShowMsg(50);
        return;
    }
    const MonthCalendarCells &shown = mCalendar->cells();
    // Year and month come from the calendar on display, since the boxes may still show another
    // month.
    sbChooseDate(QDate(shown.year, shown.month, day));
    gsbSetFocusSafe(txtHour);
}
