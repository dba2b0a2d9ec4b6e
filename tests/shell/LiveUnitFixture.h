#pragma once
// A program started for real with the fake unit on 127.0.0.1 as its main unit: the unit holds
// a schedule whose today runs pattern 7 (08:30 chime 1; 12:00 chime 2 with message 5 twice; in
// the general edition an interval broadcast and one BGM period) and the sounds of chimes 1, 2
// and messages 5, 6; the project database behind the schedule names every chime and message.
// The live screens' tests open their screens from the main menu on top of it; a test fails when
// the unit saw a frame against the protocol.

#include "link/LanFrame.h"
#include "platform/Database.h"
#include "tests/shell/StartUpFixture.h"
#include "tests/support/FakeUnit.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

int bcdOf(int n);
// Today as the unit's records carry it: BCD century, year, month, day.
QByteArray todayBcd();

class LiveUnitFixture : public StartUpFixture {
protected:
    static constexpr int kPattern = 7;

    void SetUp() override;
    void TearDown() override;
    // The ending of a test that may leave its screen open: the screen closes (after the
    // deletions already posted), then the session and the program end as TearDown ends them.
    void tearDownClosing(QWidget *screen);

    // The unit's schedule with today on `pattern`; without stored steps the project database
    // holds no steps for pattern 7.
    void prepareUnit(int pattern = kPattern, bool withStoredSteps = true);
    // Starts the program in the edition of `general` with the network on, pointed at the unit,
    // with the session's waits shortened.
    void startProgram();
    // Presses a button of the main menu.
    void pressMenu(int index);
    // Waits until the screen opened from menu button `index` has closed, its session has ended
    // and the button can be pressed again.
    static void waitBackAtMenu(const QPointer<QWidget> &screen, int index);
    // Rows a test adds to the project database behind the unit's schedule (its calendar).
    virtual void addProjectRows(Database &) {}

    QList<quint8> sentCommands() { return unit.recorder().commands(FakeUnitFrame::From::Client); }
    QList<FakeUnitFrame> sent(quint8 command) { return unit.recorder().framesOf(FakeUnitFrame::From::Client, command); }
    // The commands sent after the last frame of `command`, keep-alives left out.
    QList<quint8> sentAfterLast(quint8 command)
    {
        QList<quint8> after = sentCommands();
        after.remove(0, after.lastIndexOf(command) + 1);
        after.removeAll(LanCommand::cmdConnKeep);
        return after;
    }
    // Waits until `done`, for as long as the exchange with the unit goes on: fails only once no
    // frame but a keep-alive has crossed the link for `stillMs`, however slowly the machine
    // works through a long exchange.
    bool waitWhileTheLinkMoves(const std::function<bool()> &done, int stillMs = 5000);
    // The session database in the program folder.
    Database session() { return Database(programFile(QStringLiteral("QVR-NET.dat"))); }

    FakeUnit unit;
    int useSecond = 0;      // the unit's times carry seconds
    int clockDevice = 0;    // the unit uses the clock device (no external chime)
    bool general = false;   // the general edition, whose unit holds a general schedule
};
