#pragma once
// The unit's annual schedule opened from the main menu against the fake unit: the program
// started over a unit schedule with a pattern to paint, and the clerk's ways through the screen
// (the palette, a paint, 転送, back to the menu).

#include "core/ProgramState.h"
#include "core/mdlCodec.h"
#include "core/mdlLocalSetting.h"
#include "link/LanFrame.h"
#include "live/frmNetYear.h"
#include "platform/SpreadGrid.h"
#include "schedule/frmInputPattern.h"
#include "session/frmNetLog.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/support/Bytes.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <QtEndian>

inline constexpr int kDayTable = 52640;

class NetYearFixture : public LiveUnitFixture {
protected:
    void TearDown() override { tearDownClosing(screen); }

    // The unit's schedule (today on pattern 7, every other day 0) whose database also has
    // pattern 3 with steps, and a program whose calendar warns of no rest day.
    void prepare()
    {
        prepareUnit();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("net.dat"));
        const QByteArray file = unit.state().schedule();
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.mid(65536));
        out.close();
        {
            Database db(path);
            db.execute(QStringLiteral("INSERT INTO tblDayPattern (fldPatternNo, fldPatternName, fldProgramStep) "
                                      "VALUES (3, '短縮', 1)"));
        }
        unit.state().setSchedule(file.left(65536) + readWholeFile(path));
        startProgram();
        ASSERT_TRUE(gfnfSetHolidayCheck({}));
    }
    void open()
    {
        pressMenu(17);
        screen = frmNetYear::loaded();
        ASSERT_FALSE(screen.isNull());
        screen->requestDelayMs = 5;
        waitIdle();
    }
    void waitIdle()
    {
        ASSERT_TRUE(waitWhileTheLinkMoves(
            [&] { return !screen || (screen->isEnabled() && frmNetLog::loaded()->NetMode == NetModeCode::nmNone); }));
    }
    void click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // The palette's row of a pattern (it lists 0, 3 and 7).
    void pickPattern(int pattern)
    {
        SpreadGrid *grid = frmInputPattern::loaded()->sstDayPattern;
        for (int row = 1; row <= 3; ++row)
            if (grid->GetText(1, row) == QString::number(pattern)) {
                const QModelIndex index = grid->model()->index(row - 1, 0);
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
                ASSERT_EQ(gState().giPalettePattern, pattern);
                return;
            }
        FAIL() << "pattern " << pattern << " not in the palette";
    }
    // The grid and pattern cell of a day among the six shown months.
    struct Cell {
        SpreadGrid *grid = nullptr;
        int col = 0, row = 0;
    };
    Cell cellOf(const QDate &day)
    {
        const QDate first(screen->screen().miNowYear, screen->screen().miNowMonth, 1);
        const int g = (day.year() - first.year()) * 12 + day.month() - first.month();
        if (g < 0 || g >= kYearGrids)
            return {};
        SpreadGrid *grid = screen->sstMonth[g];
        for (int row = 1; row <= 11; row += 2)
            for (int col = 1; col <= 7; ++col)
                if (grid->GetText(col, row) == QString::number(day.day()))
                    return {grid, col, row + 1};
        return {};
    }
    QString shown(const QDate &day)
    {
        const Cell cell = cellOf(day);
        return cell.grid ? cell.grid->GetText(cell.col, cell.row) : QStringLiteral("(not shown)");
    }
    void paint(const QDate &day, int pattern)
    {
        pickPattern(pattern);
        const Cell cell = cellOf(day);
        ASSERT_TRUE(cell.grid) << day.toString().toStdString();
        const QModelIndex index = cell.grid->model()->index(cell.row - 1, cell.col - 1);
        QTest::mouseClick(cell.grid->viewport(), Qt::LeftButton, {}, cell.grid->visualRect(index).center());
    }
    // A day other than today that the first two shown months hold.
    static QDate otherDay() { return QDate::currentDate().addDays(QDate::currentDate().day() < 20 ? 5 : -5); }
    static int slotOf(const QDate &day) { return int(QDate(QDate::currentDate().year(), 1, 1).daysTo(day)); }

    // Sends with 転送 and Yes, and waits until the screen has loaded afresh.
    void send()
    {
        PromptSeam::queueAnswer(mbrYes);
        click(screen->cmdSend);
        waitIdle();
    }
    QList<QByteArray> sentFrames(quint8 command)
    {
        QList<QByteArray> frames;
        for (const FakeUnitFrame &f : sent(command))
            frames << f.bytes;
        return frames;
    }
    int specialDays(const QString &file)
    {
        Database db(programFile(file));
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tblYear")).toInt();
    }

    // Waits until the screen has closed and the main menu is back.
    void waitClosed() { waitBackAtMenu(screen.data(), 17); }
    // Paints a day and sends it, with the unit's and the session's files as they were before.
    struct Before {
        QByteArray unitFile, networkTmp, database;
    };
    Before paintAndSend(const QDate &day)
    {
        paint(day, 3);
        Before before{unit.state().schedule(), readWholeFile(programFile(QStringLiteral("network.tmp"))),
                      readWholeFile(programFile(QStringLiteral("QVR-NET.dat")))};
        PromptSeam::queueAnswer(mbrYes);
        click(screen->cmdSend);
        return before;
    }
    void expectUnchanged(const Before &before)
    {
        EXPECT_EQ(unit.state().schedule(), before.unitFile);
        EXPECT_EQ(readWholeFile(programFile(QStringLiteral("network.tmp"))), before.networkTmp);
        EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QVR-NET.dat"))), before.database);
    }

    QPointer<frmNetYear> screen;
};
