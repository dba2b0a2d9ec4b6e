#pragma once
// The main unit's annual schedule "年間スケジュール", changed over a session of its own (connect
// mode 17): six months of the ten-year calendar as the unit's copy of the project computes them
// after the unit's own day table was merged into its special days, with the unit's shifts,
// pauses and today starred. The operator paints special days with the pattern palette; 転送
// sends the changed days (0x64) and then the rebuilt schedule file "Work.dat" (0x73/0x74), after
// which the screen loads afresh.
//
// While the calendar shows, the working copy "TempNET.dat" of the session database is open
// and takes every edit; it goes when the screen closes.

#include "core/SingleInstance.h"
#include "core/WaitCursor.h"
#include "link/AfterAcknowledgement.h"
#include "live/YearCalendarForm.h"
#include "live/mdlYearDayTable.h"
#include "platform/Database.h"

#include <QDateTime>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class NetworkToolbar;
class QCheckBox;
class QTimer;
class QVRTcpipSocket;

class frmNetYear : public YearCalendarForm, public SingleInstance<frmNetYear> {
    Q_OBJECT
public:
    frmNetYear();
    ~frmNetYear() override;

    // The main menu's opener: shows the screen and opens its session.
    static frmNetYear *openFromMenu();
    void Form_Load();

    YearScreen &screen() { return *mScreen; }
    bool edited() const { return mfEdited; }

    // The pause before the shift request, shortened by tests.
    int requestDelayMs = 100;
    // The PC's clock, read once for the time of making "Work.dat".
    std::function<QDateTime()> clock = &QDateTime::currentDateTime;

    QPushButton *cmdSend;
    QPushButton *cmdReload;
    QCheckBox *chkNetLog;
    NetworkToolbar *netTool;
    std::array<QFrame *, 2> linSeparate{};

    QVRTcpipSocket *tcpSock = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private slots:
    void tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData);
    void tcpSock_SendComplete(const QByteArray &SendData);
    void netTool_NetToolClickSend();
    void netTool_NetToolClickReload();
    void netTool_NetToolClickActMode();
    void netTool_NetToolClickCancel();

private:
    void buildButtons();

    // start-up and reload exchange
    void sbStartYearRequest();
    void sbReceiveYearTable(const QByteArray &frame);
    void sbReceiveToday(const QByteArray &frame);
    void sbReceiveShiftTable(const QByteArray &frame);
    void sbBackFromModeChange();
    void sbCloseWhenNoData(const QByteArray &frame);
    void sbReload(bool fAsk);

    // sending
    void sbSendYearTable();
    void sbMakeWorkFile();
    void sbSendNextChunk();
    void sbFinishSend();

    void sbEnableYearControls(bool fEnabled);
    void sbSendYearCommand(bool fYear, bool fShift);
    void sbSendTodayDateRequest();
    void sbShowIdle();
    void sbFailAndClose(const QString &text);

    YearScreen *mScreen = nullptr;
    Database gdbSchedule;               // "TempNET.dat" while the calendar shows
    bool mfEdited = false;
    LiveYearDays mDays;                 // the table loaded after the last merge
    std::array<std::uint8_t, 4> mTodayBcd{};   // the unit's today (0x42 bytes 21-24)
    std::uint8_t mTodayFlags = 0;              // and its flags byte (26)
    std::int16_t miChunkNo = 0;
    bool mfFileInfoReceived = false;
    QTimer *tmrShiftRequest;
    AfterAcknowledgement mAck;
    bool mfClosed = false;
    std::optional<WaitCursor> mBusy;   // while the screen waits for the unit
    QPointer<QObject> mPaletteReturn;  // gives back what the window system gives the palette
};
