#pragma once
// The unit-data view menu "本体設定情報": the operator picks a "SCHEDULE.DAT" the main unit
// copied to USB media; the menu checks it, switches the program to the file's edition, takes
// the file's project database out into "QVR-NET.dat" and shows the file's header and the
// unit's information block. From it three read-only views open on the file's data: today's
// schedule, the shifts and pauses, and the annual schedule. Nothing is written to the file or
// sent to the unit. Opened from the main menu's hidden service item through openFromMenu.

#include "core/SingleInstance.h"

#include <QByteArray>
#include <QDate>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class IPAddressTextBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// What the menu needs of the main menu that opens it.
struct UtilMenuHost {
    std::function<void(bool fNetwork)> msbGetSetting;   // rereads the project's (or QVR-NET.dat's) settings
    std::function<void()> hideMainMenu;                 // hides and disables the main menu
};

class frmUtilMenu : public QWidget, public SingleInstance<frmUtilMenu> {
    Q_OBJECT
public:
    frmUtilMenu();
    ~frmUtilMenu() override;

    // Loads the menu, which at once asks for the file. When a file was accepted, hides the main
    // menu and shows this screen as a child of the main window (the main menu returns when it
    // closes) and returns it; otherwise the screen goes away unseen and the result is null.
    static frmUtilMenu *openFromMenu(const UtilMenuHost &host);
    // Inside a catch block, when the file's database cannot be written or read: a program
    // folder that refused it (a full disk, a folder the account may not write, a file another
    // program holds) is told by its cause, for the file is not at fault; any other failure is
    // reported and told as no schedule file of the unit.
    static void tellUnusableFile();

    // The accepted file as read once into memory: the views take their bytes from here.
    const QByteArray &fileBytes() const { return mFile; }
    // The day of the file's stored schedule, which every view takes as today.
    QDate todayDate() const { return mToday; }
    // Rereads the settings as the main menu does (the annual view reads QVR-NET.dat's).
    void msbGetSetting(bool fNetwork);
    // Hides and disables the menu and shows a view in its place; the menu comes back, shown and
    // enabled, when the view is destroyed.
    void showView(QWidget *view);

    std::uint8_t mbEditedFlg = 0;   // the stored day's flags byte

    QGroupBox *fraScheduleInfo;
    std::array<QLabel *, 7> lblCaption{};
    QLabel *lblScheduleFile;
    QLabel *lblScheduleType;
    QLabel *lblScheduleUpdate;
    QLabel *lblScheduleVersion;
    QLabel *lblScheduleToday;
    QLabel *lblDataNumber;
    QLabel *lblDataStatus;
    QTabWidget *tabMode;
    std::array<QGroupBox *, 6> fraMode{};
    std::array<QLabel *, 4> lblMacAddress{};
    std::array<QLineEdit *, 2> txtMacAddress{};   // txtMacAddress(4), (5)
    QLineEdit *txtRtc;
    IPAddressTextBox *ucIpAddress;
    IPAddressTextBox *ucSubnet;
    IPAddressTextBox *ucGateway;
    QLineEdit *txtPortNo;
    QComboBox *cboSoundRate;
    QComboBox *cboSoundVolume;
    QComboBox *cboKeyLockMode;
    QLineEdit *txtPassword;
    QComboBox *cboRemoteMode;
    QCheckBox *chkRemoteFadeout;
    QLineEdit *txtSscg;
    std::array<QPushButton *, 3> cmdMenu{};       // cmdMenu(12), (13), (17)
    QPushButton *cmdBack;
    QPushButton *cmdSelectFile;
    QLabel *lblFilePath;

private slots:
    void Form_Load();
    void cmdSelectFile_Click();
    void cmdMenu_Click(int index);
    void cmdBack_Click();

private:
    void buildInformation();
    void buildTabs();
    bool fnfReadUnitFile(const QString &sFileName);
    void showValues(const struct UnitMenuValues &values);

    UtilMenuHost mHost;
    QByteArray mFile;
    QDate mToday;
    bool mfSchoolModeSave = false;
};
