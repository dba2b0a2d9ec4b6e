#pragma once
// The device-data screen in its unit-write mode against the fake unit: a complete project with
// the chimes named, three WAV files in the sound folder, and a unit holding this project's
// schedule and sound 16.
#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/frmDlgProgress.h"
#include "devicedata/frmFileMake.h"
#include "devicedata/frmShowError.h"
#include "platform/Database.h"
#include "session/FileMakeUnitLink.h"
#include "session/mdlNetReceive.h"
#include "tests/devicedata/CompleteProject.h"
#include "tests/devicedata/WaveBytes.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/TestWait.h"
#include "tests/support/UnitScheduleFile.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

class FileMakeUnitFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        gState().giStartYear = 2026;
        gState().glMaxRecordTime = 600000;
        tempRoot = useOwnTempFolder();
        createFileMakeProject(programFile(QStringLiteral("QVR-PC.dat")));
        wavFolder = programFile(QStringLiteral("wav"));
        QDir().mkpath(wavFolder);
        writeSparseWave(wavFolder + QStringLiteral("/CHM_16.wav"), muLaw, 22050);       // 1 s, standard
        writeSparseWave(wavFolder + QStringLiteral("/CHM_20.wav"), pcm22, 44100);       // 1 s, high quality 1
        writeSparseWave(wavFolder + QStringLiteral("/MSG_03.wav"), muLaw, 22050 * 2);   // 2 s
        gState().gsSoundFolder = wavFolder;

        // The unit's schedule carries this project, as a written one does.
        unit.state().setSchedule(scheduleFile().left(65536) + readWholeFile(programFile(QStringLiteral("QVR-PC.dat"))));
        unit.state().setSound(16, unitSoundFile(176400, 2000, 0x04));
        unit.state().setSoundName(16, QStringLiteral("ＯＰＥＮ"));
        unit.state().setSoundCapacity(1000000 + 176400);
    }
    void TearDown() override
    {
        if (form) {
            PromptSeam::clear();
            form->close();
            QTRY_VERIFY_WITH_TIMEOUT(form.isNull() || !form->isVisible(), 5000);
            delete form.data();
        }
        frmDlgProgress::unload();
        SessionFixture::TearDown();
    }
    void open()
    {
        form = frmFileMake::openFromMenu(FileMakeProject{QStringLiteral("新規"), QString(), QString(), {}, {}}, mkUnit,
                                         &FileMakeUnitLink::create);
        ASSERT_TRUE(testWaitFor([&] { return form && form->isEnabled(); }, 5000));
    }
    FileMakeUnitLink &link() { return *static_cast<FileMakeUnitLink *>(form->unitPart()); }
    // Assigns the folder's channel-named WAV files to their channels (answering the bulk question).
    void assignAll(int grid)
    {
        if (!form->chkMakeSound->isChecked())
            form->chkMakeSound->click();
        form->tabSource->setCurrentIndex(grid);
        PromptSeam::queueAnswer(mbrYes);
        QTest::mouseClick(form->cmdSoundAll, Qt::LeftButton);
    }
    // Presses 書込 and says Yes to 156; the answers after it are queued for what follows.
    void pressWrite(const QList<QVariant> &answersAfter)
    {
        PromptSeam::queueAnswer(mbrYes);
        // This project has no weekly schedule: the advisory list is passed with Enter.
        if (form->chkSchedule->isChecked())
            PromptSeam::queueInteraction([](QWidget *window) {
                auto *list = qobject_cast<frmShowError *>(window);
                ASSERT_NE(list, nullptr);
                QTest::keyClick(list, Qt::Key_Return);
            });
        for (const QVariant &answer : answersAfter)
            PromptSeam::queueAnswer(answer);
        QTest::mouseClick(form->cmdStart, Qt::LeftButton);
    }
    // Presses 書込, says Yes to 156 and waits until the screen is given back.
    void write(const QList<QVariant> &answersAfter = {QVariant(mbrOk)})
    {
        pressWrite(answersAfter);
        EXPECT_TRUE(testWaitFor([&] { return form && form->isEnabled() && PromptSeam::pendingAnswers() == 0; }, 10000));
    }
    // A project large enough for a schedule of three chunks.
    void padProject()
    {
        Database project(programFile(QStringLiteral("QVR-PC.dat")));
        project.execute(QStringLiteral("CREATE TABLE tblPad (fldBytes BLOB)"));
        project.execute(QStringLiteral("INSERT INTO tblPad VALUES (zeroblob(200000))"));
    }
    int clientFrames(quint8 command) { return unit.recorder().count(FakeUnitFrame::From::Client, command); }
    // The chunk numbers of the client's frames of a chunked command, in order.
    QList<int> chunksSent(quint8 command)
    {
        QList<int> chunks;
        for (const FakeUnitFrame &f : unit.recorder().framesOf(FakeUnitFrame::From::Client, command))
            chunks << (quint8(f.bytes.at(21)) | quint8(f.bytes.at(22)) << 8);
        return chunks;
    }
    QList<int> commandsAfterStart() const
    {
        QList<int> commands;
        bool started = false;
        for (quint8 c : clientCommands()) {
            started = started || c == LanCommand::cmdScheduleSendRq || c == LanCommand::cmdSoundDelete;
            if (started && c != LanCommand::cmdConnKeep)
                commands << c;
        }
        return commands;
    }
    bool buildFoldersLeft() const { return !QDir(tempRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty(); }

    QPointer<frmFileMake> form;
    QString tempRoot;
    QString wavFolder;
};
