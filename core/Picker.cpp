#include "core/Picker.h"

#include "core/FormKeys.h"
#include "core/mdlInput.h"
#include "core/mdlWheelScroll.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

bool inside(const QWidget *holder, const QObject *object)
{
    if (!object || !object->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(object);
    return widget == holder || holder->isAncestorOf(widget);
}

class PickerBinding : public QObject {
public:
    explicit PickerBinding(const PickerParts &parts) : QObject(parts.frame), m(parts)
    {
        m.frame->installEventFilter(this);
        if (m.wheelList)
            m.wheelList->installEventFilter(this);
        keepOwnEscape(m.frame);
        connect(qApp, &QApplication::focusChanged, this, &PickerBinding::focusMoved);
    }
    ~PickerBinding() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // Keys and clicks anywhere are watched only while the picker stands open.
            if (watched == m.frame)
                qApp->installEventFilter(this);
            break;
        case QEvent::Hide:
            // Before the window moves the focus on to the control after the frame.
            if (watched == m.frame) {
                qApp->removeEventFilter(this);
                if (focusInside())
                    handBack();
            }
            break;
        case QEvent::FocusIn:
            if (watched == m.wheelList)
                gsbWheelHook(m.screen, m.wheelList);
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape && inside(m.frame, watched)) {
                m.frame->hide();
                return true;
            }
            break;
        case QEvent::MouseButtonPress:
            // A click beside it where nothing takes the focus: on a window of its own, the
            // screen's background, a frame or a label.
            if (m.frame->isVisible() && focusInside() && inside(m.screen, watched) && !inside(m.frame, watched))
                m.frame->hide();
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool focusInside() const { return inside(m.frame, m.frame->window()->focusWidget()); }
    // The focus left the list for the screen or what holds it (a click beside it, in a child
    // window that takes the focus itself) rather than for a control.
    void focusMoved(QWidget *old, QWidget *now)
    {
        if (!inside(m.frame, old) || !now || !now->isAncestorOf(m.frame))
            return;
        m.frame->hide();
        handBack();
    }
    void handBack()
    {
        if (m.wheelList)
            gsbWheelUnhook();
        gsbSetFocusSafe(m.box());
    }

    PickerParts m;
};

} // namespace

void bindPicker(const PickerParts &parts) { new PickerBinding(parts); }
