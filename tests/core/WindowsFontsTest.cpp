// The programs' font rule: the desktop's font names, and a control that names none, are served by
// the IPA fonts with the same advance widths, whatever else is installed; Noto Sans CJK JP only
// draws what the IPA fonts lack.
#include "core/WindowsFonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// The family the font database gives for `font` (its own spelling: a localised name or not).
QString resolved(const QFont &font) { return QFontInfo(font).family(); }

// The families that draw `text` in `font`, in order, in lower case (as the font files name them).
QStringList drawingFamilies(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns())
        families << run.rawFont().familyName().toLower();
    return families;
}

TEST(WindowsFontsTest, EachDesktopNameAndTheDefaultFontResolveToTheirIpaFont)
{
    const struct {
        const char *name;
        QString family;
    } cases[] = {
        {"ＭＳ ゴシック", kFixedGothic},
        {"ＭＳ Ｐゴシック", kProportionalGothic},
        {"MS UI Gothic", kProportionalGothic},
        {"Arial", kProportionalGothic}, // the calendars' day numbers, bold
    };
    for (const auto &c : cases)
        EXPECT_EQ(resolved(QFont(QString::fromUtf8(c.name), 9)), resolved(QFont(c.family))) << c.name;

    // A control that names no font.
    QLabel label(QStringLiteral("日課パターン"));
    EXPECT_EQ(resolved(label.font()), resolved(QFont(kProportionalGothic)));
    EXPECT_EQ(label.font().pointSizeF(), 9);
}

TEST(WindowsFontsTest, FixedGothicKeepsTheDesktopFontsAdvanceWidths)
{
    QFont gothic(QStringLiteral("ＭＳ ゴシック"));
    gothic.setPixelSize(200);
    const QFontMetricsF metrics(gothic);
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("NNNNNNNNNN")), 10 * 100);
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("ＷＷＷＷＷＷＷＷＷＷ")), 10 * 200);
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("日月火水木金土")), 7 * 200);
}

TEST(WindowsFontsTest, OnlyWhatTheIpaFontsLackIsDrawnByTheFallback)
{
    const struct {
        const char *name;
        QString family;
    } cases[] = {{"ＭＳ ゴシック", kFixedGothic}, {"ＭＳ Ｐゴシック", kProportionalGothic}};
    for (const auto &c : cases) {
        const QFont font(QString::fromUtf8(c.name), 9);
        EXPECT_EQ(drawingFamilies(font, QStringLiteral("一覧")), QStringList{c.family.toLower()}) << c.name;
        // U+20BB7, a variant of 吉 found in names, is not in the IPA fonts.
        EXPECT_EQ(drawingFamilies(font, QString::fromUcs4(U"\U00020BB7")), QStringList{kFallbackGothic.toLower()}) << c.name;
    }
}

} // namespace
