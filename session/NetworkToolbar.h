#pragma once
// The network toolbar of every screen that works on the main unit over a session: five
// buttons whose presses become events for the hosting screen. It never shows: the operator
// presses the screen's own buttons and the main window's link strip, which press it. The operator's clicks, the
// screen's own buttons and the main window's link buttons all press it through its public
// click members, so a disabled button silences every source at once. Each press is noted in
// the communication log.

#include <QWidget>

class QFrame;
class QPushButton;

class NetworkToolbar : public QWidget {
    Q_OBJECT
public:
    // The hosting screen is the parent.
    explicit NetworkToolbar(QWidget *host);

    // The strip and all five buttons together.
    void setToolbarEnabled(bool fEnabled);
    bool toolbarEnabled() const;

    QFrame *picToolbar;
    QPushButton *cmdActMode;
    QPushButton *cmdStart;
    QPushButton *cmdCancel;
    QPushButton *cmdSend;
    QPushButton *cmdReload;

public slots:
    void cmdActMode_Click();
    void cmdCancel_Click();
    void cmdReload_Click();
    void cmdSend_Click();
    void cmdStart_Click();

signals:
    void NetToolClickActMode();
    void NetToolClickCancel();
    void NetToolClickReload();
    void NetToolClickSend();
    void NetToolClickStart();

private:
    // Nothing happens for a disabled button; otherwise the memo, then the event.
    bool press(QPushButton *button);
};
