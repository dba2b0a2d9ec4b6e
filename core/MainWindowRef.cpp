#include "core/MainWindowRef.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> registered;
std::function<void()> childClosed;

QMdiArea *workArea()
{
    auto *main = qobject_cast<QMainWindow *>(mainWindow());
    return main ? qobject_cast<QMdiArea *>(main->centralWidget()) : nullptr;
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

void showChildWindow(QWidget *screen, bool backToMenu)
{
    screen->setAttribute(Qt::WA_DeleteOnClose);
    // The handler runs once the screen and its frame are gone, not inside their destruction:
    // it may process events, and with them the frame's own deletion.
    if (backToMenu)
        QObject::connect(screen, &QObject::destroyed, [] {
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    if (childClosed)
                        childClosed();
                },
                Qt::QueuedConnection);
        });
    QMdiArea *area = workArea();
    if (!area) {
        screen->show();
        return;
    }
    QMdiSubWindow *frame = area->addSubWindow(screen);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    screen->setFocus();
}

void placeChildWindow(QWidget *screen)
{
    if (QMdiArea *area = workArea()) {
        QMdiSubWindow *frame = area->addSubWindow(screen, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        frame->hide();
    }
}
