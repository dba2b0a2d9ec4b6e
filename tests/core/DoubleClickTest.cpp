// The clerk's double click at a screen point: the second press lands, within the double-click
// interval, on whatever lies at that point once the first press has done its work.
#include "tests/support/DoubleClick.h"

#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class DoubleClickAt : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setGeometry(100, 100, 300, 200);
        button = new QPushButton(QStringLiteral("登録"), &window);
        button->setGeometry(20, 20, 120, 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QPoint buttonPoint() const { return button->mapToGlobal(button->rect().center()); }
    // A modal dialog shown with its own loop at `geometry`, with a button filling it, closed by
    // its button or, failing that, by the loop's next turn after the second press.
    int openModalAt(const QRect &geometry)
    {
        QDialog dialog(&window);
        dialog.setGeometry(geometry);
        auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setGeometry(dialog.rect());
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        QTimer::singleShot(0, &dialog, [&dialog] { QTimer::singleShot(0, &dialog, &QDialog::reject); });
        return dialog.exec();
    }

    QWidget window;
    QPushButton *button = nullptr;
};

TEST_F(DoubleClickAt, AControlThatStaysTakesBothPresses)
{
    QSignalSpy clicks(button, &QPushButton::clicked);
    doubleClickAt(buttonPoint());
    EXPECT_EQ(clicks.size(), 2);
}

TEST_F(DoubleClickAt, TheSecondPressGoesToWhatTheFirstPutThere)
{
    auto *next = new QPushButton(QStringLiteral("次へ"), &window);
    next->setGeometry(button->geometry());
    next->hide();
    QObject::connect(button, &QPushButton::clicked, next, [this, next] {
        button->hide();
        next->show();
    });
    QSignalSpy first(button, &QPushButton::clicked), second(next, &QPushButton::clicked);
    doubleClickAt(buttonPoint());
    EXPECT_EQ(first.size(), 1);
    EXPECT_EQ(second.size(), 1);
}

TEST_F(DoubleClickAt, AModalWindowTakesTheSecondPressOrKeepsItFromTheScreen)
{
    const struct {
        const char *where;
        QRect geometry;          // the dialog, in screen co-ordinates
        int result;              // the dialog's end: its button pressed, or closed unanswered
    } cases[] = {
        {"over the point", QRect(buttonPoint() - QPoint(30, 15), QSize(60, 30)), QDialog::Accepted},
        {"away from the point", QRect(buttonPoint() + QPoint(300, 300), QSize(60, 30)), QDialog::Rejected},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        int presses = 0, result = -1;
        const QMetaObject::Connection opens = QObject::connect(button, &QPushButton::clicked, &window, [&] {
            ++presses;
            result = openModalAt(c.geometry);
        });
        doubleClickAt(buttonPoint());
        QObject::disconnect(opens);
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(result, c.result);
    }
}

TEST_F(DoubleClickAt, AListRowSeesADoubleClickWithinTheInterval)
{
    auto *list = new QListWidget(&window);
    list->setGeometry(150, 20, 140, 160);
    list->addItems({QStringLiteral("朝の放送"), QStringLiteral("昼の放送")});
    list->show();
    QSignalSpy doubleClicked(list, &QListWidget::itemDoubleClicked);
    const QRect row = list->visualItemRect(list->item(1));
    doubleClickAt(list->viewport()->mapToGlobal(row.center()));
    ASSERT_EQ(doubleClicked.size(), 1);
    EXPECT_EQ(doubleClicked.at(0).at(0).value<QListWidgetItem *>(), list->item(1));
}

TEST_F(DoubleClickAt, NothingOfTheProgramAtThePointTakesNothing)
{
    QSignalSpy clicks(button, &QPushButton::clicked);
    doubleClickAt(window.mapToGlobal(QPoint(0, 0)) + QPoint(1000, 1000));
    EXPECT_EQ(clicks.size(), 0);
    EXPECT_EQ(widgetAtScreenPoint(buttonPoint()), button);
}

} // namespace
