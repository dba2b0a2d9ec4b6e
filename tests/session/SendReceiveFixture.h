#pragma once
// The two-way transfer screen against the fake unit: a PC folder named by the option, a
// project from which the program's own builders write "SCHEDULE.DAT" and "ONGENnnn.DAT" into
// it, and helpers that mark rows and run a transfer as the operator does.

#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/frmDlgProgress.h"
#include "core/mdlOption.h"
#include "devicedata/SoundFile.h"
#include "devicedata/mdlFileMake.h"
#include "devicedata/mdlSoundFile.h"
#include "platform/Database.h"
#include "platform/DriveTable.h"
#include "platform/SpreadGrid.h"
#include "session/frmNetSendReceive.h"
#include "tests/devicedata/CompleteProject.h"
#include "tests/devicedata/WaveBytes.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/TestWait.h"
#include "tests/support/UnitScheduleFile.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// A schedule file header by hand: general edition "DATA", version 01 02 00 00, image length
// 65,472, written 2026/04/01 09:30:15, named "ASA NO NIKKA"; the sound-name table gives chime
// 16 its name. A `length` above the image's appends a small project database padded with zeros
// to that length and puts the length at 60-63, as a file that may be sent.
inline QByteArray handScheduleFile(int length = 65536)
{
    QByteArray file = QByteArray("QVR-X740DATA") + bytes({1, 2, 0, 0, 0xC0, 0xFF, 0, 0}) + QByteArray(4, '\0')
                      + bytes({0x20, 0x26, 0x04, 0x01, 0x09, 0x30, 0x15, 0}) + QByteArray("ASA NO NIKKA        ");
    file = file.leftJustified(65536, '\0');
    file.replace(703 + 24 * 15, 18, QByteArray("OPENING").leftJustified(18, ' '));
    if (length > 65536) {
        file = (file + smallProjectDatabase()).leftJustified(length, '\0');
        file.replace(60, 4, bytes({quint8(length), quint8(length >> 8), quint8(length >> 16), quint8(length >> 24)}));
    }
    return file;
}

class SendReceiveFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        gState().giStartYear = 2026;
        folder = programFile(QStringLiteral("pc"));
        QDir().mkpath(folder);
        DriveTable::useFakeDrives({{programFile(QString()), DriveKind::Fixed}});
        gfnfSetOption(QStringLiteral("装置用データ作成先"), folder);
        unit.state().setSchedule(unitScheduleFile("SCHL", 1, 0));
    }
    void TearDown() override
    {
        PromptSeam::clear();
        frmNetSendReceive::unload();
        frmDlgProgress::unload();
        DriveTable::useSystemDrives();
        SessionFixture::TearDown();
    }

    frmNetSendReceive *open()
    {
        NetReceiveProject project;
        project.msFullFileName = [this] { return projectPath; };
        project.msbLoadFile = [this](const QString &path) {
            loaded << path;
            return true;
        };
        form = frmNetSendReceive::openFromMenu(project);
        EXPECT_TRUE(testWaitFor([&] { return form && form->cmdSend->isEnabled(); }, 5000));
        return form;
    }

    // "SCHEDULE.DAT" of a complete project, as the device-data screen writes it.
    QByteArray writeSchedule()
    {
        {
            Database project(programFile(QStringLiteral("QVR-PC.dat")), Database::Mode::Create);
            createProjectTables(project);
            addCompleteProjectRows(project);
            project.execute(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1) VALUES ('開始年', 101, 26)"));
        }
        EXPECT_TRUE(gfnfMakeScheduleFile(folder, QStringLiteral("ｱｻ"), [](const DataCheckResult &) { return false; }));
        return readWholeFile(target("SCHEDULE.DAT"));
    }

    // "ONGENnnn.DAT" of chime 16-30 or message 101-199 from a mu-law WAV of `samples` bytes.
    QByteArray writeSound(int id, quint32 samples)
    {
        const bool chime = id < kMessageIdBase;
        SpreadGrid grid;
        grid.setMaxRows(chime ? 15 : 99);
        grid.setMaxCols(chime ? 9 : 8);
        const int nameCol = chime ? 5 : 4;
        const int row = chime ? id - 15 : id - kMessageIdBase;
        const QString name = QStringLiteral("s%1.wav").arg(id);
        writeProgramFile(QStringLiteral("wav/") + name, wave(muLaw, samples));
        grid.SetText(nameCol, row, name);
        grid.SetText(nameCol + 2, row, programFile(QStringLiteral("wav")));
        grid.SetText(nameCol + 3, row, QString::number(samples * 100 / 2205 / 100 * 100));   // ms, whole tenths of a second
        grid.SetText(nameCol + 4, row, QStringLiteral("1"));
        gsbMakeSoundFile(chime ? sgChime : sgMessage, grid, row, folder, QString());
        return readWholeFile(target(gfnsSoundFileName(id)));
    }

    QString target(const QString &name) const { return QDir(folder).filePath(name); }
    QString target(const char *name) const { return target(QString::fromLatin1(name)); }

    // A click on the mark column of a row.
    static void mark(SpreadGrid *grid, int row)
    {
        grid->setCurrentCell(row - 1, 0);
        emit grid->cellClicked(row - 1, 0);
    }

    // Presses "転送" (or another button) with the answers queued and waits until the screen is
    // usable again.
    void transfer(const QList<QVariant> &answers, QPushButton *button = nullptr)
    {
        for (const QVariant &answer : answers)
            PromptSeam::queueAnswer(answer);
        start = int(unit.recorder().frames().size());
        QTest::mouseClick(button ? button : form->cmdSend, Qt::LeftButton);
        EXPECT_TRUE(testWaitFor([&] { return form && form->cmdSend->isEnabled() && PromptSeam::pendingAnswers() == 0; },
                                    10000));
    }

    // The client's commands since the last transfer began, keep-alives left out and runs of
    // one chunk command folded into one.
    QList<int> sentSinceStart(bool fold = true) const
    {
        QList<int> commands;
        const QList<FakeUnitFrame> &frames = const_cast<FakeUnit &>(unit).recorder().frames();
        for (int i = start; i < frames.size(); ++i) {
            const FakeUnitFrame &f = frames.at(i);
            if (f.from != FakeUnitFrame::From::Client || f.command == LanCommand::cmdConnKeep)
                continue;
            const bool chunk = f.command == LanCommand::cmdScheduleSend || f.command == LanCommand::cmdSoundSend;
            if (!(fold && chunk && !commands.isEmpty() && commands.last() == f.command))
                commands << f.command;
        }
        return commands;
    }
    // The sound ids of the client's frames of one command since the transfer began.
    QList<int> idsSinceStart(quint8 command) const
    {
        QList<int> ids;
        const QList<FakeUnitFrame> &frames = const_cast<FakeUnit &>(unit).recorder().frames();
        for (int i = start; i < frames.size(); ++i)
            if (frames.at(i).from == FakeUnitFrame::From::Client && frames.at(i).command == command)
                ids << quint8(frames.at(i).bytes.at(21));
        return ids;
    }

    QString folder;
    QString projectPath;
    QStringList loaded;
    QPointer<frmNetSendReceive> form;
    int start = 0;
};
