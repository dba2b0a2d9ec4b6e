#include "core/mdlWindow.h"

#include <QEvent>
#include <QWidget>

namespace {

const char *const CloseRefusalName = "qvrCloseRefusal";

// Eats the close requests that come from the window system, as a window without a Close item
// never receives them; close() from the program is not spontaneous and goes through.
class CloseRefusal : public QObject {
public:
    explicit CloseRefusal(QObject *parent) : QObject(parent) { setObjectName(QLatin1String(CloseRefusalName)); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Close || !event->spontaneous())
            return false;
        event->ignore();
        return true;
    }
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

// Changing flags re-creates the native window, which hides it; put it back where it was.
void applyFlags(QWidget &form, Qt::WindowFlags flags)
{
    const bool visible = form.isVisible();
    const QRect geometry = form.geometry();
    form.setWindowFlags(flags);
    form.setGeometry(geometry);
    if (visible)
        form.show();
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
    Qt::WindowFlags flags = frameItems(*form);
    if (!(flags & hint))
        return 0;
    if (enable)
        return 1;
    applyFlags(*form, flags & ~hint);
    if (index == SystemMenuItem::Close && !form->findChild<QObject *>(QLatin1String(CloseRefusalName),
                                                                       Qt::FindDirectChildrenOnly))
        form->installEventFilter(new CloseRefusal(form));
    return 1;
}
