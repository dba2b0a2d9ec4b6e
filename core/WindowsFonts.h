#pragma once
// The one font rule of both programs. Screens and printed pages ask for the desktop's font
// names ("ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS UI Gothic", and "Arial" for the calendars' day
// numbers); each is served by the IPA font with the same advance widths (the fixed-pitch
// IPAGothic: half-width letters half an em, full-width ones a whole em; the proportional
// IPAPGothic, which serves "Arial" too, a proportional face like it), and the application's
// default font is named the same way, so no screen or page depends on which other fonts a
// machine has or how its font configuration stands in for names it lacks.
// Noto Sans CJK JP serves only characters the IPA fonts lack: it shares one glyph between a
// Kangxi radical and its ideograph, so text set in it comes out of a PDF as radicals.
//
// The application object of both programs installs the rule (core/GuardedApplication.h);
// anything else that builds its own application object calls installWindowsFonts() itself.

#include <QString>

class QWidget;

inline const QString kFixedGothic = QStringLiteral("IPAGothic");
inline const QString kProportionalGothic = QStringLiteral("IPAPGothic");
inline const QString kFallbackGothic = QStringLiteral("Noto Sans CJK JP");

void installWindowsFonts();

// Draws the control in the fixed-pitch gothic at the size it has: for a grid whose texts are
// laid out in character columns (padded or cut to a byte width), so that what follows the
// padding stands in one column on every row.
void useFixedPitchFont(QWidget *control);
