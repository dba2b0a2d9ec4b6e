/*
 * Prepares the adapter list from the chosen source and then replaces this dialog with the list
 * editor. A new list or a file is ready within the OK click, while a list from the unit arrives
 * later through the link session's events. The controls are locked from the click on, and each
 * failure or session end that keeps the dialog open unlocks them again. The hub's NetMode tells
 * the event handler which session an answer belongs to. The main window's menu and timer are held
 * meanwhile; cancelling hands them back after the dialog has gone.
 */
#include "qztool/adapters/frmSettingNew.h"

#include "core/FormKeys.h"
#include "core/QvrError.h"
#include "core/ScreenKit.h"
#include "core/frmDlgConnecting.h"
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "core/mdlDrive.h"
#include "core/mdlInput.h"
#include "link/LanFrame.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/StdDialogs.h"
#include "platform/Twips.h"
#include "qztool/adapters/frmSettingQZ.h"
#include "qztool/adapters/mdlSettingNew.h"
#include "qztool/shell/QzProgramState.h"
#include "qztool/shell/QzSessionCodes.h"
#include "qztool/shell/frmNetLog.h"
#include "qztool/shell/frmMain.h"
#include "qztool/shell/mdlQzLog.h"
#include "qztool/shell/mdlQzSetting.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The values index optMode and the captions, so their order must match both.
enum Way : int { wayNew = 0, wayFile = 1, wayUnit = 2, wayContinue = 3 };

constexpr int kStopRestartTimer = 60000; // ms; the interval kept while the timer is off
constexpr int kReRegisterNow = 100;      // ms
constexpr int kInvalidFileFormat = 321;
const QString kPrepareFailedText = QStringLiteral("ＱＺ設定データの準備に失敗しました。");

} // namespace

// Runs Form_Load for a newly loaded dialog and merely brings an open one forward; loading again
// could open a second cancel session.
void frmSettingNew::openFromMenu()
{
    const bool fresh = !loaded();
    frmSettingNew *dialog = load();
    if (fresh)
        dialog->Form_Load();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

frmSettingNew::frmSettingNew()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSettingNew"));
    setWindowTitle(QStringLiteral("QVR-QZ290 設定作成"));
    setFormSize(this, 3600, 2910);
    QFont uiGothic(QStringLiteral("MS UI Gothic"));
    uiGothic.setPointSizeF(11.25);

    fraMode = named(new QGroupBox(this), "fraMode", Twips::toPixels(180, 105, 3255, 1620));
    const QString captions[] = {QStringLiteral("新規作成"), QStringLiteral("ファイルを開く"),
                                QStringLiteral("QVR-X740から取得する"), QStringLiteral("前回の続き")};
    // Rows are 420 twips apart: wayUnit (2) stands at 300 + 840 = 1140.
    for (int way = wayNew; way <= wayContinue; ++way) {
        optMode[way] = named(new QRadioButton(captions[way], fraMode), indexedName("optMode", way),
                             Twips::toPixels(300, 300 + 420 * way, 2900, 330));
        optMode[way]->setFont(uiGothic);
    }
    optMode[wayNew]->setChecked(true);
    // Hidden but still created, so loops over optMode need no null check.
    optMode[wayContinue]->hide();

    cmdOk = named(new QPushButton(QStringLiteral("OK"), this), "cmdOk", Twips::toPixels(180, 2280, 1515, 435));
    cmdCancel = named(new QPushButton(QStringLiteral("キャンセル"), this), "cmdCancel", Twips::toPixels(1920, 2280, 1515, 435));
    setFormButtons(this, cmdOk, cmdCancel);
    for (QPushButton *b : {cmdOk, cmdCancel})
        b->setFont(uiGothic);
    connectGuarded(cmdOk, &QPushButton::clicked, this, &frmSettingNew::cmdOk_Click);
    connectGuarded(cmdCancel, &QPushButton::clicked, this, &frmSettingNew::cmdCancel_Click);
}

// Covers destruction without sbUnload; after sbUnload the flag makes this call do nothing.
frmSettingNew::~frmSettingNew() { Form_Unload(); }

void frmSettingNew::Form_Load()
{
    gsbAppLog(QStringLiteral("QVR-QZ290 設定画面起動"), alcInfo);
    frmMain *main = frmMain::loaded();
    // The menu stays locked until cancel, or until a disconnect in the nmInitialize phase, unlocks
    // it.
    if (main)
        main->msbEnablePopupMenu(false);
    if (gQz().gfMonitorEntry) {
        // The registration is cancelled first; the dialog is operable once that session ended.
        sbEnableControls(false);
        // Returns before the session is over. The controls come back through the cmdDisconnect
        // answer in the nmMonitorCancel phase, or through tcpSock_Error or tcpSock_Closed.
        openSession(cmMonitor, nmMonitorCancel);
    }
    // With the network in use, taking the list from the unit is preselected; otherwise that option
    // is closed and the constructor's choice, wayNew, stands.
    if (gQz().gfNetworkUse)
        optMode[wayUnit]->setChecked(true);
    else
        optMode[wayUnit]->setEnabled(false);
    if (main)
        main->msbRestartTimer(false, kStopRestartTimer);
    centreOnDesktop(this);
    gsbWriteDebugLog(QStringLiteral("●作成モードフォームロード完了"));
}

void frmSettingNew::Form_Unload()
{
    // Both sbUnload and the destructor come here; the flag lets the work run once.
    if (mfUnloaded)
        return;
    mfUnloaded = true;
    gsbWriteDebugLog(QStringLiteral("◆作成モードフォームアンロード"));
}

void frmSettingNew::sbUnload()
{
    // Off the screen first: the menu it held unlocks only once it has gone.
    hide();
    Form_Unload();
    // Deferred deletion, because this is reached from the dialog's own click and session handlers,
    // which must still return.
    deleteLater();
}

// A close request cancels, as the cancel button does.
void frmSettingNew::reject()
{
    // During a session the cancel button is disabled, so a close request is then ignored.
    if (cmdCancel->isEnabled())
        cmdCancel->click();
}

// Locks or unlocks the whole choice. When unlocking, the checked option is noted first, then
// checked and focused again, so the operator's choice survives. wayUnit also needs the network and
// stays disabled without it.
void frmSettingNew::sbEnableControls(bool fEnabled)
{
    QRadioButton *noted = nullptr;
    if (fEnabled)
        for (QRadioButton *option : optMode)
            if (option->isChecked() && !noted)
                noted = option;
    fraMode->setEnabled(fEnabled);
    optMode[wayNew]->setEnabled(fEnabled);
    optMode[wayFile]->setEnabled(fEnabled);
    optMode[wayUnit]->setEnabled(fEnabled && gQz().gfNetworkUse);
    if (noted) {
        noted->setChecked(true);
        gsbSetFocusSafe(noted);
    }
    cmdOk->setEnabled(fEnabled);
    cmdCancel->setEnabled(fEnabled);
}

// Locks the dialog, then prepares the work tables for the chosen way. The file way goes through
// openFile, the new list opens the editor at once, and the unit way leaves the rest to
// tcpSock_ReceiveComplete.
void frmSettingNew::cmdOk_Click()
{
    sbEnableControls(false);
    int way = wayNew;
    for (int i = wayNew; i <= wayContinue; ++i)
        if (optMode[i]->isChecked()) {
            way = i;
            break;
        }
    // Cleared for every way, before any data is prepared, so the name from an earlier choice is
    // not carried over.
    gQz().gsRegDataName.clear();
    if (way == wayFile) {
        openFile();
        return;
    }
    try {
        Database work(gfnsWorkDatabasePath());
        // For the unit the tables are just emptied, since its rows come with the session;
        // otherwise a new list is started.
        if (way == wayUnit)
            qzEmptyListTables(work);
        else
            qzStartNewList(work);
    } catch (const DbError &error) {
        reportWorkFailure(error.description());
        return;
    }
    if (way == wayUnit) {
        // The list comes with the session's answers (tcpSock_ReceiveComplete).
        openSession(cmReadOnly, nmReceive);
        return;
    }
    openEditor(way);
}

// The tables stay as they were (each change is one statement or transaction): the operator
// is told and may try again or choose another way.
void frmSettingNew::reportWorkFailure(const QString &cause)
{
    gsbAppLog(kPrepareFailedText + QLatin1Char(' ') + cause, alcError);
    frmMsgBox::ShowModeless(kPrepareFailedText, mbiExclamation, mbbOk, mbdFirst);
    sbEnableControls(true);
}

// Opens a session with this dialog as its owner. It can run more than once in the dialog's life,
// first for the cancel and later for the list, so the unique connection keeps one close signal
// from calling the slot twice.
void frmSettingNew::openSession(quint8 connectMode, qint32 netMode)
{
    qz::gsbNetSessionOpen(*this, connectMode, netMode);
    // The hub tells of a unit that closed the link; the dialog must be operable again then.
    if (tcpSock)
        connect(tcpSock, &QVRTcpipSocket::Closed, this, &frmSettingNew::tcpSock_Closed, Qt::UniqueConnection);
}

// Works in two stages: the file is read and checked before the database is opened, so a wrong file
// leaves the work tables alone. Failures while taking the data over are reported as a failed
// preparation.
void frmSettingNew::openFile()
{
    const QString chosen = StdDialogs::openFile(this, QStringLiteral("ファイルを選択してください。"), QString(),
                                                QStringLiteral("QZ設定ﾃﾞｰﾀ(QZREGIST.DAT) (QZREGIST.DAT)"));
    // An empty name means the file dialog was cancelled; the controls locked by cmdOk_Click must
    // be released.
    if (chosen.isEmpty()) {
        sbEnableControls(true);
        return;
    }
    QByteArray bytes;
    try {
        bytes = qzReadChosenRegFile(chosen);
    } catch (const QvrError &error) {
        // Nothing has changed: the operator may choose another file or way.
        frmMsgBox::ShowModeless(error.number() == kInvalidFileFormat
                                    ? QStringLiteral("選択されたファイルはＱＺ設定データではありません。")
                                    : QStringLiteral("選択されたファイルを読み込めませんでした。"),
                                mbiExclamation, mbbOk, mbdFirst);
        sbEnableControls(true);
        return;
    }
    try {
        Database work(gfnsWorkDatabasePath());
        qzTakeRegFile(work, bytes);
    } catch (const DbError &error) {
        reportWorkFailure(error.description());
        return;
    } catch (const QvrError &error) {
        reportWorkFailure(error.description());
        return;
    }
    gsbReleaseFileSystem();
    openEditor(wayFile);
}

// Opens the editor and closes this dialog if that succeeds; on failure the dialog stays and is
// unlocked.
void frmSettingNew::openEditor(int way)
{
    try {
        // Transfer mode needs the network and a source other than a file. A new list without the
        // network opens in mmFile, and so does a file with it.
        if (!frmSettingQZ::open(way != wayFile && gQz().gfNetworkUse ? mmTransfer : mmFile)) {
            // Its cause has been told; the operator may try again.
            sbEnableControls(true);
            return;
        }
    } catch (const DbError &error) {
        reportWorkFailure(error.description());
        return;
    }
    sbUnload();
}

void frmSettingNew::cmdCancel_Click()
{
    // Locked first, so a second click cannot start the cancelling again.
    sbEnableControls(false);
    gsbAppLog(QStringLiteral("QVR-QZ290 設定画面キャンセル"), alcInfo);
    frmDlgConnecting::unload();
    if (qz::frmNetLog *hub = qz::frmNetLog::loaded())
        hub->Form_Unload();
    // Gone first: the re-registration waits for no shown setting screen.
    sbUnload();
    if (frmMain *main = frmMain::loaded()) {
        // With monitoring in use the timer is restarted at 100 ms and the menu is not unlocked
        // here; without it nothing else would follow, so the menu is unlocked at once.
        if (gQz().gfMonitorUse)
            main->msbRestartTimer(true, kReRegisterNow);
        else
            main->msbEnablePopupMenu(true);
    }
}

// Sorts the answers by command and by the hub's current phase, because a disconnect means
// something different at the end of each session.
void frmSettingNew::tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData)
{
    const qz::frmNetLog *hub = qz::frmNetLog::loaded();
    // Without a hub the phase falls back to nmNone, so the disconnect branches below, one of which
    // reads hub, do not match.
    const qint32 phase = hub ? hub->NetMode : nmNone;
    switch (lanCommandOf(RecvData)) {
    case LanCommand::cmdRemoteEntryRecv:
        // A list the hub could not store has been told; the session's end gives the dialog back.
        if (phase == nmInitialize || !hub || !hub->session.remoteEntriesStored())
            return;
        try {
            // tblRemoteData was filled by the hub before this handler runs.
            Database work(gfnsWorkDatabasePath());
            // Adds rows and removes none, so the target must be empty; cmdOk_Click calls
            // qzEmptyListTables before it opens this session.
            work.execute(QStringLiteral("INSERT INTO tblSettingQZ SELECT * FROM tblMonitorQZ"));
        } catch (const DbError &error) {
            reportWorkFailure(error.description());
            return;
        }
        openEditor(wayUnit);
        return;
    case LanCommand::cmdDisconnect:
        if (phase == nmInitialize) {
            sbUnload();
            if (frmMain *main = frmMain::loaded())
                main->msbEnablePopupMenu(true);
        } else if (phase == nmMonitorCancel) {
            sbEnableControls(true);
        } else if (phase == nmReceive) {
            // The session ended without the list: the unit refused it (a result above OK), or
            // a failure on the way has been told already.
            if (hub->session.lastQzSettingResult() > LanResult::resOK)
                frmMsgBox::ShowModeless(QStringLiteral("ＱＺ設定データが登録されていません。"), mbiExclamation, mbbOk,
                                        mbdFirst);
            sbEnableControls(true);
        }
        return;
    default:
        return;
    }
}

// A session starts with the controls locked, so a link error has to unlock them or the operator
// could neither retry nor cancel.
void frmSettingNew::tcpSock_Error(qint16, const QString &, qint32) { sbEnableControls(true); }

// Covers a link that is closed without a disconnect answer.
void frmSettingNew::tcpSock_Closed() { sbEnableControls(true); }
