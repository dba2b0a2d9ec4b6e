// The plan of a unit write over a hand-made build folder: which sounds go, whether the unit
// has room, what the plan tells when a built file has gone, and the progress steps.
#include "session/UnitWritePlan.h"

#include <QFile>
#include <QTemporaryDir>
#include <cctype>
#include <gtest/gtest.h>

namespace {

struct PlanCase {
    const char *what;
    qint64 scheduleBytes;        // size of "SCHEDULE.DAT"; 0: no schedule goes, -1: gone
    QList<int> chimes;           // assigned chime channels
    QList<int> messages;         // assigned message channels
    QList<int> gone;             // sound ids whose file is not in the folder
    qint64 soundBytes;           // payload of each sound file
    qint32 freeSpace;
    qint32 unitHolds16;          // what the unit holds for chime 16
    bool go;
    QList<int> told;
    qint16 steps;
    QByteArray list;             // entries 1..n of the sound list
};

class UnitWritePlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(UnitWritePlanTest, Plans)
{
    const PlanCase &c = GetParam();
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    const auto makeFile = [&](const QString &name, qint64 size) {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.resize(size);
    };
    if (c.scheduleBytes > 0)
        makeFile(QStringLiteral("SCHEDULE.DAT"), c.scheduleBytes);
    UnitWriteJob job;
    job.folder = folder;
    job.schedule = c.scheduleBytes != 0;
    job.chimes = c.chimes;
    job.messages = c.messages;
    job.chimeCount = int(c.chimes.size());
    job.messageCount = int(c.messages.size());
    job.freeSpace = c.freeSpace;
    job.unitLength[16] = c.unitHolds16;
    QList<int> ids(c.chimes);
    for (int channel : c.messages)
        ids << 100 + channel;
    for (int id : ids)
        if (!c.gone.contains(id))
            makeFile(QStringLiteral("ONGEN%1.DAT").arg(id, 3, 10, QLatin1Char('0')), 64 + c.soundBytes);

    const UnitWritePlan plan = gfnPlanUnitWrite(job);
    EXPECT_EQ(plan.go, c.go);
    EXPECT_EQ(plan.messages, c.told);
    if (c.go) {
        EXPECT_EQ(plan.steps, c.steps);
        EXPECT_EQ(plan.soundList, QByteArray(1, '\0') + c.list);
    }
}

// Sounds of 44,100 payload bytes: one step each, one more for each delete.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitWritePlanTest,
    ::testing::Values(
        PlanCase{"room equal to the need", 0, {16, 20}, {3}, {}, 44100, 3 * 44100, 0, true, {}, 6, "\x10\x14\x67"},
        PlanCase{"one byte short", 0, {16, 20}, {3}, {}, 44100, 3 * 44100 - 1, 0, false, {74}, 0, ""},
        PlanCase{"chime 16 replaces the unit's", 0, {16}, {}, {}, 176400 + 10, 10, 176400, true, {}, 3, "\x10"},
        PlanCase{"the schedule gone", -1, {}, {}, {}, 0, 0, 0, false, {133}, 0, ""},
        PlanCase{"a chime file gone", 0, {16}, {}, {16}, 44100, 1000000, 0, false, {122, 72}, 0, ""},
        PlanCase{"a message file gone", 0, {}, {3}, {103}, 44100, 1000000, 0, false, {122, 73}, 0, ""},
        PlanCase{"schedule of one chunk's size", 102400, {}, {}, {}, 0, 0, 0, true, {}, 2, ""},
        PlanCase{"schedule of two chunks", 204800, {}, {}, {}, 0, 0, 0, true, {}, 2, ""},
        PlanCase{"schedule of three chunks", 307200, {}, {}, {}, 0, 0, 0, true, {}, 4, ""},
        PlanCase{"an empty sound", 204800, {}, {1}, {}, 0, 0, 0, true, {}, 2 + 0 + 1, "\x65"}),
    [](const auto &info) {
        std::string name;
        for (const char *c = info.param.what; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// A name field of the unit's file information ends at its first zero byte, as every fixed
// text of the unit does; what stands behind it is not part of the name.
TEST(UnitFileInfoTest, ASoundNameEndsAtItsFirstZeroByte)
{
    QByteArray frame(10181, '\0');
    const auto put = [&](int offset, const QByteArray &bytes) { frame.replace(offset, bytes.size(), bytes); };
    put(86 + 24 * 15, QByteArray("CHIME 16\0OLD NAME", 17));   // sound id 16
    put(86 + 24 * 16, QByteArray(" BELL          ", 15));         // sound id 17
    put(6181 + 16 * 15, QByteArray("\x02", 1));
    put(6181 + 16 * 15 + 8, QByteArray("\x44\xAC\x00\x00", 4));   // 44,100 bytes
    put(6181 + 16 * 15 + 12, QByteArray("\xE8\x03\x00\x00", 4));  // 1,000 ms
    const UnitFileInfo info = gfnUnitFileInfo(frame);
    EXPECT_EQ(info.sounds[16].name, QStringLiteral("CHIME 16"));
    EXPECT_EQ(info.sounds[16].kind, 2);
    EXPECT_EQ(info.sounds[16].length, 44100);
    EXPECT_EQ(info.sounds[17].name, QStringLiteral("BELL"));
    EXPECT_EQ(info.sounds[17].ms, 0);
}

} // namespace
