// Test entry point: a QApplication on the offscreen platform, so screens can be built and
// driven without a display, and the prompt seam in scripted mode for every test.
#include "tests/support/ProgramFolderTest.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
