#pragma once
// The papers the print dialogs know by code, and the sheet a printer is given for a job's
// paper: exactly the size the dialog's label names and the pages are laid out for. Shared by
// both programs' print dialogs.

#include <QPageSize>
#include <QString>

struct PaperSize {
    int code;
    const char *label;
    int width, height; // mm
};

// Code of a paper of the operator's own width and height.
constexpr int kUserPaperSize = 256;

// The paper of code 9 (A4), 11 (A5), 12 (B4 as 250 × 354 mm) or 13 (B5 as 182 × 257 mm); null
// for any other code.
const PaperSize *gfnKnownPaper(int code);
// The sheet of a known code, else of widthMm × heightMm with the smaller side across
// (portrait; the orientation turns it).
QPageSize gfnPaperSheet(int code, int widthMm, int heightMm);
