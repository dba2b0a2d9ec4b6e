/*
 * Lets the operator keep ten broadcast presets on the PC and have the unit start or stop one over
 * the network. Form_Load opens the session and leaves the rest to tcpSock_ReceiveComplete, where
 * the session's NetMode tells what a keep reply means: the first loads the lists, a later one ends
 * a start or a stop. Choosing a preset copies hidden columns 5 to 8 of its row into the entry
 * boxes, and both sending and registering read those boxes, not the row. The controls stay off
 * while a request is under way.
 */
#include "live/frmNetManualBroadcast.h"

#include "core/FormKeys.h"
#include "core/MainWindowRef.h"
#include "core/Picker.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/ScreenLifetime.h"
#include "core/WindowsFonts.h"
#include "core/frmDlgConnecting.h"
#include "core/frmMsgBox.h"
#include "core/mdlCodec.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlInputText.h"
#include "core/mdlMsg.h"
#include "core/mdlWheelScroll.h"
#include "editors/EditorScreen.h"
#include "link/LanFrame.h"
#include "live/LiveSessionScreen.h"
#include "live/mdlManualBroadcast.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "schedule/mdlDayStepInput.h"
#include "schedule/mdlUsage.h"
#include "session/NetStatusStrip.h"
#include "session/NetworkToolbar.h"
#include "session/frmNetLog.h"
#include "session/mdlNetwork.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

using namespace NetModeCode;

namespace {

// The session window, which holds NetMode and sends the commands; null when it is not loaded.
frmNetLog *hub() { return frmNetLog::loaded(); }

// The button is named by a pointer to member, so one function serves each button of the strip. It
// returns null while there is no strip, and enableStrip then does nothing.
QPushButton *stripButton(QPushButton *NetStatusStrip::*button)
{
    const NetStatusStrip *strip = gNetStatusStrip();
    return strip ? strip->*button : nullptr;
}

void enableStrip(QPushButton *NetStatusStrip::*button, bool enabled)
{
    if (QPushButton *b = stripButton(button))
        b->setEnabled(enabled);
}

// Rows and columns count from 1, and row 0 takes the headers; the number of headers sets the
// number of columns.
SpreadGrid *grid(QWidget *parent, const char *name, int rows, const QStringList &headers)
{
    auto *g = named(new SpreadGrid(parent), name);
    g->setMaxRows(rows);
    g->setMaxCols(int(headers.size()));
    for (int col = 1; col <= headers.size(); ++col)
        g->SetText(col, 0, headers.at(col - 1));
    g->setOperationMode(SpreadGrid::OpSingleSelect);
    g->verticalHeader()->hide();
    return g;
}

// Text that is empty or not a number converts to 0, so an empty box counts as channel 0.
int boxNumber(const QLineEdit *box) { return qRound(box->text().toDouble()); }

} // namespace

// The widgets are built before anything is connected, because the connections and the event
// filters below use them.
frmNetManualBroadcast::frmNetManualBroadcast()
{
    setObjectName(QStringLiteral("frmNetManualBroadcast"));
    setWindowTitle(QStringLiteral("手動放送"));
    buildControls();
    buildEntryPanel();
    buildPickers();
    setAttribute(Qt::WA_DeleteOnClose);

    connectGuarded(netTool, &NetworkToolbar::NetToolClickStart, this, &frmNetManualBroadcast::netTool_NetToolClickStart);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickCancel, this, &frmNetManualBroadcast::netTool_NetToolClickCancel);
    connectGuarded(netTool, &NetworkToolbar::NetToolClickReload, this, &frmNetManualBroadcast::netTool_NetToolClickReload);
    // Goes through the toolbar's own reload instead of calling this screen's reload method, so
    // both buttons take the same path.
    connectGuarded(cmdReload, &QPushButton::clicked, netTool, [this] { netTool->cmdReload_Click(); });
    connectGuarded(cmdBack, &QPushButton::clicked, this, &frmNetManualBroadcast::cmdBack_Click);
    connectGuarded(chkNetLog, &QPushButton::clicked, this, [this] { gsbNetLogShow(this); });
    connectGuarded(chkSetting, &QPushButton::clicked, this, &frmNetManualBroadcast::chkSetting_Click);
    // Mouse and keyboard choices both act on release, when the grid's active row, which
    // sstSetting_Choose reads, has already moved.
    connectGuarded(sstSetting, &SpreadGrid::MouseUp, this, &frmNetManualBroadcast::sstSetting_Choose);
    connectGuarded(sstSetting, &SpreadGrid::KeyUp, this, &frmNetManualBroadcast::sstSetting_Choose);
    connectGuarded(cmdSetBroadcast, &QPushButton::clicked, this, &frmNetManualBroadcast::cmdSetBroadcast_Click);
    connectGuarded(cmdDeleteBroadcast, &QPushButton::clicked, this, &frmNetManualBroadcast::cmdDeleteBroadcast_Click);
    connectGuarded(txtMessage, &QLineEdit::textChanged, this, &frmNetManualBroadcast::txtMessage_Change);
    connectGuarded(txtMsgRepeat, &QLineEdit::textChanged, this, [this] { gsbTextClampNumber(txtMsgRepeat, 1, 9); });
    connectGuarded(cmdShowMessage, &QPushButton::clicked, this, &frmNetManualBroadcast::cmdShowMessage_Click);
    for (int i = 0; i < 2; ++i) {
        // The lambdas below copy the box and the index, since the loop's variables are gone by the
        // time a signal comes.
        QLineEdit *box = txtChime[i];
        connectGuarded(box, &QLineEdit::textChanged, this,
                       [this, box] { gsbCheckChimeText(box, miLastChime, !box->isHidden()); });
        connectGuarded(cmdShowChime[i], &QPushButton::clicked, this, [this, i] { cmdShowChime_Click(i); });
    }
    // One chime list serves both chime boxes. mPickerChime is read at the moment of the click, so
    // the picked row goes to the box whose button opened the list.
    connectGuarded(sstChime, &SpreadGrid::MouseUp, this, [this](Qt::MouseButton button) {
        gsbPickSoundListRow(sstChime, fraInputChime, txtChime[mPickerChime], button == Qt::LeftButton ? 1 : 0);
    });
    connectGuarded(sstMessage, &SpreadGrid::MouseUp, this, [this](Qt::MouseButton button) {
        gsbPickSoundListRow(sstMessage, fraInputMessage, txtMessage, button == Qt::LeftButton ? 1 : 0);
    });
    // The box is passed as a function because the chime list's target changes between the start
    // and the end chime.
    bindPicker({this, fraInputChime, [this] { return txtChime[mPickerChime]; }, sstChime});
    bindPicker({this, fraInputMessage, [this] { return txtMessage; }, sstMessage});
    // findChildren returns only the widgets that exist now, so a control added after this loop
    // would miss the Enter and focus handling in eventFilter.
    installEventFilter(this);
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    keepEveryEnter(this);
}

void frmNetManualBroadcast::buildControls()
{
    fraList = named(new QGroupBox(QStringLiteral("放送パターン"), this), "fraList", {10, 6, 600, 336});
    sstSetting = grid(fraList, "sstSetting", kManualPresets,
                      {QStringLiteral("番号"), QStringLiteral("開始チャイム"), QStringLiteral("メッセージ"),
                       QStringLiteral("終了チャイム"), QStringLiteral("開始CHM"), QStringLiteral("MSG"),
                       QStringLiteral("MSG回数"), QStringLiteral("終了CHM")});
    sstSetting->setGeometry(10, 24, 580, 302);
    // The message column pads each name to 30 bytes, so "／" and the count stand in one column:
    // its texts are all as wide as the widest, and the chime columns share the rest. The ten
    // presets and the four visible columns fit without scrolling.
    useFixedPitchFont(sstSetting);
    sstSetting->setColWidth(1, 36);
    // The font is set before this, since the measured width depends on it. Message 99 with count 9
    // has the most digits the entry boxes allow.
    fitGridColumn(*sstSetting, 3, gfnsManualMessageText(99, 9, QString()));
    fillGridWidth(sstSetting, 2);
    fillGridWidth(sstSetting, 4);
    fillGridHeight(sstSetting);
    // The columns are filled even while hidden: they hold the plain numbers of each preset, which
    // sstSetting_Choose reads back.
    for (int col = 5; col <= 8; ++col)
        sstSetting->setColHiddenAt(col, true);   // the developer's columns (debug mode)
    for (int row = 1; row <= kManualPresets; ++row)
        sstSetting->SetText(1, row, QString::number(row));
    sstSetting->setToolTip(QStringLiteral("放送するパターンを選択してください。"));

    chkSetting = named(new QPushButton(QStringLiteral("放送パターンの設定"), this), "chkSetting", {10, 350, 180, 40});
    chkSetting->setCheckable(true);
    chkSetting->setToolTip(QStringLiteral("手動放送のパターンを設定するパネルを開きます。"));
    chkNetLog = named(new QPushButton(QStringLiteral("通信ログ表示"), this), "chkNetLog", {200, 358, 120, 26});
    chkNetLog->setCheckable(true);
    cmdHelp = named(new QPushButton(QStringLiteral("ヘルプ"), this), "cmdHelp", {200, 350, 120, 40});
    cmdHelp->hide();
    cmdReload = named(new QPushButton(QStringLiteral("再読込"), this), "cmdReload", {330, 350, 135, 40});
    cmdReload->setToolTip(QStringLiteral("QVR-X740から登録内容を再取得します。"));
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), "cmdBack", {475, 350, 135, 40});
    cmdBack->setToolTip(QStringLiteral("メニュー画面に戻ります。"));
    netTool = named(new NetworkToolbar(this), "netTool");
}

void frmNetManualBroadcast::buildEntryPanel()
{
    fraInput = named(new QGroupBox(QStringLiteral("パターン登録"), this), "fraInput", {620, 6, 300, 336});
    const QString chimeTip = QStringLiteral("放送するチャイムのチャンネル番号を入力してください。");
    const struct {
        int y;
        const char *label;
        QString text;
    } rows[] = {{30, "lblChime_0", QStringLiteral("開始チャイム")},
                {70, "lblMessage", QStringLiteral("メッセージ")},
                {110, "lblRepeat", QStringLiteral("繰返し回数")},
                {150, "lblChime_1", QStringLiteral("終了チャイム")}};
    QLabel *labels[4];
    for (int i = 0; i < 4; ++i)
        labels[i] = namedLabel(fraInput, rows[i].label, rows[i].text, {12, rows[i].y + 4, 100, 20});
    // The labels were made in the order of the rows table, so the start chime is 0 and the end
    // chime is 3.
    lblChime = {labels[0], labels[3]};
    lblMessage = labels[1];
    lblRepeat = labels[2];
    // Made from top to bottom, so that Tab walks the panel as it reads: start chime, message,
    // repeat, end chime.
    const int chimeRows[] = {30, 150};
    const auto addChime = [&](int i) {
        txtChime[i] = named(new QLineEdit(fraInput), indexedName("txtChime", i), {120, chimeRows[i], 50, 26});
        txtChime[i]->setToolTip(chimeTip);
        cmdShowChime[i] = named(new QPushButton(QStringLiteral("▼"), fraInput), indexedName("cmdShowChime", i),
                                {170, chimeRows[i], 22, 26});
    };
    addChime(0);
    txtMessage = named(new QLineEdit(fraInput), "txtMessage", {120, 70, 50, 26});
    txtMessage->setToolTip(QStringLiteral("放送するメッセージのチャンネル番号を入力してください。"));
    cmdShowMessage = named(new QPushButton(QStringLiteral("▼"), fraInput), "cmdShowMessage", {170, 70, 22, 26});
    txtMsgRepeat = named(new QLineEdit(fraInput), "txtMsgRepeat", {120, 110, 32, 26});
    txtMsgRepeat->setToolTip(QStringLiteral("メッセージの送出回数を入力してください。"));
    // The spin box is only 18 pixels wide and stands against the text box, which shows the number;
    // both are held to 1 to 9.
    updMsgRepeat = named(new QSpinBox(fraInput), "updMsgRepeat", {152, 110, 18, 26});
    updMsgRepeat->setRange(1, 9);
    gsbBindNumberBox(txtMsgRepeat, updMsgRepeat);
    addChime(1);
    lblKai = namedLabel(fraInput, "lblKai", QStringLiteral("回"), {176, 114, 20, 20});
    const int chRows[] = {30, 70, 150};
    for (int i = 0; i < 3; ++i)
        lblCh[i] = namedLabel(fraInput, qPrintable(indexedName("lblCh", i)), QStringLiteral("ch"), {198, chRows[i] + 4, 20, 20});
    for (QLineEdit *box : {txtChime[0], txtChime[1], txtMessage}) {
        box->setAlignment(Qt::AlignRight);
        gsbBindKeyFilter(box, KeyFilterKind::DigitOnly);
        gsbBindSelectAllOnFocus(box);
    }
    txtMsgRepeat->setAlignment(Qt::AlignRight);
    cmdDeleteBroadcast = named(new QPushButton(QStringLiteral("削除"), fraInput), "cmdDeleteBroadcast", {12, 270, 130, 44});
    cmdDeleteBroadcast->setToolTip(QStringLiteral("登録内容を削除します。"));
    cmdSetBroadcast = named(new QPushButton(QStringLiteral("登録"), fraInput), "cmdSetBroadcast", {156, 270, 130, 44});
    cmdSetBroadcast->setToolTip(QStringLiteral("入力内容を登録します。"));
    // The constructor connects the checks of this screen only after the panel is built, so these
    // starting values do not run them.
    for (QLineEdit *box : {txtChime[0], txtChime[1], txtMessage})
        box->setText(QStringLiteral("0"));
    txtMsgRepeat->setText(QStringLiteral("1"));
    // The panel starts closed; chkSetting_Click opens it and widens the screen.
    fraInput->hide();
}

// The lists are children of the screen and not of the entry panel, so they can reach over its
// edge. Channel n stands in row n + 1, which makes 32 rows for chimes 0 to 31 and 100 rows for
// messages 0 to 99.
void frmNetManualBroadcast::buildPickers()
{
    fraInputChime = named(new QFrame(this), "fraInputChime", {0, 0, 262, 300});
    sstChime = grid(fraInputChime, "sstChime", 32, {QStringLiteral("ch"), QStringLiteral("回数"), QStringLiteral("チャイム")});
    fraInputMessage = named(new QFrame(this), "fraInputMessage", {0, 0, 262, 300});
    sstMessage = grid(fraInputMessage, "sstMessage", 100, {QStringLiteral("ch"), QStringLiteral("メッセージ")});
    for (SpreadGrid *picker : {sstChime, sstMessage})
        picker->setGeometry(0, 0, 262, 300);
    for (QFrame *frame : {fraInputChime, fraInputMessage}) {
        frame->setFrameShape(QFrame::Box);
        // Without a filled background, the controls underneath would show through the frame.
        frame->setAutoFillBackground(true);
        frame->hide();
    }
}

frmNetManualBroadcast *frmNetManualBroadcast::openFromMenu()
{
    frmNetManualBroadcast *screen = load();
    screen->Form_Load();
    // Asks for the loaded screen again instead of returning the pointer from above, because
    // loading may have ended the screen.
    return loaded();
}

// Shows the empty screen with its controls off and opens the session. The presets appear only when
// the unit's first keep reply reaches tcpSock_ReceiveComplete.
void frmNetManualBroadcast::Form_Load()
{
    mBusy.emplace();
    // The size is given in fifteenths of a pixel. With the bottom edge of cmdBack at 389, the
    // height is (389 + 1 + 15) * 15 = 6075.
    setFormSize(this, 9300, (cmdBack->geometry().bottom() + 1 + 15) * 15);
    showChildWindow(this);
    if (gState().gfDebugMode)
        placeDebugColumns();
    // Run once by hand to set the width for the closed panel. It measures from the buttons, so it
    // comes after placeDebugColumns, which may move them.
    chkSetting_Click();
    centreScreen(this);
    // Column 1 is left out, as it holds the preset numbers written when the grid was built.
    for (int row = 1; row <= kManualPresets; ++row)
        for (int col = 2; col <= 8; ++col)
            sstSetting->SetText(col, row, QString());
    // Start and cancel stay off until the presets are loaded and one of them is chosen.
    enableStrip(&NetStatusStrip::cmdStart, false);
    enableStrip(&NetStatusStrip::cmdCancel, false);
    sbEnableBroadcastControls(false, false);
    frmDlgConnecting::load()->show();
    tcpSock = gsbNetSessionOpen(this, ConnectModeCode::cmManualBroadcast);
    connectGuarded(tcpSock, &QVRTcpipSocket::ReceiveComplete, this, &frmNetManualBroadcast::tcpSock_ReceiveComplete);
}

void frmNetManualBroadcast::placeDebugColumns()
{
    // The values behind each preset stand beside its texts, each column as wide as its header
    // or a two-digit value. The list grows by them as far as the work area leaves room with
    // the entry panel open; the chime columns give way for the rest.
    int values = 0;
    for (int col = 5; col <= 8; ++col) {
        sstSetting->setColHiddenAt(col, false);
        fitGridColumn(*sstSetting, col, QStringLiteral("00"));
        values += sstSetting->ColWidth(col);
    }
    int grow = values;
    // Grows by what is left beside the open panel, between 0 and the width of the new columns.
    // With the panel ending at 920, a room of 1000 and columns of 160 together, it grows by 1000 -
    // 940 = 60. When the room is not known, it grows by the full 160.
    if (const QSize room = screenRoom(this); room.isValid())
        grow = std::clamp(room.width() - (fraInput->geometry().right() + 1 + 20), 0, values);
    sstSetting->resize(sstSetting->width() + grow, sstSetting->height());
    fraList->resize(fraList->width() + grow, fraList->height());
    // The panel and the two buttons move by the same amount, so they keep their distance from the
    // list.
    for (QWidget *w : std::initializer_list<QWidget *>{fraInput, cmdReload, cmdBack})
        w->move(w->x() + grow, w->y());
}

// ---- the session

void frmNetManualBroadcast::tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData)
{
    frmNetLog *session = hub();
    // A session that ended the screen (a refusal, a unit without a schedule) has told the clerk.
    if (!session || closesSoon(this))
        return;
    switch (lanCommandOf(RecvData)) {
    case LanCommand::cmdFileInfo:
        // Which sounds the unit holds; used later to decide whether a preset can start and whether
        // an entered channel is accepted.
        gsbSoundExistTable(RecvData, mfChimeExist, mfMessageExist);
        break;
    case LanCommand::cmdConnKeep:
        // The same reply ends three different waits, so NetMode decides: initialising loads the
        // lists, executing or cancelling gives the controls back. In another mode the reply
        // changes nothing here.
        if (session->NetMode == nmInitialize) {
            // The lists are read from the session database, so without that file the screen can
            // show nothing and closes.
            if (!QFile::exists(gfnsSessionDatabasePath())) {
                closeSoon(this);
                return;
            }
            // Set before the lists are read, so that a further keep reply does not load them a
            // second time.
            session->NetMode = nmNone;
            // The settings' read and the lists' may meet the same lock: it is told once, and a
            // screen without its lists has nothing to show.
            const FileCauseToldOnce once;
            try {
                if (const NetMenuHook *menu = gNetMenuHook(); menu && menu->msbGetSetting)
                    menu->msbGetSetting(true);
                if (!sbLoadLists())
                    return;
            } catch (const ScreenUnloaded &) {
                // Kept apart from the catch below, which acts on this screen; here the exception
                // is left to the caller.
                throw;
            } catch (...) {
                gsbCloseOnCaughtError(this);
                return;
            }
        } else if (session->NetMode == nmExecute || session->NetMode == nmCancel) {
            session->NetMode = nmNone;
            // Only for the moment: sbEnableBroadcastControls chooses the current preset again, and
            // that decides whether start is offered.
            enableStrip(&NetStatusStrip::cmdStart, true);
            mBusy.reset();
            sbEnableBroadcastControls(true, true);
        }
        break;
    case LanCommand::cmdManualBroadcast:
        // The result and its detail are single bytes; quint8 keeps codes of 128 and above from
        // turning negative.
        mbResult = quint8(RecvData.at(21));
        mbResultDetail = quint8(RecvData.at(22));
        if (mbResult == LanResult::resOK) {
            // The unit has accepted a start. The window and cancel become usable, but the entry
            // controls stay off until the reply to the keep command below.
            if (session->NetMode == nmExecute) {
                setEnabled(true);
                if (const NetStatusStrip *strip = gNetStatusStrip(); strip && strip->picToolbar)
                    strip->picToolbar->setEnabled(true);
                enableStrip(&NetStatusStrip::cmdCancel, true);
                gsbSetFocusSafe(sstSetting);
            }
            // Sent after an accepted start and an accepted stop alike; its reply finds NetMode
            // still set and ends the wait.
            session->msbSendCommand(LanCommand::cmdConnKeep);
        } else {
            // After a refusal no keep command follows, so the mode is cleared and the controls are
            // given back here.
            session->NetMode = nmNone;
            if (gfnfRefusalOffersStop(mbResult))
                enableStrip(&NetStatusStrip::cmdCancel, true);
            // Modeless, so the handler goes on to free the screen without waiting for the operator
            // to close the message.
            frmMsgBox::ShowModeless(gfnsManualBroadcastRefusal(mbResult, mbResultDetail), 16, 0, 0);
            sbSetReady();
        }
        break;
    default:
        break;
    }
}

// Fills the two sound lists and then the presets, in that order, because sbShowPatternRow takes
// the sound names from the lists. The inner block closes the session database before the presets
// are read. False means that the screen is about to close.
bool frmNetManualBroadcast::sbLoadLists()
{
    {
        Database session(gfnsSessionDatabasePath());
        gsbFillChimeGrid(session, sstChime, 1, 0);
        gsbFillMessageGrid(session, sstMessage, 1, 0);
    }
    // Drawing is held back while the rows fill; each way out below must turn it on again.
    sstSetting->setReDraw(false);
    for (int n = 1; n <= kManualPresets; ++n) {
        ManualPattern pattern;
        if (!gfnfGetManualPattern(n, pattern)) {
            // The store has reported what failed; without its presets the screen cannot work.
            sstSetting->setReDraw(true);
            frmDlgConnecting::load()->hide();
            frmMsgBox::ShowModeless(QStringLiteral("手動放送パターンを読み込めませんでした。"), 16, 0, 0);
            closeSoon(this);
            return false;
        }
        sbShowPatternRow(n, pattern);
    }
    sstSetting->setReDraw(true);
    if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
        dialog->hide();
    sbSetReady();
    return true;
}

// The common end of loading and of a refused request: no mode pending, controls on, wait cursor
// gone.
void frmNetManualBroadcast::sbSetReady()
{
    if (frmNetLog *session = hub())
        session->NetMode = nmNone;
    sbEnableBroadcastControls(true, true);
    mBusy.reset();
}

// fEnabled covers the controls, fReady the window as a whole. Loading uses false and false, a
// request under way uses false and true so that the window still responds, and a ready screen uses
// true and true.
void frmNetManualBroadcast::sbEnableBroadcastControls(bool fEnabled, bool fReady)
{
    // The repeat count means something only with a message, so its controls need a channel above 0
    // as well.
    const bool repeat = fEnabled && boxNumber(txtMessage) > 0;
    for (QWidget *control : std::initializer_list<QWidget *>{fraList, sstSetting, chkSetting, fraInput, lblChime[0],
                                                             txtChime[0], cmdShowChime[0], lblCh[0], lblMessage,
                                                             txtMessage, cmdShowMessage, lblCh[1], lblChime[1],
                                                             txtChime[1], cmdShowChime[1], lblCh[2]})
        control->setEnabled(fEnabled);
    for (QWidget *control : std::initializer_list<QWidget *>{lblRepeat, txtMsgRepeat, updMsgRepeat, lblKai})
        control->setEnabled(repeat);
    cmdDeleteBroadcast->setEnabled(fEnabled);
    cmdSetBroadcast->setEnabled(fEnabled);
    gsbNetToolbarState(objectName(), fEnabled);
    // Chooses the current preset again, which restores the state of start and delete and refills
    // the boxes from the row; values typed but not registered are replaced.
    if (fEnabled)
        sstSetting_Choose();
    cmdReload->setEnabled(fEnabled);
    cmdBack->setEnabled(fEnabled);
    // Disabling the window disables everything in it, so this comes before the focus is set: a
    // disabled widget cannot take it.
    setEnabled(fReady);
    if (fEnabled)
        gsbSetFocusSafe(fraInput->isVisible() ? static_cast<QWidget *>(txtChime[0]) : sstSetting);
    else if (frmDlgConnecting *dialog = frmDlgConnecting::loaded(); dialog && dialog->isVisible())
        dialog->setFocus();
    else
        gsbSetFocusSafe(sstSetting);
    // Ends the wait cursor whenever the window is ready, even with the controls off. A caller that
    // wants the cursor during a request must set it after this call.
    if (fReady)
        mBusy.reset();
}

// Reads the boxes as they stand, for both sending and registering. The message is held to 0 to 99
// and the count to 1 to 9, so both fit the 16-bit fields.
ManualPattern frmNetManualBroadcast::enteredPattern() const
{
    ManualPattern pattern;
    pattern.startChime = gfnbChannelFromText(txtChime[0]->text());
    pattern.message = std::int16_t(boxNumber(txtMessage));
    pattern.repeat = std::int16_t(boxNumber(txtMsgRepeat));
    pattern.endChime = gfnbChannelFromText(txtChime[1]->text());
    return pattern;
}

void frmNetManualBroadcast::sbSendManualBroadcast(bool fStop)
{
    // A stop carries its own fixed content and ignores the boxes.
    hub()->msbSendData(cmdManualBroadcastRq, fStop ? gfnManualBroadcastStop() : gfnManualBroadcastRequest(enteredPattern()));
}

void frmNetManualBroadcast::netTool_NetToolClickStart()
{
    // Turned off before the question, so a second click cannot start another request while it is
    // open.
    enableStrip(&NetStatusStrip::cmdStart, false);
    // A question number of 0 means there is nothing to ask and the start goes ahead. Any answer
    // but yes offers start again and sends nothing.
    if (const int question = gfniManualStartQuestion(hub()->ModeStatus()); question && gfniShowMsg(question) != mbrYes) {
        enableStrip(&NetStatusStrip::cmdStart, true);
        return;
    }
    sbEnableBroadcastControls(false, true);
    // Set before sending, because the reply is understood by this mode.
    hub()->NetMode = nmExecute;
    sbSendManualBroadcast(false);
}

void frmNetManualBroadcast::netTool_NetToolClickCancel()
{
    enableStrip(&NetStatusStrip::cmdCancel, false);
    enableStrip(&NetStatusStrip::cmdStart, false);
    sbEnableBroadcastControls(false, true);
    // Must follow the line above, which clears the wait cursor when the window is left enabled.
    mBusy.emplace();
    hub()->NetMode = nmCancel;
    sbSendManualBroadcast(true);
}

void frmNetManualBroadcast::netTool_NetToolClickReload()
{
    // Unlike the stop, this can come first, since disabling the whole window leaves the wait
    // cursor in place.
    mBusy.emplace();
    enableStrip(&NetStatusStrip::cmdStart, false);
    frmDlgConnecting::load()->show();
    sbEnableBroadcastControls(false, false);
    hub()->msbReload();
}

void frmNetManualBroadcast::cmdBack_Click()
{
    // The screen closes only when leaving is agreed to; otherwise it stays as it is.
    if (gfnfNetFormExit(this, false))
        close();
}

void frmNetManualBroadcast::closeEvent(QCloseEvent *event)
{
    // A screen closes once: it is deleted once the event loop comes back.
    if (mfClosed)
        return;
    // Set before the session is closed, so that a close coming in meanwhile returns at once and
    // does not end the session twice.
    mfClosed = true;
    gsbWheelUnhook();
    gsbNetSessionClose(this, true);
    // The socket came from the session just closed, so the pointer is dropped with it.
    tcpSock = nullptr;
    QWidget::closeEvent(event);
}

// ---- the presets

void frmNetManualBroadcast::sbShowPatternRow(int iRow, const ManualPattern &pattern)
{
    // Channel n has its name in row n + 1 of the sound lists: chime 5 is looked up in row 6,
    // message 12 in row 13. The lists must therefore be filled first.
    sstSetting->SetText(2, iRow, gfnsManualChimeText(pattern.startChime, sstChime->GetText(3, pattern.startChime + 1)));
    sstSetting->SetText(3, iRow, gfnsManualMessageText(pattern.message, pattern.repeat,
                                                       sstMessage->GetText(2, pattern.message + 1)));
    sstSetting->SetText(4, iRow, gfnsManualChimeText(pattern.endChime, sstChime->GetText(3, pattern.endChime + 1)));
    // The order start chime, message, repeat, end chime gives columns 5 to 8, and
    // sstSetting_Choose reads them back in that order.
    const int values[] = {pattern.startChime, pattern.message, pattern.repeat, pattern.endChime};
    for (int i = 0; i < 4; ++i)
        sstSetting->SetText(5 + i, iRow, QString::number(values[i]));
}

// The chosen preset fills the boxes (their checks run as if typed) and decides whether the
// main window offers its start.
void frmNetManualBroadcast::sstSetting_Choose()
{
    const int row = sstSetting->ActiveRow();
    ManualPattern pattern;
    pattern.startChime = std::int16_t(sstSetting->GetText(5, row).toInt());
    pattern.message = std::int16_t(sstSetting->GetText(6, row).toInt());
    pattern.repeat = std::int16_t(sstSetting->GetText(7, row).toInt());
    pattern.endChime = std::int16_t(sstSetting->GetText(8, row).toInt());
    // Cleared before the boxes are filled, because each new chime text runs the check that is
    // given this value, and a channel from the last preset must not carry over.
    miLastChime = 0;
    const ManualPresetChoice choice =
        gfnManualPresetChoice(pattern, mfChimeExist, mfMessageExist, gState().gfUseClockDevice);
    txtChime[0]->setText(QString::number(pattern.startChime));
    // The message goes in before the count: a message of 0 sets the count to 1, which would
    // overwrite a count entered earlier.
    txtMessage->setText(QString::number(pattern.message));
    txtMsgRepeat->setText(QString::number(pattern.repeat));
    // Taken from the choice and not from the preset, since the choice can settle on another end
    // chime for the sounds and the device in use.
    txtChime[1]->setText(QString::number(choice.endChime));
    enableStrip(&NetStatusStrip::cmdStart, choice.startable);
    // The delete button is on only for a preset with content, and cmdSetBroadcast_Click uses that
    // to see whether it would overwrite one.
    cmdDeleteBroadcast->setEnabled(choice.hasContent);
    gsbSetFocusSafe(txtChime[0]);
}

void frmNetManualBroadcast::cmdSetBroadcast_Click()
{
    // The checks run from left to right and stop at the first channel that is not accepted, so one
    // box is dealt with at a time.
    if (!gfnvCheckSoundChannel(txtChime[0], mfChimeExist) || !gfnvCheckSoundChannel(txtMessage, mfMessageExist) ||
        !gfnvCheckSoundChannel(txtChime[1], mfChimeExist))
        return;
    // The presets are the PC's own: what the clerk confirms is stored even when the link ends
    // under the question.
    const bool overwrite = cmdDeleteBroadcast->isEnabled();
    // The row and the boxes are read before the question opens, and the lambdas hold copies. A
    // reply arriving meanwhile may refill the boxes, but what is stored stays what was entered.
    const int row = sstSetting->ActiveRow();
    const ManualPattern pattern = enteredPattern();
    // Asks only when the preset already has content. Without a yes or a successful store, the row
    // keeps its old text.
    if (!runConfirmedStore([overwrite] { return !overwrite || gfniShowMsg(5) == mbrYes; },
                           [row, pattern] { return gfnfSetManualPattern(row, pattern); }))
        return;
    sbShowPatternRow(row, pattern);
    // Reads the new row back, so start and delete fit what was just stored.
    sstSetting_Choose();
}

void frmNetManualBroadcast::cmdDeleteBroadcast_Click()
{
    const int row = sstSetting->ActiveRow();
    // Deleting stores a default pattern under the same number; the row itself stays in the list.
    const ManualPattern empty;
    if (!runConfirmedStore([] { return gfniShowMsg(1) == mbrYes; }, [row, empty] { return gfnfSetManualPattern(row, empty); }))
        return;
    sbShowPatternRow(row, empty);
    sstSetting_Choose();
}

void frmNetManualBroadcast::txtMessage_Change()
{
    const QString clamped = gfnsClampNumText(txtMessage->text(), 0, 99, false);
    if (clamped != txtMessage->text()) {
        // Setting the text runs this method again at once. That inner run finds nothing left to
        // clamp, so it goes no deeper.
        txtMessage->setText(clamped);
        txtMessage->selectAll();
    }
    const bool repeat = boxNumber(txtMessage) != 0;
    for (QWidget *control : std::initializer_list<QWidget *>{lblRepeat, txtMsgRepeat, updMsgRepeat, lblKai})
        control->setEnabled(repeat);
    // Without a message the count falls back to 1, so no old count is sent or stored with it.
    if (!repeat)
        txtMsgRepeat->setText(QStringLiteral("1"));
}

// Also run by Form_Load to set the first width. The width is fixed from the last control in view:
// 475 + 135 + 20 = 630 with the panel closed and 620 + 300 + 20 = 940 with it open, more when the
// debug columns have moved them.
void frmNetManualBroadcast::chkSetting_Click()
{
    QWidget *frame = childWindowFrame(this);
    if (!chkSetting->isChecked()) {
        setFixedWidth(cmdBack->geometry().x() + cmdBack->width() + 20);
        fraInput->hide();
    } else {
        setFixedWidth(fraInput->geometry().x() + fraInput->width() + 20);
        fraInput->show();
        // Widening keeps the left edge in place, so the screen is centred again only if it would
        // now run past the right edge of the area.
        if (QWidget *area = mainClientArea(); area && frame->x() + width() > area->width())
            centreScreen(this);
        gsbSetFocusSafe(txtChime[0]);
    }
    // A screen standing in an outer frame needs that frame to take up the new width; otherwise the
    // frame is the screen itself.
    if (frame != this)
        frame->adjustSize();
}

void frmNetManualBroadcast::cmdShowChime_Click(int index)
{
    // Set before the list opens, because picking a row and hiding the list both find their box
    // through it.
    mPickerChime = index;
    // The list opens just below the button used: at 6 + 30 + 20 = 56 for the start chime and 6 +
    // 150 + 20 = 176 for the end chime.
    fraInputChime->move(fraInput->x() - 60, fraInput->y() + cmdShowChime[index]->y() + 20);
    gsbShowChimeList(txtChime[index], fraInputChime, sstChime, miLastChime);
}

void frmNetManualBroadcast::cmdShowMessage_Click()
{
    // setCurrentCell counts rows from 0, so the channel is the row index as it stands: message 12
    // selects the row that GetText calls 13.
    sstMessage->setCurrentCell(boxNumber(txtMessage), 0);
    fraInputMessage->move(fraInput->x() - 45, fraInput->y() + cmdShowMessage->y() + 20);
    fraInputMessage->raise();
    fraInputMessage->show();
    sstMessage->setFocus();
}

// Gives the helper the box the list belongs to; for chimes that is the one last opened.
void frmNetManualBroadcast::sbHidePicker(QFrame *picker)
{
    gsbHideSoundList(picker, picker == fraInputChime ? txtChime[mPickerChime] : txtMessage);
}

// The order in which Enter walks the panel, ending on the main window's start button. The repeat
// count is skipped while it is disabled, which is the case for message 0. Null means that Enter
// has nowhere to go from that control.
QWidget *frmNetManualBroadcast::nextOnEnter(QObject *from) const
{
    if (from == sstSetting)
        return txtChime[0];
    if (from == txtChime[0])
        return txtMessage;
    if (from == txtMessage)
        return txtMsgRepeat->isEnabled() ? static_cast<QWidget *>(txtMsgRepeat) : txtChime[1];
    if (from == txtMsgRepeat)
        return txtChime[1];
    if (from == txtChime[1])
        return cmdSetBroadcast;
    if (from == cmdSetBroadcast)
        return stripButton(&NetStatusStrip::cmdStart);
    return nullptr;
}

// Sees the events of the screen and its children before they do. It steers Enter, remembers the
// chime a box held, and closes a sound list that loses the focus; other events go on unchanged.
bool frmNetManualBroadcast::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (gfnfIsEnterKey(event)) {
            // Enter moves the focus and never reaches a control.
            gsbSetFocusSafe(nextOnEnter(watched));
            return true;
        }
        break;
    case QEvent::FocusIn:
        // Notes the channel in the box before typing starts, for the chime check and the chime
        // list to refer to.
        if (watched == txtChime[0] || watched == txtChime[1])
            miLastChime = gfnbChannelFromText(static_cast<QLineEdit *>(watched)->text());
        break;
    case QEvent::FocusOut:
        // Only a list still on view is hidden here, so one that was already closed by a pick is
        // not handled twice.
        if (watched == sstChime && fraInputChime->isVisible())
            sbHidePicker(fraInputChime);
        else if (watched == sstMessage && fraInputMessage->isVisible())
            sbHidePicker(fraInputMessage);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
