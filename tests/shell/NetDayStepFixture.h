#pragma once
// Today's schedule on the unit opened from the main menu against the fake unit: the program
// started over the unit's day, and the clerk's ways through the screen (a step edited, 転送,
// 再読込, back to the menu).

#include "link/LanFrame.h"
#include "live/frmNetDayStep.h"
#include "platform/SpreadGrid.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/support/TestWait.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class NetDayStepFixture : public LiveUnitFixture {
protected:
    void TearDown() override { tearDownClosing(screen); }

    // Opens the screen from the main menu (12 today's schedule, 16 the check) and waits until
    // the day is shown.
    void open(int menuIndex = 12)
    {
        pressMenu(menuIndex);
        screen = frmNetDayStep::loaded();
        ASSERT_FALSE(screen.isNull());
        screen->requestDelayMs = 5;
        waitIdle();
    }
    void waitIdle()
    {
        ASSERT_TRUE(testWaitFor([&] { return !screen || screen->isEnabled(); }, 5000));
    }
    void openDay(bool generalEdition = false, int menuIndex = 12)
    {
        general = generalEdition;
        prepareUnit();
        startProgram();
        open(menuIndex);
    }

    int rowsAbove100()
    {
        Database db = session();
        int rows = 0;
        for (const char *table : {"tblBroadcast", "tblInterval", "tblBgm"})
            rows += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE fldPatternNo > 100").arg(QLatin1String(table))).toInt();
        return rows;
    }
    QStringList rowsOf(int pattern)
    {
        Database db = session();
        QStringList rows;
        Statement s(db, QStringLiteral("SELECT fldHour, fldMinute, fldSecond, fldJoinSeq, fldComment, fldChime, fldMessage, "
                                       "fldMesRepeat FROM tblBroadcast WHERE fldPatternNo = ? ORDER BY fldHour, fldMinute"),
                    {pattern});
        while (s.next()) {
            QStringList cols;
            for (int c = 0; c < 8; ++c)
                cols << s.value(c).toString();
            rows << cols.join('|');
        }
        return rows;
    }
    void click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // A day sent back with 転送 and the reload after it.
    void sendDay(int question)
    {
        PromptSeam::queueAnswer(mbrYes);
        click(screen->cmdSend);
        ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdTodayRecvRq).size() == 2; }, 5000));
        waitIdle();
        EXPECT_EQ(boxesShown().back().number, question);
    }
    void selectFirstStep()
    {
        QTest::mouseClick(screen->sstBroadcast->viewport(), Qt::LeftButton, {},
                          screen->sstBroadcast->visualRect(screen->sstBroadcast->model()->index(0, 0)).center());
    }
    void editFirstStepChime(const QString &chime)
    {
        selectFirstStep();
        screen->txtChime->setText(chime);
        PromptSeam::queueAnswer(mbrYes);   // 上書きしますか？
        click(screen->cmdBroadcastUpdate);
    }

    QPointer<frmNetDayStep> screen;
};
