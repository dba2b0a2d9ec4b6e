// Entry point of the tests that run a link session on its own: a QCoreApplication, no widgets
// at all, in the programs' Japanese locale, with the prompt seam in scripted mode.
#include "platform/PromptSeam.h"
#include "tests/support/TestLocale.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    setJapaneseTestLocale();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    PromptSeam::setScripted(true, [](const QString &what) { ADD_FAILURE() << what.toStdString(); });
    return RUN_ALL_TESTS();
}
