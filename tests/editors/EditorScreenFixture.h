#pragma once
// A naming editor opened on the test's project as the main menu opens it, with the operator's
// ways of typing into it, clicking it and answering its questions.

#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "tests/schedule/ProjectFixture.h"
#include "tests/support/TestWait.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <algorithm>

template <class Screen>
class EditorScreenFixture : public ProjectFixture {
protected:
    void TearDown() override
    {
        delete screen;
        ProjectFixture::TearDown();
    }

    // Opens the screen as the menu does; a screen whose load failed closes again, leaving
    // `screen` null.
    void open()
    {
        screen = Screen::openFromMenu();
        QApplication::setActiveWindow(screen);
        ASSERT_TRUE(testWaitFor([&] { return !screen || screen->isActiveWindow(); }));
        if (screen && !screen->isEnabled()) {
            ASSERT_TRUE(testWaitFor([&] { return screen.isNull(); }));
        }
    }
    // Key presses carrying any character, as a keyboard or an input method delivers them.
    static void type(QWidget *box, const QString &text)
    {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
    }
    // Replaces a box's text as the operator does: select all and type over it (erase it for
    // an empty text).
    static void retype(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        type(box, text);
    }
    void typeName(const QString &name) const
    {
        QComboBox *combo = screen->cboComment1;
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo, Qt::Key_Backspace);
        type(combo, name);
    }
    static void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Enter on a control; the control that has the focus afterwards.
    static QWidget *enterOn(QWidget *from)
    {
        from->setFocus();
        QTest::keyClick(from, Qt::Key_Return);
        return QApplication::focusWidget();
    }
    bool nameHasFocus() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus == screen->cboComment1 || focus == screen->cboComment1->lineEdit();
    }
    // The catalogue number of the last message box shown, 0 for none.
    static int lastPrompt() { return PromptSeam::shown().empty() ? 0 : PromptSeam::shown().back().number; }
    template <typename Action>
    static int beepsOf(Action action)
    {
        const int before = SystemBeep::count();
        action();
        return SystemBeep::count() - before;
    }
    // The pixels a grid cell's text needs beyond its column's width (0 when it shows whole).
    static int cellCut(const SpreadGrid *grid, int col, int row)
    {
        const QModelIndex cell = grid->model()->index(row - 1, col - 1);
        QStyleOptionViewItem option;
        option.initFrom(grid);
        option.font = grid->font();
        option.features = QStyleOptionViewItem::HasDisplay;
        return std::max(0, grid->itemDelegateForIndex(cell)->sizeHint(option, cell).width() - grid->ColWidth(col));
    }
    // The pixels a header needs beyond its column's width.
    static int headerCut(const SpreadGrid *grid, int col)
    {
        return std::max(0, grid->horizontalHeader()->sectionSizeHint(col - 1) - grid->ColWidth(col));
    }

    QPointer<Screen> screen;
};
