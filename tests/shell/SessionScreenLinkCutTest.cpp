// Every box a session screen of QVR-PC can hold, opened from the main menu of a program started
// for real, while the unit ends the link under it: it hangs up, or it spoils a frame (the session
// then closes the box itself and tells the fault). The screen is unloaded at once; the box,
// answered only afterwards, leads nowhere: no second message, nothing written, no frame sent,
// and the main menu is back. The other modal windows such a screen can hold (its folder pickers,
// the data check's warning list) close with the screen as if cancelled, after which the clerk
// sees the link's one message; a picker answered in the very pass of the link's end leads
// nowhere either. Only a store of the PC's own that the clerk confirms in the box is made all the
// same. The LAN write's make, cut at each of its steps, stops there with the link's one message.

#include "core/ProgramState.h"
#include "core/frmDlgProgress.h"
#include "core/frmMsgBox.h"
#include "core/mdlOption.h"
#include "devicedata/frmFileMake.h"
#include "devicedata/frmShowError.h"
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
#include "tests/support/StorageFault.h"
#include "tests/support/TestWait.h"
#include "tests/support/WindowSystemClose.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <ostream>
#include <sqlite3.h>
#include <tuple>
#include <utility>
#include <vector>

using namespace LanCommand;
using namespace LanResult;

namespace {

// Where the box comes from.
enum class Case {
    ManualBroadcastRefusal,
    DayEdit137,
    DayCheck137,
    DayStepOverwrite,
    DayReload158,
    MoveUpDown,
    UnitWrite74,
    Read88,
    ReadMissingOne,
    ReadMissingTwo,
    ReadDeletion98,
    Year83,
    YearNothingToSend51,
    YearMainWindowClose105,
    YearActModeQuestion,
    SendReceiveMissingOne,
    SendReceiveMissingTwo,
    LanSettings110,
    ReadFolder,
    SendReceiveLoadFolder,
    SendReceiveSaveFolder,
    UnitWriteWavFolder,
    UnitWriteWarningList,
};

// What the screen holds open when the link ends.
enum class Held { Box, Picker, WarningList };

struct Row {
    Case box;
    const char *name;
    const char *message; // the box held
    int answer;          // what the operator answers once the link has ended
    // False where the PC has ended the link itself before the box: the screen stays.
    bool closes = true;
    // True where the link is quiet while the box is open (no keep-alive goes, or the link has
    // ended already): the unit has no frame to spoil then.
    bool quiet = false;
    Held held = Held::Box;
};
void PrintTo(const Row &row, std::ostream *out) { *out << row.name; }

const Row kRows[] = {
    {Case::ManualBroadcastRefusal, "ManualBroadcastRefusal", "the unit's refusal of the broadcast", mbrOk},
    {Case::DayEdit137, "TodayEdit137", "137, a day without a pattern", mbrOk},
    {Case::DayCheck137, "TodayCheck137", "137, a day without a pattern", mbrOk},
    {Case::DayStepOverwrite, "TodayStepOverwriteYes", "5, whether to overwrite the step", mbrYes},
    {Case::DayReload158, "TodayReload158", "158, automatic broadcast not switched back on", mbrOk},
    {Case::MoveUpDown, "MoveUpDown", "a shift table the calendar cannot hold", mbrOk, true, true},
    {Case::UnitWrite74, "UnitWrite74", "74, the write's result after the reload", mbrOk},
    {Case::Read88, "Read88", "88, no history on the unit", mbrOk},
    {Case::ReadMissingOne, "ReadMissingOneSound", "a missing sound, the last one", mbrOk, true, true},
    {Case::ReadMissingTwo, "ReadMissingTwoSoundsYes", "a missing sound, whether to go on", mbrYes, true, true},
    {Case::ReadMissingTwo, "ReadMissingTwoSoundsNo", "a missing sound, whether to go on", mbrNo, true, true},
    {Case::ReadDeletion98, "ReadDeletion98Yes", "98, whether to stop the manual broadcast", mbrYes},
    {Case::ReadDeletion98, "ReadDeletion98No", "98, whether to stop the manual broadcast", mbrNo},
    {Case::Year83, "Year83", "83, no annual schedule on the unit", mbrOk},
    // The pattern palette shows beside these, and goes with the screen while the box is open.
    {Case::YearNothingToSend51, "YearNothingToSend51", "51, nothing edited to send", mbrOk},
    {Case::YearMainWindowClose105, "YearMainWindowClose105", "105, the main window's close refused", mbrOk},
    {Case::YearActModeQuestion, "YearActModeQuestionYes", "the strip's question before automatic broadcast", mbrYes},
    {Case::SendReceiveMissingOne, "SendReceiveMissingOneSound", "a missing sound, the last one", mbrOk, true, true},
    {Case::SendReceiveMissingTwo, "SendReceiveMissingTwoSoundsYes", "a missing sound, whether to go on", mbrYes, true, true},
    {Case::LanSettings110, "LanSettings110", "110, the test's success after the disconnect", mbrOk, false, true},
    {Case::ReadFolder, "ReadFolderPicker", "the folder picker of 参照", mbrOk, true, false, Held::Picker},
    {Case::SendReceiveLoadFolder, "SendReceiveLoadFolderPicker", "the picker of the folder to send from", mbrOk, true,
     false, Held::Picker},
    {Case::SendReceiveSaveFolder, "SendReceiveSaveFolderPicker", "the picker of the folder to save in", mbrOk, true,
     false, Held::Picker},
    {Case::UnitWriteWavFolder, "UnitWriteWavFolderPicker", "the picker of the WAV folder", mbrOk, true, false,
     Held::Picker},
    {Case::UnitWriteWarningList, "UnitWriteWarningList", "the data check's warning list", mbrOk, true, false,
     Held::WarningList},
};

// How the unit ends the link under the box.
enum class Cut { HangsUp, SpoilsAFrame };

using Param = std::tuple<Row, Cut>;

// Every box with every way the unit can end the link under it.
std::vector<Param> params()
{
    std::vector<Param> all;
    for (const Row &row : kRows) {
        all.emplace_back(row, Cut::HangsUp);
        if (!row.quiet)
            all.emplace_back(row, Cut::SpoilsAFrame);
    }
    return all;
}

// Every file of a folder with a digest of its contents.
QMap<QString, QByteArray> folderState(const QString &folder)
{
    QMap<QString, QByteArray> state;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        state[path] = file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1)
                                                      : QByteArray();
    }
    return state;
}

// A busy pointer over the program or its main window.
bool pointerBusy()
{
    const QCursor *over = QGuiApplication::overrideCursor();
    const Qt::CursorShape main = frmMain::loaded()->cursor().shape();
    return (over && over->shape() != Qt::ArrowCursor) || main == Qt::WaitCursor || main == Qt::BusyCursor;
}

// The program started on the unit, with its own temporary folder on the one drive it sees.
class LinkCutFixture : public LiveUnitFixture {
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

    // The screen once it is ready for the clerk.
    static QWidget *ready(QWidget *screen)
    {
        const QPointer<QWidget> guard = screen;
        EXPECT_TRUE(testWaitFor([&] { return guard && guard->isEnabled(); }, 5000));
        return guard;
    }
    static void clickCell(SpreadGrid *grid, int row, int col)
    {
        const QModelIndex cell = grid->model()->index(row, col);
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    }

    QPointer<QWidget> form; // the screen under test
    QString tempRoot;
};

class SessionScreenLinkCutTest : public LinkCutFixture, public ::testing::WithParamInterface<Param> {
protected:
    static const Row &row() { return std::get<0>(GetParam()); }
    static Cut cut() { return std::get<1>(GetParam()); }

    // The unit and the program as the case needs them.
    void arrange()
    {
        switch (row().box) {
        case Case::ManualBroadcastRefusal:
            unit.state().setSound(5, unit.state().sound(1));
            alter(QStringLiteral("Master.dat"),
                  QStringLiteral("UPDATE tblLocalSetting SET fldValue1 = 5, fldValue2 = 0, fldValue3 = 1, fldValue4 = 0 "
                                 "WHERE fldSettingNo = 11"));
            break;
        case Case::DayEdit137:
        case Case::DayCheck137:
            prepareUnit(0);
            startProgram();
            return;
        case Case::DayReload158:
            unit.state().setMode(0x11);
            unit.scenario().on(cmdActModeChange).after(1).reply(resNoSchedule, 3);
            break;
        case Case::MoveUpDown: {
            QByteArray table(FakeUnitState::ShiftPauseSize, char(0xFF));
            table.replace(0, 10, bytes({0xA0, 0x25, 0x06, 0x10, 0x07, 0x30, 0x00, 0x00, 0x02, 0x0F}));
            unit.state().setShiftPauseTable(table);
            break;
        }
        case Case::ReadMissingOne:
        case Case::ReadMissingTwo:
        case Case::ReadDeletion98:
            for (int chime : {16, 17}) {
                unit.state().setSound(chime, tenSecondSound());
                unit.state().setSoundName(chime, QStringLiteral("チャイム%1").arg(chime));
            }
            if (row().box == Case::ReadDeletion98)
                unit.state().setMode(33);
            break;
        case Case::Year83:
            unit.scenario().on(cmdYearRecvRq).reply(resNoSchedule);
            break;
        case Case::SendReceiveMissingOne:
        case Case::SendReceiveMissingTwo:
            unit.state().setSound(5, tenSecondSound());
            unit.state().setSound(6, tenSecondSound());
            break;
        default:
            break;
        }
        prepareUnit();
        startProgram();
        QDir().mkpath(programFile(QStringLiteral("pc")));
        gfnfSetOption(QStringLiteral("装置用データ作成先"), programFile(QStringLiteral("pc")));
        if (row().box == Case::UnitWrite74) {
            const QString wav = programFile(QStringLiteral("wav"));
            QDir().mkpath(wav);
            writeSparseWave(wav + QStringLiteral("/MSG_03.wav"), muLaw, 22050);
            gState().gsSoundFolder = wav;
        }
        if (row().held == Held::Picker)
            QDir().mkpath(chosenFolder());
    }
    // Where the operator points a picker once the link has ended.
    QString chosenFolder() { return programFile(QStringLiteral("chosen")); }
    // 441 bytes of u-law (format code 0x12) lasting 10 s.
    static QByteArray tenSecondSound()
    {
        QByteArray sound = QByteArray("QVR-X740ONGN") + QByteArray(4, '\0') + bytes({0xB9, 0x01, 0, 0, 0x10, 0x27, 0, 0});
        sound = sound.leftJustified(32, '\0') + bytes({0x12});
        return sound.leftJustified(64, '\0') + QByteArray(441, 'x');
    }

    // Opens the case's screen as the operator does and waits until it is ready.
    QWidget *open()
    {
        switch (row().box) {
        case Case::ManualBroadcastRefusal:
            return openFromMenu(11, [] { return frmNetManualBroadcast::loaded(); });
        case Case::DayEdit137:
            return openFromMenu(12, [] { return frmNetDayStep::loaded(); }, false);
        case Case::DayStepOverwrite:
        case Case::DayReload158:
            pressMenu(12);
            frmNetDayStep::loaded()->requestDelayMs = 5;
            return ready(frmNetDayStep::loaded());
        case Case::DayCheck137:
            return openFromMenu(16, [] { return frmNetDayStep::loaded(); }, false);
        case Case::MoveUpDown:
            frmNetMoveUpDown::load()->shiftRequestDelayMs = 5;
            return openFromMenu(13, [] { return frmNetMoveUpDown::loaded(); }, false);
        case Case::UnitWrite74:
        case Case::UnitWriteWavFolder:
        case Case::UnitWriteWarningList:
            return openFromMenu(14, [] { return frmFileMake::loaded(); });
        case Case::ReadFolder:
        case Case::Read88:
        case Case::ReadMissingOne:
        case Case::ReadMissingTwo:
        case Case::ReadDeletion98:
            return openFromMenu(15, [] { return frmNetReceive::loaded(); });
        case Case::Year83:
            return openFromMenu(17, [] { return frmNetYear::loaded(); }, false);
        case Case::YearNothingToSend51:
        case Case::YearMainWindowClose105:
        case Case::YearActModeQuestion:
            return openFromMenu(17, [] { return frmNetYear::loaded(); });
        case Case::SendReceiveMissingOne:
        case Case::SendReceiveMissingTwo:
        case Case::SendReceiveLoadFolder:
        case Case::SendReceiveSaveFolder: {
            frmMainMenu::loaded()->mnuSendReceive->trigger();
            const QPointer<frmNetSendReceive> screen = frmNetSendReceive::loaded();
            // Its lists are filled once "転送" can be pressed.
            EXPECT_TRUE(testWaitFor([&] { return screen && screen->cmdSend->isEnabled(); }, 5000));
            return screen;
        }
        case Case::LanSettings110:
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
    // Marks a row of the two-way screen's list of the unit's sounds.
    static void markUnitSound(SpreadGrid *grid, int row)
    {
        grid->setCurrentCell(row, 0);
        emit grid->cellClicked(row, 0);
    }

    // Does what leads the screen to its box; `hold` queues the box's hold once the answers to
    // the questions before it are queued.
    void provoke(const std::function<void()> &hold)
    {
        switch (row().box) {
        case Case::ManualBroadcastRefusal: {
            SpreadGrid *grid = static_cast<frmNetManualBroadcast *>(form.data())->sstSetting;
            grid->setCurrentCell(0, 1);
            clickCell(grid, 0, 1);
            unit.scenario().on(cmdManualBroadcast).reply(resNoSchedule);
            hold();
            QTest::mouseClick(frmMain::loaded()->cmdStart, Qt::LeftButton);
            return;
        }
        case Case::DayStepOverwrite:
        case Case::DayReload158: {
            auto *screen = static_cast<frmNetDayStep *>(form.data());
            clickCell(screen->sstBroadcast, 0, 0);
            screen->txtChime->setText(QStringLiteral("2"));
            if (row().box == Case::DayStepOverwrite) {
                hold();
                QTest::mouseClick(screen->cmdBroadcastUpdate, Qt::LeftButton);
                return;
            }
            PromptSeam::queueAnswer(mbrYes); // 5
            QTest::mouseClick(screen->cmdBroadcastUpdate, Qt::LeftButton);
            PromptSeam::queueAnswer(mbrYes); // 47
            hold();
            QTest::mouseClick(screen->cmdSend, Qt::LeftButton);
            return;
        }
        case Case::UnitWrite74: {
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
        case Case::Read88: {
            auto *screen = static_cast<frmNetReceive *>(form.data());
            unit.scenario().on(cmdRemoteLogRecvRq).reply(resNoSchedule);
            screen->chkRemoteLog->setChecked(true);
            PromptSeam::queueAnswer(mbrYes); // 76
            hold();
            QTest::mouseClick(screen->cmdSend, Qt::LeftButton);
            return;
        }
        case Case::ReadMissingOne:
        case Case::ReadMissingTwo: {
            auto *screen = static_cast<frmNetReceive *>(form.data());
            unit.scenario().on(cmdSoundRecvRq).reply(resNoSchedule);
            clickCell(screen->sstSource[0], 0, 0);
            if (row().box == Case::ReadMissingTwo)
                clickCell(screen->sstSource[0], 1, 0);
            PromptSeam::queueAnswer(mbrYes); // 76
            hold();
            QTest::mouseClick(screen->cmdSend, Qt::LeftButton);
            return;
        }
        case Case::ReadDeletion98: {
            auto *screen = static_cast<frmNetReceive *>(form.data());
            clickCell(screen->sstSource[0], 0, 0);
            PromptSeam::queueAnswer(mbrYes); // 77
            hold();
            QTest::mouseClick(screen->cmdDelSound[0], Qt::LeftButton);
            return;
        }
        case Case::SendReceiveMissingOne:
        case Case::SendReceiveMissingTwo: {
            auto *screen = static_cast<frmNetSendReceive *>(form.data());
            unit.scenario().on(cmdSoundRecvRq).reply(resNoSchedule);
            markUnitSound(screen->sstChime[1], 4);
            if (row().box == Case::SendReceiveMissingTwo)
                markUnitSound(screen->sstChime[1], 5);
            PromptSeam::queueAnswer(mbrYes); // 76
            hold();
            QTest::mouseClick(screen->cmdSend, Qt::LeftButton);
            return;
        }
        case Case::LanSettings110:
            hold();
            QTest::mouseClick(static_cast<frmSetLanConnect *>(form.data())->cmdConnect, Qt::LeftButton);
            return;
        case Case::YearNothingToSend51:
            hold();
            QTest::mouseClick(static_cast<frmNetYear *>(form.data())->cmdSend, Qt::LeftButton);
            return;
        case Case::YearMainWindowClose105:
            hold();
            EXPECT_FALSE(windowSystemClose(*frmMain::loaded()));
            return;
        case Case::YearActModeQuestion:
            hold();
            QTest::mouseClick(frmMain::loaded()->cmdActMode, Qt::LeftButton);
            return;
        case Case::ReadFolder:
            hold();
            QTest::mouseClick(static_cast<frmNetReceive *>(form.data())->cmdSaveFolder, Qt::LeftButton);
            return;
        case Case::SendReceiveLoadFolder:
        case Case::SendReceiveSaveFolder: {
            auto *screen = static_cast<frmNetSendReceive *>(form.data());
            const bool save = row().box == Case::SendReceiveSaveFolder;
            screen->optSendReceive[save ? 1 : 0]->click();
            hold();
            QTest::mouseClick(save ? screen->cmdSaveFolder : screen->cmdLoadFolder, Qt::LeftButton);
            return;
        }
        case Case::UnitWriteWavFolder: {
            auto *screen = static_cast<frmFileMake *>(form.data());
            screen->chkMakeSound->click();
            hold();
            QTest::mouseClick(screen->cmdFileSelect, Qt::LeftButton);
            return;
        }
        case Case::UnitWriteWarningList:
            PromptSeam::queueAnswer(mbrYes); // 156
            hold();
            QTest::mouseClick(static_cast<frmFileMake *>(form.data())->cmdStart, Qt::LeftButton);
            return;
        default:
            // The box comes with the start-up: it is held before the screen opens.
            return;
        }
    }
    // The cases whose box comes with the start-up.
    static bool boxAtStartUp()
    {
        const Case c = row().box;
        return c == Case::DayEdit137 || c == Case::DayCheck137 || c == Case::MoveUpDown || c == Case::Year83;
    }

    // The window held is the one the row is about.
    static bool heldAsMeant(QWidget *window)
    {
        switch (row().held) {
        case Held::Box: return qobject_cast<frmMsgBox *>(window);
        case Held::Picker: return qobject_cast<QFileDialog *>(window);
        case Held::WarningList: return qobject_cast<frmShowError *>(window);
        }
        return false;
    }
    // Answers what the screen held, as the operator does once the link has ended.
    void answerHeld(QWidget *window)
    {
        if (!window || !window->isVisible())
            return;
        switch (row().held) {
        case Held::Box:
            QTest::mouseClick(static_cast<frmMsgBox *>(window)->cmdResult[row().answer], Qt::LeftButton);
            return;
        case Held::Picker: {
            auto *picker = static_cast<QFileDialog *>(window);
            picker->setDirectory(chosenFolder());
            static_cast<QDialog *>(picker)->accept();
            return;
        }
        case Held::WarningList:
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmdNext")), Qt::LeftButton);
            return;
        }
    }
};

TEST_P(SessionScreenLinkCutTest, ABoxAnsweredAfterTheLinkEndedLeadsNowhere)
{
    SCOPED_TRACE(row().message);
    arrange();
    size_t heldAt = 0;
    bool unloaded = false;
    qsizetype framesAtUnload = -1;
    QMap<QString, QByteArray> filesAtUnload;
    bool busyAtUnload = false;
    bool closedAtUnload = false;
    const QString soundFolder = gState().gsSoundFolder;
    const bool box = row().held == Held::Box;
    const auto hold = [&] {
        PromptSeam::queueInteraction([&](QWidget *window) {
            EXPECT_TRUE(heldAsMeant(window)) << window->metaObject()->className();
            heldAt = boxesShown().size();
            // The link's one message: at once when no box of the program is open, after the
            // held box for a hang-up, over it for a spoilt frame. A link the PC ended itself
            // before the box has nothing more to tell.
            if (row().closes)
                PromptSeam::queueAnswer(mbrOk);
            if (cut() == Cut::HangsUp)
                unit.dropConnections();
            else
                unit.scenario().on(cmdConnKeep).wrongTag();
            // The unload has taken effect at once: the screen is hidden and its session over,
            // though its handler still waits for this box.
            unloaded = !row().closes || testWaitFor([&] { return !frmNetLog::loaded()->isLoaded() && (!form || form->isHidden()); }, 5000);
            framesAtUnload = unit.recorder().frames().size();
            busyAtUnload = row().closes && pointerBusy();
            filesAtUnload = folderState(tempRoot);
            closedAtUnload = !window->isVisible();
            answerHeld(window);
        });
    };
    if (boxAtStartUp())
        hold();
    form = open();
    ASSERT_FALSE(form.isNull());
    if (!boxAtStartUp())
        provoke(hold);
    ASSERT_TRUE(testWaitFor([&] { return framesAtUnload >= 0; }, 10000));
    EXPECT_TRUE(unloaded);
    EXPECT_FALSE(busyAtUnload) << "the busy pointer outlived the screen's unload";
    if (!box) {
        EXPECT_TRUE(closedAtUnload) << "the window stayed open over the unloaded screen";
    }
    if (row().closes) {
        ASSERT_TRUE(testWaitFor([&] { return form.isNull() && frmMainMenu::loaded()->isVisible(); }, 5000));
    } else {
        EXPECT_TRUE(testWaitFor([&] { return form && form->isEnabled(); }, 5000));
    }
    // The screen is gone only once its handler has returned: whatever that did is done.
    // Only the held box and the link's one message, however the link ended: a hang-up is told
    // once the held box is answered.
    const size_t told = row().closes ? 1 : 0;
    EXPECT_TRUE(testWaitFor([&] { return boxesShown().size() >= heldAt + told; }, 5000)) << "the end went untold";
    EXPECT_EQ(boxesShown().size(), heldAt + told) << shownTexts().join(QLatin1Char('\n')).toStdString();
    if (told && cut() == Cut::HangsUp) {
        EXPECT_EQ(boxesShown().back().number, 86);
    }
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
    EXPECT_EQ(unit.recorder().frames().size(), framesAtUnload);
    EXPECT_TRUE(testWaitFor([&] { return unit.openConnections() == 0; }, 5000));
    EXPECT_EQ(folderState(tempRoot), filesAtUnload);
    EXPECT_EQ(gState().gsSoundFolder, soundFolder);
    EXPECT_FALSE(pointerBusy());
    EXPECT_FALSE(frmMsgBox::isLoaded()) << "a box counts as open that is not shown";
}

INSTANTIATE_TEST_SUITE_P(Boxes, SessionScreenLinkCutTest,
                         ::testing::ValuesIn(params()),
                         [](const ::testing::TestParamInfo<Param> &info) {
                             return std::string(std::get<0>(info.param).name)
                                    + (std::get<1>(info.param) == Cut::HangsUp ? "_HangsUp" : "_SpoilsAFrame");
                         });

// A store of the PC's own that the clerk confirms in a box while the unit hangs up under it is
// made all the same, or the disk's refusal of it told after the link's one message: a manual
// broadcast preset registered over or deleted in "Master.dat" with the values the boxes held as
// the clerk asked, the schedule file just read taken as the project. The screen goes as ever.
enum class Store { ManualRegister, ManualDelete, ManualRegisterRefused, ReceivedSchedule };

struct StoreRow {
    Store store;
    const char *name;
    int question;   // the box the clerk answers yes once the link has ended
};
void PrintTo(const StoreRow &row, std::ostream *out) { *out << row.name; }

const StoreRow kStoreRows[] = {
    {Store::ManualRegister, "ManualRegisterOverAPreset", 5},
    {Store::ManualDelete, "ManualDeleteAPreset", 1},
    {Store::ManualRegisterRefused, "ManualRegisterRefusedByTheDisk", 5},
    {Store::ReceivedSchedule, "ReceivedScheduleTakenAsTheProject", 130},
};

class ConfirmedStoreLinkCutTest : public LinkCutFixture, public ::testing::WithParamInterface<StoreRow> {
protected:
    QString preset3()
    {
        Database master(programFile(QStringLiteral("Master.dat")));
        return master
            .scalar(QStringLiteral("SELECT fldValue1 || ',' || fldValue2 || ',' || fldValue3 || ',' || fldValue4 "
                                   "FROM tblLocalSetting WHERE fldSettingNo = 13"))
            .toString();
    }
};

TEST_P(ConfirmedStoreLinkCutTest, TheClerksYesIsStoredOrToldThoughTheLinkHasEnded)
{
    const StoreRow &row = GetParam();
    const bool manual = row.store != Store::ReceivedSchedule;
    const bool refused = row.store == Store::ManualRegisterRefused;
    alter(QStringLiteral("Master.dat"), QStringLiteral("UPDATE tblLocalSetting SET fldValue1 = 1, fldValue2 = 5, "
                                                       "fldValue3 = 2, fldValue4 = 0 WHERE fldSettingNo = 13"));
    prepareUnit();
    startProgram();
    const QString folder = programFile(QStringLiteral("pc"));
    QDir().mkpath(folder);
    gfnfSetOption(QStringLiteral("装置用データ作成先"), folder);

    size_t heldAt = 0;
    bool answered = false;
    const auto hold = [&] {
        PromptSeam::queueInteraction([&](QWidget *window) {
            heldAt = boxesShown().size();
            EXPECT_EQ(boxesShown().back().number, row.question);
            unit.dropConnections();
            EXPECT_TRUE(testWaitFor([&] { return !form || form->isHidden(); }, 5000)) << "the screen outlived its link";
            PromptSeam::queueAnswer(mbrOk);   // 86
            if (refused) {
                setDatabaseFault(storageFault(programFile(QStringLiteral("Master.dat")), DbAccess::Write,
                                              QStringLiteral("tblLocalSetting"), false, SQLITE_FULL));
                PromptSeam::queueAnswer(mbrOk);   // the refusal
            }
            QTest::mouseClick(static_cast<frmMsgBox *>(window)->cmdResult[mbrYes], Qt::LeftButton);
            answered = true;
        });
    };
    const auto cleared = qScopeGuard([] { setDatabaseFault({}); });
    if (manual) {
        pressMenu(11);
        auto *screen = frmNetManualBroadcast::loaded();
        form = ready(screen);
        ASSERT_TRUE(form);
        QTest::mouseClick(screen->chkSetting, Qt::LeftButton);
        screen->sstSetting->setCurrentCell(2, 1);
        clickCell(screen->sstSetting, 2, 1);
        ASSERT_TRUE(screen->cmdDeleteBroadcast->isEnabled());
        hold();
        if (row.store == Store::ManualDelete) {
            QTest::mouseClick(screen->cmdDeleteBroadcast, Qt::LeftButton);
        } else {
            screen->txtChime[0]->setText(QStringLiteral("2"));
            screen->txtMessage->setText(QStringLiteral("6"));
            screen->txtMsgRepeat->setText(QStringLiteral("3"));
            screen->txtChime[1]->setText(QStringLiteral("1"));
            QTest::mouseClick(screen->cmdSetBroadcast, Qt::LeftButton);
        }
    } else {
        pressMenu(15);
        auto *screen = frmNetReceive::loaded();
        form = ready(screen);
        ASSERT_TRUE(form);
        screen->chkSchedule->setChecked(true);
        PromptSeam::queueAnswer(mbrYes);   // 76
        hold();
        QTest::mouseClick(screen->cmdSend, Qt::LeftButton);
    }
    ASSERT_TRUE(waitWhileTheLinkMoves([&] { return answered; }));
    ASSERT_TRUE(testWaitFor([&] { return form.isNull() && frmMainMenu::loaded()->isVisible(); }, 5000));
    const size_t told = refused ? 2 : 1;
    EXPECT_TRUE(testWaitFor([&] { return boxesShown().size() >= heldAt + told; }, 5000)) << "the end went untold";
    ASSERT_EQ(boxesShown().size(), heldAt + told) << shownTexts().join(QLatin1Char('\n')).toStdString();
    // The link's end is told as the box is answered, the store's refusal after it.
    EXPECT_EQ(boxesShown()[heldAt].number, 86);
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
    switch (row.store) {
    case Store::ManualRegister:
        EXPECT_EQ(preset3(), QStringLiteral("2,6,3,1"));
        break;
    case Store::ManualDelete:
        EXPECT_EQ(preset3(), QStringLiteral("0,0,1,0"));
        break;
    case Store::ManualRegisterRefused:
        EXPECT_EQ(preset3(), QStringLiteral("1,5,2,0"));
        EXPECT_TRUE(boxesShown().back().text.contains(programFile(QStringLiteral("Master.dat"))))
            << boxesShown().back().text.toStdString();
        break;
    case Store::ReceivedSchedule:
        EXPECT_EQ(frmMainMenu::loaded()->projectFiles().msFullFileName, QDir(folder).filePath(QStringLiteral("SCHEDULE.DAT")));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, ConfirmedStoreLinkCutTest, ::testing::ValuesIn(kStoreRows),
                         [](const ::testing::TestParamInfo<StoreRow> &info) { return std::string(info.param.name); });

// Every option the program keeps, one line each.
QString options(const StartUpFixture &program)
{
    Database db(program.programFile(QStringLiteral("Master.dat")), Database::Mode::ReadOnly);
    return db.scalar(QStringLiteral("SELECT group_concat(fldOptionItem || '=' || ifnull(fldOptionValue, ''), char(10)) "
                                    "FROM (SELECT * FROM tblOption ORDER BY fldOptionItem)"))
        .toString();
}

// The picker is answered with 選択 while the link's message shows, in the pass of the event loop
// in which the unit ends the link: the picker's loop ends before the screen's close has run.
using PickerInTheLinksEndPass = SessionScreenLinkCutTest;

TEST_P(PickerInTheLinksEndPass, TheAnswerLeadsNowhere)
{
    SCOPED_TRACE(row().message);
    arrange();
    const QString soundFolder = gState().gsSoundFolder;
    QString stored;
    size_t heldAt = 0;
    bool told = false;
    QMap<QString, QByteArray> filesAtEnd;
    const auto hold = [&] {
        PromptSeam::queueInteraction([&](QWidget *window) {
            ASSERT_TRUE(heldAsMeant(window)) << window->metaObject()->className();
            auto *picker = static_cast<QFileDialog *>(window);
            heldAt = boxesShown().size();
            PromptSeam::queueInteraction([&, picker](QWidget *box) {
                picker->setDirectory(chosenFolder());
                static_cast<QDialog *>(picker)->accept();
                QTest::mouseClick(static_cast<frmMsgBox *>(box)->cmdResult[mbrOk], Qt::LeftButton);
                told = true;
            });
            filesAtEnd = folderState(tempRoot);
            stored = options(*this);
            unit.dropConnections();
            // One pass of the event loop at a time, so the picker's own loop ends right after
            // the pass that handled the link's end.
            const QDeadlineTimer deadline(10000);
            while (!told && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        });
    };
    form = open();
    ASSERT_FALSE(form.isNull());
    provoke(hold);
    ASSERT_TRUE(testWaitFor([&] { return told; }, 10000));
    ASSERT_TRUE(testWaitFor([&] { return form.isNull() && frmMainMenu::loaded()->isVisible(); }, 5000));
    ASSERT_EQ(boxesShown().size(), heldAt + 1) << shownTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(boxesShown().back().number, 86);
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
    EXPECT_EQ(folderState(tempRoot), filesAtEnd);
    EXPECT_EQ(gState().gsSoundFolder, soundFolder);
    EXPECT_EQ(options(*this).toStdString(), stored.toStdString());
    EXPECT_FALSE(pointerBusy());
}

std::vector<Param> pickers()
{
    std::vector<Param> all;
    for (const Row &row : kRows)
        if (row.held == Held::Picker)
            all.emplace_back(row, Cut::HangsUp);
    return all;
}

INSTANTIATE_TEST_SUITE_P(Pickers, PickerInTheLinksEndPass, ::testing::ValuesIn(pickers()),
                         [](const ::testing::TestParamInfo<Param> &info) { return std::string(std::get<0>(info.param).name); });

// Calls `step` with the progress window's text each time its bar moves.
class ProgressWatch : public QObject {
public:
    explicit ProgressWatch(std::function<void(const QString &)> step) : m_step(std::move(step))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<frmDlgProgress *>(watched);
        if (event->type() == QEvent::Show && dialog && dialog != m_watched) {
            m_watched = dialog;
            connect(dialog->pgbWorking, &QProgressBar::valueChanged, this,
                    [this, dialog] { m_step(dialog->lblWorking->text()); });
        }
        return false;
    }

private:
    std::function<void(const QString &)> m_step;
    QPointer<frmDlgProgress> m_watched;
};

// A step of the LAN write, known by the text its progress window shows (followed by the file's
// details in the transfer).
struct MakeStep {
    const char *name;
    const char *text;
};
void PrintTo(const MakeStep &step, std::ostream *out) { *out << step.name; }

const MakeStep kMakeSteps[] = {
    {"DriveCheck", "ドライブのチェック中"},
    {"DataCheck", "データのチェック中"},
    {"ScheduleImage", "データの作成中"},
    {"ScheduleWrite", "データ書き込み中"},
    {"FirstSound", "音声データの作成中(メッセージ：3)"},
    {"SecondSound", "音声データの作成中(メッセージ：4)"},
    {"ScheduleTransfer", "スケジュールファイル送信中"},
    {"SoundTransfer", "音声ファイル送信中"},
};

// The unit ends the link while the LAN write's make shows a step: the make goes no further, the
// clerk sees the link's one message, the build folder goes with the screen and the menu is back.
class UnitWriteLinkCutTest : public LinkCutFixture, public ::testing::WithParamInterface<MakeStep> {};

TEST_P(UnitWriteLinkCutTest, TheMakeStopsAtTheStepWithTheLinksOneMessage)
{
    prepareUnit();
    startProgram();
    const QString wav = programFile(QStringLiteral("wav"));
    QDir().mkpath(wav);
    for (const char *name : {"MSG_03.wav", "MSG_04.wav"})
        writeSparseWave(wav + u'/' + QLatin1String(name), muLaw, 22050);
    gState().gsSoundFolder = wav;
    pressMenu(14);
    form = frmFileMake::loaded();
    ASSERT_TRUE(testWaitFor([&] { return form && form->isEnabled(); }, 5000));
    auto *screen = static_cast<frmFileMake *>(form.data());
    screen->chkMakeSound->click();
    screen->tabSource->setCurrentIndex(1);
    PromptSeam::queueAnswer(mbrYes); // every file to its channel
    QTest::mouseClick(screen->cmdSoundAll, Qt::LeftButton);

    size_t boxesAtCut = 0;
    bool cut = false;
    bool listAnswered = false;
    const QString text = QString::fromUtf8(GetParam().text);
    ProgressWatch watch([&](const QString &shown) {
        if (cut)
            return;
        if (!shown.startsWith(text)) {
            // The data check lists what it warns of; the make goes on past the list.
            if (shown == u"データのチェック中" && !std::exchange(listAnswered, true))
                PromptSeam::queueInteraction([](QWidget *list) {
                    QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("cmdNext")), Qt::LeftButton);
                });
            return;
        }
        cut = true;
        boxesAtCut = boxesShown().size();
        PromptSeam::queueAnswer(mbrOk); // 86
        unit.dropConnections();
    });
    PromptSeam::queueAnswer(mbrYes); // 156
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    ASSERT_TRUE(waitWhileTheLinkMoves([&] { return cut; })) << "the make never showed " << GetParam().text;
    ASSERT_TRUE(testWaitFor([&] { return form.isNull() && frmMainMenu::loaded()->isVisible(); }, 10000));
    EXPECT_TRUE(testWaitFor([&] { return boxesShown().size() > boxesAtCut; }, 5000)) << "the end went untold";
    ASSERT_EQ(boxesShown().size(), boxesAtCut + 1) << shownTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(boxesShown().back().number, 86);
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
    // The build folder has gone with the screen, and nothing was written after it.
    EXPECT_TRUE(QDir(tempRoot).isEmpty()) << QStringList(folderState(tempRoot).keys()).join(u' ').toStdString();
    EXPECT_EQ(frmDlgProgress::loaded(), nullptr);
    EXPECT_FALSE(pointerBusy());
}

INSTANTIATE_TEST_SUITE_P(Steps, UnitWriteLinkCutTest, ::testing::ValuesIn(kMakeSteps),
                         [](const ::testing::TestParamInfo<MakeStep> &info) { return std::string(info.param.name); });

} // namespace
