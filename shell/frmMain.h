#pragma once
// The main window: the frame of every screen of QVR-PC (each is a sub-window of its workspace)
// and the status strip of a link session. Its load runs the start-up checks and choices.

#include "core/SingleInstance.h"

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <cstdint>
#include <memory>

class CircleShape;
class HubSessionLink;
class NetSessionLink;
struct NetStatusStrip;
class QFrame;
class QLabel;
class QLockFile;
class QMdiArea;
class QMenu;
class QPushButton;
class QToolBar;
struct StartEnvironment;

class frmMain : public QMainWindow, public SingleInstance<frmMain> {
    Q_OBJECT
public:
    frmMain();
    ~frmMain() override;

    // The load: refuses a second instance, checks the environment, leaves debug mode when
    // asked, settles the edition and clears what an earlier session left. False when the
    // program must end (the operator has been told why).
    bool Form_Load(const StartEnvironment &environment);

    // The main menu, once it exists: an operator's close request is accepted only while it is
    // showing, and then goes through its own close handling. Before any main menu is
    // registered a close request is accepted.
    void setMainMenu(QWidget *menu);
    // The running link session whose owner the strip's buttons forward to; null when none.
    void setNetSessionLink(NetSessionLink *session);

    // Whether a close request may go on. The operator's requests (title bar, keyboard, task
    // bar) are refused while a screen is open; the program's own and the desktop's are not.
    bool Form_QueryUnload(bool fromOperator);

    // The last window state other than minimised.
    Qt::WindowStates miWindowState = Qt::WindowNoState;

    QMdiArea *mdiArea;
    QMenu *mnuFile;
    QMenu *mnSetting;
    QMenu *mnuHelp;

    QToolBar *picToolbar;
    QLabel *imgConnect;
    std::array<QPixmap, 2> ilsConnect; // 0 not connected, 1 connected
    QFrame *picDisplay;
    QLabel *lblModeStatus;
    CircleShape *shpActMode;
    QLabel *lblUpdateTime;
    QPushButton *cmdActMode;
    QPushButton *cmdCancel;
    QPushButton *cmdStart;
    QPushButton *cmdTimeAdjust;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void cmdActMode_Click();
    void cmdCancel_Click();
    void cmdStart_Click();
    void cmdTimeAdjust_Click();

private:
    void buildMenus();
    void buildStatusStrip();
    bool refuseSecondInstance(const QString &programFolder);
    void removeCloseItem();
    void leaveDebugModeWhenAsked();
    bool sbSelectEdition();
    void rememberWindowState();
    NetSessionLink *sessionOwner() const;

    std::unique_ptr<QLockFile> m_instanceLock;
    QPointer<QWidget> m_mainMenu;
    NetSessionLink *m_session = nullptr;
    std::unique_ptr<HubSessionLink> m_hubLink;     // the session hub, the strip's default link
    std::unique_ptr<NetStatusStrip> m_sessionStrip; // the strip as the session sets it
};
