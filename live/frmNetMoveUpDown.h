#pragma once
// Time shifts and pauses on the unit "繰上げ・繰下げ、休止": the unit's ten future shifts
// (broadcasts of a day moved earlier or later by 1-60 minutes from a time on) and ten future
// pauses, read at start-up, set and deleted in two lists, checked against a drop-down month
// calendar of the unit's day patterns, previewed on the today's-schedule screen and sent back
// whole. The screen holds a read-write session of its own while it is open.

#include "core/SingleInstance.h"
#include "core/WaitCursor.h"
#include "link/AfterAcknowledgement.h"
#include "live/ShiftPauseCalendar.h"
#include "live/mdlShiftPause.h"
#include "platform/Database.h"

#include <QDate>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class NetworkToolbar;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QVRTcpipSocket;
class SpreadGrid;

class frmNetMoveUpDown : public QWidget, public SingleInstance<frmNetMoveUpDown> {
    Q_OBJECT
public:
    frmNetMoveUpDown();
    ~frmNetMoveUpDown() override;

    // The main menu's opener.
    static frmNetMoveUpDown *openFromMenu();
    void Form_Load();

    // The PC's date, read once when the screen loads; tests set another before the menu opens it.
    std::function<QDate()> clock = [] { return QDate::currentDate(); };
    // The pause between the day's acknowledgement going out and the table request, shortened by
    // tests.
    int shiftRequestDelayMs = 100;

    // What the lists hold (row 1 first), whether they were changed since they were read, the
    // day of opening and the calendar, as the operator sees them.
    const std::array<std::vector<ShiftPauseRow>, 2> &rows() const { return mRows; }
    bool edited() const { return mfEdited; }
    QDate today() const { return mdToday; }
    const ShiftPauseCalendar &calendar() const { return *mCalendar; }

    QTabWidget *tabMode;
    std::array<SpreadGrid *, 2> sstUpDown{};
    QGroupBox *fraSet;
    QComboBox *cboYear, *cboMonth, *cboDay;
    QPushButton *cmdShowCalendar;
    QLineEdit *txtHour, *txtMinute, *txtMoveMin;
    QSpinBox *updHour, *updMinute, *updMoveMin;
    std::array<QRadioButton *, 2> optTimeMove{};
    QLabel *lblMinutes;
    QPushButton *cmdShowSchedule, *cmdDel, *cmdSet, *cmdSend, *cmdReload, *cmdBack;
    QCheckBox *chkNetLog;
    NetworkToolbar *netTool;
    QFrame *picMonth;
    QLabel *lblMonth;
    QPushButton *cmdPrevMonth, *cmdNextMonth;
    SpreadGrid *sstMonth;

    QVRTcpipSocket *tcpSock = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData);
    void tcpSock_SendComplete(const QByteArray &SendData);
    void tabMode_Click();
    void tabMode_MouseUp();
    void cboYear_Click();
    void cboMonth_Click();
    void cmdSet_Click();
    void cmdDel_Click();
    void cmdShowSchedule_Click();
    // The entered day on the today's-schedule screen, this screen hidden behind it.
    void sbShowPreview();
    void cmdBack_Click();
    void netTool_NetToolClickSend();
    void netTool_NetToolClickReload();
    void netTool_NetToolClickActMode();
    void netTool_NetToolClickCancel();
    void cmdShowCalendar_Click();
    void sstMonth_Click(int col, int row);

private:
    void buildLists();
    void buildEntry();
    void buildButtons();
    void buildCalendar();
    int currentList() const;

    // the session
    void sbRequestTodaySchedule();
    void sbSendShiftCommand(bool fReceive);
    void sbReceiveTable(const QByteArray &frame);
    void sbSendShiftPauseTable();
    void sbReload();
    void sbEnableForm(bool fEnabled);

    // the lists and the entry
    void sbReadShiftPauseTable(const QByteArray &frame);
    void sbSortList(int list);
    void sbFillDateLists();
    void sbRefreshEntry(int list);
    QDate fndInputDate() const;
    QDateTime fndInputDateTime() const;
    bool fnfCheckInputDate(bool fCheckDuplicate);
    void sbChooseDate(const QDate &date);
    QWidget *nextOnEnter(QObject *from) const;

    // the calendar
    void sbShowMonthCalendar(int year, int month);
    void sbShowChosenMonth();
    int fniCalendarPattern() const;
    void sbStepCalendarMonth(int step);
    void sbCalendarLostFocus(QWidget *now);

    std::array<std::vector<ShiftPauseRow>, 2> mRows;
    std::unique_ptr<ShiftPauseCalendar> mCalendar;
    Database mSession;              // "QVR-NET.dat" once the session has fetched it
    QTimer *tmrShiftRequest;
    AfterAcknowledgement mAck;
    bool mfEdited = false;
    QDate mdToday;
    int mbTodayFlags = 0;
    int mShiftGridHeight = 0;
    bool mfClosed = false;
    std::optional<WaitCursor> mBusy;   // while the screen waits for the unit
};
