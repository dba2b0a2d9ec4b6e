#pragma once
// Time shifts and pauses on the unit opened from the main menu against the fake unit: the
// unit's table as records, days by the calendar behind the unit's schedule, and the clerk's
// ways through the screen (a row set, 転送, 再読込, back to the menu).

#include "core/ProgramState.h"
#include "link/LanFrame.h"
#include "live/frmNetDayStep.h"
#include "live/frmNetMoveUpDown.h"
#include "platform/SpreadGrid.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/TestWait.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

inline const QByteArray kEmptyShift = bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00});
inline const QByteArray kEmptyPause = bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00});

inline QByteArray bcdDateTime(const QDateTime &when)
{
    const QDate d = when.date();
    const QTime t = when.time();
    return bytes({quint8(bcdOf(d.year() / 100)), quint8(bcdOf(d.year() % 100)), quint8(bcdOf(d.month())),
                  quint8(bcdOf(d.day())), quint8(bcdOf(t.hour())), quint8(bcdOf(t.minute())), 0});
}
inline QByteArray shiftRecord(const QDateTime &when, quint8 kind, quint8 minutes)
{
    return bcdDateTime(when) + bytes({0, kind, minutes});
}
inline QByteArray pauseRecord(const QDateTime &when) { return bcdDateTime(when) + bytes({0}); }

// The 180-byte table: the records given from slot 1, then empty records.
inline QByteArray table(const QList<QByteArray> &shifts, const QList<QByteArray> &pauses = {})
{
    QByteArray t;
    for (int n = 0; n < 10; ++n)
        t += n < shifts.size() ? shifts[n] : kEmptyShift;
    for (int n = 0; n < 10; ++n)
        t += n < pauses.size() ? pauses[n] : kEmptyPause;
    return t;
}

inline QDate today() { return QDate::currentDate(); }
// A day after today on which the calendar runs pattern 5 (every day but Sunday).
inline QDate workday(int afterDays)
{
    QDate day = today().addDays(afterDays);
    while (day.dayOfWeek() == Qt::Sunday)
        day = day.addDays(1);
    return day;
}
inline QDate nextSunday()
{
    QDate day = today().addDays(1);
    while (day.dayOfWeek() != Qt::Sunday)
        day = day.addDays(1);
    return day;
}
inline QString dateText(const QDate &day) { return day.toString(QStringLiteral("yyyy/MM/dd")); }

class NetMoveUpDownFixture : public LiveUnitFixture {
protected:
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (frmNetDayStep *preview = frmNetDayStep::loaded())
            preview->close();
        if (screen)
            screen->close();
        LiveUnitFixture::TearDown();
    }

    // The calendar behind the unit's schedule: pattern 5 every day but Sunday, which is "OFF".
    void addProjectRows(Database &db) override
    {
        for (int month = 1; month <= 12; ++month)
            for (int week = 1; week <= 7; ++week)
                db.execute(QStringLiteral("INSERT INTO tblBase (fldMonth, fldWeekNo, fldWeek, fldPattern) VALUES (?, 0, ?, ?)"),
                           {month, week, week == 1 ? 0 : 5});
    }

    // The unit holds `shiftTable`; the program starts and the menu opens the screen, whose
    // lists are then read.
    void open(const QByteArray &shiftTable = table({}), const QDate &screenDay = {})
    {
        prepareUnit();
        unit.state().setShiftPauseTable(shiftTable);
        startProgram();
        openFromMenu(screenDay);
    }
    void openFromMenu(const QDate &screenDay = {})
    {
        frmNetMoveUpDown *s = frmNetMoveUpDown::load();
        s->shiftRequestDelayMs = 5;
        if (screenDay.isValid())
            s->clock = [screenDay] { return screenDay; };
        pressMenu(13);
        screen = frmNetMoveUpDown::loaded();
        ASSERT_FALSE(screen.isNull());
        waitIdle();
        // The unit has heard the table acknowledged.
        ASSERT_TRUE(testWaitFor([&] { return !sent(LanCommand::cmdShiftRecv).isEmpty(); }, 5000));
    }
    void waitIdle()
    {
        ASSERT_TRUE(testWaitFor([&] { return !screen || screen->isEnabled(); }, 5000));
    }

    void click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton); }
    void selectRow(int list, int row)
    {
        SpreadGrid *grid = screen->sstUpDown[list];
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row - 1, 0)).center());
        ASSERT_EQ(grid->ActiveRow(), row);
    }
    void showTab(int tab)
    {
        QTabBar *bar = screen->tabMode->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }
    void enter(const QDate &day, int hour, int minute)
    {
        screen->cboYear->setCurrentIndex(screen->cboYear->findData(day.year()));
        screen->cboMonth->setCurrentIndex(screen->cboMonth->findData(day.month()));
        screen->cboDay->setCurrentIndex(screen->cboDay->findData(day.day()));
        screen->txtHour->setText(QString::number(hour));
        screen->txtMinute->setText(QString::number(minute));
    }
    // Sets the entry into a row of the list of the current tab.
    void setInto(int row, const QDate &day, int hour = 9, int minute = 0)
    {
        selectRow(screen->tabMode->currentIndex(), row);
        enter(day, hour, minute);
        click(screen->cmdSet);
    }
    QStringList rowTexts(int list, int row)
    {
        QStringList texts;
        for (int col = 1; col <= screen->sstUpDown[list]->MaxCols(); ++col)
            texts << screen->sstUpDown[list]->GetText(col, row);
        return texts;
    }
    int lastMessage() { return boxesShown().empty() ? 0 : boxesShown().back().number; }
    // Sends the lists with 転送, answering Yes, and waits until they are read back.
    void sendLists()
    {
        const auto reads = sent(LanCommand::cmdShiftRecv).size();
        PromptSeam::queueAnswer(mbrYes);
        click(screen->cmdSend);
        EXPECT_EQ(lastMessage(), 47);
        ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdShiftRecv).size() > reads; }, 5000));
        waitIdle();
    }

    QPointer<frmNetMoveUpDown> screen;
};
