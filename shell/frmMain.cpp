#include "shell/frmMain.h"

#include "core/InstanceLock.h"
#include "core/MainWindowRef.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/frmDlgConnecting.h"
#include "core/frmDlgProgress.h"
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "devicedata/SoundOptions.h"
#include "platform/MasterJournals.h"
#include "platform/YieldSeam.h"
#include "shell/CircleShape.h"
#include "session/NetStatusStrip.h"
#include "shell/EnvironmentCheck.h"
#include "core/StartEnvironment.h"
#include "core/WaitCursor.h"
#include "shell/HubSessionLink.h"
#include "shell/frmAskSchool.h"
#include "shell/mdlEdition.h"
#include "shell/mdlStatusStrip.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLockFile>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>

namespace {

constexpr int kStripHeight = 64; // 960 twips
constexpr qint64 kDebugLogKeepBytes = 1048576;
const QString debugLogName = QStringLiteral("QVR-PC.log");

// The connection picture: a plug apart from its socket, or in it.
QPixmap connectionPicture(bool connected)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = connected ? QColor(0, 128, 0) : QColor(128, 128, 128);
    painter.setPen(QPen(colour, 2));
    painter.setBrush(colour);
    const int gap = connected ? 0 : 6;
    painter.drawRect(4, 11, 10 - gap / 2, 10);         // plug body
    painter.drawLine(14 - gap / 2, 13, 17 - gap / 2, 13); // pins
    painter.drawLine(14 - gap / 2, 19, 17 - gap / 2, 19);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(17 + gap / 2, 9, 11, 14);         // socket
    return picture;
}

QPushButton *stripButton(QWidget *parent, const char *name, const QString &caption, const QString &tip, int left)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setGeometry(left, 8, 96, 48);
    return button;
}

} // namespace

frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    // The program's own icon, for this window, the screens inside it and its dialogs.
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/QVR-PC.xpm")));
    mdiArea = named(new QMdiArea(this), "mdiArea");
    // On a small display a screen larger than the work area scrolls, so its buttons stay reachable.
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    // The strip's toolbar is not the operator's to hide.
    setContextMenuPolicy(Qt::NoContextMenu);
    buildMenus();
    buildStatusStrip();
    setMainWindow(this);
    m_hubLink = std::make_unique<HubSessionLink>();
    m_session = m_hubLink.get();
}

frmMain::~frmMain()
{
    if (gNetStatusStrip() == m_sessionStrip.get())
        gsbSetNetStatusStrip(nullptr);
}

void frmMain::buildMenus()
{
    // Placeholders shown while the program starts, before the main menu brings its own.
    const struct {
        QMenu *&menu;
        const char *name;
        QString title;
    } menus[] = {{mnuFile, "mnuFile", QStringLiteral("ファイル(&F)")},
                 {mnSetting, "mnSetting", QStringLiteral("設定(&S)")},
                 {mnuHelp, "mnuHelp", QStringLiteral("ヘルプ(&H)")}};
    for (const auto &entry : menus) {
        entry.menu = menuBar()->addMenu(entry.title);
        entry.menu->setObjectName(QLatin1String(entry.name));
        entry.menu->menuAction()->setEnabled(false);
    }
}

void frmMain::buildStatusStrip()
{
    picToolbar = named(new QToolBar(this), "picToolbar");
    picToolbar->setMovable(false);
    picToolbar->setFloatable(false);
    picToolbar->setFixedHeight(kStripHeight);
    addToolBar(Qt::TopToolBarArea, picToolbar);

    auto *strip = new QWidget(picToolbar);
    strip->setFixedSize(870, kStripHeight);
    picToolbar->addWidget(strip);

    ilsConnect = {connectionPicture(false), connectionPicture(true)};
    imgConnect = named(new QLabel(strip), "imgConnect", {8, 16, 32, 32});
    imgConnect->setPixmap(ilsConnect[0]);

    picDisplay = named(new QFrame(strip), "picDisplay");
    picDisplay->setFrameShape(QFrame::Panel);
    picDisplay->setFrameShadow(QFrame::Sunken);
    picDisplay->setGeometry(48, 8, 240, 48);
    picDisplay->setAutoFillBackground(true);
    // A toolbar's children fill with the button colour unless they name their own role: the
    // lamp's colour is its window colour.
    picDisplay->setBackgroundRole(QPalette::Window);
    QPalette notConnected = picDisplay->palette();
    notConnected.setColor(QPalette::Window, QColor(224, 224, 224));
    picDisplay->setPalette(notConnected);
    lblModeStatus = named(new QLabel(picDisplay), "lblModeStatus");
    lblModeStatus->setAlignment(Qt::AlignCenter);
    lblModeStatus->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
    lblModeStatus->setGeometry(picDisplay->contentsRect());

    shpActMode = named(new CircleShape(strip), "shpActMode", {298, 20, 24, 24});

    lblUpdateTime = named(new QLabel(strip), "lblUpdateTime", {330, 22, 110, 20});
    lblUpdateTime->hide();

    cmdActMode = stripButton(strip, "cmdActMode", QStringLiteral("自動放送"), QStringLiteral("QVR-X740の動作モードを切り替えます。"), 448);
    cmdCancel = stripButton(strip, "cmdCancel", QStringLiteral("放送中止"), QStringLiteral("手動放送を中止します。"), 552);
    cmdStart = stripButton(strip, "cmdStart", QStringLiteral("放送開始"), QStringLiteral("手動放送を開始します。"), 656);
    cmdTimeAdjust = stripButton(strip, "cmdTimeAdjust", QStringLiteral("時刻校正"), QString(), 760);
    cmdTimeAdjust->hide();
    connect(cmdActMode, &QPushButton::clicked, this, &frmMain::cmdActMode_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMain::cmdCancel_Click);
    connect(cmdStart, &QPushButton::clicked, this, &frmMain::cmdStart_Click);
    connect(cmdTimeAdjust, &QPushButton::clicked, this, &frmMain::cmdTimeAdjust_Click);

    picToolbar->hide();

    m_sessionStrip = std::make_unique<NetStatusStrip>();
    NetStatusStrip &view = *m_sessionStrip;
    view.picToolbar = picToolbar;
    view.imgConnect = imgConnect;
    view.ilsConnect = ilsConnect;
    view.picDisplay = picDisplay;
    view.lblModeStatus = lblModeStatus;
    view.fillActMode = [lamp = shpActMode](const QColor &colour) { lamp->setFillColor(colour); };
    view.lblUpdateTime = lblUpdateTime;
    view.cmdActMode = cmdActMode;
    view.cmdCancel = cmdCancel;
    view.cmdStart = cmdStart;
    view.cmdTimeAdjust = cmdTimeAdjust;
    view.restoreCursor = [this] { unsetCursor(); };
    gsbSetNetStatusStrip(m_sessionStrip.get());
}

bool frmMain::Form_Load(const StartEnvironment &environment)
{
    if (!settleProgramFolder(environment.programFolder, environment.dataFolder)
        || refuseSecondInstance(gState().gsAppPath))
        return false;
    std::optional<WaitCursor> hourglass(std::in_place);
    gsbProcessEvents();
    removeCloseItem();
    const QDir folder(gState().gsAppPath);
    gState().gfDebugMode = gfnfFileExists(folder.filePath(debugLogName));
    // Before any file of the folder is read: a transaction a kill interrupted is undone whole.
    rollBackInterruptedTransactions(gState().gsAppPath);
    if (!sbCheckEnvironment(environment))
        return false;

    try {
        hourglass.reset();
        setWindowTitle(QGuiApplication::applicationDisplayName());
        showMaximized();
        gsbProcessEvents();
        leaveDebugModeWhenAsked();
        if (const std::optional<bool> school = gfnEditionSwitch(environment.commandLine))
            gState().gfSchoolMode = *school;
        else if (!sbSelectEdition())
            return false;
        gsbLoadSoundOptions();
        // The unit's session copy from an earlier run is stale by now.
        gsbDeleteDatabaseFile(folder.filePath(QStringLiteral("QVR-NET.dat")));
        rememberWindowState();
        gsbWriteDebugLog(QStringLiteral("プログラム開始"));
        return true;
    } catch (...) {
        // A master database the storage keeps back (another program's lock, a failing disk, a
        // file that is no database) is told by its cause and file, and the start ends as one
        // whose checks meet it does; anything else is the program's own fault.
        gsbTellStorageOrReport(true);
        return false;
    }
}

bool frmMain::refuseSecondInstance(const QString &programFolder)
{
    if (gfnfLockInstance(m_instanceLock, programFolder, QStringLiteral("QVR-PC.lock")))
        return false;
    gfniShowMsg(101);
    return true;
}

// The frame offers no Close item; close requests that still arrive from the operator (keyboard,
// task bar) meet the rules of closeEvent.
void frmMain::removeCloseItem()
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint);
}

void frmMain::leaveDebugModeWhenAsked()
{
    if (!gState().gfDebugMode)
        return;
    const QDir folder(gState().gsAppPath);
    const QString log = folder.filePath(debugLogName);
    if (gfnlFileSize(log) > kDebugLogKeepBytes)
        gsbDeleteFile(log);
    if (gfniShowMsg(102) != mbrYes)
        return;
    gState().gfDebugMode = false;
    if (!hasDeveloperMarker())
        gsbDeleteFile(log);
}

bool frmMain::sbSelectEdition()
{
    const int stored = gfniStoredEdition();
    if (stored != 0) {
        gState().gfSchoolMode = stored == 1;
        return true;
    }
    if (!frmAskSchool::ask())
        return false;
    gsbProcessEvents();
    try {
        gsbStoreEdition(gState().gfSchoolMode);
    } catch (...) {
        // The answer holds for this run though the master database refused to keep it (told by
        // its cause and file): the next start asks again.
        if (!tellStorageTrouble(std::current_exception()))
            throw;
    }
    return true;
}

void frmMain::setMainMenu(QWidget *menu) { m_mainMenu = menu; }

void frmMain::setNetSessionLink(NetSessionLink *session) { m_session = session; }

void frmMain::closeEvent(QCloseEvent *event)
{
    try {
        if (!Form_QueryUnload(event->spontaneous() && !qApp->isSavingSession())) {
            event->ignore();
            return;
        }
        // Every end of the run passes here once (the main menu's own end closes the main
        // window as the program quits), so the line is written here alone.
        gsbWriteDebugLog(QStringLiteral("プログラム終了"));
        event->accept();
    } catch (...) {
        gsbErrorReport(QString(), true);
    }
}

bool frmMain::Form_QueryUnload(bool fromOperator)
{
    if (!fromOperator || !m_mainMenu)
        return true;
    if (m_mainMenu->isVisible())
        return m_mainMenu->close();
    // A long operation is showing its own dialog: the request is refused without a word.
    const frmDlgProgress *progress = frmDlgProgress::loaded();
    const frmDlgConnecting *connecting = frmDlgConnecting::loaded();
    const bool busy = progress ? progress->isVisible() : connecting && connecting->isVisible();
    if (!busy)
        gfniShowMsg(105);
    return false;
}

void frmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        rememberWindowState();
}

void frmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    rememberWindowState();
}

void frmMain::rememberWindowState()
{
    if (!(windowState() & Qt::WindowMinimized))
        miWindowState = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

NetSessionLink *frmMain::sessionOwner() const { return m_session && m_session->hasOwner() ? m_session : nullptr; }

void frmMain::cmdActMode_Click()
{
    NetSessionLink *session = sessionOwner();
    if (!session) {
        frmMsgBox::ShowModeless(gfnsNoOwnerText(StripButton::ActMode), mbiCritical, mbbOk, mbdFirst);
        return;
    }
    cmdActMode->setEnabled(false);
    if (!gState().gfDebugMode && gfniShowMsg(gfniActModeQuestion(session->modeStatus())) != mbrYes) {
        cmdActMode->setEnabled(true);
        return;
    }
    // The session may have ended while the question was open.
    if ((session = sessionOwner()))
        session->pressActMode();
}

void frmMain::cmdCancel_Click()
{
    NetSessionLink *session = sessionOwner();
    if (!session) {
        frmMsgBox::ShowModeless(gfnsNoOwnerText(StripButton::Cancel), mbiCritical, mbbOk, mbdFirst);
        return;
    }
    cmdCancel->setEnabled(false);
    const int question = gfniCancelQuestion(session->modeStatus());
    if (question == 0 || gfniShowMsg(question) != mbrYes)
        return;
    // The broadcast may have ended while the question was open: cancel only one still running.
    session = sessionOwner();
    if (!session || gfniCancelQuestion(session->modeStatus()) == 0)
        return;
    cmdActMode->setEnabled(false);
    cmdCancel->setEnabled(false);
    session->pressCancel();
}

void frmMain::cmdStart_Click()
{
    if (NetSessionLink *session = sessionOwner())
        session->pressStart();
    else
        frmMsgBox::ShowModeless(gfnsNoOwnerText(StripButton::Start), mbiCritical, mbbOk, mbdFirst);
}

void frmMain::cmdTimeAdjust_Click()
{
    if (NetSessionLink *session = sessionOwner())
        session->sendTimeAdjust();
    else
        frmMsgBox::ShowModeless(gfnsNoOwnerText(StripButton::TimeAdjust), mbiCritical, mbbOk, mbdFirst);
}
