// The two-way transfer screen, opened from the main menu against the fake unit, receiving the
// unit's schedule file into a folder: into the file of the project open in the program, the
// received file becomes the project; into any other file, the operator is asked first.

#include "core/ProgramState.h"
#include "core/mdlOption.h"
#include "platform/Database.h"
#include "session/frmNetSendReceive.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/LiveUnitFixture.h"
#include "tests/support/TestWait.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class SendReceiveProjectTest : public LiveUnitFixture {
protected:
    void TearDown() override
    {
        PromptSeam::clear();
        if (form)
            form->close();
        LiveUnitFixture::TearDown();
    }
    // The unit's project names day pattern 7 as given.
    void addProjectRows(Database &db) override
    {
        db.execute(QStringLiteral("UPDATE tblDayPattern SET fldPatternName = ? WHERE fldPatternNo = 7"), {patternName});
    }
    void unitHolds(const QString &name)
    {
        patternName = name;
        prepareUnit();
    }
    // The name of day pattern 7 in the project the program has open.
    QString openPatternName()
    {
        Database project(programFile(QStringLiteral("QVR-PC.dat")));
        return project.scalar(QStringLiteral("SELECT fldPatternName FROM tblDayPattern WHERE fldPatternNo = 7")).toString();
    }
    ProjectFileService &files() { return frmMainMenu::loaded()->projectFiles(); }

    void openTransferScreen()
    {
        frmMainMenu::loaded()->mnuSendReceive->trigger();
        form = frmNetSendReceive::loaded();
        ASSERT_FALSE(form.isNull());
        ASSERT_TRUE(testWaitFor([&] { return form && form->cmdSend->isEnabled(); }, 15000));
    }
    // Receives the unit's schedule with the answers queued, and waits until the screen is free.
    void receiveSchedule(const QList<QVariant> &answers)
    {
        form->optSendReceive[1]->click();
        form->chkSchedule[1]->setChecked(true);
        for (const QVariant &answer : answers)
            PromptSeam::queueAnswer(answer);
        QTest::mouseClick(form->cmdSend, Qt::LeftButton);
        ASSERT_TRUE(testWaitFor([&] { return form && form->cmdSend->isEnabled() && PromptSeam::pendingAnswers() == 0; },
                                    15000));
    }

    static QList<int> messagesShown()
    {
        QList<int> numbers;
        for (const PromptSeam::Prompt &box : boxesShown())
            numbers << box.number;
        return numbers;
    }

    QString patternName;
    QPointer<frmNetSendReceive> form;
};

TEST_F(SendReceiveProjectTest, AScheduleReceivedIntoTheOpenProjectsFileBecomesTheProject)
{
    const QString folder = programFile(QStringLiteral("pc"));
    const QString other = programFile(QStringLiteral("other"));
    QDir().mkpath(folder);
    QDir().mkpath(other);
    const QString schedule = QDir(folder).filePath(QStringLiteral("SCHEDULE.DAT"));
    unitHolds(QStringLiteral("前の日課"));
    writeProgramFile(QStringLiteral("pc/SCHEDULE.DAT"), unit.state().schedule());
    startProgram();
    gfnfSetOption(QStringLiteral("装置用データ作成先"), folder);
    // The program has the folder's schedule file open, as File > Open opens it; the open
    // upgrades its settings, which leaves the project edited.
    PromptSeam::queueAnswer(schedule);
    PromptSeam::queueAnswer(mbrOk);   // 140
    frmMainMenu::loaded()->mnuFileOpen->trigger();
    ASSERT_EQ(files().msFullFileName, schedule);
    ASSERT_EQ(openPatternName(), QStringLiteral("前の日課"));
    ASSERT_TRUE(gState().gfEdited);

    unitHolds(QStringLiteral("新しい日課"));
    openTransferScreen();
    // 129: the file being edited is replaced; then the edits in hand may be saved elsewhere, or
    // dropped.
    receiveSchedule({mbrYes, mbrNo});
    ASSERT_EQ(readWholeFile(schedule), unit.state().schedule());
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("'SCHEDULE.DAT'\rは変更されています。\r保存しますか？"));
    // The project in hand is the one received, unedited, so nothing older can be saved over it.
    EXPECT_EQ(openPatternName(), QStringLiteral("新しい日課"));
    EXPECT_EQ(files().msFullFileName, schedule);
    EXPECT_FALSE(gState().gfEdited);
    EXPECT_FALSE(messagesShown().contains(130));

    // Into another folder the operator is asked; No leaves the open project, edits and all.
    {
        Database project(programFile(QStringLiteral("QVR-PC.dat")));
        project.execute(QStringLiteral("UPDATE tblDayPattern SET fldPatternName = '手直し' WHERE fldPatternNo = 7"));
        gState().gfEdited = true;
    }
    PromptSeam::queueAnswer(other);
    QTest::mouseClick(form->cmdLoadFolder, Qt::LeftButton);
    receiveSchedule({mbrYes, mbrNo});   // 76, 130
    EXPECT_EQ(messagesShown().last(), 130);
    EXPECT_EQ(readWholeFile(QDir(other).filePath(QStringLiteral("SCHEDULE.DAT"))), unit.state().schedule());
    EXPECT_EQ(openPatternName(), QStringLiteral("手直し"));
    EXPECT_TRUE(gState().gfEdited);
    EXPECT_EQ(files().msFullFileName, schedule);
}

} // namespace
