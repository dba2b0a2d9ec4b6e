#pragma once
// Fixture for media paths: the drive table holds folders standing in for drives, created under
// a temporary "media" folder, each named by the last part of its folder.

#include "platform/DriveTable.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDir>
#include <QTemporaryDir>

class FakeMediaTest : public ProgramFolderTest {
protected:
    void TearDown() override
    {
        DriveTable::useSystemDrives();
        ProgramFolderTest::TearDown();
    }

    // The folder of a test drive (created), e.g. medium("E").
    QString medium(const QString &name)
    {
        QDir().mkpath(media.filePath(name));
        return media.filePath(name);
    }

    QTemporaryDir media;
};
