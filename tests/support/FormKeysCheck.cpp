#include "tests/support/FormKeysCheck.h"

#include "platform/SpreadGrid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>

namespace {

// Shown and usable on the form's window.
bool usable(const QWidget *w, const QWidget *form)
{
    return w->window() == form->window() && w->isVisible() && w->isEnabled();
}

// A push button that runs a command. One named as an option button or a check box ("opt…",
// "chk…") is drawn as a push button but is none.
bool isCommandButton(const QWidget *w)
{
    const QString name = w->objectName();
    return qobject_cast<const QPushButton *>(w) && !name.startsWith(QLatin1String("opt")) && !name.startsWith(QLatin1String("chk"));
}

// A control the operator can Tab to, that is no command button and no part of another control
// (the text of a spin box, the viewport of a grid).
bool isOtherControl(const QWidget *w, const QWidget *form)
{
    if (!usable(w, form) || !(w->focusPolicy() & Qt::TabFocus) || isCommandButton(w))
        return false;
    for (const QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QAbstractItemView *>(p))
            return false;
    return true;
}

bool isOption(const QAbstractButton *button) { return button->isCheckable() && button->autoExclusive(); }

QString nameOf(const QWidget *w) { return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(); }

// The names come back as standard strings, which a failure prints as text.
std::string pressable(QWidget *form, const char *name)
{
    if (!name)
        return {};
    auto *button = form->findChild<QPushButton *>(QLatin1String(name));
    EXPECT_TRUE(button && usable(button, form)) << name << " is not shown and enabled";
    return name;
}

// Tab and Shift+Tab lead out of the grid; an arrow key moves between its rows.
void expectTabLeaves(QWidget *form, SpreadGrid *grid)
{
    SCOPED_TRACE(nameOf(grid).toStdString());
    for (const Qt::KeyboardModifier shift : {Qt::NoModifier, Qt::ShiftModifier}) {
        grid->setFocus();
        keyboardTab(form->window(), shift);
        const QWidget *now = form->window()->focusWidget();
        EXPECT_TRUE(now && now != grid && !grid->isAncestorOf(now)) << (shift ? "Shift+Tab" : "Tab") << " stays in the grid";
    }
    if (grid->rowCount() > 1 && grid->columnCount() > 0) {
        grid->setFocus();
        grid->setCurrentCell(0, 0);
        QTest::keyClick(grid, Qt::Key_Down);
        EXPECT_GT(grid->currentRow(), 0) << "Down does not move down the rows";
    }
}

// An option drawn as a push button, not selected, in a group whose selected option is usable:
// Tab meets the group at that one.
bool besideSelectedOption(const QPushButton *button)
{
    if (!isOption(button) || button->isChecked())
        return false;
    for (const QPushButton *other : button->parentWidget()->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        if (isOption(other) && other->isChecked() && usable(other, button))
            return true;
    return false;
}

// The stops of a Tab walk round the form from `start` and back to it, Shift+Tab with `shift`.
// A walk that never comes back goes round some of the stops for ever: the operator is caught.
QStringList tabWalk(QWidget *start, Qt::KeyboardModifier shift, ShiftUp order = ShiftUp::AfterTab)
{
    QStringList stops;
    start->setFocus();
    for (int step = 0; step < 100; ++step) {
        if (!start->window()->focusWidget())
            break;
        keyboardTab(start->window(), shift, order);
        QWidget *now = start->window()->focusWidget();
        if (!now || now == start)
            return stops;
        // An address box is one stop whichever way it is entered (at its first octet); Tab
        // walks its octets inside it.
        QWidget *stop = now;
        for (QWidget *w = now; w && w != start->window(); w = w->parentWidget())
            if (w->inherits("IPAddressTextBox"))
                stop = w;
        if (stop != now && !stops.isEmpty() && stops.constLast() == nameOf(stop))
            continue;
        stops << nameOf(stop);
        // An option group, round or drawn as push buttons, is met at its selected option, where
        // one is selected.
        if (auto *option = qobject_cast<QAbstractButton *>(now); option && isOption(option) && !option->isChecked()) {
            for (const QAbstractButton *other : option->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly)) {
                EXPECT_FALSE(isOption(other) && other->isChecked() && other->isEnabled() && other->isVisible())
                    << nameOf(option).toStdString() << " is met though " << nameOf(other).toStdString() << " is selected";
            }
        }
    }
    ADD_FAILURE() << (shift ? "Shift+Tab" : "Tab") << " from " << nameOf(start).toStdString()
                  << " never comes back to it, going round " << stops.mid(stops.size() - 12).join(QLatin1Char(',')).toStdString();
    return stops;
}

} // namespace

void keyboardTab(QWidget *window, Qt::KeyboardModifier shift, ShiftUp order)
{
    QWindow *keys = window->windowHandle();
    if (!shift) {
        QTest::keyClick(keys, Qt::Key_Tab);
        return;
    }
    const auto key = [keys](bool down, int code, Qt::KeyboardModifiers held) {
        QTest::simulateEvent(keys, down, code, held, QString(), false);
    };
    key(true, Qt::Key_Shift, Qt::NoModifier);
    key(true, Qt::Key_Backtab, Qt::ShiftModifier);
    if (order == ShiftUp::AfterTab) {
        key(false, Qt::Key_Backtab, Qt::ShiftModifier);
        key(false, Qt::Key_Shift, Qt::ShiftModifier);
    } else {
        key(false, Qt::Key_Shift, Qt::ShiftModifier);
        key(false, Qt::Key_Tab, Qt::NoModifier);
    }
}

void expectTabWalk(QWidget *form)
{
    SCOPED_TRACE(nameOf(form).toStdString());
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QList<QPushButton *> buttons;
    for (QPushButton *button : form->findChildren<QPushButton *>())
        if (usable(button, form) && !besideSelectedOption(button))
            buttons << button;
    if (buttons.isEmpty())
        return;
    QWidget *start = buttons.front();
    const QStringList forward = tabWalk(start, Qt::NoModifier);
    for (const QPushButton *button : buttons)
        EXPECT_TRUE(button == start || forward.contains(nameOf(button))) << nameOf(button).toStdString() << " is out of Tab's reach";
    for (const ShiftUp order : {ShiftUp::AfterTab, ShiftUp::BeforeTab}) {
        QStringList backward = tabWalk(start, Qt::ShiftModifier, order);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward.join(QLatin1Char(',')).toStdString(), forward.join(QLatin1Char(',')).toStdString())
            << "Shift+Tab from " << nameOf(start).toStdString() << " (reversed) against Tab, Shift up "
            << (order == ShiftUp::AfterTab ? "after" : "before") << " Tab";
    }
}

void expectFormKeys(QWidget *form, const ExpectedKeys &keys)
{
    SCOPED_TRACE(nameOf(form).toStdString());
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    const std::string defaultButton = pressable(form, keys.defaultButton);
    const std::string cancelButton = pressable(form, keys.cancelButton);

    // Every shown button is watched instead of run.
    QList<QPushButton *> buttons;
    for (QPushButton *button : form->findChildren<QPushButton *>())
        if (usable(button, form))
            buttons << button;
    QObject watcher;
    QStringList pressed;
    for (QPushButton *button : buttons) {
        QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(button, &QAbstractButton::clicked, &watcher, [&pressed, button] { pressed << button->objectName(); });
    }
    auto press = [&](QWidget *control, Qt::Key key) {
        control->setFocus();
        QTest::keyClick(control, key);
        const QString names = pressed.join(QLatin1Char(','));
        pressed.clear();
        return names.toStdString();
    };

    QList<QWidget *> controls;
    for (QWidget *w : form->findChildren<QWidget *>())
        if (isOtherControl(w, form))
            controls << w;

    for (QPushButton *button : buttons) {
        if (!isCommandButton(button))
            continue;
        SCOPED_TRACE(nameOf(button).toStdString());
        EXPECT_EQ(press(button, Qt::Key_Return), keys.everyEnter ? std::string() : nameOf(button).toStdString()) << "Enter";
        EXPECT_EQ(press(button, Qt::Key_Escape), cancelButton) << "Esc";
    }
    for (QWidget *control : controls) {
        SCOPED_TRACE(nameOf(control).toStdString());
        if (!keys.ownEnterRule) {
            const bool ownEnter = keys.ownEnterBox && nameOf(control) == QLatin1String(keys.ownEnterBox);
            EXPECT_EQ(press(control, Qt::Key_Return), ownEnter ? std::string() : defaultButton) << "Enter";
        } else if (qobject_cast<QPushButton *>(control)) {
            // The form's rule may move the focus on from an option drawn as a push button; it
            // presses nothing.
            EXPECT_EQ(press(control, Qt::Key_Return), std::string()) << "Enter";
        }
        EXPECT_EQ(press(control, Qt::Key_Escape), cancelButton) << "Esc";
    }
    EXPECT_TRUE(form->isVisible()) << "a key closed the form past its buttons";

    for (SpreadGrid *grid : form->findChildren<SpreadGrid *>())
        if (usable(grid, form))
            expectTabLeaves(form, grid);
}
