#pragma once
// Screen layouts and drawings are given in twips, the desktop's device-independent unit:
// 15 twips make one pixel at 96 dpi. Conversions cut toward zero, as the layouts were drawn.

#include <QRect>

namespace Twips {

constexpr int PerPixel = 15;

constexpr int toPixels(int twips) { return twips / PerPixel; }

inline QRect toPixels(int left, int top, int width, int height)
{
    return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

inline QRect toPixels(const QRect &twips) { return toPixels(twips.x(), twips.y(), twips.width(), twips.height()); }

} // namespace Twips
