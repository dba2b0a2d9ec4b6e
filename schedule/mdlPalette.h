#pragma once
// Rules of the pattern palette that need no window: which pointer image each mode shows, which
// preset comments each served screen offers, and where the palette may stand on the screen.

#include <QPoint>
#include <QRect>
#include <QString>

// Whether painting a calendar cell registers the chosen pattern or deletes the entry.
enum PaletteModeCode { palDelete = 0, palRegister = 1 };

// The screen the palette serves.
enum ScheduleModeCode {
    schBase = 1,
    schNationalHoliday = 2,
    schHoliday = 3,
    schSpecialDay = 4,
    schNetSpecialDay = 5,
};

// Pointer images, 1-based: 1 delete, 2-4 register on the base, national-holiday and
// yearly-holiday editors, 5 register on a special-day calendar, 6 and 7 the calendars' zoom
// labels in the normal and the zoomed view.
constexpr int kDeletePointer = 1;
constexpr int kZoomPointer = 6;
constexpr int kZoomedPointer = 7;
constexpr int kPointerImageCount = 7;

// The image the painting areas take in a palette mode while serving a screen.
int gfniPalettePointerImage(int paletteMode, int scheduleMode);

// The "Comment.dat" table of preset comments for a served screen in an edition; empty for the
// national-holiday editor, which takes no comment (the previous presets stay).
QString gfnsPalettePresetTable(int scheduleMode, bool schoolMode);

// Where a window of the given size wanting to stand at `wanted` stands so that it does not
// stick out past the screen's right or bottom edge.
QPoint gfnPaletteClampToScreen(QPoint wanted, QSize size, const QRect &screen);
