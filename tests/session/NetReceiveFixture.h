#pragma once
// The data-read screen against the fake unit: a target folder on a fake fixed drive, a unit
// holding a school schedule "TESTSCHOOL" (version 1.20, stamped 2024/04/01 08:30:00) and chime
// 16 ("チャイム１６", 44,100 bytes of 16-bit PCM, one second), and the screen opened from the
// menu with a project whose path and opener the test controls.

#include "core/ProgramState.h"
#include "core/frmDlgProgress.h"
#include "core/mdlOption.h"
#include "devicedata/mdlSoundFile.h"
#include "platform/DriveTable.h"
#include "platform/SpreadGrid.h"
#include "session/frmNetReceive.h"
#include "session/mdlNetReceive.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/TestWait.h"
#include "tests/support/UnitScheduleFile.h"

#include <QCheckBox>
#include <QDir>
#include <QPointer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class NetReceiveFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        oldHome = qgetenv("HOME");
        QDir().mkpath(programFile(QStringLiteral("home")));
        qputenv("HOME", programFile(QStringLiteral("home")).toLocal8Bit());
        folder = programFile(QStringLiteral("target"));
        QDir().mkpath(folder);
        DriveTable::useFakeDrives({{programFile(QString()), DriveKind::Fixed}});
        gfnfSetOption(QStringLiteral("装置用データ作成先"), folder);
        QByteArray schedule = unitScheduleFile("SCHL", 1, 0);
        schedule.replace(24, 7, QByteArray("\x20\x24\x04\x01\x08\x30\x00", 7));
        schedule.replace(32, 10, "TESTSCHOOL");
        unit.state().setSchedule(schedule);
        unit.state().setSound(16, unitSoundFile(44100, 1000, 0x02));
        unit.state().setSoundName(16, QStringLiteral("チャイム１６"));
    }
    void TearDown() override
    {
        frmNetReceive::unload();
        frmDlgProgress::unload();
        gsbSetStoreFault({});
        DriveTable::useSystemDrives();
        qputenv("HOME", oldHome);
        SessionFixture::TearDown();
    }

    frmNetReceive *open()
    {
        NetReceiveProject project;
        project.msFullFileName = [this] { return projectPath; };
        project.msbLoadFile = [this](const QString &path) {
            loaded << path;
            return true;
        };
        form = frmNetReceive::openFromMenu(project);
        // The session may end the screen while it starts.
        EXPECT_TRUE(testWaitFor([&] { return !form || form->cmdSend->isEnabled(); }, 5000) && form);
        return form;
    }
    // Closes the screen as "戻る" does and waits until the session is gone.
    void closeScreen()
    {
        QTest::mouseClick(form->cmdBack, Qt::LeftButton);
        EXPECT_TRUE(testWaitFor([&] { return !frmNetReceive::loaded() && !hub->isLoaded(); }, 5000));
    }
    void clickSend() { QTest::mouseClick(form->cmdSend, Qt::LeftButton); }
    // Waits until the screen is unlocked again (a read, a deletion or a reload has ended).
    bool waitIdle() { return testWaitFor([&] { return form->cmdSend->isEnabled(); }, 5000); }

    static void clickCell(SpreadGrid &grid, int row, int col)
    {
        const QModelIndex cell = grid.model()->index(row - 1, col - 1);
        grid.scrollTo(cell);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
    }
    // Marks chime `channel` (16-30) or message `channel` (sound id 100 + channel).
    void markChime(int channel) { clickCell(*form->sstSource[0], channel - 15, 1); }
    void markMessage(int channel) { clickCell(*form->sstSource[1], channel, 1); }

    QString target(const char *name) const { return QDir(folder).filePath(QString::fromLatin1(name)); }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The WAV the program makes of a sound file as the unit keeps it.
    QByteArray waveOf(const QByteArray &soundFile) const
    {
        const QString sound = writeProgramFile(QStringLiteral("expected/sound.dat"), soundFile);
        const QString wave = programFile(QStringLiteral("expected/sound.wav"));
        gsbSoundFileToWave(sound, wave);
        return readWholeFile(wave);
    }
    QList<FakeUnitFrame> fromClient(quint8 command) { return unit.recorder().framesOf(FakeUnitFrame::From::Client, command); }

    QString folder;
    QString projectPath;
    QStringList loaded;
    QPointer<frmNetReceive> form;
    QByteArray oldHome;
};
