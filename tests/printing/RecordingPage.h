#pragma once
// A paint device that keeps what a layout drew instead of pixels: texts with their top-left
// corners, lines and rectangles, in the layout's twips (the device has 1440 dots an inch, so a
// dot is a twip) as they land on the sheet (a scaled page body scaled), each tagged with the
// sheet it was drawn on.

#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <memory>
#include <vector>

struct DrawnText {
    QString text;
    double x, y;
    int page;
    QString family;
    int pixelSize; // the em in twips, as it lands on the sheet
    bool bold;
    double width;
};
struct DrawnLine {
    QLineF line;
    int page;
};
struct DrawnRect {
    QRectF rect;
    bool filled;
    int page;
    QColor fill = {}; // the colour of a filled one
};

class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyBrush) {
            m_filled = state.brush().style() != Qt::NoBrush;
            m_fill = state.brush().color();
        }
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    // One drawn text may arrive in runs (a run per script); a run that starts where the last
    // one ended on the same baseline continues it.
    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        const QPointF p = m_transform.map(at);
        const double scale = m_transform.m11();
        const double width = item.width() * scale;
        scaledCalls += !m_transform.isIdentity();
        if (!texts.empty() && texts.back().page == page && qAbs(p.y() - m_lastBaseline) < 0.01 &&
            qAbs(p.x() - m_lastEnd) < 0.5) {
            texts.back().text += item.text();
            texts.back().width += width;
        } else {
            texts.push_back({item.text(), p.x(), p.y() - PrintTarget::baselineOffset(item.font().pixelSize()) * scale, page,
                             item.font().family(), qRound(item.font().pixelSize() * scale), item.font().bold(), width});
        }
        m_lastBaseline = p.y();
        m_lastEnd = p.x() + width;
    }
    void drawLines(const QLineF *lines, int count) override
    {
        scaledCalls += !m_transform.isIdentity();
        for (int i = 0; i < count; ++i)
            this->lines.push_back({m_transform.map(lines[i]), page});
    }
    void drawRects(const QRectF *rects, int count) override
    {
        scaledCalls += !m_transform.isIdentity();
        for (int i = 0; i < count; ++i)
            this->rects.push_back({m_transform.mapRect(rects[i]), m_filled, page, m_filled ? m_fill : QColor()});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<DrawnText> texts;
    std::vector<DrawnLine> lines;
    std::vector<DrawnRect> rects;
    int page = 1;
    // Drawing calls made under a transform other than the identity (a scaled page body).
    int scaledCalls = 0;

private:
    QTransform m_transform;
    bool m_filled = false;
    QColor m_fill;
    double m_lastBaseline = -1;
    double m_lastEnd = -1;
};

class RecordingPage : public QPaintDevice {
public:
    RecordingPage(int widthTwips = 11907, int heightTwips = 16839) : m_width(widthTwips), m_height(heightTwips) {}
    ~RecordingPage() override = default;
    QPaintEngine *paintEngine() const override { return &engine; }

    // The texts drawn, in order; optionally of one sheet only.
    QStringList textsOn(int page = 0) const
    {
        QStringList out;
        for (const DrawnText &t : engine.texts)
            if (page == 0 || t.page == page)
                out << t.text;
        return out;
    }
    // The first drawing of a text, or null.
    const DrawnText *find(const QString &text, int page = 0) const
    {
        for (const DrawnText &t : engine.texts)
            if (t.text == text && (page == 0 || t.page == page))
                return &t;
        return nullptr;
    }

    // The texts drawn on one row (same top) as the text `first`, left to right as drawn.
    QStringList rowOf(const QString &first, int page = 0) const
    {
        const DrawnText *anchor = find(first, page);
        QStringList row;
        if (anchor)
            for (const DrawnText &t : engine.texts)
                if (t.page == anchor->page && qAbs(t.y - anchor->y) < 0.5)
                    row << t.text;
        return row;
    }
    // The texts of a sheet whose em boxes meet another's ("A meets B"); blanks do not count.
    QStringList textsMeeting(int sheet) const
    {
        std::vector<const DrawnText *> texts;
        for (const DrawnText &t : engine.texts)
            if (t.page == sheet && !t.text.trimmed().isEmpty())
                texts.push_back(&t);
        QStringList out;
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                if (emBox(*texts[i]).intersects(emBox(*texts[j])))
                    out << texts[i]->text + QStringLiteral(" meets ") + texts[j]->text;
        return out;
    }
    // A text's em box, a hair (half a twip) inside, so texts that only touch do not meet.
    static QRectF emBox(const DrawnText &t) { return QRectF(t.x, t.y, t.width, t.pixelSize).adjusted(0.5, 0.5, -0.5, -0.5); }
    // Horizontal lines of the given length on a page.
    int rulesOf(double length, int page = 1) const
    {
        int count = 0;
        for (const DrawnLine &l : engine.lines)
            count += l.page == page && qAbs(l.line.dy()) < 0.01 && qAbs(l.line.dx() - length) < 0.5;
        return count;
    }

    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_width;
        case PdmHeight: return m_height;
        case PdmWidthMM: return m_width * 254 / 14400;
        case PdmHeightMM: return m_height * 254 / 14400;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 1440;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int m_width, m_height;
};

// A sheet in millimetres, as the dialog's paper code gives it, turned to landscape or not, with
// its margins in millimetres; the sheet is printable to its edges.
struct PageSetup {
    int widthMm = 210, heightMm = 297;
    bool landscape = false;
    int left = 25, top = 15, right = 15, bottom = 15;
};

// A job drawing on a recording page: A4 portrait with the default margins (left 25, others
// 15 mm), or the page a set-up names; the header a fixed strip ending at y 1500, the progress
// calls kept.
struct RecordedJob {
    explicit RecordedJob(bool preview = false, int pageNo = 1)
        : target(&page, [this] { ++page.engine.page; return true; })
    {
        job.miMarginLeft = gfniMmToTwips(25);
        job.miMarginTop = gfniMmToTwips(15);
        job.miPaperWidth = gfniMmToTwips(210);
        job.miPaperHeight = gfniMmToTwips(297);
        job.miPrintRight = job.miPaperWidth - gfniMmToTwips(15);
        job.miPrintBottom = job.miPaperHeight - gfniMmToTwips(15);
        wire(preview, pageNo);
    }
    explicit RecordedJob(const PageSetup &setup)
        : page(gfniMmToTwips(setup.landscape ? setup.heightMm : setup.widthMm),
               gfniMmToTwips(setup.landscape ? setup.widthMm : setup.heightMm)),
          target(&page, [this] { ++page.engine.page; return true; })
    {
        job.miPaperWidth = page.width();
        job.miPaperHeight = page.height();
        job.miMarginLeft = gfniMmToTwips(setup.left);
        job.miMarginTop = gfniMmToTwips(setup.top);
        job.miMarginRight = gfniMmToTwips(setup.right);
        job.miMarginBottom = gfniMmToTwips(setup.bottom);
        job.miPrintRight = job.miPaperWidth - job.miMarginRight;
        job.miPrintBottom = job.miPaperHeight - job.miMarginBottom;
        wire(false, 1);
    }
    void wire(bool preview, int pageNo)
    {
        target.setFont(QStringLiteral("ＭＳ ゴシック"), 9);
        job.mfPreview = preview;
        job.giPageNo = pageNo;
        job.moPrintTarget = &target;
        job.fniPrintHeader = [this] {
            ++headers;
            target.setFont(QStringLiteral("ＭＳ ゴシック"), 9);
            return 1500;
        };
        job.sbShowPrintProgress = [this](int page, int count) { progress.push_back({page, count}); };
    }
    // The paper turned to landscape, the margins kept.
    void turnLandscape()
    {
        std::swap(job.miPaperWidth, job.miPaperHeight);
        job.miPrintRight = job.miPaperWidth - gfniMmToTwips(15);
        job.miPrintBottom = job.miPaperHeight - gfniMmToTwips(15);
    }
    // What was drawn outside the printable frame (left and top margins, the right and bottom
    // limits): each as a short description; empty when the pages stay inside. Marks that leave
    // nothing on white paper (a blank, a white fill) do not count.
    QStringList outsideTheFrame() const
    {
        const QRectF frame(QPointF(job.miMarginLeft, job.miMarginTop), QPointF(job.miPrintRight, job.miPrintBottom));
        const auto inside = [&frame](const QRectF &r) {
            return r.left() >= frame.left() - 0.5 && r.top() >= frame.top() - 0.5 && r.right() <= frame.right() + 0.5
                && r.bottom() <= frame.bottom() + 0.5;
        };
        QStringList out;
        for (const DrawnText &t : page.engine.texts)
            if (!t.text.trimmed().isEmpty() && !inside(QRectF(t.x, t.y, t.width, t.pixelSize)))
                out << QStringLiteral("text %1 at (%2, %3)").arg(t.text).arg(t.x).arg(t.y);
        for (const DrawnLine &l : page.engine.lines)
            if (!inside(QRectF(l.line.p1(), l.line.p2()).normalized()))
                out << QStringLiteral("line to (%1, %2)").arg(l.line.x2()).arg(l.line.y2());
        for (const DrawnRect &r : page.engine.rects)
            if (r.fill != QColor(Qt::white) && !inside(r.rect))
                out << QStringLiteral("box to (%1, %2)").arg(r.rect.right()).arg(r.rect.bottom());
        return out;
    }

    RecordingPage page;
    PrintTarget target;
    PrintJob job;
    int headers = 0;
    std::vector<std::pair<int, int>> progress;
};
