/*
 * Lets the operator edit the names, unit labels and repeat counts of chimes and messages, one
 * channel at a time. Control runs through the text of txtCh: a grid click, a typed number or a tab
 * change sets it, its change signal calls loadChannel, and that copies the grid row into the entry
 * controls. Register and delete write to the project first and touch the grid only when the write
 * succeeds, so the grids have to be filled before any channel is loaded. Since an unchanged text
 * sends no signal, several places call loadChannel directly when the box already holds the wanted
 * number.
 */
#include "editors/frmSetMessage.h"

#include "core/FormKeys.h"
#include "core/CommentPickList.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/WaitCursor.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlInputText.h"
#include "core/mdlMsg.h"
#include "core/mdlWheelScroll.h"
#include "editors/EditorScreen.h"
#include "editors/mdlSetMessage.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "printing/frmSetPrinter.h"
#include "printing/mdlPrintSetting.h"
#include "schedule/mdlUsage.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace {

// These values serve as tab positions, as indexes into kTabs and sstSource, and as offsets for the
// print job, so they have to agree with the order in which the constructor adds the tabs.
constexpr int kChimeTab = 0;
constexpr int kMessageTab = 1;

const QString kLegend = QStringLiteral(
    "※チャンネル番号は、青色が日課パターン、黄色はリモート放送、緑色は両方で使用されているものです。");

// What each tab sets on the entry frame.
struct TabSetting {
    // Also the number of grid rows and the upper limit of the channel box, because row n of a grid
    // stands for channel n.
    int lastChannel;
    const char *nameCaption;
    const char *nameTip;
    const char *printTip;
    // One of the two preset tables is chosen by gfSchoolMode each time the tab is set up.
    const char *schoolPresets;
    const char *generalPresets;
};

// Indexed by tab number: the chime entry has to come first. The texts are UTF-8 bytes and need
// QString::fromUtf8 before display.
const TabSetting kTabs[2] = {
    {SoundRegister::kLastChime, "チャイム", "チャイム名を入力してください。", "チャイム一覧表を印刷します。",
     "tblSchoolChime", "tblGeneralChime"},
    {SoundRegister::kLastMessage, "放送内容", "放送内容を入力してください。", "メッセージ一覧表を印刷します。",
     "tblSchoolMessage", "tblGeneralMessage"},
};

// Name and label columns of the two grids.
int nameColumn(int tab) { return tab == kChimeTab ? 3 : 2; }
// The label stands directly right of the name: columns 3 and 4 for chimes, whose column 2 holds
// the repeat count, and columns 2 and 3 for messages.
int labelColumn(int tab) { return nameColumn(tab) + 1; }

// Builds an empty grid with its captions in row 0 and one row for each channel; fillGrid brings in
// the stored data later. The column order here has to agree with nameColumn and labelColumn, which
// the rest of the screen uses to read and write cells.
SpreadGrid *soundGrid(QWidget *page, int tab)
{
    auto *grid = named(new SpreadGrid(page), tab == kChimeTab ? "sstSource_0" : "sstSource_1", {4, 4, 520, 350});
    const QStringList captions = tab == kChimeTab
                                     ? QStringList{QStringLiteral("ch"), QStringLiteral("回数"),
                                                   QStringLiteral("チャイム"), QStringLiteral("装置表示")}
                                     : QStringList{QStringLiteral("ch"), QStringLiteral("放送内容"),
                                                   QStringLiteral("装置表示")};
    grid->setMaxCols(static_cast<int>(captions.size()));
    grid->setMaxRows(kTabs[tab].lastChannel);
    grid->setOperationMode(SpreadGrid::OpSingleSelect);
    grid->verticalHeader()->setVisible(false);
    for (int col = 1; col <= captions.size(); ++col)
        grid->SetText(col, 0, captions.at(col - 1));
    grid->setColWidth(1, 36);
    if (tab == kChimeTab)
        grid->setColWidth(2, 40);
    grid->setColWidth(nameColumn(tab), 15 * 14);    // 15 full-width characters
    grid->setColWidth(labelColumn(tab), 18 * 8);    // 18 half-width characters
    fillGridWidth(grid, nameColumn(tab));
    // The message grid numbers its rows itself: channels without a row show empty cells.
    if (tab == kMessageTab)
        for (int ch = 1; ch <= SoundRegister::kLastMessage; ++ch)
            grid->SetText(1, ch, QString::number(ch));
    return grid;
}

} // namespace

frmSetMessage *frmSetMessage::openFromMenu()
{
    frmSetMessage *screen = load();
    showChildWindow(screen);
    screen->Form_Load();
    return screen;
}

frmSetMessage::frmSetMessage()
    : tabSource(named(new QTabWidget(this), "tabSource", {10, 10, 540, 470})),
      fraSet(named(new QGroupBox(QStringLiteral("登録"), this), "fraSet", {560, 10, 320, 400}))
{
    setObjectName(QStringLiteral("frmSetMessage"));
    setWindowTitle(QStringLiteral("チャイム、メッセージ"));
    setFormSize(this, 13350, 7350);

    // The tabs are added before currentChanged is connected below. Adding the first page already
    // makes it current, and tabSource_Click would otherwise run while the entry controls do not
    // exist yet.
    for (int tab : {kChimeTab, kMessageTab}) {
        auto *page = new QWidget;
        sstSource[tab] = soundGrid(page, tab);
        auto *legend = namedLabel(page, tab == kChimeTab ? "lblLegend_0" : "lblLegend_1", kLegend, {4, 358, 520, 36});
        legend->setWordWrap(true);
        if (tab == kChimeTab)
            namedLabel(page, "lblHint",
                       QStringLiteral("１～１５チャンネルは固定チャイムです。\n１６～３０チャンネルは任意に録音できます。"),
                       {4, 394, 520, 34});
        tabSource->addTab(page, tab == kChimeTab ? QStringLiteral("チャイム") : QStringLiteral("メッセージ"));
        sstSource[tab]->installEventFilter(this);
        connect(sstSource[tab], &SpreadGrid::MouseUp, this, [this, tab] { sstSource_Release(tab, true); });
        connect(sstSource[tab], &SpreadGrid::KeyUp, this, [this, tab] { sstSource_Release(tab, false); });
    }

    lblCh = namedLabel(fraSet, "lblCh", QStringLiteral("ch"), {10, 28, 40, 20});
    txtCh = named(new QLineEdit(fraSet), "txtCh", {60, 24, 50, 24});
    updCh = named(new QSpinBox(fraSet), "updCh", {112, 24, 18, 24});
    // Lies on the same spot as txtCh; loadChannel shows one and hides the other. It is a fixed
    // caption, so channel() still reads the number from the hidden txtCh.
    txtExt = named(new QLineEdit(QStringLiteral("外部"), fraSet), "txtExt", {60, 24, 50, 24});
    txtExt->setEnabled(false);
    txtExt->hide();
    lblComment1 = namedLabel(fraSet, "lblComment1", QStringLiteral("チャイム"), {10, 60, 290, 20});
    cboComment1 = named(new QComboBox(fraSet), "cboComment1", {10, 80, 300, 24});
    lblCommentQvr = namedLabel(fraSet, "lblCommentQvr", QStringLiteral("装置表示（半角英数ｶﾅのみ）"), {10, 116, 290, 20});
    txtCommentQvr = named(new QLineEdit(fraSet), "txtCommentQvr", {10, 136, 200, 24});
    lblChmRepeat = namedLabel(fraSet, "lblChmRepeat", QStringLiteral("回数"), {10, 176, 40, 20});
    txtChmRepeat = named(new QLineEdit(fraSet), "txtChmRepeat", {60, 172, 40, 24});
    updChmRepeat = named(new QSpinBox(fraSet), "updChmRepeat", {102, 172, 18, 24});
    updChmRepeat->setRange(1, 9);
    cmdDelete = named(new QPushButton(QStringLiteral("削除"), fraSet), "cmdDelete", {10, 350, 140, 36});
    cmdSet = named(new QPushButton(QStringLiteral("登録"), fraSet), "cmdSet", {170, 350, 140, 36});
    lstComment2 = new QListWidget(fraSet);
    lstComment2->setObjectName(QStringLiteral("lstComment2"));
    lstComment2->resize(153, 112);
    cmdPrint = named(new QPushButton(QStringLiteral("印刷"), this), "cmdPrint", {560, 430, 150, 40});
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), "cmdBack", {730, 430, 150, 40});

    mComments = new CommentPickList(cboComment1, lstComment2, txtCommentQvr, this);
    gsbBindNumberBox(txtCh, updCh);
    gsbBindNumberBox(txtChmRepeat, updChmRepeat);

    // The combo box and its line edit are both watched, because the keyboard focus of an editable
    // combo box involves the inner line edit. nextOnEnter accepts either one for the same reason.
    for (QObject *watched : std::initializer_list<QObject *>{txtCh, cboComment1, cboComment1->lineEdit(),
                                                            txtCommentQvr, txtChmRepeat, cmdDelete})
        watched->installEventFilter(this);
    keepOwnEnterRule(this);

    connectGuarded(tabSource, &QTabWidget::currentChanged, this, [this](int tab) { tabSource_Click(tab); });
    // The click is reported while the tab bar is still handling the mouse press. The zero timer
    // waits until that is over, so shownGrid() gives the grid of the newly chosen tab and the
    // focus stays on it. It also serves a click on the tab already shown, which changes no index.
    connect(tabSource->tabBar(), &QTabBar::tabBarClicked, this, [this] {
        QTimer::singleShot(0, this, [this] { gsbSetFocusSafe(shownGrid()); });
    });
    connectGuarded(txtCh, &QLineEdit::textChanged, this, &frmSetMessage::txtCh_Change);
    connect(txtChmRepeat, &QLineEdit::textChanged, this, &frmSetMessage::txtChmRepeat_Change);
    connectGuarded(cmdSet, &QPushButton::clicked, this, &frmSetMessage::cmdSet_Click);
    connectGuarded(cmdDelete, &QPushButton::clicked, this, &frmSetMessage::cmdDelete_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmSetMessage::cmdBack_Click);
    connectGuarded(cmdPrint, &QPushButton::clicked, this, &frmSetMessage::cmdPrint_Click);
}

frmSetMessage::~frmSetMessage()
{
    gsbWheelUnhook();
}

void frmSetMessage::Form_Load()
{
    // Both grids are filled first, since setting up the tab loads channel 1 out of the grid and
    // not from the database.
    const bool loaded = gfnfLoadScreen(this, [this] {
        fillGrid(kChimeTab);
        fillGrid(kMessageTab);
        mComments->placeListBelowCombo();
        // Setting the index that is already current sends no signal, so in that case the tab's
        // setup is called by hand.
        if (tabSource->currentIndex() == kChimeTab)
            tabSource_Click(kChimeTab);
        else
            tabSource->setCurrentIndex(kChimeTab);
    });
    if (loaded)
        gsbSetFocusSafe(sstSource[kChimeTab]);
}

bool frmSetMessage::onChimeTab() const { return tabSource->currentIndex() == kChimeTab; }

int frmSetMessage::lastChannel() const { return kTabs[tabSource->currentIndex()].lastChannel; }

// Text that is not a number gives 0, which is no channel.
int frmSetMessage::channel() const { return txtCh->text().toInt(); }

SpreadGrid *frmSetMessage::shownGrid() const { return sstSource[tabSource->currentIndex()]; }

// Opens the project for this one call; the local Database object ends with it. Callers that hold a
// project of their own close it first, as cmdDelete_ClearAll does.
void frmSetMessage::fillGrid(int tab)
{
    Database project = gfnOpenProject();
    if (tab == kChimeTab)
        gsbFillChimeGrid(project, sstSource[tab], 0, 0);
    else
        gsbFillMessageGrid(project, sstSource[tab], 0, 0);
}

// Adapts the shared entry frame to the tab shown, then goes to channel 1. The captions, range and
// presets are set before the channel is loaded at the end.
void frmSetMessage::tabSource_Click(int tab)
{
    const TabSetting &setting = kTabs[tab];
    // Only the grid on the shown page stays enabled, so the hidden one cannot take the focus or
    // keys.
    for (int each : {kChimeTab, kMessageTab})
        sstSource[each]->setEnabled(each == tab);
    sstSource[tab]->setTopRow(1);
    updCh->setRange(1, setting.lastChannel);
    for (QWidget *repeat : std::initializer_list<QWidget *>{lblChmRepeat, txtChmRepeat, updChmRepeat})
        repeat->setVisible(tab == kChimeTab);
    lblComment1->setText(QString::fromUtf8(setting.nameCaption));
    cboComment1->setToolTip(QString::fromUtf8(setting.nameTip));
    cmdPrint->setToolTip(QString::fromUtf8(setting.printTip));
    mComments->setPresetTable(
        QString::fromUtf8(gState().gfSchoolMode ? setting.schoolPresets : setting.generalPresets));
    // Setting the text to "1" loads the channel through txtCh_Change. If it is "1" already, no
    // signal comes, and the row of the new tab has to be loaded directly or the old tab's entries
    // would stay in the controls.
    if (txtCh->text() == QStringLiteral("1"))
        loadChannel(1);
    else
        txtCh->setText(QStringLiteral("1"));
}

void frmSetMessage::txtCh_Change()
{
    // The upper limit comes from the shown tab, 31 for chimes or 99 for messages. When the text
    // has to be corrected, setText calls this method again with the corrected text; the return
    // afterwards keeps the outer call from loading a second time.
    const QString clamped = gfnsClampNumText(txtCh->text(), 1, lastChannel(), false);
    if (clamped != txtCh->text()) {
        txtCh->setText(clamped);   // loads the clamped channel
        gsbTextSelectAll(txtCh);
        return;
    }
    loadChannel(clamped.toInt());
}

void frmSetMessage::txtChmRepeat_Change()
{
    gsbTextClampNumber(txtChmRepeat, 1, 9);
}

// Copies the channel's grid row into the entry controls and sets which of them may be used. It
// reads the grid only, so the grid has to be up to date, and whatever was typed but not registered
// is overwritten.
void frmSetMessage::loadChannel(int ch)
{
    const int tab = tabSource->currentIndex();
    SpreadGrid *grid = sstSource[tab];
    // Moving the active cell does not lead back here: only the mouse and key releases of the grid
    // are connected.
    grid->setRow(ch);
    grid->setCol(1);
    grid->setAction(SpreadGrid::ActionActiveCell);

    const QString name = grid->GetText(nameColumn(tab), ch);
    const QString label = grid->GetText(labelColumn(tab), ch);
    cboComment1->setEditText(name);
    txtCommentQvr->setText(label);

    // Messages have no repeat count and the external chime is fixed at one, so both load 1 and
    // leave the repeat box disabled.
    const bool external = tab == kChimeTab && ch == SoundRegister::kExternalChime;
    if (tab == kMessageTab || external) {
        txtChmRepeat->setText(QStringLiteral("1"));
        miLoadedRepeat = 1;
    } else {
        const QString repeat = grid->GetText(2, ch);
        // An empty cell counts as one repeat. The value is kept so that cmdSet_Click can tell
        // whether the operator changed the count.
        miLoadedRepeat = repeat.isEmpty() ? 1 : repeat.toInt();
        txtChmRepeat->setText(QString::number(miLoadedRepeat));
    }
    for (QWidget *repeat : std::initializer_list<QWidget *>{txtChmRepeat, updChmRepeat})
        repeat->setEnabled(tab == kChimeTab && !external);

    cmdDelete->setEnabled(!external);
    // The external chime takes a name or a label, not both.
    cmdSet->setEnabled(!(external && !name.isEmpty() && !label.isEmpty()));
    txtExt->setVisible(external);
    txtCh->setVisible(!external);
}

// Choosing a row works through the channel box. A release on the row whose number is already there
// changes no text, so nothing is reloaded and typed entries stay. After a mouse click the focus
// moves on to the name; after a key it stays in the grid, so the arrow keys can go on through the
// rows.
void frmSetMessage::sstSource_Release(int index, bool mouse)
{
    SpreadGrid *grid = sstSource[index];
    txtCh->setText(QString::number(grid->ActiveRow()));
    if (mouse && !gState().gfDebugMode)
        gsbSetFocusSafe(cboComment1);
}

// Writes the entry to the project, copies it into the grid row and steps to the next channel, so a
// run of channels can be entered without touching the channel box. A failed write returns early,
// leaving the grid and the typed text as they were.
void frmSetMessage::cmdSet_Click()
{
    const int ch = channel();
    const bool chime = onChimeTab();
    const bool external = chime && ch == SoundRegister::kExternalChime;
    if (external)
        txtChmRepeat->setText(QStringLiteral("1"));
    const int repeat = chime && !external ? txtChmRepeat->text().toInt() : 1;
    const QString name = cboComment1->currentText();
    const QString label = txtCommentQvr->text();
    // Done before the checks, so the cursor stands in the name box after a refusal or a failed
    // write too.
    gsbSetFocusSafe(cboComment1);

    // An entry without name and label is refused with a beep, unless it changes the repeat count
    // of a chime. With a loaded count of 1, entering 3 and no texts is saved; leaving it at 1 is
    // not.
    const bool nothing = name.isEmpty() && label.isEmpty();
    if (nothing && (!chime || repeat == miLoadedRepeat)) {
        SystemBeep::beep();
        return;
    }
    {
        // The block ends the wait cursor and the project handle before the grid is updated.
        const WaitCursor busy;
        Database project = gfnOpenProject();
        if (chime ? !fnfSetChime(project, ch, name, label, repeat) : !fnfSetMessage(project, ch, name, label))
            return;
    }

    SpreadGrid *grid = shownGrid();
    const int tab = tabSource->currentIndex();
    grid->setReDraw(false);
    grid->SetText(nameColumn(tab), ch, name);
    grid->SetText(labelColumn(tab), ch, label);
    // The external chime's count cell is left alone, since its repeat cannot be edited.
    if (chime && !external)
        grid->SetText(2, ch, QString::number(repeat));
    grid->setReDraw(true);

    // Channel 30 of the chimes goes on to 31 through the text change. At the last channel, 31 or
    // 99, the number stays the same and sends no signal, so the row is reloaded directly; this
    // also renews miLoadedRepeat and the button states.
    if (ch < lastChannel())
        txtCh->setText(QString::number(ch + 1));
    else
        loadChannel(ch);
}

// Deletes the channel in the box without asking, then blanks its grid row instead of refilling the
// grid. A chime's count goes back to 1, the value loadChannel also takes for an empty cell.
void frmSetMessage::cmdDelete_Click()
{
    const int ch = channel();
    const bool chime = onChimeTab();
    {
        const WaitCursor busy;
        Database project = gfnOpenProject();
        if (chime ? !fnfDeleteChime(project, ch) : !fnfDeleteMessage(project, ch))
            return;
    }

    SpreadGrid *grid = shownGrid();
    const int tab = tabSource->currentIndex();
    grid->setReDraw(false);
    grid->SetText(nameColumn(tab), ch, QString());
    grid->SetText(labelColumn(tab), ch, QString());
    if (chime && ch != SoundRegister::kExternalChime)
        grid->SetText(2, ch, QStringLiteral("1"));
    grid->setReDraw(true);
    // The channel number has not changed, so the emptied row has to be loaded by hand.
    loadChannel(ch);
    gsbSetFocusSafe(cboComment1);
}

// Reached through the event filter, not through the button's click signal. It empties the whole
// table of the shown tab and leaves the other tab alone; any answer but Yes ends it before the
// project is opened.
void frmSetMessage::cmdDelete_ClearAll()
{
    if (gfniShowMsg(121) != mbrYes)
        return;
    const int tab = tabSource->currentIndex();
    {
        // The block closes this project handle before fillGrid opens its own.
        Database project = gfnOpenProject();
        if (tab == kChimeTab)
            gfniClearAllChimes(project);
        else
            gfniClearAllMessages(project);
    }
    fillGrid(tab);
    if (txtCh->text() == QStringLiteral("1"))
        loadChannel(1);
    else
        txtCh->setText(QStringLiteral("1"));
}

void frmSetMessage::cmdBack_Click() { close(); }

// The shown tab's list: the chime list (job 1) or the message list (job 2).
void frmSetMessage::cmdPrint_Click() { gsbShowPrintSetting(tabSource->currentIndex() + pmChimeList, 0); }

// The Enter order is channel or grid, name, label, repeat count, register button. The repeat box
// is skipped for messages and the external chime, where it is hidden or disabled. Null means that
// the control has no successor here, as with the delete button.
QWidget *frmSetMessage::nextOnEnter(QObject *from) const
{
    QWidget *next = nullptr;
    if (from == txtCh || from == sstSource[kChimeTab] || from == sstSource[kMessageTab])
        next = cboComment1;
    else if (from == cboComment1 || from == cboComment1->lineEdit())
        next = txtCommentQvr;
    else if (from == txtCommentQvr)
        next = onChimeTab() && channel() != SoundRegister::kExternalChime ? static_cast<QWidget *>(txtChmRepeat) : cmdSet;
    else if (from == txtChmRepeat)
        next = cmdSet;
    return next;
}

bool frmSetMessage::eventFilter(QObject *watched, QEvent *event)
{
    // The shared editor handling sees the event first and is given the Enter order and the
    // clear-all action. Only what it does not take reaches QWidget.
    return gfnfEditorEvent(this, watched, event, [this](QObject *from) { return nextOnEnter(from); }, cmdDelete,
                           [this] { cmdDelete_ClearAll(); }) ||
           QWidget::eventFilter(watched, event);
}
