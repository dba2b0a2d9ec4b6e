/*
 * Picks the palette's pointer image and preset table from plain mode codes and keeps its window
 * inside the right and bottom screen edges.
 */
#include "schedule/mdlPalette.h"

int gfniPalettePointerImage(int paletteMode, int scheduleMode)
{
    // Both special-day calendars share the one register pointer of the calendars.
    const int imageMode = scheduleMode == schNetSpecialDay ? schSpecialDay : scheduleMode;
    // Delete is 0, so the product vanishes and it gives image 1 on every screen; registering on
    // schHoliday gives 1 * 3 + 1 = 4.
    return paletteMode * imageMode + 1;
}

QString gfnsPalettePresetTable(int scheduleMode, bool schoolMode)
{
    const char *kind = nullptr;
    switch (scheduleMode) {
    case schBase: kind = "Base"; break;
    case schHoliday: kind = "Holiday"; break;
    case schSpecialDay:
    case schNetSpecialDay: kind = "Year"; break;
    default: return {};
    }
    return QStringLiteral("tbl%1%2").arg(schoolMode ? QStringLiteral("School") : QStringLiteral("General"),
                                         QLatin1String(kind));
}

QPoint gfnPaletteClampToScreen(QPoint wanted, QSize size, const QRect &screen)
{
    QPoint at = wanted;
    // QRect::right() is left + width - 1, hence the + 1.
    if (at.x() + size.width() > screen.right() + 1)
        at.setX(screen.right() + 1 - size.width());
    if (at.y() + size.height() > screen.bottom() + 1)
        at.setY(screen.bottom() + 1 - size.height());
    return at;
}
