#pragma once
// The day the main unit runs today, shown as the unit holds it. In its edit use the operator
// changes its steps, BGM periods and interval broadcast with the day-pattern engine, previews
// a time shift or a pause of it, and sends the day back; in its check use the session ends as
// soon as the day is shown; in its reference use the time-shift screen shows another date
// with a shift and a pause applied, over that screen's session.
//
// The received day is a working pattern (its number + 100) in the session database
// "QVR-NET.dat"; a preview is pattern 250. Every row above pattern 100 goes when the screen
// closes.

#include "core/SingleInstance.h"
#include "core/WaitCursor.h"
#include "core/ScreenHeightFit.h"
#include "editors/DayStepLayout.h"
#include "live/mdlApplyUpDown.h"
#include "platform/Database.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <QList>

class DayStepView;
class NetworkToolbar;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTimer;
class QVRTcpipSocket;

// The uses of the screen.
namespace ShowModeCode {
inline constexpr int smToday = 0;
inline constexpr int smCheck = 1;
inline constexpr int smReference = 2;
}

class frmNetDayStep : public QWidget, public DayStepLayout, public SingleInstance<frmNetDayStep> {
    Q_OBJECT
public:
    frmNetDayStep();
    ~frmNetDayStep() override;

    // The main menu's openers: today's date in the edit (smToday) or check (smCheck) use.
    static frmNetDayStep *openFromMenu(int showMode);

    // Set before the screen loads (smReference: before msbInitializeUpDown).
    int ShowMode = ShowModeCode::smToday;
    QDate ShowDate;
    int ShowPatternNo = 0;   // the shown day's pattern (0 none); during a preview its source
    int EditPatternNo = 0;   // the pattern the grids show and the engine edits (0 none)
    // smReference: the time-shift screen's open session database, and what runs when this
    // screen closes (that screen comes back).
    Database *referenceDatabase = nullptr;
    std::function<void()> referenceClosed;

    // Loads the screen of the use set in ShowMode; smToday and smCheck open their session.
    void Form_Load();
    // Reloads the grids from the working pattern and shows the pattern numbers.
    void msbInitialize(bool fMeEnabled);
    // The reference preview of a date with a shift and/or a pause; shows the screen.
    void msbInitializeUpDown(int eUpDown, int eSuspend, const QDateTime &dUpDownTime, int iAddMinute,
                             const QDateTime &dSuspendTime);

    DayStepView &view() { return *mView; }
    // The pause before the day request, shortened by tests.
    int requestDelayMs = 100;

    // header
    QGroupBox *fraPattern;
    QLabel *lblPatternNo2;
    std::array<QWidget *, 4> picDisabled{};
    // the step page's set-up tabs: step change, shift and pause
    QTabWidget *tabSet;
    QWidget *picSet0, *picSet1;
    std::array<QRadioButton *, 3> optTimeMove{};
    QLineEdit *txtMoveMin;
    QSpinBox *updMoveMin;
    QLabel *lblMinutes;
    QPushButton *cmdShowSchedule, *cmdUpDownSet, *cmdUpDownCancel;
    QLabel *lblSaveBase, *lblSaveTemp;
    std::array<QLabel *, 2> lblUpDownMsg{};
    // what a preview shows
    QGroupBox *fraUpDown;
    std::array<QLabel *, 2> lblMoveTime{}, lblMoveMode{};
    QLabel *lblMoveMinute;
    std::array<QLabel *, 3> lblUpDownSample{};
    // buttons
    QPushButton *cmdSend, *cmdReload, *cmdBack, *cmdPrint, *cmdHelp;
    QCheckBox *chkNetLog;
    NetworkToolbar *netTool;

    QVRTcpipSocket *tcpSock = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private slots:
    void tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData);
    void netTool_NetToolClickSend();
    void netTool_NetToolClickReload();
    void netTool_NetToolClickActMode();
    void netTool_NetToolClickCancel();
    void cmdBack_Click();
    void cmdShowSchedule_Click();
    void tabSet_Click();
    void optTimeMove_Click();

private:
    void buildHeader();
    void buildSetTabs();
    void buildUpDownPanel();
    void buildButtons();
    void applyLayout();
    QList<HeightBand> heightBands() const;
    Database &schedule();
    bool ownsDatabase() const { return ShowMode != ShowModeCode::smReference; }

    // session flow
    void sbStartDayRequest();
    void sbSendTodayRequest(const QDate &date, bool fReceive);
    void sbSendTodaySchedule();
    void sbReceiveDay(const QByteArray &frame);
    void sbReloadDay();
    void sbEnableControls(bool fEnabled);
    void sbDeleteWorkingRows();
    bool fnfSoundsExist(QPushButton *command);

    // shift and pause preview
    void sbEnableUpDownInput(bool fEnabled);
    void sbFinishUpDown(bool fCancel);
    void sbApplyUpDown();
    void sbCopyStepTime();
    bool previewPending() const;

    std::unique_ptr<DayStepView> mView;
    Database mSession;               // "QVR-NET.dat" while this screen's session shows a day
    QTimer *tmrDayRequest;
    int miTodayFlags = 0;
    QByteArray mDayFrame;   // the day 転送 sends once the unit grants the request
    bool mfDayChanged = false;
    UpDownSetting mUpDown;           // meUpDown, mdUpDownTime, miAddMinute, meSuspend, mdSuspendTime
    bool mfUpDownMarked = false;
    QList<bool> mfChimeExist = QList<bool>(32, false);
    QList<bool> mfMessageExist = QList<bool>(100, false);
    bool mfClosed = false;
    std::optional<WaitCursor> mBusy;   // while the screen waits for the unit
};
