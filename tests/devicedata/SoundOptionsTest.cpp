/*
 * Tests the loading of two settings from the tblOption table of Master.dat into the program state:
 * the longest recording time, stored in minutes and held in milliseconds, and the sound folder.
 * Each test changes the stored rows, calls gsbLoadSoundOptions and checks the state, the messages
 * shown and sometimes the row afterwards. The time is read before the folder, so a missing time
 * row leaves both unset, while a bad time value only falls back to 60 minutes. Messages are
 * answered from a queue, so an answer must be queued before a load that will show one.
 */
#include "core/ProgramState.h"
#include "devicedata/SoundOptions.h"
#include "platform/Database.h"
#include "platform/DatabaseFault.h"
#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/support/CaughtReports.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDir>
#include <sqlite3.h>

namespace {

const QString maxRecord = QStringLiteral("最大録音時間");
const QString soundFolder = QStringLiteral("音源フォルダ");

class SoundOptionsTest : public ProgramFolderTest {
protected:
    // An UPDATE changes nothing when the row is missing, so a dropped item has to be inserted
    // again rather than set. The connection is local and closes before the code under test opens
    // the same file.
    void setOption(const QString &item, const QVariant &value)
    {
        Database db(programFile(QStringLiteral("Master.dat")));
        db.execute(QStringLiteral("UPDATE tblOption SET fldOptionValue = ? WHERE fldOptionItem = ?"), {value, item});
    }
    void dropOption(const QString &item)
    {
        Database db(programFile(QStringLiteral("Master.dat")));
        db.execute(QStringLiteral("DELETE FROM tblOption WHERE fldOptionItem = ?"), {item});
    }
    QVariant option(const QString &item)
    {
        Database db(programFile(QStringLiteral("Master.dat")), Database::Mode::ReadOnly);
        return db.scalar(QStringLiteral("SELECT fldOptionValue FROM tblOption WHERE fldOptionItem = ?"), {item});
    }
};

TEST_F(SoundOptionsTest, MinutesBecomeTheLimitAndAnExistingFolderIsKept)
{
    const QString folder = programFile(QStringLiteral("sounds"));
    QDir().mkpath(folder);
    // Minutes times 60,000 must fit a signed 32-bit integer: 35,791 gives 2,147,460,000, just
    // below the maximum of 2,147,483,647, and one minute more would overflow. Zero is a valid
    // limit, and blanks around the number are accepted.
    const struct {
        QString stored;
        std::int32_t limit;
    } cases[] = {{QStringLiteral("60"), 3600000}, {QStringLiteral("0"), 0}, {QStringLiteral(" 90 "), 5400000},
                 {QStringLiteral("35791"), 2147460000}};
    for (const auto &c : cases) {
        setOption(maxRecord, c.stored);
        setOption(soundFolder, folder);
        gsbLoadSoundOptions();
        EXPECT_EQ(gState().glMaxRecordTime, c.limit) << c.stored.toStdString();
        EXPECT_EQ(gState().gsSoundFolder, folder);
    }
    EXPECT_TRUE(PromptSeam::shown().empty());
}

TEST_F(SoundOptionsTest, AnEmptyFolderMeansTheProgramFolderAndAGoneOneIsForgotten)
{
    setOption(soundFolder, QString());
    gsbLoadSoundOptions();
    EXPECT_EQ(gState().gsSoundFolder, programFolder.path());
    // An empty setting is only interpreted, not rewritten, whereas the folder that is gone below
    // is replaced in the database as well.
    EXPECT_EQ(option(soundFolder).toString(), QString());

    setOption(soundFolder, programFile(QStringLiteral("removed")));
    gsbLoadSoundOptions();
    EXPECT_EQ(gState().gsSoundFolder, programFolder.path());
    EXPECT_EQ(option(soundFolder).toString(), programFolder.path());
}

TEST_F(SoundOptionsTest, AValueThatIsNoNumberOfMinutesIsToldAndTheShippedLimitStands)
{
    for (const QString &stored : {QStringLiteral("abc"), QString(), QStringLiteral("-5"), QStringLiteral("99999999")}) {
        setOption(maxRecord, stored);
        // Cleared first, so that the 3,600,000 expected below must come from this load and not
        // from the previous pass.
        gState().glMaxRecordTime = 0;
        PromptSeam::queueAnswer(mbrOk);
        gsbLoadSoundOptions();
        EXPECT_EQ(gState().glMaxRecordTime, 3600000) << stored.toStdString();
        // Has to stop the test here, because back() on an empty list is undefined.
        ASSERT_FALSE(PromptSeam::shown().empty());
        EXPECT_TRUE(PromptSeam::shown().back().text.contains(QStringLiteral("最大録音時間"))) << stored.toStdString();
        EXPECT_EQ(PromptSeam::shown().back().icon, mbiExclamation);
        EXPECT_EQ(gState().gsSoundFolder, programFolder.path());   // the folder is still read
    }
}

TEST_F(SoundOptionsTest, AMissingItemIsShownAndLeavesTheRestUnread)
{
    dropOption(maxRecord);
    PromptSeam::queueAnswer(mbrOk);
    gsbLoadSoundOptions();
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("\\Master.datの最大録音時間の項目がない"));
    EXPECT_EQ(gState().glMaxRecordTime, 0);   // every sound exceeds the limit
    EXPECT_EQ(gState().gsSoundFolder, QString());

    // The second half starts from a fresh state, so the limit and folder checked below cannot be
    // left over from the first load. The reset drops the program folder too, which is why it is
    // set again.
    resetProgramState();
    gState().gsAppPath = programFolder.path();
    {
        // The block closes this connection before the next one opens the file.
        Database db(programFile(QStringLiteral("Master.dat")));
        db.execute(QStringLiteral("INSERT INTO tblOption (fldOptionItem, fldOptionValue) VALUES (?, '30')"), {maxRecord});
    }
    dropOption(soundFolder);
    PromptSeam::queueAnswer(mbrOk);
    gsbLoadSoundOptions();
    EXPECT_EQ(PromptSeam::shown().back().text, QStringLiteral("\\Master.datの音源フォルダの項目がない"));
    // The limit was already stored when the missing folder row was met: 30 x 60,000 = 1,800,000.
    EXPECT_EQ(gState().glMaxRecordTime, 1800000);
    EXPECT_EQ(gState().gsSoundFolder, QString());
}

} // namespace

namespace {

// A master database a failing disk keeps closed: told by the cause and the file alone, no report
// of the program's own (a fatal one would end the process: the watcher stops it there), and the
// limit the program holds stays.
TEST_F(SoundOptionsTest, AMasterTheDiskKeepsClosedIsToldByItsCauseAndTheLimitStays)
{
    const QString master = programFile(QStringLiteral("Master.dat"));
    // No whole number of minutes gives 7 ms, so finding it afterwards proves that the load left
    // the limit untouched.
    gState().glMaxRecordTime = 7;
    setDatabaseFault([master](const QString &file, const QString &, DbAccess access) {
        return file == master && access == DbAccess::Open ? SQLITE_IOERR : 0;
    });
    const CaughtReports caught;
    PromptSeam::queueAnswer(mbrOk);
    // The macro catches an exception, so the line that lifts the fault is still reached. The fault
    // is lifted before the checks because a failing ASSERT leaves the test at once.
    EXPECT_NO_THROW(gsbLoadSoundOptions());
    setDatabaseFault({});
    EXPECT_EQ(caught.reports(), QStringList{});
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown().front().text, QStringLiteral("入力/出力エラーです: ") + master);
    EXPECT_EQ(gState().glMaxRecordTime, 7);
}

} // namespace
