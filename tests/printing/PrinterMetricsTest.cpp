// Lengths and printer metrics: millimetres to twips, the physical offsets, the information list.
#include "core/ProgramState.h"
#include "platform/Printers.h"
#include "printing/PrintTarget.h"
#include "printing/mdlApi.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PrinterMetricsTest, MillimetresBecomeTwipsWithTheSinglePrecisionFactorRoundedToEven)
{
    const struct {
        int mm, twips;
    } cases[] = {{15, 851}, {25, 1418}, {210, 11907}, {297, 16840}, {1, 57}, {30, 1701}, {0, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(gfniMmToTwips(c.mm), c.twips) << c.mm;
    EXPECT_EQ(gfniRoundEven(2.5), 2);
    EXPECT_EQ(gfniRoundEven(3.5), 4);
}

TEST(PrinterMetricsTest, DeviceOffsetsConvertWithTheirOwnDirectionsResolution)
{
    // 0.25 inch at 600 dpi is 150 pixels of 2.4 twips; at 300 dpi vertically 75 pixels of 4.8.
    EXPECT_EQ(gfniDeviceOffsetTwips(150, 2.4), 360);
    EXPECT_EQ(gfniDeviceOffsetTwips(75, 4.8), 360);
    EXPECT_EQ(gfniDeviceOffsetTwips(0, 2.4), 0);
    EXPECT_NEAR(360 / 56.7, 6.35, 0.01);
}

TEST(PrinterMetricsTest, RightAndBottomStripsAreReckonedOnAnA4SheetWhateverThePaper)
{
    // A4 printable area with 6.35 mm strips all round.
    EXPECT_NEAR(gfndRightStripMm(11907 - 720, 360), 6.35, 0.01);
    EXPECT_NEAR(gfndBottomStripMm(16839.9 - 720, 360), 6.35, 0.01);
    // A5 (148 × 210 mm) with the same strips still measured against A4: large.
    EXPECT_NEAR(gfndRightStripMm(gfniMmToTwips(148) - 720, 360), 62 + 6.35, 0.1);
    EXPECT_NEAR(gfndBottomStripMm(gfniMmToTwips(210) - 720, 360), 87 + 6.35, 0.1);
}

TEST(PrinterMetricsTest, InformationListDescribesThePrinterAndLeavesTheFontSet)
{
    QTemporaryDir folder;
    Printers::replaceForTest({{QStringLiteral("Office"), QStringLiteral("USB001")}}, folder.path());
    auto printer = Printers::open(QStringLiteral("Office"));
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
    PrintTarget target(printer.get(), [&] { return printer->newPage(); });
    PrinterInfo info;
    gsbGetPrinterInfo(*printer, target, info);
    target.end();
    Printers::restorePlatform();

    EXPECT_EQ(info[0], QStringLiteral("Office"));
    EXPECT_EQ(info[14], QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(info[16], QStringLiteral("11"));
    EXPECT_EQ(target.fontName(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(target.fontSize(), 11);
    EXPECT_EQ(info[20], QStringLiteral("1"));
    EXPECT_EQ(info[22], QStringLiteral("9"));
    EXPECT_NEAR(info[40].toDouble(), 6.35, 0.05);
    EXPECT_NEAR(info[41].toDouble(), 6.35, 0.05);
    EXPECT_NEAR(info[42].toDouble(), 6.35, 0.2); // the platform's A4 is 1.5 twips narrower
    EXPECT_GT(info[38].toDouble(), info[39].toDouble()); // ten wide letters outrun ten narrow ones
    EXPECT_EQ(gfniPrinterOffsetX(*printer), gfniRoundEven(6.35 * 56.6929));
    for (const QString &entry : info)
        EXPECT_FALSE(entry.isEmpty());
}

} // namespace
