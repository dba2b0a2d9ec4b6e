#include "devicedata/frmFileMake.h"

#include "core/Cp932.h"
#include "core/MainWindowRef.h"
#include "core/ScreenFocus.h"
#include "core/ScreenKit.h"
#include "core/ScreenLifetime.h"
#include "core/SoundIcon.h"
#include "core/TargetFolder.h"
#include "core/TransferPictures.h"
#include "core/mdlDisplayText.h"
#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/QvrError.h"
#include "core/frmDlgProgress.h"
#include "core/mdlDrive.h"
#include "core/mdlEject.h"
#include "core/mdlErrorReport.h"
#include "core/FileHeader.h"
#include "core/mdlFile.h"
#include "core/mdlFolderBrowse.h"
#include "core/mdlInput.h"
#include "core/mdlLocalSetting.h"
#include "core/mdlMsg.h"
#include "core/mdlSub.h"
#include "devicedata/FileMakeUnitPart.h"
#include "devicedata/SoundCellDelegate.h"
#include "devicedata/SoundOptions.h"
#include "devicedata/frmShowError.h"
#include "devicedata/mdlFileMake.h"
#include "devicedata/mdlSoundAssign.h"
#include "devicedata/mdlSoundFile.h"
#include "devicedata/mdlSoundGrid.h"
#include "devicedata/mdlTargetDrive.h"
#include "platform/Database.h"
#include "platform/ListControls.h"
#include "platform/SpreadGrid.h"
#include "platform/StdDialogs.h"
#include "platform/SystemBeep.h"
#include "platform/WavePlayer.h"
#include "platform/YieldSeam.h"
#include "schedule/mdlUsage.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QProgressBar>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kMsgBulkChimes = 38;
constexpr int kMsgBulkMessages = 39;
constexpr int kMsgNoFileSelected = 43;
constexpr int kMsgNothingToMake = 55;
constexpr int kMsgMakeFailed = 59;
constexpr int kMsgMadeRemovable = 60;
constexpr int kMsgSoundFileGone = 122;
constexpr int kMsgInvalidName = 62;
constexpr int kMsgRecordTimeOver = 145;
constexpr int kMsgMade = 160;
constexpr int kMsgWriteToUnit = 156;

constexpr int kNameBytes = 15;
constexpr int kChimeColumns = 11;
constexpr int kMessageColumns = 10;
constexpr int kSelfMadeChimes = 15;     // chimes 16-30
constexpr int kFirstSelfMadeChime = 16;
constexpr int kAllChimes = 31;
constexpr int kMessages = 99;
constexpr int kRemovalDelayMs = 200;    // lets the screen vanish before the medium is let go
constexpr int kPictureSide = 16;
// The least an assignment tab or the file list keeps on a low display: a tab bar or a header
// line and three rows.
constexpr int kLeastListHeight = 110;
constexpr int kGridHeight = 188;        // each assignment grid, where the work area holds it
constexpr int kTabBeside = 24;          // the assignment tabs are as wide as a grid and this
constexpr int kGridGap = 10;            // above and below a grid on its tab
constexpr int kTargetBeside = 11;       // between the target frame and the frames left of it
constexpr int kLabelBytes = 18;         // a unit label: half-width characters only

const QString &targetOption()
{
    static const QString item = QStringLiteral("装置用データ作成先");
    return item;
}

QString programFile(const char *name) { return gState().gsAppPath + u'/' + QLatin1String(name); }

int durationColumn(int grid) { return grid == sgChime ? SoundGridCol::ChimeDuration : SoundGridCol::MessageDuration; }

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
    // The column beside the sound panel gives up width down to what its parts need at the
    // least: the name box keeps the width it is drawn with, whatever the unit's labels hold.
    txtScheduleName->setMinimumWidth(txtScheduleName->sizeHint().width());
    gsbBindKeyFilter(txtScheduleName, KeyFilterKind::AnsiOnly);
    gsbBindCaretToEndOnFocus(txtScheduleName);
    setOpeningFocus(this, txtScheduleName);
    auto *schedule = new QGridLayout(fraSchedule);
    schedule->addWidget(imgSchedule, 0, 0);
    schedule->addWidget(chkSchedule, 0, 1, 1, 2);
    schedule->addWidget(lblSchedule[0], 1, 1);
    schedule->addWidget(txtScheduleName, 1, 2);

    fraScheduleInfo = named(new QGroupBox(QStringLiteral("本体スケジュール"), this), QStringLiteral("fraScheduleInfo"));
    auto *unitSchedule = new QGridLayout(fraScheduleInfo);
    const std::array<QString, 4> infoTexts{QStringLiteral("スケジュール名"), QStringLiteral("種別"),
                                           QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), QStringLiteral("更新日時")};
    const std::array<QString, 4> infoNames{QStringLiteral("lblScheduleFile"), QStringLiteral("lblScheduleType"),
                                           QStringLiteral("lblScheduleVersion"), QStringLiteral("lblScheduleUpdate")};
    std::array<QLabel *, 4> infoValues{};
    for (int i = 0; i < 4; ++i) {
        infoValues[i] = named(new QLabel(fraScheduleInfo), infoNames[i]);
        unitSchedule->addWidget(new QLabel(infoTexts[i], fraScheduleInfo), i, 0);
        unitSchedule->addWidget(infoValues[i], i, 1);
    }
    lblScheduleFile = infoValues[0];
    lblScheduleType = infoValues[1];
    lblScheduleVersion = infoValues[2];
    lblScheduleUpdate = infoValues[3];
    lblWarning = named(new QLabel(QStringLiteral("※スケジュールを書き込んだ場合、本日スケジュールの変更、繰上げ・繰下げ、休止設定は消去されます。"),
                                  this),
                       QStringLiteral("lblWarning"));
    lblWarning->setWordWrap(true);

    // The developer's view of the sound panel, under the column beside it where that column has
    // room: the chosen file, the player's figures, the release tag and the grid copy.
    debugPanel = named(new QWidget(this), QStringLiteral("debugPanel"));
    lblFileName = named(new QLabel(debugPanel), QStringLiteral("lblFileName"));
    // A long path wraps within the column rather than widen the screen.
    lblFileName->setWordWrap(true);
    lblFileName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    lblRecTime = named(new QLabel(debugPanel), QStringLiteral("lblRecTime"));
    lblMsgPlay = named(new QLabel(debugPanel), QStringLiteral("lblMsgPlay"));
    lblMsgLength = named(new QLabel(debugPanel), QStringLiteral("lblMsgLength"));
    lblSoundDelTag = named(new QLabel(debugPanel), QStringLiteral("lblSoundDelTag"));
    cmdClipCopy = named(new QPushButton(QStringLiteral("ｸﾘｯﾌﾟｺﾋﾟｰ"), debugPanel), QStringLiteral("cmdClipCopy"));
    auto *developer = new QVBoxLayout(debugPanel);
    developer->setContentsMargins(0, 0, 0, 0);
    for (QWidget *shown : std::initializer_list<QWidget *>{lblFileName, lblRecTime, lblMsgPlay, lblMsgLength, lblSoundDelTag})
        developer->addWidget(shown);
    developer->addWidget(cmdClipCopy, 0, Qt::AlignLeft);
    chkNetLog = named(new QCheckBox(QStringLiteral("通信ログ表示"), this), QStringLiteral("chkNetLog"));

    fraSaveDir = named(new QGroupBox(QStringLiteral("作成先選択"), this), QStringLiteral("fraSaveDir"));
    lblSaveDir[0] = named(new QLabel(QStringLiteral("作成先ドライブ"), fraSaveDir), QStringLiteral("lblSaveDir_0"));
    cboDrive = named(new QComboBox(fraSaveDir), QStringLiteral("cboDrive"));
    // As wide as a usual mount point and label, whatever the drives: the screen keeps its size.
    cboDrive->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboDrive->setMinimumContentsLength(32);
    cboDrive->setToolTip(QStringLiteral("装置用データを作成する、ドライブを選択してください。"));
    cmdDriveUpdate = button(fraSaveDir, QStringLiteral("cmdDriveUpdate"), QStringLiteral("更新"),
                            QStringLiteral("ドライブ一覧を更新します。"));
    auto *drive = new QHBoxLayout(fraSaveDir);
    drive->addWidget(lblSaveDir[0]);
    drive->addWidget(cboDrive, 1);
    drive->addWidget(cmdDriveUpdate);

    fraMakeTarget = named(new QGroupBox(QStringLiteral("作成対象"), this), QStringLiteral("fraMakeTarget"));
    chkMakeSound = named(new QCheckBox(QStringLiteral("音源ファイルの割り付け"), fraMakeTarget), QStringLiteral("chkMakeSound"));
    tabSource = named(new QTabWidget(fraMakeTarget), QStringLiteral("tabSource"));
    const std::array<QString, 2> tabTexts{QStringLiteral("チャイム"), QStringLiteral("メッセージ")};
    const std::array<QString, 2> gridTips{QStringLiteral("割り付けるチャイムのチャンネル番号を選択してください。"),
                                          QStringLiteral("割り付けるメッセージのチャンネル番号を選択してください。")};
    auto *counts = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        // Each grid stands on its tab with a margin around it.
        auto *page = new QWidget(tabSource);
        sstSource[i] = named(new SpreadGrid(page), QStringLiteral("sstSource_%1").arg(i));
        sstSource[i]->setOperationMode(SpreadGrid::OpSingleSelect);
        sstSource[i]->setToolTip(gridTips[i]);
        auto *onPage = new QVBoxLayout(page);
        onPage->setContentsMargins(0, kGridGap, 0, kGridGap);
        onPage->addWidget(sstSource[i], 0, Qt::AlignHCenter);
        tabSource->addTab(page, tabTexts[i]);
        imgSource[i] = named(new QLabel(fraMakeTarget), QStringLiteral("imgSource_%1").arg(i));
        lblSelCnt[i] = named(new QLabel(fraMakeTarget), QStringLiteral("lblSelCnt_%1").arg(i));
        sbShowSelectCount(i, 0);
        counts->addWidget(imgSource[i]);
        counts->addWidget(lblSelCnt[i]);
    }
    counts->addStretch();
    lblHint = named(new QLabel(QStringLiteral("※チャンネル番号は、青色が日課パターン、黄色はリモート放送、緑色は両方で使用されているものです。"),
                               fraMakeTarget),
                    QStringLiteral("lblHint"));
    lblTotalRecTime = named(new QLabel(QStringLiteral("総録音時間　："), fraMakeTarget), QStringLiteral("lblTotalRecTime"));
    lblRemainRecTime = named(new QLabel(fraMakeTarget), QStringLiteral("lblRemainRecTime"));
    lblRemainRecTime->setToolTip(QStringLiteral("設定音声を標準音質に換算した合計録音時間の目安です。"));
    auto *total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(lblTotalRecTime);
    total->addWidget(lblRemainRecTime);
    auto *target = new QVBoxLayout(fraMakeTarget);
    target->addLayout(counts);
    target->addWidget(chkMakeSound);
    target->addWidget(tabSource, 1);
    target->addWidget(lblHint);
    target->addLayout(total);

    fraSoundRate = named(new QGroupBox(QStringLiteral("音質"), this), QStringLiteral("fraSoundRate"));
    ilsSound = named(new SoundIcon(fraSoundRate), QStringLiteral("ilsSound"));
    ilsSound->hide();
    auto *legend = new QGridLayout(fraSoundRate);
    const std::array<std::array<QString, 2>, 3> rates{{{QStringLiteral("標準"), QStringLiteral("u-Law 8ﾋﾞｯﾄ ﾓﾉﾗﾙ 22.050kHz")},
                                                       {QStringLiteral("高音質１"), QStringLiteral("PCM 16ﾋﾞｯﾄ ﾓﾉﾗﾙ 22.050kHz")},
                                                       {QStringLiteral("高音質２"), QStringLiteral("PCM 16ﾋﾞｯﾄ ﾓﾉﾗﾙ 44.100kHz")}}};
    const std::array<int, 3> rateKinds{1, 2, 4};
    for (int i = 0; i < 3; ++i) {
        auto *icon = new QLabel(fraSoundRate);
        icon->setPixmap(ilsSound->GetIcon(rateKinds[i]));
        legend->addWidget(icon, i, 0);
        legend->addWidget(new QLabel(rates[i][0], fraSoundRate), i, 1);
        legend->addWidget(new QLabel(rates[i][1], fraSoundRate), i, 2);
    }

    fraSoundFile = named(new QGroupBox(QStringLiteral("音源ファイル"), this), QStringLiteral("fraSoundFile"));
    lblPath = named(new QLabel(fraSoundFile), QStringLiteral("lblPath"));
    lblPath->setFrameStyle(QFrame::Box | QFrame::Plain);
    cmdFileSelect = button(fraSoundFile, QStringLiteral("cmdFileSelect"), QString(), QStringLiteral("音源ファイルフォルダを選択します。"));
    cmdFileSelect->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    lvwFile = named(new ListView(fraSoundFile), QStringLiteral("lvwFile"));
    lvwFile->setRootIsDecorated(false);
    lvwFile->setHeaderLabels({QStringLiteral("名前"), QStringLiteral("再生時間")});
    lvwFile->header()->setSectionsClickable(true);
    // The names take the room the playing times leave, so a long name shows whole.
    lvwFile->header()->setStretchLastSection(false);
    lvwFile->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvwFile->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    cmdSoundSet = button(fraSoundFile, QStringLiteral("cmdSoundSet"), QStringLiteral("割り付け"),
                         QStringLiteral("選択されている音源ファイルを割り付けます。"));
    cmdSoundDel = button(fraSoundFile, QStringLiteral("cmdSoundDel"), QStringLiteral("解除"),
                         QStringLiteral("音源ファイルの割り付けを解除します。"));
    cmdSoundAll = button(fraSoundFile, QStringLiteral("cmdSoundAll"), QStringLiteral("一括割付"),
                         QStringLiteral("音源ファイルを一括で割り付けます。"));
    cmdPlay = button(fraSoundFile, QStringLiteral("cmdPlay"), QStringLiteral("▶"), QStringLiteral("音源ファイルを再生します。"));
    cmdStop = button(fraSoundFile, QStringLiteral("cmdStop"), QStringLiteral("■"), QStringLiteral("音源ファイルの再生を停止します。"));
    cmdPlay->setEnabled(false);
    cmdStop->setEnabled(false);
    mmcWave = WavePlayer::create(this);
    mmcWave->setObjectName(QStringLiteral("mmcWave"));
    auto *path = new QHBoxLayout;
    path->addWidget(lblPath, 1);
    path->addWidget(cmdFileSelect);
    auto *soundButtons = new QHBoxLayout;
    soundButtons->addWidget(cmdSoundSet);
    soundButtons->addWidget(cmdSoundDel);
    soundButtons->addWidget(cmdSoundAll);
    soundButtons->addStretch();
    soundButtons->addWidget(cmdPlay);
    soundButtons->addWidget(cmdStop);
    auto *sound = new QVBoxLayout(fraSoundFile);
    sound->addLayout(path);
    sound->addWidget(lvwFile, 1);
    sound->addLayout(soundButtons);

    cmdStart = button(this, QStringLiteral("cmdStart"), QStringLiteral("作成"), QStringLiteral("装置用データを作成します。"));
    cmdBack = button(this, QStringLiteral("cmdBack"), QStringLiteral("戻る"), QStringLiteral("メニュー画面に戻ります。"));
    cmdHelp = button(this, QStringLiteral("cmdHelp"), QStringLiteral("ヘルプ"), QString());
    cmdHelp->hide();   // this program has no help

    leftColumn = new QVBoxLayout;
    leftColumn->addWidget(fraSchedule);
    leftColumn->addWidget(fraSaveDir);
    leftColumn->addWidget(fraScheduleInfo);
    leftColumn->addWidget(lblWarning);
    leftColumn->addWidget(debugPanel);
    leftColumn->addStretch();
    leftColumn->addWidget(chkNetLog);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdStart);
    buttons->addWidget(cmdBack);
    // The legend ends where the tabs end (sbFitSoundPanel keeps the margin that puts it there).
    soundRateRow = new QHBoxLayout;
    soundRateRow->addWidget(fraSoundRate);
    rightColumn = new QVBoxLayout;
    rightColumn->addWidget(fraMakeTarget, 1);
    rightColumn->addLayout(soundRateRow);
    rightColumn->addWidget(fraSoundFile, 1);
    rightColumn->addLayout(buttons);
    // The columns keep the style's spacing; the target frame stands further off the frames
    // beside it.
    const int spacing = style()->layoutSpacing(QSizePolicy::DefaultType, QSizePolicy::DefaultType, Qt::Vertical);
    leftColumn->setSpacing(spacing);
    rightColumn->setSpacing(spacing);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(kTargetBeside);
    layout->addLayout(leftColumn);
    layout->addLayout(rightColumn, 1);
    mListHeights = {kGridHeight + tabSource->sizeHint().height() - sstSource[0]->sizeHint().height(),
                    lvwFile->sizeHint().height()};
    setLayoutFormSize(this, 10665, 2550);

    connect(chkSchedule, &QCheckBox::toggled, this, &frmFileMake::chkSchedule_Click);
    connect(cmdDriveUpdate, &QPushButton::clicked, this, &frmFileMake::cmdDriveUpdate_Click);
    connectGuarded(cmdStart, &QPushButton::clicked, this, &frmFileMake::cmdStart_Click);
    connect(cmdBack, &QPushButton::clicked, this, &frmFileMake::cmdBack_Click);
    connect(txtScheduleName, &QLineEdit::textChanged, this, &frmFileMake::txtScheduleName_Change);
    connect(chkMakeSound, &QCheckBox::toggled, this, &frmFileMake::chkMakeSound_Click);
    connect(tabSource, &QTabWidget::currentChanged, this, &frmFileMake::tabSource_Click);
    connectGuarded(cmdFileSelect, &QPushButton::clicked, this, &frmFileMake::cmdFileSelect_Click);
    // The file chosen is the highlighted one, whether the mouse or the arrow keys moved there;
    // a click that takes the highlight away leaves none.
    connect(lvwFile, &QTreeWidget::itemClicked, this, [this] { lvwFile_ItemClick(selectedFile()); });
    connect(lvwFile, &QTreeWidget::itemSelectionChanged, this, [this] { lvwFile_ItemClick(selectedFile()); });
    connect(lvwFile->header(), &QHeaderView::sectionClicked, this, &frmFileMake::lvwFile_ColumnClick);
    connect(cmdSoundSet, &QPushButton::clicked, this, &frmFileMake::cmdSoundSet_Click);
    connect(cmdSoundDel, &QPushButton::clicked, this, &frmFileMake::cmdSoundDel_Click);
    connect(cmdSoundAll, &QPushButton::clicked, this, &frmFileMake::cmdSoundAll_Click);
    connect(cmdPlay, &QPushButton::clicked, this, &frmFileMake::cmdPlay_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmFileMake::cmdStop_Click);
    connect(cmdClipCopy, &QPushButton::clicked, this, &frmFileMake::cmdClipCopy_Click);
    connect(mmcWave, &WavePlayer::done, this, &frmFileMake::mmcWave_Done);
    connect(mmcWave, &WavePlayer::statusUpdate, this, &frmFileMake::mmcWave_StatusUpdate);
    for (int i = 0; i < 2; ++i) {
        connect(sstSource[i], &SpreadGrid::KeyUp, this, [this, i] { sbSelectionSync(i); });
        connect(sstSource[i], &SpreadGrid::MouseUp, this, [this, i] { sbSelectionSync(i); });
        connect(sstSource[i], &SpreadGrid::Click, this, [this, i] { sbSelectionSync(i); });
    }
}

frmFileMake *frmFileMake::openFromMenu(const FileMakeProject &project, int makeMode, const UnitPartFactory &unitPart)
{
    // A screen still open (its close held up by a session that is ending) is given back as it
    // stands: loading it again would put a second link beside the one whose session its frames
    // still reach, and free that one under them.
    if (frmFileMake *open = loaded())
        return open;
    frmFileMake *form = load(project);
    form->miMakeMode = makeMode == mkUnit && unitPart ? mkUnit : mkDrive;
    if (form->miMakeMode == mkUnit)
        form->mUnitPart = unitPart(*form);
    showChildWindow(form);
    // A load the project's database refuses (a full disk, a file another program holds) is
    // told by its cause, and the screen does not open: the menu comes back.
    bool loadedWhole = false;
    gsbRunGuarded([&] {
        form->Form_Load();
        loadedWhole = true;
    });
    if (!loadedWhole) {
        unload();
        return nullptr;
    }
    return form;
}

frmFileMake::~frmFileMake() = default;

bool frmFileMake::fnfIsSoundAssigned(int grid, int channel) const
{
    const int row = grid == sgChime ? channel - kFirstSelfMadeChime + 1 : channel;
    return chkMakeSound->isChecked() && row >= 1 && row <= sstSource[grid]->MaxRows()
           && gfndblSoundCell(*sstSource[grid], durationColumn(grid), row) > 0;
}

bool frmFileMake::fnfPlaying() const { return mmcWave->mode() == WavePlayer::ModePlaying; }

// What the two modes show differently.
void frmFileMake::sbApplyMode()
{
    const bool unit = miMakeMode == mkUnit;
    setLayoutFormSize(this, unit ? 7575 : 10665, unit ? 4530 : 2550);
    setWindowTitle(unit ? QStringLiteral("装置用データ書込") : QStringLiteral("装置用データ作成"));
    fraMakeTarget->setTitle(unit ? QStringLiteral("書込対象") : QStringLiteral("作成対象"));
    cmdStart->setText(unit ? QStringLiteral("書込") : QStringLiteral("作成"));
    cmdStart->setToolTip(unit ? QStringLiteral("装置用データを本体に書き込みます。") : QStringLiteral("装置用データを作成します。"));
    lblWarning->setVisible(unit);
    fraScheduleInfo->setVisible(unit);
    fraSaveDir->setVisible(!unit);
    chkNetLog->setVisible(false);   // the session shows it in debug mode
    const QString shown = unit ? QStringLiteral("本体表示") : QStringLiteral("装置表示");
    sstSource[0]->SetText(3, 0, shown);
    sstSource[1]->SetText(2, 0, shown);
    sstSource[0]->setColHiddenAt(4, !unit);
    sstSource[1]->setColHiddenAt(3, !unit);
    sbFitGridWidths(0);
}

// The grids show the operator's columns whole, the developer's scroll into view. On a narrow
// display the file names give up `narrower` pixels of their room, the header staying whole.
// Returns the pixels given up.
int frmFileMake::sbFitGridWidths(int narrower)
{
    SpreadGrid &chimes = *sstSource[0];
    const int least = chimes.horizontalHeader()->sectionSizeHint(SoundGridCol::ChimeFileName - 1);
    const int given = std::clamp(narrower, 0, std::max(0, mFileNameWidth - least));
    chimes.setColWidth(SoundGridCol::ChimeFileName, mFileNameWidth - given);
    sstSource[1]->setColWidth(SoundGridCol::MessageFileName, mFileNameWidth - given);
    const int width = std::max(gridColumnsWidth(chimes, SoundGridCol::ChimeFileName + 1),
                               gridColumnsWidth(*sstSource[1], SoundGridCol::MessageFileName + 1));
    for (SpreadGrid *grid : sstSource)
        grid->setFixedWidth(width);
    tabSource->setFixedWidth(width + kTabBeside);
    return given;
}

void frmFileMake::Form_Load()
{
    setEnabled(false);
    // A schedule file offers the name its header holds, an empty one too: the menu's label
    // shows the file name in place of an empty one, which is no schedule name.
    const QString name = (isScheduleFile(mProject.loadedFile) ? mProject.headerScheduleName : mProject.scheduleName).trimmed();
    if (!name.isEmpty())
        txtScheduleName->setText(name);

    sbShapeGrids();
    sbApplyMode();
    if (miMakeMode == mkDrive) {
        // The master database told why it could not be read: the screen does not open.
        if (!gfnfGetOption(targetOption(), msTargetFolder))
            throw InternalCancel();
        Database project(programFile("QVR-PC.dat"));
        sbFillSoundNames(project);
        gsbFillDriveCombo(*cboDrive, msTargetFolder);
    }

    sbSetSoundFolder(gState().gsSoundFolder);
    // The panel starts hidden, and with it every channel unassigned.
    // Centred with the panel shown, so it still fits when the operator opens it.
    chkMakeSound->setChecked(true);
    layout()->activate();
    centreScreen(this);
    chkMakeSound->setChecked(false);

    setEnabled(true);
    chkSchedule_Click();
    tabSource->setCurrentIndex(0);
    tabSource_Click();

    if (mUnitPart) {
        sbEnableControls(false, false);
        mUnitPart->openSession();
    }
    sbPointerToDefault();
}

// The screen ends its load with the normal pointer, and every way out.
void frmFileMake::sbPointerToDefault() { mBusy.reset(); }

// Row r of the chime grid holds self-made chime r + 15, row r of the message grid message r.
void frmFileMake::sbShapeGrids()
{
    SpreadGrid &chimes = *sstSource[0];
    SpreadGrid &messages = *sstSource[1];
    chimes.setMaxCols(kChimeColumns);
    messages.setMaxCols(kMessageColumns);
    chimes.setMaxRows(kSelfMadeChimes);
    messages.setMaxRows(kMessages);
    // The message grid has no repeat count: its columns are the chime grid's without the second.
    const std::array<QString, kChimeColumns> headers{
        QStringLiteral("ch"),        QStringLiteral("回数"),       QStringLiteral("装置表示"),     QStringLiteral("録音状態"),
        QStringLiteral("ファイル名"), QStringLiteral("再生時間"),   QStringLiteral("ファイルパス"), QStringLiteral("再生時間(秒)"),
        QStringLiteral("音質"),      QStringLiteral("本体録音時間"), QStringLiteral("本体音質")};
    for (int col = 1; col <= kChimeColumns; ++col) {
        chimes.SetText(col, 0, headers[col - 1]);
        if (col != 2)
            messages.SetText(col < 2 ? col : col - 1, 0, headers[col - 1]);
    }
    // Column 1 names each row's channel, whether or not the project or the unit holds it.
    for (int row = 1; row <= kSelfMadeChimes; ++row)
        chimes.SetText(1, row, QString::number(row + kChimeRowOffset));
    for (int row = 1; row <= kMessages; ++row)
        messages.SetText(1, row, QString::number(row));
    // Each column as wide as its header and its widest value: a channel, a repeat count, a unit
    // label, the unit's sound and the file assigned beside their kind icons (as much of a file
    // name as a cell draws), and a playing time. A file name of n bytes takes the room of n / 2
    // full-width characters.
    const auto bytesWide = [](int bytes) { return QString(bytes / 2, u'字'); };
    const QString time = QStringLiteral("99:59");
    const int icon = SoundCellDelegate::kTextIndent;
    fitGridColumn(chimes, 1, QStringLiteral("99"));
    fitGridColumn(chimes, 2, QStringLiteral("9"));
    fitLabelColumn(chimes, 3, kLabelBytes);
    fitGridColumn(chimes, 4, time, icon);
    fitGridColumn(chimes, 5, bytesWide(SoundCellDelegate::kTextBytes), icon);
    mFileNameWidth = chimes.ColWidth(5);
    fitGridColumn(chimes, 6, time);
    // The message names take the room the repeat count takes in the chime grid, so both grids
    // span alike and neither shows an empty strip beside its last column.
    messages.setColWidth(1, chimes.ColWidth(1));
    messages.setColWidth(2, chimes.ColWidth(2) + chimes.ColWidth(3));
    for (int col = 3; col <= kMessageColumns; ++col)
        messages.setColWidth(col, chimes.ColWidth(col + 1));
    gsbDrawSoundCell(chimes, *ilsSound, SoundGridCol::ChimeFileName, SoundGridCol::ChimeDuration + 1);
    gsbDrawSoundCell(messages, *ilsSound, SoundGridCol::MessageFileName, SoundGridCol::MessageDuration + 1);
    // Where each sound came from and its raw figures serve the developer only.
    const bool debug = gState().gfDebugMode;
    for (int col = 7; col <= kChimeColumns; ++col)
        chimes.setColHiddenAt(col, !debug);
    for (int col = 6; col <= kMessageColumns; ++col)
        messages.setColHiddenAt(col, !debug);
}

void frmFileMake::sbFillSoundNames(Database &schedule)
{
    SpreadGrid &chimes = *sstSource[0];
    SpreadGrid &messages = *sstSource[1];
    // The chime grid is filled with every chime, one row per channel, for the while 15 rows
    // stand above the self-made ones; the assignments move down with them and back.
    int activeRow = 1;
    int topRow = 1;
    gsbSaveSoundGrid(chimes, activeRow, topRow);
    chimes.setMaxRows(kAllChimes);
    chimes.setRow(1);
    for (int i = 0; i < kSelfMadeChimes; ++i)
        chimes.setAction(SpreadGrid::ActionInsertRow);
    {
        // The grid takes its shape back however the fill ends: a database that fails midway
        // leaves the self-made chimes on their rows and the grid drawn, not 15 rows down.
        const auto shapeBack = qScopeGuard([&] {
            chimes.setRow(1);
            for (int i = 0; i < kSelfMadeChimes; ++i)
                chimes.setAction(SpreadGrid::ActionDeleteRow);
            chimes.setMaxRows(kSelfMadeChimes);
            gsbRestoreSoundGrid(chimes, qBound(1, activeRow, kSelfMadeChimes), qBound(1, topRow, kSelfMadeChimes));
        });
        gsbFillChimeGrid(schedule, &chimes, 0, 1);
    }
    gsbFillMessageGrid(schedule, &messages, 0, 1);
}

void frmFileMake::chkSchedule_Click()
{
    const bool on = chkSchedule->isChecked();
    txtScheduleName->setEnabled(on);
    lblSchedule[0]->setEnabled(on);
    showTransferPicture(imgSchedule, TransferPicture::Schedule, on, kPictureSide);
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

// fPlaying locks everything but the stop button, which the operator needs to end a playback.
void frmFileMake::sbEnableControls(bool fEnable, bool fPlaying)
{
    // The busy pointer is set once however often the screen is locked.
    if (fEnable)
        mBusy.reset();
    else if (!mBusy)
        mBusy.emplace(Qt::BusyCursor);
    for (QWidget *control : std::initializer_list<QWidget *>{
             fraSaveDir, lblSaveDir[0], cboDrive, cmdDriveUpdate, fraSchedule, chkSchedule, fraMakeTarget, cmdStart,
             chkMakeSound, tabSource, sstSource[0], sstSource[1], lblHint, lblTotalRecTime, lblRemainRecTime})
        control->setEnabled(fEnable);
    fraSoundFile->setEnabled(fPlaying || fEnable);
    cmdStop->setEnabled(fPlaying || fEnable);
    if (fPlaying)
        gsbSetFocusSafe(cmdStop);
    for (QWidget *control : std::initializer_list<QWidget *>{lblPath, cmdFileSelect, lvwFile, cmdSoundAll,
                                                             fraSoundRate, cmdClipCopy, cmdBack, cmdHelp})
        control->setEnabled(fEnable);
    cmdPlay->setEnabled(fEnable && mfSoundSetTag);
    cmdSoundSet->setEnabled(fEnable && mfSoundSetTag);
    cmdSoundDel->setEnabled(fEnable && mfSoundDelTag);
    if (mUnitPart)
        mUnitPart->enableControls(fEnable, fPlaying);
    if (fEnable) {
        chkSchedule_Click();
        // The grid of the hidden tab stays off until its tab is shown.
        sstSource[1 - tabSource->currentIndex()]->setEnabled(false);
        cmdSoundAll->setEnabled(lvwFile->topLevelItemCount() > 0);
    } else {
        txtScheduleName->setEnabled(false);
        lblSchedule[0]->setEnabled(false);
    }
}

void frmFileMake::sbSetSoundButtons(bool fSet, bool fDel)
{
    mfSoundSetTag = fSet;
    mfSoundDelTag = fDel;
    cmdSoundSet->setEnabled(fSet);
    cmdPlay->setEnabled(fSet);
    cmdSoundDel->setEnabled(fDel);
    lblSoundDelTag->setText(fDel ? QStringLiteral("True") : QStringLiteral("False"));
}

void frmFileMake::chkMakeSound_Click()
{
    const bool on = chkMakeSound->isChecked();
    for (QWidget *panel : std::initializer_list<QWidget *>{fraSoundFile, fraSoundRate, lblTotalRecTime, lblRemainRecTime,
                                                           tabSource, lblHint})
        panel->setVisible(on);
    // The developer's controls belong to the panel, shown with it in debug mode only.
    debugPanel->setVisible(on && gState().gfDebugMode);
    if (on) {
        sbFitSoundPanel();
        sbUpdateSelectCount(sgChime);
        sbUpdateSelectCount(sgMessage);
    } else {
        sbShowSelectCount(sgChime, 0);
        sbShowSelectCount(sgMessage, 0);
        refitLayoutForm(this);
    }
}

// The sound panel opens the screen to the height its lists want, not the least they take, with
// the sound-quality and sound-file frames under the tabs. Where the work area is lower, those
// two frames move to the left column, under the frames there, so that the tabs keep their
// height; where it is lower still, the lists give up height, each down to a few rows. The hint
// wraps where the area is narrower. The write, back and WAV buttons stay in view without
// scrolling.
void frmFileMake::sbFitSoundPanel()
{
    const std::array<QWidget *, 2> lists{tabSource, lvwFile};
    for (size_t i = 0; i < lists.size(); ++i)
        lists[i]->setMinimumHeight(mListHeights[i]);
    sbPlaceSoundFrames(false);
    const QSize room = screenRoom(this);
    if (room.isValid()) {
        sbFitWidth(room);
        if (refitLayoutForm(this).height() > room.height()) {
            // Frames side by side that the area cannot hold across, or a left column too tall
            // for it even with the file list at its least, stay one above the other.
            sbPlaceSoundFrames(true);
            if (sbFitWidth(room) > room.width() || !sbGiveUpListHeights(room.height())) {
                sbPlaceSoundFrames(false);
                sbFitWidth(room);
            }
        }
        sbGiveUpListHeights(room.height());
    }
    refitLayoutForm(this);
    // Under the tabs, the legend's right edge on the tabs' right edge, wherever the target
    // frame ends.
    if (mfSoundFramesLeft) {
        soundRateRow->setContentsMargins(0, 0, 0, 0);
    } else {
        const int tabsRight = tabSource->mapTo(this, QPoint(tabSource->width(), 0)).x();
        soundRateRow->setContentsMargins(0, 0, fraMakeTarget->geometry().right() + 1 - tabsRight, 0);
    }
    refitLayoutForm(this);
    keepScreenInside(this);
}

// The sound-quality and sound-file frames under the tabs, or in the left column below the
// schedule frames.
void frmFileMake::sbPlaceSoundFrames(bool left)
{
    mfSoundFramesLeft = left;
    for (QVBoxLayout *column : {leftColumn, rightColumn}) {
        column->removeItem(soundRateRow);
        column->removeWidget(fraSoundFile);
    }
    soundRateRow->setParent(nullptr);   // a layout takes in only one without a holder
    QVBoxLayout *column = left ? leftColumn : rightColumn;
    const int at = left ? leftColumn->indexOf(debugPanel) : rightColumn->indexOf(fraMakeTarget) + 1;
    column->insertLayout(at, soundRateRow);
    column->insertWidget(at + 1, fraSoundFile, 1);
    // Tab reads the frames where they stand: the sound files' controls after the drive's, or
    // after the tabs.
    const auto stopsIn = [this](const QWidget *frame) {
        QList<QWidget *> stops;
        for (QWidget *w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
            if (frame->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus)
                stops << w;
        return stops;
    };
    QWidget *previous = stopsIn(left ? fraSaveDir : fraMakeTarget).constLast();
    for (QWidget *stop : stopsIn(fraSoundFile)) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

// A narrower area wraps the hint, then takes what it still lacks from the file names. Returns
// the screen's width.
int frmFileMake::sbFitWidth(const QSize &room)
{
    lblHint->setWordWrap(false);
    sbFitGridWidths(0);
    if (refitLayoutForm(this).width() > room.width())
        lblHint->setWordWrap(true);
    sbFitGridWidths(refitLayoutForm(this).width() - room.width());
    return refitLayoutForm(this).width();
}

// The lists give up the height the screen takes beyond `room`. Lists in one column give up
// alike, each as far as it can, the other taking on what it cannot; lists side by side each
// give up what their own column takes beyond it. False when that is not enough.
bool frmFileMake::sbGiveUpListHeights(int room)
{
    const std::array<QWidget *, 2> lists{tabSource, lvwFile};
    for (size_t i = 0; i < lists.size(); ++i)
        lists[i]->setMinimumHeight(mListHeights[i]);
    const QMargins edge = layout()->contentsMargins();
    // A column's height beyond the room, the warning wrapped to the column's width.
    const auto over = [&](const QLayout *column) {
        const int least = column->hasHeightForWidth() ? column->minimumHeightForWidth(column->geometry().width())
                                                      : column->minimumSize().height();
        return std::max(0, least + edge.top() + edge.bottom() - room);
    };
    std::array<int, 2> spare{};
    for (size_t i = 0; i < lists.size(); ++i)
        spare[i] = std::max(0, mListHeights[i] - kLeastListHeight);
    std::array<int, 2> given{};
    bool fits = true;
    if (mfSoundFramesLeft) {
        const std::array<int, 2> wanted{over(rightColumn), over(leftColumn)};
        for (size_t i = 0; i < lists.size(); ++i) {
            given[i] = std::min(spare[i], wanted[i]);
            fits = fits && given[i] == wanted[i];
        }
    } else {
        const int total = std::max(0, refitLayoutForm(this).height() - room);
        given[0] = std::min(spare[0], (total + 1) / 2);
        given[1] = std::min(spare[1], total - given[0]);
        given[0] = std::min(spare[0], total - given[1]);
        fits = given[0] + given[1] == total;
    }
    for (size_t i = 0; i < lists.size(); ++i)
        lists[i]->setMinimumHeight(mListHeights[i] - given[i]);
    return fits;
}

// A count is shown with its picture; both are lit only while something is assigned.
void frmFileMake::sbShowSelectCount(int grid, int count)
{
    lblSelCnt[grid]->setText(QString::number(count));
    showCountPicture(imgSource[grid], lblSelCnt[grid], grid == sgChime ? TransferPicture::Chimes : TransferPicture::Messages,
                     kPictureSide);
}

void frmFileMake::sbUpdateSelectCount(int grid)
{
    sbShowSelectCount(grid, gfniCountSoundRows(*sstSource[grid], durationColumn(grid)));
    const std::int64_t total = gfnlTotalRecordTime(*sstSource[0], SoundGridCol::ChimeDuration, *sstSource[1],
                                                   SoundGridCol::MessageDuration, false);
    lblRemainRecTime->setText(gfnsMsecToText(std::int32_t(qMin<std::int64_t>(total, INT32_MAX)), false));
    QPalette palette = lblRemainRecTime->palette();
    palette.setColor(QPalette::WindowText, total > gState().glMaxRecordTime ? QColor(Qt::red)
                                                                           : this->palette().color(QPalette::ButtonText));
    lblRemainRecTime->setPalette(palette);
}

void frmFileMake::tabSource_Click()
{
    const int shown = tabSource->currentIndex();
    const int other = 1 - shown;
    mlTopRow[other] = sstSource[other]->TopRow();
    sstSource[other]->setEnabled(false);
    sstSource[shown]->setEnabled(true);
    sstSource[shown]->setTopRow(mlTopRow[shown]);
    sbSelectionSync(shown);
    gsbSetFocusSafe(sstSource[shown]);
}

void frmFileMake::sbSelectionSync(int grid)
{
    const SpreadGrid &source = *sstSource[grid];
    const int row = source.ActiveRow();
    const int col = gfniSoundFileColumn(grid);
    const QString name = source.GetText(col, row);
    const QString folder = source.GetText(col + 2, row);
    sbSetSoundButtons(mfSoundSetTag, !name.isEmpty() && !folder.isEmpty());
    if (!mfSoundDelTag)
        return;
    const QString path = gfnsAddBackslash(gfnsNormalPath(folder)) + name;
    if (!gfnfFileExists(path))
        return;
    const QString parent = gfnsParentFolder(path, false);
    if (gfnfFolderExists(parent) && gfnsAddBackslash(parent) != gfnsAddBackslash(gfnsNormalPath(lblPath->text())))
        sbSetSoundFolder(parent);
    for (int i = 0; i < lvwFile->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvwFile->topLevelItem(i);
        if (item->text(0).compare(name, Qt::CaseInsensitive) == 0) {
            lvwFile->setCurrentItem(item);
            lvwFile->scrollToItem(item);
            lvwFile_ItemClick(item);
            return;
        }
    }
}

void frmFileMake::cmdFileSelect_Click()
{
    const QString start = lblPath->text();
    sbSetSoundFolder(gfnsBrowseFolder(this, start, QStringLiteral("フォルダを選択してください。"), false, false));
}

// Lists the folder and makes it the program's WAV folder, stored for the next start. A folder
// that cannot be listed leaves the one listed before, quietly; one that cannot be stored is
// told, and stays listed.
void frmFileMake::sbSetSoundFolder(const QString &folder)
{
    lblPath->setToolTip(folder);
    if (folder.isEmpty())
        return;
    const QString normal = gfnsNormalPath(folder);
    if (gfnfFolderExists(normal)) {
        gState().gsSoundFolder = normal;
        try {
            gsbStoreSoundFolder(normal);
        } catch (const QvrError &e) {
            StdDialogs::messageBox(e.description(), mbiCritical, mbbOk);
        } catch (const DbError &e) {
            // The storage's faults (a refused write, a lock, a failing disk, a damaged file) are
            // told by their cause and the file; the database's own words say neither.
            if (!tellStorageTrouble(std::current_exception()))
                StdDialogs::messageBox(e.description(), mbiCritical, mbbOk);
        }
    }
    lblPath->setText(gState().gsSoundFolder);
    lblPath->setToolTip(gState().gsSoundFolder);
    sbRefreshFileList();
}

void frmFileMake::sbRefreshFileList()
{
    const WaitCursor wait;
    lvwFile->clear();
    lblFileName->clear();
    lblRecTime->clear();
    const bool debug = gState().gfDebugMode;
    for (const WaveListEntry &entry : gfnListWaveFiles(lblPath->text())) {
        auto *item = new QTreeWidgetItem(lvwFile, {entry.name, gfnsMsecToText(entry.ms, debug)});
        item->setIcon(0, ilsSound->GetIcon(entry.kind));
        item->setToolTip(0, entry.name);
        item->setData(0, Qt::UserRole, entry.ms);
        item->setData(1, Qt::UserRole, entry.kind);
    }
    sbSetSoundButtons(false, mfSoundDelTag);
    cmdStop->setEnabled(false);
    cmdSoundAll->setEnabled(lvwFile->topLevelItemCount() > 0);
    lvwFile->setCurrentItem(nullptr);
}

// With no file highlighted there is nothing to play or assign.
void frmFileMake::lvwFile_ItemClick(QTreeWidgetItem *item)
{
    sbSetSoundButtons(item != nullptr, mfSoundDelTag);
    cmdStop->setEnabled(item != nullptr);
    lblFileName->setText(item ? filePath(item) : QString());
    lblRecTime->setText(item ? item->data(0, Qt::UserRole).toString() : QString());
}

void frmFileMake::lvwFile_ColumnClick(int column) { mFileSort.columnClick(*lvwFile, column); }

void frmFileMake::cmdSoundSet_Click()
{
    const int grid = tabSource->currentIndex();
    SpreadGrid &target = *sstSource[grid];
    const int row = target.ActiveRow();
    const QTreeWidgetItem *item = selectedFile();
    if (row < 1 || !item)
        return;
    const WaitCursor wait;
    gsbAssignSoundRow(target, grid, row, gState().gsSoundFolder, gfnsFileName(filePath(item), true, true));
    if (row < target.MaxRows()) {
        target.setRow(row + 1);
        target.setCol(1);
        target.setAction(SpreadGrid::ActionActiveCell);
    }
    sbSelectionSync(grid);
    sbUpdateSelectCount(grid);
}

void frmFileMake::cmdSoundDel_Click()
{
    const int grid = tabSource->currentIndex();
    const int row = sstSource[grid]->ActiveRow();
    if (row < 1)
        return;
    gsbReleaseSoundRow(*sstSource[grid], grid, row);
    sbUpdateSelectCount(grid);
}

void frmFileMake::cmdSoundAll_Click()
{
    const int grid = tabSource->currentIndex();
    if (gfniShowMsg(grid == sgChime ? kMsgBulkChimes : kMsgBulkMessages) != mbrYes)
        return;
    const WaitCursor wait;
    gfniAssignByChannelNames(*sstSource[grid], grid, gState().gsSoundFolder);
    sbUpdateSelectCount(grid);
    sbSelectionSync(grid);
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

MakeTarget frmFileMake::decideTarget()
{
    if (miMakeMode == mkDrive)
        return chooseMakeTarget(*cboDrive, msTargetFolder, this);
    if (gfniShowMsg(kMsgWriteToUnit) != mbrYes)
        throw InternalCancel();
    stopIfUnloaded(); // in LAN mode the unit may end the link meanwhile
    const QString folder = mUnitPart->makeBuildFolder();
    stopIfUnloaded();
    if (folder.isEmpty())
        throw InternalCancel();
    return makeTargetOf(folder);
}

bool frmFileMake::fnfShowWarningList(const DataCheckResult &check)
{
    // The list is a wait: the link's frames may unload the dialog meanwhile.
    const QPointer<frmDlgProgress> progress = frmDlgProgress::loaded();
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
    const bool unit = miMakeMode == mkUnit;
    const MakeTarget target = decideTarget();
    msTargetFolder = target.folder;
    const bool removable = !unit && cboDrive->currentData().toInt() == DriveComboKind::Removable;

    frmDlgProgress *progress = frmDlgProgress::load();
    progress->setWindowTitle(QStringLiteral("装置用データの作成"));
    progress->pgbWorking->setValue(0);
    progress->pgbWorking->setMaximum(10 + (schedule ? 90 : 0) + 2 * (chimeCount + messageCount));
    progress->show();
    setEnabled(false);

    if (frmDlgProgress::mfnfWorking(1, QStringLiteral("ドライブのチェック中")))
        throw InternalCancel();
    gsbCompactDatabase(programFile("QVR-PC.dat"));
    // A damaged project is refused before anything on the medium changes.
    if (schedule)
        verifyProjectDatabase(programFile("QVR-PC.dat"));
    // Assignments count only while the sound panel is shown.
    const bool sounds = chkMakeSound->isChecked();
    const TargetDriveJob job{target, schedule, chimeCount, messageCount, sounds ? sstSource[0] : nullptr,
                             sounds ? sstSource[1] : nullptr, unit};
    const QStringList oldFiles = gfnfCheckTargetDrive(job, this);
    stopIfUnloaded();
    if (frmDlgProgress::mfnfWorking(10, QString()))
        throw InternalCancel();

    if (schedule) {
        const QString name = txtScheduleName->text();
        // A write into the unit also checks the sounds the unit would lack.
        UnitSoundState unitSounds{[this](int grid, int channel) { return fnfIsSoundAssigned(grid, channel); },
                                  [this](int id) { return mUnitPart->unitSoundLength(id); }};
        if (!gfnfMakeScheduleFile(target.folder, name,
                                  [this](const DataCheckResult &check) { return fnfShowWarningList(check); }, oldFiles,
                                  unit ? &unitSounds : nullptr))
            throw InternalCancel();
        stopIfUnloaded();
        if (name != mProject.scheduleName.trimmed())
            gState().gfEdited = true;
        mProject.scheduleName = name;
        if (mProject.setScheduleName)
            mProject.setScheduleName(name);
        if (mProject.scheduleFileMade)
            mProject.scheduleFileMade(gfnsScheduleFilePath(target.folder));
    } else {
        gsbLetOldFilesGo(oldFiles); // as the first sound file is written
    }
    const QString soundText = QStringLiteral("音声データの作成中");
    for (int type : {int(sgChime), int(sgMessage)}) {
        if ((type == sgChime ? chimeCount : messageCount) == 0)
            continue;
        frmDlgProgress::mfnfWorking(frmDlgProgress::loaded() ? frmDlgProgress::loaded()->pgbWorking->value() : 0,
                                    soundText);
        SpreadGrid &grid = *sstSource[type];
        for (int row = 1; row <= grid.MaxRows(); ++row)
            gsbMakeSoundFile(type, grid, row, target.folder, soundText);
    }
    frmDlgProgress::unload();

    if (unit) {
        if (!mUnitPart->startWrite())
            throw InternalCancel();
        return;
    }
    // A folder the master database cannot store (a full disk, a file another program holds) is
    // told by the store; the files are made all the same, and the make ends as made.
    gfnfSetOption(targetOption(), msTargetFolder);
    gfniShowMsg(removable ? kMsgMadeRemovable : kMsgMade);
    sbEnableControls(true, false);
    close();
    gsbReleaseFileSystem();
    gsbProcessEvents();
    if (removable)
        QTimer::singleShot(kRemovalDelayMs, qApp, [root = target.root] { gfnfShowRemoveDevice(root); });
}

void frmFileMake::cmdStart_Click()
{
    sbEnableControls(false, false);
    // The schedule image's scratch file goes however the make ends: also when the session's end
    // unloads the screen under the make, which leaves this handler at once. A make that ran
    // through has removed it already.
    const auto dropScratch = qScopeGuard([] { tryDeleteFile(programFile("Temp.dat")); });
    if (gfnfRunMake([this] { sbMake(); }, kMsgMakeFailed))
        return;
    frmDlgProgress::unload();
    if (mUnitPart)
        mUnitPart->dropBuildFolder();
    // Without its link the unit-write screen stays locked until the session closes it.
    if (mUnitPart && !mUnitPart->linkUp())
        return;
    setEnabled(true);
    sbEnableControls(true, false);
    gsbSetFocusSafe(txtScheduleName->isEnabled() ? static_cast<QWidget *>(txtScheduleName) : chkSchedule);
}

void frmFileMake::cmdBack_Click() { close(); }

QTreeWidgetItem *frmFileMake::selectedFile() const { return lvwFile->selectedItems().value(0); }

QString frmFileMake::filePath(const QTreeWidgetItem *item) const
{
    return gfnsAddBackslash(gfnsNormalPath(lblPath->text())) + item->text(0);
}

void frmFileMake::cmdPlay_Click()
{
    QTreeWidgetItem *item = selectedFile();
    if (lvwFile->topLevelItemCount() == 0 || !item) {
        gfniShowMsg(kMsgNoFileSelected);
        return;
    }
    const QString file = filePath(item);
    if (!gfnfFileExists(file)) {
        gfniShowMsg(kMsgSoundFileGone);
        return;
    }
    sbEnableControls(false, true);
    if (!mmcWave->open(file) || !mmcWave->play()) {
        sbReportPlayerFailure();
        return;
    }
    lblMsgLength->setText(gfnsMsecToText(std::int32_t(mmcWave->length()), true));
}

void frmFileMake::cmdStop_Click() { sbClosePlayer(); }

// The shown grid's cells, every row and column, onto the clipboard: cells apart by tabs, rows
// by line breaks.
void frmFileMake::cmdClipCopy_Click()
{
    const SpreadGrid &grid = *sstSource[tabSource->currentIndex()];
    QStringList rows;
    for (int row = 1; row <= grid.MaxRows(); ++row) {
        QStringList cells;
        for (int col = 1; col <= grid.MaxCols(); ++col)
            cells << grid.GetText(col, row);
        rows << cells.join(u'\t');
    }
    QGuiApplication::clipboard()->setText(rows.join(u'\n'));
}

// A screen closed while a file plays silences it; closed locked (a make or a session ended
// it), it leaves no busy pointer over the menu.
void frmFileMake::closeEvent(QCloseEvent *event)
{
    if (mmcWave->mode() != WavePlayer::ModeNotOpen)
        sbClosePlayer();
    frmDlgProgress::unload();
    if (mUnitPart)
        mUnitPart->closeSession();
    sbPointerToDefault();
    QWidget::closeEvent(event);
}

// Gives the screen back after a playback, whether it ended, was stopped or never started.
void frmFileMake::sbClosePlayer()
{
    mmcWave->stop();
    mmcWave->close();
    sbEnableControls(true, false);
}

void frmFileMake::mmcWave_Done()
{
    if (mmcWave->mode() == WavePlayer::ModePlaying && mmcWave->position() < mmcWave->length())
        return;
    sbReportPlayerFailure();
}

// Closes the player and, when it failed, tells the operator why in the standard message box.
void frmFileMake::sbReportPlayerFailure()
{
    const QString why = mmcWave->errorText();
    sbClosePlayer();
    showWaveFailure(why);
}

void frmFileMake::mmcWave_StatusUpdate()
{
    const qint64 position = mmcWave->position();
    lblMsgPlay->setText(gfnsMsecToText(std::int32_t(position), true));
    if (mmcWave->mode() != WavePlayer::ModeNotOpen && position >= mmcWave->length())
        cmdStop->click();
}
