// Fault runs over QVR-PC's unit-data screens that write files: each flow's steps met by every
// fault (see tests/support/FaultRun.h).
#include "devicedata/frmShowError.h"
#include "platform/MsgBoxCodes.h"
#include "tests/devicedata/FileMakeFixture.h"
#include "tests/devicedata/FirmUpFixture.h"
#include "tests/devicedata/SetSettingFixture.h"
#include "tests/devicedata/WaveBytes.h"
#include "tests/support/FaultRun.h"

#include <QCheckBox>
#include <QTest>

namespace {

// 装置用データ作成 onto a fresh stick: the chimes assigned from the sound folder, 作成 past the
// warning list; the screen closes back to the menu. The stick is watched with the program folder.
class FileMakeDriveFlow : public FileMakeFixture {
public:
    QStringList faultFolders() { return {medium(QStringLiteral("E"))}; }
    void begin()
    {
        execute("DELETE FROM tblHoliday");   // an advisory finding: the warning list shows
        const QString wavFolder = programFile(QStringLiteral("wav"));
        QDir().mkpath(wavFolder);
        writeSparseWave(wavFolder + QStringLiteral("/CHM_16.wav"), muLaw, 22050 * 2);
        writeSparseWave(wavFolder + QStringLiteral("/MSG_03.wav"), muLaw, 22050);
        gState().gsSoundFolder = wavFolder;
        gState().glMaxRecordTime = 60000;
    }
    void run()
    {
        QDir(medium(QStringLiteral("E"))).removeRecursively();
        DriveTable::useFakeDrives({{medium("D"), DriveKind::Fixed}, {medium("E"), DriveKind::Removable}});
        open();
        ASSERT_TRUE(screen);
        screen->chkMakeSound->click();
        for (int grid : {0, 1}) {
            screen->tabSource->setCurrentIndex(grid);
            PromptSeam::queueAnswer(mbrYes);
            QTest::mouseClick(screen->cmdSoundAll, Qt::LeftButton);
        }
        PromptSeam::queueAnswer(mbrOk); // do not pull the medium
        PromptSeam::queueInteraction([](QWidget *window) {
            if (auto *list = qobject_cast<frmShowError *>(window))
                QTest::keyClick(list, Qt::Key_Return);
        });
        PromptSeam::queueAnswer(mbrOk); // made
        QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
        // A make that did not go through leaves the screen open: the clerk goes back.
        if (screen && screen->isVisible())
            QTest::mouseClick(screen->cmdBack, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(screen.isNull(), 10000);
    }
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
    faultFlow<FileMakeDriveFlow>("FileMakeDrive"),
    faultFlow<SetSettingFlow>("SetSetting"),
    faultFlow<FirmwareWriteFlow>("FirmwareWrite"),
};

} // namespace

FAULT_RUNS(DeviceDataFaultRuns, kFlows);
