#include "core/FocusSelection.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

namespace {

// The selection drawn as the desktop draws it in a box with the focus, or in the box's own
// colours (not seen) in one without.
void drawSelection(QLineEdit *box)
{
    const bool shown = box->hasFocus();
    const QPalette desktop = QApplication::palette(box);
    QPalette palette = box->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, QPalette::Highlight,
                         shown ? desktop.brush(group, QPalette::Highlight) : palette.brush(group, QPalette::Base));
        palette.setBrush(group, QPalette::HighlightedText,
                         shown ? desktop.brush(group, QPalette::HighlightedText) : palette.brush(group, QPalette::Text));
    }
    // An equal palette changes nothing, so the change this makes ends here.
    box->setPalette(palette);
}

} // namespace

void showSelectionWithFocusOnly(QObject *receiver, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Polish && type != QEvent::FocusIn && type != QEvent::FocusOut && type != QEvent::PaletteChange)
        || !receiver->isWidgetType())
        return;
    auto *widget = static_cast<QWidget *>(receiver);
    if (auto *box = qobject_cast<QLineEdit *>(widget)) {
        drawSelection(box);
        return;
    }
    // A spin box or a combo box takes the focus for its text box.
    if (type == QEvent::FocusIn || type == QEvent::FocusOut)
        for (QLineEdit *box : widget->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
            if (box->focusProxy() == widget)
                drawSelection(box);
}
