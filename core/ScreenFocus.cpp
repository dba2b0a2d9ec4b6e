/*
 * Chooses one control of a screen and gives it the keyboard focus, unless the focus already rests
 * on something inside the screen. A control named beforehand is remembered as a dynamic property
 * of the screen and wins if it can take the focus at that moment. Otherwise the tab stops,
 * gathered afresh for each request, are searched by kind.
 */
#include "core/ScreenFocus.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>

namespace {

constexpr char kOpeningFocus[] = "openingFocus";

bool canTakeFocus(const QWidget *w) { return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus); }

// The control a focusable part belongs to (a spin box's or a combo box's editor).
QWidget *owningControl(QWidget *w, const QWidget *screen)
{
    // The climb continues after a match, so the outermost one wins: the editor of a combo box
    // inside a grid yields the grid.
    for (QWidget *p = w->parentWidget(); p && p != screen; p = p->parentWidget())
        if (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p) || qobject_cast<QAbstractItemView *>(p))
            w = p;
    return w;
}

bool isEntry(const QWidget *w)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(w))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return !plain->isReadOnly();
    return qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w);
}

bool isList(const QWidget *w) { return qobject_cast<const QAbstractItemView *>(w) != nullptr; }

bool isDefaultButton(const QWidget *w)
{
    const auto *button = qobject_cast<const QPushButton *>(w);
    return button && button->isDefault();
}

QWidget *openingControl(QWidget *screen)
{
    if (auto *named = qobject_cast<QWidget *>(screen->property(kOpeningFocus).value<QObject *>());
        named && canTakeFocus(named))
        return named;
    const QList<QWidget *> chain = screenTabStops(screen);
    using Kind = bool (*)(const QWidget *);
    // Each kind is tried on the whole chain before the next: with a button, a list and a line edit
    // in that order, the line edit wins. The last kind accepts anything, so null means an empty
    // chain.
    const Kind kinds[] = {isEntry, isList, isDefaultButton, [](const QWidget *) { return true; }};
    for (Kind kind : kinds)
        for (QWidget *w : chain)
            if (kind(w))
                return w;
    return nullptr;
}

// The focus is nowhere, on the screen itself, or elsewhere in the main window (the menu the
// screen came from, the link strip); a dialog or window of its own keeps it.
bool focusAstray(QWidget *screen)
{
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != screen->window())
        return false;
    // The window's own focus, which it takes back whenever it is active again.
    QWidget *focus = screen->window()->focusWidget();
    return !focus || focus == screen || !screen->isAncestorOf(focus);
}

} // namespace

QList<QWidget *> screenTabStops(QWidget *screen)
{
    QList<QWidget *> chain;
    // The focus chain is a ring through the whole window, so the walk ends on returning to the
    // screen and skips widgets outside it.
    for (QWidget *w = screen->nextInFocusChain(); w && w != screen; w = w->nextInFocusChain()) {
        if (!screen->isAncestorOf(w))
            continue;
        QWidget *control = owningControl(w, screen);
        if (canTakeFocus(control) && !chain.contains(control))
            chain.append(control);
    }
    return chain;
}

void setOpeningFocus(QWidget *screen, QWidget *control)
{
    screen->setProperty(kOpeningFocus, QVariant::fromValue<QObject *>(control));
}

void focusWhenShown(QWidget *dialog)
{
    // The zero timer fires once the dialog's event loop runs, when it is visible; a dialog
    // destroyed earlier cancels the call.
    QTimer::singleShot(0, dialog, [dialog] { focusOpeningControl(dialog); });
}

void focusOpeningControl(QWidget *screen)
{
    if (!screen->isVisible() || !screen->isEnabled() || !focusAstray(screen))
        return;
    if (QWidget *control = openingControl(screen))
        control->setFocus(Qt::OtherFocusReason);
}
