// The making half of the adapter list editor: the "作成" group, the making of "QZREGIST.DAT"
// onto a drive or a folder, and its transfer to the main unit.
#include "qztool/adapters/QzCaption.h"
#include "qztool/adapters/QzFrame.h"
#include "qztool/adapters/frmSettingQZ.h"

#include "core/QvrError.h"
#include "core/ScreenKit.h"
#include "core/TargetFolder.h"
#include "core/UnitBuildFolder.h"
#include "core/WaitCursor.h"
#include "core/frmDlgProgress.h"
#include "core/mdlDrive.h"
#include "core/mdlEject.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlInput.h"
#include "core/mdlMsg.h"
#include "core/mdlOption.h"
#include "link/IPAddressTextBox.h"
#include "link/LanFrame.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/SpreadGrid.h"
#include "platform/Twips.h"
#include "qztool/adapters/QzIpBox.h"
#include "qztool/adapters/mdlRegFile.h"
#include "qztool/adapters/mdlSettingNew.h"
#include "qztool/adapters/mdlSettingQZ.h"
#include "qztool/shell/QzProgramState.h"
#include "qztool/shell/QzScreenLinks.h"
#include "qztool/shell/QzSessionCodes.h"
#include "qztool/shell/frmNetLog.h"
#include "qztool/shell/mdlQzCommand.h"
#include "qztool/shell/mdlQzLog.h"
#include "qztool/shell/mdlQzSetting.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

constexpr int kMsgMakeFailed = 59;
constexpr int kMsgMadeRemovable = 60;
constexpr int kMsgMade = 160;
constexpr int kMsgTransferQuestion = 156;
constexpr int kMsgInvalidAddress = 20011;
constexpr int kMsgTransferred = 80;
constexpr int kMsgTransferCut = 81;
constexpr int kMsgTransferError = 82;
constexpr int kMsgOtherAddress = 20019;
constexpr int kRemovalDelayMs = 200; // lets the editor vanish before the medium is let go

const QString kMakeFolderOption = QStringLiteral("装置用データ作成先");

} // namespace

void frmSettingQZ::buildMaking()
{
    fraGroup[2] = named(new QzFrame(QStringLiteral("作成"), this), "fraGroup_2", Twips::toPixels(11100, 6780, 3495, 2355));
    QWidget *make = fraGroup[2];
    lblCaption[9] = qzCaption(make, QStringLiteral("lblCaption_9"), QStringLiteral("設定名"), Twips::toPixels(240, 480, 900, 180));
    txtDataName = named(new QLineEdit(make), "txtDataName", Twips::toPixels(1200, 420, 1440, 270));
    QFont gothic(QStringLiteral("ＭＳ ゴシック"));
    gothic.setPointSizeF(9);
    txtDataName->setFont(gothic);
    gsbBindKeyFilter(txtDataName, KeyFilterKind::AnsiOnly);
    gsbBindSelectAllOnFocus(txtDataName);
    optMakeMode[mmTransfer] = named(new QRadioButton(QStringLiteral("QVR-X740に転送"), make), "optMakeMode_1",
                                    Twips::toPixels(240, 1020, 1950, 300));
    optMakeMode[mmFile] = named(new QRadioButton(QStringLiteral("ファイル作成"), make), "optMakeMode_0",
                                Twips::toPixels(240, 1440, 1950, 300));
    cmdSend = named(new QPushButton(QStringLiteral("作成"), make), "cmdSend", Twips::toPixels(2220, 1020, 1095, 615));
    // Mount points are far longer than drive letters: the box takes the row up to 更新.
    cboDrive = named(new QComboBox(make), "cboDrive", Twips::toPixels(480, 1830, 2055, 300));
    cboDrive->setToolTip(QStringLiteral("装置用データを作成するドライブを選択してください。"));
    cmdDriveUpdate = named(new QPushButton(QStringLiteral("更新"), make), "cmdDriveUpdate", Twips::toPixels(2640, 1830, 675, 315));
    cmdDriveUpdate->setToolTip(QStringLiteral("ドライブ一覧を更新します。"));
}

void frmSettingQZ::optMakeMode_Click(int n)
{
    if (!optMakeMode[n]->isChecked())
        return;
    cboDrive->setEnabled(n == mmFile);
    cmdDriveUpdate->setEnabled(n == mmFile);
    cmdSend->setText(n == mmFile ? QStringLiteral("作成") : QStringLiteral("転送"));
    cmdSend->setToolTip(n == mmFile ? QStringLiteral("ＱＺ設定データを作成します。")
                                    : QStringLiteral("ＱＺ設定をQVR-X740に転送します。"));
    mfSendMode = n == mmTransfer;
}

void frmSettingQZ::cmdDriveUpdate_Click() { gsbFillDriveCombo(*cboDrive, msMakeFolder); }

void frmSettingQZ::cmdSend_Click()
{
    sbEnableControls(false);
    if (gfnfRunMake([this] { sbMake(); }, kMsgMakeFailed))
        return;
    sbMakeFailed();
}

// The clean-up after a failed or stopped making: no staging file remains, the editor is
// usable again.
void frmSettingQZ::sbMakeFailed()
{
    frmDlgProgress::unload();
    if (qz::frmNetLog *hub = qz::frmNetLog::loaded())
        hub->Form_Unload();
    mTransferFolder.reset();
    gsbReleaseFileSystem();
    tryDeleteFile(gQz().gsAppPath + QLatin1Char('/') + QzRegFileName::Staging);
    sbEnableControls(true);
    gsbSetFocusSafe(sstSetting);
}

void frmSettingQZ::sbMake()
{
    Database work(gfnsWorkDatabasePath());
    const IpOctetTexts unitBox = qzOctetsOf(txtX740Addr);
    const QzMakeCheck check = fnfCheckMake(work, unitBox, gQz().gfNetworkUse, gQz().gbUnitIp);
    if (check.refusal) {
        gfniShowMsg(check.refusal);
        if (check.refusal == kMsgInvalidAddress)
            gsbSetFocusSafe(txtX740Addr);
        throw InternalCancel();
    }
    if (check.askOtherAddress && gfniShowMsg(kMsgOtherAddress) != mbrYes)
        throw InternalCancel();

    gQz().gbRegUnitIp = qzIpBytes(unitBox);
    gQz().glRegUnitPort = txtPort->text().toInt();
    gQz().gsRegDataName = txtDataName->text().trimmed();

    const bool removable = !mfSendMode && cboDrive->currentData().toInt() == DriveComboKind::Removable;
    const MakeTarget target = decideTarget();
    msMakeFolder = target.folder;

    {
        const WaitCursor wait;
        frmDlgProgress *progress = frmDlgProgress::load();
        progress->setWindowTitle(QStringLiteral("ＱＺ設定データの作成"));
        progress->pgbWorking->setValue(0);
        progress->pgbWorking->setMaximum(check.adapters + 7);
        progress->show();
        if (frmDlgProgress::mfnfWorking(1, QStringLiteral("ドライブのチェック中")))
            throw InternalCancel();
        const QzOldRegFile old = fnfCheckDrive(target, this);

        // The writer takes the data name as typed, blank-padded; the program keeps it trimmed.
        QzRegistrationValues values = qzRegistrationValues();
        values.gsRegDataName = txtDataName->text();
        gsbMakeRegFile(work, values, gQz().gsAppPath,
                       [](int position) { return frmDlgProgress::mfnfWorking(position, QString()); });
        qzDeliverRegFile(gQz().gsAppPath, target.folder, old);
        frmDlgProgress::unload();
    }

    if (mfSendMode) {
        sbStartTransfer();
        return;
    }
    mfEdited = false;
    sbFinishFileMode(removable, target.root);
}

MakeTarget frmSettingQZ::decideTarget()
{
    if (!mfSendMode)
        return chooseMakeTarget(*cboDrive, msMakeFolder, this);
    if (gfniShowMsg(kMsgTransferQuestion) != mbrYes)
        throw InternalCancel();
    mTransferFolder = std::make_unique<UnitBuildFolder>();
    if (!mTransferFolder->isValid()) {
        gfniShowMsg(kMsgMakeFailed);
        throw InternalCancel();
    }
    return makeTargetOf(mTransferFolder->path());
}

void frmSettingQZ::sbFinishFileMode(bool removable, const QString &root)
{
    // The file is made: a folder that could not be remembered has been told, and costs the
    // clerk only the choice again next time.
    gfnfSetOption(kMakeFolderOption, msMakeFolder);
    gfniShowMsg(removable ? kMsgMadeRemovable : kMsgMade);
    hide();
    cmdBack_Click();
    gsbReleaseFileSystem();
    if (removable)
        QTimer::singleShot(kRemovalDelayMs, qApp, [root] { gfnfShowRemoveDevice(root); });
}

void frmSettingQZ::sbStartTransfer()
{
    // The editor stays disabled; the transfer goes on in the session's answers.
    qz::gsbNetSessionOpen(*this, cmReadWrite, nmSend);
    if (qz::frmNetLog *hub = qz::frmNetLog::loaded())
        hub->ActModeBack = false;
    // The hub tells of a unit that closed the link; the editor must be usable again then.
    if (tcpSock)
        connect(tcpSock, &QVRTcpipSocket::Closed, this, &frmSettingQZ::tcpSock_Closed, Qt::UniqueConnection);
}

void frmSettingQZ::tcpSock_Closed() { sbTransferEnded(); }

void frmSettingQZ::sbTransferEnded()
{
    mTransferFolder.reset();
    sbEnableControls(true);
}

void frmSettingQZ::tcpSock_ReceiveComplete(qint32, const QByteArray &RecvData)
{
    qz::frmNetLog *hub = qz::frmNetLog::loaded();
    if (!hub)
        return;
    const QString file = msMakeFolder + kRegFileName;
    switch (lanCommandOf(RecvData)) {
    case LanCommand::cmdQzSettingSendRq: {
        if (!qz::gfnfSendRegFile(file)) {
            // The session is ended politely before the editor goes.
            hub->Form_Unload();
            sbUnloadEditor();
        }
        return;
    }
    case LanCommand::cmdQzSettingSend: {
        hub->NetMode = nmNone;
        const quint8 result = quint8(RecvData.at(LanFrameLayout::HeaderSize));
        if (result == LanResult::resOK)
            mfEdited = false; // only a list the unit took counts as sent
        else
            gfniShowMsg(result == LanResult::resAbort ? kMsgTransferCut : kMsgTransferError);
        // A link the unit closed while the message was open has been told of: nothing more
        // goes to it.
        if (hub->tcpSock->State() == 7)
            hub->msbReload();
        gsbAppLog(QStringLiteral("QVR-QZ290 設定データ転送"), alcInfo);
        mTransferFolder.reset(); // the file is the unit's now
        const QzMonitorLink &monitor = gQzLinks().monitor;
        if (monitor.loaded && monitor.loaded() && monitor.msbPicBackColorInit)
            monitor.msbPicBackColorInit(true);
        return;
    }
    case LanCommand::cmdDisconnect: {
        if (hub->NetMode == nmInitialize || hub->NetMode == nmReceive)
            gfniShowMsg(kMsgTransferred);
        sbTransferEnded();
        return;
    }
    default:
        return;
    }
}

void frmSettingQZ::tcpSock_Error(qint16, const QString &, qint32) { sbTransferEnded(); }
