#pragma once
// The communication log window as the view of a link session, as both programs show it: the
// program's message boxes, the communicating dialog, the keep-alive picture, the connect box,
// and the frame, error and memo rows of the log. Each program's hub window derives from it and
// adds what only it shows (QVR-PC the main window's strip, the adapter tool its tray icon).

#include "link/LanLogWindow.h"
#include "link/LanSessionView.h"

class LanSessionWindow : public LanLogWindow, protected LanSessionView {
    Q_OBJECT
protected:
    LanSessionWindow() = default;

    // The program's own reading of a frame for its row.
    virtual NetLogFields splitFrame(const QByteArray &frame, bool sent) const = 0;
    virtual QString frameDetail(const QByteArray &frame, bool sent, const QString &eventText) const = 0;
    // A frame or error row has been written (in debug mode).
    virtual void rowWritten(const QString & /*direction*/, const NetLogFields & /*fields*/,
                            const QString & /*detail*/) {}

    int showMessage(int number) override;
    void showLinkText(const QString &text) override;
    bool messageBoxOpen() const override;
    void showMessageAfterBoxes(int number) override;
    void closeMessageBox() override;
    void reportNoOwner() override;
    void showConnecting(Connecting step) override;
    bool watchCancel(const std::function<void()> &cancel) override;
    void sessionStarted() override { resetLogWindow(); }
    // The blank line that ends a session's lines in "TcpLog.log"; the window hides.
    void sessionEnded() override;
    void showKeepAlive(bool running) override { showKeepAlivePicture(running); }
    void enableInitMode(bool enabled) override;
    void logFrame(const QByteArray &frame, bool sent, const QString &eventText) override;
    void logDataError(const QByteArray &frame, const QString &description) override;
    void logLinkError(qint32 sCode, qint16 number, const QString &text) override;
    void logMemo(quint8 command, const QString &memo) override { writeMemoRow(command, memo); }
    void logLine(const QString &line) override;

private:
    QMetaObject::Connection m_cancelWatch;
    void writeRow(const QString &direction, const NetLogFields &fields, const QString &detail);
};
