#include "core/FormKeys.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace {

constexpr char kName[] = "formKeys";
constexpr char kOptionButton[] = "formKeysOptionButton";
constexpr char kOwnEscape[] = "formKeysOwnEscape";

// What a form names, held by the form.
class FormKeys : public QObject {
public:
    explicit FormKeys(QWidget *form) : QObject(form) { setObjectName(QLatin1String(kName)); }

    QPointer<QPushButton> defaultButton;
    QPointer<QPushButton> cancelButton;
    bool ownEnterRule = false;
    bool everyEnter = false;   // the rule takes Enter on a command button too
};

FormKeys *keysOf(const QWidget *widget)
{
    return static_cast<FormKeys *>(widget->findChild<QObject *>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
}

FormKeys *namedKeys(QWidget *form)
{
    FormKeys *keys = keysOf(form);
    return keys ? keys : new FormKeys(form);
}

const FormKeys *formOf(const QWidget *control)
{
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        if (const FormKeys *keys = keysOf(w))
            return keys;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

Qt::KeyboardModifiers held(const QKeyEvent *key) { return key->modifiers() & ~Qt::KeypadModifier; }

bool isEnter(const QKeyEvent *key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && held(key) == Qt::NoModifier;
}

bool isEscape(const QKeyEvent *key) { return key->key() == Qt::Key_Escape && held(key) == Qt::NoModifier; }

// Controls whose Enter and Esc are their own: a cell editor inside a grid, a menu bar the
// keyboard walks, anything in a pop-up, and the desktop's standard dialogs (Qt's).
bool keepsOwnKeys(const QWidget *control)
{
    for (const QWidget *w = control->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(w))
            return true;
    const QWidget *window = control->window();
    return qobject_cast<const QMenuBar *>(control) || window->windowType() == Qt::Popup
        || window->inherits("QMessageBox") || window->inherits("QFileDialog") || window->inherits("QPageSetupDialog")
        || window->inherits("QAbstractPrintDialog");
}

bool keepsOwnEscape(const QWidget *control)
{
    for (const QWidget *w = control; w && !w->isWindow(); w = w->parentWidget())
        if (w->property(kOwnEscape).toBool())
            return true;
    return false;
}

// The command button that `control` is, if any: a push button that is no option button or check
// box drawn as one.
QPushButton *commandButton(QWidget *control)
{
    auto *button = qobject_cast<QPushButton *>(control);
    return button && !button->isCheckable() && !button->property(kOptionButton).toBool() ? button : nullptr;
}

void press(QPushButton *button)
{
    if (button && button->isEnabled() && button->isVisible())
        button->click();
}

} // namespace

void setFormButtons(QWidget *form, QPushButton *defaultButton, QPushButton *cancelButton)
{
    FormKeys *keys = namedKeys(form);
    keys->defaultButton = defaultButton;
    keys->cancelButton = cancelButton;
    // Drawn as the default, as the desktop draws it.
    if (defaultButton)
        defaultButton->setDefault(true);
}

void keepOwnEnterRule(QWidget *form) { namedKeys(form)->ownEnterRule = true; }

void keepEveryEnter(QWidget *form)
{
    FormKeys *keys = namedKeys(form);
    keys->ownEnterRule = true;
    keys->everyEnter = true;
}

void keepOwnEscape(QWidget *popup) { popup->setProperty(kOwnEscape, true); }

void keepAsOptionButton(QPushButton *button) { button->setProperty(kOptionButton, true); }

bool formKeyPress(QObject *receiver, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !receiver->isWidgetType())
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    const bool enter = isEnter(key);
    if (!enter && !isEscape(key))
        return false;
    // The control that has the focus: the receiver, or its focused part where the key was sent
    // to a window or a frame.
    auto *control = static_cast<QWidget *>(receiver);
    if (QWidget *focused = control->focusWidget(); focused && control->isAncestorOf(focused))
        control = focused;
    if (!control->isEnabled() || keepsOwnKeys(control) || (!enter && keepsOwnEscape(control)))
        return false;
    const FormKeys *form = formOf(control);
    if (enter) {
        QPushButton *button = commandButton(control);
        if (form && form->ownEnterRule) {
            // The form's Enter walk ends on its register button: Enter there presses it, and
            // the form's own rule still sees the key (it may move the focus on from the button).
            // A rule that takes every Enter takes this one too.
            if (!button || form->everyEnter)
                return false;
            QPointer<QObject> alive(receiver);
            press(button);
            if (alive)
                return false;
            event->accept();
            return true;
        }
        press(button ? button : form ? form->defaultButton.data() : nullptr);
    } else {
        press(form ? form->cancelButton.data() : nullptr);
    }
    event->accept();
    return true;
}
