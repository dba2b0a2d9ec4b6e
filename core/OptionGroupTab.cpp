/*
 * Rewrites the focus policies of a window's option buttons just before Tab or Shift+Tab acts on
 * them. The buttons are found through the whole window, gathered by parent widget, and each group
 * is then settled on its own. Nothing is remembered between presses, so a selection changed or
 * disabled since the last one is taken into account.
 */
#include "core/OptionGroupTab.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QSet>
#include <QWidget>

namespace {

// An option button, round or drawn as a push button: one of a set that exclude each other.
QAbstractButton *asOption(QObject *object)
{
    auto *button = qobject_cast<QAbstractButton *>(object);
    return button && button->isCheckable() && button->autoExclusive() ? button : nullptr;
}

// The options that exclude each other: the option buttons of one parent.
QList<QAbstractButton *> groupOf(QWidget *parent)
{
    QList<QAbstractButton *> options;
    for (QObject *child : parent->children())
        if (QAbstractButton *option = asOption(child))
            options << option;
    return options;
}

void setTabStop(QWidget *option, bool stop)
{
    const Qt::FocusPolicy policy = option->focusPolicy();
    // Only the Tab bit changes, so an option that is no stop can still take the focus by a click:
    // StrongFocus (11) becomes 10, and 11 again later.
    option->setFocusPolicy(stop ? Qt::FocusPolicy(policy | Qt::TabFocus) : Qt::FocusPolicy(policy & ~Qt::TabFocus));
}

} // namespace

void offerSelectedOptions(QObject *receiver, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !receiver->isWidgetType())
        return;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
        return;
    QWidget *window = static_cast<QWidget *>(receiver)->window();
    // A set, since several options share one parent and the group needs settling once.
    QSet<QWidget *> groups;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (asOption(button) && button->parentWidget())
            groups.insert(button->parentWidget());
    for (QWidget *parent : std::as_const(groups)) {
        const QList<QAbstractButton *> options = groupOf(parent);
        QAbstractButton *selected = nullptr;
        // A checked option that is disabled or hidden within the window cannot take the focus, so
        // it must not become the only stop.
        for (QAbstractButton *option : options)
            if (option->isChecked() && option->isEnabled() && option->isVisibleTo(window))
                selected = option;
        // With A, B and C and B selected, only B keeps its stop; if B is disabled, `selected`
        // stays null and all three get theirs back.
        for (QAbstractButton *option : options)
            setTabStop(option, !selected || option == selected);
    }
}
