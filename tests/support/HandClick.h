#pragma once
// Clicks as the clerk gives them. A hand's click on the desktop lets the program's event loop
// run between its parts and before the next input: the button goes down, the hand moves a pixel
// while it is held, and the button comes up.

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

inline void handClick(QWidget *control, QPoint at)
{
    QTest::mousePress(control, Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    const QPoint moved = at + QPoint(1, 0);
    QTest::mouseMove(control, moved);
    QCoreApplication::processEvents();
    QTest::mouseRelease(control, Qt::LeftButton, {}, moved);
    QCoreApplication::processEvents();
}

// A point on the blank part at the right of a control, where a short text or caption leaves it
// empty.
inline QPoint rightEnd(const QWidget *control) { return {control->width() - 4, control->height() / 2}; }

// A click on the middle of the screen's button of that name.
inline void clickButton(QWidget *screen, const char *name)
{
    auto *button = screen->findChild<QAbstractButton *>(QLatin1String(name));
    ASSERT_TRUE(button) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// A box of a screen as the clerk types into it: the text it holds, the keys typed after a click
// past that text, and the text it shows then.
struct BoxTyping {
    const char *box;
    const char *old;
    const char *keys;
    const char *shown;
};

inline void clickIntoAndType(QWidget *screen, const BoxTyping &typing)
{
    SCOPED_TRACE(typing.box);
    auto *box = screen->findChild<QLineEdit *>(QLatin1String(typing.box));
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->isVisible() && box->isEnabled() && !box->isReadOnly());
    box->setText(QString::fromUtf8(typing.old));
    handClick(box, rightEnd(box));
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClicks(box, QString::fromUtf8(typing.keys));
    EXPECT_EQ(box->text().toStdString(), typing.shown);
}
