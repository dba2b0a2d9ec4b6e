#pragma once
// A screen taller than the work area it opens in (a small display, a desktop panel, the link
// strip) gives up height where its grids can spare rows, so its buttons stay in view without
// scrolling; where the area holds it, it keeps its design size. The screen names the bands
// that may give way; centreScreen fits it each time it places it.

#include <QList>

class QWidget;

// A horizontal line of the screen (in its pixels, as designed) through the rows of its grids
// and nothing that must stay whole, and the most it may give up there. What crosses the line
// gets shorter by what is given up, what lies wholly below it moves up. Bands are used in the
// order given, each up to its most.
struct HeightBand {
    int line;
    int most;
};
// Replaces the screen's bands.
void setHeightBands(QWidget *screen, const QList<HeightBand> &bands);

// Gives the screen back its design height, then has it give up what it must for its frame
// (`frameExtra` pixels higher than the screen) to stand `areaHeight` pixels high at most.
// Nothing for a screen without bands.
void fitScreenHeight(QWidget *screen, int frameExtra, int areaHeight);
