#pragma once
// Manual broadcast opened from the main menu against the fake unit: the presets of
// "Master.dat" as the program starts with them, and the clerk's ways through the screen (a
// preset chosen, started and stopped with the main window's strip, back to the menu).

#include "link/LanFrame.h"
#include "live/frmNetManualBroadcast.h"
#include "platform/SpreadGrid.h"
#include "shell/frmMain.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/support/TestWait.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

class NetManualBroadcastFixture : public LiveUnitFixture {
protected:
    void SetUp() override
    {
        LiveUnitFixture::SetUp();
        for (int id : {5, 112, 107})
            unit.state().setSound(id, unit.state().sound(1));
    }
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (screen)
            screen->close();
        LiveUnitFixture::TearDown();
    }

    // Preset n in "Master.dat", before the program starts.
    void setPreset(int n, int start, int message, int repeat, int end)
    {
        alter(QStringLiteral("Master.dat"),
              QStringLiteral("UPDATE tblLocalSetting SET fldValue1 = ?, fldValue2 = ?, fldValue3 = ?, fldValue4 = ? "
                             "WHERE fldSettingNo = ?"),
              {start, message, repeat, end, 10 + n});
    }
    QString preset(int n)
    {
        Database master(programFile(QStringLiteral("Master.dat")));
        return master
            .scalar(QStringLiteral("SELECT fldValue1 || ',' || fldValue2 || ',' || fldValue3 || ',' || fldValue4 "
                                   "FROM tblLocalSetting WHERE fldSettingNo = ?"),
                    {10 + n})
            .toString();
    }
    void open()
    {
        prepareUnit();
        startProgram();
        openFromMenu();
    }
    void openFromMenu()
    {
        pressMenu(11);
        screen = frmNetManualBroadcast::loaded();
        ASSERT_FALSE(screen.isNull());
        waitReady();
    }
    void waitReady()
    {
        ASSERT_TRUE(testWaitFor([&] { return !screen || (screen->isEnabled() && screen->cmdBack->isEnabled()); }, 5000));
    }
    void choose(int row)
    {
        SpreadGrid *grid = screen->sstSetting;
        grid->setCurrentCell(row - 1, 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row - 1, 1)).center());
    }
    QPushButton *stripStart() { return frmMain::loaded()->cmdStart; }
    QPushButton *stripCancel() { return frmMain::loaded()->cmdCancel; }
    QByteArray lastRequest() { return sent(LanCommand::cmdManualBroadcast).back().bytes.mid(21); }
    // Starts the chosen preset and waits for the unit's answer to be over.
    void start()
    {
        const int before = int(sent(LanCommand::cmdManualBroadcast).size());
        ASSERT_TRUE(stripStart()->isEnabled());
        QTest::mouseClick(stripStart(), Qt::LeftButton);
        ASSERT_TRUE(testWaitFor([&] { return sent(LanCommand::cmdManualBroadcast).size() == before + 1; }, 5000));
        waitReady();
    }

    QPointer<frmNetManualBroadcast> screen;
};
