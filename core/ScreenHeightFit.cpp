#include "core/ScreenHeightFit.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLayout>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace {

void setHeight(QWidget *w, int height)
{
    if (w->minimumHeight() == w->maximumHeight())
        w->setFixedHeight(height);
    else
        w->resize(w->width(), height);
}

// A control whose inner parts are its own business.
bool compound(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QComboBox *>(w);
}

// What one band gave up, so it can be given back exactly.
struct Cut {
    int line = 0;   // as designed
    int pixels = 0;
    QList<QPointer<QWidget>> moved;
    QList<QPointer<QWidget>> shortened;
};

// The children of `w` (which crosses `line`, in its own pixels) give up `pixels` there.
void cutAt(QWidget *w, int line, int pixels, Cut &cut)
{
    for (QObject *child : w->children()) {
        auto *c = qobject_cast<QWidget *>(child);
        if (!c || c->isWindow())
            continue;
        // A layout places its widgets itself as their holder changes size.
        const bool placed = !w->layout() || w->layout()->indexOf(c) < 0;
        const QRect place = c->geometry();
        if (place.top() >= line) {
            if (placed) {
                c->move(place.x(), place.y() - pixels);
                cut.moved.append(c);
            }
        } else if (place.bottom() >= line) {
            // Its own children first: its new height may already move them (a tab control
            // sizes its pages as it is sized).
            if (!compound(c))
                cutAt(c, line - place.top(), pixels, cut);
            if (placed) {
                setHeight(c, place.height() - pixels);
                cut.shortened.append(c);
            }
        }
    }
}

class HeightFit : public QObject {
public:
    explicit HeightFit(QWidget *screen) : QObject(screen), screen(screen) { setObjectName(kName); }
    static constexpr char kName[] = "qt_heightFit";

    void restore()
    {
        for (auto cut = cuts.crbegin(); cut != cuts.crend(); ++cut) {
            for (QWidget *w : cut->moved)
                if (w)
                    w->move(w->x(), w->y() + cut->pixels);
            for (QWidget *w : cut->shortened)
                if (w)
                    setHeight(w, w->height() + cut->pixels);
            setHeight(screen, screen->height() + cut->pixels);
        }
        cuts.clear();
    }

    void giveUp(int pixels)
    {
        for (const HeightBand &band : bands) {
            const int given = std::min(pixels, band.most);
            if (given <= 0)
                break;
            Cut cut;
            cut.pixels = given;
            cut.line = band.line;
            // A band lower down than one already used has moved up with what lies below that.
            int line = band.line;
            for (const Cut &before : cuts)
                if (before.line < band.line)
                    line -= before.pixels;
            cutAt(screen, line, given, cut);
            setHeight(screen, screen->height() - given);
            cuts.append(cut);
            pixels -= given;
        }
    }

    QWidget *screen;
    QList<HeightBand> bands;
    QList<Cut> cuts;
};

HeightFit *heightFit(QWidget *screen)
{
    // Without a meta-object of its own it is found by its name.
    return static_cast<HeightFit *>(screen->findChild<QObject *>(QLatin1String(HeightFit::kName), Qt::FindDirectChildrenOnly));
}

} // namespace

void setHeightBands(QWidget *screen, const QList<HeightBand> &bands)
{
    HeightFit *fit = heightFit(screen);
    if (!fit)
        fit = new HeightFit(screen);
    fit->restore();
    fit->bands = bands;
}

void fitScreenHeight(QWidget *screen, int frameExtra, int areaHeight)
{
    HeightFit *fit = heightFit(screen);
    if (!fit)
        return;
    fit->restore();
    fit->giveUp(screen->height() + frameExtra - areaHeight);
}
