#pragma once
// The adapter tool's link session with the main unit, without a window: one session at a
// time for the window that opened it. It connects, announces the session, runs the whole
// exchange of the session's purpose from the unit's answers (registration for status
// datagrams, its cancel, the registration file to the unit, the registration data and
// remote-broadcast registrations from it, the connection test), handles refusals, spoilt
// frames and link errors, and ends the session with the disconnect command. What it shows or
// asks goes through its view; the owner hears every answer and error after the session.
//
// Where it differs from QVR-PC's session, it says so in the hooks of LanSessionCore: its
// sessions end themselves on refusals and errors (QVR-PC closes the screen), a refused mode
// change ends with the disconnect command, and its start-up asks 0x81.

#include "link/AfterAcknowledgement.h"
#include "link/LanSessionCore.h"
#include "qztool/shell/QzSessionCodes.h"

#include <QPointer>
#include <functional>
#include <vector>

class QzSessionOwner;

namespace qz {

// What the adapter tool's session shows besides its view: the notification area.
class QzTrayView {
public:
    virtual ~QzTrayView() = default;
    // The tray icon; `restart` restarts the re-registration timer when monitoring is on.
    virtual void showTrayIcon(int /*icon*/, bool /*restart*/) {}
    // The tray menu usable again.
    virtual void enableTrayMenu() {}
};

class QzSession : public LanSessionCore {
    Q_OBJECT
public:
    // The session's waits between frames, shortened by tests.
    struct Timing {
        int deferredMs = 150;  // the disconnect after the disconnect button
        int stepMs = 100;      // before the next request of a flow
        int afterStopMs = 200; // 0xFB after the answer to a broadcast stop
    };

    explicit QzSession(QObject *parent = nullptr);
    ~QzSession() override;

    // The program's session, through which the adapter frames go; null before one is made.
    static QzSession *current();

    void setTrayView(QzTrayView *tray) { m_tray = tray; }

    // Opens a session for the window: a running session is closed first (its disconnect
    // answered), then the session loads with the owner, mode and purpose, connects and shows
    // the connecting dialog. The owner hears the answers and errors after the session.
    void open(QzSessionOwner &owner, quint8 bMode, qint32 eMode);

    QzSessionOwner *ParentForm() const;
    void setParentForm(QzSessionOwner *owner);

    // The start-up again after a transfer, as a re-read: no registration follows.
    void msbReload();

    // The result of the last answer to 0x81.
    quint8 lastQzSettingResult() const { return mbQzSettingResult; }
    // Whether the remote entries of the last 0xD2 were stored in the work database.
    bool remoteEntriesStored() const { return mfRemoteStored; }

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
    void dispatch(const QByteArray &frame) override;
    bool asksOnAir(quint8) const override { return true; }
    void declineOnAir() override { closeSessionLater(); }
    void onSessionRefused(quint8 command, quint8 subCode) override;
    void onSpoiltFrame(qint16 number, const QString &description, const QByteArray &frame) override;
    void onLinkError(qint16 number, const QString &description, qint32 sCode) override;
    bool tellsClosedElsewhere() override;
    void afterLinkClosed() override;

    void openNow(QzSessionOwner &owner, quint8 bMode, qint32 eMode);
    void attachOwner(QzSessionOwner &owner);

    void afterConnectAuth();
    void onRegistrationData(const QByteArray &frame);
    void afterRegistrationAcknowledged(const QByteArray &frame);
    void onMonitorEntryAnswer();
    void onRemoteEntries(const QByteArray &frame);
    bool msbSaveRegData(const QByteArray &frame);
    // Keeps what the unit sent; a failure is told as the owner's window shows it. False then.
    bool msbStoreReceived(const std::function<void()> &store);
    // What follows the first steps of a link's end: the monitor told or the box shown, and
    // the session unloaded.
    void endAfterLinkError(qint16 Number, const QString &text, qint32 sCode, bool showBox);
    void reportToMonitor(const QString &text);
    // The visible monitor, else the tray menu, usable again.
    void enableMenuOrMonitor();
    bool ownerIsMainOrMonitor() const;
    void closeSessionLater();

    QzTrayView *m_tray = nullptr;
    QzTrayView m_noTray;
    QzTrayView &tray() { return m_tray ? *m_tray : m_noTray; }

    QzSessionOwner *m_owner = nullptr;
    QPointer<QObject> m_ownerGuard;
    std::vector<QMetaObject::Connection> m_ownerConnections;
    // The session waiting for the running one to end.
    struct PendingOpen {
        QPointer<QObject> form;
        QzSessionOwner *owner = nullptr;
        quint8 mode = 0;
        qint32 purpose = 0;
    } m_pending;
    QMetaObject::Connection m_waiting;

    AfterAcknowledgement m_ack;
    bool mfReRead = false;
    quint8 mbQzSettingResult = 0;
    bool mfRemoteStored = false;
};

} // namespace qz
