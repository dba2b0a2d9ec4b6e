// The schedule name the unit can show, and the making of "SCHEDULE.DAT" after the data check.
#include "core/ProgramState.h"
#include "devicedata/mdlFileMake.h"

#include "tests/devicedata/CompleteProject.h"
#include "tests/schedule/ProjectFixture.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Spaces are trimmed and wide characters narrowed before the name is judged, so ＡＢＣ１２－ passes as
// ABC12-. An empty name is accepted and comes back empty; std::nullopt is what tells a refusal.
TEST(ScheduleNameTest, TrimsNarrowsAndRefusesWhatTheUnitCannotShow)
{
    struct Case {
        QString typed;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {QStringLiteral("  ABC 1  "), QStringLiteral("ABC 1")},
        {QStringLiteral("ＡＢＣ１２－"), QStringLiteral("ABC12-")},
        {QStringLiteral("カナ"), QStringLiteral("ｶﾅ")},
        {QStringLiteral("ｱｲｳ~"), QStringLiteral("ｱｲｳ~")},
        {QString(), QString()},
        {QStringLiteral("朝の日課"), std::nullopt},
        {QStringLiteral("ab\tc"), std::nullopt},
        {QStringLiteral("A😀"), std::nullopt},   // no such character in the unit's code page
        {QStringLiteral("é"), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gfnCheckScheduleName(c.typed), c.expected) << c.typed.toStdString();
}

quint32 le32(const QByteArray &b, int at)
{
    // Each byte goes through quint8 first, since a signed char of 0x80 or more would spread its
    // sign over the upper bits. Bytes C0 FF 00 00 give 0xFFC0, which is 65472.
    return quint8(b[at]) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
        | quint32(quint8(b[at + 3])) << 24;
}

class MakeScheduleFileTest : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        gState().giStartYear = 2026;
        target = programFile(QStringLiteral("stick/QVR-X740/"));
        QDir().mkpath(target);
        addCompleteProjectRows(project);
    }
    bool listShown = false;
    // The returned prompt notes that it was called and gives goBack as its answer; true means that
    // the user goes back and no file is made.
    WarningListPrompt answer(bool goBack)
    {
        return [this, goBack](const DataCheckResult &) {
            listShown = true;
            return goBack;
        };
    }
    QString target;
};

TEST_F(MakeScheduleFileTest, TheFileIsTheStampedImageFollowedByTheProject)
{
    // The prompt would refuse if it were asked, so success also proves that a complete project
    // never brings up the list.
    ASSERT_TRUE(gfnfMakeScheduleFile(target, QStringLiteral("ｱｻ"), answer(true)));
    EXPECT_FALSE(listShown);
    const QByteArray database = readWholeFile(programFile(QStringLiteral("QVR-PC.dat")));
    const QByteArray file = readWholeFile(target + QStringLiteral("SCHEDULE.DAT"));
    ASSERT_EQ(file.size(), 65536 + database.size());
    EXPECT_EQ(file.left(8), QByteArray("QVR-X740"));
    // The stamped length leaves out the 64-byte header: 65536 - 64 = 65472. The checksum covers
    // those same bytes and not the database behind them.
    EXPECT_EQ(le32(file, 16), 65472u);
    EXPECT_EQ(le32(file, 60), quint32(file.size()));
    quint32 sum = 0;
    for (int i = 64; i < 65536; ++i)
        sum += quint8(file[i]);
    EXPECT_EQ(le32(file, 20), sum & 0xFFFF);
    EXPECT_EQ(file.mid(65536), database);
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Temp.dat"))));
}

TEST_F(MakeScheduleFileTest, TheWarningListDecides)
{
    project.execute(QStringLiteral("DELETE FROM tblHoliday")); // an advisory that asks for the list
    EXPECT_FALSE(gfnfMakeScheduleFile(target, QString(), answer(true)));
    EXPECT_TRUE(listShown);
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("SCHEDULE.DAT")));
    EXPECT_FALSE(QFile::exists(programFile(QStringLiteral("Temp.dat"))));

    // Reset, because the first call has already set it and the check after the second call would
    // otherwise prove nothing.
    listShown = false;
    EXPECT_TRUE(gfnfMakeScheduleFile(target, QString(), answer(false)));
    EXPECT_TRUE(listShown);
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("SCHEDULE.DAT")));
}

} // namespace
