#include "devicedata/frmFileMake.h"

#include "core/Cp932.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/frmDlgProgress.h"
#include "core/mdlDrive.h"
#include "core/mdlEject.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlFolderBrowse.h"
#include "core/mdlInput.h"
#include "core/mdlLocalSetting.h"
#include "core/mdlMsg.h"
#include "core/mdlSub.h"
#include "devicedata/FirmwareFile.h"
#include "devicedata/frmShowError.h"
#include "devicedata/mdlFileMake.h"
#include "devicedata/mdlSoundFile.h"
#include "devicedata/mdlSoundGrid.h"
#include "devicedata/mdlTargetDrive.h"
#include "platform/Database.h"
#include "platform/DriveTable.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "schedule/mdlUsage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProgressBar>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kMsgNothingToMake = 55;
constexpr int kMsgNoDrive = 58;
constexpr int kMsgMakeFailed = 59;
constexpr int kMsgMadeRemovable = 60;
constexpr int kMsgInvalidName = 62;
constexpr int kMsgRecordTimeOver = 145;
constexpr int kMsgMade = 160;
constexpr int kMsgNoSuchDrive = 162;
constexpr int kMsgKeepMediumIn = 165;

constexpr int kNameBytes = 15;
constexpr int kChimeColumns = 11;
constexpr int kMessageColumns = 10;
constexpr int kSelfMadeChimes = 15;     // chimes 16-30
constexpr int kAllChimes = 31;
constexpr int kMessages = 99;
constexpr int kRemovalDelayMs = 200;    // lets the screen vanish before the medium is let go

const QString &targetOption()
{
    static const QString item = QStringLiteral("装置用データ作成先");
    return item;
}

QString programFile(const char *name) { return gState().gsAppPath + u'/' + QLatin1String(name); }

// The file, disk and drive errors the operator is told about as a failed make.
bool isFileError(int number)
{
    switch (number) {
    case 53: case 54: case 55: case 57: case 58: case 61: case 68: case 70: case 71: case 75: case 76:
    case 31036: case 31037: return true;
    default: return false;
    }
}

template <class Widget>
Widget *named(Widget *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &text, const QString &tip)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setToolTip(tip);
    return b;
}

} // namespace

frmFileMake::frmFileMake(const FileMakeProject &project)
    : mProject(project)
{
    setObjectName(QStringLiteral("frmFileMake"));
    setWindowTitle(QStringLiteral("装置用データ作成"));

    fraSchedule = named(new QGroupBox(this), QStringLiteral("fraSchedule"));
    chkSchedule = named(new QCheckBox(QStringLiteral("スケジュール"), fraSchedule), QStringLiteral("chkSchedule"));
    chkSchedule->setChecked(true);
    imgSchedule = named(new QLabel(fraSchedule), QStringLiteral("imgSchedule"));
    lblSchedule[0] = named(new QLabel(QStringLiteral("スケジュール名"), fraSchedule), QStringLiteral("lblSchedule_0"));
    txtScheduleName = named(new QLineEdit(fraSchedule), QStringLiteral("txtScheduleName"));
    txtScheduleName->setMaxLength(kNameBytes);
    gsbBindKeyFilter(txtScheduleName, KeyFilterKind::AnsiOnly);
    auto *schedule = new QGridLayout(fraSchedule);
    schedule->addWidget(imgSchedule, 0, 0);
    schedule->addWidget(chkSchedule, 0, 1, 1, 2);
    schedule->addWidget(lblSchedule[0], 1, 1);
    schedule->addWidget(txtScheduleName, 1, 2);

    fraSaveDir = named(new QGroupBox(QStringLiteral("作成先選択"), this), QStringLiteral("fraSaveDir"));
    lblSaveDir[0] = named(new QLabel(QStringLiteral("作成先ドライブ"), fraSaveDir), QStringLiteral("lblSaveDir_0"));
    cboDrive = named(new QComboBox(fraSaveDir), QStringLiteral("cboDrive"));
    cboDrive->setToolTip(QStringLiteral("装置用データを作成する、ドライブを選択してください。"));
    cmdDriveUpdate = button(fraSaveDir, QStringLiteral("cmdDriveUpdate"), QStringLiteral("更新"),
                            QStringLiteral("ドライブ一覧を更新します。"));
    auto *drive = new QHBoxLayout(fraSaveDir);
    drive->addWidget(lblSaveDir[0]);
    drive->addWidget(cboDrive, 1);
    drive->addWidget(cmdDriveUpdate);

    fraMakeTarget = named(new QGroupBox(QStringLiteral("作成対象"), this), QStringLiteral("fraMakeTarget"));
    tabSource = named(new QTabWidget(fraMakeTarget), QStringLiteral("tabSource"));
    const std::array<QString, 2> tabTexts{QStringLiteral("チャイム"), QStringLiteral("メッセージ")};
    for (int i = 0; i < 2; ++i) {
        auto *page = new QWidget(tabSource);
        sstSource[i] = named(new SpreadGrid(page), QStringLiteral("sstSource_%1").arg(i));
        sstSource[i]->setOperationMode(SpreadGrid::OpReadOnly);
        lblSelCnt[i] = named(new QLabel(QStringLiteral("0"), page), QStringLiteral("lblSelCnt_%1").arg(i));
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(sstSource[i]);
        pageLayout->addWidget(lblSelCnt[i], 0, Qt::AlignRight);
        tabSource->addTab(page, tabTexts[i]);
    }
    auto *target = new QVBoxLayout(fraMakeTarget);
    target->addWidget(tabSource);

    cmdStart = button(this, QStringLiteral("cmdStart"), QStringLiteral("作成"), QStringLiteral("装置用データを作成します。"));
    cmdBack = button(this, QStringLiteral("cmdBack"), QStringLiteral("戻る"), QStringLiteral("メニュー画面に戻ります。"));
    cmdHelp = button(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ"), QString());
    cmdHelp->hide();   // this program has no help

    auto *left = new QVBoxLayout;
    left->addWidget(fraSchedule);
    left->addWidget(fraSaveDir);
    left->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdBack);
    auto *right = new QVBoxLayout;
    right->addWidget(fraMakeTarget, 1);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right, 1);

    connect(chkSchedule, &QCheckBox::toggled, this, &frmFileMake::chkSchedule_Click);
    connect(cmdDriveUpdate, &QPushButton::clicked, this, &frmFileMake::cmdDriveUpdate_Click);
    connect(cmdStart, &QPushButton::clicked, this, &frmFileMake::cmdStart_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmFileMake::cmdBack_Click);
    connect(txtScheduleName, &QLineEdit::textChanged, this, &frmFileMake::txtScheduleName_Change);
}

frmFileMake *frmFileMake::openFromMenu(const FileMakeProject &project)
{
    auto *form = new frmFileMake(project);
    form->Form_Load();
    showChildWindow(form);
    return form;
}

void frmFileMake::Form_Load()
{
    setEnabled(false);
    // A schedule file shows the schedule name of its header as its file name.
    const bool scheduleFile = gfnsFileName(mProject.loadedFile, true, true) == QStringLiteral("SCHEDULE.DAT");
    const QString name = (scheduleFile ? mProject.shownFileName : mProject.scheduleName).trimmed();
    if (!name.isEmpty())
        txtScheduleName->setText(name);

    if (!gfnfGetOption(targetOption(), msTargetFolder))
        gsbErrorReport(QString(), true);
    sbFillGrids();
    gsbFillDriveCombo(*cboDrive, msTargetFolder);

    setEnabled(true);
    chkSchedule_Click();
    for (int i = 0; i < 2; ++i)
        lblSelCnt[i]->setText(QString::number(gfniCountSoundRows(
            *sstSource[i], i == 0 ? SoundGridCol::ChimeDuration : SoundGridCol::MessageDuration)));
    tabSource->setCurrentIndex(0);
}

void frmFileMake::sbFillGrids()
{
    SpreadGrid &chimes = *sstSource[0];
    SpreadGrid &messages = *sstSource[1];
    chimes.setMaxCols(kChimeColumns);
    messages.setMaxCols(kMessageColumns);
    // The chime grid is filled with every chime, one row per channel, then keeps the self-made
    // ones: row r holds chime r + 15.
    chimes.setMaxRows(kAllChimes);
    messages.setMaxRows(kMessages);
    {
        Database project(programFile("QVR-PC.dat"));
        int activeRow = 1;
        int topRow = 1;
        gsbSaveSoundGrid(chimes, activeRow, topRow);
        gsbFillChimeGrid(project, &chimes, 0, 1);
        chimes.setRow(1);
        for (int i = 0; i < kSelfMadeChimes; ++i)
            chimes.setAction(SpreadGrid::ActionDeleteRow);
        chimes.setMaxRows(kSelfMadeChimes);
        gsbRestoreSoundGrid(chimes, 1, 1);
        gsbFillMessageGrid(project, &messages, 0, 1);
    }
    chimes.SetText(3, 0, QStringLiteral("装置表示"));
    messages.SetText(2, 0, QStringLiteral("装置表示"));
    chimes.setColHiddenAt(4, true);
    messages.setColHiddenAt(3, true);
    // Where each sound came from and its raw figures serve the developer only.
    const bool debug = gState().gfDebugMode;
    for (int col = 7; col <= kChimeColumns; ++col)
        chimes.setColHiddenAt(col, !debug);
    for (int col = 6; col <= kMessageColumns; ++col)
        messages.setColHiddenAt(col, !debug);
}

void frmFileMake::chkSchedule_Click()
{
    const bool on = chkSchedule->isChecked();
    txtScheduleName->setEnabled(on);
    lblSchedule[0]->setEnabled(on);
    const QStyle::StandardPixmap picture = on ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogCancelButton;
    imgSchedule->setPixmap(style()->standardIcon(picture).pixmap(16, 16));
}

void frmFileMake::cmdDriveUpdate_Click() { gsbFillDriveCombo(*cboDrive, msTargetFolder); }

void frmFileMake::txtScheduleName_Change()
{
    const QString text = txtScheduleName->text();
    if (Cp932::byteLength(text) <= kNameBytes)
        return;
    SystemBeep::beep();
    const int caret = txtScheduleName->cursorPosition();
    const QString cut = Cp932::leftBytes(text, kNameBytes);
    txtScheduleName->setText(cut);
    txtScheduleName->setCursorPosition(qMin(caret, int(cut.size())));
}

void frmFileMake::sbEnableControls(bool fEnable)
{
    if (fEnable)
        QApplication::restoreOverrideCursor();
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QWidget *control : std::initializer_list<QWidget *>{fraSaveDir, lblSaveDir[0], cboDrive, cmdDriveUpdate,
                                                             fraSchedule, chkSchedule, fraMakeTarget, cmdStart,
                                                             tabSource, sstSource[0], sstSource[1], cmdBack, cmdHelp})
        control->setEnabled(fEnable);
    if (fEnable) {
        chkSchedule_Click();
    } else {
        txtScheduleName->setEnabled(false);
        lblSchedule[0]->setEnabled(false);
    }
}

QString frmFileMake::fnsCheckScheduleName()
{
    txtScheduleName->setText(txtScheduleName->text().trimmed());
    const std::optional<QString> checked = gfnCheckScheduleName(txtScheduleName->text());
    if (!checked) {
        gfniShowMsg(kMsgInvalidName);
        return QString();
    }
    return *checked;
}

bool frmFileMake::fnfDecideTargetFolder()
{
    const QString root = gfnsDriveComboRoot(*cboDrive);
    if (cboDrive->currentIndex() < 0 || root.isEmpty()) {
        gfniShowMsg(kMsgNoDrive);
        return false;
    }
    if (cboDrive->currentData().toInt() == DriveComboKind::Removable) {
        if (gfniShowMsg(kMsgKeepMediumIn) != mbrOk)
            return false;
        if (!gfnfFolderExists(root)) {
            gfniShowMsg(kMsgNoSuchDrive);
            return false;
        }
        msTargetFolder = gfnsAddBackslash(root) + QLatin1String(kUnitFolderName);
        if (!gfnfFolderExists(msTargetFolder) && !gfnfCreateFolder(msTargetFolder))
            return false;
    } else {
        QApplication::restoreOverrideCursor();
        const auto onDrive = DriveTable::driveOf(msTargetFolder);
        const QString start = !msTargetFolder.isEmpty() && onDrive && onDrive->root == root ? msTargetFolder : root;
        const QString picked = gfnsBrowseFolder(this, start, QStringLiteral("フォルダを選択してください。"), true, true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (picked.isEmpty())
            return false;
        msTargetFolder = picked;
    }
    msTargetFolder = gfnsAddBackslash(gfnsNormalPath(msTargetFolder));
    return true;
}

bool frmFileMake::fnfShowWarningList(const DataCheckResult &check)
{
    frmDlgProgress *progress = frmDlgProgress::loaded();
    if (progress)
        progress->hide();
    SystemBeep::beep();
    gfFlagCancel = true;
    {
        frmShowError list(mainWindow());
        list.msbSetList(check, windowTitle());
        gfFlagCancel = list.mfnfGoBack();
    }
    if (gfFlagCancel) {
        frmDlgProgress::unload();
        return true;
    }
    if (progress)
        progress->show();
    return false;
}

void frmFileMake::sbMake()
{
    const bool schedule = chkSchedule->isChecked();
    const std::int16_t chimeCount = std::int16_t(lblSelCnt[0]->text().toInt());
    const std::int16_t messageCount = std::int16_t(lblSelCnt[1]->text().toInt());
    if (!schedule && chimeCount == 0 && messageCount == 0) {
        gfniShowMsg(kMsgNothingToMake);
        throw InternalCancel();
    }
    if (schedule && !txtScheduleName->text().isEmpty())
        txtScheduleName->setText(fnsCheckScheduleName());
    if (chimeCount + messageCount > 0
        && gfnlTotalRecordTime(*sstSource[0], SoundGridCol::ChimeDuration, *sstSource[1], SoundGridCol::MessageDuration,
                               false)
               > gState().glMaxRecordTime) {
        gfniShowMsg(kMsgRecordTimeOver);
        throw InternalCancel();
    }
    if (!fnfDecideTargetFolder())
        throw InternalCancel();
    const QString root = gfnsDriveComboRoot(*cboDrive);
    const bool removable = cboDrive->currentData().toInt() == DriveComboKind::Removable;

    frmDlgProgress *progress = frmDlgProgress::load();
    progress->setWindowTitle(QStringLiteral("装置用データの作成"));
    progress->pgbWorking->setValue(0);
    progress->pgbWorking->setMaximum(10 + (schedule ? 90 : 0) + 2 * (chimeCount + messageCount));
    progress->show();
    setEnabled(false);

    if (frmDlgProgress::mfnfWorking(1, QStringLiteral("ドライブのチェック中")))
        throw InternalCancel();
    gsbCompactDatabase(programFile("QVR-PC.dat"));
    TargetDriveJob job{root, msTargetFolder, schedule, chimeCount, messageCount, sstSource[0], sstSource[1]};
    gfnfCheckTargetDrive(job, this);
    if (frmDlgProgress::mfnfWorking(10, QString()))
        throw InternalCancel();

    if (schedule) {
        const QString name = txtScheduleName->text();
        if (!gfnfMakeScheduleFile(msTargetFolder, name,
                                  [this](const DataCheckResult &check) { return fnfShowWarningList(check); }))
            throw InternalCancel();
        if (name != mProject.scheduleName.trimmed())
            gState().gfEdited = true;
        mProject.scheduleName = name;
        if (mProject.setScheduleName)
            mProject.setScheduleName(name);
    }
    const QString soundText = QStringLiteral("音声データの作成中");
    for (int type : {int(sgChime), int(sgMessage)}) {
        if ((type == sgChime ? chimeCount : messageCount) == 0)
            continue;
        frmDlgProgress::mfnfWorking(frmDlgProgress::loaded() ? frmDlgProgress::loaded()->pgbWorking->value() : 0,
                                    soundText);
        SpreadGrid &grid = *sstSource[type];
        for (int row = 1; row <= grid.MaxRows(); ++row)
            gsbMakeSoundFile(type, grid, row, msTargetFolder, soundText);
    }
    frmDlgProgress::unload();

    if (!gfnfSetOption(targetOption(), msTargetFolder))
        gsbErrorReport(QString(), true);
    gfniShowMsg(removable ? kMsgMadeRemovable : kMsgMade);
    sbEnableControls(true);
    close();
    gsbReleaseFileSystem();
    QCoreApplication::processEvents();
    if (removable)
        QTimer::singleShot(kRemovalDelayMs, qApp, [root] { gfnfShowRemoveDevice(root); });
}

void frmFileMake::cmdStart_Click()
{
    sbEnableControls(false);
    try {
        sbMake();
        return;
    } catch (const InternalCancel &) {
    } catch (const QvrError &error) {
        if (isFileError(error.number()))
            gfniShowMsg(kMsgMakeFailed);
        else
            gsbErrorReport(QString(), false);
    } catch (...) {
        gsbErrorReport(QString(), false);
    }
    frmDlgProgress::unload();
    QFile::remove(programFile("Temp.dat"));
    setEnabled(true);
    sbEnableControls(true);
    gsbSetFocusSafe(txtScheduleName->isEnabled() ? static_cast<QWidget *>(txtScheduleName) : chkSchedule);
}

void frmFileMake::cmdBack_Click() { close(); }
