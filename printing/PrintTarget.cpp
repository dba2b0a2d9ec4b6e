/*
 * Draws a job's texts, lines, boxes and dots in twips on one QPainter, whose scale turns twips
 * into device pixels. Each drawing call first offers itself to held(), which stores it while
 * holding is on; otherwise takePendingPage() opens the device if need be, takes a sheet asked for
 * earlier, and the mark is painted. Style setters store their values at once and pass them to the
 * painter only while it is open, so begin() applies whatever was set before. placeHeldInside()
 * replays the stored calls through the same methods, scaled down where they overrun the frame.
 */
#include "printing/PrintTarget.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;
// The CJK faces put the top of the em box 0.88 em above the baseline.
constexpr double kEmAscent = 0.88;

// A bold text in a face that has no bold style: the printer's output thickens it, a picture's
// drawing does not.
bool thickenedBold(const QFont &font)
{
    if (!font.bold())
        return false;
    // QFontInfo gives the family really used, which may differ from the one asked for.
    const QString family = QFontInfo(font).family();
    const QStringList styles = QFontDatabase::styles(family);
    return std::none_of(styles.begin(), styles.end(),
                        [&](const QString &style) { return QFontDatabase::weight(family, style) >= QFont::DemiBold; });
}
}

// Relies on the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int gfniRoundEven(double x) { return static_cast<int>(std::nearbyint(x)); }

// With a = 7.6 and b = 2.5 this is 8 / 2 = 4. b must not round to 0, so 0.5 is already too small.
int gfniIntDiv(double a, double b) { return gfniRoundEven(a) / gfniRoundEven(b); }

int gfniMmToTwips(int mm)
{
    // The factor is the single-precision 56.7, so 15 mm gives 851 twips and 25 mm 1418.
    constexpr double kFactor = static_cast<double>(56.7f);
    // 15 mm comes out a little above 850.5 and so goes up to 851; an exact half would go to the
    // even 850.
    return gfniRoundEven(mm * kFactor);
}

// Only stores its arguments. The device is not owned and must outlive this object, whose
// destructor may still have to end the painter on it.
PrintTarget::PrintTarget(QPaintDevice *device, std::function<bool()> newPage)
    : m_device(device), m_newPage(std::move(newPage)), m_fontName(QStringLiteral("ＭＳ ゴシック"))
{
}

void PrintTarget::begin()
{
    if (m_begun)
        return;
    // Stays set after end() and after a refused start, so the device is opened at most once.
    m_begun = true;
    if (!m_painter.begin(m_device)) {
        m_failed = true;
        return;
    }
    // One logical unit is one twip on the device.
    m_painter.scale(m_device->logicalDpiX() / kTwipsPerInch, m_device->logicalDpiY() / kTwipsPerInch);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    // Pen, background and font set before the painter was open exist only in the members until
    // now.
    applyPen();
    applyTextBackground();
    m_painter.setFont(font());
}

PrintTarget::~PrintTarget() { end(); }

void PrintTarget::end()
{
    // The destructor calls this again after an explicit end(), hence the test.
    if (m_painter.isActive())
        m_painter.end();
}

QFont PrintTarget::font() const
{
    QFont font(m_fontName);
    // Sized in logical units, so the font scales with the twips transform like everything else.
    font.setPixelSize(std::max(1, gfniRoundEven(m_fontPoints * kTwipsPerPoint)));
    // Hinting would fit glyph widths to one device's pixels; without it, widths measured here hold
    // at any resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(m_bold);
    return font;
}

// Replaces all three values: a call that leaves out `bold` turns bold off.
void PrintTarget::setFont(const QString &name, double points, bool bold)
{
    m_fontName = name;
    m_fontPoints = points;
    m_bold = bold;
    if (m_painter.isActive())
        m_painter.setFont(font());
}

void PrintTarget::setLineWidth(int devicePixels)
{
    m_lineWidth = devicePixels;
    if (m_painter.isActive())
        applyPen();
}

void PrintTarget::applyPen()
{
    QPen pen(Qt::black);
    pen.setCosmetic(true); // width in device pixels whatever the transform
    pen.setWidth(std::max(1, m_lineWidth));
    m_painter.setPen(pen);
}

void PrintTarget::setTransparentText(bool transparent)
{
    m_transparentText = transparent;
    if (m_painter.isActive())
        applyTextBackground();
}

void PrintTarget::applyTextBackground()
{
    m_painter.setBackgroundMode(m_transparentText ? Qt::TransparentMode : Qt::OpaqueMode);
    m_painter.setBackground(Qt::white);
    m_painter.setBrush(Qt::NoBrush);
}

double PrintTarget::textWidth(const QString &text) const
{
    // The font's pixel size is in twips (9 points give 180), so the advance is in twips too and
    // can be measured before the device is open.
    return QFontMetricsF(font()).horizontalAdvance(text);
}

double PrintTarget::textHeight(const QString &) const { return font().pixelSize(); }

double PrintTarget::baselineOffset(double emTwips) { return kEmAscent * emTwips; }

void PrintTarget::printText(double x, double y, const QString &text)
{
    // An empty text returns before anything is opened, so it neither begins the document nor takes
    // a pending sheet. Holding is tested first to spare the width measurement when drawing
    // directly.
    if (text.isEmpty()
        || (m_holding && held(QRectF(x, y, textWidth(text), font().pixelSize()), [=, this] { printText(x, y, text); })))
        return;
    // Must come before the engine is asked for: a painter that is not open has none.
    takePendingPage();
    const QPointF baseline(x, y + baselineOffset(font().pixelSize()));
    const QPaintEngine *engine = m_painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !thickenedBold(font())) {
        m_painter.drawText(baseline, text);
        return;
    }
    // The preview's picture: the outline filled and traced a 24th of the em wide, the strength
    // by which the printer's output thickens such a face.
    QPainterPath outline;
    outline.addText(baseline, font(), text);
    // drawPath() paints no text background as drawText() does in opaque mode, so it is filled here
    // first, under the outline.
    if (m_painter.backgroundMode() == Qt::OpaqueMode) {
        const QFontMetricsF metrics(font());
        m_painter.fillRect(QRectF(x, baseline.y() - metrics.ascent(), metrics.horizontalAdvance(text), metrics.height()),
                           m_painter.background());
    }
    m_painter.save();
    QPen pen = m_painter.pen();
    // The width now counts in twips and scales with the text: a 9 point font has an em of 180 and
    // gets a 7.5 twip pen, half of it outside the outline.
    pen.setCosmetic(false);
    pen.setWidthF(font().pixelSize() / 24.0);
    pen.setJoinStyle(Qt::RoundJoin);
    m_painter.setPen(pen);
    m_painter.setBrush(pen.color());
    m_painter.drawPath(outline);
    m_painter.restore();
}

void PrintTarget::line(double x, double y, double dx, double dy)
{
    // dx and dy may be negative, as in marks drawn inwards from a right or bottom corner;
    // normalizing keeps the ink's right and bottom edges true for placeHeldInside().
    if (held(QRectF(x, y, dx, dy).normalized(), [=, this] { line(x, y, dx, dy); }))
        return;
    takePendingPage();
    m_painter.drawLine(QPointF(x, y), QPointF(x + dx, y + dy));
}

void PrintTarget::box(double x, double y, double width, double height)
{
    if (held(QRectF(x, y, width, height).normalized(), [=, this] { box(x, y, width, height); }))
        return;
    takePendingPage();
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(QRectF(x, y, width, height));
}

void PrintTarget::fillBox(double x, double y, double width, double height, const QColor &colour)
{
    if (held(QRectF(x, y, width, height).normalized(), [=, this] { fillBox(x, y, width, height, colour); }))
        return;
    takePendingPage();
    m_painter.fillRect(QRectF(x, y, width, height), colour);
}

void PrintTarget::point(double x, double y, const QColor &colour)
{
    // The dot is one device pixel, for example 15 twips square at 96 dpi.
    if (held(QRectF(x, y, twipsPerPixelX(), twipsPerPixelY()), [=, this] { point(x, y, colour); }))
        return;
    takePendingPage();
    m_painter.fillRect(QRectF(x, y, twipsPerPixelX(), twipsPerPixelY()), colour);
}

void PrintTarget::newPage()
{
    // Only notes the request, so several in a row before the next mark take one sheet. Without a
    // sheet callback, as on a picture, it does nothing.
    if (m_newPage)
        m_pagePending = true;
}

void PrintTarget::takePendingPage()
{
    begin();
    if (!m_pagePending)
        return;
    // Cleared before the call, so a refused sheet is not asked for again; the refusal shows in
    // failed().
    m_pagePending = false;
    if (m_newPage())
        ++m_pagesBegun;
    else
        m_failed = true;
}

double PrintTarget::scaleWidth() const { return m_device->width() * twipsPerPixelX(); }
double PrintTarget::scaleHeight() const { return m_device->height() * twipsPerPixelY(); }

double PrintTarget::twipsPerPixelX() const { return kTwipsPerInch / m_device->logicalDpiX(); }
double PrintTarget::twipsPerPixelY() const { return kTwipsPerInch / m_device->logicalDpiY(); }

PrintTarget::Style PrintTarget::style() const
{
    return {m_fontName, m_fontPoints, m_bold, m_lineWidth, m_transparentText};
}

void PrintTarget::setStyle(const Style &style)
{
    // Spares rebuilding the font for each of a run of marks in the same style.
    if (style == this->style())
        return;
    setFont(style.fontName, style.fontPoints, style.bold);
    if (style.lineWidth != m_lineWidth)
        setLineWidth(style.lineWidth);
    if (style.transparentText != m_transparentText)
        setTransparentText(style.transparentText);
}

bool PrintTarget::held(const QRectF &ink, std::function<void()> draw)
{
    if (!m_holding)
        return false;
    // The style is kept with the call because later setters will have changed it by the time the
    // call is replayed.
    m_held.push_back({ink, style(), std::move(draw)});
    return true;
}

void PrintTarget::holdDrawing()
{
    // Marks held earlier and not yet placed are dropped.
    m_held.clear();
    m_holding = true;
}

double PrintTarget::placeHeldInside(const QRectF &frame)
{
    // Holding ends before the replay; otherwise the replayed calls would be stored again instead
    // of drawn.
    m_holding = false;
    const std::vector<HeldMark> marks = std::move(m_held);
    m_held.clear();
    if (marks.empty())
        return 1;
    // Only the right and bottom edges are measured, since the scaling keeps the top-left corner
    // fixed; the held marks should start at or inside that corner.
    double right = frame.left();
    double bottom = frame.top();
    for (const HeldMark &mark : marks) {
        right = std::max(right, mark.ink.right());
        bottom = std::max(bottom, mark.ink.bottom());
    }
    // Lines and boxes end at their coordinates; a pen's width around them is allowed for.
    double factor = 1;
    // Ink reaching 10000 twips from the left of a 9000 wide frame gives 0.9; if the height needs
    // 0.8, the smaller factor wins for both directions.
    if (right > frame.right())
        factor = std::min(factor, frame.width() / (right - frame.left()));
    if (bottom > frame.bottom())
        factor = std::min(factor, frame.height() / (bottom - frame.top()));
    if (factor <= 0)
        factor = 1;

    const Style after = style();
    const bool scaled = factor < 1;
    if (scaled) {
        // The painter must be open, with its twips scale set, before its state is saved and the
        // factor multiplied in.
        takePendingPage();
        m_painter.save();
        // Together the three steps map x to left + (x - left) * factor: with left 1701 and factor
        // 0.9, 2701 lands on 2601. Line widths stay as set, because the pen is cosmetic.
        m_painter.translate(frame.topLeft());
        m_painter.scale(factor, factor);
        m_painter.translate(-frame.topLeft());
    }
    for (const HeldMark &mark : marks) {
        setStyle(mark.style);
        mark.draw();
    }
    if (scaled)
        m_painter.restore();
    // restore() resets the painter but not the members, which still hold the last mark's style;
    // this brings both back in step.
    setStyle(after);
    return factor;
}
