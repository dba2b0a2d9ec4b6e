#pragma once
// A prepared program folder in which the real start routine runs: the shipped databases, a
// roomy drive, a Japanese system, and helpers to damage what a test needs damaged.

#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "shell/StartEnvironment.h"
#include "tests/support/ProgramFolderTest.h"

class StartUpFixture : public ProgramFolderTest {
public:
    using ProgramFolderTest::programFile;
    using ProgramFolderTest::writeProgramFile;

    StartEnvironment environment(const QString &commandLine = QStringLiteral("/school")) const;
    // Runs one statement on a shipped database of the program folder.
    void alter(const QString &file, const QString &sql, const QVariantList &params = {}) const;
    QString option(const QString &item) const;
    // The texts of every prompt shown so far, in order.
    static QStringList shownTexts();

protected:
    void TearDown() override;
};
