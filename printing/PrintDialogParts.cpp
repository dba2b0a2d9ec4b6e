/*
 * Moves print settings between the dialog's controls, the memory of this program run, the stored
 * options and the print job. loadPrintOption fills the boxes and the job's paper; readBoxes later
 * turns the margins into twips, while rememberBoxes and saveBoxes keep the numbers for the run or
 * in the database. During printing, showPrintProgress yields to events and ends a stopped run by
 * exception. The control pointers have to be set before use.
 */
#include "printing/PrintDialogParts.h"

#include "core/QvrError.h"
#include "core/SharedProgramState.h"
#include "core/UpDownBuddy.h"
#include "core/WaitCursor.h"
#include "core/mdlInput.h"
#include "core/mdlMsg.h"
#include "platform/MsgBoxCodes.h"
#include "platform/Printers.h"
#include "platform/YieldSeam.h"
#include "printing/PrintJob.h"
#include "printing/PrintOptions.h"
#include "printing/PrintTarget.h"
#include "printing/mdlPaperSize.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {
constexpr int kMarginMin = 1, kMarginMax = 30, kLineMin = 1, kLineMax = 5;
constexpr int kMsgSaveMargins = 119;

void bindBox(QLineEdit *box, QSpinBox *upDown, int minimum, int maximum, EnterKey enter)
{
    upDown->setRange(minimum, maximum);
    gsbBindKeyFilter(box, KeyFilterKind::DigitOnly, enter);
    gsbBindUpDown(upDown, box);
    gsbBindSelectAllOnFocus(box);
    // The clamp runs on each text change, whether typed or set by code, so text that
    // loadPrintOption puts in passes through it too.
    QObject::connect(box, &QLineEdit::textChanged, box, [box, minimum, maximum] { gsbTextClampNumber(box, minimum, maximum); });
}
} // namespace

// Text that is empty or not a number gives 0, which loadPrintOption takes as nothing remembered.
int gfniBoxNumber(const QLineEdit *box) { return gfniRoundEven(box->text().toDouble()); }

void PrintDialogParts::bindBoxes()
{
    for (int i = 0; i < 4; ++i)
        bindBox(txtMargin[i], updMargin[i], kMarginMin, kMarginMax, EnterKey::Passes);
    // Enter in a margin box prints; in the line-width box it is a refused key and starts nothing.
    bindBox(txtWidthLine, updWidthLine, kLineMin, kLineMax, EnterKey::Filtered);
}

int PrintDialogParts::fillPrinterList()
{
    const QString current = Printers::currentName();
    int start = -1;
    {
        // Adding the first item to an empty combo box selects it and signals. Blocked here, that
        // signal cannot reach a handler such as printerChosen and overwrite miLastPrinter before
        // it is read below.
        const QSignalBlocker quiet(cboPrinter);
        for (const Printers::Info &printer : Printers::installed()) {
            cboPrinter->addItem(printer.name, printer.port);
            if (printer.name == current)
                start = cboPrinter->count() - 1;
        }
        // With the selection cleared, the choice below counts as a change and signals even for
        // index 0.
        cboPrinter->setCurrentIndex(-1);
    }
    const int last = gShared().print.miLastPrinter;
    // miLastPrinter counts from 1, and 0 means none chosen. A remembered 3 selects index 2 in a
    // list of three, but in a list of two the current printer is taken.
    cboPrinter->setCurrentIndex(last != 0 && cboPrinter->count() >= last ? last - 1 : start);
    return start;
}

void PrintDialogParts::printerChosen(int index)
{
    // A cleared selection arrives as -1 and leaves the remembered printer as it was.
    if (index < 0)
        return;
    gShared().print.miLastPrinter = index + 1;
    lblPrinterInfo->setText(cboPrinter->itemData(index).toString());
}

void PrintDialogParts::loadPrintOption(PrintJob &job)
{
    const PrintOptionValues values = gfnLoadPrintOptions();
    const PrintMemory &memory = gShared().print;
    const int stored[4] = {values.marginLeft, values.marginTop, values.marginRight, values.marginBottom};
    const int remembered[4] = {memory.miSaveMarginLeft, memory.miSaveMarginTop, memory.miSaveMarginRight,
                               memory.miSaveMarginBottom};
    // Remembered and stored numbers are paired by index with the boxes, so both arrays keep the
    // order left, top, right, bottom.
    for (int i = 0; i < 4; ++i)
        txtMargin[i]->setText(QString::number(remembered[i] != 0 ? remembered[i] : stored[i]));
    txtWidthLine->setText(QString::number(memory.miSaveLineWidth != 0 ? memory.miSaveLineWidth : values.lineWidth));
    // The stored size goes in before setPaperSize, which overwrites it for a known code and leaves
    // it standing for an unknown one.
    job.miPaperWidth = gfniMmToTwips(values.paperWidth);
    job.miPaperHeight = gfniMmToTwips(values.paperHeight);
    job.miPaperSize = values.paperSize;
    lblPaperSize->setText(QStringLiteral("%1×%2mm").arg(values.paperWidth).arg(values.paperHeight));
    setPaperSize(job, job.miPaperSize);
}

void PrintDialogParts::setPaperSize(PrintJob &job, int iPaperSize)
{
    // An unknown code changes only the job's code, so width, height and label must already be set.
    // A known code leaves job.miPaperSize alone; the caller stores it.
    const PaperSize *paper = gfnKnownPaper(iPaperSize);
    if (!paper) {
        job.miPaperSize = kUserPaperSize;
        return;
    }
    lblPaperSize->setText(QString::fromUtf8(paper->label));
    job.miPaperWidth = gfniMmToTwips(paper->width);
    job.miPaperHeight = gfniMmToTwips(paper->height);
}

void PrintDialogParts::readBoxes(PrintJob &job) const
{
    job.miMarginLeft = gfniMmToTwips(gfniBoxNumber(txtMargin[0]));
    job.miMarginTop = gfniMmToTwips(gfniBoxNumber(txtMargin[1]));
    job.miMarginRight = gfniMmToTwips(gfniBoxNumber(txtMargin[2]));
    job.miMarginBottom = gfniMmToTwips(gfniBoxNumber(txtMargin[3]));
    job.miLineWidth = gfniBoxNumber(txtWidthLine);
}

TestPageBoxes PrintDialogParts::testPageBoxes() const
{
    // The order here is left, right, top, bottom, unlike the box array, hence the indexes 0, 2, 1,
    // 3.
    return {txtMargin[0]->text(), txtMargin[2]->text(), txtMargin[1]->text(), txtMargin[3]->text(), txtWidthLine->text()};
}

void PrintDialogParts::rememberBoxes() const
{
    PrintMemory &memory = gShared().print;
    memory.miSaveMarginLeft = gfniBoxNumber(txtMargin[0]);
    memory.miSaveMarginTop = gfniBoxNumber(txtMargin[1]);
    memory.miSaveMarginRight = gfniBoxNumber(txtMargin[2]);
    memory.miSaveMarginBottom = gfniBoxNumber(txtMargin[3]);
    memory.miSaveLineWidth = gfniBoxNumber(txtWidthLine);
}

void PrintDialogParts::saveBoxes() const
{
    if (gfniShowMsg(kMsgSaveMargins) != mbrYes)
        return;
    const WaitCursor wait;
    gsbSavePrintOptions(gfniBoxNumber(txtMargin[0]), gfniBoxNumber(txtMargin[2]), gfniBoxNumber(txtMargin[1]),
                        gfniBoxNumber(txtMargin[3]), gfniBoxNumber(txtWidthLine));
}

void PrintDialogParts::showPrintProgress(int iPage, int iPageCount) const
{
    lblPrint->setText(QStringLiteral("%1/%2 ﾍﾟｰｼﾞを印刷中です。").arg(iPage, 2).arg(iPageCount, 3));
    // A click on stop is handled during this yield, so the flag is tested after it; tested before,
    // the stop would wait for the next call.
    gsbProcessEvents();
    if (mfStopRequest)
        throw InternalCancel();
}

void gsbStartPrintPage(PrintJob &job, bool marginFrame, bool debugMode)
{
    PrintTarget &target = *job.moPrintTarget;
    // A white dot and a blank on an opaque background mark the page as drawn on without showing
    // anything.
    target.point(0, 0, Qt::white);
    target.setTransparentText(false);
    target.printText(0, 0, QStringLiteral(" "));
    target.setTransparentText(true);
    const int width = job.miPrintRight - job.miMarginLeft;
    const int height = job.miPrintBottom - job.miMarginTop;
    // The white area goes down before the page's content, since a fill made later would cover it.
    if (job.mfPreview) {
        if (marginFrame)
            target.fillBox(job.miMarginLeft, job.miMarginTop, width, height, Qt::white);
        else
            target.fillBox(0, 0, job.miPaperWidth, job.miPaperHeight, Qt::white);
    } else if (marginFrame && debugMode) {
        target.box(job.miMarginLeft, job.miMarginTop, width, height);
    }
}
