// Test entry point: the programs' application object on the offscreen platform, so screens can
// be built and driven without a display, with the programs' font rule, and the prompt seam in
// scripted mode for every test. With QVR_TEST_DISPLAY=x11 (scripts/real-display.sh sets it) the
// tests run on the X server of DISPLAY instead, a real desktop with its window manager.
#include "tests/support/ClerkReach.h"
#include "tests/support/ForkedRuns.h"
#include "tests/support/ProgramFolderTest.h"
#include "tests/support/TestLocale.h"

#include "core/GuardedApplication.h"
#include "platform/PromptSeam.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    // Before anything starts a thread: a fault run forked from here begins as a fresh start.
    const bool forkedRun = serveForkedRunsIfAsked();
    qputenv("QT_QPA_PLATFORM", qgetenv("QVR_TEST_DISPLAY") == "x11" ? "xcb" : "offscreen");
    setJapaneseTestLocale();
    GuardedApplication app(argc, argv);
    ClerkReach::recordIfAsked();
    ::testing::InitGoogleTest(&argc, argv);
    // Also tests without the program-folder fixture never wait on a real dialog.
    PromptSeam::setScripted(true, [](const QString &what) { ADD_FAILURE() << what.toStdString(); });
    const int result = RUN_ALL_TESTS();
    // A fault run has written its log by now, and its fixture has removed its folders: the
    // application's and the libraries' teardown is left to the process's end.
    if (forkedRun) {
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}
