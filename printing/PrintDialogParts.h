#pragma once
// The parts both programs' print dialogs share: the printer list with its port label, the paper
// label, the margin and line-width boxes with their up-downs, the progress label and the stop
// flag, and what is remembered of them for the rest of the program run (SharedProgramState::
// print). Each dialog builds its own controls and hands them over here.

#include "printing/PrinterTestPage.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
struct PrintJob;

struct PrintDialogParts {
    QComboBox *cboPrinter = nullptr;
    QLabel *lblPrinterInfo = nullptr;
    QLabel *lblPaperSize = nullptr;
    std::array<QLineEdit *, 4> txtMargin{};   // left, top, right, bottom (mm)
    std::array<QSpinBox *, 4> updMargin{};
    QLineEdit *txtWidthLine = nullptr;
    QSpinBox *updWidthLine = nullptr;
    QLabel *lblPrint = nullptr;
    bool mfStopRequest = false;

    // The boxes' rules: digits only, kept within their up-down's range (margins 1-30, line
    // width 1-5), the whole text selected on focus.
    void bindBoxes();
    // Fills the printer list and selects the printer chosen last in this run (unless the list
    // became shorter), else the current printer; gives the current printer's index.
    int fillPrinterList();
    // cboPrinter's click: remembers the choice and shows the printer's port.
    void printerChosen(int index);
    // sbLoadPrintOption: the boxes (the numbers remembered from the last closing first), the
    // paper label and the job's paper.
    void loadPrintOption(PrintJob &job);
    // sbSetPaperSize: the paper label and the job's paper of a code; any other code becomes
    // the user size with the stored width and height.
    void setPaperSize(PrintJob &job, int iPaperSize);
    // The margins and line width of the boxes into the job (margins in twips).
    void readBoxes(PrintJob &job) const;
    // The boxes' texts as typed, for the printer test page.
    TestPageBoxes testPageBoxes() const;
    // Remembers the boxes' numbers for the next opening (the dialog's unload).
    void rememberBoxes() const;
    // "保存": after Yes to message 119, stores the margins and the line width.
    void saveBoxes() const;
    // sbShowPrintProgress: "pp/ ccc ﾍﾟｰｼﾞを印刷中です。", then a stop request ends the run.
    void showPrintProgress(int iPage, int iPageCount) const;
};

// The number a box holds (rounded, halves to even).
int gfniBoxNumber(const QLineEdit *box);

// The start of every page header: the page taken, text backgrounds transparent; a preview's
// paper painted white (only inside the margins with the margin frame ticked), a printed page's
// printing area outlined with the margin frame ticked in debug mode.
void gsbStartPrintPage(PrintJob &job, bool marginFrame, bool debugMode);
