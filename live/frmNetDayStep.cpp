/*
 * Shows the schedule the unit runs on one day and, in the today mode, lets the clerk change it and
 * send it back. ShowMode and ShowDate must be set before Form_Load, which lays out the screen and
 * opens the link session. From then on tcpSock_ReceiveComplete moves the work forward by the
 * command of each received frame: the day is requested, stored in the session database mSession
 * and drawn by msbInitialize. Sending builds mDayFrame first, asks the unit and transmits when the
 * unit answers. The reference mode opens no session and can read a database handed to it.
 */
#include "live/frmNetDayStep.h"

#include "core/Cp932.h"
#include "core/FileCauseWatch.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/ScreenHeightFit.h"
#include "core/ScreenKit.h"
#include "core/ScreenLifetime.h"
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlMsg.h"
#include "editors/EditorScreen.h"
#include "link/LanFrame.h"
#include "live/LiveSessionScreen.h"
#include "live/TodayScheduleData.h"
#include "live/UtilScreenParts.h"
#include "live/mdlTodaySchedule.h"
#include "platform/MsgBoxCodes.h"
#include "platform/SpreadGrid.h"
#include "schedule/DayStepView.h"
#include "schedule/TimeChartView.h"
#include "schedule/mdlDayStep.h"
#include "schedule/mdlDayStepInput.h"
#include "schedule/mdlUsage.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

using namespace NetModeCode;
using namespace ShowModeCode;

namespace {

// Rows under this pattern number are a previewed shift that has not been settled. While they exist
// sending is refused and leaving the today mode asks first; a reload deletes them. The number must
// stay above 100, or sbDeleteWorkingRows would leave them behind.
constexpr int kPreviewPattern = 250;

frmNetLog *hub() { return frmNetLog::loaded(); }

} // namespace

frmNetDayStep::frmNetDayStep()
{
    setObjectName(QStringLiteral("frmNetDayStep"));
    setFormSize(this, 13800, 10950);

    buildHeader();
    buildStepTabs(this, {10, 70, 900, 470});
    buildStepList(stepPage(), {16, 8, 500, 420});
    // The offline editor's input frame stays hidden: the step inputs live on tabSet's first page.
    fraSet[0] = named(new QGroupBox(stepPage()), "fraSet_0", {525, 4, 360, 10});
    fraSet[0]->hide();
    buildSetTabs();
    buildTotals(stepPage(), {525, 346, 360, 70});
    buildPeriods(periodPage());
    // The holder takes the box's geometry before the box moves into it, so the box keeps its place
    // on the page. A child of a disabled parent stays disabled even if something enables it
    // directly, which is why the holder is needed.
    picDisabled[2] = named(new QWidget(picBgm), "picDisabled_2", cboComment1[2]->geometry());
    cboComment1[2]->setParent(picDisabled[2]);
    cboComment1[2]->move(0, 0);
    buildUpDownPanel();
    buildChart(this, 550);
    buildButtons();
    buildPickers(this);

    // The names are only shown here; the engine writes them as text.
    for (QComboBox *name : cboComment1)
        makeEditable(name);

    // The time inputs at index 3 belong to the shift tab, which buildSetTabs makes for this screen
    // alone. They and the other shift controls must be in the set before the view is created from
    // it.
    DayStepControls c = controls(this);
    c.txtHour[3] = txtHour[3];
    c.txtMinute[3] = txtMinute[3];
    c.txtSecond[3] = txtSecond[3];
    c.tabSet = tabSet;
    c.optTimeMove = optTimeMove;
    c.txtMoveMin = txtMoveMin;
    c.cmdShowSchedule = cmdShowSchedule;
    mView = std::make_unique<DayStepView>(c);
    bindInputs(this);
    updMoveMin->setRange(1, 60);
    gsbBindNumberBox(txtMoveMin, updMoveMin);
    // The shift length is held to 1 to 60 minutes on both ways in: the range limits the arrows,
    // and this clamp limits typed text.
    connectGuarded(txtMoveMin, &QLineEdit::textChanged, this, [this] { gsbTextClampNumber(txtMoveMin, 1, 60); });

    tmrDayRequest = new QTimer(this);
    tmrDayRequest->setSingleShot(true);
    // ShowDate is read when the timer fires, not when it is started. closeEvent stops the timer,
    // so a closing screen sends no late request.
    connectGuarded(tmrDayRequest, &QTimer::timeout, this, [this] { sbSendTodayRequest(ShowDate, true); });

    DayStepHooks hooks;
    hooks.beforeStore = [this](QPushButton *command) { return fnfSoundsExist(command); };
    // Answers false while the session is still starting up; without a hub there is no start-up to
    // wait for.
    hooks.stepTabTaken = [] { return !hub() || hub()->NetMode != nmInitialize; };
    // tabSet stands on the step page, so it is enabled only while that page is the current one.
    // sbEnableControls applies the same rule.
    hooks.stepTabChanged = [this] { tabSet->setEnabled(tabStep->currentIndex() == 0); };
    hooks.broadcastRowShown = [this] { sbCopyStepTime(); };
    hooks.periodTabFocusesList = [this] { return ShowMode != smToday; };
    mView->connectEvents([this] { return EditPatternNo; }, hooks);

    connectGuarded(netTool, &NetworkToolbar::NetToolClickSend, this, &frmNetDayStep::netTool_NetToolClickSend);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickReload, this, &frmNetDayStep::netTool_NetToolClickReload);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickActMode, this, &frmNetDayStep::netTool_NetToolClickActMode);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickCancel, this, &frmNetDayStep::netTool_NetToolClickCancel);
    // The screen's own buttons go through the toolbar's handlers, so both ways of pressing reach
    // the same NetToolClickSend and NetToolClickReload code above.
    connect(cmdSend, &QPushButton::clicked, netTool, &NetworkToolbar::cmdSend_Click);
    connect(cmdReload, &QPushButton::clicked, netTool, &NetworkToolbar::cmdReload_Click);
    connectGuarded(cmdBack, &QPushButton::clicked, this, &frmNetDayStep::cmdBack_Click);
    connect(chkNetLog, &QCheckBox::clicked, this, [this] { gsbNetLogShow(this); });
    connectGuarded(cmdShowSchedule, &QPushButton::clicked, this, &frmNetDayStep::cmdShowSchedule_Click);
    connectGuarded(cmdUpDownSet, &QPushButton::clicked, this, [this] { sbFinishUpDown(false); });
    connectGuarded(cmdUpDownCancel, &QPushButton::clicked, this, [this] { sbFinishUpDown(true); });
    connectGuarded(tabSet, &QTabWidget::currentChanged, this, &frmNetDayStep::tabSet_Click);
    // Choosing another option toggles two buttons, the one going off and the one coming on, so the
    // handler runs twice for one choice and must bear that.
    for (QRadioButton *option : optTimeMove)
        connect(option, &QRadioButton::toggled, this, &frmNetDayStep::optTimeMove_Click);
}

frmNetDayStep::~frmNetDayStep() = default;

void frmNetDayStep::buildHeader()
{
    fraPattern = named(new QGroupBox(this), "fraPattern", {10, 4, 900, 60});
    gfnDayStepCaption(fraPattern, QStringLiteral("lblPattern"), QStringLiteral("パターン"), {10, 26, 60, 20});
    lblPatternNo2 = gfnDayStepCaption(fraPattern, QStringLiteral("lblPatternNo2"), QString(), {70, 22, 44, 26});
    lblPatternNo2->setAlignment(Qt::AlignCenter);
    lblPatternNo = gfnDayStepCaption(fraPattern, QStringLiteral("lblPatternNo"), QString(), {118, 22, 40, 26});
    lblPatternNo->setAlignment(Qt::AlignCenter);
    gfnDayStepCaption(fraPattern, QStringLiteral("lblPatternName"), QStringLiteral("パターン名"), {170, 26, 80, 20});
    // The name boxes stand in holders of their own, which applyLayout disables; the rest of the
    // header is enabled and disabled with fraPattern.
    picDisabled[0] = named(new QWidget(fraPattern), "picDisabled_0", {250, 22, 290, 26});
    cboComment1[0] = named(new QComboBox(picDisabled[0]), "cboComment1_0", {0, 0, 290, 26});
    gfnDayStepCaption(fraPattern, QStringLiteral("lblPatternNameQvr"), QStringLiteral("装置表示"), {560, 26, 70, 20});
    picDisabled[3] = named(new QWidget(fraPattern), "picDisabled_3", {630, 22, 200, 26});
    txtCommentQvr = named(new QLineEdit(picDisabled[3]), "txtCommentQvr", {0, 0, 200, 26});
}

void frmNetDayStep::buildSetTabs()
{
    tabSet = named(new QTabWidget(stepPage()), "tabSet", {525, 4, 360, 334});
    auto *stepChange = new QWidget;
    auto *shift = new QWidget;
    tabSet->addTab(stepChange, QStringLiteral("　　ステップ変更　　"));
    tabSet->addTab(shift, QStringLiteral("繰上げ・繰下げ、休止"));
    picSet0 = named(new QWidget(stepChange), "picSet0", {0, 0, 356, 300});
    buildStepInputs(picSet0);
    // The step comment is only shown: it stands in a disabled holder.
    picDisabled[1] = named(new QWidget(picSet0), "picDisabled_1", cboComment1[1]->geometry());
    cboComment1[1]->setParent(picDisabled[1]);
    cboComment1[1]->move(0, 0);
    lblUpDownMsg[0] = gfnDayStepCaption(stepChange, QStringLiteral("lblUpDownMsg_0"),
                                        QStringLiteral("繰上げ・繰下げ、休止が未確定のため編集できません。"), {10, 20, 340, 40});
    lblUpDownMsg[1] = gfnDayStepCaption(periodPage(), QStringLiteral("lblUpDownMsg_1"), lblUpDownMsg[0]->text(),
                                        {530, 20, 340, 40});
    for (QLabel *message : lblUpDownMsg) {
        message->setWordWrap(true);
        message->hide();
    }

    picSet1 = named(new QWidget(shift), "picSet1", {0, 0, 356, 300});
    buildTimeInputs(picSet1, 3, QStringLiteral("時刻"), 10, 16);
    const QString kinds[] = {QStringLiteral("繰上げ"), QStringLiteral("繰下げ"), QStringLiteral("休止")};
    for (int i = 0; i < 3; ++i) {
        optTimeMove[i] = new QRadioButton(kinds[i], picSet1);
        optTimeMove[i]->setObjectName(indexedName("optTimeMove", i));
        // The options start at 82, 172 and 262; the last ends at 348, just inside the panel's
        // width of 356.
        optTimeMove[i]->setGeometry(82 + 90 * i, 56, 86, 24);
    }
    // Set before the constructor connects the options, so this default does not run
    // optTimeMove_Click.
    optTimeMove[1]->setChecked(true);
    txtMoveMin = named(new QLineEdit(QStringLiteral("10"), picSet1), "txtMoveMin", {82, 92, 40, 24});
    updMoveMin = named(new QSpinBox(picSet1), "updMoveMin", {122, 92, 18, 24});
    lblMinutes = gfnDayStepCaption(picSet1, QStringLiteral("lblMinutes"), QStringLiteral("分"), {144, 96, 20, 20});
    cmdShowSchedule = named(new QPushButton(QStringLiteral("ｽｹｼﾞｭｰﾙ確認"), picSet1), "cmdShowSchedule",
                            {10, 140, 130, 36});
    cmdUpDownSet = named(new QPushButton(QStringLiteral("適用"), picSet1), "cmdUpDownSet", {150, 140, 90, 36});
    cmdUpDownCancel = named(new QPushButton(QStringLiteral("取り消し"), picSet1), "cmdUpDownCancel", {245, 140, 90, 36});
    cmdUpDownSet->hide();
    cmdUpDownCancel->hide();
    lblSaveBase = gfnDayStepCaption(picSet1, QStringLiteral("lblSaveBase"), QString(), {10, 200, 60, 20});
    lblSaveTemp = gfnDayStepCaption(picSet1, QStringLiteral("lblSaveTemp"), QString(), {80, 200, 60, 20});
}

void frmNetDayStep::buildUpDownPanel()
{
    fraUpDown = named(new QGroupBox(QStringLiteral("表示情報"), stepPage()), "fraUpDown", {525, 4, 360, 150});
    // It stands over the top of the tabs while a shift is previewed: nothing of them shows through.
    fraUpDown->setAutoFillBackground(true);
    for (int row = 0; row < 2; ++row) {
        lblMoveTime[row] = gfnDayStepCaption(fraUpDown, indexedName("lblMoveTime", row), QString(),
                                             {10, 26 + 30 * row, 90, 24});
        lblMoveMode[row] = gfnDayStepCaption(fraUpDown, indexedName("lblMoveMode", row), QString(),
                                             {180, 26 + 30 * row, 80, 24});
    }
    lblMoveMinute = gfnDayStepCaption(fraUpDown, QStringLiteral("lblMoveMinute"), QString(), {105, 26, 70, 24});
    const QString samples[] = {QStringLiteral("繰上げ"), QStringLiteral("繰下げ"), QStringLiteral("休止ステップ")};
    // The samples use the same colour constants as their meanings, in the order earlier, later,
    // dropped; texts and colours must be changed together.
    const std::uint32_t colours[] = {kEarlierColour, kLaterColour, kDroppedColour};
    for (int i = 0; i < 3; ++i) {
        lblUpDownSample[i] = gfnDayStepCaption(fraUpDown, indexedName("lblUpDownSample", i), samples[i],
                                               {10 + 115 * i, 100, 105, 24});
        lblUpDownSample[i]->setAlignment(Qt::AlignCenter);
        gsbSetBackColour(lblUpDownSample[i], colours[i]);
    }
    fraUpDown->hide();
}

void frmNetDayStep::buildButtons()
{
    // Left of the buttons on their row: made first, so that Tab meets it before them.
    chkNetLog = named(new QCheckBox(QStringLiteral("通信ログ表示"), this), "chkNetLog", {10, 674, 140, 24});
    cmdHelp = named(new QPushButton(QStringLiteral("ヘルプ"), this), "cmdHelp", {290, 670, 140, 44});
    cmdPrint = named(new QPushButton(QStringLiteral("印刷"), this), "cmdPrint", {440, 670, 140, 44});
    // Takes the same place as cmdPrint, which is hidden below; showing both would put one button
    // over the other.
    cmdSend = named(new QPushButton(QStringLiteral("転送"), this), "cmdSend", {440, 670, 150, 44});
    cmdReload = named(new QPushButton(QStringLiteral("再読込"), this), "cmdReload", {600, 670, 150, 44});
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), "cmdBack", {760, 670, 150, 44});
    cmdHelp->hide();
    cmdPrint->hide();
    netTool = new NetworkToolbar(this);
    netTool->setObjectName(QStringLiteral("netTool"));
}

frmNetDayStep *frmNetDayStep::openFromMenu(int showMode)
{
    frmNetDayStep *screen = load();
    screen->ShowMode = showMode;
    screen->ShowDate = QDate::currentDate();
    // Form_Load reads the mode and date set above, so they must come first. It can also end in a
    // closing screen, so the caller is given what loaded() reports afterwards rather than the
    // pointer held here.
    gsbRunGuarded(screen, [screen] { screen->Form_Load(); });
    return loaded();
}

// Fits the finished controls to the mode, the edition and the debug setting. It relies on ShowMode
// and ShowDate and must run after every control is built. The steps depend on each other:
// positions are settled before heightBands measures them, and the screen is centred last, when its
// size is final.
void frmNetDayStep::applyLayout()
{
    const ProgramState &program = gState();
    const bool today = ShowMode == smToday;
    const bool reference = ShowMode == smReference;
    setWindowTitle(today ? QStringLiteral("本日スケジュール")
                         : reference ? QStringLiteral("スケジュール参照") : QStringLiteral("スケジュール確認"));
    cmdSend->setVisible(today);
    cmdReload->setVisible(!reference);
    tabSet->setVisible(today);
    fraSet[1]->setVisible(today);
    fraUpDown->setVisible(reference);
    sstBroadcast->setToolTip(today ? QStringLiteral("登録するステップを選択してください。") : QString());
    sstStep->setToolTip(today ? QStringLiteral("登録するＢＧＭまたは間隔放送を選択してください。") : QString());
    cmdBack->setToolTip(reference ? QStringLiteral("繰上げ・繰下げ、休止設定画面に戻ります。")
                                  : QStringLiteral("メニュー画面に戻ります。"));
    if (today) {
        updInterval->setRange(1, 99);
        updMsgRepeat->setRange(1, 9);
        txtMessage[0]->setText(QStringLiteral("0"));
    }
    fraPattern->setTitle(Cp932::toFullWidth(ShowDate.toString(QStringLiteral("yyyy年MM月dd日"))));
    for (QLabel *grey : {lblPatternNo, lblTotalHour, lblTotalMinute})
        gsbGreyBack(grey);
    // The offset is 60 twips at 15 to a pixel, that is 4 pixels below the button's top, which
    // brings the smaller check box level with the button's text.
    chkNetLog->move(chkNetLog->x(), cmdBack->y() + 60 / 15);
    chkNetLog->setVisible(program.gfDebugMode);
    for (QWidget *holder : picDisabled)
        holder->setEnabled(false);

    applyEdition(this, 12, {tabSet, fraTotal}, {cmdPrint, cmdHelp, cmdSend, cmdReload, cmdBack, chkNetLog});
    if (program.gfSchoolMode) {
        // Giving a widget a new parent hides it, so its visibility has to be set again after the
        // move although it was already set above.
        fraUpDown->setParent(fraStep);
        fraUpDown->move(tabSet->pos());
        fraUpDown->setVisible(reference);
    }
    // Seconds show once the unit's settings are known (second inputs and time signal).
    for (int i : {0, 3})
        for (QWidget *second : std::initializer_list<QWidget *>{txtSecond[i], updSecond[i], lblSecond[i]})
            second->hide();
    if (!program.gfSchoolMode)
        chkTimeStamp->hide();

    const bool debug = program.gfDebugMode;
    for (QWidget *debugOnly : std::initializer_list<QWidget *>{lblPatternNo, lblBroadcastNo, lblStepNo, lblJoinFlg,
                                                               lblJoinSeq, lblSaveBase, lblSaveTemp})
        debugOnly->setVisible(debug);
    // These columns show only in debug mode, like the key labels above.
    for (int col = 6; col <= 9; ++col)
        sstBroadcast->setColHiddenAt(col, !debug);
    showPeriodKeys(debug);
    // The bands are computed from the controls' present positions, so a move or edition change
    // made after this line would not be counted.
    setHeightBands(this, heightBands());
    if (QWidget *frame = childWindowFrame(this); frame != this)
        frame->adjustSize();
    centreScreen(this);
}

QList<HeightBand> frmNetDayStep::heightBands() const
{
    // A low work area takes height from the step list's rows (with the inputs' tabs beside them
    // and the foot of the period page's frame), then from the margins around the header, the
    // chart and the buttons.
    const int tabBar = tabStep->tabBar()->sizeHint().height();
    const HeightBand rows = gState().gfSchoolMode ? HeightBand{fraStep->y() + 320, 60}
                                                   : HeightBand{tabStep->y() + tabBar + 333, 68};
    int aboveButtons = picTimeChart->geometry().bottom();
    for (const char *lane : {"lblChime_0", "lblMessage_0", "lblBgm_0", "lblInterval_0"})
        if (auto *caption = findChild<QWidget *>(QLatin1String(lane)); caption && !caption->isHidden())
            aboveButtons = std::max(aboveButtons, caption->geometry().bottom());
    // QRect::bottom() is the last row inside the rectangle: a button at 670 with a height of 44
    // gives 713, so the free space begins at 714.
    const int belowButtons = cmdBack->geometry().bottom() + 1;
    return {rows,
            {fraPattern->y() + 52, 6},
            {cmdBack->y(), cmdBack->y() - aboveButtons - 3},
            {belowButtons, height() - belowButtons - 2}};
}

void frmNetDayStep::Form_Load()
{
    // Held from here until the day is ready for use or the screen closes. Each path that ends an
    // exchange has to reset it.
    mBusy.emplace();
    setEnabled(false);
    // The reference mode opens no session and asks for no day. The screen remains disabled here
    // and is enabled by a call such as msbInitialize(true).
    if (ShowMode == smReference) {
        applyLayout();
        return;
    }
    showChildWindow(this);
    tcpSock = gsbNetSessionOpen(this, ShowMode == smCheck ? ConnectModeCode::cmReadOnly : ConnectModeCode::cmReadWrite);
    connectGuarded(tcpSock, &QVRTcpipSocket::ReceiveComplete, this, &frmNetDayStep::tcpSock_ReceiveComplete);
    applyLayout();
    // Must be in place before the time window is read, so that told() can tell a reported storage
    // fault from a row that is simply not there.
    const FileCauseWatch storage;
    if (ShowMode == smToday && !gfnfLoadTimeWindow()) {
        // A lock or disk that kept the window from being read has been told by its cause and
        // file: the screen closes, ending its session, and the program goes on.
        if (storage.told()) {
            closeSoon(this);
            return;
        }
        // The row itself is missing: nothing can be checked without the window.
        std::fflush(nullptr);
        // _Exit runs no destructors or exit handlers and may leave stdio buffers unwritten, so the
        // output streams are flushed just before it.
        std::_Exit(EXIT_FAILURE);
    }
    show();
    gsbShowConnecting(true);
    sbEnableControls(false);
}

Database &frmNetDayStep::schedule()
{
    // A screen without its own database reads the one it was given; if none was given it falls
    // back to mSession. Code that reads the day goes through here so that it works in each mode.
    if (!ownsDatabase() && referenceDatabase)
        return *referenceDatabase;
    return mSession;
}

void frmNetDayStep::msbInitialize(bool fMeEnabled)
{
    // The view must point to the current database before the calls below draw from it. The pattern
    // numbers must also be set by then, since they choose the rows. A changed day is marked with a
    // star: pattern 12 shows as "12*".
    mView->gdbSchedule = &schedule();
    gsbInitDayStep(*mView, mView->mlSaveTopRow, EditPatternNo, ShowPatternNo);
    lblPatternNo2->setText(QString::number(ShowPatternNo) + (mfDayChanged ? QStringLiteral("*") : QString()));
    lblPatternNo->setText(QString::number(EditPatternNo));
    gsbShowBroadcastStep(*mView);
    sbCopyStepTime();
    setEnabled(fMeEnabled);
}

// ---- session flow

void frmNetDayStep::tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData)
{
    frmNetLog *session = hub();
    // A session that ended the screen (a refusal, a unit without a schedule, a day it could not
    // keep) has told the clerk; a screen closing waits for the session's end, whose frames are
    // no longer the screen's.
    if (!session || closesSoon(this) || mfClosed)
        return;
    // Frames that this screen does not use fall through to the default and change nothing. What a
    // frame leads to often depends on NetMode, which the step that began the exchange has set.
    switch (lanCommandOf(RecvData)) {
    case LanCommand::cmdTodayRecv:
        sbReceiveDay(RecvData);
        break;
    case LanCommand::cmdTodaySendRq:
        // The unit has answered the request to send, so the day built before the request now goes
        // out.
        sbSendTodaySchedule();
        break;
    case LanCommand::cmdTodaySend:
        // The edits have reached the unit. The flags are cleared before the reload, because
        // sbReloadDay would otherwise ask whether to discard edits that were just sent.
        gsbClearEditFlags();
        sbReloadDay();
        break;
    case LanCommand::cmdFileInfo:
        gsbSoundExistTable(RecvData, mfChimeExist, mfMessageExist);
        break;
    case LanCommand::cmdConnectAuth:
        // The check mode keeps no link open, so a mode change there connects first and toggles
        // here, once the connection is authorised.
        if (session->NetMode == nmChange)
            gsbActModeToggle();
        break;
    case LanCommand::cmdConnKeep:
        if (session->NetMode == nmInitialize) {
            sbStartDayRequest();
        } else if (session->NetMode == nmChange) {
            if (ShowMode == smCheck) {
                // The check mode needs the link only for the exchange, so it disconnects again.
                // The controls come back in the cmdDisconnect case below, not here.
                session->cmdDisconnect->click();
            } else {
                session->NetMode = nmNone;
                gsbShowConnecting(false);
                sbEnableControls(true);
                mBusy.reset();
            }
        }
        break;
    case LanCommand::cmdDisconnect:
        // The hub has closed the link already: it handles every event first.
        if (ShowMode == smCheck && tcpSock && tcpSock->State() == 0) {
            // This is the normal end of an exchange in the check mode, so the screen becomes
            // usable again although the link is down.
            session->NetMode = nmNone;
            if (!frmMsgBox::isLoaded())
                gsbShowConnecting(false);
            sbEnableControls(true);
            mBusy.reset();
        }
        break;
    default:
        break;
    }
}

void frmNetDayStep::sbStartDayRequest()
{
    // The settings' read and the lists' may meet the same lock: it is told once.
    const FileCauseToldOnce once;
    try {
        // The copy is opened first because the chime and message lists below are read from
        // mSession.
        gsbOpenSessionCopy(mSession);
        const ProgramState &program = gState();
        if (!program.gfSchoolMode) {
            chkTimeStamp->setVisible(program.gfUseTimeSignal);
            for (int i : {0, 3})
                for (QWidget *second : std::initializer_list<QWidget *>{txtSecond[i], updSecond[i], lblSecond[i]})
                    second->setVisible(program.gfUseSecond);
        }
        gsbFillChimeGrid(mSession, sstChime, 1, 0);
        gsbFillMessageGrid(mSession, sstMessage, 1, 0);
    } catch (const ScreenUnloaded &) {
        // Passed on unhandled, because the general handler below works on this screen, which no
        // longer stands when this is thrown.
        throw;
    } catch (...) {
        gsbCloseOnCaughtError(this);
        return;
    }
    // Nothing else can run meanwhile: the hub is still starting up and the screen is disabled.
    tmrDayRequest->start(requestDelayMs);
}

void frmNetDayStep::sbSendTodayRequest(const QDate &date, bool fReceive)
{
    // The flag gives the direction: true asks the unit for its day, false asks it to accept one.
    // Without a loaded session nothing is sent.
    if (frmNetLog *session = hub())
        session->msbSendData(fReceive ? cmdTodayRecvRq : cmdTodaySendRq, gfnTodayDateRequest(date));
}

void frmNetDayStep::sbSendTodaySchedule()
{
    hub()->msbSendData(cmdTodaySend, mDayFrame);
}

void frmNetDayStep::sbReceiveDay(const QByteArray &frame)
{
    frmNetLog *session = hub();
    // This confirms only that the frame arrived; its contents are read afterwards.
    session->msbSendResult(cmdTodayRecv, LanResult::resOK);
    if (session->NetMode == nmInitialize) {
        // The reader works on a copy of the day's values. The members take them over only after it
        // returns, so a day that fails to store leaves them as they were.
        TodayDayState day{ShowPatternNo, EditPatternNo, miTodayFlags, mfDayChanged};
        QString notice;
        try {
            notice = sbReadTodaySchedule(mSession, frame, day);
        } catch (...) {
            // Nothing was written: the session database refused or failed the day (told by its
            // cause), or the unit sent it in a form no day can have.
            gsbShowConnecting(false);
            // The tellers are tried in turn, and the first that recognises the error ends the
            // search. The general message appears only when neither did, so the clerk gets one
            // explanation.
            if (!tellRefusedWrite(std::current_exception()) && !tellStorageFault(std::current_exception()))
                frmMsgBox::ShowModeless(QStringLiteral("本体から受信した本日スケジュールの内容が正しくありません。"), 16, 0, 0);
            closeSoon(this);
            return;
        }
        ShowPatternNo = day.ShowPatternNo;
        EditPatternNo = day.EditPatternNo;
        miTodayFlags = day.miTodayFlags;
        mfDayChanged = day.mfDayChanged;
        if (!notice.isEmpty())
            frmMsgBox::ShowModeless(notice, 16, 0, 0);
        gsbShowConnecting(false);
        session->NetMode = nmNone;
    }
    try {
        // The screen is drawn while still disabled; it is enabled below only when there is a
        // pattern to work with.
        msbInitialize(false);
    } catch (const ScreenUnloaded &) {
        throw;
    } catch (...) {
        gsbCloseOnCaughtError(this);
        return;
    }
    if (ShowPatternNo == 0) {
        gfniShowMsg(137);
        closeSoon(this);
    } else if (ShowMode == smCheck) {
        // In the check mode the link is dropped once the day is shown, and the cmdDisconnect
        // answer enables the controls and releases mBusy.
        session->cmdDisconnect->click();
    } else {
        sbEnableControls(true);
        mBusy.reset();
    }
}

void frmNetDayStep::sbReloadDay()
{
    // The question comes before anything is touched, so any answer but yes leaves the day and its
    // edits whole.
    if (gfnfIsStepEdited() && gfniShowMsg(48) != mbrYes)
        return;
    mBusy.emplace();
    gsbShowConnecting(true);
    sbEnableControls(false);
    if (ShowMode != smCheck) {
        sbEnableUpDownInput(true);
        fraUpDown->hide();
        cmdUpDownSet->hide();
        cmdUpDownCancel->hide();
    }
    tabSet->setCurrentIndex(0);
    EditPatternNo = 0;
    if (mSession.isOpen()) {
        try {
            // The preview rows go while the session database is still open; it is closed right
            // after so that the reload can start from a fresh copy.
            sbDeletePatternRows(mSession, kPreviewPattern);
        } catch (...) {
            // The session database refuses the reload's first write: the screen closes as when
            // it cannot store the day.
            gsbCloseOnCaughtError(this);
            return;
        }
        mSession.close();
    }
    frmNetLog *session = hub();
    if (ShowMode == smCheck) {
        // The check mode gave up its link after the last exchange, so reloading means connecting
        // again, while the other modes reload over the link they hold.
        session->chkInitMode->setChecked(true);
        session->cmdConnect->click();
    } else {
        session->msbReload();
    }
}

void frmNetDayStep::netTool_NetToolClickSend()
{
    // A previewed shift must be applied or cancelled before the day can be sent.
    if (fnfPatternHasData(schedule(), kPreviewPattern, gState().gfSchoolMode)) {
        gfniShowMsg(87);
        return;
    }
    if (!gfnfIsStepEdited()) {
        gfniShowMsg(51);
        return;
    }
    // The two lowest bits of miTodayFlags choose the question: 0, 1, 2 and 3 give messages 47,
    // 143, 152 and 144. Flags of 6 give 6 & 3 = 2, so 152. The mask keeps the index inside the
    // table.
    static constexpr int questions[] = {47, 143, 152, 144};
    if (gfniShowMsg(questions[miTodayFlags & 3]) != mbrYes)
        return;
    // The day is read before the unit is asked, so a request the unit grants is answered with a
    // whole day. One that cannot be read (a lock, a failing disk, a damaged file: told by its
    // cause and file) sends nothing, and the edits stay for another try.
    try {
        mDayFrame = gfnBuildTodayFrame(schedule(), ShowDate, {ShowPatternNo, EditPatternNo, miTodayFlags, mfDayChanged},
                                       gfnfIsStepEdited());
    } catch (...) {
        gsbTellCaughtError();
        return;
    }
    gsbShowConnecting(true);
    sbEnableControls(false);
    tabSet->setCurrentIndex(0);
    // Set before the request leaves, so that the answer already finds the session in the sending
    // state.
    hub()->NetMode = nmSend;
    sbSendTodayRequest(ShowDate, false);
}

void frmNetDayStep::netTool_NetToolClickReload()
{
    sbReloadDay();
}

void frmNetDayStep::netTool_NetToolClickActMode()
{
    gsbShowConnecting(true);
    sbEnableControls(false);
    if (ShowMode != smCheck) {
        gsbActModeToggle();
    } else {
        // Without a standing link the toggle has to wait: nmChange marks the purpose, and the
        // cmdConnectAuth answer carries it out.
        hub()->NetMode = nmChange;
        hub()->cmdConnect->click();
    }
}

void frmNetDayStep::netTool_NetToolClickCancel()
{
    gsbShowConnecting(true);
    sbEnableControls(false);
    hub()->msbBroadCancel();
}

void frmNetDayStep::cmdBack_Click()
{
    if (ShowMode == smToday) {
        bool edited = gfnfIsStepEdited();
        try {
            // The database is read only when the screen reports no edits, since || stops at the
            // first true. An unsettled preview counts as an edit too, so leaving then asks first.
            edited = edited || fnfPatternHasData(schedule(), kPreviewPattern, gState().gfSchoolMode);
        } catch (...) {
            // A session copy that cannot be read (told by its cause) holds nothing that could still
            // be sent: the clerk leaves, asked only about the edits the screen holds.
            gsbTellCaughtError();
        }
        if (!gfnfNetFormExit(this, edited))
            return;
    }
    close();
}

void frmNetDayStep::keyReleaseEvent(QKeyEvent *event)
{
    // F1 without a modifier asks for help, which this screen does not have.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier)
        return;
    QWidget::keyReleaseEvent(event);
}

void frmNetDayStep::sbDeleteWorkingRows()
{
    // Every row above pattern 100, whether or not a day was loaded: a reload cut short by a
    // lost link would otherwise leave its working rows in the session database.
    const bool opened = ownsDatabase() && !mSession.isOpen();
    if (opened) {
        if (!QFile::exists(gfnsSessionDatabasePath()))
            return;
        mSession.open(gfnsSessionDatabasePath());
    }
    Database &db = schedule();
    // The limit is exclusive: rows of pattern 100 stay, those of 101 and up go, the preview's 250
    // among them.
    if (db.isOpen())
        for (const char *table : {"tblBroadcast", "tblInterval", "tblBgm"})
            db.execute(QStringLiteral("DELETE FROM %1 WHERE fldPatternNo > 100").arg(QLatin1String(table)));
}

void frmNetDayStep::closeEvent(QCloseEvent *event)
{
    // A screen closes once: it is deleted once the event loop comes back.
    if (mfClosed)
        return;
    // Set before the session is closed, so frames that arrive during the closing are ignored by
    // tcpSock_ReceiveComplete and a second close event does nothing.
    mfClosed = true;
    tmrDayRequest->stop();
    // Errors while closing are not reported: each step still runs.
    try {
        // The rows must be deleted before mSession is closed below. An error here must not keep
        // the link session from being closed.
        sbDeleteWorkingRows();
    } catch (...) {
    }
    EditPatternNo = 0;
    if (ownsDatabase())
        mSession.close();
    try {
        gsbNetSessionClose(this, ShowMode != smReference);
    } catch (...) {
    }
    mBusy.reset();
    // Cleared only after the session has been closed, so that nothing later uses the socket
    // through this screen.
    tcpSock = nullptr;
    if (ShowMode == smReference && referenceClosed)
        referenceClosed();
    QWidget::closeEvent(event);
}

void frmNetDayStep::sbEnableControls(bool fEnabled)
{
    // Direct children are enough, since whatever lies inside a disabled widget is disabled with
    // it.
    for (QWidget *control : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (control != fraPattern)
            control->setEnabled(fEnabled);
    fraPattern->setEnabled(fEnabled);
    for (QWidget *holder : picDisabled)
        holder->setEnabled(false);
    // This button lies deeper in the tabs and has a state of its own: it stays off while a preview
    // waits to be settled, even when the rest is enabled.
    cmdShowSchedule->setEnabled(fEnabled && !previewPending());
    gsbNetToolbarState(objectName(), fEnabled, ShowMode);
    setEnabled(fEnabled);
    if (fEnabled) {
        tabSet_Click();
        // During start-up the tab's state is left alone; afterwards it follows the page shown, as
        // in the stepTabChanged hook.
        if (!hub() || hub()->NetMode != nmInitialize)
            tabSet->setEnabled(tabStep->currentIndex() == 0);
        // Comes after setEnabled(true) on the screen, because a disabled widget cannot take the
        // focus.
        gsbSetFocusSafe(sstBroadcast);
    }
}

// The presence of every sound the pressed command would store, in the order the operator reads
// the boxes.
bool frmNetDayStep::fnfSoundsExist(QPushButton *command)
{
    std::vector<std::pair<QLineEdit *, bool>> boxes;   // the box, whether it holds a chime
    if (command == cmdStepSet) {
        // The step number decides which boxes are stored: step 7 checks the message boxes 1 to 6,
        // while step 6 or lower checks only box 7. An empty label counts as 0 and so takes the
        // second way.
        if (lblStepNo->text().toInt() > 6)
            for (int i = 1; i <= 6; ++i)
                boxes.emplace_back(txtMessage[i], false);
        else
            boxes.emplace_back(txtMessage[7], false);
    } else {
        // Any other command stores a chime and a message, each looked up in its own table;
        // cmdFileInfo frames fill both tables.
        boxes = {{txtChime, true}, {txtMessage[0], false}};
    }
    for (const auto &[box, chime] : boxes) {
        // The search ends at the first sound that fails, so the boxes after it are not examined.
        const bool exists = chime ? gfnvCheckSoundChannel(box, mfChimeExist) : gfnvCheckSoundChannel(box, mfMessageExist);
        if (!exists)
            return false;
    }
    return true;
}
