#include "core/mdlWindow.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

const char *const FrameRequestsName = "qvrFrameRequests";

// The frame items a window has: spelt out once the window customises them, else the window
// system's defaults for its type.
Qt::WindowFlags frameItems(const QWidget &form)
{
    const Qt::WindowFlags flags = form.windowFlags();
    if (flags & Qt::CustomizeWindowHint)
        return flags;
    Qt::WindowFlags items = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form.windowType() == Qt::Window)
        items |= Qt::WindowMinMaxButtonsHint;
    return flags | Qt::CustomizeWindowHint | items;
}

// Answers what the window system asks of a window for an item the window lacks: the window
// never receives such a close request (the way-back button, where the window has one, is
// pressed instead), and a minimise or maximise is undone. Some window managers draw the items
// whatever the window asks for. The program's own close() and window states go through.
class FrameRequests : public QObject {
public:
    explicit FrameRequests(QWidget &form) : QObject(&form), m_form(form)
    {
        setObjectName(QLatin1String(FrameRequestsName));
        form.installEventFilter(this);
    }

    static FrameRequests &of(QWidget &form)
    {
        if (auto *requests = form.findChild<FrameRequests *>(QLatin1String(FrameRequestsName), Qt::FindDirectChildrenOnly))
            return *requests;
        return *new FrameRequests(form);
    }

    QPointer<QAbstractButton> wayBack;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!event->spontaneous())
            return false;
        const Qt::WindowFlags items = frameItems(m_form);
        if (event->type() == QEvent::Close && !(items & Qt::WindowCloseButtonHint)) {
            event->ignore();
            // Pressed once the request has been answered; a button that is disabled by then
            // does nothing, as the operator's click would not.
            if (wayBack)
                QMetaObject::invokeMethod(wayBack, &QAbstractButton::click, Qt::QueuedConnection);
            return true;
        }
        if (event->type() == QEvent::WindowStateChange) {
            Qt::WindowStates refused;
            if (!(items & Qt::WindowMinimizeButtonHint))
                refused |= Qt::WindowMinimized;
            if (!(items & Qt::WindowMaximizeButtonHint))
                refused |= Qt::WindowMaximized | Qt::WindowFullScreen;
            if (m_form.windowState() & refused)
                QTimer::singleShot(0, &m_form, [this, refused] { m_form.setWindowState(m_form.windowState() & ~refused); });
        }
        return false;
    }

private:
    QWidget &m_form;
};

Qt::WindowFlags itemHint(int index)
{
    switch (index) {
    case SystemMenuItem::Minimize:
        return Qt::WindowMinimizeButtonHint;
    case SystemMenuItem::Maximize:
        return Qt::WindowMaximizeButtonHint;
    case SystemMenuItem::Close:
        return Qt::WindowCloseButtonHint;
    default:
        return {};
    }
}

// Hands the window system the new flags on the window as it stands. QWidget::setWindowFlags
// would re-create the native window: it would vanish and come back, and the window manager
// would stack it anew, often under the active window.
void applyFlags(QWidget &form, Qt::WindowFlags flags)
{
    form.overrideWindowFlags(flags);
    if (QWindow *window = form.windowHandle())
        window->setFlags(flags);
}

} // namespace

std::int32_t gfnlSetTopMost(QWidget *form, int mode)
{
    if (!form || (mode != 0 && mode != 1))
        return 0;
    Qt::WindowFlags flags = form->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, mode == 1);
    applyFlags(*form, flags);
    form->show();
    return 1;
}

std::int32_t gfnlSystemMenuItem(QWidget *form, int index, bool enable)
{
    const Qt::WindowFlags hint = itemHint(index);
    if (!form || !hint)
        return 0;
    const Qt::WindowFlags flags = frameItems(*form);
    const bool had = flags & hint;
    if (enable)
        return had ? 1 : 0;
    if (had)
        applyFlags(*form, flags & ~hint);
    FrameRequests::of(*form);
    return had ? 1 : 0;
}

void routeCloseRequestTo(QWidget *form, QAbstractButton *wayBack)
{
    if (!form)
        return;
    gfnlSystemMenuItem(form, SystemMenuItem::Close, false);
    FrameRequests::of(*form).wayBack = wayBack;
}
