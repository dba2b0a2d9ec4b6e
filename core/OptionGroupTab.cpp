#include "core/OptionGroupTab.h"

#include <QKeyEvent>
#include <QRadioButton>
#include <QSet>
#include <QWidget>

namespace {

// The options that exclude each other: the auto-exclusive option buttons of one parent.
QList<QRadioButton *> groupOf(QWidget *parent)
{
    QList<QRadioButton *> options;
    for (QObject *child : parent->children())
        if (auto *option = qobject_cast<QRadioButton *>(child); option && option->autoExclusive())
            options << option;
    return options;
}

void setTabStop(QWidget *option, bool stop)
{
    const Qt::FocusPolicy policy = option->focusPolicy();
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
    QSet<QWidget *> groups;
    for (QRadioButton *option : window->findChildren<QRadioButton *>())
        if (option->autoExclusive() && option->parentWidget())
            groups.insert(option->parentWidget());
    for (QWidget *parent : std::as_const(groups)) {
        const QList<QRadioButton *> options = groupOf(parent);
        QRadioButton *selected = nullptr;
        for (QRadioButton *option : options)
            if (option->isChecked() && option->isEnabled() && option->isVisibleTo(window))
                selected = option;
        for (QRadioButton *option : options)
            setTabStop(option, !selected || option == selected);
    }
}
