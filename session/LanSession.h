#pragma once
// QVR-PC's link session with the main unit, without a window: it connects, announces the
// session, checks the unit's file information and downloads its schedule into the session
// files when it changed, keeps the link alive while no exchange runs, follows the unit's
// operation mode, recovers requests refused because a broadcast is on air, reacts to refusals
// and link errors, and disconnects politely. What it shows or asks goes through its view
// (LanSessionView); the screen that owns the session receives every frame after the session
// has handled it.
//
// One session object lives for the run; a screen's session loads and unloads it, and what
// outlives a session (the unit's mode, the last file-information result) stays.

#include "link/LanSessionCore.h"

#include <QPointer>

class QDateTime;

// The name by which the session knows a screen: its object name, else its class name.
QString gfnsFormName(const QObject *form);

class LanSession : public LanSessionCore {
    Q_OBJECT
public:
    // The fixed waits between the session's own frames, shortened by tests.
    struct Timing {
        int deferredMs = 150;        // the deferred command
        int beforeFileInfoMs = 100;  // 0xA1 after the connection answer
        int retryMs = 100;           // re-send of a held refused frame
        int afterStopMs = 200;       // 0xFB after a broadcast stop during a transfer
        int cancelMs = 100;          // 0xFB after a broadcast stop asked by the operator
        int closeSettleMs = 250;     // a screen's session close lets the link settle first
        int closePollMs = 100;       // and then looks at the link this often
    };

    explicit LanSession(QObject *parent = nullptr);

    // The screen that owns the session; it is closed (its close() slot) on every fatal event.
    QObject *ParentForm() const { return m_parentForm.data(); }
    void setParentForm(QObject *form) { m_parentForm = form; }

    void msbActModeChange();
    void msbBroadCancel();
    void msbSendTimeAdjust();
    // The clock frame for a given moment (msbSendTimeAdjust sends the PC's clock).
    void msbSendTimeAdjustAt(const QDateTime &now);
    // Automatic broadcast the other way.
    void actModeToggle();

    Timing timing;

private:
    Settings settings() const override;
    QString currentOwnerName() const override;
    void resetForLoad() override;
    void releaseAtUnload() override;
    quint8 startUpRequest() const override;
    QString closingMemo() const override;
    quint8 afterRefusedModeChange() const override;
    quint8 afterRefusedSwitchBack() const override;
    bool keepsAliveInAnyPhase() const override;
    void dispatch(const QByteArray &frame) override;
    bool asksOnAir(quint8 result) const override;
    void declineOnAir() override;
    void onSessionRefused(quint8 command, quint8 subCode) override;
    void onSpoiltFrame(qint16 number, const QString &description, const QByteArray &frame) override;
    void onLinkError(qint16 number, const QString &description, qint32 sCode) override;
    void afterLinkClosed() override;
    // The LAN settings screen ends its connection test itself, however the link ends, and
    // stays open with what the clerk entered.
    bool ownerEndsItsTest() const;

    using Handler = int (LanSession::*)(const QByteArray &frame);
    static Handler handlerOf(quint8 command);

    int onScheduleChunk(const QByteArray &frame);
    int onUploadAnswer(const QByteArray &frame);
    int onSoundRequestAnswer(const QByteArray &frame);
    int onHistoryAnswer(const QByteArray &frame);
    int onTodayRequestAnswer(const QByteArray &frame);
    int onBroadcastAnswer(const QByteArray &frame);
    int onFileInfoAnswer(const QByteArray &frame);
    int onScheduleRequestAnswer(const QByteArray &frame);
    int onFileInfo(const QByteArray &frame);
    int onConnectAnswer(const QByteArray &frame);
    int onStartUpKeepAliveAnswer(const QByteArray &frame);

    int mfniCompareFileInfo(const QByteArray &block);
    // False when the chunk could not be written: the download is given up.
    bool msbSaveScheduleChunk(const QByteArray &frame, int seq);
    // Puts a whole download in place; false when the screen cannot go on without it.
    bool mfnfOpenNetDatabase();
    // A download that yields no session database: none is left, nor the unit's schedule file
    // that goes with it, and only the screens that
    // can send a schedule go on (true); the others are told (message 69).
    bool goOnWithoutDatabase();
    // Removes a download gathered so far.
    void dropStagedSchedule();
    void dropSessionSchedule(); // the staged download and the session's copy alike
    void unloadScreen();
    bool screenSendsSchedules() const;

    QPointer<QObject> m_parentForm;
    quint8 mbFileInfoResult = 0;
    QByteArray m_newFileInfo;    // the header of the schedule being downloaded
    qint64 m_downloadOffset = 0; // bytes of the schedule file received so far
};
