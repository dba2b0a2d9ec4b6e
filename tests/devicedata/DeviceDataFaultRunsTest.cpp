// Fault runs over QVR-PC's unit-data screens that write files: each flow's steps met by every
// fault (see tests/support/FaultRun.h).
#include "core/mdlFile.h"
#include "devicedata/frmShowError.h"
#include "platform/MsgBoxCodes.h"
#include "printing/frmSetPrinter.h"
#include "tests/devicedata/FileMakeFixture.h"
#include "tests/devicedata/FirmUpFixture.h"
#include "tests/devicedata/SetSettingFixture.h"
#include "tests/devicedata/WaveBytes.h"
#include "tests/support/FaultRun.h"
#include "tests/support/PrintThroughPreview.h"
#include "tests/support/SmallDisk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <memory>

namespace {

// 装置用データ作成 onto a fresh stick: the chimes assigned from the sound folder, 作成 past the
// warning list; the screen closes back to the menu. The stick is watched with the program folder.
class FileMakeDriveFlow : public FileMakeFixture {
public:
    QStringList faultFolders() { return {stick()}; }
    void begin()
    {
        execute("DELETE FROM tblHoliday");   // an advisory finding: the warning list shows
        const QString wavFolder = programFile(QStringLiteral("wav"));
        QDir().mkpath(wavFolder);
        writeSparseWave(wavFolder + QStringLiteral("/CHM_16.wav"), muLaw, 22050 * 2);
        writeSparseWave(wavFolder + QStringLiteral("/MSG_03.wav"), muLaw, 22050);
        gState().gsSoundFolder = wavFolder;
        gState().glMaxRecordTime = 60000;
        layStick();
    }
    void run()
    {
        layStick();
        DriveTable::useFakeDrives({{medium("D"), DriveKind::Fixed}, {stick(), DriveKind::Removable}});
        open();
        ASSERT_TRUE(screen);
        screen->chkMakeSound->click();
        for (int grid : {0, 1}) {
            screen->tabSource->setCurrentIndex(grid);
            PromptSeam::queueAnswer(mbrYes);
            QTest::mouseClick(screen->cmdSoundAll, Qt::LeftButton);
        }
        PromptSeam::queueAnswer(mbrOk); // do not pull the medium
        queueMakeAnswers();
        QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
        // A make that did not go through leaves the screen open: the clerk goes back.
        if (screen && screen->isVisible())
            QTest::mouseClick(screen->cmdBack, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 10000);
    }

protected:
    virtual QString stick() { return medium(QStringLiteral("E")); }
    // What the stick holds before each make: nothing of an earlier one.
    virtual void layStick() { QDir(stick() + QStringLiteral("/QVR-X740")).removeRecursively(); }
    // The answers after the medium's: past the warning list to the made message.
    virtual void queueMakeAnswers()
    {
        queueWarningList();
        PromptSeam::queueAnswer(mbrOk); // made
    }
    static void queueWarningList()
    {
        PromptSeam::queueInteraction([](QWidget *window) {
            if (auto *list = qobject_cast<frmShowError *>(window))
                QTest::keyClick(list, Qt::Key_Return);
        });
    }
};

// As above in debug mode, the warning list printed through the print dialog's preview before
// the clerk passes it.
class FileMakeWarningPrintFlow : public FileMakeDriveFlow {
public:
    void begin()
    {
        FileMakeDriveFlow::begin();
        gState().gfDebugMode = true;
    }

protected:
    void queueMakeAnswers() override
    {
        PromptSeam::queueInteraction([this](QWidget *window) {
            QPointer<frmShowError> list = qobject_cast<frmShowError *>(window);
            if (!list)
                return;
            printThroughPreview<frmSetPrinter>(list->cmdPrint, pdfs.path());
            if (list)
                QTest::keyClick(list, Qt::Key_Return);
        });
        PromptSeam::queueAnswer(mbrOk); // made
    }

private:
    QTemporaryDir pdfs;
};

// The stick holds an earlier make's schedule and sounds: chime 16 (read-only) and message 3,
// which the make writes again, and chime 20, which it does not; beside them a read-only
// "Test.txt" of the clerk's, which no make touches. はい to both old-file questions: every old
// file goes once the checks have passed.
class FileMakeDriveOldFilesFlow : public FileMakeDriveFlow {
protected:
    void layStick() override
    {
        FileMakeDriveFlow::layStick();
        const QString folder = stick() + QStringLiteral("/QVR-X740/");
        QDir().mkpath(folder);
        const auto put = [&](const QString &name, const QByteArray &bytes) {
            QFile file(folder + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) << name.toStdString();
        };
        put(QStringLiteral("SCHEDULE.DAT"), QByteArray(4000, 's'));
        for (int id : {16, 20, 103})
            put(QStringLiteral("ONGEN%1.DAT").arg(id, 3, 10, QLatin1Char('0')), QByteArray(1000, char('0' + id % 10)));
        put(QStringLiteral("Test.txt"), QByteArray("the clerk's notes"));
        for (const char *readOnly : {"ONGEN016.DAT", "Test.txt"})
            ASSERT_TRUE(QFile::setPermissions(folder + QLatin1String(readOnly), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    void queueOldFileAnswers()
    {
        PromptSeam::queueAnswer(mbrYes); // the old schedule
        PromptSeam::queueAnswer(mbrYes); // every old sound
    }
    void queueMakeAnswers() override
    {
        queueOldFileAnswers();
        FileMakeDriveFlow::queueMakeAnswers();
    }
};

// As above, with message 3, which every answer lets go, another account's file in a shared
// folder: the file system refuses its delete, so the make stops at the answer that would delete
// it, told as a folder that cannot be used, and every old file stays.
class FileMakeDriveRefusedFlow : public FileMakeDriveOldFilesFlow {
public:
    void run()
    {
        // In front of the fault runs' own seam, which still counts the file's steps: whatever
        // fault they bring, the system refuses that file.
        auto behind = std::make_shared<FileSystemFault>();
        *behind = gsbSetFileAccessFault([behind](const QString &path, FileAccess access) {
            const int fault = *behind ? (*behind)(path, access) : 0;
            const bool refused = access != FileAccess::Read && QFileInfo(path).fileName() == QLatin1String("ONGEN103.DAT");
            return refused ? EACCES : fault;
        });
        FileMakeDriveOldFilesFlow::run();
    }

protected:
    void queueMakeAnswers() override
    {
        queueOldFileAnswers();
        PromptSeam::queueAnswer(mbrOk); // 92
    }
};

// As the old-files flow on a stick with room for the old files but not the new ones, even with
// the room the old ones give back: the shortage is told and every old file stays.
class FileMakeDriveFullFlow : public FileMakeDriveOldFilesFlow {
public:
    void begin()
    {
        ASSERT_TRUE(disk.mounted()) << "a tmpfs cannot be mounted here (needs root and mount rights)";
        FileMakeDriveOldFilesFlow::begin();
    }

protected:
    // Named as the other flows' stick, on the small disk.
    QString stick() override { return disk.filePath(QStringLiteral("E")); }
    void queueMakeAnswers() override
    {
        queueOldFileAnswers();
        PromptSeam::queueAnswer(mbrOk); // 61
    }

    SmallDisk disk{"128k"};
};

// 装置設定: a time typed on the ten-key pad, the time correction switched to NTP and on to the
// other method (はい to each question), then back to the menu.
class SetSettingFlow : public SetSettingFixture {
public:
    void run()
    {
        open();
        ASSERT_TRUE(form);
        chooseRow(1);
        for (int key : {1, 8})
            QTest::mouseClick(button(QStringLiteral("optTenKey_%1").arg(key)), Qt::LeftButton);
        chooseRow(6);
        for (int method : {2, 1}) {
            PromptSeam::queueAnswer(mbrYes);
            choose(method);
        }
        ASSERT_TRUE(frmSetSetting::loaded());
        QTest::mouseClick(frmSetSetting::loaded()->cmdBack, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!frmSetSetting::loaded(), 5000);
    }
};

// 装置設定's rows beyond those above, each with its own editor: the duration put back to its
// least by the ten-key pad's clear key (4), the other choice taken in each choice row (5, 9-12),
// the NTP server's address typed and the correction time's first hour stepped on (7, 8), remote
// broadcast 1's message, repeat and chimes, its start chime from its list (13); then back to the
// menu.
class SetSettingRowsFlow : public SetSettingFixture {
public:
    void run()
    {
        open();
        ASSERT_TRUE(form);
        chooseRow(4);
        QTest::mouseClick(button(QStringLiteral("optTenKey_10")), Qt::LeftButton);
        for (int row : {5, 9, 10, 11})
            chooseOther(row, 0, 1);
        chooseOther(12, 1, 2);
        chooseRow(7);
        typeAddress("10.0.0.1");
        chooseRow(8);
        QTest::keyClick(control<QComboBox>(QStringLiteral("cboAdjustHour_0")), Qt::Key_Down);
        chooseRow(13);
        clickCell(grid("sstMessage"), 3); // message 2
        QTest::mouseClick(button(QStringLiteral("optRepeat_2")), Qt::LeftButton);
        QTest::mouseClick(button(QStringLiteral("cmdShowChime_0")), Qt::LeftButton);
        clickCell(grid("sstChimeList"), 6); // chime 5
        type("txtChime_1", QStringLiteral("3"));
        ASSERT_TRUE(frmSetSetting::loaded());
        QTest::mouseClick(frmSetSetting::loaded()->cmdBack, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!frmSetSetting::loaded(), 5000);
    }

private:
    // Row `row` chosen, and of its choices `one` and `other` the one not taken.
    void chooseOther(int row, int one, int other)
    {
        ASSERT_TRUE(frmSetSetting::loaded());
        chooseRow(row);
        // A press given twice may have taken the click: the clerk clicks the row again.
        if (shownRow() != row)
            chooseRow(row);
        ASSERT_EQ(shownRow(), row);
        choose(button(QStringLiteral("optMode_%1").arg(one))->isChecked() ? other : one);
    }
};

// ファームウェア書込 onto a fresh stick: the image taken, はい to the question; the screen closes.
class FirmwareWriteFlow : public FirmUpFixture {
public:
    void run()
    {
        QDir(medium(QStringLiteral("E"))).removeRecursively();
        DriveTable::useFakeDrives({{medium("D"), DriveKind::Fixed}, {medium("E"), DriveKind::Removable}});
        ASSERT_NE(open(imagePath), nullptr);
        pickDrive(QStringLiteral("E"));
        PromptSeam::queueAnswer(mbrYes);
        QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
        // A write that did not go through leaves the screen open: the clerk goes back.
        if (screen && screen->isVisible())
            QTest::mouseClick(screen->cmdBack, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(screen.isNull() || !screen->isVisible(), 5000);
    }
};

const FaultFlow kFlows[] = {
    // The make writes its first file, or (over an earlier make) deletes the first old file it was
    // let to, once every answer and check let it through.
    faultFlow<FileMakeDriveFlow>("FileMakeDrive", {.pointOfNoReturn = QStringLiteral("file SCHEDULE.DAT #1")}),
    faultFlow<FileMakeWarningPrintFlow>("FileMakeWarningPrint", {.pointOfNoReturn = QStringLiteral("file SCHEDULE.DAT #1")}),
    // An old file whose delete fails but as refused (a failing medium) ends the program by design.
    faultFlow<FileMakeDriveOldFilesFlow>("FileMakeDriveOldFiles",
                                         {.fatalSteps = {QStringLiteral("file ONGEN*.DAT"), QStringLiteral("file SCHEDULE.DAT")},
                                          .pointOfNoReturn = QStringLiteral("file SCHEDULE.DAT #2")}),
    faultFlow<FileMakeDriveRefusedFlow>("FileMakeDriveRefused", {.expectedBoxes = {92}, .keepsOldFiles = true}),
    faultFlow<FileMakeDriveFullFlow>("FileMakeDriveFull", {.keepsOldFiles = true}),
    faultFlow<SetSettingFlow>("SetSetting"),
    faultFlow<SetSettingRowsFlow>("SetSettingRows"),
    faultFlow<FirmwareWriteFlow>("FirmwareWrite"),
};

} // namespace

FAULT_RUNS(DeviceDataFaultRuns, kFlows);
