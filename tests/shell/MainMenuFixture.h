#pragma once
// The real program started in a prepared folder with its main menu, and the ways the clerk uses
// the menu.

#include "devicedata/frmFileMake.h"
#include "platform/Database.h"
#include "platform/DriveTable.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "shell/StartRoutine.h"
#include "shell/frmMainMenu.h"
#include "tests/shell/StartUpFixture.h"
#include "tests/support/TestWait.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class MainMenuFixture : public StartUpFixture {
public:
    void SetUp() override
    {
        StartUpFixture::SetUp();
        savedFolder = QDir::currentPath();
    }
    void TearDown() override
    {
        DriveTable::useSystemDrives();
        QDir::setCurrent(savedFolder);
        StartUpFixture::TearDown();
    }

    frmMainMenu *start(const QString &commandLine = QStringLiteral("/school"))
    {
        if (!gfnfStartProgram(environment(commandLine)))
            return nullptr;
        menu = frmMainMenu::loaded();
        return menu;
    }
    template <class Widget = QWidget>
    Widget *control(const QString &name) const
    {
        auto *found = menu->findChild<Widget *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QPushButton *button(int index) const { return control<QPushButton>(QStringLiteral("cmdMenu_%1").arg(index)); }
    bool menuShowing() const { return menu->isVisible() && menu->window()->isEnabled() && menu->isEnabled(); }
    int freePages() const
    {
        Database db(programFile(QStringLiteral("Master.dat")), Database::Mode::ReadOnly);
        return db.scalar(QStringLiteral("PRAGMA freelist_count")).toInt();
    }
    void setOption(const QString &item, const QString &value) const
    {
        alter(QStringLiteral("Master.dat"), QStringLiteral("UPDATE tblOption SET fldOptionValue = ? WHERE fldOptionItem = ?"),
              {value, item});
    }

    // The one drive mounted: a fixed one in the program folder.
    QString fakeDrive() const
    {
        const QString drive = programFile(QStringLiteral("media/D"));
        QDir().mkpath(drive);
        DriveTable::useFakeDrives({{drive, DriveKind::Fixed}});
        return drive;
    }
    // Makes the device data into `folder` from the menu, with the name box as the screen offers
    // it, answering はい when an old schedule file there is to go. Gives back the name offered.
    QString makeInto(const QString &folder, bool replacingOld = false)
    {
        QTest::mouseClick(button(5), Qt::LeftButton);
        QPointer<frmFileMake> screen = frmFileMake::loaded();
        const QString offered = screen->txtScheduleName->text();
        QDir().mkpath(folder);
        PromptSeam::queueAnswer(folder);
        if (replacingOld)
            PromptSeam::queueAnswer(mbrYes);
        // A new project has no weekly schedule: the advisory list is passed with Enter.
        PromptSeam::queueInteraction([](QWidget *list) { QTest::keyClick(list, Qt::Key_Return); });
        PromptSeam::queueAnswer(mbrOk); // made
        QTest::mouseClick(screen->cmdStart, Qt::LeftButton);
        EXPECT_TRUE(testWaitFor([&] { return screen.isNull() && menuShowing(); }, 5000));
        return offered;
    }

    frmMainMenu *menu = nullptr;
    QString savedFolder;
};
