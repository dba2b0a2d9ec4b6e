#pragma once
// A prepared program folder in which the real start routine runs: the shipped databases, a
// roomy drive, a Japanese system, and helpers to damage what a test needs damaged.

#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "core/StartEnvironment.h"
#include "tests/support/ProgramFolderTest.h"

class QAbstractButton;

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
    // The message boxes shown so far (the program's own and the standard one), in order,
    // without the dialogs that asked them.
    static std::vector<PromptSeam::Prompt> boxesShown();
    // Unloads the program between two starts, leaving the program folder it used as a normal
    // end of the run does, so the next start has nothing to restore.
    void endRun() const;
    // Clicks a check box or option button on its indicator, where a click always lands.
    static void tick(QAbstractButton *box);

protected:
    void TearDown() override;
};
