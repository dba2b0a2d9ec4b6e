#include "core/FocusSelection.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>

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

// Qt shows the caret of a box whose text is selected while the focus is elsewhere, steady once
// the box has had the focus or been hidden: a screen that selects an entry as it opens on its
// grid, or that comes back from another screen, would show a caret where no key goes. What hides
// it is the box's own handling of a lost focus, given to the box alone (no filter or screen
// sees it), as for a window left (the selection stays), with its signals held (no
// editingFinished) and the input panel of the box that has the focus left alone.
void hideCaretWithoutFocus(QLineEdit *box)
{
    if (box->hasFocus())
        return;
    QFocusEvent lost(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    const QSignalBlocker quiet(box);
    const bool inputPanel = qApp->autoSipEnabled();
    qApp->setAutoSipEnabled(false);
    static_cast<QObject *>(box)->event(&lost);
    qApp->setAutoSipEnabled(inputPanel);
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
        if (type == QEvent::Polish) {
            QObject::connect(box, &QLineEdit::selectionChanged, box, [box] { hideCaretWithoutFocus(box); });
            hideCaretWithoutFocus(box);
        }
        drawSelection(box);
        return;
    }
    // A spin box or a combo box takes the focus for its text box.
    if (type == QEvent::FocusIn || type == QEvent::FocusOut)
        for (QLineEdit *box : widget->findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
            if (box->focusProxy() == widget)
                drawSelection(box);
}
