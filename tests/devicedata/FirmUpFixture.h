#pragma once
// The firmware-write screen writing to test drives, a fixed "D" and a removable "E", with a
// firmware image of 4,096 bytes in the program folder.
#include "core/mdlDrive.h"
#include "devicedata/frmUtilFirmUp.h"
#include "platform/PromptSeam.h"
#include "tests/core/FakeMediaTest.h"
#include "tests/devicedata/FirmwareBytes.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

class FirmUpFixture : public FakeMediaTest {
protected:
    void SetUp() override
    {
        FakeMediaTest::SetUp();
        DriveTable::useFakeDrives({{medium("D"), DriveKind::Fixed}, {medium("E"), DriveKind::Removable}});
        image = firmwareImage(4096);
        imagePath = writeProgramFile(QStringLiteral("images/fw.bin"), image);
    }
    void TearDown() override
    {
        delete screen.data();
        FakeMediaTest::TearDown();
    }

    // Opens the screen from the menu, choosing `path` in its file dialog.
    frmUtilFirmUp *open(const QString &path)
    {
        PromptSeam::queueAnswer(path);
        screen = frmUtilFirmUp::openFromMenu();
        return screen;
    }
    void pickDrive(const QString &name) { screen->cboDrive->setCurrentIndex(screen->cboDrive->findData(medium(name), DriveRootRole)); }
    QString firmwareOn(const QString &drive) const { return media.filePath(drive + QStringLiteral("/QVR-X740/FIRMWARE.BIN")); }
    static bool drivePresent(const QString &root) { return DriveTable::find(root).has_value(); }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray image;
    QString imagePath;
    QPointer<frmUtilFirmUp> screen;
};
