/*
 * Shows the unit's settings as a list with one editor frame beside it, and stores a change as soon
 * as it is made. Choosing a row runs setSettingNo, then lblSettingNo_Change, which loads the row's
 * five bytes and its kind from the list's value columns, and sbShowEditor, which fills the frame
 * for that kind. The editors' handlers put the new bytes into mbValue and call sbSaveSetting,
 * which writes the database and then the list cells. mfLoading is set while a row is being shown,
 * so that filling an editor stores nothing. The database must be open and the list filled before
 * the first row is chosen, since rows are read back from the list and not from the database.
 */
#include "devicedata/frmSetSetting.h"

#include "core/FormKeys.h"
#include "core/Cp932.h"
#include "core/MainWindowRef.h"
#include "core/Picker.h"
#include "core/ProgramState.h"
#include "core/ScreenHeightFit.h"
#include "core/ScreenKit.h"
#include "core/frmMsgBox.h"
#include "core/mdlCodec.h"
#include "core/mdlDisplayText.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlInputText.h"
#include "core/mdlMsg.h"
#include "core/mdlWheelScroll.h"
#include "devicedata/mdlSetSetting.h"
#include "link/IPAddressTextBox.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "platform/Twips.h"
#include "printing/frmSetPrinter.h"
#include "printing/mdlPrintSetting.h"
#include "schedule/mdlDayStepInput.h"
#include "schedule/mdlUsage.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {

// A setting's number is also its row in the list, so the last remote broadcast's number gives the
// row count.
constexpr int kGridRows = snLastRemote;
constexpr int kGridCols = 9;
constexpr int kColNo = 1;
constexpr int kColItem = 2;
constexpr int kColContent = 3;
constexpr int kColValue1 = 4;   // 4-8 the five working bytes
constexpr int kColKind = 9;
// Fill of the list's cells; the text grey below marks a row that cannot be chosen at the moment.
constexpr std::uint32_t kGreyCell = 0xE2E2E2;
constexpr std::uint32_t kGreyText = 0x808080;

// Message numbers for gfniShowMsg, shown when optMode_Click takes a choice back.
constexpr int kMsgSecondsInSteps = 124;
constexpr int kMsgTimeSignalInSteps = 125;
constexpr int kMsgExternalChimeInRemote = 147;

// Editor frame of each kind; -1 for a kind without an editor.
int editorFrame(int kind)
{
    // The result indexes fraSet. Six kinds share frame 1, whose buttons are captioned anew for
    // each of them by choiceCaptions. Index 4 is not returned, as buildControls makes no frame
    // there.
    switch (kind) {
    case kdStartTime:
    case kdDuration:
        return 0;
    case kdPresence:
    case kdCorrection:
    case kdRemoteCount:
    case kdTimeUnit:
    case kdUse:
    case kdLevel:
        return 1;
    case kdChime:
        return 2;
    case kdRemote:
        return 3;
    case kdAddress:
        return 5;
    case kdTime:
        return 6;
    default:
        // sbShowEditor returns at once on -1 and leaves mfLoading set, which blocks saving for
        // such a row.
        return -1;
    }
}

// Texts of the choice frame for one kind. A caption's position is the byte that gets stored, so
// reordering captions changes the meaning of stored settings; a null caption hides its button.
struct ChoiceCaptions {
    std::array<const char16_t *, 4> captions;
    int noteBelow;         // button under which the note stands; -1 without a note
    const char16_t *note;
};

// For the remote count the positions 0 to 3 mean none, 5, 31 and 50 broadcasts; the same number
// reaches sbLayoutRemoteRows as its count code.
ChoiceCaptions choiceCaptions(int kind)
{
    switch (kind) {
    case kdCorrection:
        return {{u"±３０秒で修正する", u"５０秒から１０秒以内で修正する", u"ＮＴＰサーバ", nullptr},
                1,
                u"※親時計（０秒、３０秒毎の駆動信号）で修正する場合"};
    case kdRemoteCount:
        return {{u"使用しない", u"使用する（標準：５）", u"使用する（オプション：３１）", u"使用する（オプション：５０）"},
                -1,
                nullptr};
    case kdTimeUnit:
        return {{u"分", u"秒", nullptr, nullptr}, -1, nullptr};
    case kdUse:
        return {{u"使用しない", u"使用する", nullptr, nullptr}, -1, nullptr};
    case kdLevel:
        return {{u"なし", u"小", u"中", u"大"}, 0, u"※外部チャイムを使用する場合は「なし」に設定"};
    default: // kdPresence
        return {{u"なし", u"あり", nullptr, nullptr}, -1, nullptr};
    }
}

QLabel *label(const QString &text, QWidget *parent, QRect place)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(place);
    return l;
}

SpreadGrid *listGrid(const QString &name, QWidget *parent, int rows, const std::vector<int> &widths)
{
    // The grid counts its columns from 1 while the widths start at index 0. The number of widths
    // also sets the number of columns.
    auto *grid = named(new SpreadGrid(parent), name);
    grid->setMaxRows(rows);
    grid->setMaxCols(static_cast<int>(widths.size()));
    grid->setOperationMode(SpreadGrid::OpSingleSelect);
    grid->verticalHeader()->hide();
    for (int col = 1; col <= static_cast<int>(widths.size()); ++col)
        grid->setColWidth(col, widths[col - 1]);
    return grid;
}

// Checks button `index` of an exclusive set without a click; an index outside the set leaves
// every button unchecked.
template <std::size_t N>
void checkOnly(const std::array<QAbstractButton *, N> &buttons, int index)
{
    // Qt refuses to uncheck the checked button of an exclusive set, so exclusivity is lifted from
    // a button while its state is set. setChecked() emits no clicked(), which is why selectMode
    // and selectRepeat call the click handler themselves.
    for (std::size_t i = 0; i < N; ++i) {
        QAbstractButton *button = buttons[i];
        const bool on = static_cast<int>(i) == index;
        button->setAutoExclusive(false);
        button->setChecked(on);
        button->setAutoExclusive(true);
    }
}

template <class Button, std::size_t N>
std::array<QAbstractButton *, N> asButtons(const std::array<Button *, N> &buttons)
{
    // An array of derived pointers does not convert to an array of base pointers, so the pointers
    // are copied one by one; the buttons stay the same objects.
    std::array<QAbstractButton *, N> result{};
    std::copy(buttons.begin(), buttons.end(), result.begin());
    return result;
}

// Pads with a blank and not with a zero before widening: 7 becomes a blank and 7, 12 stays as it
// is.
QString twoPlaces(int value) { return Cp932::toFullWidth(QStringLiteral("%1").arg(value, 2)); }

// Connects a signal to a handler of the screen; what the handler raises ends there.
template <class Sender, class Signal, class Handler>
void on(Sender *sender, Signal signal, QObject *context, Handler handler)
{
    // The handler is copied into the connection, which outlives this call. The context object ends
    // the connection when it is destroyed, so a handler capturing the screen cannot run after it.
    QObject::connect(sender, signal, context, [handler](auto &&...args) {
        gsbRunGuarded([&] { handler(args...); });
    });
}

} // namespace

frmSetSetting::frmSetSetting()
{
    setObjectName(QStringLiteral("frmSetSetting"));
    setWindowTitle(QStringLiteral("装置設定"));
    // These flags leave a title bar without the system menu and close button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildControls();
    placeControls();
    // The search goes down through all levels, so controls inside the frames are watched too. A
    // control made after this loop would miss the key and focus rules of eventFilter.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);
    keepOwnEnterRule(this);
}

// Repeats what closeEvent does, for a screen destroyed without having been closed.
frmSetSetting::~frmSetSetting() { gsbWheelUnhook(); }

frmSetSetting *frmSetSetting::openFromMenu()
{
    frmSetSetting *form = load();
    // Turns true only when Form_Load ran to its end. gsbRunGuarded keeps an exception from getting
    // out, so this flag is how the failure is noticed here.
    bool loaded = false;
    gsbRunGuarded([&] {
        form->Form_Load();
        loaded = true;
    });
    if (!loaded) {
        // The failure has been reported; closing hands the operator back to the menu.
        form->close();
        return nullptr;
    }
    return form;
}

void frmSetSetting::buildControls()
{
    // Nine widths for the nine columns; the last six, the five bytes and the kind, are hidden
    // again by sbFillSettingGrid unless debug mode is on.
    sstSetting = listGrid(QStringLiteral("sstSetting"), this, kGridRows, {40, 190, 270, 40, 40, 40, 40, 40, 60});
    sstSetting->setToolTip(QStringLiteral("登録する設定項目を選択してください。"));
    // The content column gives way to the others, so the columns always fit: no scroll bar
    // comes and goes under the rows.
    fillGridWidth(sstSetting, 3);
    sstSetting->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const char16_t *headers[] = {u"番号", u"項目", u"登録内容", u"値１", u"値２", u"値３", u"値４", u"値５", u"入力モード"};
    // Cells are addressed column first and counted from 1; row 0 is the header line.
    for (int col = 1; col <= kGridCols; ++col)
        sstSetting->SetText(col, 0, QString::fromUtf16(headers[col - 1]));

    fraHint = named(new QGroupBox(QStringLiteral("説明"), this), QStringLiteral("fraHint"));
    lblHint = named(new QLabel(fraHint), QStringLiteral("lblHint"));
    lblHint->setWordWrap(true);
    lblHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    for (int i = 0; i < static_cast<int>(fraSet.size()); ++i) {
        // Slot 4 stays null, so a loop over fraSet has to test the pointer before using it.
        if (i == 4)
            continue;
        fraSet[i] = named(new QGroupBox(QStringLiteral("登録"), this), QStringLiteral("fraSet_%1").arg(i));
        fraSet[i]->hide();
    }
    buildTenKey();
    buildChoices();
    // Must exist before buildRemote, which writes the headers of this list together with those of
    // the pop-up chime list. The frames made above are the parents here, so they have to come
    // first as well.
    sstChime = listGrid(QStringLiteral("sstChime"), fraSet[2], 32, {30, 30, 170});
    sstChime->setGeometry(8, 40, 249, 290);
    label(QStringLiteral("チャイム一覧"), fraSet[2], {8, 20, 200, 18});
    buildRemote();
    buildAddressAndTime();

    cmdPrint = named(new QPushButton(QStringLiteral("印刷"), this), QStringLiteral("cmdPrint"));
    cmdPrint->setToolTip(QStringLiteral("装置設定一覧表を印刷します。"));
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), QStringLiteral("cmdBack"));
    cmdBack->setToolTip(QStringLiteral("メニュー画面に戻ります。"));

    lblSettingNo = named(new QLabel(this), QStringLiteral("lblSettingNo"));
    lblSettingNo->hide();

    on(cmdPrint, &QPushButton::clicked, this, [this](bool) { cmdPrint_Click(); });
    on(cmdBack, &QPushButton::clicked, this, [this](bool) { cmdBack_Click(); });
    // The message list is made in buildRemote, so this loop has to follow it. Listening to key
    // releases as well as the mouse makes a row reached with the arrow keys count as chosen.
    for (SpreadGrid *grid : {sstSetting, sstChime, sstMessage}) {
        auto chosen = [this, grid] {
            if (grid == sstSetting)
                sstSetting_RowChosen();
            else if (grid == sstChime)
                sstChime_RowChosen();
            else
                sstMessage_RowChosen();
        };
        on(grid, &SpreadGrid::MouseUp, this, [chosen](Qt::MouseButton) { chosen(); });
        on(grid, &SpreadGrid::KeyUp, this, [chosen](int) { chosen(); });
    }
    on(sstChimeList, &SpreadGrid::MouseUp, this, [this](Qt::MouseButton button) { sstChimeList_MouseUp(button); });
    // The box is looked up when the picker asks for it, because one pop-up list serves both chime
    // boxes and miChimeTarget changes with the button pressed.
    bindPicker({this, fraInputChime, [this] { return txtChime[miChimeTarget]; }, sstChimeList});
}

void frmSetSetting::buildTenKey()
{
    QGroupBox *frame = fraSet[0];
    txtSecond = named(new QLineEdit(frame), QStringLiteral("txtSecond"));
    txtSecond->setGeometry(20, 24, 100, 24);
    txtSecond->setAlignment(Qt::AlignRight);
    // Hidden, the box still holds the number the pad builds up; Form_Load shows it in debug mode.
    txtSecond->hide();
    gsbBindKeyFilter(txtSecond, KeyFilterKind::DigitOnly);
    // textEdited is not emitted by setText(), so filling the box from sbShowEditor or correcting
    // it inside txtSecond_Change does not start the handler again.
    on(txtSecond, &QLineEdit::textEdited, this, [this](const QString &) { txtSecond_Change(); });
    // Phone-pad order: 7 8 9 / 4 5 6 / 1 2 3 / 0 and "クリア", made in that order so Tab walks
    // the keys as they stand.
    for (const int i : {7, 8, 9, 4, 5, 6, 1, 2, 3, 0, 10}) {
        const QString caption = i == 10 ? QStringLiteral("クリア") : QString::number(i);
        optTenKey[i] = named(new QPushButton(caption, frame), QStringLiteral("optTenKey_%1").arg(i));
        // Row 3 is the bottom line with 0 and the clear key. For 5, row = 2 - 4/3 = 1 and col = 4
        // % 3 = 1, which puts the key at x 104, y 130. The clear key is 124 wide, two keys of 60
        // and the gap of 4.
        int row = 3;
        int col = i == 10 ? 1 : 0;
        if (i >= 1 && i <= 9) {
            row = 2 - (i - 1) / 3;
            col = (i - 1) % 3;
        }
        optTenKey[i]->setGeometry(40 + col * 64, 70 + row * 60, i == 10 ? 124 : 60, 54);
        keepAsOptionButton(optTenKey[i]);
        on(optTenKey[i], &QPushButton::clicked, this, [this, i](bool) { optTenKey_Click(i); });
    }
}

void frmSetSetting::buildChoices()
{
    QGroupBox *frame = fraSet[1];
    for (int i = 0; i < static_cast<int>(optMode.size()); ++i) {
        optMode[i] = named(new QRadioButton(frame), QStringLiteral("optMode_%1").arg(i));
        optMode[i]->setGeometry(16, 30 + i * 70, 240, 24);
        // clicked() does not come from setChecked(), so this connection reports the operator's
        // choice and not the one set while a row is shown.
        on(optMode[i], &QRadioButton::clicked, this, [this, i](bool) { optMode_Click(i); });
    }
    lblHint2 = named(new QLabel(frame), QStringLiteral("lblHint2"));
    lblHint2->setWordWrap(true);
    lblHint2->hide();
}

void frmSetSetting::buildRemote()
{
    QGroupBox *frame = fraSet[3];
    const QString chimeTip = QStringLiteral("放送するチャイムのチャンネル番号を入力してください。");
    const char16_t *captions[] = {u"開始チャイム", u"終了チャイム"};
    for (int i = 0; i < 2; ++i) {
        const int top = 24 + i * 32;
        label(QString::fromUtf16(captions[i]), frame, {8, top + 3, 90, 18});
        txtChime[i] = named(new QLineEdit(frame), QStringLiteral("txtChime_%1").arg(i));
        txtChime[i]->setGeometry(100, top, 56, 24);
        txtChime[i]->setAlignment(Qt::AlignRight);
        txtChime[i]->setToolTip(chimeTip);
        gsbBindKeyFilter(txtChime[i], KeyFilterKind::DigitOnly);
        gsbBindSelectAllOnFocus(txtChime[i]);
        label(QStringLiteral("ch"), frame, {160, top + 3, 20, 18});
        cmdShowChime[i] = named(new QPushButton(QStringLiteral("▼"), frame), QStringLiteral("cmdShowChime_%1").arg(i));
        cmdShowChime[i]->setGeometry(184, top, 24, 24);
        // textChanged also fires for setText(), unlike the signal used for the ten-key box, so
        // text set by the program reaches txtChime_Change too.
        on(txtChime[i], &QLineEdit::textChanged, this, [this, i](const QString &) { txtChime_Change(i); });
        on(cmdShowChime[i], &QPushButton::clicked, this, [this, i](bool) { cmdShowChime_Click(i); });
    }
    label(QStringLiteral("メッセージ一覧"), frame, {8, 90, 120, 18});
    lblMessage = named(new QLabel(frame), QStringLiteral("lblMessage"));
    lblMessage->setGeometry(200, 90, 50, 18);
    lblMessage->hide();
    // The 100 rows stand for channels 0 to 99: row 1 is "no message" and row r is channel r - 1.
    sstMessage = listGrid(QStringLiteral("sstMessage"), frame, 100, {30, 190});
    sstMessage->setGeometry(8, 110, 249, 160);
    sstMessage->SetText(1, 0, QStringLiteral("ch"));
    sstMessage->SetText(2, 0, QStringLiteral("メッセージ名"));
    label(QStringLiteral("送出回数"), frame, {8, 278, 120, 18});
    for (int i = 0; i < static_cast<int>(optRepeat.size()); ++i) {
        // The button at index i stands for i + 1 broadcasts; optRepeat_Click stores that number
        // and not the index.
        optRepeat[i] = named(new QPushButton(QString::number(i + 1), frame), QStringLiteral("optRepeat_%1").arg(i));
        optRepeat[i]->setCheckable(true);
        optRepeat[i]->setAutoExclusive(true);
        optRepeat[i]->setGeometry(8 + i * 27, 300, 26, 30);
        on(optRepeat[i], &QPushButton::clicked, this, [this, i](bool) { optRepeat_Click(i); });
    }

    // A child of the screen and not of the remote frame, so the frame's edges do not clip it; its
    // position is therefore given in the screen's coordinates.
    fraInputChime = named(new QFrame(this), QStringLiteral("fraInputChime"));
    fraInputChime->setAutoFillBackground(true);
    fraInputChime->setBackgroundRole(QPalette::Window);
    fraInputChime->resize(250, 200);
    fraInputChime->hide();
    sstChimeList = listGrid(QStringLiteral("sstChimeList"), fraInputChime, 32, {30, 30, 160});
    sstChimeList->setGeometry(0, 0, 250, 200);
    for (SpreadGrid *chimes : {sstChime, sstChimeList}) {
        chimes->SetText(1, 0, QStringLiteral("ch"));
        chimes->SetText(2, 0, QStringLiteral("回数"));
        chimes->SetText(3, 0, QStringLiteral("チャイム名"));
    }
}

void frmSetSetting::buildAddressAndTime()
{
    QGroupBox *address = fraSet[5];
    // The unit's address may be 0.0.0.0 (no address) and is never left with an empty octet.
    ucIpAddress = named(new IPAddressTextBox(address), QStringLiteral("ucIpAddress"));
    ucIpAddress->move(16, 43);
    ucIpAddress->setAllZero(true);
    ucIpAddress->setNullSet(false);
    // The operator has left the box when the focus goes from one of its octets to another
    // control of this screen; another window taking the focus leaves the address as it is.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (old && now && ucIpAddress->isAncestorOf(old) && !ucIpAddress->isAncestorOf(now)
            && now->window() == window())
            gsbRunGuarded([this] { ucIpAddress_LostFocus(); });
    });
    optClearIP = named(new QPushButton(QStringLiteral("クリア"), address), QStringLiteral("optClearIP"));
    optClearIP->setGeometry(186, 40, 64, 24);
    keepAsOptionButton(optClearIP);
    on(optClearIP, &QPushButton::clicked, this, [this](bool) { optClearIP_Click(); });

    QGroupBox *time = fraSet[6];
    lblAdjustTime = named(new QLabel(time), QStringLiteral("lblAdjustTime"));
    lblAdjustTime->setGeometry(16, 28, 200, 18);
    QStringList hours;
    QStringList minutes;
    for (int value = 0; value < 60; ++value) {
        // Both combo boxes are filled so that the entry's index equals the hour or minute, which
        // lets the handlers store currentIndex() directly.
        if (value < 24)
            hours << twoPlaces(value);
        minutes << twoPlaces(value);
    }
    for (int i = 0; i < 2; ++i) {
        const int top = 56 + i * 36;
        cboAdjustHour[i] = named(new QComboBox(time), QStringLiteral("cboAdjustHour_%1").arg(i));
        cboAdjustHour[i]->addItems(hours);
        cboAdjustHour[i]->setGeometry(16, top, 60, 24);
        lblAdjustHour[i] = label(QStringLiteral("時"), time, {80, top + 3, 20, 18});
        cboAdjustMinute[i] = named(new QComboBox(time), QStringLiteral("cboAdjustMinute_%1").arg(i));
        cboAdjustMinute[i]->addItems(minutes);
        cboAdjustMinute[i]->setGeometry(104, top, 60, 24);
        lblAdjustMinute[i] = label(QStringLiteral("分"), time, {168, top + 3, 20, 18});
        // The number passed on is the place of the byte in mbValue: 0 and 1 are the first hour and
        // minute, 2 and 3 the second. activated() reports the operator's choice only, so
        // setCurrentIndex() in the handler does not call it again.
        on(cboAdjustHour[i], &QComboBox::activated, this, [this, i](int) { cboAdjustTime_Click(2 * i); });
        on(cboAdjustMinute[i], &QComboBox::activated, this, [this, i](int) { cboAdjustTime_Click(2 * i + 1); });
    }
    lblAdjustFrom = label(QStringLiteral("から"), time, {192, 59, 40, 18});
}

void frmSetSetting::placeControls()
{
    // The order counts from here on: positions are taken from the geometry of controls placed
    // before them.
    sstSetting->move(8, 8);
    // Debug mode shows the values beside the content: the list grows by them, each column as
    // wide as its header or a byte's value, so the content keeps its width.
    int values = 0;
    if (gState().gfDebugMode) {
        for (int col = kColValue1; col <= kColKind; ++col) {
            fitGridColumn(*sstSetting, col, QStringLiteral("255"));
            values += sstSetting->ColWidth(col);
        }
    }
    // The height of 10 is provisional; setVisibleRows sets the real one, which the button line
    // below reads.
    sstSetting->resize(510 + values, 10);
    sstSetting->setVisibleRows(21);
    const int right = sstSetting->geometry().right() + 10;
    // Twips are 1/1440 inch: at 96 dots per inch the frame is 265 by 341 pixels, which gives the
    // 249 wide lists in it a margin of 8 on both sides.
    const QRect frame = Twips::toPixels(0, 0, 3975, 5115);
    fraHint->setGeometry(right, 8, frame.width(), 120);
    lblHint->setGeometry(8, 20, frame.width() - 16, 94);
    const int frameTop = fraHint->geometry().bottom() + Twips::toPixels(105);
    for (QGroupBox *editor : fraSet)
        if (editor)
            editor->setGeometry(right, frameTop, frame.width(), frame.height());
    // The buttons go below whichever reaches lower, the editor frames or the list.
    const int buttonTop = std::max(fraSet[0]->geometry().bottom(), sstSetting->geometry().bottom()) + 8;
    // right() is the last pixel inside a rectangle, so a button 88 wide starting at right - 87
    // ends flush with the hint frame.
    cmdBack->setGeometry(fraHint->geometry().right() - 87, buttonTop, 88, 28);
    cmdPrint->setGeometry(cmdBack->x() - Twips::toPixels(1320), buttonTop, 88, 28);
    lblSettingNo->setGeometry(cmdPrint->x() - 60, buttonTop, 50, 24);
    // With the list 510 wide the right-hand frames start at 527 and, 265 wide, end before 792; the
    // window's 809 leaves 17 pixels beside them.
    setFixedSize(sstSetting->width() + fraHint->width() + 34, cmdBack->geometry().bottom() + 10);
    // A low work area takes height from the setting list's rows, below the editor frames.
    setHeightBands(this, {{fraSet[0]->geometry().bottom() + 8, sstSetting->geometry().bottom() - fraSet[0]->geometry().bottom() - 120}});
}

void frmSetSetting::Form_Load()
{
    // While the screen is disabled sbShowEditor sets no focus; the focus is set at the end, once
    // the controls can take it.
    setEnabled(false);
    showChildWindow(this);
    // Has to come before the fill functions below, which read this database.
    gdbSchedule.open(QDir(gState().gsAppPath).filePath(QStringLiteral("QVR-PC.dat")));
    // Row c of the chime list is channel c: the "none" row of the picker form goes.
    gsbFillChimeGrid(gdbSchedule, sstChime, 1, 0);
    // After this deletion 31 rows are left and the row number is the channel, as sbShowEditor and
    // sstChime_RowChosen assume. The pop-up list sstChimeList keeps its "none" row.
    sstChime->setRow(1);
    sstChime->setAction(SpreadGrid::ActionDeleteRow);
    sstChime->setMaxRows(31);
    gsbFillMessageGrid(gdbSchedule, sstMessage, 1, 0);
    gsbFillChimeGrid(gdbSchedule, sstChimeList, 1, 0);
    sbFillSettingGrid();
    // Needs the filled list, as the row's bytes and kind are read from its cells. The number label
    // is still empty, so the call is not taken for a repeat of the current row.
    setSettingNo(1);
    const bool debug = gState().gfDebugMode;
    for (QWidget *debugOnly : std::initializer_list<QWidget *>{lblSettingNo, txtSecond, lblMessage})
        debugOnly->setVisible(debug);
    setEnabled(true);
    gsbSetFocusSafe(optTenKey[0]);
}

// The project database closes with the screen, after the last control has let go of it.
void frmSetSetting::closeEvent(QCloseEvent *event)
{
    gsbWheelUnhook();
    QWidget::closeEvent(event);
}

void frmSetSetting::cmdPrint_Click() { gsbShowPrintSetting(pmDeviceSettings, 0); }

void frmSetSetting::cmdBack_Click() { close(); }

// The hidden label is the one place where the current row's number is kept. Before the first row
// is shown its text is empty and the result is 0.
int frmSetSetting::settingNo() const { return lblSettingNo->text().toInt(); }

void frmSetSetting::setSettingNo(int settingNo)
{
    const QString caption = QString::number(settingNo);
    // Choosing the current row again does nothing, so code that wants the stored values back in
    // the editor calls lblSettingNo_Change directly.
    if (lblSettingNo->text() == caption)
        return;
    // An address typed and left by Enter belongs to the row it was typed for; the octet being
    // typed is checked first, as leaving it would.
    if (QWidget *focus = QApplication::focusWidget(); focus && ucIpAddress->isAncestorOf(focus))
        focus->clearFocus();
    // clearFocus() reports no new focus widget, so the focus handler in buildAddressAndTime does
    // not save; this call does. It must stand before the label changes, because sbSaveSetting
    // writes to the row the label names. If the save throws, the old row stays current.
    ucIpAddress_LostFocus();
    lblSettingNo->setText(caption);
    // A label's setText() notifies nobody, so the change handler is called by hand.
    lblSettingNo_Change();
}

// The first four bytes are what gets stored and checked. The fifth, mbValue[4], is kept apart and
// is not touched by setWorkingValues either.
SettingValues frmSetSetting::workingValues() const { return {mbValue[0], mbValue[1], mbValue[2], mbValue[3]}; }

void frmSetSetting::setWorkingValues(const SettingValues &values)
{
    std::copy(values.begin(), values.end(), mbValue.begin());
}

void frmSetSetting::setRowGrey(int row, bool grey)
{
    // Colours the item and content texts and nothing more. That a grey row cannot be entered is
    // decided in lblSettingNo_Change, so the two have to follow the same conditions.
    sstSetting->setBlockMode(true);
    sstSetting->setRow(row);
    sstSetting->setRow2(row);
    sstSetting->setCol(kColItem);
    sstSetting->setCol2(kColContent);
    sstSetting->setForeColor(grey ? kGreyText : SpreadGrid::Black);
    sstSetting->setBlockMode(false);
}

void frmSetSetting::sbFillSettingGrid()
{
    // mfNtp is set by the time-correction row and read by the rows for the NTP server and the
    // correction time, so that row has to come before them in the result.
    const std::vector<SettingRow> rows = gfnLoadSettingRows(gdbSchedule);
    const bool school = gState().gfSchoolMode;
    sstSetting->setReDraw(false);
    sstSetting->setBlockMode(true);
    sstSetting->setRow(1);
    sstSetting->setRow2(-1);
    sstSetting->setCol(1);
    sstSetting->setCol2(-1);
    sstSetting->setBackColor(kGreyCell);
    sstSetting->setForeColor(SpreadGrid::Black);
    sstSetting->setBlockMode(false);
    gsbSpreadSelectBlock(sstSetting, kColItem, false, false);
    for (int col = kColValue1; col <= kColKind; ++col)
        sstSetting->setColHiddenAt(col, true);

    // Stays 0, the code for no remote broadcasts, when the rows hold no remote count.
    int countCode = 0;
    for (const SettingRow &row : rows) {
        const int n = row.settingNo;
        // The number is used as a grid row, so one outside 1 to kGridRows is passed over.
        if (n < 1 || n > kGridRows)
            continue;
        SettingValues values = row.values;
        // Taken before the correction-time rule below can overwrite values[3]; the fifth column
        // thus shows the fourth byte as it was loaded.
        const std::uint8_t fifth = values[3];
        // Changes the list alone: the value loaded from the database is shown as unused, but
        // nothing is written back here.
        if (school && gfnfGeneralOnlySetting(n)) {
            values[0] = kUnusedSettingValue;
            setRowGrey(n, true);
        }
        if (n == snTimeCorrection)
            mfNtp = values[0] == kNtpCorrection;
        if (n == snNtpServer && !mfNtp)
            setRowGrey(n, true);
        // With a single time the end repeats the start: 3, 30 with an unused end becomes 3, 30, 3,
        // 30. Under NTP this happens whatever the end holds.
        if (n == snCorrectionTime && (values[2] == kUnusedSettingValue || mfNtp)) {
            values[2] = values[0];
            values[3] = values[1];
        }
        sstSetting->SetText(kColNo, n, QString::number(n));
        sstSetting->SetText(kColItem, n, row.item);
        sstSetting->SetText(kColContent, n, gfnvSettingToStr(row.kind, values));
        // These cells are the working copy that lblSettingNo_Change reads back as numbers, hidden
        // or not, so they must hold plain decimal text.
        for (int i = 0; i < 4; ++i)
            sstSetting->SetText(kColValue1 + i, n, QString::number(values[i]));
        sstSetting->SetText(kColValue1 + 4, n, QString::number(fifth));
        sstSetting->SetText(kColKind, n, QString::number(row.kind));
        if (n == snRemoteCount)
            countCode = values[0];
    }
    // After the loop, because the layout rewrites the names of the remote rows and these must
    // already be in the list.
    sbLayoutRemoteRows(countCode);
    if (gState().gfDebugMode)
        for (int col = kColValue1; col <= kColKind; ++col)
            sstSetting->setColHiddenAt(col, false);
    sstSetting->setReDraw(true);
}

void frmSetSetting::sbLayoutRemoteRows(int countCode)
{
    const RemoteRowsLayout layout = gfnRemoteRowsLayout(countCode);
    // Also limits the Enter key in eventFilter and is passed to the check for external chimes in
    // remote broadcasts, so it must be up to date before either is used.
    miLastRow = layout.lastRow;
    const int height = sstSetting->RowHeight(1);
    for (int row = snFirstRemote; row <= snLastRemote; ++row) {
        sstSetting->setRowHiddenAt(row, row > miLastRow);
        sstSetting->setRowHeight(row, height);
    }
    sstSetting->setVisibleRows(layout.visibleRows);
    // Up to five remote broadcasts are the unit's terminals and are named so; the options
    // list them by number alone.
    const bool withoutTerminal = countCode >= 2;
    for (int row = snFirstRemote; row <= snLastRemote; ++row) {
        const QString item = sstSetting->GetText(kColItem, row);
        if (item.isEmpty())
            break;
        sstSetting->SetText(kColItem, row, gfnsTerminalName(item, withoutTerminal));
    }
}

void frmSetSetting::lblSettingNo_Change()
{
    const int n = settingNo();
    // The NTP server row is closed without NTP. The beep is followed by a move to the
    // correction-time row, and the nested call shows that row, so this one must stop here.
    if (n == snNtpServer && !mfNtp) {
        SystemBeep::beep();
        setSettingNo(snCorrectionTime);
        return;
    }
    if (gState().gfSchoolMode && gfnfGeneralOnlySetting(n)) {
        SystemBeep::beep();
        // Rows closed in school mode are stepped over one at a time: if the next one is closed
        // too, the nested call moves on again.
        setSettingNo(n + 1);
        return;
    }
    // From here until the end of sbShowEditor handlers may run without saving, because filling the
    // controls triggers some of them.
    mfLoading = true;
    sstSetting->setRow(n);
    sstSetting->setCol(kColNo);
    sstSetting->setAction(SpreadGrid::ActionActiveCell);
    msItem = sstSetting->GetText(kColItem, n);
    // The list may show the name without the terminal; the item name used for the hint and for the
    // save is brought to one form whatever the count code.
    if (n >= snFirstRemote)
        msItem = gfnsTerminalName(msItem, false);
    for (int i = 0; i < 5; ++i)
        mbValue[i] = static_cast<std::uint8_t>(sstSetting->GetText(kColValue1 + i, n).toInt());
    miKind = sstSetting->GetText(kColKind, n).toInt();
    // Used by sbSetCorrectionTime, which needs the row's name and kind but no editor. mfLoading is
    // still set on this way out and the caller has to clear it.
    if (mfSkipEditor)
        return;
    sbShowEditor();
}

void frmSetSetting::sbShowEditor()
{
    const int frame = editorFrame(miKind);
    if (frame < 0)
        return; // nothing can be saved until another row is shown
    QWidget *focus = nullptr;
    switch (miKind) {
    case kdStartTime:
    case kdDuration: {
        // The limits go to txtSecond_Change and the clear key: 0 to 15 for a start time, 1 to 999
        // for a duration.
        mlMinValue = miKind == kdStartTime ? 0 : 1;
        mlMaxValue = miKind == kdStartTime ? 15 : 999;
        // A duration needs two bytes, the low one first: 44 and 1 give 44 + 256 = 300. A start
        // time fits in one.
        const int value = mbValue[0] + (miKind == kdDuration ? 256 * mbValue[1] : 0);
        txtSecond->setText(QString::number(value));
        txtSecond->selectAll();
        focus = optTenKey[0];
        break;
    }
    case kdChime: {
        const int channel = mbValue[0];
        // Brings the channel to the top without scrolling past the end. With 31 rows and 12
        // visible, channel 25 gives min(25, 20), so row 20 is at the top.
        sstChime->setTopRow(std::max(1, std::min(channel, sstChime->MaxRows() - sstChime->VisibleRows() + 1)));
        sstChime->setRow(channel);
        sstChime->setCol(1);
        sstChime->setAction(SpreadGrid::ActionActiveCell);
        focus = sstChime;
        break;
    }
    case kdRemote:
        sbShowRemote();
        focus = sstMessage;
        break;
    case kdAddress:
        // The address box counts its octets from 1, the working bytes from 0.
        for (int n = 1; n <= 4; ++n)
            ucIpAddress->setIpAddress(n, static_cast<int>(mbValue[n - 1]));
        focus = ucIpAddress;
        break;
    case kdTime:
        sbShowAdjustTime();
        focus = cboAdjustHour[0];
        break;
    default: {
        const ChoiceCaptions choice = choiceCaptions(miKind);
        for (int i = 0; i < static_cast<int>(optMode.size()); ++i) {
            const char16_t *caption = choice.captions[i];
            optMode[i]->setText(caption ? QString::fromUtf16(caption) : QString());
            optMode[i]->setVisible(caption != nullptr);
        }
        lblHint2->setVisible(choice.note != nullptr);
        if (choice.note) {
            lblHint2->setText(QString::fromUtf16(choice.note));
            const QRect below = optMode[choice.noteBelow]->geometry();
            lblHint2->setGeometry(below.left() + 16, below.top() + 20, 220, 40);
        }
        // Runs optMode_Click as well, so for the remote count the rows are laid out again;
        // mfLoading keeps the value from being stored.
        selectMode(mbValue[0]);
        // A byte beyond the buttons leaves all of them unchecked and gives no control to focus.
        if (mbValue[0] < optMode.size())
            focus = optMode[mbValue[0]];
        break;
    }
    }
    for (int i = 0; i < static_cast<int>(fraSet.size()); ++i)
        if (fraSet[i])
            fraSet[i]->setVisible(i == frame);
    if (focus && isEnabled())
        gsbSetFocusSafe(focus);
    sbShowHint();
    // Has to come last: the settings made above would otherwise be stored as if the operator had
    // entered them.
    mfLoading = false;
}

void frmSetSetting::sbShowHint() { lblHint->setText(gfnsSettingHint(msItem)); }

void frmSetSetting::sstSetting_RowChosen() { setSettingNo(sstSetting->ActiveRow()); }

void frmSetSetting::sbSaveSetting()
{
    if (mfLoading)
        return;
    const int n = settingNo();
    SettingValues values = workingValues();
    // Judged on the values as entered, before the write, because the bytes are taken back from
    // values afterwards.
    const bool refused = !gfnsSettingCheck(miKind, values).isEmpty();
    bool written = false;
    try {
        written = fnfWriteSetting(gdbSchedule, n, msItem, miKind, values);
    } catch (...) {
        // Nothing was stored (a full program folder, say): the editor shows the row as it is
        // stored before the failure is told.
        lblSettingNo_Change();
        throw;
    }
    setWorkingValues(values);
    // The fifth byte is marked unused after an accepted entry and keeps its value after a refused
    // one.
    if (!refused)
        mbValue[4] = kUnusedSettingValue;
    // Without a write the list keeps its former content, which is also what comes back when the
    // row is shown again.
    if (!written)
        return;
    // The cells must follow the write at once: the next time the row is chosen its bytes come from
    // here.
    sstSetting->SetText(kColContent, n, gfnvSettingToStr(miKind, values));
    for (int i = 0; i < 5; ++i)
        sstSetting->SetText(kColValue1 + i, n, QString::number(mbValue[i]));
    sstSetting->setRow(n);
    sstSetting->setCol(kColNo);
    sstSetting->setAction(SpreadGrid::ActionActiveCell);
}

// --- ten-key pad (start-up times and the duration) ---

void frmSetSetting::optTenKey_Click(int index)
{
    if (index == 10) {
        // Clearing means the smallest allowed number, 0 for a start time and 1 for a duration, not
        // an empty box. setText() does not emit textEdited, so the change handler is called here.
        txtSecond->setText(QString::number(mlMinValue));
        txtSecond_Change();
        // The handler has just put the caret at the end, as one digit is shorter than 15 or 999.
        // Selecting the text lets the next digit replace it; without this, 5 after a cleared
        // duration would give 15.
        txtSecond->selectAll();
        return;
    }
    // Typed into the box as a key would be: its change stores the number.
    txtSecond->insert(QString::number(index));
}

void frmSetSetting::txtSecond_Change()
{
    // Only these two kinds set the limits used below; under another kind the number would go into
    // a foreign row's bytes.
    if (miKind != kdStartTime && miKind != kdDuration)
        return;
    const QString typed = txtSecond->text();
    const QString text = gfnsClampNumText(typed, mlMinValue, mlMaxValue, false);
    if (text != typed)
        txtSecond->setText(text);
    // A full-length number is selected, so the next digit starts a new one.
    if (text.size() == QString::number(mlMaxValue).size())
        txtSecond->selectAll();
    else
        txtSecond->end(false);
    const int value = text.toInt();
    // Splits the number the way sbShowEditor joins it: 300 gives 300 % 256 = 44 and 300 / 256 = 1.
    // A start time, at most 15, leaves the second byte alone.
    mbValue[0] = static_cast<std::uint8_t>(value % 256);
    if (miKind == kdDuration)
        mbValue[1] = static_cast<std::uint8_t>(value / 256);
    sbSaveSetting();
}

void frmSetSetting::tenKeyPress(int index)
{
    // A number key on the keyboard goes the same way as a click on the pad. The focus moves along,
    // so the next key press again arrives at a pad key and is recognised by eventFilter.
    optTenKey[index]->setFocus();
    optTenKey[index]->click();
}

// --- choice buttons ---

void frmSetSetting::selectMode(int index)
{
    // An index without a button unchecks them all and leaves the stored byte as it is, since the
    // click handler is not run.
    checkOnly(asButtons(optMode), index);
    if (index >= 0 && index < static_cast<int>(optMode.size()))
        optMode_Click(index);
}

bool frmSetSetting::confirmCorrectionSwitch(int index)
{
    // Asks only when the choice crosses between NTP and the two other ways, because that resets
    // the correction time. Going from 0 to 1 or back returns true without a question.
    const bool toNtp = index == kNtpCorrection;
    const bool fromNtp = mbValue[0] == kNtpCorrection;
    if (toNtp == fromNtp)
        return true;
    const QString prompt = QStringLiteral("修正する時刻") + (mfNtp ? QString() : QStringLiteral("範囲"))
                           + QStringLiteral("を初期値に設定します。\r\nよろしいですか？");
    return frmMsgBox::ShowModeless(prompt, mbiQuestion, mbbYesNo, mbdFirst) == mbrYes;
}

void frmSetSetting::optMode_Click(int index)
{
    // Must come before the new index is put into mbValue[0], as the question compares it with the
    // choice still held there.
    if (miKind == kdCorrection && !mfLoading && !confirmCorrectionSwitch(index)) {
        lblSettingNo_Change(); // the stored choice comes back
        return;
    }
    const int previous = mbValue[0];
    mbValue[0] = static_cast<std::uint8_t>(index);
    // Saved before the checks below. A choice that is taken back is saved once more with its
    // earlier or required value through selectMode.
    sbSaveSetting();
    switch (miKind) {
    case kdCorrection:
        // Not while the row is merely being shown, since sbCorrectionChosen may rewrite the
        // correction time.
        if (!mfLoading)
            sbCorrectionChosen(index);
        break;
    case kdRemoteCount:
        sstSetting->setReDraw(false);
        // Comes before the check because it sets miLastRow, the limit up to which remote rows are
        // examined.
        sbLayoutRemoteRows(index);
        if (!mfRevertingCount && index != previous && gState().gfUseClockDevice
            && !fnfNoRemoteExternalChime(gdbSchedule, miLastRow)) {
            gfniShowMsg(kMsgExternalChimeInRemote);
            mfRevertingCount = true;
            // The old code is put back first and then chosen again, which stores it and restores
            // the row layout. mfRevertingCount keeps that nested call from checking and reporting
            // a second time.
            mbValue[0] = static_cast<std::uint8_t>(previous);
            selectMode(previous);
            mfRevertingCount = false;
        }
        sstSetting->setReDraw(true);
        break;
    case kdTimeUnit:
        // Going back to minutes is refused while steps carry seconds. Choosing 1 instead skips
        // this test, so the nested call ends there.
        if (index == 0 && !fnfNoStepMatch(gdbSchedule, StepMatch::WithSeconds)) {
            gfniShowMsg(kMsgSecondsInSteps);
            selectMode(1);
        }
        break;
    case kdUse:
        // The same pattern: index 1 is chosen again while a step still uses the time signal.
        if (index == 0 && !fnfNoStepMatch(gdbSchedule, StepMatch::TimeSignal)) {
            gfniShowMsg(kMsgTimeSignalInSteps);
            selectMode(1);
        }
        break;
    case kdLevel:
        if (!mfLoading && gState().gfUseClockDevice && !fnfNoRemoteExternalChime(gdbSchedule, miLastRow)) {
            gfniShowMsg(kMsgExternalChimeInRemote);
            selectMode(0);
        }
        break;
    default:
        break;
    }
}

void frmSetSetting::sbCorrectionChosen(int index)
{
    // Compared with the new choice so that the correction time is reset only when NTP is switched
    // on or off; changing between the two other ways keeps the time entered.
    const bool wasNtp = mfNtp;
    sstSetting->setReDraw(false);
    if (index == kNtpCorrection) {
        mfNtp = true;
        setRowGrey(snNtpServer, false);
        if (!wasNtp)
            sbSetCorrectionTime(kNtpCorrectionTime);
    } else {
        if (wasNtp)
            sbSetCorrectionTime(kRangeCorrectionTime);
        mfNtp = false;
        setRowGrey(snNtpServer, true);
    }
    sstSetting->setReDraw(true);
    // sbSetCorrectionTime leaves the correction-time row current, so the row the operator was on
    // is shown again. If no time was reset that row is still current and nothing happens.
    setSettingNo(snTimeCorrection);
}

// Writes row 8 without showing its editor.
void frmSetSetting::sbSetCorrectionTime(const SettingValues &values)
{
    // Lets lblSettingNo_Change load the row's name, kind and bytes but stop before the editor
    // changes under the operator's hand.
    mfSkipEditor = true;
    setSettingNo(snCorrectionTime);
    // The shortened load leaves this flag set, and sbSaveSetting would return without writing.
    mfLoading = false;
    setWorkingValues(values);
    sbSaveSetting();
    mfSkipEditor = false;
}

// --- chime list ---

void frmSetSetting::sstChime_RowChosen()
{
    if (miKind != kdChime)
        return;
    // The list's row is the channel number, as Form_Load removed the "none" row.
    mbValue[0] = static_cast<std::uint8_t>(sstChime->ActiveRow());
    sbSaveSetting();
}

// --- address ---

void frmSetSetting::ucIpAddress_LostFocus()
{
    // Leaving the box because another row is being shown must not carry the address there.
    if (mfLoading || miKind != kdAddress || !ucIpAddress->isVisible() || !gdbSchedule.isOpen())
        return;
    // Reached by the focus change, by setSettingNo and by the clear button, so the same address
    // may be stored more than once in a row.
    SettingValues octets{};
    for (int n = 1; n <= 4; ++n)
        octets[n - 1] = static_cast<std::uint8_t>(ucIpAddress->IpAddress(n).toInt());
    setWorkingValues(octets);
    sbSaveSetting();
}

void frmSetSetting::optClearIP_Click()
{
    for (int n = 1; n <= 4; ++n)
        ucIpAddress->setIpAddress(n, 0);
    // Stores the zeros at once; the focus need not have been in the address box.
    ucIpAddress_LostFocus();
}

// --- correction time ---

void frmSetSetting::sbShowAdjustTime()
{
    // NTP uses a single time, so the second pair and the "から" are hidden; the other ways use a
    // range from one time to another.
    lblAdjustTime->setText(mfNtp ? QStringLiteral("修正時刻") : QStringLiteral("修正時刻範囲"));
    for (QWidget *end : std::initializer_list<QWidget *>{cboAdjustHour[1], cboAdjustMinute[1], lblAdjustHour[1],
                                                         lblAdjustMinute[1], lblAdjustFrom})
        end->setVisible(!mfNtp);
    // An hour of 24 or more, or a minute of 60 or more, has no entry in the box and leaves it
    // blank.
    cboAdjustHour[0]->setCurrentIndex(mbValue[0] < 24 ? mbValue[0] : -1);
    cboAdjustMinute[0]->setCurrentIndex(mbValue[1] < 60 ? mbValue[1] : -1);
    cboAdjustHour[1]->setCurrentIndex(mbValue[2] < 24 ? mbValue[2] : -1);
    cboAdjustMinute[1]->setCurrentIndex(mbValue[3] < 60 ? mbValue[3] : -1);
}

void frmSetSetting::cboAdjustTime_Click(int valueIndex)
{
    if (mfLoading || miKind != kdTime)
        return;
    // Turns the byte's place back into a box: 3 is odd, so a minute, and 3 / 2 = 1 picks the
    // second one.
    QComboBox *combo = (valueIndex % 2 == 0 ? cboAdjustHour : cboAdjustMinute)[valueIndex / 2];
    if (combo->currentIndex() < 0)
        return;
    mbValue[valueIndex] = static_cast<std::uint8_t>(combo->currentIndex());
    SettingValues values = workingValues();
    // The last argument tells whether the start (bytes 0 and 1) or the end was changed. The
    // adjusted values go back into the bytes and all four boxes before the save, so screen and
    // storage agree.
    gsbAdjustTimeRange(values, mfNtp, valueIndex < 2);
    setWorkingValues(values);
    cboAdjustHour[0]->setCurrentIndex(values[0]);
    cboAdjustMinute[0]->setCurrentIndex(values[1]);
    cboAdjustHour[1]->setCurrentIndex(values[2]);
    cboAdjustMinute[1]->setCurrentIndex(values[3]);
    sbSaveSetting();
}

// --- remote broadcast ---

void frmSetSetting::sbShowRemote()
{
    // Channel 0, no message, is row 1, hence the added 1.
    sstMessage->setRow(mbValue[0] + 1);
    sstMessage->setCol(1);
    sstMessage->setAction(SpreadGrid::ActionActiveCell);
    selectRepeat(mbValue[1] - 1);
    lblMessage->setText(QString::number(mbValue[0]));
    lblMessage_Change();
    // Both bytes are read before either box is filled, because setText() runs txtChime_Change,
    // which writes mbValue.
    const std::uint8_t start = mbValue[2];
    const std::uint8_t end = mbValue[3];
    txtChime[0]->setText(QString::number(start));
    txtChime[1]->setText(QString::number(end));
}

void frmSetSetting::selectRepeat(int index)
{
    // Checking a button runs no handler, so optRepeat_Click is called here. A stored repeat of 0
    // arrives as index -1 and leaves no button checked.
    checkOnly(asButtons(optRepeat), index);
    if (index >= 0 && index < static_cast<int>(optRepeat.size()))
        optRepeat_Click(index);
}

void frmSetSetting::sstMessage_RowChosen()
{
    if (miKind != kdRemote)
        return;
    // Row 1 is channel 0, so choosing it means no message; row 8 gives channel 7.
    mbValue[0] = static_cast<std::uint8_t>(sstMessage->ActiveRow() - 1);
    lblMessage->setText(QString::number(mbValue[0]));
    lblMessage_Change();
    sbSaveSetting();
}

void frmSetSetting::lblMessage_Change()
{
    // Reads the label, so its text has to be set before this call. Channel 0 sets the repeat back
    // to one and locks the repeat buttons.
    const bool message = lblMessage->text().toInt() != 0;
    if (!message)
        selectRepeat(0); // no message plays once
    for (QPushButton *repeat : optRepeat)
        repeat->setEnabled(message);
}

void frmSetSetting::optRepeat_Click(int index)
{
    if (miKind != kdRemote)
        return;
    mbValue[1] = static_cast<std::uint8_t>(index + 1);
    sbSaveSetting();
}

// The box selects its whole text itself, once the focus change has placed its caret.
void frmSetSetting::txtChime_GotFocus(int index)
{
    // Keeps the channel shown on entry, which txtChime_Change passes to the check of what is
    // typed. A box reading "外部" holds no channel number, so the earlier one is kept.
    QLineEdit *box = txtChime[index];
    if (box->text() != QStringLiteral("外部"))
        miPrevChime = gfnbChannelFromText(box->text());
}

void frmSetSetting::txtChime_Change(int index)
{
    if (miKind != kdRemote)
        return;
    QLineEdit *box = txtChime[index];
    gsbCheckChimeText(box, miPrevChime, true);
    // Read after the check, which works on the box itself. Index 0 is the opening chime in byte 2,
    // index 1 the closing chime in byte 3.
    mbValue[2 + index] = gfnbChannelFromText(box->text());
    sbSaveSetting();
}

void frmSetSetting::cmdShowChime_Click(int index)
{
    // Set before the list opens, as the picker, the row choice and the loss of focus all find
    // their box through it.
    miChimeTarget = index;
    // The button's place is converted from the remote frame to the screen, the parent of the
    // pop-up list.
    const QPoint button = cmdShowChime[index]->mapTo(this, QPoint(0, 0));
    fraInputChime->move(button.x() - 116, button.y() + 20);
    gsbShowChimeList(txtChime[index], fraInputChime, sstChimeList, miPrevChime);
}

void frmSetSetting::sstChimeList_MouseUp(Qt::MouseButton button)
{
    gsbPickSoundListRow(sstChimeList, fraInputChime, txtChime[miChimeTarget], button == Qt::LeftButton ? 1 : 0);
}

void frmSetSetting::sstChimeList_LostFocus()
{
    // The list may already have been closed by choosing a row; hiding it is then left out.
    if (fraInputChime->isVisible())
        gsbHideSoundList(fraInputChime, txtChime[miChimeTarget]);
}

// --- keys and focus ---

bool frmSetSetting::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The space bar is swallowed on press and release alike, so it neither types a blank nor
        // works the focused button.
        if (key == Qt::Key_Space)
            return true;
        // Digits are redirected only when a pad key has the focus; in the other controls they keep
        // their usual effect.
        const auto tenKey = std::find(optTenKey.begin(), optTenKey.end(), watched);
        if (tenKey != optTenKey.end()) {
            if (key >= Qt::Key_0 && key <= Qt::Key_9) {
                gsbRunGuarded([&] { tenKeyPress(key - Qt::Key_0); });
                return true;
            }
            if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
                // Index 10 is the clear key, so Delete and Backspace reset the whole number and do
                // not remove a single digit.
                gsbRunGuarded([&] { tenKeyPress(10); });
                return true;
            }
        }
        break;
    }
    case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Space)
            return true;
        // Enter released over a control moves on to the next row. The control that has the
        // focus is the one that takes focus; a release it lets pass on to its frames is not
        // acted on twice.
        auto *control = qobject_cast<QWidget *>(watched);
        // The limit miLastRow keeps Enter from moving into the remote rows hidden by the present
        // count.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && control && control->focusPolicy() != Qt::NoFocus
            && settingNo() < miLastRow)
            gsbRunGuarded([this] { setSettingNo(settingNo() + 1); });
        break;
    }
    case QEvent::FocusIn:
        // The wheel hook follows the focus: the grid that gains it is hooked here and FocusOut
        // releases it.
        if (auto *grid = qobject_cast<SpreadGrid *>(watched))
            gsbWheelHook(this, grid);
        for (int i = 0; i < 2; ++i)
            if (watched == txtChime[i])
                txtChime_GotFocus(i);
        break;
    case QEvent::FocusOut:
        if (qobject_cast<SpreadGrid *>(watched))
            gsbWheelUnhook();
        // Leaving the pop-up list by any way closes it. The call is guarded because an exception
        // must not pass out through Qt's event handling.
        if (watched == sstChimeList)
            gsbRunGuarded([this] { sstChimeList_LostFocus(); });
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
