/*
 * Tests the helpers that read sound assignments out of the chime and message grids: counting rows,
 * sizing files, totalling recording time, finding old files, keeping the place over a refill and
 * drawing a sound cell. The grids are the input: a duration in milliseconds sits in one column and
 * its kind in the next, and the counting helpers are told the duration column, 8 for chimes and 7
 * for messages. The kind is also the multiple of 22,050 bytes a second that a sound takes, so
 * expected sizes and times follow from duration times kind.
 */
#include "core/SoundIcon.h"
#include "devicedata/mdlSoundFile.h"
#include "devicedata/mdlSoundGrid.h"
#include "platform/SpreadGrid.h"
#include "tests/support/ProgramFolderTest.h"

#include <QDir>
#include <QImage>

namespace {

class SoundGridTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        chimes.setMaxRows(15);
        chimes.setMaxCols(9);
        messages.setMaxRows(99);
        messages.setMaxCols(8);
    }
    // The kind always goes into the column right after the duration, which is why the chime grid
    // needs 9 columns and the message grid 8.
    static void sound(SpreadGrid &grid, int durationCol, int row, const QString &duration, const QString &kind)
    {
        grid.SetText(durationCol, row, duration);
        grid.SetText(durationCol + 1, row, kind);
    }

    SpreadGrid chimes;
    SpreadGrid messages;
};

TEST_F(SoundGridTest, CountsAndSpaceCoverOnlyRowsWithASound)
{
    sound(messages, 7, 1, QStringLiteral("1500"), QStringLiteral("1"));   // 33,075 + 64 bytes: 9 clusters
    sound(messages, 7, 2, QStringLiteral("1000"), QStringLiteral("4"));   // 88,200 + 64: 22 clusters
    sound(messages, 7, 3, QStringLiteral("0"), QStringLiteral("4"));
    sound(messages, 7, 4, QStringLiteral("abc"), QStringLiteral("4"));
    messages.SetText(7, 5, QString());
    EXPECT_EQ(gfniCountSoundRows(messages, 7), 2);
    // Each file is rounded up to whole clusters on its own before adding: 33,139 bytes take 9 x
    // 4,096 = 36,864 and 88,264 take 22 x 4,096 = 90,112. Rows 3 to 5, with a zero, non-numeric or
    // empty duration, add nothing, not even the 64 bytes.
    EXPECT_EQ(gfnlSoundFilesSize(messages, 7, 4096), 36864 + 90112);
    // A cluster size of 0 stands for no rounding, so the plain byte counts are added.
    EXPECT_EQ(gfnlSoundFilesSize(messages, 7, 0), 33139 + 88264);
    EXPECT_EQ(gfniCountSoundRows(chimes, 8), 0);
    EXPECT_EQ(gfnlSoundFilesSize(chimes, 8, 4096), 0);
}

TEST_F(SoundGridTest, TotalRecordTimeIsStandardQualityRoundedUpToSeconds)
{
    EXPECT_EQ(gfnlTotalRecordTime(chimes, 8, messages, 7, false), 0);

    sound(chimes, 8, 1, QStringLiteral("2000"), QStringLiteral("4"));     // 8,000 ms
    sound(messages, 7, 9, QStringLiteral("53001"), QStringLiteral("1"));
    // The sum is rounded, not each sound: 2,000 x 4 + 53,001 x 1 = 61,001 ms, which goes up to
    // 62,000, while 61,000 below is already whole and stays.
    EXPECT_EQ(gfnlTotalRecordTime(chimes, 8, messages, 7, false), 62000);   // 61,001 ms
    sound(messages, 7, 9, QStringLiteral("53000"), QStringLiteral("1"));
    EXPECT_EQ(gfnlTotalRecordTime(chimes, 8, messages, 7, false), 61000);

    // In the LAN-write mode a row without a new sound counts the unit's sound on the channel.
    messages.setMaxCols(10);
    // Columns 9 and 10 hold the duration and kind already on the unit. Row 20 has no new sound, so
    // its 3,000 x 1 counts; row 9 has one, so 1,500 x 2 counts and the 9,000 x 4 set below must
    // not.
    messages.SetText(9, 20, QStringLiteral("3000"));
    messages.SetText(10, 20, QStringLiteral("1"));
    sound(messages, 7, 9, QStringLiteral("1500"), QStringLiteral("2"));
    messages.SetText(9, 9, QStringLiteral("9000"));   // the unit's old sound, replaced by the new one
    messages.SetText(10, 9, QStringLiteral("4"));
    EXPECT_EQ(gfnlTotalRecordTime(chimes, 8, messages, 7, false), 8000 + 3000 + 3000);

    // Restricted to ticked rows, only the chime is left.
    chimes.SetText(1, 1, QStringLiteral("True"));
    // Column 1 is the tick. Row 9 is unticked with "0" and row 20 has no tick text at all; both
    // have to drop out, the unit's sound included.
    messages.SetText(1, 9, QStringLiteral("0"));
    EXPECT_EQ(gfnlTotalRecordTime(chimes, 8, messages, 7, true), 8000);
}

TEST_F(SoundGridTest, OldSoundFilesAreFoundForRowsWithANewSoundOnly)
{
    const QString folder = programFile(QStringLiteral("QVR-X740"));
    QDir().mkpath(folder);
    writeProgramFile(QStringLiteral("QVR-X740/ONGEN016.DAT"), "old");
    writeProgramFile(QStringLiteral("QVR-X740/ONGEN107.DAT"), "old");
    sound(chimes, 8, 1, QStringLiteral("1000"), QStringLiteral("1"));
    sound(chimes, 8, 2, QStringLiteral("1000"), QStringLiteral("1"));
    // ONGEN107.DAT does exist for message row 7 (100 + row), so only the zero duration can make
    // the lookup below fail.
    sound(messages, 7, 7, QStringLiteral("0"), QStringLiteral("1"));

    QString name = QStringLiteral("unchanged");
    EXPECT_TRUE(gfnfSoundFileExists(sgChime, chimes, folder + QLatin1Char('/'), 1, name));
    EXPECT_EQ(name, QStringLiteral("ONGEN016.DAT"));
    // The name is filled in even when no such file exists, as long as the row has a new sound:
    // chime row 2 is channel 17. A false result therefore does not mean that the name was left
    // alone.
    EXPECT_FALSE(gfnfSoundFileExists(sgChime, chimes, folder + QLatin1Char('/'), 2, name));
    EXPECT_EQ(name, QStringLiteral("ONGEN017.DAT"));
    name = QStringLiteral("unchanged");
    EXPECT_FALSE(gfnfSoundFileExists(sgMessage, messages, folder + QLatin1Char('/'), 7, name));
    EXPECT_EQ(name, QStringLiteral("unchanged"));   // no new sound on the row
}

TEST_F(SoundGridTest, RefillingKeepsTheOperatorsPlaceAndHidesTheWork)
{
    messages.resize(400, 200);
    messages.setRow(40);
    messages.setCol(4);
    messages.setAction(SpreadGrid::ActionActiveCell);
    messages.setTopRow(35);
    int active = 0;
    int top = 0;
    // Saving also switches redrawing off, so each save needs its restore or the grid stays frozen.
    gsbSaveSoundGrid(messages, active, top);
    EXPECT_FALSE(messages.ReDraw());
    EXPECT_EQ(active, 40);
    EXPECT_EQ(top, 35);

    // Stands in for a refill that moves the active cell and scrolls to the top. The column is not
    // among the saved values; it stays 4 here because only the row is changed.
    messages.setRow(1);
    messages.setAction(SpreadGrid::ActionActiveCell);
    messages.setTopRow(1);
    gsbRestoreSoundGrid(messages, active, top);
    EXPECT_TRUE(messages.ReDraw());
    EXPECT_EQ(messages.ActiveRow(), 40);
    EXPECT_EQ(messages.ActiveCol(), 4);
    EXPECT_EQ(messages.TopRow(), 35);
}

// Whether any pixel of the area differs from the background colour.
bool inked(const QImage &image, const QRect &area, QRgb background)
{
    // QRect's right and bottom are the last pixels inside the area, hence the inclusive bounds.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

TEST_F(SoundGridTest, ASoundCellShowsItsKindIconThenItsTextAfterEighteenPixels)
{
    SoundIcon icons;
    SpreadGrid grid;
    grid.setMaxRows(2);
    grid.setMaxCols(9);
    grid.setColWidth(5, 300);
    grid.setRowHeight(-1, 20);
    for (int row : {1, 2})
        grid.SetText(5, row, QStringLiteral("ＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷ.wav"));   // 40 bytes: cut to 30
    grid.SetText(9, 1, QStringLiteral("4"));
    grid.SetText(9, 2, QStringLiteral("0"));
    gsbDrawSoundCell(grid, icons, 5, 9);
    grid.resize(800, 200);
    grid.show();

    const QImage image = grid.viewport()->grab().toImage();
    // Items count rows and columns from 0, so item(0, 4) is the cell written as column 5, row 1.
    const QRect first = grid.visualItemRect(grid.item(0, 4));
    const QRect second = grid.visualItemRect(grid.item(1, 4));
    // The areas probed further down lie to the right of the text and must still fall inside the
    // cell.
    ASSERT_GT(first.width(), 250);
    // Row 1: the kind-4 icon at the top left, exactly as the icon control draws it.
    const QImage icon = icons.GetIcon(4).toImage();
    int matching = 0;
    // Only fully opaque icon pixels are compared, since elsewhere the cell's own background shows
    // through.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (qAlpha(icon.pixel(x, y)) == 255 && image.pixel(first.left() + x, first.top() + y) == icon.pixel(x, y))
                ++matching;
    EXPECT_GT(matching, 20);
    // Row 2, kind 0: nothing in the icon's place, yet the text still starts 18 pixels in.
    const QRgb background = image.pixel(second.right() - 2, second.center().y());
    // The background is sampled near the right edge, beyond the cut text. Leaving out the cell's
    // first and last pixel lines keeps its borders from counting as ink.
    EXPECT_FALSE(inked(image, QRect(second.left(), second.top() + 1, 17, second.height() - 2), background));
    EXPECT_TRUE(inked(image, QRect(second.left() + 18, second.top() + 1, 40, second.height() - 2), background));
    // 30 bytes are 15 full-width letters: the text ends well before an uncut one would.
    const int fifteenLetters = QFontMetrics(grid.font()).horizontalAdvance(QStringLiteral("ＷＷＷＷＷＷＷＷＷＷＷＷＷＷＷ"));
    EXPECT_FALSE(inked(image, QRect(second.left() + 18 + fifteenLetters + 2, second.top() + 1, 40, second.height() - 2),
                       background));
}

} // namespace
