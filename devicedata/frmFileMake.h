#pragma once
// The device-data screen "装置用データ作成": makes the schedule file "SCHEDULE.DAT" of the open
// project and the sound files of the assigned chimes and messages, in "QVR-X740" at the root of
// a removable drive or in a folder the operator picks on another drive. Opened from the main
// menu as a child window of the main window; the menu returns when it closes.
//
// In the unit-write mode ("装置用データ書込") the same files are built in a private folder and
// written into the unit over a link session; that side is the screen's FileMakeUnitPart.

#include "core/MakeTarget.h"
#include "core/SingleInstance.h"
#include "core/WaitCursor.h"
#include "devicedata/ListViewSort.h"

#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSize;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class SoundIcon;
class SpreadGrid;
class WavePlayer;
class Database;
class FileMakeUnitPart;

enum MakeModeCode : int { mkDrive = 0, mkUnit = 1 };

// What the screen needs of the open project as the main menu shows it.
struct FileMakeProject {
    QString loadedFile;     // the open project's full path (or "新規" ...)
    QString headerScheduleName;  // the schedule name in an opened schedule file's header
    QString scheduleName;   // the menu's schedule name
    std::function<void(const QString &)> setScheduleName;  // names the schedule on the menu
    std::function<void(const QString &)> scheduleFileMade; // a schedule file now stands at this path
};

class frmFileMake : public QWidget, public SingleInstance<frmFileMake> {
    Q_OBJECT
public:
    // Makes the link side of the unit-write mode for a screen.
    using UnitPartFactory = std::function<std::unique_ptr<FileMakeUnitPart>(frmFileMake &)>;
    // Loads the screen in a mode and shows it as a child window of the main window; the
    // unit-write mode needs its link side.
    static frmFileMake *openFromMenu(const FileMakeProject &project, int makeMode = mkDrive,
                                     const UnitPartFactory &unitPart = {});
    ~frmFileMake() override;

    int MakeMode() const { return miMakeMode; }
    FileMakeUnitPart *unitPart() const { return mUnitPart.get(); }

    // Locks the controls, or frees them; fPlaying locks everything but the player's stop.
    void sbEnableControls(bool fEnable, bool fPlaying);
    // The assignment count of a grid and the total recording time.
    void sbUpdateSelectCount(int grid);
    // Channel numbers, repeats, names and usage colours of a schedule database into both
    // grids; what the operator assigned stays on its channel.
    void sbFillSoundNames(Database &schedule);
    // Whether a WAV file is assigned to a channel (grid 0: chimes 16-30, grid 1: messages 1-99);
    // never while the sound panel is hidden.
    bool fnfIsSoundAssigned(int grid, int channel) const;
    // Whether a WAV file is playing.
    bool fnfPlaying() const;
    // The warning list's answer: true when the operator went back.
    bool gfFlagCancel = false;
    // The folder that receives the device files, ending in the separator.
    QString msTargetFolder;

    QGroupBox *fraSchedule;
    QCheckBox *chkSchedule;
    QLabel *imgSchedule;
    std::array<QLabel *, 1> lblSchedule{};
    QLineEdit *txtScheduleName;
    QGroupBox *fraScheduleInfo;                // the unit's schedule (unit-write mode)
    QLabel *lblScheduleFile;
    QLabel *lblScheduleType;
    QLabel *lblScheduleVersion;
    QLabel *lblScheduleUpdate;
    QLabel *lblWarning;
    QCheckBox *chkNetLog;
    QGroupBox *fraSaveDir;
    std::array<QLabel *, 1> lblSaveDir{};
    QComboBox *cboDrive;
    QPushButton *cmdDriveUpdate;
    QGroupBox *fraMakeTarget;
    QTabWidget *tabSource;
    std::array<SpreadGrid *, 2> sstSource{};   // 0 self-made chimes 16-30, 1 messages 1-99
    std::array<QLabel *, 2> lblSelCnt{};       // assigned sounds of each grid
    std::array<QLabel *, 2> imgSource{};       // their pictures, lit while the count is above 0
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
    QWidget *debugPanel;                       // the developer's controls below, shown with the panel in debug mode
    QLabel *lblFileName;                       // the selected file's path (shown in debug mode)
    QLabel *lblRecTime;                        // its milliseconds (shown in debug mode)
    QLabel *lblSoundDelTag;                    // whether 解除 may be enabled (shown in debug mode)
    QPushButton *cmdPlay;
    QPushButton *cmdStop;
    QLabel *lblMsgLength;                      // the playing file's length (shown in debug mode)
    QLabel *lblMsgPlay;                        // its position (shown in debug mode)
    QPushButton *cmdClipCopy;                  // copies the shown grid (shown in debug mode)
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
    void cmdClipCopy_Click();
    void cmdPlay_Click();
    void cmdStop_Click();
    void mmcWave_Done();
    void mmcWave_StatusUpdate();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class SingleInstance<frmFileMake>;
    explicit frmFileMake(const FileMakeProject &project);
    void sbApplyMode();
    void sbClosePlayer();
    void sbPointerToDefault();
    void sbReportPlayerFailure();
    void sbShapeGrids();
    void sbSelectionSync(int grid);
    void sbSetSoundFolder(const QString &folder);
    void sbRefreshFileList();
    void sbShowSelectCount(int grid, int count);
    void sbFitSoundPanel();
    void sbPlaceSoundFrames(bool left);
    int sbFitWidth(const QSize &room);
    bool sbGiveUpListHeights(int room);
    int sbFitGridWidths(int narrower);
    QTreeWidgetItem *selectedFile() const;
    // The full path of a listed file.
    QString filePath(const QTreeWidgetItem *item) const;
    void sbSetSoundButtons(bool fSet, bool fDel);
    QString fnsCheckScheduleName();
    // Where the make writes: the stick's or the picked folder, or the unit's build folder after
    // the operator agreed to the write; a stop throws InternalCancel.
    MakeTarget decideTarget();
    void sbMake();
    bool fnfShowWarningList(const struct DataCheckResult &check);

    int miMakeMode = mkDrive;
    // Whether 割り付け and 解除 may be enabled when the screen is given back.
    bool mfSoundSetTag = false;
    bool mfSoundDelTag = false;
    std::optional<WaitCursor> mBusy;
    std::array<int, 2> mlTopRow{1, 1};
    // The heights the assignment tabs and the file list open to where the display has room.
    std::array<int, 2> mListHeights{};
    // Holds the legend, its right margin putting it under the tabs' right edge.
    QHBoxLayout *soundRateRow = nullptr;
    QVBoxLayout *leftColumn = nullptr;
    QVBoxLayout *rightColumn = nullptr;
    // The sound-quality and sound-file frames stand in the left column (a low work area).
    bool mfSoundFramesLeft = false;
    // The file-name columns' width where the display has room.
    int mFileNameWidth = 0;
    ListViewSort mFileSort;
    FileMakeProject mProject;
    std::unique_ptr<FileMakeUnitPart> mUnitPart;
};
