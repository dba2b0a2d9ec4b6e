#include "tests/support/DoubleClick.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace {

// The window system's clock for the double clicks made here: each begun past the last one's
// interval, so that two of them never join.
quint64 nextTimestamp()
{
    static quint64 last = 0;
    return last += 2 * quint64(std::max(1, QGuiApplication::styleHints()->mouseDoubleClickInterval()));
}

// A press the window system would not hand the widget: a pop-up open elsewhere takes it to close
// itself, a modal window of another stands over it.
bool takenFrom(QWidget *widget)
{
    if (QWidget *popup = QApplication::activePopupWidget(); popup && popup != widget->window())
        return true;
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != widget->window() && !modal->isAncestorOf(widget);
}

void send(QWidget *to, QEvent::Type type, const ScreenPress &press, quint64 timestamp)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(press.button);
    const QPointF local = to->mapFromGlobal(QPointF(press.global));
    QMouseEvent event(type, local, QPointF(press.global), press.button, held, press.modifiers);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(to, &event);
}

// A press at the point, `first` the press type (a press or the second press of a double click),
// and its release to the same widget while it lasts. True when it reached a widget.
bool pressAt(const ScreenPress &press, QEvent::Type first, quint64 timestamp)
{
    QWidget *target = widgetAtScreenPoint(press.global);
    if (!target || takenFrom(target))
        return false;
    QPointer<QWidget> receiver(target);
    send(target, first, press, timestamp);
    if (receiver)
        send(receiver, QEvent::MouseButtonRelease, press, timestamp + 1);
    return true;
}

} // namespace

QWidget *widgetAtScreenPoint(const QPoint &global)
{
    QWidgetList windows;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() != Qt::ToolTip && top->frameGeometry().contains(global))
            windows << top;
    if (windows.isEmpty())
        return nullptr;
    // The order the window system stacks them in: what opened last over what it opened from.
    std::reverse(windows.begin(), windows.end());
    for (QWidget *front : {QApplication::activePopupWidget(), QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (front && windows.contains(front)) {
            windows.removeOne(front);
            windows.prepend(front);
            break;
        }
    QWidget *window = windows.first();
    QWidget *child = window->childAt(window->mapFromGlobal(global));
    return child ? child : window;
}

bool pressAgainAt(const ScreenPress &first)
{
    // Within the double-click interval of the first, whatever the handling of the first took: the
    // window system stamps a press when the clerk makes it.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    return pressAt(first, QEvent::MouseButtonDblClick, first.timestamp + quint64(std::max(1, interval / 4)));
}

void doubleClickAt(const QPoint &global, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    const ScreenPress first{global, button, modifiers, nextTimestamp()};
    const auto given = std::make_shared<bool>(false);
    QTimer::singleShot(0, qApp, [first, given] {
        pressAgainAt(first);
        *given = true;
    });
    pressAt(first, QEvent::MouseButtonPress, first.timestamp);
    while (!*given)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
