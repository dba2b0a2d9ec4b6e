// Assigning WAV files to sound-grid rows, one by one and by channel name, and the list of a
// folder's acceptable WAV files.
#include "devicedata/mdlSoundAssign.h"
#include "devicedata/mdlSoundFile.h"
#include "platform/SpreadGrid.h"

#include "tests/devicedata/WaveBytes.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// At 44,100 bytes a second, 12.345 s comes to 544,414.5 bytes. The count lies just above that and
// is even, so it holds whole 16-bit samples and still measures 12345 ms when rounded down.
constexpr std::uint32_t k12345msPcm22 = 544420; // 12,345 ms of 16-bit 22.05 kHz

class SoundAssignTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The path keeps its trailing slash because file names are appended to it directly.
        folder = programFile(QStringLiteral("wav/"));
        QDir().mkpath(folder);
        chimes.setMaxCols(11);
        // One row for each chime channel from 16 to 30, so row 1 is channel 16; message rows carry
        // their own channel number, 1 to 99.
        chimes.setMaxRows(15);
        messages.setMaxCols(10);
        messages.setMaxRows(99);
    }
    void wav(const QString &name, const WaveFormat &format, std::uint32_t bytes)
    {
        writeSparseWave(folder + name, format, bytes);
    }
    // Reads the five neighbouring cells of an assignment: file name, time text, folder,
    // milliseconds and kind. They start at column 5 in the chime grid and column 4 in the message
    // grid.
    static QStringList row(const SpreadGrid &grid, int first, int r)
    {
        QStringList cells;
        for (int col = first; col < first + 5; ++col)
            cells << grid.GetText(col, r);
        return cells;
    }
    QString folder;
    SpreadGrid chimes;
    SpreadGrid messages;
};

// Each refused file fails for one reason: two channels, 0.9 s of sound, mu-law at 44.1 kHz, or the
// wrong extension. The upper-case extension is accepted, and b.wav is written first so that the
// order of the result shows the sorting.
TEST_F(SoundAssignTest, TheListHoldsOnlyAcceptableWavFilesByName)
{
    wav(QStringLiteral("b.wav"), pcm22, k12345msPcm22);
    wav(QStringLiteral("A.WAV"), pcm44, 88200 * 2);
    wav(QStringLiteral("stereo.wav"), {1, 2, 22050, 16}, 88200 * 2);
    wav(QStringLiteral("short.wav"), muLaw, 22050 * 9 / 10);
    wav(QStringLiteral("u-law44.wav"), {7, 1, 44100, 8}, 88200);
    wav(QStringLiteral("notes.txt"), muLaw, 22050 * 2);
    const std::vector<WaveListEntry> list = gfnListWaveFiles(folder);
    // Stops the test here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, QStringLiteral("A.WAV"));
    EXPECT_EQ(list[0].kind, 4);
    EXPECT_EQ(list[0].ms, 2000);
    EXPECT_EQ(list[1].name, QStringLiteral("b.wav"));
    EXPECT_EQ(list[1].ms, 12345);   // measured, not floored
    EXPECT_EQ(list[1].kind, 2);
}

// The grid stores the length floored to 100 ms, so 12345 becomes 12300, while the list keeps the
// measured value.
TEST_F(SoundAssignTest, AssigningWritesTheRowAndReleasingEmptiesIt)
{
    wav(QStringLiteral("b.wav"), pcm22, k12345msPcm22);
    gsbAssignSoundRow(messages, sgMessage, 7, folder, QStringLiteral("b.wav"));
    EXPECT_EQ(row(messages, 4, 7), (QStringList{QStringLiteral("b.wav"), QStringLiteral(" 0:12"), folder,
                                                 QStringLiteral("12300"), QStringLiteral("2")}));

    // A file gone since it was listed leaves the row unassigned.
    QFile::remove(folder + QStringLiteral("b.wav"));
    gsbAssignSoundRow(chimes, sgChime, 1, folder, QStringLiteral("b.wav"));
    // The folder is still written for the missing file; the empty name and the zero length and
    // kind mark the row as unassigned.
    EXPECT_EQ(row(chimes, 5, 1), (QStringList{QString(), QStringLiteral(" 0:00"), folder, QStringLiteral("0"),
                                               QStringLiteral("0")}));

    gsbReleaseSoundRow(messages, sgMessage, 7);
    EXPECT_EQ(row(messages, 4, 7), QStringList(5, QString()));
}

// CHM_05 lies outside the chime grid's channels, and MSG_1 is not found because channel names
// carry two digits, so each grid gains one row.
TEST_F(SoundAssignTest, BulkAssignmentLooksForTheChannelNamesOfTheGridOnly)
{
    wav(QStringLiteral("CHM_16.wav"), muLaw, 22050 * 3);
    wav(QStringLiteral("CHM_05.wav"), muLaw, 22050 * 3);
    wav(QStringLiteral("CHM_30.wav"), {1, 2, 22050, 16}, 88200);   // not acceptable
    wav(QStringLiteral("MSG_99.wav"), pcm22, 44100 * 2);
    wav(QStringLiteral("MSG_1.wav"), pcm22, 44100 * 2);
    // Row 15 belongs to CHM_30, whose stereo file is refused, so this name shows that a failed
    // match leaves an existing assignment alone.
    chimes.SetText(SoundGridCol::ChimeFileName, 15, QStringLiteral("kept.wav"));

    EXPECT_EQ(gfniAssignByChannelNames(chimes, sgChime, folder), 1);
    EXPECT_EQ(chimes.GetText(SoundGridCol::ChimeFileName, 1), QStringLiteral("CHM_16.wav"));
    EXPECT_EQ(chimes.GetText(SoundGridCol::ChimeFileName, 15), QStringLiteral("kept.wav"));
    EXPECT_EQ(gfniAssignByChannelNames(messages, sgMessage, folder), 1);
    EXPECT_EQ(messages.GetText(SoundGridCol::MessageFileName, 99), QStringLiteral("MSG_99.wav"));
    EXPECT_EQ(messages.GetText(SoundGridCol::MessageDuration, 99), QStringLiteral("2000"));
    EXPECT_EQ(gfnsChannelWaveName(sgMessage, 1), QStringLiteral("MSG_01.wav"));
}

} // namespace
