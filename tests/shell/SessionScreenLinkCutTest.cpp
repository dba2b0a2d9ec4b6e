// Every session screen of QVR-PC, opened from the main menu of a program started for real: the
// unit closes the link while a message that the screen's own frame handler put up is open. The
// handler goes on after the message only while its screen still exists: nothing runs on a
// screen the session closed meanwhile, the operator sees that one message and no second one
// about the link, and the main menu is back.

#include "core/ProgramState.h"
#include "core/mdlOption.h"
#include "devicedata/frmFileMake.h"
#include "link/LanFrame.h"
#include "live/frmNetDayStep.h"
#include "live/frmNetManualBroadcast.h"
#include "live/frmNetMoveUpDown.h"
#include "live/frmNetYear.h"
#include "platform/DriveTable.h"
#include "platform/SpreadGrid.h"
#include "session/frmNetLog.h"
#include "session/frmNetReceive.h"
#include "session/frmNetSendReceive.h"
#include "session/frmSetLanConnect.h"
#include "shell/frmMain.h"
#include "shell/frmMainMenu.h"
#include "tests/devicedata/WaveBytes.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/support/Bytes.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <ostream>

using namespace LanCommand;
using namespace LanResult;

namespace {

enum class Screen { ManualBroadcast, DayEdit, DayCheck, MoveUpDown, UnitWrite, Read, Year, SendReceive, LanSettings };

struct Row {
    Screen screen;
    const char *name;
    const char *message; // the message its frame handler shows
    // False where the PC has ended the link itself before the message: the screen stays.
    bool closes = true;
};
void PrintTo(const Row &row, std::ostream *out) { *out << row.name; }

const Row kRows[] = {
    {Screen::ManualBroadcast, "ManualBroadcast", "the unit's refusal of the broadcast"},
    {Screen::DayEdit, "TodayEdit", "137, a day without a pattern"},
    {Screen::DayCheck, "TodayCheck", "137, a day without a pattern"},
    {Screen::MoveUpDown, "MoveUpDown", "a shift table the calendar cannot hold"},
    {Screen::UnitWrite, "UnitWrite", "74, the write's result after the reload"},
    {Screen::Read, "Read", "88, no history on the unit"},
    {Screen::Year, "Year", "83, no annual schedule on the unit"},
    {Screen::SendReceive, "SendReceive", "the question about a sound the unit lacks"},
    {Screen::LanSettings, "LanSettings", "110, the test's success after the disconnect", false},
};

class SessionScreenLinkCutTest : public LiveUnitFixture, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        LiveUnitFixture::SetUp();
        tempRoot = useOwnTempFolder();
        DriveTable::useFakeDrives({{programFile(QString()), DriveKind::Fixed}});
    }
    void TearDown() override
    {
        PromptSeam::clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (form)
            form->close();
        DriveTable::useSystemDrives();
        LiveUnitFixture::TearDown();
    }

    // The unit and the program as the screen's case needs them.
    void arrange()
    {
        switch (GetParam().screen) {
        case Screen::ManualBroadcast:
            unit.state().setSound(5, unit.state().sound(1));
            alter(QStringLiteral("Master.dat"),
                  QStringLiteral("UPDATE tblLocalSetting SET fldValue1 = 5, fldValue2 = 0, fldValue3 = 1, fldValue4 = 0 "
                                 "WHERE fldSettingNo = 11"));
            break;
        case Screen::DayEdit:
        case Screen::DayCheck:
            prepareUnit(0);
            startProgram();
            return;
        case Screen::MoveUpDown: {
            QByteArray table(FakeUnitState::ShiftPauseSize, char(0xFF));
            table.replace(0, 10, bytes({0xA0, 0x25, 0x06, 0x10, 0x07, 0x30, 0x00, 0x00, 0x02, 0x0F}));
            unit.state().setShiftPauseTable(table);
            break;
        }
        case Screen::Year:
            unit.scenario().on(cmdYearRecvRq).reply(resNoSchedule);
            break;
        case Screen::SendReceive: {
            // Chime 5, 441 bytes of u-law (format code 0x12) lasting 10 s.
            QByteArray sound = QByteArray("QVR-X740ONGN") + QByteArray(4, '\0') + bytes({0xB9, 0x01, 0, 0, 0x10, 0x27, 0, 0});
            sound = sound.leftJustified(32, '\0') + bytes({0x12});
            unit.state().setSound(5, sound.leftJustified(64, '\0') + QByteArray(441, 'x'));
            break;
        }
        default:
            break;
        }
        prepareUnit();
        startProgram();
        QDir().mkpath(programFile(QStringLiteral("pc")));
        gfnfSetOption(QStringLiteral("装置用データ作成先"), programFile(QStringLiteral("pc")));
        if (GetParam().screen == Screen::UnitWrite) {
            const QString wav = programFile(QStringLiteral("wav"));
            QDir().mkpath(wav);
            writeSparseWave(wav + QStringLiteral("/MSG_03.wav"), muLaw, 22050);
            gState().gsSoundFolder = wav;
        }
    }

    // Opens the screen as the operator does and waits until it is ready.
    QWidget *open()
    {
        switch (GetParam().screen) {
        case Screen::ManualBroadcast:
            return openFromMenu(11, [] { return frmNetManualBroadcast::loaded(); });
        case Screen::DayEdit:
            return openFromMenu(12, [] { return frmNetDayStep::loaded(); }, false);
        case Screen::DayCheck:
            return openFromMenu(16, [] { return frmNetDayStep::loaded(); }, false);
        case Screen::MoveUpDown:
            frmNetMoveUpDown::load()->shiftRequestDelayMs = 5;
            return openFromMenu(13, [] { return frmNetMoveUpDown::loaded(); }, false);
        case Screen::UnitWrite:
            return openFromMenu(14, [] { return frmFileMake::loaded(); });
        case Screen::Read:
            return openFromMenu(15, [] { return frmNetReceive::loaded(); });
        case Screen::Year:
            return openFromMenu(17, [] { return frmNetYear::loaded(); }, false);
        case Screen::SendReceive: {
            frmMainMenu::loaded()->mnuSendReceive->trigger();
            const QPointer<frmNetSendReceive> screen = frmNetSendReceive::loaded();
            // Its lists are filled once "転送" can be pressed.
            EXPECT_TRUE(QTest::qWaitFor([&] { return screen && screen->cmdSend->isEnabled(); }, 5000));
            return screen;
        }
        case Screen::LanSettings:
            return openFromMenu(10, [] { return frmSetLanConnect::loaded(); });
        }
        return nullptr;
    }
    template <class Loaded>
    QWidget *openFromMenu(int entry, Loaded loaded, bool waitReady = true)
    {
        pressMenu(entry);
        QWidget *screen = loaded();
        return waitReady ? ready(screen) : screen;
    }
    static QWidget *ready(QWidget *screen)
    {
        const QPointer<QWidget> guard = screen;
        EXPECT_TRUE(QTest::qWaitFor([&] { return guard && guard->isEnabled(); }, 5000));
        return guard;
    }

    // Does what leads the screen's handler to its message; `hold` queues the message's hold
    // once the answers to the questions before it are queued.
    void provoke(const std::function<void()> &hold)
    {
        switch (GetParam().screen) {
        case Screen::ManualBroadcast: {
            auto *screen = static_cast<frmNetManualBroadcast *>(form.data());
            SpreadGrid *grid = screen->sstSetting;
            grid->setCurrentCell(0, 1);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 1)).center());
            unit.scenario().on(cmdManualBroadcast).reply(resNoSchedule);
            hold();
            QTest::mouseClick(frmMain::loaded()->cmdStart, Qt::LeftButton);
            return;
        }
        case Screen::UnitWrite: {
            auto *screen = static_cast<frmFileMake *>(form.data());
            unit.scenario().on(cmdSoundSend).when(isChunk(1)).reply(resWriteError);
            screen->chkMakeSound->click();
            screen->tabSource->setCurrentIndex(1);
            PromptSeam::queueAnswer(mbrYes); // every file to its channel
            QTest::mouseClick(screen->cmdSoundAll, Qt::LeftButton);
            screen->chkSchedule->click();
            PromptSeam::queueAnswer(mbrYes); // 156
            hold();
            QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
            return;
        }
        case Screen::Read: {
            auto *screen = static_cast<frmNetReceive *>(form.data());
            unit.scenario().on(cmdRemoteLogRecvRq).reply(resNoSchedule);
            screen->chkRemoteLog->setChecked(true);
            PromptSeam::queueAnswer(mbrYes); // 76
            hold();
            QTest::mouseClick(screen->cmdSend, Qt::LeftButton);
            return;
        }
        case Screen::SendReceive: {
            auto *screen = static_cast<frmNetSendReceive *>(form.data());
            unit.scenario().on(cmdSoundRecvRq).reply(resNoSchedule);
            SpreadGrid *grid = screen->sstChime[1];
            grid->setCurrentCell(4, 0);
            emit grid->cellClicked(4, 0);
            PromptSeam::queueAnswer(mbrYes); // 76
            hold();
            QTest::mouseClick(screen->cmdSend, Qt::LeftButton);
            return;
        }
        case Screen::LanSettings:
            hold();
            QTest::mouseClick(static_cast<frmSetLanConnect *>(form.data())->cmdConnect, Qt::LeftButton);
            return;
        default:
            // The message comes with the start-up: it is held before the screen opens.
            return;
        }
    }
    // The screens whose message comes with the start-up.
    static bool messageAtStartUp()
    {
        const Screen s = GetParam().screen;
        return s == Screen::DayEdit || s == Screen::DayCheck || s == Screen::MoveUpDown || s == Screen::Year;
    }

    QPointer<QWidget> form;
    QString tempRoot;
};

TEST_P(SessionScreenLinkCutTest, TheUnitClosingTheLinkUnderTheScreensMessageLeavesThatMessageAndTheMenu)
{
    SCOPED_TRACE(GetParam().message);
    arrange();
    size_t heldAt = 0;
    // The message is read while the unit hangs up; the hub closes the screen meanwhile.
    const auto hold = [&] {
        PromptSeam::queueInteraction([&](QWidget *) {
            heldAt = boxesShown().size();
            unit.dropConnections();
            QTest::qWaitFor([&] { return form.isNull() && !frmNetLog::loaded()->isLoaded(); }, 3000);
        });
    };
    if (messageAtStartUp())
        hold();
    form = open();
    ASSERT_FALSE(form.isNull());
    if (!messageAtStartUp())
        provoke(hold);
    ASSERT_TRUE(QTest::qWaitFor([&] { return heldAt > 0; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frmNetLog::loaded()->isLoaded(); }, 5000));
    if (GetParam().closes) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return form.isNull() && frmMainMenu::loaded()->isVisible(); }, 5000));
    } else {
        EXPECT_TRUE(QTest::qWaitFor([&] { return form && form->isEnabled(); }, 5000));
    }
    // The held message was the last: the link's end told nothing more.
    EXPECT_EQ(boxesShown().size(), heldAt) << shownTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, SessionScreenLinkCutTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row> &info) { return std::string(info.param.name); });

} // namespace
