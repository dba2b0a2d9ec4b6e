/*
 * Gives each test a device-data screen over fake drives and a fresh project file. A test first
 * changes the project or lays an old file, then opens the screen, picks a drive, and reads back
 * the prompts shown. The screen can be gone before the test ends, so it is held by a guarded
 * pointer that turns null.
 */
#pragma once
// The device-data screen in drive mode, writing to test drives: a removable "E" and a fixed "D",
// with a complete project whose chimes are named.
#include "core/ProgramState.h"
#include "core/ProjectSchema.h"
#include "core/frmDlgProgress.h"
#include "core/mdlDrive.h"
#include "devicedata/frmFileMake.h"
#include "platform/Database.h"
#include "platform/PromptSeam.h"
#include "tests/core/FakeMediaTest.h"
#include "tests/devicedata/CompleteProject.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

class FileMakeFixture : public FakeMediaTest {
protected:
    void SetUp() override
    {
        FakeMediaTest::SetUp();
        gState().giStartYear = 2026;
        DriveTable::useFakeDrives({{medium("D"), DriveKind::Fixed}, {medium("E"), DriveKind::Removable}});
        createFileMakeProject(programFile(QStringLiteral("QVR-PC.dat")));
    }
    void TearDown() override
    {
        // Deleting null does nothing, so this also serves a test whose screen has already gone.
        delete screen.data();
        frmDlgProgress::unload();
        FakeMediaTest::TearDown();
    }
    frmFileMake *open(const QString &menuScheduleName = {})
    {
        // The callback captures this fixture, so the screen must not outlive it; TearDown sees to
        // that.
        FileMakeProject project{QStringLiteral("新規"), QString(), menuScheduleName,
                                [this](const QString &name) { namedOnMenu = name; }, {}};
        screen = frmFileMake::openFromMenu(project);
        return screen;
    }
    // The entry is matched by its drive root, not its label; a drive missing from the list gives
    // index -1, which leaves nothing chosen.
    void pickDrive(const QString &name) { screen->cboDrive->setCurrentIndex(screen->cboDrive->findData(medium(name), DriveRootRole)); }
    QString unitFolder(const QString &drive) { return medium(drive) + QStringLiteral("/QVR-X740/"); }
    // A "SCHEDULE.DAT" an earlier make left on drive E, holding `bytes`; its path.
    QString oldScheduleFile(const QByteArray &bytes)
    {
        const QString path = unitFolder(QStringLiteral("E")) + QStringLiteral("SCHEDULE.DAT");
        QDir().mkpath(unitFolder(QStringLiteral("E")));
        // Closed on leaving the function, so the bytes are written out before a caller uses the
        // path.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }
    // The text is read as Latin-1, so Japanese literals cannot be passed here.
    void execute(const char *statement)
    {
        Database project(programFile(QStringLiteral("QVR-PC.dat")));
        project.execute(QLatin1String(statement));
    }
    static QList<int> shownNumbers()
    {
        QList<int> numbers;
        for (const PromptSeam::Prompt &prompt : PromptSeam::shown())
            numbers << prompt.number;
        return numbers;
    }
    bool unlocked() const { return screen->isEnabled() && screen->cmdStart->isEnabled() && screen->txtScheduleName->isEnabled(); }

    QPointer<frmFileMake> screen;
    // The starting value tells a name never reported from an empty one.
    QString namedOnMenu = QStringLiteral("(untouched)");
};
