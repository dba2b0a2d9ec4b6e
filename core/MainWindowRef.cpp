#include "core/MainWindowRef.h"

#include "core/ScreenFocus.h"
#include "core/ScreenKit.h"
#include "core/ScreenLifetime.h"


#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> registered;
std::function<void()> childClosed;
// The open screens that hand control back to the menu when they close.
QList<QPointer<QWidget>> menuScreens;

// Hands control back to the menu once the last screen that does so has been unloaded.
void backToMenuWhenClosed()
{
    QMetaObject::invokeMethod(
        qApp,
        [] {
            const auto closed = menuScreens.removeIf([](const QPointer<QWidget> &open) { return open.isNull() || isUnloaded(open); });
            if (closed > 0 && childClosed && menuScreens.isEmpty())
                childClosed();
        },
        Qt::QueuedConnection);
}

QMdiArea *workArea()
{
    auto *main = qobject_cast<QMainWindow *>(mainWindow());
    return main ? qobject_cast<QMdiArea *>(main->centralWidget()) : nullptr;
}

// Keeps a child-window frame with the screen it holds: sized to it, hidden when the screen is
// hidden, shown (never minimised) when it is shown, deleted when it is deleted; the focus goes
// into the screen as it shows or is enabled again (core/ScreenFocus.h). Lives as a
// child of the frame.
class FrameFollower : public QObject {
public:
    FrameFollower(QMdiSubWindow *frame, QWidget *screen) : QObject(frame), frame(frame), screen(screen)
    {
        screen->installEventFilter(this);
        frame->installEventFilter(this);
        // Later: the frame may be the one deleting the screen, and then goes first.
        QObject::connect(screen, &QObject::destroyed, frame, &QObject::deleteLater);
        fit();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == frame) {
            // A frame is never left minimised or shaded while its screen is shown.
            if (event->type() == QEvent::WindowStateChange && screen && screen->isVisibleTo(frame) &&
                (frame->isMinimized() || frame->isShaded()))
                QMetaObject::invokeMethod(frame, &QWidget::showNormal, Qt::QueuedConnection);
            return false;
        }
        switch (event->type()) {
        case QEvent::HideToParent:
            frame->hide();
            break;
        case QEvent::ShowToParent:
            if (frame->isMinimized() || frame->isShaded())
                frame->showNormal();
            fit();
            frame->show();
            focusOpeningControl(screen);
            break;
        case QEvent::EnabledChange:
            // A screen is disabled while it loads: the focus it lost comes back once it is done.
            focusOpeningControl(screen);
            break;
        case QEvent::Resize:
            fit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void fit()
    {
        if (!screen || frame->isMinimized() || frame->isShaded())
            return;
        const QMargins margins = frame->contentsMargins();
        frame->resize(screen->width() + margins.left() + margins.right(),
                      screen->height() + margins.top() + margins.bottom());
    }

    QMdiSubWindow *frame;
    // Kept, not asked of the frame: the frame's own events reach the filter while it is
    // destroyed, when it is no frame any more.
    QPointer<QWidget> screen;
};

// Frames a screen in the work area: a title bar without minimise and maximise buttons (the
// close box only where the screen asks for one), sized to the screen and following it.
QMdiSubWindow *addFrame(QMdiArea *area, QWidget *screen, bool closeBox)
{
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (closeBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    QMdiSubWindow *frame = area->addSubWindow(screen, flags);
    // The frame is no stop of Tab: met on the way round, it would hand the focus back to the
    // control it last held, and Tab could never pass that control.
    frame->setFocusPolicy(Qt::ClickFocus);
    new FrameFollower(frame, screen);
    return frame;
}
}

void setMainWindow(QWidget *window) { registered = window; }

QWidget *mainWindow() { return registered.data(); }

void centreInMainWindow(QWidget *dialog)
{
    QWidget *main = mainWindow();
    if (!main)
        return;
    const QPoint topLeft((main->width() - dialog->width()) / 2, (main->height() - dialog->height()) / 2);
    dialog->move(main->mapToGlobal(topLeft));
}

void setChildWindowClosedHandler(std::function<void()> handler) { childClosed = std::move(handler); }

QWidget *mainClientArea()
{
    QWidget *client = mainWindow();
    if (auto *main = qobject_cast<QMainWindow *>(client); main && main->centralWidget())
        client = main->centralWidget();
    if (auto *area = qobject_cast<QAbstractScrollArea *>(client))
        client = area->viewport();
    return client;
}

QWidget *childWindowFrame(QWidget *screen)
{
    QWidget *parent = screen->parentWidget();
    return parent && parent->inherits("QMdiSubWindow") ? parent : screen;
}

void showChildWindow(QWidget *screen, bool backToMenu, bool closeBox)
{
    screen->setAttribute(Qt::WA_DeleteOnClose);
    // The handler runs once the screen is gone, or unloaded with its deletion waiting for its
    // handlers, from the event loop, not inside its closing or destruction: it may process
    // events, and with them the frame's own deletion. A screen opened again in the meantime
    // keeps the menu away.
    if (backToMenu && !menuScreens.contains(screen)) {
        static const bool hooked = (addHeldDeletionHook([](QObject *) { backToMenuWhenClosed(); }), true);
        Q_UNUSED(hooked);
        menuScreens.append(screen);
        QObject::connect(screen, &QObject::destroyed, &backToMenuWhenClosed);
    }
    QMdiArea *area = workArea();
    if (!area) {
        screen->show();
        return;
    }
    QMdiSubWindow *frame = addFrame(area, screen, closeBox);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    centreScreen(screen);
    frame->show();
    focusOpeningControl(screen);
}

void closeUnopenedScreen(QWidget *screen)
{
    // Out of the list first: the screen's later destruction then hands nothing back twice.
    const auto removed = menuScreens.removeIf([screen](const QPointer<QWidget> &open) { return open == screen; });
    childWindowFrame(screen)->close();
    if (removed > 0 && childClosed && menuScreens.isEmpty())
        childClosed();
}

void placeChildWindow(QWidget *screen)
{
    if (QMdiArea *area = workArea()) {
        QMdiSubWindow *frame = addFrame(area, screen, false);
        centreScreen(screen);
        frame->hide();
    }
}
