#pragma once
// The link side of the device-data screen's unit-write mode: the screen's session with the
// unit (read-write), the unit's schedule and sounds shown in the screen, the toolbar and log
// box, and the write of the built files: the plan, then the schedule request and its chunks,
// the deletes of the listed sounds, and for each sound its request and chunks, one answer at a
// time. A write ends with its result message, after a reload of the unit's data unless the
// unit refused the schedule.
//
// The build folder is private to this user and this write: made fresh with owner-only rights
// and deleted with everything in it when the write ends or the screen closes.

#include "devicedata/FileMakeUnitPart.h"
#include "session/SoundTransfer.h"
#include "session/UnitUploadExchange.h"
#include "session/UnitWritePlan.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <memory>

class UnitBuildFolder;
class QVRTcpipSocket;
class NetworkToolbar;
class frmFileMake;

class FileMakeUnitLink : public QObject, public FileMakeUnitPart {
    Q_OBJECT
public:
    explicit FileMakeUnitLink(frmFileMake &screen);
    ~FileMakeUnitLink() override;
    // The factory the main menu hands to the screen.
    static std::unique_ptr<FileMakeUnitPart> create(frmFileMake &screen);

    void openSession() override;
    QString makeBuildFolder() override;
    void dropBuildFolder() override;
    bool startWrite() override;
    qint32 unitSoundLength(int id) const override;
    bool linkUp() const override;
    void enableControls(bool fEnable, bool fPlaying) override;
    void closeSession() override;

    // Plans the write from the screen's assignments and the unit's memory; the steps of the
    // progress bar come back. False when the plan refused (told to the operator).
    bool fnfMakeTransferList(qint16 &steps);
    // The unit's sounds, names, times and kinds of an 0xA2 frame into the grids.
    void sbFillUnitSounds(const QByteArray &frame);
    // Ends a write with the answer's command and result.
    void sbWriteFinished(quint8 command, quint8 result);
    // Tells the write's result and gives the screen back.
    void sbShowWriteResult();
    // The folder the current write builds in; empty when none.
    QString buildFolder() const;

    NetworkToolbar *netTool;
    QVRTcpipSocket *tcpSock = nullptr;

    qint32 mlUnitFreeSpace = 0;
    std::array<qint32, kUnitSoundIds + 1> mlUnitSoundLength{};
    quint8 mbFileInfoResult = 0;
    QByteArray msFileInfoFrame;
    bool mfResultPending = false;
    quint8 mbWriteCommand = 0;
    quint8 mbWriteResult = 0;

private:
    void tcpSock_ReceiveComplete(qint32 bytesTotal, const QByteArray &RecvData);
    void onKeepAlive();
    void tcpSock_SendComplete(const QByteArray &SendData);
    void netTool_NetToolClickReload();
    void netTool_NetToolClickActMode();
    void netTool_NetToolClickCancel();
    void lockForSession();
    // The channels, repeats, names and usage of the unit's schedule from the session copy.
    void fillScheduleNames();
    void giveBack();
    void unloadScreen();

    QPointer<frmFileMake> m_screen;
    SoundTransfer m_transfer;
    UnitUploadExchange m_upload;
    std::unique_ptr<UnitBuildFolder> m_buildRoot;
    bool m_closing = false;
    // A write has started and not yet ended, and the command of the last frame it sent: a
    // request the operator declines to retry ends the write with it.
    bool m_writing = false;
    quint8 m_writeFrame = 0;
    // The plan refused: the keep-alive answer then due only ends its NetMode. The make gave
    // the screen back at once, and by that answer the operator may be in the next make.
    bool m_planRefused = false;
};
