/*
 * Runs the main menu, the place the program returns to between screens. A click reaches
 * cmdMenu_Click, which hides the menu and opens the screen of that number; msbShowMenu later
 * shows, enables and focuses the menu again. Rights and settings act on the widgets through
 * mControls, a set of adapters that can be made only after the widgets, the menus and the
 * sub-window. mRights.miFocusMenu holds the number of the button that gets the focus back. Project
 * work goes through mFiles, which reaches the menu by callbacks.
 */
#include "shell/frmMainMenu.h"

#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/mdlCodec.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlInput.h"
#include "core/mdlMsg.h"
#include "platform/StdDialogs.h"
#include "platform/SystemBeep.h"
#include "platform/YieldSeam.h"
#include "printing/frmSetPrinter.h"
#include "shell/MainMenuDispatch.h"
#include "shell/MenuControlWidgets.h"
#include "core/ModalPrompt.h"
#include "core/UpDownBuddy.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"
#include "shell/frmMaintenance.h"
#include "shell/frmSetOption.h"
#include "shell/frmSetPassword.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>

namespace {

constexpr int kWidth = 620;
const QPoint kExitPosition(482, 426);
const QSize kMenuButton(270, 64);
constexpr int kSecretFlashMs = 100;

// The picture each button carries is its label here.
const std::map<int, QString> &buttonCaptions()
{
    // The map is built at the first call and kept. Its keys are the numbers that cmdMenu,
    // gfnMenuScreen and miFocusMenu share, and buildControls derives the panel and the place from
    // them, so a new number changes the layout too.
    static const std::map<int, QString> captions{
        {0, QStringLiteral("チャイム・メッセージ")}, {1, QStringLiteral("日課パターン")},
        {2, QStringLiteral("年間スケジュール作成")}, {3, QStringLiteral("年間スケジュール確認")},
        {4, QStringLiteral("装置設定")}, {5, QStringLiteral("装置用データ作成")},
        {10, QStringLiteral("ネットワーク接続設定")}, {11, QStringLiteral("手動放送")},
        {12, QStringLiteral("本日スケジュール修正")}, {13, QStringLiteral("繰上げ・繰下げ・休止")},
        {14, QStringLiteral("装置へ書き込み")}, {15, QStringLiteral("装置から読み込み")},
        {16, QStringLiteral("本日スケジュール確認")}, {17, QStringLiteral("年間スケジュール変更")},
        {99, QStringLiteral("終了")}};
    return captions;
}

// A button or service item whose screen may not be in the program yet: whatever the rights and
// settings say, it stays disabled until its screen can be opened.
class DispatchedControl : public MenuControl {
public:
    // The availability is looked up once and kept for the life of the adapter. It is applied at
    // once, so a control without a screen is off even before any rights are set.
    DispatchedControl(std::unique_ptr<MenuControl> inner, int index)
        : m_inner(std::move(inner)), m_available(gfnfMenuScreenAvailable(index))
    {
        m_inner->setEnabled(m_available);
    }
    // The request and the availability must both be true: setEnabled(true) on an entry without a
    // screen leaves it disabled. The other calls go straight to the inner control.
    void setEnabled(bool enabled) override { m_inner->setEnabled(enabled && m_available); }
    void setVisible(bool visible) override { m_inner->setVisible(visible); }
    QRect geometry() const override { return m_inner->geometry(); }
    void setGeometry(const QRect &geometry) override { m_inner->setGeometry(geometry); }
    QString tag() const override { return m_inner->tag(); }
    void setTag(const QString &tag) override { m_inner->setTag(tag); }
    void setFocusSafe() override { m_inner->setFocusSafe(); }
    void select() override { m_inner->select(); }

private:
    std::unique_ptr<MenuControl> m_inner;
    bool m_available;
};

QLabel *namedLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

QAction *namedAction(QMenu *menu, const char *name, const QString &text)
{
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    return action;
}

QMenu *namedMenu(QWidget *parent, const char *name, const QString &title)
{
    auto *menu = new QMenu(title, parent);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

QString editionText() { return gState().gfSchoolMode ? QStringLiteral("学校用") : QStringLiteral("一般用"); }

// Shift and Ctrl must be held and Alt must not. Masking with all three and comparing with the
// first two turns down Ctrl alone as well as Ctrl+Shift+Alt, while other modifiers are masked out
// and make no difference.
bool isServiceGesture(const QMouseEvent *event)
{
    return event->button() == Qt::RightButton
        && (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
               == (Qt::ShiftModifier | Qt::ControlModifier);
}

} // namespace

// The order of the steps counts: buildMenuControls wraps the buttons, the menus and frame(), so it
// runs after all of them are made. Run before addSubWindow, it would take the bare widget for the
// window and later enabling would miss the sub-window.
frmMainMenu::frmMainMenu()
    : mFiles(ProjectFileHost{[this](bool on) { sbMenuEnabled(on); }, [this](bool network) { msbGetSetting(network); },
                             [this] { showProjectDisplay(); }})
{
    setObjectName(QStringLiteral("frmMainMenu"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildControls();
    buildMenuBar();
    if (frmMain *main = frmMain::loaded()) {
        mSubWindow = main->mdiArea->addSubWindow(this, Qt::FramelessWindowHint);
        mSubWindow->setObjectName(QStringLiteral("frmMainMenuWindow"));
        // The menu lives for the whole run; its close ends the program rather than the window.
        mSubWindow->setAttribute(Qt::WA_DeleteOnClose, false);
        mSubWindow->setContentsMargins(0, 0, 0, 0);
        // The menu fills its own background and the frameless sub-window draws nothing, so the
        // sub-window is no opaque layer of its own: when the menu shows, the frame and the
        // controls are painted in a single pass.
        mSubWindow->setAutoFillBackground(false);
        setAutoFillBackground(true);
        main->setMainMenu(this);
    }
    buildMenuControls();
    // Closing a child screen brings the menu back through this handler, so the screens need not
    // know the menu.
    setChildWindowClosedHandler([this] { msbShowMenu(); });
    mNetMenuHook.frameDumpChecked = [this] { return mnuDebugFileOutNetTextLog->isChecked(); };
    mNetMenuHook.showNetLogChecked = [this] { return mnuDebugShowNetLog->isChecked(); };
    mNetMenuHook.reReadSettings = [this] { msbGetSetting(false); };
    mNetMenuHook.msbGetSetting = [this](bool fNetwork) { msbGetSetting(fNetwork); };
    // The exit button stays off while the menu comes back, so that no click can end the
    // program in the middle of a session's closing.
    mNetMenuHook.showMenuAfterSession = [this] {
        cmdMenu.at(99)->setEnabled(false);
        setEnabled(true);
        msbShowMenu();
        cmdMenu.at(99)->setEnabled(true);
    };
    // The hook is registered by its address, so mNetMenuHook has to stay alive until the
    // destructor takes it back.
    gsbSetNetMenuHook(&mNetMenuHook);
    // Printed pages name the open project as the menu shows it.
    frmSetPrinter::setFileNameSource([this] { return mFiles.display().lblLoadFileName; });
}

frmMainMenu::~frmMainMenu()
{
    // The registered functions captured this, so they are withdrawn before the members they use
    // are destroyed.
    setChildWindowClosedHandler({});
    // The hook is cleared only while it is still this menu's own; one that was registered later by
    // another owner stays in place.
    if (gNetMenuHook() == &mNetMenuHook)
        gsbSetNetMenuHook(nullptr);
    frmSetPrinter::setFileNameSource({});
    // The menus live in the main window's menu bar.
    delete mnuFile;
    delete mnuSetting;
    delete mnuDebug;
    delete mnuHelp;
}

void frmMainMenu::buildControls()
{
    // The height is provisional: Form_Load works out the final one from the place of the exit
    // button.
    resize(kWidth, 486);
    lblLoadFileName = namedLabel(this, "lblLoadFileName", QStringLiteral("新規作成"), {20, 10, 420, 20});
    lblLoadFileDate = namedLabel(this, "lblLoadFileDate", QStringLiteral("----/--/-- --:--:--"), {20, 30, 420, 20});
    lblVersion = namedLabel(this, "lblVersion", QStringLiteral("0.00.00.00"), {480, 10, 120, 20});
    lblSchool = namedLabel(this, "lblSchool", QString(), {480, 30, 120, 20});

    const QFont optionFont(QStringLiteral("ＭＳ Ｐゴシック"), 12);
    // The two panel choices are option buttons drawn as push buttons: one stays pressed.
    optMode_0 = new QPushButton(QStringLiteral("スケジュール設定"), this);
    optMode_1 = new QPushButton(QStringLiteral("ネットワーク機能"), this);
    int left = 20;
    for (QPushButton *option : {optMode_0, optMode_1}) {
        option->setObjectName(option == optMode_0 ? QStringLiteral("optMode_0") : QStringLiteral("optMode_1"));
        option->setCheckable(true);
        // Auto-exclusive buttons with the same parent release each other, so checking one option
        // is enough to clear the other.
        option->setAutoExclusive(true);
        option->setFont(optionFont);
        option->setGeometry(left, 56, 180, 28);
        left += 190;
        connect(option, &QPushButton::clicked, this, &frmMainMenu::optMode_Click);
    }
    optMode_0->setChecked(true);

    picNetwork = new QFrame(this);
    picNetwork->setObjectName(QStringLiteral("picNetwork"));
    picNetwork->setGeometry(20, 96, 580, 310);
    picSchedule = new QFrame(this);
    picSchedule->setObjectName(QStringLiteral("picSchedule"));
    picSchedule->setGeometry(20, 96, 580, 230);
    for (QWidget *panel : {picSchedule, picNetwork})
        panel->installEventFilter(this);

    for (const auto &[index, caption] : buttonCaptions()) {
        // The number picks the panel: below 10 the schedule panel, from 10 to 98 the network
        // panel, and 99 the menu itself, so that Exit stays visible whichever panel is shown.
        QWidget *parent = index < 10 ? picSchedule : index < 99 ? picNetwork : static_cast<QWidget *>(this);
        auto *button = new QPushButton(caption, parent);
        button->setObjectName(QStringLiteral("cmdMenu_%1").arg(index));
        // Slots fill two columns row by row. Button 13 has slot 3, so column 1 and row 1, which
        // puts it at x 295 and y 85 in its panel. Exit gets slot 89, a place far below the window,
        // and relies on Form_Load to move it to kExitPosition.
        const int slot = index < 10 ? index : index - 10;
        button->setGeometry(QRect(QPoint(10 + 285 * (slot % 2), 10 + 75 * (slot / 2)), kMenuButton));
        if (const MenuScreen *entry = gfnMenuScreen(index))
            button->setToolTip(entry->toolTip);
        // The number is copied into the lambda by an explicit initialiser, because C++17 does not
        // let a structured binding be captured by its plain name.
        connect(button, &QPushButton::clicked, this, [this, index = index] { cmdMenu_Click(index); });
        cmdMenu[index] = button;
    }
    cmdMenu[99]->setToolTip(QStringLiteral("このソフトを終了します。"));
    cmdMenu[99]->resize(120, 40);
    // Keys pressed while Exit has the focus go through eventFilter to cmdExit_KeyPress, which can
    // turn on debug mode.
    cmdMenu[99]->installEventFilter(this);

    lblScheduleName = namedLabel(this, "lblScheduleName", QString(), {20, 420, 260, 20});
    lblFileChange = namedLabel(this, "lblFileChange", QStringLiteral("ファイル変更"), {20, 444, 100, 20});
    lblSecret = namedLabel(this, "lblSecret", QString(), {0, 0, 12, 12});
    QPalette red = lblSecret->palette();
    red.setColor(QPalette::Window, Qt::red);
    lblSecret->setPalette(red);
    // The red shows only while the background is filled. Form_Load turns the filling off, after
    // which the empty label still receives the mouse but shows nothing.
    lblSecret->setAutoFillBackground(true);
    for (QLabel *label : {lblSecret, lblFileChange, lblSchool})
        label->installEventFilter(this);

    txtMsgIdx = new QLineEdit(QStringLiteral("1"), this);
    txtMsgIdx->setObjectName(QStringLiteral("txtMsgIdx"));
    txtMsgIdx->setGeometry(130, 442, 50, 24);
    updMsgIdx = new QSpinBox(this);
    updMsgIdx->setObjectName(QStringLiteral("updMsgIdx"));
    updMsgIdx->setRange(0, 165);
    updMsgIdx->setValue(1);
    updMsgIdx->move(180, 442);
    gsbBindUpDown(updMsgIdx, txtMsgIdx);
    cmdMsgShow = new QPushButton(QStringLiteral("表示"), this);
    cmdMsgShow->setObjectName(QStringLiteral("cmdMsgShow"));
    cmdMsgShow->setGeometry(204, 442, 60, 24);
    connect(cmdMsgShow, &QPushButton::clicked, this, &frmMainMenu::cmdMsgShow_Click);
    // The message viewer stands left of the Exit button on its row: Tab meets it first.
    setTabOrder(cmdMsgShow, cmdMenu[99]);

    txtImeOff = new QLineEdit(this);
    txtImeOff->setObjectName(QStringLiteral("txtImeOff"));
    txtImeOff->setGeometry(0, 0, 1, 1);
    txtImeOff->hide();

    // These start hidden, and Form_Load sets their visibility from gfDebugMode.
    for (QWidget *debugOnly : std::initializer_list<QWidget *>{lblFileChange, lblScheduleName, txtMsgIdx, updMsgIdx, cmdMsgShow})
        debugOnly->hide();
}

// Creates the menus as children of this widget and connects their actions, but does not touch the
// main window's bar; takeOverMenuBar adds them there when the menu is ready to show.
void frmMainMenu::buildMenuBar()
{
    mnuFile = namedMenu(this, "mnuFile", QStringLiteral("ファイル(&F)"));
    mnuFileNew = namedAction(mnuFile, "mnuFileNew", QStringLiteral("新規作成(&N)"));
    mnuFileNew->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    mnuFileOpen = namedAction(mnuFile, "mnuFileOpen", QStringLiteral("開く(&O)..."));
    mnuFileOpen->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    mnuFileSave = namedAction(mnuFile, "mnuFileSave", QStringLiteral("上書き保存(&S)"));
    mnuFileSave->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    mnuFileSaveAs = namedAction(mnuFile, "mnuFileSaveAs", QStringLiteral("名前を付けて保存(&A)..."));

    mnuSetting = namedMenu(this, "mnuSetting", QStringLiteral("設定(&S)"));
    mnuSettingOption = namedAction(mnuSetting, "mnuSettingOption", QStringLiteral("オプション(&O)..."));
    mnuSettingPassword = namedAction(mnuSetting, "mnuSettingPassword", QStringLiteral("パスワード設定(&P)..."));
    mnuSettingBar1 = mnuSetting->addSeparator();
    mnuSettingBar1->setObjectName(QStringLiteral("mnuSettingBar1"));
    mnuMaintenanceFirm = namedAction(mnuSetting, "mnuMaintenanceFirm", QStringLiteral("ファームウェア更新(&F)..."));
    mnuUtilMenu = namedAction(mnuSetting, "mnuUtilMenu", QStringLiteral("本体設定情報(&D)..."));
    mnuSendReceive = namedAction(mnuSetting, "mnuSendReceive", QStringLiteral("設定データ転送(&S)..."));

    mnuDebug = namedMenu(this, "mnuDebug", QStringLiteral("デバッグ(&D)"));
    mnuDebugShowNetLog = namedAction(mnuDebug, "mnuDebugShowNetLog", QStringLiteral("ネットワーク通信ログを表示する"));
    mnuDebugFileOutNetTextLog =
        namedAction(mnuDebug, "mnuDebugFileOutNetTextLog", QStringLiteral("ネットワーク通信内容をファイル出力する"));
    for (QAction *check : {mnuDebugShowNetLog, mnuDebugFileOutNetTextLog})
        check->setCheckable(true);
    mnuDebug->menuAction()->setVisible(false);

    mnuHelp = namedMenu(this, "mnuHelp", QStringLiteral("ヘルプ(&H)"));
    mnuHelpVersion = namedAction(mnuHelp, "mnuHelpVersion", QStringLiteral("バージョン情報(&A)"));

    connect(mnuFileNew, &QAction::triggered, this, &frmMainMenu::mnuFileNew_Click);
    connect(mnuFileOpen, &QAction::triggered, this, &frmMainMenu::mnuFileOpen_Click);
    connect(mnuFileSave, &QAction::triggered, this, &frmMainMenu::mnuFileSave_Click);
    connect(mnuFileSaveAs, &QAction::triggered, this, &frmMainMenu::mnuFileSaveAs_Click);
    connect(mnuSettingOption, &QAction::triggered, this, &frmMainMenu::mnuSettingOption_Click);
    connect(mnuSettingPassword, &QAction::triggered, this, &frmMainMenu::mnuSettingPassword_Click);
    connect(mnuHelpVersion, &QAction::triggered, this, &frmMainMenu::mnuHelpVersion_Click);
    const std::pair<QAction *, int> services[] = {{mnuMaintenanceFirm, MenuService::FirmwareUpdate},
                                                  {mnuUtilMenu, MenuService::UnitDataView},
                                                  {mnuSendReceive, MenuService::SendReceive}};
    for (const auto &[action, service] : services) {
        // The availability is applied to the action directly. For mnuSendReceive that is not
        // enough, as it can be enabled later through mControls, so buildMenuControls gives it a
        // DispatchedControl as well.
        action->setEnabled(gfnfMenuScreenAvailable(service));
        connect(action, &QAction::triggered, this, [this, service = service] { openService(service); });
    }
}

// The menu bar is the main window's; the menu's menus show there while the menu does. They
// take the start-up placeholders' place in one change, when the menu first shows. The
// placeholders leave the bar, not only its view: a hidden menu keeps its Alt+letter, and two
// menus on one letter would make the operator press it twice.
void frmMainMenu::takeOverMenuBar()
{
    frmMain *main = frmMain::loaded();
    if (!main)
        return;
    for (QMenu *placeholder : {main->mnuFile, main->mnSetting, main->mnuHelp}) {
        placeholder->menuAction()->setVisible(false);
        main->menuBar()->removeAction(placeholder->menuAction());
    }
    for (QMenu *menu : {mnuFile, mnuSetting, mnuDebug, mnuHelp})
        main->menuBar()->addMenu(menu);
}

// Gives each widget and action an adapter, so that the rules for rights and enabling can work
// without knowing what kind of control they act on. mControlAdapters owns the adapters and
// mControls only points to them, so both must live equally long.
void frmMainMenu::buildMenuControls()
{
    auto adapt = [this](std::unique_ptr<MenuControl> control) {
        mControlAdapters.push_back(std::move(control));
        // The pointer stays good when the list grows, since only the owning pointers may move and
        // not the adapters themselves.
        return mControlAdapters.back().get();
    };
    for (const auto &[index, button] : cmdMenu) {
        auto widget = std::make_unique<WidgetMenuControl>(button);
        // Exit has no screen of its own, as cmdMenu_Click closes the menu for it, so it is wrapped
        // without the availability test, which could otherwise keep it disabled.
        mControls.cmdMenu[index] =
            index == 99 ? adapt(std::move(widget)) : adapt(std::make_unique<DispatchedControl>(std::move(widget), index));
    }
    mControls.optMode0 = adapt(std::make_unique<WidgetMenuControl>(optMode_0));
    mControls.optMode1 = adapt(std::make_unique<WidgetMenuControl>(optMode_1));
    mControls.picSchedule = adapt(std::make_unique<WidgetMenuControl>(picSchedule));
    mControls.picNetwork = adapt(std::make_unique<WidgetMenuControl>(picNetwork));
    mControls.lblLoadFileName = adapt(std::make_unique<WidgetMenuControl>(lblLoadFileName));
    mControls.lblLoadFileDate = adapt(std::make_unique<WidgetMenuControl>(lblLoadFileDate));
    mControls.lblSecret = adapt(std::make_unique<WidgetMenuControl>(lblSecret));
    // The menu as a window: its sub-window, whose size and enabling the menu follows.
    mControls.window = adapt(std::make_unique<WidgetMenuControl>(frame()));
    mControls.mnuFile = adapt(std::make_unique<ActionMenuControl>(mnuFile->menuAction()));
    mControls.mnuSetting = adapt(std::make_unique<ActionMenuControl>(mnuSetting->menuAction()));
    mControls.mnuHelp = adapt(std::make_unique<ActionMenuControl>(mnuHelp->menuAction()));
    mControls.mnuSettingPassword = adapt(std::make_unique<ActionMenuControl>(mnuSettingPassword));
    mControls.mnuSendReceive = adapt(std::make_unique<DispatchedControl>(
        std::make_unique<ActionMenuControl>(mnuSendReceive), MenuService::SendReceive));
    // Calls do not nest: a second true keeps the object that is already there, and a single false
    // ends the busy state however many times true came before.
    mControls.showBusy = [this](bool busy) {
        if (!busy)
            mBusy.reset();
        else if (!mBusy)
            mBusy.emplace();
    };
}

// The widget to show, enable or resize when the menu is meant as a window: the sub-window if there
// is one, otherwise the menu itself. The cast is needed because this is const here, while callers
// change what they get.
QWidget *frmMainMenu::frame() const { return mSubWindow ? static_cast<QWidget *>(mSubWindow) : const_cast<frmMainMenu *>(this); }

// Prepares the menu while it is hidden and disabled, and shows it once rights, project and menu
// bar are settled. It returns false when the rights or the last project could not be settled, or
// after an exception that has been reported here; gfnfStartProgram then ends the start.
bool frmMainMenu::Form_Load()
{
    try {
        gsbWriteDebugLog(QStringLiteral("メインメニューロード開始"));
        frame()->setEnabled(false);
        showMenu(false);
        std::optional<WaitCursor> busy(std::in_place);
        gsbProcessEvents();

        cmdMenu[99]->move(kExitPosition);
        // bottom() is the last row inside the rectangle: with Exit at y 426 and 40 high it is 465,
        // so adding 1 and a margin of 20 gives a height of 486.
        resize(width(), cmdMenu[99]->geometry().bottom() + 1 + 20);
        // Both panels take the same place, because optMode_Click shows one and hides the other.
        picSchedule->move(picNetwork->pos());
        if (mSubWindow)
            mSubWindow->resize(size());
        // The rights have to be settled first, as the choice of panel, the debug menu and the
        // focus below all read mRights.
        if (!sbSetUserRight(mControls, mRights))
            return false;

        // The red mark and the service items start out of sight; lblSecret_Gesture is what makes
        // the items visible.
        lblSecret->setAutoFillBackground(false);
        for (QAction *hidden : {mnuSettingBar1, mnuMaintenanceFirm, mnuUtilMenu, mnuSendReceive})
            hidden->setVisible(false);
        centreInMainWindow();
        lblVersion->setText(gfnsVersionText(gState().gfDebugMode ? 3 : 2, false));
        // Cleared before the last project is opened, so that a change marked during the opening is
        // not wiped out.
        gState().gfEdited = false;

        if (!gsbOpenLastProject(mFiles))
            return false;

        // Only a user with both rights has a panel to choose, and starts on the schedule panel.
        // setChecked does not emit clicked, so the handler has to be called by hand.
        if (mRights.mfScheduleRight && mRights.mfNetworkRight) {
            optMode_0->setChecked(true);
            optMode_Click();
        }
        const bool debug = gState().gfDebugMode;
        mnuDebug->menuAction()->setVisible(debug && mRights.mfNetworkRight);
        for (QWidget *debugOnly : std::initializer_list<QWidget *>{lblFileChange, lblScheduleName, txtMsgIdx, updMsgIdx, cmdMsgShow})
            debugOnly->setVisible(debug);

        // What the activation fills in shows with the menu, so the activation repaints nothing
        // but what it changes.
        showRunState();
        // The menus enter the bar before showMenu(true), which then sets their visibility together
        // with the window's.
        takeOverMenuBar();
        showMenu(true);
        gsbProcessEvents();
        busy.reset();
        sbMenuEnabled(true);
        gsbWriteDebugLog(QStringLiteral("メインメニューロード終了"));
        // Qt does not call this by itself. It comes after the enabling because a disabled button
        // cannot take the focus.
        Form_Activate();
        return true;
    } catch (...) {
        // A master database or working project that a lock, a failing disk or damage keeps back
        // leaves the program nothing to work on: told by its cause and file, the program ends.
        gsbTellStorageOrReport(true);
        return false;
    }
}

// Runs once the menu has been enabled again (sbMenuEnabled), which left it usable.
void frmMainMenu::Form_Activate()
{
    // A hidden box with the input method back in its default state takes the focus for a
    // moment, so the operator returns to the menu with the Japanese input reset.
    txtImeOff->show();
    txtImeOff->setInputMethodHints(Qt::ImhNone);
    txtImeOff->setFocus();
    gsbProcessEvents();
    // The frame is drawn with the menu (paintEvent); a move repaints what it uncovers, and a
    // menu that stays where it is needs no repaint.
    centreInMainWindow();
    showRunState();
    // This is the button used last, or the one optMode_Click chose, so the operator comes back to
    // the same place.
    mControls.button(mRights.miFocusMenu).setFocusSafe();
    txtImeOff->hide();
    // This is the last step, so Exit works again once the labels and the focus are settled,
    // whatever turned it off before.
    cmdMenu[99]->setEnabled(true);
}

void frmMainMenu::showRunState()
{
    lblFileChange->setText(gState().gfEdited ? QStringLiteral("True") : QStringLiteral("False"));
    lblSchool->setText(editionText());
}

void frmMainMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    // drawRect draws its right and bottom lines one pixel beyond the given size. The dark frame
    // above is made one smaller and fits exactly; at a width of 620 its right line is at x 619.
    // This light one would have it at 620, outside the widget, so it covers only the top and left
    // lines and the menu gets a raised edge.
    painter.drawRect(rect());
}

void frmMainMenu::centreInMainWindow()
{
    QWidget *main = frmMain::loaded() ? frmMain::loaded()->mdiArea->viewport() : nullptr;
    if (!main || !mSubWindow)
        return;
    // The rest of the space is split evenly: a menu 620 wide in an area of 1000 is placed at x
    // 190.
    mSubWindow->move((main->width() - mSubWindow->width()) / 2, (main->height() - mSubWindow->height()) / 2);
}

// Changes what is seen but not what is enabled, so msbHideMenu and cmdMenu_Click disable the frame
// as well, and msbShowMenu enables the menu again.
void frmMainMenu::showMenu(bool visible)
{
    frame()->setVisible(visible);
    // The menu bar belongs to the menu while it shows; a screen open in its place has none.
    for (QMenu *menu : {mnuFile, mnuSetting, mnuHelp})
        menu->menuAction()->setVisible(visible);
    // The debug menu needs a test of its own on the way back: shown along with the others, it
    // would appear without debug mode or without the network right.
    if (!visible)
        mnuDebug->menuAction()->setVisible(false);
    else
        mnuDebug->menuAction()->setVisible(gState().gfDebugMode && mRights.mfNetworkRight);
}

// The common way back from a screen or a session. The focus comes last because Qt gives it neither
// to a hidden nor to a disabled widget.
void frmMainMenu::msbShowMenu()
{
    showMenu(true);
    sbMenuEnabled(true);
    Form_Activate();
}

void frmMainMenu::msbHideMenu()
{
    showMenu(false);
    frame()->setEnabled(false);
}

// Without the :: the name would find this method instead of the free function, which applies the
// rules to the adapters.
void frmMainMenu::sbMenuEnabled(bool fEnabled) { ::sbMenuEnabled(mControls, mRights, fEnabled); }

void frmMainMenu::msbGetSetting(bool fNetwork) { ::msbGetSetting(mControls, fNetwork); }

// mFiles keeps the texts and calls this through its host callbacks, so the project code needs no
// access to the labels. The caption goes to the main window, since the menu's own frame has no
// title bar.
void frmMainMenu::showProjectDisplay()
{
    const ProjectDisplay &display = mFiles.display();
    lblLoadFileName->setText(display.lblLoadFileName);
    lblLoadFileName->setToolTip(display.lblLoadFileNameToolTip);
    lblLoadFileDate->setText(display.lblLoadFileDate);
    lblScheduleName->setText(display.lblScheduleName);
    lblFileChange->setText(display.lblFileChange);
    if (QWidget *main = mainWindow())
        main->setWindowTitle(mFiles.windowCaption());
}

// Shows the panel of the checked option and notes which of its buttons is to take the focus.
void frmMainMenu::optMode_Click()
{
    if (optMode_0->isChecked()) {
        picSchedule->show();
        picNetwork->hide();
        msbGetSetting(false);
        mRights.miFocusMenu = 0;
    } else {
        picNetwork->show();
        picSchedule->hide();
        // Button 10 is preferred and 16 is the second choice; when both are disabled, miFocusMenu
        // keeps its earlier value.
        if (cmdMenu[10]->isEnabled())
            mRights.miFocusMenu = 10;
        else if (cmdMenu[16]->isEnabled())
            mRights.miFocusMenu = 16;
    }
    // An arrow key that moves between the two options gives the option the focus after this
    // handler has run; the panel's button takes it once the key is done with.
    QTimer::singleShot(0, this, [this] { mControls.button(mRights.miFocusMenu).setFocusSafe(); });
}

// The menu is hidden and disabled before the screen opens and stays so after this method returns;
// msbShowMenu brings it back when the screen is done. Number 99 closes the menu instead of opening
// a screen.
void frmMainMenu::cmdMenu_Click(int index)
{
    showMenu(false);
    Tag.clear();
    frame()->setEnabled(false);
    const WaitCursor busy;
    if (mfBusy)
        return;
    // The event processing below, or a screen that runs its own event loop, can deliver another
    // click before this one is finished; the flag keeps that click from opening a second screen.
    // Both the normal way out and the exception path reset it.
    mfBusy = true;
    try {
        // These buttons get the status strip before their screen opens; the connection settings,
        // number 10, do without it.
        if (index >= 11 && index <= 17)
            sbPrepareStatusStrip();
        gsbProcessEvents();
        // Noted before the screen opens, so that Form_Activate can return the focus to this button
        // however the screen ends.
        mRights.miFocusMenu = index;
        if (index == 99) {
            // closeEvent reads Tag when the close is called off: if it is set, this method has
            // hidden the menu, which must then be shown again.
            Tag = QStringLiteral("終了");
            close();
        } else if (const MenuScreen *entry = gfnMenuScreen(index); entry && entry->open) {
            entry->open();
        } else {
            // No screen to hand the menu back: it comes back at once.
            msbShowMenu();
        }
    } catch (...) {
        mfBusy = false;
        gsbErrorReport(QString(), true);
    }
    mfBusy = false;
}

void frmMainMenu::sbPrepareStatusStrip()
{
    frmMain *main = frmMain::loaded();
    if (!main)
        return;
    main->lblUpdateTime->setVisible(gState().gfDebugMode);
    QPalette notConnected = main->picDisplay->palette();
    // The same grey that frmMain gives the display when it builds the strip, so that a colour left
    // by an earlier session does not appear before the new one connects.
    notConnected.setColor(QPalette::Window, QColor(224, 224, 224));
    main->picDisplay->setPalette(notConnected);
    main->picToolbar->setVisible(true);
    gsbNetToolbarState(objectName(), false);
}

void frmMainMenu::closeEvent(QCloseEvent *event)
{
    // Starting from false, an exception during the save question counts as a refusal, so the close
    // does not go ahead with the question unanswered.
    bool goOn = false;
    try {
        goOn = mFiles.fnfConfirmSave();
    } catch (...) {
        gsbErrorReport(QString(), true);
    }
    if (!goOn) {
        event->ignore();
        if (!Tag.isEmpty())
            msbShowMenu();
        return;
    }
    event->accept();
    Form_Unload();
}

void frmMainMenu::Form_Unload()
{
    try {
        // Both steps below may meet the same lock or failing disk; while this object lives, such a
        // cause is told once.
        const FileCauseToldOnce once;
        mFiles.sbSaveLastFile();
        gsbCleanProgramFolder();
    } catch (...) {
        // A disk or another program that refuses the end's bookkeeping is told by its cause; the
        // program ends all the same.
        gsbTellStorageOrReport(true);
    }
    emit programEnded();
}

void frmMainMenu::mnuFileNew_Click()
{
    sbMenuEnabled(false);
    // A false answer leaves the open project as it is, and the command ends with the menu enabled
    // again.
    if (mFiles.fnfConfirmSave())
        mFiles.fnfNewFile();
    sbMenuEnabled(true);
}

void frmMainMenu::mnuFileOpen_Click()
{
    sbMenuEnabled(false);
    try {
        if (mFiles.fnfConfirmSave()) {
            const QString current = mFiles.msFullFileName;
            // kNew and kRestored are markers and not paths, so no parent folder can be taken from
            // them; the dialog then starts in the last folder used.
            const QString folder = current == ProjectFileService::kNew || current == ProjectFileService::kRestored
                                       ? mFiles.msLastFolder
                                       : gfnsParentFolder(current, false);
            const QString path = StdDialogs::openFile(mainWindow(), QStringLiteral("開く"), folder,
                                                      QStringLiteral("QVRﾌｧｲﾙ(*.qvp);;SCHEDULE.DAT (SCHEDULE.DAT)"));
            // A cancelled dialog ends the command without a word.
            if (!path.isEmpty())
                mFiles.fnfOpenFile(path);
        }
    } catch (...) {
        gsbErrorReport(QString(), false);
    }
    // This stands after the try block so that the menu can be used again after a failed opening
    // too.
    sbMenuEnabled(true);
}

void frmMainMenu::mnuFileSave_Click()
{
    sbMenuEnabled(false);
    mFiles.fnfSaveFile(mFiles.msFullFileName);
    sbMenuEnabled(true);
}

void frmMainMenu::mnuFileSaveAs_Click()
{
    sbMenuEnabled(false);
    // Saving under a name differs from the plain save only in passing kNew, the marker of a
    // project without a file, in place of the current file name.
    mFiles.fnfSaveFile(ProjectFileService::kNew);
    sbMenuEnabled(true);
}

void frmMainMenu::mnuSettingOption_Click()
{
    frmSetOption dialog(mainWindow());
    dialog.Form_Load();
    gsbRunModalPrompt(dialog, QStringLiteral("option"));
}

void frmMainMenu::mnuSettingPassword_Click()
{
    frmSetPassword dialog(mainWindow());
    // A row the settings store cannot read has been reported; the run cannot go on without it.
    if (!dialog.Form_Load()) {
        // The menu does not close itself here; it announces the end with the same signal that
        // Form_Unload emits.
        emit programEnded();
        return;
    }
    gsbRunModalPrompt(dialog, QStringLiteral("password-setting"));
}

void frmMainMenu::mnuHelpVersion_Click()
{
    frmAbout dialog(mainWindow());
    gsbRunModalPrompt(dialog, QStringLiteral("about"));
}

// Opens a service item from the menu bar, apart from cmdMenu_Click and its mfBusy flag. It does
// nothing when the number has no screen to open.
void frmMainMenu::openService(int service)
{
    const MenuScreen *entry = gfnMenuScreen(service);
    if (!entry || !entry->open)
        return;
    // Only this service takes the menu's place and uses the status strip; the others open while
    // the menu stays visible.
    if (service == MenuService::SendReceive) {
        msbHideMenu();
        sbPrepareStatusStrip();
        gsbProcessEvents();
    }
    try {
        entry->open();
    } catch (...) {
        gsbErrorReport(QString(), true);
    }
}

void frmMainMenu::cmdMsgShow_Click()
{
    // An empty result means that the text gave no message number, and the beep is then the only
    // answer.
    if (const std::optional<int> number = gfniMessageViewerNumber(txtMsgIdx->text()))
        gfniShowMsg(*number);
    else
        SystemBeep::beep();
}

// One filter serves the labels with a service gesture, the exit button and the two panels. It acts
// on an event and then passes it on, so the watched widgets keep their normal behaviour.
bool frmMainMenu::eventFilter(QObject *watched, QEvent *event)
{
    // The type has to be tested first, since the cast is valid only for a mouse event.
    if (event->type() == QEvent::MouseButtonRelease && isServiceGesture(static_cast<QMouseEvent *>(event))) {
        if (watched == lblSecret)
            lblSecret_Gesture();
        else if (watched == lblFileChange)
            lblFileChange_Gesture();
        else if (watched == lblSchool)
            lblSchool_Gesture();
    } else if (event->type() == QEvent::KeyPress && watched == cmdMenu[99]) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Backspace is handed on by its key code, because isPrint would drop it along with the
        // other control characters.
        if (key->key() == Qt::Key_Backspace)
            cmdExit_KeyPress(u'\b');
        else
            for (QChar typed : key->text())
                if (typed.isPrint())
                    cmdExit_KeyPress(typed);
    } else if (event->type() == QEvent::MouseButtonPress && (watched == picSchedule || watched == picNetwork)) {
        // A press that reaches the panel itself, beside its buttons, puts the focus back on the
        // current menu button.
        mControls.button(mRights.miFocusMenu).setFocusSafe();
    }
    return QWidget::eventFilter(watched, event);
}

void frmMainMenu::lblSecret_Gesture()
{
    // User 0 is the master, and sbLogIn also sets 0 when passwords are not in use, so in that case
    // every operator can bring up the service items.
    if (gState().giUserId != 0)
        return;
    if (gState().gfDebugMode)
        lblSecret->setAutoFillBackground(true);
    for (QAction *service : {mnuSettingBar1, mnuMaintenanceFirm, mnuUtilMenu, mnuSendReceive})
        service->setVisible(true);
    // With lblSecret as its context the call is dropped if the label is destroyed before the 100
    // ms are over. Outside debug mode the filling was not turned on, and the call changes nothing.
    QTimer::singleShot(kSecretFlashMs, lblSecret, [label = lblSecret] { label->setAutoFillBackground(false); });
}

void frmMainMenu::lblFileChange_Gesture()
{
    if (!gState().gfDebugMode)
        return;
    // With mbdSecond the No button is the default, so pressing Enter by habit does not open the
    // editor.
    const int answer = StdDialogs::messageBox(
        QStringLiteral("この先はサービスマン用画面です。\rサービスマン以外の方は「いいえ」をクリックしてください。\r"
                       "この先の画面で設定を変更すると、正常に動作しなくなることがあります。\r続けますか？"),
        mbiExclamation, mbbYesNo, mbdSecond);
    if (answer != mbrYes)
        return;
    try {
        frmMaintenance editor(mainWindow());
        gsbRunModalPrompt(editor, QStringLiteral("maintenance"));
    } catch (...) {
        // "Master.dat" held by another program, on a failing disk, damaged or without its options
        // table: the editor has nothing to show; a storage fault is told by its cause and file.
        gsbTellCaughtError();
    }
}

void frmMainMenu::lblSchool_Gesture()
{
    if (!gState().gfDebugMode)
        return;
    // This changes the edition in gState() and the label, but does not write the stored edition
    // that frmMain reads at the start.
    gState().gfSchoolMode = !gState().gfSchoolMode;
    lblSchool->setText(editionText());
}

void frmMainMenu::cmdExit_KeyPress(QChar key)
{
    // The buffer receives the question as a callback and decides when to put it; as long as type
    // returns false, the key has no further effect here.
    if (!msKeyBuffer.type(key, [this] { return askDebugMode(); }))
        return;
    gState().gfDebugMode = true;
    for (QWidget *shown : std::initializer_list<QWidget *>{lblFileChange, lblSchool, lblScheduleName})
        shown->setVisible(true);
    // The same condition as in showMenu: even in debug mode the debug menu needs the network
    // right.
    mnuDebug->menuAction()->setVisible(mRights.mfNetworkRight);
    gsbWriteDebugLog(QStringLiteral("デバッグモード開始"));
}

bool frmMainMenu::askDebugMode()
{
    return StdDialogs::messageBox(QStringLiteral("デバッグモードにしますか？"), 0, mbbYesNo, mbdSecond) == mbrYes;
}
