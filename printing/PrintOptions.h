#pragma once
// The print options of the running program's master database ("Master.dat" or "Mastqz.dat"):
// the margins, the line width and the paper.

struct PrintOptionValues {
    int marginLeft = 25;   // mm
    int marginRight = 15;
    int marginTop = 15;
    int marginBottom = 15;
    int lineWidth = 4;     // device pixels
    int paperWidth = 210;  // mm
    int paperHeight = 297;
    int paperSize = 9;     // paper-size code
};

// Reads the eight items, adding a missing one and replacing an empty or zero value with its
// default (both stored).
PrintOptionValues gfnLoadPrintOptions();

// Stores the four margins and the line width.
void gsbSavePrintOptions(int left, int right, int top, int bottom, int lineWidth);
