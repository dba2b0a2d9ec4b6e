// The unit-data view menu and its three views as the operator reaches them: the main menu's
// hidden service item, the file chosen in the dialog, the views opened from the menu and left
// again, on the export of tests/support/UnitExportFile.
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/mdlFile.h"
#include "link/IPAddressTextBox.h"
#include "live/frmUtilDayStep.h"
#include "live/frmUtilMenu.h"
#include "live/frmUtilMoveUpDown.h"
#include "live/frmUtilYear.h"
#include "live/mdlYearDayTable.h"
#include "schedule/mdlMonthCalendar.h"
#include "platform/SpreadGrid.h"
#include "shell/StartRoutine.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/StartUpFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/UnitExportFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// Drives the unit-data menu as an operator would and compares labels, cells, colours and files
// with known values. SetUp() starts the program, uncovers the service item and prepares an export;
// a test may change its fields or bytes, then writes it out and calls open(), which hands the name
// to the picker and triggers the item. From the returned menu it goes on to the day, shift or
// annual view. QVR-NET.dat is the state they share: it exists while the menu is open, and it must
// be gone once the main menu is back.
const int kYear = QDate::currentDate().year();   // the span the annual view compares from

class UtilMenuTest : public StartUpFixture {
protected:
    void SetUp() override
    {
        StartUpFixture::SetUp();
        ASSERT_TRUE(gfnfStartProgram(environment(QStringLiteral("/school"))));
        menu = frmMainMenu::loaded();
        // The service item is reached by a right click on this label with Shift and Control held;
        // open() triggers its action later on.
        QTest::mouseClick(menu->findChild<QWidget *>(QStringLiteral("lblSecret")), Qt::RightButton,
                          Qt::ShiftModifier | Qt::ControlModifier);
        // Taken after the start and compared once the menu has been left: looking at a unit's file
        // must keep the program's own project byte for byte as it was.
        pcProject = readWholeFile(programFile(QStringLiteral("QVR-PC.dat")));
        exported.emplace(programFile(QStringLiteral("QVR-PC.dat")), kYear);
    }
    void TearDown() override
    {
        // The four pointers are read before the first delete, and the views come before the menu
        // they were opened from. A window that is already gone gives null, which delete ignores.
        // All this happens before the base class does its own clearing up.
        for (QWidget *w : std::initializer_list<QWidget *>{frmUtilDayStep::loaded(), frmUtilMoveUpDown::loaded(),
                                                           frmUtilYear::loaded(), frmUtilMenu::loaded()})
            delete w;
        StartUpFixture::TearDown();
    }

    QString writeExport(const QByteArray &bytes, const QString &name = QStringLiteral("stick/SCHEDULE.DAT")) const
    {
        return writeProgramFile(name, bytes);
    }
    // The service item with the file (empty: the dialog cancelled) and the answers queued.
    frmUtilMenu *open(const QString &path, std::initializer_list<int> answers = {})
    {
        // Answers are used in the order they are queued, so the file name for the picker has to
        // precede the buttons. After a cancelled dialog or a refused file no menu is loaded, and
        // the result is null.
        PromptSeam::queueAnswer(path);
        for (int a : answers)
            PromptSeam::queueAnswer(a);
        menu->mnuUtilMenu->trigger();
        return frmUtilMenu::loaded();
    }
    bool mainMenuShowing() const { return menu->isVisible() && menu->isEnabled(); }
    bool netCopyExists() const { return QFile::exists(programFile(QStringLiteral("QVR-NET.dat"))); }
    // A refusal must leave no trace: the main menu usable, the edition as before, no copy and no
    // temporary file. The edition is noted before the call, because reading a file can change it
    // on the way. The pattern QVR-NET* also catches side files such as a journal.
    void refusedWith(const QByteArray &bytes, int message)
    {
        const bool school = gState().gfSchoolMode;
        EXPECT_EQ(open(writeExport(bytes), {mbrOk}), nullptr);
        EXPECT_EQ(PromptSeam::shown().back().number, message);
        EXPECT_TRUE(mainMenuShowing());
        EXPECT_EQ(gState().gfSchoolMode, school);
        EXPECT_FALSE(netCopyExists());
        EXPECT_EQ(QDir(programFolder.path()).entryList({QStringLiteral("*.tmp"), QStringLiteral("QVR-NET*")}, QDir::Files),
                  QStringList());
    }
    static QString cell(SpreadGrid *grid, int col, int row) { return grid->GetText(col, row); }
    // BackColor() answers for the grid's current cell, so column and row are set first, and the
    // grid's position stays there after the call.
    static std::uint32_t back(SpreadGrid *grid, int col, int row)
    {
        grid->setCol(col);
        grid->setRow(row);
        return grid->BackColor();
    }

    frmMainMenu *menu = nullptr;
    std::optional<UnitExportFile> exported;
    QByteArray pcProject;
};

TEST_F(UtilMenuTest, CancelledOrRefusedFilesShowNothing)
{
    EXPECT_EQ(open(QString()), nullptr);
    EXPECT_TRUE(mainMenuShowing());
    EXPECT_FALSE(netCopyExists());

    QByteArray own = exported->bytes();
    // With these four bytes overwritten the file is refused with 157, and so is one cut at 59000,
    // which ends before offset 59400 and lacks them. The one cut at 60000 reaches past them and
    // gets 67 instead.
    UnitExportFile::put(own, 59400, QByteArray(4, char(0xFF)));
    refusedWith(own, 157);
    refusedWith(exported->bytes().first(59000), 157);
    refusedWith(pcProject, 68);   // a project file stored under that name
    // A session copy left behind goes too, with the session's cached file information.
    writeProgramFile(QStringLiteral("QVR-NET.dat"), QByteArray("an older copy"));
    gState().gbFileInfo = QByteArray("cached");
    refusedWith(exported->bytes().first(60000), 67);
    EXPECT_TRUE(gState().gbFileInfo.isEmpty());
    // This file stops at 65536 bytes; another below goes on with 4096 bytes that are no database.
    // Both get 67, so having something behind that point is not enough.
    refusedWith(exported->bytes().first(65536), 67);
    QByteArray badTime = exported->bytes();
    UnitExportFile::put(badTime, 59416, bytes({0x20, 0x24, 0x13, 0x45}));
    refusedWith(badTime, 67);
    refusedWith(exported->bytes().first(65536) + QByteArray(4096, 'x'), 67);
    QByteArray general = exported->bytes("DATA");
    // A file of type DATA turns the edition to general when it is opened. Cut short, it is
    // refused, and refusedWith() then checks that school mode still stands.
    general.truncate(65536);
    refusedWith(general, 67);   // the edition is given back
}

// A good file whose database the program folder cannot take (a full disk) is told by its cause,
// not as a bad file, and the menu does not open.
TEST_F(UtilMenuTest, AFileWhoseDatabaseTheFolderRefusesIsToldByItsCause)
{
    const QString copy = programFile(QStringLiteral("QVR-NET.dat"));
    // Fails with ENOSPC for the one path the copy goes to. Comparing QFileInfo objects matches the
    // file even where the path is written another way, and 0 lets other files through.
    gsbSetFileSystemFault([&](const QString &path) { return QFileInfo(path) == QFileInfo(copy) ? ENOSPC : 0; });
    const auto noFault = qScopeGuard([] { gsbSetFileSystemFault({}); });
    EXPECT_EQ(open(writeExport(exported->bytes()), {mbrOk}), nullptr);
    // The file picker, then one message.
    ASSERT_EQ(PromptSeam::shown().size(), 2u);
    EXPECT_EQ(PromptSeam::shown()[0].kind, QStringLiteral("openfile"));
    EXPECT_EQ(PromptSeam::shown()[1].text, QString::fromLocal8Bit(std::strerror(ENOSPC)) + QStringLiteral(": ") + copy);
    EXPECT_TRUE(mainMenuShowing());
    EXPECT_FALSE(netCopyExists());
}

TEST_F(UtilMenuTest, ShowsTheFileAndGivesEverythingBack)
{
    const int startYear = gState().giStartYear;
    // The unit pads a 7-character name with zeros: the name ends at the first of them.
    QByteArray file = exported->bytes("DATA");
    UnitExportFile::put(file, 32, QByteArray("DAY2026") + QByteArray(13, '\0'));
    frmUtilMenu *form = open(writeExport(file, QStringLiteral("stick/schedule.dat")));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(PromptSeam::shown().front().kind, QStringLiteral("openfile"));
    EXPECT_EQ(PromptSeam::shown().front().filter, QStringLiteral("SCHEDULE.DAT"));   // its one entry, as it reads
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("本体設定情報"));
    EXPECT_FALSE(gState().gfSchoolMode);
    EXPECT_EQ(form->lblScheduleType->text(), QStringLiteral("一般用"));
    EXPECT_EQ(form->lblScheduleFile->text(), QStringLiteral("DAY2026"));
    EXPECT_EQ(form->lblScheduleVersion->text(), QStringLiteral("1.20.05"));
    EXPECT_EQ(form->lblDataNumber->text(), QStringLiteral("0x1A"));
    EXPECT_EQ(form->lblDataStatus->text(), QStringLiteral("0x0"));
    EXPECT_EQ(form->lblScheduleUpdate->text(), QStringLiteral("2024/03/05 14:07:09"));
    EXPECT_EQ(form->lblScheduleToday->text(), QStringLiteral("2024/03/05"));
    EXPECT_EQ(form->lblMacAddress[1]->text(), QStringLiteral("1A"));
    EXPECT_EQ(form->txtMacAddress[1]->text(), QStringLiteral("5E"));
    EXPECT_EQ(form->txtRtc->text(), QStringLiteral("-3"));
    EXPECT_EQ(form->ucIpAddress->IpAddress4().toInt(), 10);
    EXPECT_EQ(form->txtPortNo->text(), QStringLiteral("56000"));
    EXPECT_EQ(form->cboSoundRate->currentText(), QStringLiteral("u-Law 16kHz"));
    EXPECT_EQ(form->cboSoundVolume->currentText(), QStringLiteral("-15dB"));
    EXPECT_EQ(form->cboKeyLockMode->currentText(), QStringLiteral("パスワード"));
    EXPECT_EQ(form->txtPassword->text(), QStringLiteral("A1B2FF"));
    EXPECT_EQ(form->cboRemoteMode->currentText(), QStringLiteral("蓄積"));
    EXPECT_FALSE(form->chkRemoteFadeout->isVisible());
    EXPECT_FALSE(form->cmdSelectFile->isVisible());
    EXPECT_FALSE(form->lblFilePath->isVisible());
    EXPECT_FALSE(form->fraMode[2]->isEnabled());
    EXPECT_EQ(form->mbEditedFlg, 2);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QVR-NET.dat"))), exported->projectBytes);

    QTest::keyClick(form, Qt::Key_Escape);
    QTRY_VERIFY(frmUtilMenu::loaded() == nullptr);
    QTRY_VERIFY(mainMenuShowing());
    EXPECT_FALSE(netCopyExists());
    EXPECT_TRUE(gState().gfSchoolMode);
    EXPECT_EQ(gState().giStartYear, startYear);
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QVR-PC.dat"))), pcProject);
}

// The data name is shown also when it ends like a project file's name, cut and trimmed as any.
TEST_F(UtilMenuTest, TheDataNameShowsAsTheFileHoldsIt)
{
    QByteArray file = exported->bytes("DATA");
    // One space, nine characters and ten zeros fill 20 bytes from offset 32. The space and the
    // zeros must go, while .qvp stays in the label.
    UnitExportFile::put(file, 32, QByteArray(" TERM1.qvp") + QByteArray(10, '\0'));
    frmUtilMenu *form = open(writeExport(file));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblScheduleFile->text(), QStringLiteral("TERM1.qvp"));
}

TEST_F(UtilMenuTest, AnUnknownTypeKeepsTheEditionAndDebugModeShowsThePath)
{
    gState().gfDebugMode = true;
    const QString path = writeExport(exported->bytes("XXXX"));
    frmUtilMenu *form = open(path);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->lblScheduleType->text(), QStringLiteral("？？？"));
    EXPECT_TRUE(gState().gfSchoolMode);
    EXPECT_TRUE(form->lblFilePath->isVisible());
    EXPECT_EQ(form->lblFilePath->text(), path);
}

TEST_F(UtilMenuTest, DayViewShowsTheStoredDayAndItsShift)
{
    frmUtilMenu *form = open(writeExport(exported->bytes()));
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->cmdMenu[0], Qt::LeftButton);
    QPointer<frmUtilDayStep> view = frmUtilDayStep::loaded();
    ASSERT_FALSE(view.isNull());
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->isEnabled());
    EXPECT_EQ(view->fraPattern->title(), QStringLiteral("２０２４年０３月０５日"));
    EXPECT_EQ(view->lblPatternNo2->text(), QStringLiteral("12*"));
    EXPECT_EQ(cell(view->sstBroadcast, 1, 1), QStringLiteral("12:00:00"));
    EXPECT_TRUE(view->chkShowSchedule->isVisible());
    EXPECT_FALSE(view->picUpDown->isVisible());
    EXPECT_EQ(view->lblMoveMode[0]->text(), QStringLiteral("繰下げ"));
    EXPECT_TRUE(view->lblMoveMode[1]->text().isEmpty());

    // Clicks near the left edge, on the box itself: a QCheckBox reacts on its indicator and label,
    // and the middle of a wide widget can lie beside both.
    QTest::mouseClick(view->chkShowSchedule, Qt::LeftButton, {}, QPoint(6, view->chkShowSchedule->height() / 2));
    EXPECT_TRUE(view->picUpDown->isVisible());
    EXPECT_EQ(cell(view->sstBroadcast, 1, 1), QStringLiteral("12:10:00"));
    EXPECT_EQ(back(view->sstBroadcast, 1, 1), kLaterColour);
    // The shift moves the day ten minutes later, 12:00:00 to 12:10:00. The second step stands at
    // 23:55:00 in the file, so its new time would fall at 00:05:00 on the next day, and it is
    // marked as dropped.
    EXPECT_EQ(back(view->sstBroadcast, 3, 2), kDroppedColour);
    EXPECT_EQ(cell(view->sstBgm, 1, 1), QStringLiteral("23:10:00"));
    EXPECT_EQ(back(view->sstBgm, 1, 1), kLaterColour);
    EXPECT_EQ(back(view->sstBgm, 2, 1), kDayViewBack);
    QTest::mouseClick(view->chkShowSchedule, Qt::LeftButton, {}, QPoint(6, view->chkShowSchedule->height() / 2));
    EXPECT_EQ(cell(view->sstBroadcast, 1, 1), QStringLiteral("12:00:00"));
    EXPECT_EQ(back(view->sstBroadcast, 1, 1), kDayViewBack);

    QTest::mouseClick(view->cmdBack, Qt::LeftButton);
    QTRY_VERIFY(view.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(menu->isVisible());
}

// A damaged step ends the reading there: the day keeps its pattern and the step before it.
TEST_F(UtilMenuTest, DayViewKeepsWhatCameBeforeADamagedStep)
{
    QByteArray file = exported->bytes();
    // The offset comes to 59920, and that single byte is changed. Steps are read in order, so row
    // 1 keeps its time and channel, row 2 stays empty, and so does the BGM list, which is read
    // after the steps.
    UnitExportFile::put(file, 59904 + 6 + 6 + 4, bytes({50}));   // the second step's message names no channel
    frmUtilMenu *form = open(writeExport(file));
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->cmdMenu[0], Qt::LeftButton);
    frmUtilDayStep *view = frmUtilDayStep::loaded();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isEnabled());
    EXPECT_EQ(view->lblPatternNo2->text(), QStringLiteral("12*"));
    EXPECT_EQ(cell(view->sstBroadcast, 1, 1), QStringLiteral("12:00:00"));
    EXPECT_EQ(cell(view->sstBroadcast, 3, 1), QStringLiteral("1"));
    EXPECT_TRUE(cell(view->sstBroadcast, 1, 2).isEmpty());
    EXPECT_TRUE(cell(view->sstBgm, 1, 1).isEmpty());   // the reading ended before the periods
    EXPECT_TRUE(view->chkShowSchedule->isVisible());   // the day's shift is read all the same
}

TEST_F(UtilMenuTest, ADayWithoutEntriesOffersNoAppliedView)
{
    // Set before bytes() builds the file. With neither a shift nor a pause on the stored day there
    // is nothing to apply, so the check box is not offered and the stored times are shown.
    exported->withShifts = false;   // the one pause is on another day
    frmUtilMenu *form = open(writeExport(exported->bytes()));
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->cmdMenu[0], Qt::LeftButton);
    frmUtilDayStep *view = frmUtilDayStep::loaded();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->chkShowSchedule->isVisible());
    EXPECT_FALSE(view->picUpDown->isVisible());
    EXPECT_EQ(cell(view->sstBroadcast, 1, 2), QStringLiteral("23:55:00"));
}

TEST_F(UtilMenuTest, ShiftViewListsTheTableAndMarksTheCalendar)
{
    frmUtilMenu *form = open(writeExport(exported->bytes()));
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->cmdMenu[1], Qt::LeftButton);
    QPointer<frmUtilMoveUpDown> view = frmUtilMoveUpDown::loaded();
    ASSERT_FALSE(view.isNull());
    SpreadGrid *shifts = view->sstUpDown[0];
    EXPECT_EQ(cell(shifts, 1, 1) + " " + cell(shifts, 2, 1), QStringLiteral("2024/03/10 07:45:30"));
    EXPECT_EQ(cell(shifts, 3, 1) + " " + cell(shifts, 4, 1), QStringLiteral("繰上げ 15"));
    EXPECT_EQ(cell(shifts, 3, 2), QStringLiteral("0x0"));
    EXPECT_EQ(cell(shifts, 3, 3), QStringLiteral("0x1F"));
    EXPECT_TRUE(cell(shifts, 1, 5).isEmpty());   // the damaged record is left out
    EXPECT_TRUE(shifts->ColHidden(5));
    EXPECT_EQ(shifts->ActiveRow(), 1);
    EXPECT_EQ(cell(view->sstUpDown[1], 2, 1), QStringLiteral("15:00:00"));

    // March 2024: the 10th is a Sunday (no pattern, no star); the 5th (today, flags 2) and
    // its shift and pause: starred; the 12th's kind-0 entry: not starred.
    EXPECT_EQ(view->lblMonth->text(), QStringLiteral("２０２４年　３月"));
    EXPECT_EQ(view->calendar().shownMonth(), QStringLiteral("2024/03/"));
    EXPECT_EQ(fniCalendarPattern(view->calendar().cells(), 5), 5);
    // Sunday is column 1, so the Tuesdays, the 5th and the 12th, are in column 3. March 2024
    // begins on a Friday, which puts them in the second and third week; with two rows to a week
    // their patterns stand in rows 2 × 2 = 4 and 3 × 2 = 6.
    EXPECT_EQ(cell(view->sstMonth, 3, 4), QStringLiteral("*  5"));
    EXPECT_EQ(cell(view->sstMonth, 3, 6), QStringLiteral("5"));
    EXPECT_EQ(view->calendar().cells().msDayText[5], QStringLiteral(" 繰下げ"));

    // Selecting an entry of another month shows that month.
    shifts->setRow(3);
    shifts->setCol(1);
    shifts->setAction(SpreadGrid::ActionActiveCell);
    // Moving the active cell from code is not a click, so the signal of one is sent by hand; the
    // view answers it by turning to the month of the row's date, here April.
    emit shifts->MouseUp(Qt::LeftButton);
    EXPECT_EQ(view->calendar().shownMonth(), QStringLiteral("2024/04/"));

    // A click on the shown tab's header runs the step again and gives the list the focus, so
    // Enter no longer goes to the back button.
    view->cmdBack->setFocus();
    // Row 1 becomes active without a MouseUp, so the calendar is still at April, and the focus is
    // on the back button. Both the month and the focus checked below therefore come from the click
    // on the header.
    shifts->setRow(1);
    shifts->setAction(SpreadGrid::ActionActiveCell);
    QTabBar *strip = view->tabMode->tabBar();
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(0).center());
    EXPECT_EQ(view->calendar().shownMonth(), QStringLiteral("2024/03/"));
    EXPECT_EQ(view->focusWidget(), shifts);

    QTest::keyClick(view, Qt::Key_Escape);
    QTRY_VERIFY(view.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(netCopyExists());
}

TEST_F(UtilMenuTest, WithoutShiftsTheCalendarWaitsForAnEntry)
{
    exported->withShifts = false;
    frmUtilMenu *form = open(writeExport(exported->bytes()));
    ASSERT_NE(form, nullptr);
    QTest::mouseClick(form->cmdMenu[1], Qt::LeftButton);
    frmUtilMoveUpDown *view = frmUtilMoveUpDown::loaded();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(cell(view->sstUpDown[0], 1, 1).isEmpty());
    EXPECT_TRUE(view->calendar().shownMonth().isEmpty());
    EXPECT_TRUE(view->sstUpDown[0]->isEnabled());

    view->tabMode->setCurrentIndex(1);   // the pause tab
    EXPECT_EQ(view->calendar().shownMonth(), QStringLiteral("2024/03/"));
    EXPECT_TRUE(view->sstUpDown[1]->isEnabled());
    EXPECT_FALSE(view->sstUpDown[0]->isEnabled());
    EXPECT_EQ(cell(view->sstMonth, 5, 4), QStringLiteral("*  5"));   // Thursday the 7th
    EXPECT_EQ(view->calendar().cells().msDayText[7], QStringLiteral(" 休止"));
}

TEST_F(UtilMenuTest, AnnualViewMergesTheUnitsDaysEveryTimeAlike)
{
    exported->unitTable = exported->imageTable;
    const QDate differs(kYear + 1, 5, 1);
    // Index 1 is 1 January of kYear, hence the + 1. For kYear = 2025 the date is 1 May 2026: 365 +
    // 120 = 485 days later, so index 486. The unit's table otherwise equals the image's, which
    // leaves the merge this single day to add.
    exported->unitTable[QDate(kYear, 1, 1).daysTo(differs) + 1] = char(7);
    const auto unitIp = gState().gbUnitIp;
    const int startYear = gState().giStartYear;
    frmUtilMenu *form = open(writeExport(exported->bytes()));
    ASSERT_NE(form, nullptr);
    // The second round works on a copy that already holds the merged day. The count of one row in
    // tblYear must come out again, so a repeated merge may not add the day twice.
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(form->cmdMenu[2], Qt::LeftButton);
        QPointer<frmUtilYear> view = frmUtilYear::loaded();
        ASSERT_FALSE(view.isNull());
        EXPECT_TRUE(view->isEnabled());
        EXPECT_EQ(view->cmdToday->text(), QStringLiteral("今日　2024/3/5"));
        for (QWidget *hidden : {static_cast<QWidget *>(view->cmdPrint), static_cast<QWidget *>(view->cmdHelp),
                                static_cast<QWidget *>(view->cmdAllDelete), static_cast<QWidget *>(view->fraPrgTunen)})
            EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
        EXPECT_EQ(view->lblColorSample[0]->text(), QStringLiteral("週間スケジュール"));
        // The toolbar's frame; the view's toolbar has no separator.
        EXPECT_NE(view->findChild<QFrame *>(QStringLiteral("shpToolBar_1")), nullptr);
        EXPECT_EQ(view->findChild<QFrame *>(QStringLiteral("linSeparate_0")), nullptr);
        EXPECT_EQ(view->screen().UnitShiftText.size(), kYearMarkDataSize);
        // The unit's day shows as a special day: its month in the first grid.
        view->cboYear->setCurrentIndex(1);
        // setCurrentIndex() does not send activated(), which Qt keeps for a choice by the user, so
        // the test sends it. Index 1 is the year after kYear, and index 4 in the month box is May.
        emit view->cboYear->activated(1);
        view->cboMonth->setCurrentIndex(4);
        emit view->cboMonth->activated(4);
        // Qt counts Monday as 1 and Sunday as 7, while the grid starts with Sunday in column 1:
        // Friday gives 5 % 7 + 1 = 6, Sunday 7 % 7 + 1 = 1. The day is the 1st, so its column is
        // also where the month begins, and col is passed twice.
        const int col = differs.dayOfWeek() % 7 + 1;
        const int row = gfniWeekRow(1, col, col);
        EXPECT_EQ(view->sstMonth[0]->GetText(col, row).trimmed(), QStringLiteral("7"));
        EXPECT_EQ(back(view->sstMonth[0], col, row), std::uint32_t(dcSpecialDay));
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(view.isNull());
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(netCopyExists());
        Database copy(programFile(QStringLiteral("QVR-NET.dat")), Database::Mode::ReadOnly);
        EXPECT_EQ(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM tblYear")).toInt(), 1);
        // Joins both columns so that one comparison covers them: 7| is pattern 7 with an empty
        // comment. A NULL comment would make the whole expression NULL and fail the test.
        EXPECT_EQ(copy.scalar(QStringLiteral("SELECT fldPattern || '|' || fldComment FROM tblYear WHERE fldYear = ? AND "
                                             "fldMonth = 5 AND fldDay = 1"),
                              {differs.year()})
                      .toString(),
                  QStringLiteral("7|"));
    }
    QTest::mouseClick(form->cmdBack, Qt::LeftButton);
    QTRY_VERIFY(mainMenuShowing());
    EXPECT_FALSE(netCopyExists());
    EXPECT_EQ(gState().gbUnitIp, unitIp);
    EXPECT_EQ(gState().giStartYear, startYear);
    EXPECT_TRUE(gState().gfSchoolMode);
}

// A merge that fails part way (here the file's database refuses the unit's day) leaves the
// file's calendar as it is, shown without a word and without the unit's days.
TEST_F(UtilMenuTest, AnAnnualViewWhoseMergeFailsShowsTheFilesCalendarSilently)
{
    exported->unitTable = exported->imageTable;
    exported->unitTable[QDate(kYear, 1, 1).daysTo(QDate(kYear + 1, 5, 1)) + 1] = char(7);
    frmUtilMenu *form = open(writeExport(exported->bytes()));
    ASSERT_NE(form, nullptr);
    // The trigger lets reads through and refuses an INSERT into tblYear, so the calendar loads and
    // the merge breaks off. The Database object is a temporary: it is destroyed at the end of the
    // statement, before the view opens the file.
    Database(programFile(QStringLiteral("QVR-NET.dat")))
        .execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tblYear BEGIN SELECT RAISE(ABORT, 'full'); END"));
    // The picker has already left its prompt in the list, so silence means that this count stays
    // the same, not that it is zero.
    const qsizetype promptsBefore = PromptSeam::shown().size();
    QTest::mouseClick(form->cmdMenu[2], Qt::LeftButton);
    QPointer<frmUtilYear> view = frmUtilYear::loaded();
    ASSERT_FALSE(view.isNull());
    EXPECT_EQ(PromptSeam::shown().size(), promptsBefore);
    EXPECT_TRUE(view->isEnabled());
    EXPECT_TRUE(view->screen().UnitShiftText.isEmpty());
    EXPECT_EQ(view->cboYear->count(), 10);   // the calendar is drawn
    EXPECT_FALSE(view->fraMonth[0]->title().isEmpty());
    Database copy(programFile(QStringLiteral("QVR-NET.dat")), Database::Mode::ReadOnly);
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM tblYear")).toInt(), 0);
    EXPECT_EQ(mainWindow()->cursor().shape(), Qt::ArrowCursor);
}

// A database whose calendar cannot be read closes the view with the reason, and leaves no busy
// pointer behind.
TEST_F(UtilMenuTest, AnAnnualViewWhoseCalendarCannotBeReadSaysWhyItCloses)
{
    frmUtilMenu *form = open(writeExport(exported->bytes()));
    ASSERT_NE(form, nullptr);
    // Unlike the trigger above, this breaks the reading itself, so there is no calendar to fall
    // back on: box 67 comes up and the view closes.
    Database(programFile(QStringLiteral("QVR-NET.dat"))).execute(QStringLiteral("DROP TABLE tblBase"));
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(form->cmdMenu[2], Qt::LeftButton);
    EXPECT_EQ(PromptSeam::shown().back().number, 67);
    QTRY_VERIFY(frmUtilYear::loaded() == nullptr);
    QTRY_VERIFY(form->isVisible());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_EQ(mainWindow()->cursor().shape(), Qt::ArrowCursor);
    // The window's own cursor and the application-wide override are separate, and a busy pointer
    // could be left in either, so both are checked.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(UtilMenuTest, AViewWithoutTheFilesDatabaseGivesTheMenuBack)
{
    frmUtilMenu *form = open(writeExport(exported->bytes()));
    ASSERT_NE(form, nullptr);
    // The copy disappears under the open menu. A view that cannot read it must say so with 67,
    // close, and leave the menu visible and enabled; the second pass shows that the menu still
    // works after the first failure.
    QFile::remove(programFile(QStringLiteral("QVR-NET.dat")));
    for (int i : {1, 2}) {
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(form->cmdMenu[i], Qt::LeftButton);
        EXPECT_EQ(PromptSeam::shown().back().number, 67);
        QTRY_VERIFY(frmUtilMoveUpDown::loaded() == nullptr && frmUtilYear::loaded() == nullptr);
        QTRY_VERIFY(form->isVisible());
        EXPECT_TRUE(form->isEnabled());
    }
    EXPECT_NE(frmMainMenu::loaded(), nullptr);   // the program goes on
}

} // namespace
