// Entry point of the session core's tests: a QCoreApplication, no widgets at all, so that the
// session is shown to run on its own.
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
