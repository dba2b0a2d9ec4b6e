#pragma once
// The unit-settings screen "装置設定": the setting rows of the open project in a list, and for
// the selected row its explanation and an editor that suits the row's kind (ten-key pad,
// choice buttons, chime list, remote broadcast, address, correction time). Every change is
// written at once; there is no register or cancel. Opened from the main menu's button 4 as a
// child window; the menu comes back when it closes.

#include "core/SingleInstance.h"
#include "devicedata/mdlSetting.h"
#include "platform/Database.h"

#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

class QComboBox;
class IPAddressTextBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class SpreadGrid;

class frmSetSetting : public QWidget, public SingleInstance<frmSetSetting> {
    Q_OBJECT
public:
    frmSetSetting();
    ~frmSetSetting() override;

    // Loads the screen over the open project and shows it in the main window's work area.
    static frmSetSetting *openFromMenu();

    SpreadGrid *sstSetting;
    QGroupBox *fraHint;
    QLabel *lblHint;
    // The editor frames by kind: 0 ten-key, 1 choices, 2 chimes, 3 remote broadcast,
    // 5 address, 6 correction time (4 is not used).
    std::array<QGroupBox *, 7> fraSet{};
    QPushButton *cmdPrint;
    QPushButton *cmdBack;
    QLabel *lblSettingNo;

    QLineEdit *txtSecond;
    std::array<QPushButton *, 11> optTenKey{}; // "0"-"9", 10 "クリア"

    std::array<QRadioButton *, 4> optMode{};
    QLabel *lblHint2;

    SpreadGrid *sstChime;

    std::array<QLineEdit *, 2> txtChime{};       // 0 start, 1 end chime
    std::array<QPushButton *, 2> cmdShowChime{};
    SpreadGrid *sstMessage;
    std::array<QPushButton *, 9> optRepeat{};    // "1"-"9"
    QLabel *lblMessage;
    QFrame *fraInputChime;
    SpreadGrid *sstChimeList;

    IPAddressTextBox *ucIpAddress;
    QPushButton *optClearIP;

    QLabel *lblAdjustTime;
    std::array<QComboBox *, 2> cboAdjustHour{};   // 0 start, 1 end
    std::array<QComboBox *, 2> cboAdjustMinute{};
    std::array<QLabel *, 2> lblAdjustHour{};
    std::array<QLabel *, 2> lblAdjustMinute{};
    QLabel *lblAdjustFrom;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void Form_Load();
    void cmdPrint_Click();
    void cmdBack_Click();
    void lblSettingNo_Change();
    void sstSetting_RowChosen();
    void optTenKey_Click(int index);
    void txtSecond_Change();
    void optMode_Click(int index);
    void sstChime_RowChosen();
    void ucIpAddress_LostFocus();
    void optClearIP_Click();
    void cboAdjustTime_Click(int valueIndex);
    void sstMessage_RowChosen();
    void optRepeat_Click(int index);
    void lblMessage_Change();
    void txtChime_GotFocus(int index);
    void txtChime_Change(int index);
    void cmdShowChime_Click(int index);
    void sstChimeList_MouseUp(Qt::MouseButton button);
    void sstChimeList_LostFocus();

private:
    void buildControls();
    void buildTenKey();
    void buildChoices();
    void buildRemote();
    void buildAddressAndTime();
    void placeControls();

    void sbFillSettingGrid();
    void sbLayoutRemoteRows(int countCode);
    void sbSaveSetting();
    void sbShowHint();
    void sbShowEditor();
    void sbShowRemote();
    void sbReactToChoice(int index);
    void sbCorrectionChosen(int index);
    void sbSetCorrectionTime(const SettingValues &values);
    void setSettingNo(int settingNo);
    void selectMode(int index);
    void selectRepeat(int index);
    void sbShowAdjustTime();
    void setRowGrey(int row, bool grey);
    SettingValues workingValues() const;
    void setWorkingValues(const SettingValues &values);
    int settingNo() const;
    bool confirmCorrectionSwitch(int index);
    void tenKeyPress(int index);

    Database gdbSchedule;
    std::array<std::uint8_t, 5> mbValue{};
    int miKind = 0;
    QString msItem;
    int miLastRow = snRemoteCount;
    bool mfNtp = false;
    bool mfLoading = false;
    bool mfSkipEditor = false;
    int mlMinValue = 0;
    int mlMaxValue = 0;
    int miChimeTarget = 0;
    std::uint8_t miPrevChime = 0;
    bool mfInTenKey = false;
    bool mfRevertingCount = false; // a refused remote count is being put back
};
