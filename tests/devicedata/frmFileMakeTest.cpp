// The device-data screen driven as the operator drives it, writing to test drives: a removable
// "E" and a fixed "D".
#include "core/ProgramState.h"
#include "core/mdlDisplayText.h"
#include "core/ProjectSchema.h"
#include "core/TransferPictures.h"
#include "core/frmDlgProgress.h"
#include "core/mdlDrive.h"
#include "core/mdlFile.h"
#include "core/mdlLocalSetting.h"
#include "devicedata/frmFileMake.h"
#include "devicedata/frmShowError.h"
#include "platform/DatabaseFault.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"

#include "tests/devicedata/FileMakeFixture.h"
#include "tests/editors/ProjectOpenFaults.h"
#include "tests/support/FakeWavePlayer.h"
#include "tests/support/RefusedAnswer.h"
#include "tests/support/ScreenFaults.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/UnitScheduleFile.h"
#include "tests/devicedata/CompleteProject.h"
#include "tests/devicedata/WaveBytes.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QDir>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <sqlite3.h>

namespace {

using FileMakeTest = FileMakeFixture;

TEST_F(FileMakeTest, OpensWithTheProjectsSoundsAndTheRemovableDrive)
{
    open(QStringLiteral(" ｱｻ "));
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("装置用データ作成"));
    EXPECT_EQ(screen->txtScheduleName->text(), QStringLiteral("ｱｻ"));
    EXPECT_TRUE(screen->chkSchedule->isChecked());
    EXPECT_EQ(gfnsDriveComboRoot(*screen->cboDrive), medium("E"));
    // Row r of the chime grid is self-made chime r + 15, shown with its unit label.
    ASSERT_EQ(screen->sstSource[0]->MaxRows(), 15);
    EXPECT_EQ(screen->sstSource[0]->GetText(3, 1), QStringLiteral("C16"));
    EXPECT_EQ(screen->sstSource[0]->GetText(3, 15), QStringLiteral("C30"));
    EXPECT_EQ(screen->sstSource[1]->GetText(2, 1), QStringLiteral("ｱｻ"));
    EXPECT_EQ(screen->lblSelCnt[0]->text(), QStringLiteral("0"));
    // Column 1 names every row's channel, messages the project lacks too.
    for (int row : {1, 15})
        EXPECT_EQ(screen->sstSource[0]->GetText(1, row), QString::number(row + 15));
    for (int row : {1, 2, 50, 99})
        EXPECT_EQ(screen->sstSource[1]->GetText(1, row), QString::number(row));

    // Reached by Tab, the name is not selected to be typed over: the caret goes to its end.
    QApplication::setActiveWindow(screen->window());
    screen->cboDrive->setFocus();
    QTRY_VERIFY(screen->cboDrive->hasFocus());
    screen->txtScheduleName->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(screen->txtScheduleName->hasFocus() && screen->txtScheduleName->cursorPosition() == 2);
    QTRY_VERIFY(!screen->txtScheduleName->hasSelectedText());

    screen->chkSchedule->click();
    EXPECT_FALSE(screen->txtScheduleName->isEnabled());
}

TEST_F(FileMakeTest, MakesTheScheduleOnAStickNamesItOnTheMenuAndLetsTheStickGo)
{
    open();
    QTest::keyClicks(screen->txtScheduleName, QStringLiteral("ABC"));
    PromptSeam::queueAnswer(mbrOk); // do not pull the medium
    PromptSeam::queueAnswer(mbrOk); // made
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);

    EXPECT_EQ(shownNumbers(), (QList<int>{165, 60}));
    const QByteArray file = readWholeFile(unitFolder(QStringLiteral("E")) + QStringLiteral("SCHEDULE.DAT"));
    EXPECT_EQ(file.size(), 65536 + readWholeFile(programFile(QStringLiteral("QVR-PC.dat"))).size());
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Temp.dat"))));
    EXPECT_EQ(namedOnMenu, QStringLiteral("ABC"));
    EXPECT_TRUE(gState().gfEdited);
    QString stored;
    ASSERT_TRUE(gfnfGetOption(QStringLiteral("装置用データ作成先"), stored));
    EXPECT_EQ(stored, unitFolder(QStringLiteral("E")));
    QTRY_VERIFY(screen.isNull());
    QTRY_VERIFY(!DriveTable::find(medium(QStringLiteral("E"))).has_value()); // made safe to pull
}

TEST_F(FileMakeTest, AnInvalidNameIsEmptiedAndTheFileMadeInAPickedFolder)
{
    open();
    screen->txtScheduleName->setText(QStringLiteral("朝"));   // pasted past the key filter
    pickDrive(QStringLiteral("D"));
    const QString picked = medium(QStringLiteral("D")) + QStringLiteral("/unit");
    QDir().mkpath(picked);
    PromptSeam::queueAnswer(mbrOk);   // 62
    PromptSeam::queueAnswer(picked);  // the folder picker
    PromptSeam::queueAnswer(mbrOk);   // 160
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);

    EXPECT_EQ(shownNumbers(), (QList<int>{62, 0, 160}));
    const QByteArray file = readWholeFile(picked + QStringLiteral("/SCHEDULE.DAT"));
    ASSERT_GT(file.size(), 65536);
    EXPECT_EQ(namedOnMenu, QString());
    EXPECT_FALSE(gState().gfEdited);   // the menu's name was empty too
}

TEST_F(FileMakeTest, AFailedWriteIsToldAndLeavesNoScratchFile)
{
    // Something that is no file stands where the schedule file must go.
    QDir().mkpath(unitFolder(QStringLiteral("E")) + QStringLiteral("SCHEDULE.DAT"));
    open();
    PromptSeam::queueAnswer(mbrOk); // do not pull the medium
    PromptSeam::queueAnswer(mbrOk); // 59
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    EXPECT_EQ(shownNumbers(), (QList<int>{165, 59}));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Temp.dat"))));
    EXPECT_EQ(frmDlgProgress::loaded(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(namedOnMenu, QStringLiteral("(untouched)"));
}

// A file where the unit's folder must go on the stick: the make stops with 59, the program goes
// on, and neither the project nor the file is touched.
TEST_F(FileMakeTest, AFolderThatCannotBeMadeOnTheStickIsAFailedMake)
{
    const QString blocker = medium(QStringLiteral("E")) + QStringLiteral("/QVR-X740");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a folder");
    file.close();
    open();
    const QByteArray projectBefore = readWholeFile(programFile(QStringLiteral("QVR-PC.dat")));
    QTest::keyClicks(screen->txtScheduleName, QStringLiteral("ABC"));
    PromptSeam::queueAnswer(mbrOk); // do not pull the medium
    PromptSeam::queueAnswer(mbrOk); // 59
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);

    EXPECT_EQ(shownNumbers(), (QList<int>{165, 59}));
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(readWholeFile(programFile(QStringLiteral("QVR-PC.dat"))), projectBefore);
    EXPECT_EQ(readWholeFile(blocker), QByteArray("not a folder"));
    EXPECT_EQ(namedOnMenu, QStringLiteral("(untouched)"));
    EXPECT_FALSE(gState().gfEdited);
}

// The working project refuses the usage the screen and the data check keep in it (a full disk):
// the clerk is told that cause and that file once, and nothing is made. At the load the screen
// does not open; at 作成 it stays usable with nothing written.
TEST_F(FileMakeTest, AProjectThatRefusesItsUsageIsToldByItsCause)
{
    const QString project = programFile(QStringLiteral("QVR-PC.dat"));
    const auto refuseUsage = [] {
        setDatabaseWriteFault([](const QString &path, const QString &sql) {
            return path.endsWith(QLatin1String("QVR-PC.dat")) && sql.contains(QLatin1String("tblUse")) ? SQLITE_FULL : 0;
        });
    };
    const auto noFault = qScopeGuard([] { setDatabaseWriteFault({}); });

    refuseUsage();
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_EQ(open(), nullptr);
    EXPECT_TRUE(toldRefusedWrite(0, ENOSPC, project));
    QTRY_VERIFY(screen.isNull());

    setDatabaseWriteFault({});
    ASSERT_NE(open(), nullptr);
    refuseUsage();
    const std::size_t before = PromptSeam::shown().size();
    PromptSeam::queueAnswer(mbrOk); // do not pull the medium
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    EXPECT_TRUE(toldRefusedWrite(before + 1, ENOSPC, project));
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(frmDlgProgress::loaded(), nullptr);
    EXPECT_FALSE(QFile::exists(unitFolder(QStringLiteral("E")) + QStringLiteral("SCHEDULE.DAT")));
    EXPECT_EQ(namedOnMenu, QStringLiteral("(untouched)"));
}

// The master database another program holds when the screen loads: the lock is told once, by
// its cause and the file, and the screen does not open; the program goes on.
TEST_F(FileMakeTest, AMasterDatabaseHeldAtTheLoadIsToldAndTheScreenDoesNotOpen)
{
    setDatabaseFault([](const QString &path, const QString &, DbAccess) {
        return path.endsWith(QLatin1String("Master.dat")) ? SQLITE_BUSY : 0;
    });
    const auto noFault = qScopeGuard([] { setDatabaseFault({}); });
    PromptSeam::queueAnswer(mbrOk);
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown().at(0).text,
              QStringLiteral("他のアプリケーションが使用中です: ") + programFile(QStringLiteral("Master.dat")));
    QTRY_VERIFY(screen.isNull());
}

// The master database refuses to store the folder of a make that went through: the refusal is
// told, and the make still ends as made, with its file in place.
TEST_F(FileMakeTest, AFolderTheMasterDatabaseCannotStoreStillEndsTheMake)
{
    open();
    setDatabaseWriteFault([](const QString &path, const QString &sql) {
        return path.endsWith(QLatin1String("Master.dat")) && sql.contains(QLatin1String("tblOption")) ? SQLITE_FULL : 0;
    });
    const auto noFault = qScopeGuard([] { setDatabaseWriteFault({}); });
    PromptSeam::queueAnswer(mbrOk); // do not pull the medium
    PromptSeam::queueAnswer(mbrOk); // the refusal
    PromptSeam::queueAnswer(mbrOk); // made
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    EXPECT_EQ(shownNumbers(), (QList<int>{165, 0, 60}));
    ASSERT_EQ(PromptSeam::shown().size(), 3u);
    EXPECT_TRUE(PromptSeam::shown().at(1).text.endsWith(QStringLiteral(": ") + programFile(QStringLiteral("Master.dat"))))
        << PromptSeam::shown().at(1).text.toStdString();
    EXPECT_TRUE(QFile::exists(unitFolder(QStringLiteral("E")) + QStringLiteral("SCHEDULE.DAT")));
    QTRY_VERIFY(screen.isNull());
}

// Another account's "SCHEDULE.DAT" in a shared folder, which this account may not delete: Yes to
// the old-file question tells the folder as unusable, and nothing is written or named.
TEST_F(FileMakeTest, AnOldScheduleFileTheAccountMayNotDeleteIsToldAndNothingIsMade)
{
    const QString old = oldScheduleFile("theirs");
    open();
    QTest::keyClicks(screen->txtScheduleName, QStringLiteral("ABC"));
    PromptSeam::queueAnswer(mbrOk);    // do not pull the medium
    queueAnswerOnceRefused(mbrYes, unitFolder(QStringLiteral("E")), {QStringLiteral("SCHEDULE.DAT")});   // delete the old file
    PromptSeam::queueAnswer(mbrOk);    // 92
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);

    EXPECT_EQ(shownNumbers(), (QList<int>{165, 0, 92}));
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(frmDlgProgress::loaded(), nullptr);
    EXPECT_EQ(readWholeFile(old), QByteArray("theirs"));
    EXPECT_EQ(QDir(unitFolder(QStringLiteral("E"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("SCHEDULE.DAT")});
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Temp.dat"))));
    EXPECT_EQ(namedOnMenu, QStringLiteral("(untouched)"));
    EXPECT_FALSE(gState().gfEdited);
}

TEST_F(FileMakeTest, AProjectThatCannotBeReadDuringTheMakeIsToldAsAFailedMake)
{
    execute("DROP TABLE tblHoliday");
    open();
    PromptSeam::queueAnswer(mbrOk); // do not pull the medium
    PromptSeam::queueAnswer(mbrOk); // 59
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    EXPECT_EQ(shownNumbers(), (QList<int>{165, 59}));
    EXPECT_FALSE(QFile::exists(unitFolder(QStringLiteral("E")) + QStringLiteral("SCHEDULE.DAT")));
    EXPECT_TRUE(unlocked());
}

TEST_F(FileMakeTest, ADamagedProjectIsNeverMadeIntoTheScheduleFile)
{
    const QString target = oldScheduleFile("the last good schedule");
    open();
    // Damaged while the screen shows.
    const QString project = programFile(QStringLiteral("QVR-PC.dat"));
    writeProgramFile(QStringLiteral("QVR-PC.dat"), withDamagedPage(readWholeFile(project), 0, 2));
    PromptSeam::queueAnswer(mbrOk); // do not pull the medium
    PromptSeam::queueAnswer(mbrOk); // 59
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    EXPECT_EQ(shownNumbers(), (QList<int>{165, 59}));
    EXPECT_EQ(readWholeFile(target), QByteArray("the last good schedule"));
    EXPECT_TRUE(unlocked());
}

TEST_F(FileMakeTest, AScheduleFileProjectOffersTheNameOfItsHeader)
{
    for (const char *file : {"/media/E/QVR-X740/SCHEDULE.DAT", "/media/E/qvr-x740/schedule.dat"}) {
        FileMakeProject project{QLatin1String(file), QStringLiteral(" ﾕｳﾋﾞﾝ "), QStringLiteral("other"), {}, {}};
        screen = frmFileMake::openFromMenu(project);
        EXPECT_EQ(screen->txtScheduleName->text(), QStringLiteral("ﾕｳﾋﾞﾝ")) << file;
        delete screen.data();
    }
}

TEST_F(FileMakeTest, NothingChosenOrAPickerLeftEmptyEndsQuietlyUnlocked)
{
    open();
    screen->chkSchedule->click();
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    EXPECT_EQ(shownNumbers(), QList<int>{55});
    EXPECT_TRUE(screen->isEnabled() && screen->cmdStart->isEnabled());

    screen->chkSchedule->click();
    pickDrive(QStringLiteral("D"));
    PromptSeam::queueAnswer(QString());
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    EXPECT_TRUE(unlocked());
    EXPECT_FALSE(QFile::exists(medium(QStringLiteral("D")) + QStringLiteral("/SCHEDULE.DAT")));
}

// The drive box on one fixed drive and the folder picked on another: the room counted is that of
// the picked folder's drive. A medium of 64 KiB refuses the make before its old schedule is
// touched, however large the box's drive; a large one takes it, however full the box's drive.
TEST_F(FileMakeTest, TheRoomCountedIsThatOfThePickedFolder)
{
    const auto fixed = [this](const char *name, std::uint64_t bytes) {
        FakeDrive drive(medium(QLatin1String(name)), DriveKind::Fixed);
        drive.space = DriveSpace{4096, bytes, bytes, bytes, 255};
        return drive;
    };
    DriveTable::useFakeDrives({fixed("D", 78'000'000'000), fixed("F", 64 * 1024)});
    const QString oldSchedule = QStringLiteral("old schedule");
    struct Case {
        const char *box, *picked;
        QList<int> shown;
        bool made;
    };
    for (const Case &c : {Case{"D", "F", {0, 0, 61}, false}, Case{"F", "D", {0, 0, 160}, true}}) {
        SCOPED_TRACE(c.box);
        const QString folder = medium(QLatin1String(c.picked)) + QStringLiteral("/unit/");
        QDir().mkpath(folder);
        QFile old(folder + QStringLiteral("SCHEDULE.DAT"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write(oldSchedule.toLatin1()) > 0);
        old.close();
        PromptSeam::clear();
        open();
        pickDrive(QLatin1String(c.box));
        PromptSeam::queueAnswer(folder);  // the folder picker
        PromptSeam::queueAnswer(mbrYes);  // the old schedule
        PromptSeam::queueAnswer(mbrOk);   // 61 or 160
        QTest::mouseClick(screen->cmdStart, Qt::LeftButton);

        EXPECT_EQ(shownNumbers(), c.shown);
        EXPECT_EQ(readWholeFile(folder + QStringLiteral("SCHEDULE.DAT")) == oldSchedule.toLatin1(), !c.made);
        QTRY_VERIFY(screen.isNull() == c.made);
        delete screen.data();
    }
}

// A stick whose write protection stays on: the operator leaves the question by キャンセル, and the
// make ends with the screen usable and nothing written.
TEST_F(FileMakeTest, AStickThatStaysWriteProtectedIsLeftByCancel)
{
    DriveTable::changeFakeDrive(medium(QStringLiteral("E")), [](FakeDrive &d) { d.writeProtected = true; });
    open();
    PromptSeam::queueAnswer(mbrOk); // do not pull the medium
    PromptSeam::queueInteraction([](QWidget *box) {
        box->findChild<QPushButton *>(QStringLiteral("cmdResult_%1").arg(mbrCancel))->click();
    });
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);

    EXPECT_EQ(shownNumbers(), (QList<int>{165, 65}));
    EXPECT_TRUE(unlocked());
    EXPECT_EQ(frmDlgProgress::loaded(), nullptr);
    EXPECT_FALSE(QFile::exists(unitFolder(QStringLiteral("E")) + QStringLiteral("SCHEDULE.DAT")));
}

TEST_F(FileMakeTest, ABlockingFindingOffersOnlyTheWayBack)
{
    execute("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern) VALUES (2026, 5, 1, 7)");
    open();
    bool nextOffered = true;
    QStringList lines;
    PromptSeam::queueAnswer(mbrOk);
    PromptSeam::queueInteraction([&](QWidget *window) {
        auto *list = qobject_cast<frmShowError *>(window);
        ASSERT_NE(list, nullptr);
        nextOffered = list->cmdNext->isEnabled();
        for (int i = 0; i < list->lvwError->topLevelItemCount(); ++i)
            lines << list->lvwError->topLevelItem(i)->text(0) + u'/' + list->lvwError->topLevelItem(i)->text(1);
        EXPECT_EQ(list->cmdBack->toolTip(), QStringLiteral("装置用データ作成画面に戻ります。"));
        QTest::keyClick(list, Qt::Key_Return);   // 次へ is disabled: nothing happens
        EXPECT_TRUE(list->isVisible());
        QTest::mouseClick(list->cmdBack, Qt::LeftButton);
    });
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);

    EXPECT_FALSE(nextOffered);
    EXPECT_EQ(lines, QStringList{QStringLiteral("日課パターン ７は内容が登録されていません。/警告")});
    EXPECT_TRUE(screen->gfFlagCancel);
    EXPECT_FALSE(QFile::exists(unitFolder(QStringLiteral("E")) + QStringLiteral("SCHEDULE.DAT")));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Temp.dat"))));
    EXPECT_EQ(frmDlgProgress::loaded(), nullptr);
    EXPECT_TRUE(unlocked());
}

// The sound panel: a WAV folder of three files, the chime grid's rows picked as the operator
// clicks them.
class SoundPanelTest : public FileMakeTest {
protected:
    void SetUp() override
    {
        FileMakeTest::SetUp();
        wavFolder = programFile(QStringLiteral("wav"));
        QDir().mkpath(wavFolder);
        writeSparseWave(wavFolder + QStringLiteral("/b.wav"), pcm22, 44100 * 2);       // 2 s, high quality 1
        writeSparseWave(wavFolder + QStringLiteral("/long.wav"), pcm44, 88200 * 30);   // 30 s, high quality 2
        writeSparseWave(wavFolder + QStringLiteral("/CHM_16.wav"), muLaw, 22050 * 3);  // 3 s, standard
        gState().gsSoundFolder = wavFolder;
        gState().glMaxRecordTime = 60000;
        open();
        screen->chkMakeSound->click();
    }
    void pickRow(int grid, int row)
    {
        screen->tabSource->setCurrentIndex(grid);
        SpreadGrid *source = screen->sstSource[grid];
        const QModelIndex cell = source->model()->index(row - 1, 0);
        source->scrollTo(cell);
        QTest::mouseClick(source->viewport(), Qt::LeftButton, {}, source->visualRect(cell).center());
    }
    void pickFile(const QString &name)
    {
        const QList<QTreeWidgetItem *> found = screen->lvwFile->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(screen->lvwFile->viewport(), Qt::LeftButton, {},
                          screen->lvwFile->visualItemRect(found[0]).center());
    }
    QString wavFolder;
};

TEST_F(SoundPanelTest, AnAssignedWavIsCountedAndBecomesItsChannelsSoundFile)
{
    EXPECT_EQ(screen->lvwFile->topLevelItemCount(), 3);
    EXPECT_FALSE(screen->cmdSoundSet->isEnabled());
    pickRow(0, 3);   // chime 18
    pickFile(QStringLiteral("b.wav"));
    ASSERT_TRUE(screen->cmdSoundSet->isEnabled());
    QTest::mouseClick(screen->cmdSoundSet, Qt::LeftButton);
    EXPECT_EQ(screen->sstSource[0]->GetText(5, 3), QStringLiteral("b.wav"));
    EXPECT_EQ(screen->sstSource[0]->ActiveRow(), 4);
    EXPECT_EQ(screen->lblSelCnt[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(screen->lblRemainRecTime->text(), QStringLiteral(" 0:04"));   // 2 s at twice the standard rate

    // Hiding the panel unassigns everything without losing the rows.
    screen->chkMakeSound->click();
    EXPECT_EQ(screen->lblSelCnt[0]->text(), QStringLiteral("0"));
    screen->chkMakeSound->click();
    EXPECT_EQ(screen->lblSelCnt[0]->text(), QStringLiteral("1"));

    screen->chkSchedule->click();
    PromptSeam::queueAnswer(mbrOk); // do not pull the medium
    PromptSeam::queueAnswer(mbrOk); // made
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    EXPECT_EQ(shownNumbers(), (QList<int>{165, 60}));
    EXPECT_TRUE(QFile::exists(unitFolder(QStringLiteral("E")) + QStringLiteral("ONGEN018.DAT")));
    EXPECT_FALSE(QFile::exists(unitFolder(QStringLiteral("E")) + QStringLiteral("SCHEDULE.DAT")));
}

// Each count's picture and label are lit only while the count is above 0.
TEST_F(SoundPanelTest, TheCountPicturesAndLabelsAreLitOnlyWhileSomethingIsAssigned)
{
    const auto lit = [this](int grid) {
        QLabel reference;
        showTransferPicture(&reference, grid == 0 ? TransferPicture::Chimes : TransferPicture::Messages, true, 16);
        return screen->imgSource[grid]->pixmap().toImage() == reference.pixmap().toImage();
    };
    const auto shown = [&](int grid) {
        return std::pair{lit(grid), screen->lblSelCnt[grid]->isEnabled()};
    };
    EXPECT_EQ(shown(0), std::pair(false, false));
    EXPECT_EQ(shown(1), std::pair(false, false));
    ASSERT_FALSE(screen->imgSource[0]->pixmap().isNull());

    pickRow(0, 3);
    pickFile(QStringLiteral("b.wav"));
    QTest::mouseClick(screen->cmdSoundSet, Qt::LeftButton);
    EXPECT_EQ(shown(0), std::pair(true, true));
    EXPECT_EQ(shown(1), std::pair(false, false));

    screen->chkMakeSound->click();   // the panel hidden: nothing counts
    EXPECT_EQ(screen->lblSelCnt[0]->text(), QStringLiteral("0"));
    EXPECT_EQ(shown(0), std::pair(false, false));
    screen->chkMakeSound->click();
    EXPECT_EQ(shown(0), std::pair(true, true));

    pickRow(0, 3);
    QTest::mouseClick(screen->cmdSoundDel, Qt::LeftButton);
    EXPECT_EQ(shown(0), std::pair(false, false));
}

// Release is offered only on a row with a file: never over a grid not yet clicked whose first
// row, its active one, holds none.
TEST_F(SoundPanelTest, ReleaseIsOfferedOnlyOnARowWithAFile)
{
    ASSERT_EQ(screen->sstSource[1]->ActiveRow(), 1);
    screen->tabSource->setCurrentIndex(1);
    EXPECT_FALSE(screen->cmdSoundDel->isEnabled());
    EXPECT_EQ(screen->lblSoundDelTag->text(), QStringLiteral("False"));
    QTest::keyClick(screen->sstSource[1], Qt::Key_Shift);   // a key let go, no row chosen yet
    EXPECT_FALSE(screen->cmdSoundDel->isEnabled());

    pickRow(1, 4);
    pickFile(QStringLiteral("b.wav"));
    QTest::mouseClick(screen->cmdSoundSet, Qt::LeftButton);
    pickRow(1, 4);
    EXPECT_TRUE(screen->cmdSoundDel->isEnabled());
    pickRow(1, 5);
    EXPECT_FALSE(screen->cmdSoundDel->isEnabled());
}

// A click that takes the highlight off the file leaves nothing to play or assign.
TEST_F(SoundPanelTest, AFileNoLongerHighlightedIsNeitherPlayedNorAssigned)
{
    pickRow(0, 2);
    pickFile(QStringLiteral("b.wav"));
    ASSERT_TRUE(screen->cmdSoundSet->isEnabled());
    const QList<QTreeWidgetItem *> found = screen->lvwFile->findItems(QStringLiteral("b.wav"), Qt::MatchExactly);
    QTest::mouseClick(screen->lvwFile->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      screen->lvwFile->visualItemRect(found.value(0)).center());
    ASSERT_TRUE(screen->lvwFile->selectedItems().isEmpty());
    EXPECT_FALSE(screen->cmdSoundSet->isEnabled());
    EXPECT_FALSE(screen->cmdPlay->isEnabled());
    EXPECT_TRUE(screen->lblFileName->text().isEmpty());

    QMetaObject::invokeMethod(screen, "cmdSoundSet_Click");   // asked for all the same
    EXPECT_TRUE(screen->sstSource[0]->GetText(5, 2).isEmpty());
    EXPECT_EQ(screen->lblSelCnt[0]->text(), QStringLiteral("0"));
}

TEST_F(SoundPanelTest, ATotalOverTheLimitIsRedAndRefusedAtTheStart)
{
    pickRow(1, 5);
    pickFile(QStringLiteral("long.wav"));
    QTest::mouseClick(screen->cmdSoundSet, Qt::LeftButton);
    EXPECT_EQ(screen->lblRemainRecTime->text(), QStringLiteral(" 2:00"));   // counted four times
    EXPECT_EQ(screen->lblRemainRecTime->palette().color(QPalette::WindowText), QColor(Qt::red));

    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    EXPECT_EQ(shownNumbers(), QList<int>{145});
    EXPECT_FALSE(QFile::exists(unitFolder(QStringLiteral("E")) + QStringLiteral("SCHEDULE.DAT")));
    EXPECT_TRUE(unlocked());
}

TEST_F(SoundPanelTest, BulkAssignmentByNameAndRelease)
{
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(screen->cmdSoundAll, Qt::LeftButton);
    EXPECT_EQ(shownNumbers(), QList<int>{38});
    EXPECT_EQ(screen->sstSource[0]->GetText(5, 1), QStringLiteral("CHM_16.wav"));
    EXPECT_EQ(screen->lblSelCnt[0]->text(), QStringLiteral("1"));

    pickRow(0, 1);
    ASSERT_TRUE(screen->cmdSoundDel->isEnabled());
    EXPECT_EQ(screen->lvwFile->currentItem()->text(0), QStringLiteral("CHM_16.wav"));   // the row's file, selected
    QTest::mouseClick(screen->cmdSoundDel, Qt::LeftButton);
    EXPECT_TRUE(screen->sstSource[0]->GetText(5, 1).isEmpty());
    EXPECT_EQ(screen->lblSelCnt[0]->text(), QStringLiteral("0"));
}

// A stick or a recorder writes names in any case: the bulk assignment takes them as the list
// shows them, and a stick whose folder and old files are in lower case gets the new files in
// that folder, once the old ones are gone.
TEST_F(SoundPanelTest, BulkAssignmentAndTheStickTakeNamesInAnyCase)
{
    writeSparseWave(wavFolder + QStringLiteral("/CHM_17.WAV"), muLaw, 22050 * 3);
    writeSparseWave(wavFolder + QStringLiteral("/chm_18.wav"), muLaw, 22050 * 3);
    PromptSeam::queueAnswer(wavFolder);
    QTest::mouseClick(screen->cmdFileSelect, Qt::LeftButton);
    ASSERT_EQ(screen->lvwFile->topLevelItemCount(), 5);
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(screen->cmdSoundAll, Qt::LeftButton);
    EXPECT_EQ(screen->lblSelCnt[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(screen->sstSource[0]->GetText(5, 2), QStringLiteral("CHM_17.WAV"));
    EXPECT_EQ(screen->sstSource[0]->GetText(5, 3), QStringLiteral("chm_18.wav"));
    pickRow(0, 2);
    EXPECT_EQ(screen->lvwFile->currentItem()->text(0), QStringLiteral("CHM_17.WAV"));

    const QString stick = medium(QStringLiteral("E")) + QStringLiteral("/qvr-x740/");
    QDir().mkpath(stick);
    writeProgramFile(QStringLiteral("old.dat"), "old");
    for (const char *old : {"schedule.dat", "ongen017.dat", "ONGEN019.DAT"})
        QFile::copy(programFile(QStringLiteral("old.dat")), stick + QLatin1String(old));
    PromptSeam::queueAnswer(mbrOk);    // do not pull the medium
    PromptSeam::queueAnswer(mbrYes);   // the old schedule file goes
    PromptSeam::queueAnswer(mbrNo);    // the old sound files are written over
    PromptSeam::queueAnswer(mbrOk);    // made
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
    EXPECT_EQ(QDir(medium(QStringLiteral("E"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("qvr-x740")});
    EXPECT_EQ(QDir(stick).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("ONGEN016.DAT"), QStringLiteral("ONGEN017.DAT"), QStringLiteral("ONGEN018.DAT"),
                           QStringLiteral("ONGEN019.DAT"), QStringLiteral("SCHEDULE.DAT")}));
}

// The file names and playing times of the list, and the assignments, show whole.
TEST_F(SoundPanelTest, NamesAndTimesShowWhole)
{
    writeSparseWave(wavFolder + QStringLiteral("/CHM_23.wav"), muLaw, 22050 * 3);
    PromptSeam::queueAnswer(wavFolder);
    QTest::mouseClick(screen->cmdFileSelect, Qt::LeftButton);
    ASSERT_EQ(screen->lvwFile->topLevelItemCount(), 4);
    PromptSeam::queueAnswer(mbrYes);
    QTest::mouseClick(screen->cmdSoundAll, Qt::LeftButton);
    EXPECT_EQ(screenFaults(screen).join(u'\n').toStdString(), "");
}

// The frames as the loading lays them out: the target frame 11 pixels off the drive frame, the
// tabs as wide as a grid and 24 pixels, the legend ending with the tabs, 戻る and the file frame
// ending with the target frame.
TEST_F(SoundPanelTest, TheFramesLineUpWithTheTargetFrameAndItsTabs)
{
    const auto right = [this](const QWidget *w) { return w->mapTo(screen, QPoint(w->width(), 0)).x(); };
    EXPECT_EQ(screen->fraMakeTarget->x() - right(screen->fraSaveDir), 11);
    EXPECT_EQ(screen->tabSource->width(), screen->sstSource[1]->width() + 24);
    EXPECT_EQ(right(screen->fraSoundRate), right(screen->tabSource));
    EXPECT_LT(right(screen->tabSource), right(screen->fraMakeTarget));
    EXPECT_EQ(right(screen->cmdBack), right(screen->fraMakeTarget));
    EXPECT_EQ(right(screen->fraSoundFile), right(screen->cmdBack));
}

// Debug mode shows the developer's controls with the panel, and 'ｸﾘｯﾌﾟｺﾋﾟｰ' copies the shown grid
// whole, the developer's columns too.
TEST_F(SoundPanelTest, DebugModeShowsTheDevelopersControlsWithThePanelAndCopiesTheShownGrid)
{
    delete screen.data();
    gState().gfDebugMode = true;
    open();
    const std::array<const char *, 6> developer{"lblFileName", "lblRecTime", "lblMsgPlay", "lblMsgLength", "lblSoundDelTag",
                                                "cmdClipCopy"};
    const auto shown = [this](const char *name) { return screen->findChild<QWidget *>(QLatin1String(name))->isVisible(); };
    for (const char *name : developer)
        EXPECT_FALSE(shown(name)) << name;
    screen->chkMakeSound->click();
    for (const char *name : developer)
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_EQ(screenFaults(screen).join(u'\n').toStdString(), "");

    pickRow(0, 1);   // chime 16
    pickFile(QStringLiteral("CHM_16.wav"));
    QTest::mouseClick(screen->cmdSoundSet, Qt::LeftButton);
    screen->tabSource->setCurrentIndex(0);
    QTest::mouseClick(screen->cmdClipCopy, Qt::LeftButton);
    QStringList rows = QApplication::clipboard()->text().split(u'\n');
    ASSERT_EQ(rows.size(), 15);
    EXPECT_EQ(rows[0], QStringLiteral("16\t%1\tC16\t\tCHM_16.wav\t 0:03\t%2\t3000\t1\t\t")
                           .arg(screen->sstSource[0]->GetText(2, 1), wavFolder));
    EXPECT_EQ(rows[14], QStringLiteral("30\t%1\tC30\t\t\t\t\t\t\t\t").arg(screen->sstSource[0]->GetText(2, 15)));

    screen->tabSource->setCurrentIndex(1);
    QTest::mouseClick(screen->cmdClipCopy, Qt::LeftButton);
    rows = QApplication::clipboard()->text().split(u'\n');
    ASSERT_EQ(rows.size(), 99);
    EXPECT_EQ(rows[98].count(u'\t'), 9);
    EXPECT_TRUE(rows[98].startsWith(QStringLiteral("99\t")));

    screen->chkMakeSound->click();
    for (const char *name : developer)
        EXPECT_FALSE(shown(name)) << name;
}

TEST_F(SoundPanelTest, AnotherFolderIsListedAndStoredForTheNextStart)
{
    const QString other = programFile(QStringLiteral("other"));
    QDir().mkpath(other);
    PromptSeam::queueAnswer(other);
    QTest::mouseClick(screen->cmdFileSelect, Qt::LeftButton);
    EXPECT_EQ(screen->lblPath->text(), other);
    EXPECT_EQ(screen->lvwFile->topLevelItemCount(), 0);
    EXPECT_FALSE(screen->cmdSoundAll->isEnabled());
    QString stored;
    ASSERT_TRUE(gfnfGetOption(QStringLiteral("音源フォルダ"), stored));
    EXPECT_EQ(stored, other);
}

// A folder that cannot be stored is told with the critical icon, and stays listed: a store the
// database refuses, and a "Master.dat" without the option row.
TEST_F(SoundPanelTest, AFolderThatCannotBeStoredIsToldAndStaysListed)
{
    const QString other = programFile(QStringLiteral("other"));
    QDir().mkpath(other);
    const struct Case {
        const char *what;
        const char *breakStore;
        QString shown;
    } cases[] = {
        {"refused", "CREATE TRIGGER refuse BEFORE UPDATE ON tblOption BEGIN SELECT RAISE(ABORT, 'write refused'); END",
         QStringLiteral("write refused")},
        {"row gone", "DELETE FROM tblOption WHERE fldOptionItem = '音源フォルダ'",
         QStringLiteral("\\Master.datの音源フォルダの項目がない")},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        Database(programFile(QStringLiteral("Master.dat"))).execute(QString::fromUtf8(test.breakStore));
        PromptSeam::clear();
        PromptSeam::queueAnswer(other);
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(screen->cmdFileSelect, Qt::LeftButton);
        ASSERT_EQ(PromptSeam::shown().size(), 2u);
        const PromptSeam::Prompt &box = PromptSeam::shown().back();
        EXPECT_EQ(box.kind, QStringLiteral("stdmsgbox"));
        EXPECT_EQ(box.icon, int(mbiCritical));
        EXPECT_TRUE(box.text.startsWith(test.shown)) << box.text.toStdString();
        EXPECT_EQ(screen->lblPath->text(), other);
        EXPECT_EQ(gState().gsSoundFolder, other);
    }
}

// A folder whose store meets a master database the storage keeps back (another program's lock,
// a failing disk, a damaged file) is told by its cause and the file, not in the database's own
// words, and stays listed.
TEST_F(SoundPanelTest, AFolderTheMasterDatabaseKeepsBackIsToldByItsCause)
{
    const QString master = programFile(QStringLiteral("Master.dat"));
    const QString other = programFile(QStringLiteral("other"));
    QDir().mkpath(other);
    for (const ProjectOpenFault &fault : projectOpenFaults()) {
        SCOPED_TRACE(fault.code);
        PromptSeam::clear();
        PromptSeam::queueAnswer(other);
        PromptSeam::queueAnswer(mbrOk);
        refuseOpening(master, fault.code);
        QTest::mouseClick(screen->cmdFileSelect, Qt::LeftButton);
        setDatabaseFault({});
        ASSERT_EQ(PromptSeam::shown().size(), 2u);
        EXPECT_EQ(PromptSeam::shown().back().text, fault.cause + QStringLiteral(": ") + master);
        EXPECT_EQ(screen->lblPath->text(), other);
    }
}

TEST_F(SoundPanelTest, AFolderTheProgramFolderHasNoRoomToStoreIsToldByItsCause)
{
    SmallDisk disk("1m");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root and mount rights)";
    ASSERT_TRUE(disk.holdProgramFolder());
    ASSERT_TRUE(disk.fill());
    const QString other = programFile(QStringLiteral("other"));
    QDir().mkpath(other);
    PromptSeam::clear();
    PromptSeam::queueAnswer(other);
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(screen->cmdFileSelect, Qt::LeftButton);
    EXPECT_TRUE(toldRefusedWrite(1, ENOSPC, disk.filePath(QStringLiteral("Master.dat"))));
    EXPECT_EQ(screen->lblPath->text(), other);
}

// An earlier make's files in the stick's "QVR-X740" folder (the schedule and messages 1-3), and
// chime 16 assigned for the new make: the old files go only once every question is answered
// and every check passed.
class OldFilesTest : public SoundPanelTest {
protected:
    void SetUp() override
    {
        SoundPanelTest::SetUp();
        pickRow(0, 1);
        pickFile(QStringLiteral("CHM_16.wav"));
        QTest::mouseClick(screen->cmdSoundSet, Qt::LeftButton);
        ASSERT_EQ(screen->lblSelCnt[0]->text(), QStringLiteral("1"));
    }
    // Each old sound file holds `soundBytes` bytes of its own.
    static void putOldFiles(const QString &folder, qsizetype soundBytes)
    {
        QDir().mkpath(folder);
        const auto put = [&](const char *name, const QByteArray &bytes) {
            QFile file(folder + QLatin1String(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name;
        };
        put("SCHEDULE.DAT", QByteArray(4000, 's'));
        put("ONGEN101.DAT", QByteArray(soundBytes, '1'));
        put("ONGEN102.DAT", QByteArray(soundBytes, '2'));
        put("ONGEN103.DAT", QByteArray(soundBytes, '3'));
    }
    // Each file of the folder by name and a digest of its bytes.
    static QStringList contents(const QString &folder)
    {
        QStringList files;
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            files << name + u' '
                         + QString::fromLatin1(
                             QCryptographicHash::hash(readWholeFile(folder + name), QCryptographicHash::Sha256).toHex());
        return files;
    }
    // A small disk as the only removable drive, holding the old files and otherwise full.
    QString stickOnDisk(const SmallDisk &disk, qsizetype soundBytes)
    {
        const QString folder = disk.path() + QStringLiteral("/QVR-X740/");
        putOldFiles(folder, soundBytes);
        EXPECT_TRUE(disk.fill());
        DriveTable::useFakeDrives({{disk.path(), DriveKind::Removable}});
        QTest::mouseClick(screen->cmdDriveUpdate, Qt::LeftButton);
        EXPECT_EQ(gfnsDriveComboRoot(*screen->cboDrive), disk.path());
        return folder;
    }
};

// Yes to both questions with another account's message 2 among the sounds (a shared folder),
// or Cancel at the second: the make stops and the folder keeps every old file as it was.
TEST_F(OldFilesTest, AMakeRefusedOrCancelledAtTheOldFilesLeavesThemAsTheyWere)
{
    struct Case {
        const char *what;
        int soundAnswer;
        bool refused;
        QList<int> shown;
    };
    const QString folder = unitFolder(QStringLiteral("E"));
    for (const Case &c :
         {Case{"refused", mbrYes, true, {165, 0, 0, 92}}, Case{"cancelled", mbrCancel, false, {165, 0, 0}}}) {
        SCOPED_TRACE(c.what);
        putOldFiles(folder, 1000);
        const QStringList before = contents(folder);
        PromptSeam::clear();
        if (c.refused)
            gsbSetFileSystemFault([](const QString &path) {
                return QFileInfo(path).fileName() == QStringLiteral("ONGEN102.DAT") ? EPERM : 0;
            });
        PromptSeam::queueAnswer(mbrOk);    // do not pull the medium
        PromptSeam::queueAnswer(mbrYes);   // the old schedule
        PromptSeam::queueAnswer(c.soundAnswer);
        if (c.refused)
            PromptSeam::queueAnswer(mbrOk);   // 92
        QTest::mouseClick(screen->cmdStart, Qt::LeftButton);

        EXPECT_EQ(shownNumbers(), c.shown);
        EXPECT_EQ(contents(folder), before);
        EXPECT_TRUE(unlocked());
        EXPECT_EQ(frmDlgProgress::loaded(), nullptr);
        giveAccessBack();
    }
}

// Yes to both old-file questions, then 戻る at the warning list, or 中止 as the schedule's data
// are checked: nothing was written, so the folder keeps every old file as it was.
TEST_F(OldFilesTest, LeavingAfterTheOldFileQuestionsKeepsTheOldFiles)
{
    execute("DELETE FROM tblHoliday"); // an advisory finding: the warning list shows
    const QString folder = unitFolder(QStringLiteral("E"));
    for (const bool atTheList : {true, false}) {
        SCOPED_TRACE(atTheList ? "戻る" : "中止");
        putOldFiles(folder, 1000);
        const QStringList before = contents(folder);
        PromptSeam::clear();
        PromptSeam::queueAnswer(mbrOk);    // do not pull the medium
        PromptSeam::queueAnswer(mbrYes);   // the old schedule
        PromptSeam::queueAnswer(mbrYes);   // every old sound
        QTimer cancel;
        if (atTheList) {
            PromptSeam::queueInteraction([](QWidget *window) {
                if (auto *list = qobject_cast<frmShowError *>(window))
                    QTest::mouseClick(list->cmdBack, Qt::LeftButton);
            });
        } else {
            QObject::connect(&cancel, &QTimer::timeout, [] {
                if (frmDlgProgress *progress = frmDlgProgress::loaded(); progress && progress->pgbWorking->value() >= 10)
                    progress->cmdCancel->click();
            });
            cancel.start(0);
        }
        QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
        cancel.stop();

        EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
        EXPECT_EQ(contents(folder), before);
        EXPECT_TRUE(unlocked());
        EXPECT_EQ(frmDlgProgress::loaded(), nullptr);
    }
}

// A stick with room for the old files but not for the new ones: the shortage is told and the
// old files stay.
TEST_F(OldFilesTest, AStickWithoutRoomForTheNewFilesKeepsTheOldOnes)
{
    SmallDisk disk("512k");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root and mount rights)";
    const QString folder = stickOnDisk(disk, 1000);
    const QStringList before = contents(folder);
    PromptSeam::clear();
    PromptSeam::queueAnswer(mbrOk);    // do not pull the medium
    PromptSeam::queueAnswer(mbrYes);   // the old schedule
    PromptSeam::queueAnswer(mbrYes);   // every old sound
    PromptSeam::queueAnswer(mbrOk);    // 61
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);

    EXPECT_EQ(shownNumbers(), (QList<int>{165, 0, 0, 61}));
    EXPECT_EQ(contents(folder), before);
    EXPECT_TRUE(unlocked());
}

// Yes to both questions on a stick that holds the new files only once the old ones are gone: the
// room they give back counts, the schedule is still there while the sounds are asked about,
// and the make leaves the new files alone.
TEST_F(OldFilesTest, YesToBothReplacesEveryOldFileOnceBothAreAnswered)
{
    SmallDisk disk("2m");
    if (!disk.mounted())
        GTEST_SKIP() << "a tmpfs cannot be mounted here (needs root and mount rights)";
    const QString folder = stickOnDisk(disk, 400000);
    PromptSeam::clear();
    PromptSeam::queueAnswer(mbrOk);    // do not pull the medium
    PromptSeam::queueAnswer(mbrYes);   // the old schedule
    bool scheduleKept = false;
    PromptSeam::queueInteraction([&](QWidget *box) {
        scheduleKept = readWholeFile(folder + QStringLiteral("SCHEDULE.DAT")) == QByteArray(4000, 's');
        box->findChild<QPushButton *>(QStringLiteral("cmdResult_%1").arg(mbrYes))->click();
    });
    PromptSeam::queueAnswer(mbrOk);    // made
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);

    EXPECT_EQ(shownNumbers(), (QList<int>{165, 0, 0, 60}));
    EXPECT_TRUE(scheduleKept);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("ONGEN016.DAT"), QStringLiteral("SCHEDULE.DAT")}));
    EXPECT_EQ(readWholeFile(folder + QStringLiteral("SCHEDULE.DAT")).size(),
              65536 + readWholeFile(programFile(QStringLiteral("QVR-PC.dat"))).size());
    QTRY_VERIFY(screen.isNull());
    QTRY_VERIFY(!DriveTable::find(disk.path()).has_value()); // made safe to pull
}

TEST_F(FileMakeTest, EnterOnAnAdvisoryListGoesOn)
{
    execute("DELETE FROM tblHoliday");
    open();
    PromptSeam::queueAnswer(mbrOk); // do not pull the medium
    PromptSeam::queueInteraction([](QWidget *window) {
        auto *list = qobject_cast<frmShowError *>(window);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->lvwError->topLevelItemCount(), 1);
        EXPECT_EQ(list->lvwError->topLevelItem(0)->text(1), QStringLiteral("注意"));
        QTest::keyClick(list, Qt::Key_Return);
    });
    PromptSeam::queueAnswer(mbrOk); // made
    QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
    EXPECT_EQ(shownNumbers(), (QList<int>{165, 0, 60}));
    EXPECT_TRUE(QFile::exists(unitFolder(QStringLiteral("E")) + QStringLiteral("SCHEDULE.DAT")));
}

TEST_F(FileMakeTest, TheWarningListSortsByTheClickedColumn)
{
    frmShowError list(nullptr);
    DataCheckResult check;
    check.lines = {{QStringLiteral("b"), false}, {QStringLiteral("a"), true}, {QStringLiteral("c"), false}};
    list.msbSetList(check, QStringLiteral("装置用データ作成"));
    list.show();
    auto clickHeader = [&](int column) {
        QHeaderView *header = list.lvwError->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    auto order = [&] {
        QString texts;
        for (int i = 0; i < list.lvwError->topLevelItemCount(); ++i)
            texts += list.lvwError->topLevelItem(i)->text(0);
        return texts;
    };
    clickHeader(1);
    EXPECT_EQ(order().front(), u'a');   // "警告" before "注意" as Japanese text collates
    clickHeader(1);
    EXPECT_EQ(order().back(), u'a');
    clickHeader(0);
    EXPECT_EQ(order(), QStringLiteral("abc"));
    clickHeader(0);
    EXPECT_EQ(order(), QStringLiteral("cba"));
}

TEST_F(FileMakeTest, TabGoesFromTheWarningListToNextThenBack)
{
    frmShowError list(nullptr);
    DataCheckResult check;
    check.lines = {{QStringLiteral("b"), false}};
    list.msbSetList(check, QStringLiteral("装置用データ作成"));
    list.show();
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.lvwError->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), list.cmdNext);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), list.cmdBack);
}

// Playback on the sound panel, through a player that only records what it is asked.
class PlaybackTest : public SoundPanelTest {
protected:
    void SetUp() override
    {
        SoundPanelTest::SetUp();
        ASSERT_FALSE(player.last.isNull());
        fake = player.last;
    }
    void startPlaying(const QString &name)
    {
        pickFile(name);
        ASSERT_TRUE(screen->cmdPlay->isEnabled());
        QTest::mouseClick(screen->cmdPlay, Qt::LeftButton);
    }
    // Only the stop button and its frame are left to the operator.
    bool lockedForPlayback() const
    {
        return screen->cmdStop->isEnabled() && screen->fraSoundFile->isEnabled() && !screen->cmdPlay->isEnabled()
            && !screen->lvwFile->isEnabled() && !screen->cmdSoundSet->isEnabled() && !screen->cmdFileSelect->isEnabled()
            && !screen->cmdStart->isEnabled() && !screen->cmdBack->isEnabled() && !screen->tabSource->isEnabled();
    }
    bool givenBack() const { return unlocked() && screen->cmdPlay->isEnabled() && screen->lvwFile->isEnabled(); }

    FakeWavePlayerScope player;   // before the screen, which creates its player when it opens
    QPointer<FakeWavePlayer> fake;
};

TEST_F(PlaybackTest, PlaysTheSelectedFileWithOnlyStopLeftAndEndsAtItsLength)
{
    EXPECT_FALSE(screen->cmdPlay->isEnabled());   // nothing selected yet
    EXPECT_FALSE(screen->cmdStop->isEnabled());
    fake->lengthMs = 2001;
    startPlaying(QStringLiteral("b.wav"));
    EXPECT_EQ(fake->calls, (QStringList{QStringLiteral("open ") + wavFolder + QStringLiteral("/b.wav"), QStringLiteral("play")}));
    EXPECT_TRUE(lockedForPlayback());
    EXPECT_EQ(screen->lblMsgLength->text(), gfnsMsecToText(2001, true));

    fake->reach(1000);
    emit fake->statusUpdate();
    EXPECT_EQ(screen->lblMsgPlay->text(), gfnsMsecToText(1000, true));
    EXPECT_EQ(fake->calls.size(), 2);
    emit fake->done();   // a notification while the sound still plays changes nothing
    EXPECT_TRUE(lockedForPlayback());

    fake->reach(2001);
    emit fake->statusUpdate();
    EXPECT_EQ(fake->calls.mid(2), (QStringList{QStringLiteral("stop"), QStringLiteral("close")}));
    EXPECT_TRUE(givenBack());
    EXPECT_EQ(screen->lblMsgPlay->text(), gfnsMsecToText(2001, true));
}

// The arrow keys choose a file as a click does: the highlighted file is the one assigned and
// played, also when the keys alone chose it after the list was read again.
TEST_F(PlaybackTest, TheFileChosenByTheKeyboardIsTheOneAssignedAndPlayed)
{
    QTreeWidget *list = screen->lvwFile;
    pickRow(0, 2);
    pickFile(QStringLiteral("b.wav"));
    QTreeWidgetItem *below = list->itemBelow(list->findItems(QStringLiteral("b.wav"), Qt::MatchExactly).value(0));
    ASSERT_NE(below, nullptr);
    const QString chosen = below->text(0);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->selectedItems(), QList<QTreeWidgetItem *>{below});
    QTest::mouseClick(screen->cmdSoundSet, Qt::LeftButton);
    EXPECT_EQ(screen->sstSource[0]->GetText(5, 2), chosen);
    QTest::mouseClick(screen->cmdPlay, Qt::LeftButton);
    ASSERT_FALSE(fake->calls.isEmpty());
    EXPECT_EQ(fake->calls.front(), QStringLiteral("open ") + wavFolder + QLatin1Char('/') + chosen);
    QTest::mouseClick(screen->cmdStop, Qt::LeftButton);

    PromptSeam::queueAnswer(wavFolder);   // the same folder, listed again
    QTest::mouseClick(screen->cmdFileSelect, Qt::LeftButton);
    ASSERT_FALSE(screen->cmdSoundSet->isEnabled());
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_TRUE(screen->cmdSoundSet->isEnabled());
    EXPECT_TRUE(screen->cmdPlay->isEnabled());
    EXPECT_EQ(screen->lblFileName->text(), wavFolder + QLatin1Char('/') + list->selectedItems()[0]->text(0));
}

TEST_F(PlaybackTest, TheEndNotificationOrStopGivesTheScreenBack)
{
    startPlaying(QStringLiteral("CHM_16.wav"));
    fake->reach(fake->lengthMs);
    emit fake->done();
    EXPECT_EQ(fake->calls.mid(2), (QStringList{QStringLiteral("stop"), QStringLiteral("close")}));
    EXPECT_TRUE(givenBack());
    EXPECT_TRUE(PromptSeam::shown().empty());

    // Stop pressed with nothing playing leaves a pointer set elsewhere alone.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTest::mouseClick(screen->cmdStop, Qt::LeftButton);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();

    fake->calls.clear();
    QTest::mouseClick(screen->cmdPlay, Qt::LeftButton);
    ASSERT_TRUE(lockedForPlayback());
    QTest::mouseClick(screen->cmdStop, Qt::LeftButton);
    EXPECT_EQ(fake->calls.mid(2), (QStringList{QStringLiteral("stop"), QStringLiteral("close")}));
    EXPECT_EQ(fake->mode(), WavePlayer::ModeNotOpen);
    EXPECT_TRUE(givenBack());
}

TEST_F(PlaybackTest, ClosingTheScreenWhilePlayingSilencesThePlayer)
{
    startPlaying(QStringLiteral("b.wav"));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    screen->close();
    ASSERT_FALSE(fake.isNull());
    EXPECT_EQ(fake->calls.mid(2), (QStringList{QStringLiteral("stop"), QStringLiteral("close")}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PlaybackTest, APlayerFailureIsShownAndGivesTheScreenBack)
{
    struct Case {
        const char *name;
        QString openError, playError, laterError;
    };
    const QString noDevice = QStringLiteral("オーディオデバイスが見つかりません。");
    for (const Case &c : {Case{"open refused", noDevice, {}, {}}, Case{"play refused", {}, noDevice, {}},
                          Case{"device gave up", {}, {}, noDevice}}) {
        SCOPED_TRACE(c.name);
        PromptSeam::clear();
        fake->openError = c.openError;
        fake->playError = c.playError;
        PromptSeam::queueAnswer(mbrOk);
        startPlaying(QStringLiteral("b.wav"));
        if (!c.laterError.isEmpty()) {
            EXPECT_TRUE(lockedForPlayback());
            fake->breakDown(c.laterError);
        }
        ASSERT_EQ(PromptSeam::shown().size(), 1u);
        EXPECT_EQ(PromptSeam::shown()[0].kind, QStringLiteral("stdmsgbox"));
        EXPECT_EQ(PromptSeam::shown()[0].text, noDevice);
        EXPECT_EQ(PromptSeam::shown()[0].icon, int(mbiCritical));
        EXPECT_EQ(fake->calls.back(), QStringLiteral("close"));
        EXPECT_EQ(fake->mode(), WavePlayer::ModeNotOpen);
        EXPECT_TRUE(givenBack());
    }
}

TEST_F(PlaybackTest, AFileGoneSinceListingOrNoFileIsToldAndNothingPlays)
{
    pickFile(QStringLiteral("b.wav"));
    QFile::remove(wavFolder + QStringLiteral("/b.wav"));
    PromptSeam::queueAnswer(mbrOk);
    QTest::mouseClick(screen->cmdPlay, Qt::LeftButton);
    EXPECT_EQ(shownNumbers(), QList<int>{122});
    EXPECT_TRUE(fake->calls.isEmpty());
    EXPECT_TRUE(unlocked());

    // Listing another folder leaves nothing selected: play and stop go off, and a play asked
    // for all the same is refused.
    const QString empty = programFile(QStringLiteral("empty"));
    QDir().mkpath(empty);
    PromptSeam::queueAnswer(empty);
    QTest::mouseClick(screen->cmdFileSelect, Qt::LeftButton);
    EXPECT_FALSE(screen->cmdPlay->isEnabled());
    EXPECT_FALSE(screen->cmdStop->isEnabled());
    PromptSeam::queueAnswer(mbrOk);
    QMetaObject::invokeMethod(screen, "cmdPlay_Click");
    EXPECT_EQ(shownNumbers(), (QList<int>{122, 0, 43}));
    EXPECT_TRUE(fake->calls.isEmpty());
}

} // namespace
