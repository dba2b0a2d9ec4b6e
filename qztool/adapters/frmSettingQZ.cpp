/*
 * Runs the editor window for the adapter list: a grid of 50 rows, an entry panel for the selected
 * row, and the unit's address and port. open() loads the window once; Form_Load fills the grid
 * from the work database, and selecting a row copies its cells into the entry panel. Registering
 * or deleting writes the work database first and the grid after it, so the two stay in step, and
 * sets mfEdited. That flag makes cmdBack_Click ask before closing. The unit's address, the port
 * and the mode switches come from the shared program state behind gQz().
 */
#include "qztool/adapters/frmSettingQZ.h"
#include "qztool/adapters/QzCaption.h"
#include "qztool/adapters/QzFrame.h"

#include "core/FormKeys.h"
#include "core/ScreenKit.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlMsg.h"
#include "core/mdlOption.h"
#include "core/mdlWheelScroll.h"
#include "core/mdlWindow.h"
#include "core/UnitBuildFolder.h"
#include "core/UpDownBuddy.h"
#include "core/WindowsFonts.h"
#include "link/IPAddressTextBox.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "platform/Twips.h"
#include "qztool/adapters/QzAdapterSchema.h"
#include "qztool/adapters/QzEnterKey.h"
#include "qztool/adapters/QzIpBox.h"
#include "qztool/adapters/QzPortBox.h"
#include "qztool/adapters/frmSetPrinter.h"
#include "qztool/adapters/frmSettingQVR.h"
#include "qztool/adapters/mdlRegFile.h"
#include "qztool/adapters/mdlSettingQZ.h"
#include "qztool/shell/QzProgramState.h"
#include "qztool/shell/frmMain.h"
#include "qztool/shell/mdlQzLog.h"
#include "qztool/shell/mdlQzSetting.h"
#include "qztool/shell/mdlQzWindow.h"

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// The number of list rows, and also the highest index used on msRemoteSummary. The remote number
// boxes and their spin buttons carry the same limit as a literal 50, so a change here has to be
// made there too.
constexpr int kRows = 50;
constexpr int kMsgDeleteRow = 1;
constexpr int kMsgOverwrite = 5;
// cmdBack_Click asks the first of these two when file making is selected and the second when
// transfer is, in both cases only after an edit.
constexpr int kMsgCloseUnmade = 20021;
constexpr int kMsgCloseUnsent = 20022;
constexpr int kReRegisterNow = 100;       // ms
constexpr double kPixelsPerUnit = 8.1;    // the list's width unit
constexpr int kRowHeight = 16;            // pixels

const QString kMakeFolderOption = QStringLiteral("装置用データ作成先");

int unitPixels(double units) { return qRound(units * kPixelsPerUnit); }

// A caption strip: a grid of one row that only shows its texts.
SpreadGrid *captionStrip(QWidget *parent, int index, const QRect &place, double rowHeader,
                         const QList<std::pair<QString, double>> &columns)
{
    auto *strip = named(new SpreadGrid(parent), indexedName("sstCaption", index), place);
    strip->setMaxCols(int(columns.size()));
    strip->setMaxRows(1);
    strip->horizontalHeader()->hide();
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setOperationMode(SpreadGrid::OpReadOnly);
    strip->setFocusPolicy(Qt::NoFocus);
    // A width of 0 means no row header. Otherwise the strip gets an empty header cell as wide as
    // the list's own, which pushes its captions over the right columns.
    if (rowHeader > 0) {
        strip->verticalHeader()->setFixedWidth(unitPixels(rowHeader));
        strip->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        strip->SetText(0, 1, QString());
    } else {
        strip->verticalHeader()->hide();
    }
    strip->setRowHeight(1, strip->height() - 2);
    // SetText and setColWidth count columns from 1, while item() and the list of columns count
    // from 0, hence the c + 1 beside the plain c.
    for (int c = 0; c < columns.size(); ++c) {
        strip->setColWidth(c + 1, unitPixels(columns[c].second));
        strip->SetText(c + 1, 1, columns[c].first);
        strip->item(0, c)->setTextAlignment(Qt::AlignCenter);
    }
    return strip;
}

QFont gothic9()
{
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSizeF(9);
    return font;
}



} // namespace

// Returns the one editor window, or nullptr when Form_Load refused, so a caller has to check the
// result. A window that is already loaded is not filled again: it keeps its entries, gets the
// requested mode and comes to the front.
frmSettingQZ *frmSettingQZ::open(int makeMode)
{
    const bool fresh = !loaded();
    frmSettingQZ *form = load();
    try {
        if (fresh && !form->Form_Load()) {
            unload();
            return nullptr;
        }
    } catch (const DbError &) {
        // The list could not be read: the opener tells it, and no editor stays behind.
        unload();
        throw;
    }
    // Transfer falls back to file making when the network is not in use. This has to follow
    // Form_Load, which enables the transfer button: click() on a disabled button does nothing.
    // Clicking rather than setting a value lets the toggled handler run when the choice changes.
    form->optMakeMode[makeMode == mmTransfer && gQz().gfNetworkUse ? mmTransfer : mmFile]->click();
    form->show();
    form->raise();
    form->activateWindow();
    return form;
}

frmSettingQZ::frmSettingQZ()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSettingQZ"));
    setWindowTitle(QStringLiteral("QVR-QZ290 設定"));
    setFormSize(this, 14760, 10005);
    buildList();
    buildEntry();
    buildMaking();
    cmdPrint = named(new QPushButton(QStringLiteral("印刷"), this), QStringLiteral("cmdPrint"), Twips::toPixels(12120, 9240, 1095, 615));
    cmdPrint->setToolTip(QStringLiteral("設定一覧表を印刷します。"));
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), QStringLiteral("cmdBack"), Twips::toPixels(13500, 9240, 1095, 615));
    cmdBack->setToolTip(QStringLiteral("設定画面を閉じます。"));

    connectGuarded(sstSetting, &SpreadGrid::Click, this, &frmSettingQZ::sstSetting_Click);
    // The arrow keys and a drag can move the active row without a click, so releasing a key or the
    // mouse button refills the entry panel as well.
    connectGuarded(sstSetting, &SpreadGrid::KeyUp, this, [this] { sstSetting_Release(); });
    connectGuarded(sstSetting, &SpreadGrid::MouseUp, this, [this] { sstSetting_Release(); });
    for (int n : {1, 2}) {
        // textChanged also fires when code sets a different text, so filling the entry from a row
        // passes through the same handlers as typing. sstSetting_Click depends on its order of
        // steps because of this.
        connect(txtRemoteCh[n], &QLineEdit::textChanged, this, [this, n] { txtRemoteCh_Change(n); });
        connect(chkRemoteCh[n], &QCheckBox::toggled, this, [this, n] { chkRemoteCh_Click(n); });
    }
    connect(txtComment, &QLineEdit::textChanged, this, &frmSettingQZ::txtComment_Change);
    connect(chkPortChange, &QCheckBox::toggled, this, &frmSettingQZ::chkPortChange_Click);
    connectGuarded(cmdSet, &QPushButton::clicked, this, &frmSettingQZ::cmdSet_Click);
    connectGuarded(cmdDel, &QPushButton::clicked, this, &frmSettingQZ::cmdDel_Click);
    connectGuarded(cmdBack, &QPushButton::clicked, this, &frmSettingQZ::cmdBack_Click);
    connectGuarded(cmdDetail, &QPushButton::clicked, this, &frmSettingQZ::cmdDetail_Click);
    connectGuarded(cmdPrint, &QPushButton::clicked, this, &frmSettingQZ::cmdPrint_Click);
    // A change of mode toggles both radio buttons, one off and one on. Only the one going on is
    // handled, so the mode handler runs once.
    for (int n : {mmFile, mmTransfer})
        connect(optMakeMode[n], &QRadioButton::toggled, this, [this, n](bool on) {
            if (on)
                optMakeMode_Click(n);
        });
    connectGuarded(cmdDriveUpdate, &QPushButton::clicked, this, &frmSettingQZ::cmdDriveUpdate_Click);
    connect(cmdSend, &QPushButton::clicked, this, &frmSettingQZ::cmdSend_Click);

    // Each step is a function, so the target is chosen when Enter is pressed and not when the
    // table is built. A number box locked by its stop check is passed over: with both terminals
    // stopped, the walk goes from the gateway to the first check box, then the second, then the
    // comment.
    QzEnterKey::bind(this, {
        {sstSetting, [this] { return txtIpAddress; }},
        {txtIpAddress, [this] { return txtSubnet; }},
        {txtSubnet, [this] { return txtGateway; }},
        {txtGateway, [this] { return txtRemoteCh[1]->isEnabled() ? static_cast<QWidget *>(txtRemoteCh[1]) : chkRemoteCh[1]; }},
        {txtRemoteCh[1], [this] { return chkRemoteCh[1]; }},
        {txtRemoteCh[2], [this] { return chkRemoteCh[2]; }},
        {chkRemoteCh[1], [this] { return txtRemoteCh[2]->isEnabled() ? static_cast<QWidget *>(txtRemoteCh[2]) : chkRemoteCh[2]; }},
        {chkRemoteCh[2], [this] { return txtComment; }},
        {txtComment, [this] { return txtCommentQVR; }},
        {txtCommentQVR, [this] { return cmdSet; }},
    });
    // Every Enter is the table's, on a button too: the walk's last step reaches 登録 but does
    // not press it.
    keepEveryEnter(this);
}

// Covers a window destroyed without cmdBack_Click. After a normal close Form_Unload has already
// run, and its flag turns this call into nothing.
frmSettingQZ::~frmSettingQZ() { Form_Unload(); }

// Four separate strips stand above the list because the remote number heading has two levels: one
// caption across both terminals and, below it, one for each terminal. Their widths repeat those of
// the list columns and have to be changed together with them.
void frmSettingQZ::buildList()
{
    sstCaption[0] = captionStrip(this, 0, Twips::toPixels(180, 105, 4725, 525), 2.75,
                                 {{QStringLiteral("IPアドレス"), 12.0}, {QStringLiteral("ｻﾌﾞﾈｯﾄﾏｽｸ"), 12.0},
                                  {QStringLiteral("ﾃﾞﾌｫﾙﾄｹﾞｰﾄｳｪｲ"), 12.0}});
    sstCaption[1] = captionStrip(this, 1, Twips::toPixels(4890, 105, 1365, 270), 0, {{QStringLiteral("リモート番号"), 11.0}});
    sstCaption[2] = captionStrip(this, 2, Twips::toPixels(4890, 360, 1365, 270), 0,
                                 {{QStringLiteral("端子１"), 5.5}, {QStringLiteral("端子２"), 5.5}});
    sstCaption[3] = captionStrip(this, 3, Twips::toPixels(6240, 105, 4485, 525), 0,
                                 {{QStringLiteral("コメント"), 22.87}, {QStringLiteral("装置表示"), 14.13}});

    sstSetting = named(new SpreadGrid(this), QStringLiteral("sstSetting"), Twips::toPixels(180, 615, 10770, 9195));
    sstSetting->setMaxCols(QzListCol::Count);
    sstSetting->setMaxRows(kRows);
    sstSetting->horizontalHeader()->hide();
    sstSetting->verticalHeader()->setFixedWidth(unitPixels(2.75));
    sstSetting->setOperationMode(SpreadGrid::OpSingleSelect);
    // Addresses are written with each octet right-aligned in three places: in a fixed-pitch
    // font their columns line up, and fit their width whole.
    useFixedPitchFont(sstSetting);
    // Both arrays have eight entries and are read up to QzListCol::Count. A new column needs an
    // entry in each, or the loop reads past their end.
    const double widths[] = {12.0, 12.0, 12.0, 5.5, 5.5, 22.87, 14.12, 13.5};
    // The list's own headers are not shown (the caption strips show them) but name its columns.
    const char *headers[] = {"IPアドレス", "ｻﾌﾞﾈｯﾄﾏｽｸ", "ﾃﾞﾌｫﾙﾄｹﾞｰﾄｳｪｲ", "端子１", "端子２", "コメント", "装置表示", "MACアドレス"};
    for (int col = 1; col <= QzListCol::Count; ++col) {
        sstSetting->setColWidth(col, unitPixels(widths[col - 1]));
        sstSetting->SetText(col, 0, QString::fromUtf8(headers[col - 1]));
    }
    for (int row = 1; row <= kRows; ++row)
        sstSetting->setRowHeight(row, kRowHeight);
}

void frmSettingQZ::buildEntry()
{
    auto label = [this](int index, const QString &text, QWidget *parent, const QRect &place) {
        lblCaption[index] = qzCaption(parent, indexedName("lblCaption", index), text, place);
    };
    auto ipBox = [](QWidget *parent, const QString &name, const QRect &place) {
        return named(new IPAddressTextBox(parent), name, place);
    };
    fraGroup[0] = named(new QzFrame(QStringLiteral("登録"), this), QStringLiteral("fraGroup_0"), Twips::toPixels(11100, 60, 3495, 5055));
    QWidget *entry = fraGroup[0];
    label(0, QStringLiteral("IPアドレス"), entry, Twips::toPixels(240, 300, 1500, 180));
    txtIpAddress = ipBox(entry, QStringLiteral("txtIpAddress"), Twips::toPixels(480, 510, 2355, 270));
    label(1, QStringLiteral("ｻﾌﾞﾈｯﾄﾏｽｸ"), entry, Twips::toPixels(240, 900, 1500, 180));
    txtSubnet = ipBox(entry, QStringLiteral("txtSubnet"), Twips::toPixels(480, 1110, 2355, 270));
    txtSubnet->setForSubnetMask(true);
    label(2, QStringLiteral("ﾃﾞﾌｫﾙﾄｹﾞｰﾄｳｪｲ"), entry, Twips::toPixels(240, 1500, 1500, 180));
    txtGateway = ipBox(entry, QStringLiteral("txtGateway"), Twips::toPixels(480, 1710, 2355, 270));
    txtGateway->setAllZero(true);
    label(10, QStringLiteral("リモート番号"), entry, Twips::toPixels(240, 2100, 1500, 180));
    // The first value is a filler, so that terminal numbers 1 and 2 serve directly as the index.
    // The labels sit at n + 2, which gives lblCaption 3 and 4.
    const int rowTop[3] = {0, 2340, 2760};
    for (int n : {1, 2}) {
        label(n + 2, n == 1 ? QStringLiteral("端子１") : QStringLiteral("端子２"), entry, Twips::toPixels(480, rowTop[n] + 45, 600, 180));
        txtRemoteCh[n] = named(new QLineEdit(QStringLiteral("0"), entry), QStringLiteral("txtRemoteCh_%1").arg(n),
                               Twips::toPixels(1140, rowTop[n], 390, 270));
        txtRemoteCh[n]->setAlignment(Qt::AlignRight);
        gsbBindKeyFilter(txtRemoteCh[n], KeyFilterKind::DigitOnly);
        gsbBindSelectAllOnFocus(txtRemoteCh[n]);
        updRemoteCh[n] = named(new QSpinBox(entry), QStringLiteral("updRemoteCh_%1").arg(n), Twips::toPixels(1500, rowTop[n], 240, 270));
        // The same range as the clamp in txtRemoteCh_Change, so the arrows cannot reach a number
        // that typing would not be allowed.
        updRemoteCh[n]->setRange(0, 50);
        gsbBindUpDown(updRemoteCh[n], txtRemoteCh[n]);
        chkRemoteCh[n] = named(new QCheckBox(entry), QStringLiteral("chkRemoteCh_%1").arg(n), Twips::toPixels(1980, rowTop[n], 735, 255));
    }
    label(5, QStringLiteral("コメント"), entry, Twips::toPixels(240, 3180, 1500, 180));
    txtComment = named(new QLineEdit(entry), QStringLiteral("txtComment"), Twips::toPixels(480, 3390, 2790, 270));
    txtComment->setFont(gothic9());
    // Brings the focus events of the comment box to eventFilter, which prepares the collecting of
    // the IME reading.
    txtComment->installEventFilter(this);
    gsbBindSelectAllOnFocus(txtComment);
    label(6, QStringLiteral("装置表示"), entry, Twips::toPixels(240, 3780, 1500, 180));
    txtCommentQVR = named(new QLineEdit(entry), QStringLiteral("txtCommentQVR"), Twips::toPixels(480, 3990, 1710, 270));
    txtCommentQVR->setFont(gothic9());
    gsbBindKeyFilter(txtCommentQVR, KeyFilterKind::AnsiOnly);
    gsbBindTextFilter(txtCommentQVR);
    gsbBindSelectAllOnFocus(txtCommentQVR);
    cmdDel = named(new QPushButton(QStringLiteral("削除"), entry), QStringLiteral("cmdDel"), Twips::toPixels(360, 4500, 1095, 375));
    cmdDel->setToolTip(QStringLiteral("登録内容を削除します。"));
    cmdSet = named(new QPushButton(QStringLiteral("登録"), entry), QStringLiteral("cmdSet"), Twips::toPixels(1980, 4500, 1095, 375));
    cmdSet->setToolTip(QStringLiteral("入力内容を登録します。"));

    fraGroup[1] = named(new QzFrame(QStringLiteral("QVR-X740の通信設定"), this), QStringLiteral("fraGroup_1"),
                        Twips::toPixels(11100, 5220, 3495, 1455));
    QWidget *unit = fraGroup[1];
    label(7, QStringLiteral("IPアドレス"), unit, Twips::toPixels(240, 300, 1500, 180));
    txtX740Addr = ipBox(unit, QStringLiteral("txtX740Addr"), Twips::toPixels(480, 510, 2355, 270));
    label(8, QStringLiteral("ポート"), unit, Twips::toPixels(240, 1020, 700, 180));
    txtPort = named(new QLineEdit(QStringLiteral("56010"), unit), QStringLiteral("txtPort"), Twips::toPixels(1020, 960, 660, 270));
    txtPort->setAlignment(Qt::AlignRight);
    txtPort->setMaxLength(5);
    txtPort->setToolTip(QStringLiteral("接続先のポート番号を入力します。"));
    mPortRule = QzPortBox::bind(txtPort);
    chkPortChange = named(new QCheckBox(QStringLiteral("ポート変更"), unit), QStringLiteral("chkPortChange"),
                          Twips::toPixels(1740, 960, 1320, 255));
    chkPortChange->setToolTip(QStringLiteral("接続先のポート番号を変更する場合はチェックを入れます。"));
    // As a child of the unit frame this button is disabled along with it, which is why
    // sbEnableControls does not name it.
    cmdDetail = named(new QPushButton(QStringLiteral("詳細"), unit), QStringLiteral("cmdDetail"), Twips::toPixels(2220, 0, 735, 315));
}

bool frmSettingQZ::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtComment && event->type() == QEvent::FocusIn) {
        gsbImeSetTarget(txtComment);
        // Starts the reading afresh, so that what was collected before does not end up in the
        // device label. The event itself goes on to the base class, so the box still takes the
        // focus as usual.
        gQz().gsImeReading.clear();
    }
    return QWidget::eventFilter(watched, event);
}

// Returns false when the folder option cannot be read, and lets a DbError pass through; open()
// unloads the window in both cases. The main window's popup menu is locked early on, and
// Form_Unload, reached through the destructor, unlocks it again.
bool frmSettingQZ::Form_Load()
{
    gfnlRemoveCloseMenu(this);
    // A close the window system still offers takes the way back, with its question.
    routeCloseRequestTo(this, cmdBack);
    if (frmMain *main = frmMain::loaded())
        main->msbEnablePopupMenu(false);
    mfEdited = false;
    centreOnDesktop(this);

    gsbSpreadSelectBlock(sstSetting, 1, false, false);
    // The MAC address column is for debugging only.
    sstSetting->setColHiddenAt(QzListCol::Mac, !gQz().gfDebugMode);
    // This limit counts characters. txtComment_Change adds a limit of 30 bytes, which full-width
    // text reaches sooner.
    txtComment->setMaxLength(30);
    txtCommentQVR->setMaxLength(18);
    txtDataName->setMaxLength(15);
    for (int n : {1, 2})
        chkRemoteCh[n]->setText(QStringLiteral("中止"));
    cmdDetail->setVisible(gQz().gfDebugMode);

    qzShowIp(txtX740Addr, gQz().gbRegUnitIp);
    txtPort->setText(QString::number(gQz().glRegUnitPort));
    // Called directly because no toggled signal has come yet. It brings the port box in line with
    // the check box.
    chkPortChange_Click();
    txtDataName->clear();

    // A master database that refused the read has told its cause: the editor does not open.
    if (!gfnfGetOption(kMakeFolderOption, msMakeFolder))
        return false;
    cmdDriveUpdate_Click();
    optMakeMode[mmTransfer]->setEnabled(gQz().gfNetworkUse);
    sbLoadList();
    // Shows row 1 in the entry panel, matching the row selected above. It has to come after
    // sbLoadList, since the entry is read from the grid's cells.
    sstSetting_Click(1, 1);
    if (!gQz().gfDesignEnv)
        gsbWheelHook(this, sstSetting);
    gsbWriteDebugLog(QStringLiteral("●設定一覧フォームロード完了"));
    return true;
}

// Undoes what Form_Load set up: the wheel hook and the locked popup menu. Both sbUnloadEditor and
// the destructor call it, so the flag is set before anything else and the work is done once.
void frmSettingQZ::Form_Unload()
{
    if (mfUnloaded)
        return;
    mfUnloaded = true;
    if (!gQz().gfDesignEnv)
        gsbWheelUnhook();
    gsbAppLog(QStringLiteral("QVR-QZ290 設定画面終了"), alcInfo);
    if (frmMain *main = frmMain::loaded())
        main->msbEnablePopupMenu(true);
    gsbWriteDebugLog(QStringLiteral("◆設定一覧フォームアンロード"));
    // Takes away the busy cursor that cmdBack_Click leaves on when the close goes ahead.
    mBusy.reset();
}

// Shows the unit's registered address and port, the data name and the adapter rows. The empty
// texts are written to the table itself, before the rows are read.
void frmSettingQZ::sbLoadList()
{
    qzShowIp(txtX740Addr, gQz().gbRegUnitIp);
    txtPort->setText(QString::number(gQz().glRegUnitPort));
    txtDataName->setText(gQz().gsRegDataName);
    Database work(gfnsWorkDatabasePath());
    // A list read from a file or the unit may carry no comment or label: they become empty.
    work.execute(QStringLiteral("UPDATE tblSettingQZ SET fldComment = '' WHERE fldComment IS NULL"));
    work.execute(QStringLiteral("UPDATE tblSettingQZ SET fldCommentQVR = '' WHERE fldCommentQVR IS NULL"));
    // The grid has lines for numbers 1 to 50; a stored row with a number outside that range is not
    // shown.
    for (const QzAdapterRow &row : qzReadAdapterRows(work, QzTable::SettingQZ))
        if (row.fldNum >= 1 && row.fldNum <= kRows)
            writeListRow(row.fldNum, qzListTexts(row));
    msRemoteSummary = qzRemoteSummaries(work);
}

// Writes as many columns as there are texts, from the first on, and leaves the rest of the row
// alone. cmdSet_Click and cmdDel_Click use this to keep or clear the MAC address.
void frmSettingQZ::writeListRow(int row, const QStringList &texts)
{
    for (int col = 1; col <= texts.size(); ++col)
        sstSetting->SetText(col, row, texts[col - 1]);
}

// Fills the entry panel from the grid's texts, not from the database. The column does not matter,
// and a row below 1, the heading, is ignored.
void frmSettingQZ::sstSetting_Click(int, int row)
{
    if (row < 1)
        return;
    QStringList cells;
    for (int col = 1; col <= QzListCol::CommentQVR; ++col)
        cells << sstSetting->GetText(col, row);
    const QStringList fields = qzRowForFields(cells);
    const std::pair<IPAddressTextBox *, int> boxes[] = {
        {txtIpAddress, QzListCol::IpAddress}, {txtSubnet, QzListCol::Subnet}, {txtGateway, QzListCol::Gateway}};
    // A text that does not split into octets leaves its box showing what it had before.
    for (const auto &[box, col] : boxes)
        if (const auto octets = qzSplitIpText(fields[col - 1]))
            qzShowOctets(box, *octets);
    sbSetRemoteCh(1, fields[QzListCol::RemoteCh1 - 1]);
    sbSetRemoteCh(2, fields[QzListCol::RemoteCh2 - 1]);
    // The comment has to go in before the device label. Setting it runs txtComment_Change, which
    // appends to the label or clears it; the next line then puts the row's own label in place.
    txtComment->setText(fields[QzListCol::Comment - 1]);
    txtCommentQVR->setText(fields[QzListCol::CommentQVR - 1]);
}

void frmSettingQZ::sstSetting_Release()
{
    sstSetting_Click(1, sstSetting->ActiveRow());
}

// Splits one terminal cell into its number and its stopped mark. A cell that yields neither leaves
// both controls unchanged.
void frmSettingQZ::sbSetRemoteCh(int n, const QString &cell)
{
    const std::optional<QzRemoteField> field = qzRemoteField(cell);
    if (!field)
        return;
    txtRemoteCh[n]->setText(field->number);
    chkRemoteCh[n]->setChecked(field->stopped);
}

// Keeps the number between 0 and 50 and shows the matching summary as the tooltip, or OFF while
// the terminal is stopped.
void frmSettingQZ::txtRemoteCh_Change(int n)
{
    gsbTextClampNumber(txtRemoteCh[n], 0, 50);
    const int number = txtRemoteCh[n]->text().toInt();
    // An empty box reads as 0 and so shows summary 0. The clamp holds the index within the array
    // whatever the text is: 57 would look up entry 50.
    txtRemoteCh[n]->setToolTip(chkRemoteCh[n]->isChecked() ? QStringLiteral("OFF")
                                                            : msRemoteSummary[std::clamp(number, 0, kRows)]);
}

// A stopped terminal locks its number box and spin button. sbEnableControls calls this too, to
// restore the right state after a general lock.
void frmSettingQZ::chkRemoteCh_Click(int n)
{
    const bool running = !chkRemoteCh[n]->isChecked();
    txtRemoteCh[n]->setEnabled(running);
    updRemoteCh[n]->setEnabled(running);
}

// Builds the device label while the comment is typed, by appending the IME reading to what the
// label already holds. Emptying the comment clears the label and the collected reading, so the
// next comment starts from nothing.
void frmSettingQZ::txtComment_Change()
{
    gsbTextLimitBytes(txtComment, 30);
    if (!txtComment->text().isEmpty()) {
        txtCommentQVR->setText(txtCommentQVR->text() + gfnsImeReading());
    } else {
        txtCommentQVR->clear();
        gQz().gsImeReading.clear();
    }
}

void frmSettingQZ::chkPortChange_Click() { txtPort->setEnabled(chkPortChange->isChecked()); }

// Stores the entry panel under the active row's number, then moves to the next row ready for
// another adapter. Nothing is written until the input check and the overwrite question are both
// passed.
void frmSettingQZ::cmdSet_Click()
{
    const int r = sstSetting->ActiveRow();
    if (r < 1 || r > kRows)
        return;
    const QzAdapterEntry entry{qzOctetsOf(txtIpAddress), qzOctetsOf(txtSubnet), qzOctetsOf(txtGateway),
                               txtRemoteCh[1]->text(), txtRemoteCh[2]->text(), chkRemoteCh[1]->isChecked(),
                               chkRemoteCh[2]->isChecked(), txtComment->text(), txtCommentQVR->text()};
    Database work(gfnsWorkDatabasePath());
    // The refusal carries both the message and the box to correct. A focus other than the IP
    // address or the subnet mask goes to the first terminal's number box.
    if (const auto refusal = fnfCheckInput(work, r, entry, qzOctetsOf(txtX740Addr))) {
        gfniShowMsg(refusal->message);
        gsbSetFocusSafe(refusal->focus == QzEntryFocus::IpAddress ? static_cast<QWidget *>(txtIpAddress)
                        : refusal->focus == QzEntryFocus::Subnet  ? static_cast<QWidget *>(txtSubnet)
                                                                  : static_cast<QWidget *>(txtRemoteCh[1]));
        return;
    }
    // The row is looked up first, so the question comes up only when an adapter is already stored
    // there.
    if (qzAdapterExists(work, r) && gfniShowMsg(kMsgOverwrite) == mbrNo) {
        gsbSetFocusSafe(txtIpAddress);
        return;
    }
    const QzAdapterRow row = qzAdapterFromEntry(r, entry);
    qzStoreAdapter(work, row);
    // Stops at the device label column, so a MAC address already shown in the row stays.
    writeListRow(r, qzListTexts(row).mid(0, QzListCol::CommentQVR));
    // Row 50 has no successor, so the selection and the entry stay there. After row 12, row 13
    // becomes active and its cells are loaded into the entry.
    if (r < kRows) {
        sstSetting->setRow(r + 1);
        sstSetting->setCol(1);
        sstSetting->setAction(SpreadGrid::ActionActiveCell);
        sstSetting_Click(1, r + 1);
        // This has to follow the loading of the next row: the fourth octet handed on is the one
        // the box shows by then, together with whether that row has no address yet.
        const bool nextEmpty = sstSetting->GetText(QzListCol::IpAddress, r + 1).isEmpty();
        txtIpAddress->setIpAddress(4, qzNextFourthOctet(txtIpAddress->IpAddress(4).toString(), nextEmpty));
    }
    mfEdited = true;
    gsbSetFocusSafe(txtIpAddress);
}

void frmSettingQZ::cmdDel_Click()
{
    const int r = sstSetting->ActiveRow();
    Database work(gfnsWorkDatabasePath());
    // A row without a stored adapter only beeps, and no question is asked.
    if (r < 1 || !qzAdapterExists(work, r)) {
        SystemBeep::beep();
        return;
    }
    if (gfniShowMsg(kMsgDeleteRow) == mbrNo)
        return;
    qzDeleteAdapter(work, r);
    // One empty text for each column, so the hidden MAC address is cleared too, unlike in
    // cmdSet_Click.
    writeListRow(r, QStringList(QzListCol::Count, QString()));
    sstSetting->setRow(r);
    sstSetting->setCol(1);
    sstSetting->setAction(SpreadGrid::ActionActiveCell);
    // Reloads the entry panel from the row just emptied.
    sstSetting_Click(1, r);
    mfEdited = true;
    gsbSetFocusSafe(txtIpAddress);
}

// Closes the editor. The controls are locked before the question, so no other action can start
// while it is open, and unlocked again if the user stays.
void frmSettingQZ::cmdBack_Click()
{
    sbEnableControls(false);
    // Only an explicit yes closes here; any other answer keeps the editor. The questions in
    // cmdSet_Click and cmdDel_Click work the other way round, where only a no stops the action.
    if (mfEdited
        && gfniShowMsg(optMakeMode[mmFile]->isChecked() ? kMsgCloseUnmade : kMsgCloseUnsent) != mbrYes) {
        sbEnableControls(true);
        return;
    }
    // Gone first: the re-registration waits for no shown setting screen.
    sbUnloadEditor();
    if (gQz().gfMonitorUse)
        if (frmMain *main = frmMain::loaded())
            main->msbRestartTimer(true, kReRegisterNow);
}

void frmSettingQZ::sbUnloadEditor()
{
    // Off the screen first: the menu it held unlocks only once it has gone.
    hide();
    Form_Unload();
    // Deletion waits for the event loop because cmdBack_Click is still running, inside the click
    // of a button this window owns. Deleting at once would destroy both under it.
    deleteLater();
}

// The dialog is opened first: if that throws, the lines after it do not run and the editor stays
// enabled and visible.
void frmSettingQZ::cmdDetail_Click()
{
    frmSettingQVR::openFromEditor();
    setEnabled(false);
    showMinimized();
}

// Copies the registered address and port into the editor's boxes, so the registration values have
// to be set before the call. It does not touch mfEdited, so on its own it brings up no question at
// closing.
void frmSettingQZ::msbSetUnitAddress()
{
    qzShowIp(txtX740Addr, gQz().gbRegUnitIp);
    txtPort->setText(QString::number(gQz().glRegUnitPort));
}

void frmSettingQZ::cmdPrint_Click() { qz::gsbShowPrintSetting(qz::pmAdapterList); }

// Locks or unlocks the whole editor around a longer action and holds the busy cursor meanwhile.
// Each call with false needs a later call with true, unless the window closes.
void frmSettingQZ::sbEnableControls(bool fEnable)
{
    if (!fEnable)
        mBusy.emplace(Qt::BusyCursor);
    // The controls here simply follow fEnable. Those whose state depends on a check box, the mode
    // or the network are treated separately below.
    QWidget *const always[] = {cmdSend,     cmdPrint,       cmdBack,   sstSetting,    fraGroup[0], fraGroup[1],
                               fraGroup[2], txtIpAddress,   txtSubnet, txtGateway,    chkRemoteCh[1], chkRemoteCh[2],
                               txtComment,  txtCommentQVR, cmdSet,    cmdDel,        txtX740Addr, chkPortChange,
                               txtDataName, optMakeMode[mmFile]};
    for (QWidget *control : always)
        control->setEnabled(fEnable);
    // Not every index of lblCaption need have a label, so an empty place is skipped.
    for (QLabel *label : lblCaption)
        if (label)
            label->setEnabled(fEnable);
    optMakeMode[mmTransfer]->setEnabled(fEnable && gQz().gfNetworkUse);
    if (!fEnable) {
        for (QWidget *control : {static_cast<QWidget *>(txtRemoteCh[1]), static_cast<QWidget *>(txtRemoteCh[2]),
                                 static_cast<QWidget *>(updRemoteCh[1]), static_cast<QWidget *>(updRemoteCh[2]),
                                 static_cast<QWidget *>(txtPort), static_cast<QWidget *>(cboDrive),
                                 static_cast<QWidget *>(cmdDriveUpdate)})
            control->setEnabled(false);
        return;
    }
    // The dependent controls were disabled one by one, so enabling their frame does not bring them
    // back. Their own handlers work out the state again: a stopped terminal keeps its number box
    // locked, and the port box opens only if its check is set.
    chkRemoteCh_Click(1);
    chkRemoteCh_Click(2);
    chkPortChange_Click();
    optMakeMode_Click(optMakeMode[mmFile]->isChecked() ? mmFile : mmTransfer);
    // Comes after the list has been enabled, since a disabled widget cannot take the focus.
    gsbSetFocusSafe(sstSetting);
    mBusy.reset();
}
