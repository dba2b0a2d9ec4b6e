#include "core/frmDlgConnecting.h"

#include "core/MainWindowRef.h"
#include "core/ScreenKit.h"
#include "platform/YieldSeam.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kFrames = 10;
constexpr int kFrameW = 324;
constexpr int kFrameH = 13;

// Frame i of the animation: a run of blocks travelling left to right, one step per frame.
QPixmap animationFrame(int index)
{
    QPixmap frame(kFrameW, kFrameH);
    frame.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&frame);
    const int blockW = kFrameW / (kFrames * 2);
    for (int block = 0; block < kFrames * 2; ++block) {
        const bool lit = (block / 2) % kFrames == index - 1 || (block / 2 + 1) % kFrames == index - 1;
        p.fillRect(block * blockW + 1, 1, blockW - 2, kFrameH - 2, lit ? QColor(0x20, 0x60, 0xD0) : QColor(0xC8, 0xD4, 0xE8));
    }
    return frame;
}
} // namespace

frmDlgConnecting::frmDlgConnecting()
    : QDialog(mainWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDlgConnecting"));
    setWindowTitle(QStringLiteral("通信中です"));
    setCursor(Qt::WaitCursor);

    lblMessage = named(new QLabel(QStringLiteral("QVR-X740と通信中です"), this), "lblMessage");
    QFont bold = lblMessage->font();
    bold.setBold(true);
    lblMessage->setFont(bold);
    lblMessage->setAlignment(Qt::AlignCenter);

    picProgress = named(new QLabel(this), "picProgress");
    picProgress->setFixedSize(329, 17); // 4935 x 255 twips
    picProgress->setAlignment(Qt::AlignCenter);

    for (int i = 1; i <= kFrames; ++i)
        imgProgress.push_back(animationFrame(i));

    tmrImageChange = named(new QTimer(this), "tmrImageChange");
    tmrImageChange->setInterval(100);
    connect(tmrImageChange, &QTimer::timeout, this, &frmDlgConnecting::tmrImageChange_Timer);

    auto *column = new QVBoxLayout(this);
    column->addWidget(lblMessage);
    column->addWidget(picProgress, 0, Qt::AlignHCenter);
    column->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();

    centreInMainWindow(this);
    showFrame(1);
}

void frmDlgConnecting::showFrame(int index)
{
    miImageIndex = index;
    picProgress->setPixmap(imgProgress[index - 1]);
}

// Showing the dialog activates it; a window system that keeps it active across a hide sends
// no second activation, so a fresh showing counts as one too.
bool frmDlgConnecting::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
        centreInMainWindow(this);
        if (!tmrImageChange->isActive())
            tmrImageChange->start();
    }
    return QDialog::event(event);
}

// Hidden (rather than merely left for another window): the next showing starts at frame 1.
void frmDlgConnecting::hideEvent(QHideEvent *event)
{
    tmrImageChange->stop();
    showFrame(1);
    QDialog::hideEvent(event);
}

// A close the window system asks for (its title bar, its keys) is refused; the program's own
// close hides the dialog.
void frmDlgConnecting::closeEvent(QCloseEvent *event)
{
    if (event->spontaneous())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

// Minimised or maximised from the window system, it is put back as it was.
void frmDlgConnecting::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange
        && (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        setWindowState(Qt::WindowNoState);
}

void frmDlgConnecting::reject() {}

void frmDlgConnecting::tmrImageChange_Timer()
{
    showFrame(miImageIndex % static_cast<int>(imgProgress.size()) + 1);
    gsbProcessEvents();
}
