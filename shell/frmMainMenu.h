#pragma once
// The main menu: the hub of QVR-PC, a borderless sub-window of the main window with the panel
// of schedule functions and the panel of network functions, the Exit button, the display of
// the open project, and the menu bar with the project-file commands, the settings dialogs, the
// version box and the hidden service and debug items. It owns the project files, applies the
// user's rights, and ends the program in order (save prompt, last file, clean-up).

#include "core/SingleInstance.h"
#include "core/WaitCursor.h"
#include "session/NetStatusStrip.h"
#include "shell/MainMenuSetting.h"
#include "shell/ProjectFileService.h"
#include "shell/mdlMainMenu.h"

#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QSpinBox;

class frmMainMenu : public QWidget, public SingleInstance<frmMainMenu> {
    Q_OBJECT
public:
    frmMainMenu();
    ~frmMainMenu() override;

    // Lays the menu out, applies the user's rights and opens the project the run starts with.
    // False when the program must end (the user's rights could not be read).
    bool Form_Load();

    // The open project: a file's full path, "新規" or "復元されたファイル".
    const QString &msFullFileName() const { return mFiles.msFullFileName; }
    ProjectFileService &projectFiles() { return mFiles; }
    // Makes a schedule file received from the unit the open project (after the save prompt).
    bool msbLoadFile(const QString &sFileName) { return mFiles.msbLoadFile(sFileName); }
    // Rereads the project's (or with fNetwork the unit copy's) settings and enables the
    // network buttons.
    void msbGetSetting(bool fNetwork);
    // A screen the menu opened has closed: the menu shows, enabled, with its focus button.
    void msbShowMenu();
    // A screen opened from a service item takes the menu's place: the menu hides, disabled.
    void msbHideMenu();

    std::map<int, QPushButton *> cmdMenu; // 0-5, 10-17, 99
    QPushButton *optMode_0;
    QPushButton *optMode_1;
    QWidget *picSchedule;
    QWidget *picNetwork;
    QLabel *lblLoadFileName;
    QLabel *lblLoadFileDate;
    QLabel *lblVersion;
    QLabel *lblSchool;
    QLabel *lblScheduleName;
    QLabel *lblFileChange;
    QLabel *lblSecret;
    QLineEdit *txtMsgIdx;
    QSpinBox *updMsgIdx;
    QPushButton *cmdMsgShow;
    QLineEdit *txtImeOff;

    QMenu *mnuFile;
    QAction *mnuFileNew;
    QAction *mnuFileOpen;
    QAction *mnuFileSave;
    QAction *mnuFileSaveAs;
    QMenu *mnuSetting;
    QAction *mnuSettingOption;
    QAction *mnuSettingPassword;
    QAction *mnuSettingBar1;
    QAction *mnuMaintenanceFirm;
    QAction *mnuUtilMenu;
    QAction *mnuSendReceive;
    QMenu *mnuDebug;
    QAction *mnuDebugShowNetLog;
    QAction *mnuDebugFileOutNetTextLog;
    QMenu *mnuHelp;
    QAction *mnuHelpVersion;

    // "終了" while the Exit button is ending the program, otherwise empty.
    QString Tag;
    int miFocusMenu() const { return mRights.miFocusMenu; }

signals:
    // The run is over (after the orderly exit, or when a settings dialog could not read its
    // rows): the program's event loop should end.
    void programEnded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void optMode_Click();
    void cmdMenu_Click(int index);
    void cmdMsgShow_Click();
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuSettingOption_Click();
    void mnuSettingPassword_Click();
    void mnuHelpVersion_Click();
    void openService(int service);

private:
    NetMenuHook mNetMenuHook; // what a link session asks of the menu

    void buildControls();
    void buildMenuBar();
    void buildMenuControls();
    void takeOverMenuBar();
    void Form_Activate();
    void Form_Unload();
    void showMenu(bool visible);
    void sbMenuEnabled(bool fEnabled);
    void sbPrepareStatusStrip();
    void showProjectDisplay();
    void showRunState();
    void centreInMainWindow();
    void lblSecret_Gesture();
    void lblFileChange_Gesture();
    void lblSchool_Gesture();
    void cmdExit_KeyPress(QChar key);
    bool askDebugMode();
    QWidget *frame() const;

    ProjectFileService mFiles;
    MainMenuRights mRights;
    MainMenuControls mControls;
    std::vector<std::unique_ptr<MenuControl>> mControlAdapters;
    QMdiSubWindow *mSubWindow = nullptr;
    bool mfBusy = false;
    std::optional<WaitCursor> mBusy;   // while the menu's commands are off
    DebugCodeBuffer msKeyBuffer;
};
