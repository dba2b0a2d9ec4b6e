// The edition and debug-mode choices of the start, and the start dialogs driven by clicks.
#include "core/ProgramState.h"
#include "shell/StartRoutine.h"
#include "shell/frmMain.h"
#include "tests/editors/ProjectOpenFaults.h"
#include "tests/shell/StartUpFixture.h"
#include "tests/support/StorageFault.h"

#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace {

using EditionTest = StartUpFixture;

// Clicks one of the edition dialog's buttons.
void answerEdition(int button)
{
    PromptSeam::queueInteraction([button](QWidget *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdMode_%1").arg(button)), Qt::LeftButton);
    });
}

TEST_F(EditionTest, SwitchThenStoredChoiceThenTheQuestion)
{
    const QString item = QStringLiteral("学校モード");
    const struct {
        const char *commandLine;
        std::optional<QString> stored; // nullopt: the item is missing; a null QString: Null
        int click;                     // -1: no question expected
        bool school;
        QString storedAfter;
    } cases[] = {
        {"/school /general", QStringLiteral("2"), -1, true, QStringLiteral("2")},
        {"x/generalx", QStringLiteral("1"), -1, false, QStringLiteral("1")},
        {"", QStringLiteral("1"), -1, true, QStringLiteral("1")},
        {"", QStringLiteral("2"), -1, false, QStringLiteral("2")},
        {"", QStringLiteral("1.4"), -1, true, QStringLiteral("1.4")},
        {"/School", QStringLiteral("0"), 0, true, QStringLiteral("1")},
        {"", QStringLiteral("0"), 1, false, QStringLiteral("2")},
        {"", QStringLiteral("abc"), 0, true, QStringLiteral("1")},
        {"", QString(), 1, false, QStringLiteral("2")},
        {"", std::nullopt, 0, true, QStringLiteral("1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.commandLine) + " / " + (c.stored ? c.stored->toStdString() : "missing"));
        if (c.stored)
            alter(QStringLiteral("Master.dat"), QStringLiteral("UPDATE tblOption SET fldOptionValue = ? WHERE fldOptionItem = ?"),
                  {c.stored->isNull() ? QVariant() : QVariant(*c.stored), item});
        else
            alter(QStringLiteral("Master.dat"), QStringLiteral("DELETE FROM tblOption WHERE fldOptionItem = ?"), {item});
        PromptSeam::clear();
        if (c.click >= 0)
            answerEdition(c.click);
        gState().gfSchoolMode = !c.school;

        ASSERT_TRUE(gfnfStartProgram(environment(QLatin1String(c.commandLine))));
        EXPECT_EQ(gState().gfSchoolMode, c.school);
        EXPECT_EQ(PromptSeam::shown().size(), c.click >= 0 ? 1u : 0u);
        EXPECT_EQ(option(item), c.storedAfter);
        endRun();
    }
}

// A master database the storage keeps back (another program's lock, a failing disk, a file that
// is no database, a full disk) is told once by its cause and the file: met as the start reads
// the edition, the start ends there; met as it stores the clerk's answer, the run goes on with
// the answer and the next start asks again.
TEST_F(EditionTest, AMasterDatabaseTheStorageKeepsBackIsToldOnceByItsCause)
{
    const QString master = programFile(QStringLiteral("Master.dat"));
    std::vector<std::pair<bool, ProjectOpenFault>> cases; // at the store; the fault
    for (const ProjectOpenFault &fault : projectOpenFaults()) {
        cases.push_back({false, fault});
        cases.push_back({true, fault});
    }
    cases.push_back({true, {SQLITE_FULL, gfnFileSystemError(ENOSPC).description}});
    for (const auto &[atStore, fault] : cases) {
        SCOPED_TRACE(std::to_string(fault.code) + (atStore ? " at the store" : " at the read"));
        PromptSeam::clear();
        gState().gfSchoolMode = false;
        const DbAccess access = fault.code == SQLITE_FULL ? DbAccess::Write : DbAccess::Open;
        if (atStore) {
            PromptSeam::queueInteraction([&](QWidget *dialog) {
                setDatabaseFault(storageFault(master, access, {}, false, fault.code));
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdMode_0")), Qt::LeftButton);
            });
        } else {
            // The first opening of the master database once the main window shows: the edition's.
            const DatabaseFault once = storageFault(master, access, {}, false, fault.code);
            setDatabaseFault([once](const QString &file, const QString &sql, DbAccess at) {
                const QMainWindow *main = frmMain::loaded();
                return main && main->isVisible() ? once(file, sql, at) : 0;
            });
        }
        PromptSeam::queueAnswer(mbrOk);
        const bool started = gfnfStartProgram(environment(QString()));
        setDatabaseFault({});

        EXPECT_EQ(started, atStore);
        const std::vector<PromptSeam::Prompt> boxes = boxesShown();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes.back().text, fault.cause + QStringLiteral(": ") + master);
        EXPECT_EQ(gState().gfSchoolMode, atStore);
        EXPECT_EQ(option(QStringLiteral("学校モード")), QStringLiteral("0"));
        endRun();
    }
}

TEST_F(EditionTest, ADeveloperInDebugModeIsAskedAgainNextTime)
{
    writeProgramFile(QStringLiteral("QVR-PC.log"), "");
    writeProgramFile(QStringLiteral("frmMain.frm"), "");
    PromptSeam::queueAnswer(mbrNo); // stay in debug mode
    answerEdition(0);

    ASSERT_TRUE(gfnfStartProgram(environment(QString())));
    EXPECT_TRUE(gState().gfSchoolMode);
    EXPECT_EQ(option(QStringLiteral("学校モード")), QStringLiteral("0"));
}

struct DebugCase {
    const char *name;
    qint64 logBytes;
    bool marker;
    int answer;
    bool debugAfter;
    bool logKept;
};

// Test listings and failure messages name a case instead of dumping its bytes.
void PrintTo(const DebugCase &c, std::ostream *out) { *out << c.name; }

class DebugModeTest : public StartUpFixture, public ::testing::WithParamInterface<DebugCase> {};

TEST_P(DebugModeTest, TheLogSwitchesItOnAndTheOperatorMayLeaveIt)
{
    const DebugCase &c = GetParam();
    const QString log = writeProgramFile(QStringLiteral("QVR-PC.log"), QByteArray(c.logBytes, 'l'));
    if (c.marker)
        writeProgramFile(QStringLiteral("frmMain.frm"), "");
    PromptSeam::queueAnswer(c.answer);

    ASSERT_TRUE(gfnfStartProgram(environment()));
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].number, 102);
    EXPECT_EQ(gState().gfDebugMode, c.debugAfter);
    // The log starts afresh when it had grown too large, whatever the answer; a kept log of a
    // run still in debug mode has this start's line in it.
    EXPECT_EQ(QFile::exists(log), c.logKept);
    if (c.logKept) {
        EXPECT_EQ(readWholeFile(log).startsWith(QByteArray(c.logBytes, 'l')), c.logBytes <= 1048576);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Start, DebugModeTest,
    ::testing::Values(DebugCase{"StayIn", 10, false, mbrNo, true, true},
                      DebugCase{"Leave", 10, false, mbrYes, false, false},
                      DebugCase{"LeaveKeepsTheLogForADeveloper", 10, true, mbrYes, false, true},
                      DebugCase{"AnOversizedLogIsDroppedFirst", 2 * 1048576, false, mbrNo, true, true},
                      DebugCase{"AnOversizedLogIsGoneEvenForADeveloper", 2 * 1048576, true, mbrYes, false, false}),
    [](const ::testing::TestParamInfo<DebugCase> &info) { return std::string(info.param.name); });

} // namespace
