/*
 * Filters mouse events on their way to option and check boxes and moves those that hit the blank
 * part onto the clickable part. The filter passes over whatever is not a left-button event from
 * the window system, then compares the position with the rectangle the box's style reports. A
 * moved event goes straight to the box and the original stops there.
 */
#include "core/OptionBoxClick.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The part of an option or check box that Qt lets take a click: its mark and its caption.
QRect clickRect(QAbstractButton *box, bool option)
{
    QStyleOptionButton look;
    look.initFrom(box);
    look.text = box->text();
    look.icon = box->icon();
    look.iconSize = box->iconSize();
    return box->style()->subElementRect(option ? QStyle::SE_RadioButtonClickRect : QStyle::SE_CheckBoxClickRect,
                                        &look, box);
}

bool leftButtonEvent(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return static_cast<const QMouseEvent *>(event)->button() == Qt::LeftButton;
    case QEvent::MouseMove:
        // A move event's button() is always NoButton, so the held buttons are tested instead.
        return static_cast<const QMouseEvent *>(event)->buttons() & Qt::LeftButton;
    default:
        return false;
    }
}

class WholeWidthClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        // Events the program sends itself are not spontaneous and pass through as they are.
        if (!leftButtonEvent(event) || !event->spontaneous())
            return false;
        const bool option = qobject_cast<QRadioButton *>(receiver);
        if (!option && !qobject_cast<QCheckBox *>(receiver))
            return false;
        auto *box = static_cast<QAbstractButton *>(receiver);
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        const QRect clickable = clickRect(box, option);
        // A release outside the box is not moved, so dragging off before letting go still cancels
        // the click.
        if (!box->isEnabled() || !box->rect().contains(at) || clickable.contains(at))
            return false;
        // Handled by the box as at the middle of its mark and caption; given to the box itself,
        // so that no filter sees the click twice.
        const QPointF shift = QPointF(clickable.center()) - mouse->position();
        // One shift applies to all three positions, keeping them consistent: with a clickable part
        // 60 wide from x 0 (centre 29), a press at x 100 shifts by -71 and lands on 29.
        QMouseEvent onCaption(mouse->type(), mouse->position() + shift, mouse->scenePosition() + shift,
                              mouse->globalPosition() + shift, mouse->button(), mouse->buttons(), mouse->modifiers(),
                              mouse->pointingDevice());
        onCaption.setTimestamp(mouse->timestamp());
        static_cast<QObject *>(box)->event(&onCaption);
        // The box saw only the copy, so its verdict is carried back to the event Qt goes on with.
        event->setAccepted(onCaption.isAccepted());
        return true;
    }
};

} // namespace

void takeOptionBoxClicksOnWholeWidth(QObject *application)
{
    // The application is the filter's parent and so deletes it.
    application->installEventFilter(new WholeWidthClicks(application));
}
