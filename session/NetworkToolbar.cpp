/*
 * Builds a row of five buttons and turns a press of an enabled one into a signal for the host. The
 * click slots share one path: press checks the button, writes the log line and answers whether the
 * slot may emit. The slots serve the buttons' clicked signals and direct calls alike, so the check
 * and the log line hold for both routes.
 */
#include "session/NetworkToolbar.h"

#include "session/frmNetLog.h"

#include <QFrame>
#include <QPushButton>

namespace {
constexpr int kWidth = 300;
constexpr int kHeight = 20;
constexpr int kButtonWidth = 60;
}

NetworkToolbar::NetworkToolbar(QWidget *host) : QWidget(host)
{
    setObjectName(QStringLiteral("netTool"));
    picToolbar = new QFrame(this);
    picToolbar->setObjectName(QStringLiteral("picToolbar"));
    picToolbar->setFrameShape(QFrame::NoFrame);
    picToolbar->setGeometry(0, 0, kWidth, kHeight);
    // The reference member binds to the toolbar's own pointer field, so the loop below creates
    // each button and fills its field in one assignment. The fields hold no usable pointer before
    // that, which is why the connects come after the loop.
    struct ButtonSetup {
        QPushButton *&button;
        const char *name;
        QString caption;
        QString tip;
    };
    const ButtonSetup buttons[] = {
        {cmdActMode, "cmdActMode", QStringLiteral("自動放送"), QString()},
        {cmdStart, "cmdStart", QStringLiteral("放送開始"), QStringLiteral("手動放送を開始します。")},
        {cmdCancel, "cmdCancel", QStringLiteral("放送中止"), QStringLiteral("手動放送を中止します。")},
        {cmdSend, "cmdSend", QStringLiteral("転送"), QStringLiteral("QVR-X740に登録内容を転送します。")},
        {cmdReload, "cmdReload", QStringLiteral("再読込"), QStringLiteral("本体の情報を読み込み直します。")},
    };
    // Runs 0, 60, 120, 180, 240: five buttons of 60 fill kWidth exactly, so a sixth would need a
    // wider strip.
    int left = 0;
    for (const ButtonSetup &setup : buttons) {
        setup.button = new QPushButton(setup.caption, picToolbar);
        setup.button->setObjectName(QLatin1String(setup.name));
        setup.button->setToolTip(setup.tip);
        setup.button->setGeometry(left, 0, kButtonWidth, kHeight);
        left += kButtonWidth;
    }
    connect(cmdActMode, &QPushButton::clicked, this, &NetworkToolbar::cmdActMode_Click);
    connect(cmdStart, &QPushButton::clicked, this, &NetworkToolbar::cmdStart_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &NetworkToolbar::cmdCancel_Click);
    connect(cmdSend, &QPushButton::clicked, this, &NetworkToolbar::cmdSend_Click);
    connect(cmdReload, &QPushButton::clicked, this, &NetworkToolbar::cmdReload_Click);
    // Whatever size its host gives it, it keeps its own.
    setFixedSize(kWidth, kHeight);
    // An explicitly hidden child stays hidden when its parent is shown.
    hide();
}

void NetworkToolbar::setToolbarEnabled(bool fEnabled)
{
    picToolbar->setEnabled(fEnabled);
    // Disabling leaves each button disabled in its own right, and enabling the frame alone would
    // not bring it back.
    for (QPushButton *button : {cmdActMode, cmdCancel, cmdReload, cmdSend, cmdStart})
        button->setEnabled(fEnabled);
}

// Reads the frame alone, so a single disabled button does not change the answer.
bool NetworkToolbar::toolbarEnabled() const { return picToolbar->isEnabled(); }

bool NetworkToolbar::press(QPushButton *button)
{
    // A direct call of a slot bypasses Qt's own block on clicking a disabled button.
    if (!button->isEnabled())
        return false;
    // With no log window loaded just the memo is left out; the event still follows.
    if (frmNetLog *hub = frmNetLog::loaded())
        hub->msbSocketLogMemo(QStringLiteral("◆") + gfnsFormName(parentWidget()) + QLatin1Char('\t') + button->text());
    return true;
}

void NetworkToolbar::cmdActMode_Click()
{
    if (press(cmdActMode))
        emit NetToolClickActMode();
}

void NetworkToolbar::cmdCancel_Click()
{
    if (press(cmdCancel))
        emit NetToolClickCancel();
}

void NetworkToolbar::cmdReload_Click()
{
    if (press(cmdReload))
        emit NetToolClickReload();
}

void NetworkToolbar::cmdSend_Click()
{
    if (press(cmdSend))
        emit NetToolClickSend();
}

void NetworkToolbar::cmdStart_Click()
{
    if (press(cmdStart))
        emit NetToolClickStart();
}
