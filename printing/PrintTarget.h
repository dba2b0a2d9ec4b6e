#pragma once
// The drawing target of a print job: the printer, or the preview's page picture. Everything is
// placed and measured in twips (1/1440 inch) with the origin at the top-left corner of what the
// device draws on; fonts are named and sized in points, lines are as wide as the job's line
// width in device pixels. Layouts measure their texts here, so printer and preview lay out
// alike.
//
// The pages were designed for a font whose line is exactly its em high, while the CJK faces
// here reach about 1.45 em from ascent to descent. A text line is therefore measured as one em
// high, and a text's top is the top of its em box, so rows sized from text heights keep the
// height the pages were made for.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

class QPaintDevice;

// x taken to the nearest integer, halves to the even neighbour.
int gfniRoundEven(double x);
// The integer division of the page measures: both sides rounded (halves to even), the quotient
// cut toward zero.
int gfniIntDiv(double a, double b);
// A length in whole millimetres as twips: mm × 56.7 (the single-precision factor) rounded.
int gfniMmToTwips(int mm);

class PrintTarget {
public:
    // Draws on `device`; `newPage` starts the next sheet (a printer's), absent on a picture.
    explicit PrintTarget(QPaintDevice *device, std::function<bool()> newPage = {});
    // The device refused a new sheet (a printer error).
    bool failed() const { return m_failed; }
    ~PrintTarget();
    PrintTarget(const PrintTarget &) = delete;
    PrintTarget &operator=(const PrintTarget &) = delete;

    // The device is taken (a printer's document begun) at the first drawing, so a job that
    // draws nothing leaves nothing behind.
    bool isActive() const { return m_painter.isActive(); }
    QPainter &painter() { return m_painter; }

    void setFont(const QString &name, double points, bool bold = false);
    QString fontName() const { return m_fontName; }
    double fontSize() const { return m_fontPoints; }
    void setLineWidth(int devicePixels);
    int lineWidth() const { return m_lineWidth; }
    // Text backgrounds opaque (white) or transparent.
    void setTransparentText(bool transparent);

    double textWidth(const QString &text) const;
    // One em of the current font, whatever the text.
    double textHeight(const QString &text) const;
    // How far below a text's top its baseline lies, for a font of `emTwips`.
    static double baselineOffset(double emTwips);

    // The text with its top-left corner at (x, y).
    void printText(double x, double y, const QString &text);
    // A line from (x, y) over (dx, dy).
    void line(double x, double y, double dx, double dy);
    // A rectangle outline from (x, y) of the given width and height.
    void box(double x, double y, double width, double height);
    void fillBox(double x, double y, double width, double height, const QColor &colour);
    void point(double x, double y, const QColor &colour);
    // Starts a new sheet. The sheet is taken only when something is drawn on it, so a new page
    // after the last one leaves no blank sheet.
    void newPage();
    // Sheets begun so far (1 until a new page is drawn on).
    int pagesBegun() const { return m_pagesBegun; }
    void end();

    // Drawing from here on is held back instead of drawn, so that it can be placed as a whole:
    // a page body that would run off its frame is scaled down rather than cut.
    void holdDrawing();
    // Draws what was held and stops holding: exactly as it was laid out when its ink (texts as
    // advance by em, lines, boxes) lies inside `frame`, else scaled about the frame's top-left
    // corner by the largest factor that brings it inside. Returns the factor (1 when it fits, or
    // when the frame has no room at all).
    double placeHeldInside(const QRectF &frame);

    // The width and height of what the device draws on (a printer's printable area), in twips.
    double scaleWidth() const;
    double scaleHeight() const;
    // Twips per device pixel in each direction.
    double twipsPerPixelX() const;
    double twipsPerPixelY() const;

private:
    // What a drawing call depends on besides its coordinates.
    struct Style {
        QString fontName;
        double fontPoints;
        bool bold;
        int lineWidth;
        bool transparentText;
        bool operator==(const Style &) const = default;
    };
    struct HeldMark {
        QRectF ink;
        Style style;
        std::function<void()> draw;
    };
    // While holding: keeps the call back with its ink and style and says so.
    bool held(const QRectF &ink, std::function<void()> draw);
    Style style() const;
    void setStyle(const Style &style);

    QFont font() const;
    void begin();
    void takePendingPage();
    void applyPen();
    void applyTextBackground();

    QPaintDevice *m_device;
    std::function<bool()> m_newPage;
    QPainter m_painter;
    QString m_fontName;
    double m_fontPoints = 9;
    bool m_bold = false;
    int m_lineWidth = 1;
    bool m_begun = false;
    bool m_transparentText = true;
    bool m_pagePending = false;
    bool m_failed = false;
    int m_pagesBegun = 1;
    bool m_holding = false;
    std::vector<HeldMark> m_held;
};
