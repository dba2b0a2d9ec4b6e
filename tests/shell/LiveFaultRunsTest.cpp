// Fault runs over QVR-PC's screens that talk to the unit: each flow's steps met by every fault
// (see tests/support/FaultRun.h).
#include "core/MainWindowRef.h"
#include "printing/frmSetPrinter.h"
#include "session/frmNetLog.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/NetDayStepFixture.h"
#include "tests/shell/NetManualBroadcastFixture.h"
#include "tests/shell/NetMoveUpDownFixture.h"
#include "tests/shell/NetYearFixture.h"
#include "tests/support/FaultRun.h"
#include "tests/support/PrintThroughPreview.h"

#include <QTemporaryDir>

namespace {

// A flow over a live screen's fixture: the fake unit the faults come from, and the session's
// receive wait shortened as the fault runs shorten it.
template <class Fixture>
class LiveFlow : public Fixture {
public:
    FakeUnit *faultUnit() { return &this->unit; }

protected:
    void startProgramShortened()
    {
        this->startProgram();
        frmNetLog::loaded()->tcpSock->setReceiveInterval(kFaultReceiveWaitMs);
    }
    // Waits until the screen's exchange with the unit is over (at once when the clerk's answer
    // started none) and the screen stands open.
    void waitExchanged()
    {
        ASSERT_TRUE(this->waitWhileTheLinkMoves([&] {
            return !this->screen || (this->screen->isEnabled() && frmNetLog::loaded()->NetMode == NetModeCode::nmNone);
        }));
        ASSERT_TRUE(this->screen);
    }
    // 戻る, and the menu back.
    void back(int index)
    {
        QTest::mouseClick(this->screen->cmdBack, Qt::LeftButton);
        this->waitBackAtMenu(this->screen.data(), index);
    }
};

class NetDayStepFlow : public LiveFlow<NetDayStepFixture> {
public:
    void begin()
    {
        prepareUnit();
        startProgramShortened();
    }

protected:
    int menuIndex = 12;
};

// 本日スケジュール from the menu: the first step's chime changed (1 and 2 in turn, so that the
// run again changes it too), 転送, back to the menu.
class NetDayStepSendFlow : public NetDayStepFlow {
public:
    void run()
    {
        open(menuIndex);
        waitExchanged();
        selectFirstStep();
        editFirstStepChime(screen->txtChime->text() == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1"));
        PromptSeam::queueAnswer(mbrYes);
        click(screen->cmdSend);
        waitExchanged();
        back(menuIndex);
    }
};

// スケジュール確認 from the menu: the day shown (the link then let go), 再読込, back to the menu.
class NetDayStepCheckFlow : public NetDayStepFlow {
public:
    NetDayStepCheckFlow() { menuIndex = 16; }
    void run()
    {
        const auto disconnects = sent(LanCommand::cmdDisconnect).size();
        open(menuIndex);
        waitLetGo(disconnects + 1);
        click(screen->cmdReload);
        waitLetGo(disconnects + 2);
        back(menuIndex);
    }

private:
    void waitLetGo(qsizetype disconnects)
    {
        ASSERT_TRUE(waitWhileTheLinkMoves([&] { return !screen || sent(LanCommand::cmdDisconnect).size() >= disconnects; }));
        QTRY_VERIFY(!screen || (screen->isEnabled() && screen->cmdReload->isEnabled()));
        ASSERT_TRUE(screen);
    }
};

// 本日スケジュール from the menu, the main window closed over it (the program asks to go back to
// the menu first), then back to the menu.
class NetDayStepMainCloseFlow : public NetDayStepFlow {
public:
    void run()
    {
        open(menuIndex);
        waitExchanged();
        PromptSeam::queueAnswer(mbrOk);
        mainWindow()->close();
        ASSERT_TRUE(screen);
        back(menuIndex);
    }
};

// 本日スケジュール from the menu: the day shown, 印刷, back to the menu.
class NetDayStepPrintFlow : public NetDayStepFlow {
public:
    void run()
    {
        open(menuIndex);
        waitExchanged();
        printThroughPreview<frmSetPrinter>(screen->cmdPrint, pdfs.path());
        waitExchanged();
        back(menuIndex);
    }

private:
    QTemporaryDir pdfs;
};

// 繰上げ・繰下げ・休止 from the menu: a shift set into an empty row (row n on the n-th run, on a
// day of its own), 転送, 再読込, back to the menu.
class NetMoveUpDownFlow : public LiveFlow<NetMoveUpDownFixture> {
public:
    void begin()
    {
        prepareUnit();
        unit.state().setShiftPauseTable(table({}));
        startProgramShortened();
    }
    void run()
    {
        openFromMenu();
        ASSERT_TRUE(screen);
        ++runs;
        setInto(runs, workday(runs));
        PromptSeam::queueAnswer(mbrYes);
        click(screen->cmdSend);
        waitExchanged();
        agreeToDropEdits();
        click(screen->cmdReload);
        waitExchanged();
        agreeToDropEdits();
        back(13);
    }

private:
    // Agrees to drop the edits a refused 転送 left, where the next press asks.
    void agreeToDropEdits()
    {
        if (screen->edited())
            PromptSeam::queueAnswer(mbrYes);
    }
    int runs = 0;
};

// 手動放送 from the menu: a preset chosen and started with the main window's strip, stopped
// with it where the unit took the start, back to the menu.
class NetManualBroadcastFlow : public LiveFlow<NetManualBroadcastFixture> {
public:
    void begin()
    {
        setPreset(1, 5, 12, 3, 31);
        prepareUnit();
        startProgramShortened();
    }
    void run()
    {
        openFromMenu();
        ASSERT_TRUE(screen);
        choose(1);
        QTest::mouseClick(stripStart(), Qt::LeftButton);
        waitExchanged();
        if (stripCancel()->isEnabled()) {
            PromptSeam::queueAnswer(mbrYes);
            QTest::mouseClick(stripCancel(), Qt::LeftButton);
            waitExchanged();
        }
        back(11);
    }
};

// 手動放送 from the menu, its preset entry panel (設定): an empty row chosen, its start chime and
// its message picked from their lists (▼), 登録; the row chosen again and 削除 (はい); back to
// the menu.
class NetManualPresetFlow : public LiveFlow<NetManualBroadcastFixture> {
public:
    void begin()
    {
        prepareUnit();
        startProgramShortened();
    }
    void run()
    {
        openFromMenu();
        ASSERT_TRUE(screen);
        QTest::mouseClick(screen->chkSetting, Qt::LeftButton);
        choose(4);
        pick(screen->cmdShowChime[0], screen->sstChime, 2); // chime 1
        pick(screen->cmdShowMessage, screen->sstMessage, 6); // message 5
        click(screen->cmdSetBroadcast);
        waitExchanged();
        choose(4);
        PromptSeam::queueAnswer(mbrYes);
        click(screen->cmdDeleteBroadcast);
        waitExchanged();
        back(11);
    }

private:
    // The list under `button` opened and row `row` picked from it.
    void pick(QPushButton *button, SpreadGrid *list, int row)
    {
        ASSERT_TRUE(screen);
        click(button);
        ASSERT_TRUE(screen);
        const QModelIndex cell = list->model()->index(row - 1, 0);
        list->scrollTo(cell);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
    }
    void click(QPushButton *button)
    {
        ASSERT_TRUE(screen);
        QTest::mouseClick(button, Qt::LeftButton);
    }
};

// 年間スケジュール変更 from the menu: a day painted, 転送, back to the menu.
class NetYearSendFlow : public NetYearFixture {
public:
    void begin()
    {
        prepare();
        frmNetLog::loaded()->tcpSock->setReceiveInterval(kFaultReceiveWaitMs);
    }
    void run()
    {
        open();
        ASSERT_TRUE(screen);
        paint(otherDay(), 3);
        send();
        ASSERT_TRUE(screen);
        click(screen->cmdBack);
        waitClosed();
    }
    FakeUnit *faultUnit() { return &unit; }
};

// 年間スケジュール変更 from the menu: the year shown, 印刷, back to the menu.
class NetYearPrintFlow : public NetYearSendFlow {
public:
    void run()
    {
        open();
        ASSERT_TRUE(screen);
        printThroughPreview<frmSetPrinter>(screen->cmdPrint, pdfs.path());
        waitIdle();
        ASSERT_TRUE(screen);
        click(screen->cmdBack);
        waitClosed();
    }

private:
    QTemporaryDir pdfs;
};

// Every result with which the unit refuses a request of the live screens' sessions.
const std::vector<int> kEveryRefusal = {0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9};
// A download of the unit's schedule cut short leaves the part it gathered in "TempNET.dat" for
// the next download to start afresh.
// While a request is out, the clerk may close the screen by its ✕.
const FaultFlow kLiveFlow = {.allowedFiles = {QStringLiteral("*.log"), QStringLiteral("Log/*"), QStringLiteral("TempNET.dat")},
                             .refusals = kEveryRefusal,
                             .windowClose = true};

const FaultFlow kFlows[] = {
    // The session's copy of the unit's schedule goes whole or not at all when a download fails,
    // and a refused send leaves its rebuilt schedule file for the next send to rebuild.
    faultFlow<NetYearSendFlow>("NetYearSend", {.allowedFiles = {QStringLiteral("*.log"), QStringLiteral("network.tmp"),
                                                                QStringLiteral("Work.dat")},
                                               .refusals = {0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9},
                                               .sliceCarries = {QStringLiteral("refuseF9")},
                                               .windowClose = true}),
    faultFlow<NetDayStepSendFlow>("NetDayStepSend", kLiveFlow),
    faultFlow<NetDayStepPrintFlow>("NetDayStepPrint", kLiveFlow),
    faultFlow<NetDayStepCheckFlow>("NetDayStepCheck", carrying(kLiveFlow, {QStringLiteral("refuseF5")})),
    faultFlow<NetDayStepMainCloseFlow>("NetDayStepMainClose", kLiveFlow),
    faultFlow<NetMoveUpDownFlow>("NetMoveUpDown", carrying(kLiveFlow, {QStringLiteral("refuseF3")})),
    faultFlow<NetManualBroadcastFlow>("NetManualBroadcast", carrying(kLiveFlow, {QStringLiteral("refuseF4")})),
    faultFlow<NetManualPresetFlow>("NetManualPreset", kLiveFlow),
    faultFlow<NetYearPrintFlow>("NetYearPrint", {.allowedFiles = {QStringLiteral("*.log"), QStringLiteral("network.tmp"),
                                                                  QStringLiteral("Work.dat")},
                                                 .refusals = kEveryRefusal,
                                                 .windowClose = true}),
};

} // namespace

FAULT_RUNS(LiveFaultRuns, kFlows);
