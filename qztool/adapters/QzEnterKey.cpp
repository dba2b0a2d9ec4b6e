/*
 * Moves the focus on Enter by an event filter that holds a table of controls and target functions.
 * The filter is a child of the form and is deleted with it. The table is searched anew at each
 * Enter key press and the target function is called only then, so where Enter leads may depend on
 * the form's state at that moment.
 */
#include "qztool/adapters/QzEnterKey.h"

#include "core/FormKeys.h"
#include "core/mdlInput.h"

#include <QKeyEvent>
#include <QWidget>

void QzEnterKey::bind(QWidget *form, QzEnterTable table) { new QzEnterKey(form, std::move(table)); }

QzEnterKey::QzEnterKey(QWidget *form, QzEnterTable table)
    : QObject(form), mTable(std::move(table))
{
    for (QWidget *child : form->findChildren<QWidget *>())
        child->installEventFilter(this);
    keepOwnEnterRule(form);
}

bool QzEnterKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // the Enter reaches this filter as a key press, not as a shortcut
        return true;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    for (const auto &[control, next] : mTable) {
        // isAncestorOf also matches the inner parts of a compound control, such as a spin box's
        // line edit. The first matching pair decides, even if its target is null.
        if (control == widget || control->isAncestorOf(widget)) {
            if (QWidget *target = next())
                gsbSetFocusSafe(target);
            break;
        }
    }
    return true;
}
