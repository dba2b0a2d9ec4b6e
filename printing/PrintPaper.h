#pragma once
// The paper sizes the print dialogs know by the printer's paper-size code, and the sheet the
// printer is given for a code.

#include <QPageSize>
#include <QString>
#include <optional>

// The code of a paper size the dialogs do not know: the stored width and height apply.
constexpr int kUserPaperSize = 256;

struct PaperSize {
    int code;
    QString label;   // as the paper label shows it
    int width;       // mm
    int height;
};

// A4 (9), A5 (11), B4 (12) and B5 (13); none for any other code.
std::optional<PaperSize> gfnPaperOfCode(int code);

// The sheet of a paper-size code; for a user size the stored width and height (twips), the
// smaller side as width.
QPageSize gfnPageSizeOfCode(int code, int widthTwips, int heightTwips);
