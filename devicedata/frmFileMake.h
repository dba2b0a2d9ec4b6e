#pragma once
// The device-data screen "装置用データ作成": makes the schedule file "SCHEDULE.DAT" of the open
// project and the sound files of the assigned chimes and messages, in "QVR-X740" at the root of
// a removable drive or in a folder the operator picks on another drive. Opened from the main
// menu as a child window of the main window; the menu returns when it closes.

#include "core/SingleInstance.h"
#include "devicedata/ListViewSort.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class SoundIcon;
class SpreadGrid;
class WavePlayer;

enum MakeModeCode : int { mkDrive = 0, mkUnit = 1 };

// What the screen needs of the open project as the main menu shows it.
struct FileMakeProject {
    QString loadedFile;     // the open project's full path (or "新規" ...)
    QString shownFileName;  // the menu's file label: the header's schedule name for a schedule file
    QString scheduleName;   // the menu's schedule name
    std::function<void(const QString &)> setScheduleName;  // names the schedule on the menu
};

class frmFileMake : public QWidget, public SingleInstance<frmFileMake> {
    Q_OBJECT
public:
    // Loads the screen in the drive mode and shows it as a child window of the main window.
    static frmFileMake *openFromMenu(const FileMakeProject &project);

    int MakeMode() const { return miMakeMode; }
    // The warning list's answer: true when the operator went back.
    bool gfFlagCancel = false;
    // The folder that receives the device files, ending in the separator.
    QString msTargetFolder;

    QGroupBox *fraSchedule;
    QCheckBox *chkSchedule;
    QLabel *imgSchedule;
    std::array<QLabel *, 1> lblSchedule{};
    QLineEdit *txtScheduleName;
    QGroupBox *fraSaveDir;
    std::array<QLabel *, 1> lblSaveDir{};
    QComboBox *cboDrive;
    QPushButton *cmdDriveUpdate;
    QGroupBox *fraMakeTarget;
    QTabWidget *tabSource;
    std::array<SpreadGrid *, 2> sstSource{};   // 0 self-made chimes 16-30, 1 messages 1-99
    std::array<QLabel *, 2> lblSelCnt{};       // assigned sounds of each grid
    QCheckBox *chkMakeSound;                   // shows the sound panel; unchecked, nothing is assigned
    QLabel *lblHint;
    QLabel *lblTotalRecTime;
    QLabel *lblRemainRecTime;                  // total recording time in standard quality
    QGroupBox *fraSoundRate;
    SoundIcon *ilsSound;
    QGroupBox *fraSoundFile;
    QLabel *lblPath;                           // the WAV folder listed
    QPushButton *cmdFileSelect;
    QTreeWidget *lvwFile;
    QPushButton *cmdSoundSet;
    QPushButton *cmdSoundDel;
    QPushButton *cmdSoundAll;
    QLabel *lblFileName;                       // the selected file's path (shown in debug mode)
    QLabel *lblRecTime;                        // its milliseconds (shown in debug mode)
    QLabel *lblSoundDelTag;                    // whether 解除 may be enabled (shown in debug mode)
    QPushButton *cmdPlay;
    QPushButton *cmdStop;
    QLabel *lblMsgLength;                      // the playing file's length (shown in debug mode)
    QLabel *lblMsgPlay;                        // its position (shown in debug mode)
    WavePlayer *mmcWave;
    QPushButton *cmdStart;
    QPushButton *cmdBack;
    QPushButton *cmdHelp;

private slots:
    void Form_Load();
    void chkSchedule_Click();
    void cmdDriveUpdate_Click();
    void cmdStart_Click();
    void cmdBack_Click();
    void txtScheduleName_Change();
    void chkMakeSound_Click();
    void tabSource_Click();
    void cmdFileSelect_Click();
    void lvwFile_ItemClick(QTreeWidgetItem *item);
    void lvwFile_ColumnClick(int column);
    void cmdSoundSet_Click();
    void cmdSoundDel_Click();
    void cmdSoundAll_Click();
    void cmdPlay_Click();
    void cmdStop_Click();
    void mmcWave_Done();
    void mmcWave_StatusUpdate();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleInstance<frmFileMake>;
    explicit frmFileMake(const FileMakeProject &project);
    void sbEnableControls(bool fEnable, bool fPlaying);
    void sbClosePlayer();
    void sbReportPlayerFailure();
    void sbFillGrids();
    void sbUpdateSelectCount(int grid);
    void sbSelectionSync(int grid);
    void sbSetSoundFolder(const QString &folder);
    void sbRefreshFileList();
    void sbSetSoundButtons(bool fSet, bool fDel);
    QString fnsCheckScheduleName();
    bool fnfDecideTargetFolder();
    void sbMake();
    bool fnfShowWarningList(const struct DataCheckResult &check);

    int miMakeMode = mkDrive;
    // Whether 割り付け and 解除 may be enabled when the screen is given back.
    bool mfSoundSetTag = false;
    bool mfSoundDelTag = false;
    bool mfBusyPointer = false;
    std::array<int, 2> mlTopRow{1, 1};
    ListViewSort mFileSort;
    FileMakeProject mProject;
};
