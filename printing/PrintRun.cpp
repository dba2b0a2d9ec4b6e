#include "printing/PrintRun.h"

#include "core/ModalWait.h"
#include "core/QvrError.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "core/mdlMsg.h"
#include "platform/Printers.h"
#include "platform/Twips.h"
#include "platform/YieldSeam.h"
#include "printing/PrintDialogParts.h"
#include "printing/PrintJob.h"
#include "printing/PrintTarget.h"
#include "printing/frmPrintPreview.h"
#include "printing/mdlApi.h"
#include "printing/mdlPaperSize.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPrinter>
#include <algorithm>
#include <memory>

namespace {
constexpr int kMsgPrinterError = 31;
constexpr int kMsgPrinted = 120;
// The preview page is drawn at the screen's scale: 15 twips a pixel.
constexpr int kPreviewDpi = 96;

// Tells of a failed run by its error number (a fatal report ends the program).
void reportFailure(const QvrError &error)
{
    switch (error.number()) {
    case ErrNo::InternalCancel:
        break;
    case ErrNo::InvalidPropertyValue:
        gfniShowMsg(kMsgPrinterError);
        break;
    case ErrNo::DeviceIO:
    case ErrNo::DeviceUnavailable:
    case ErrNo::PrinterError:
    case ErrNo::PrinterPropertyUnsupported:
    case ErrNo::PrinterInfoUnavailable:
    case ErrNo::WrongArguments:
        gfniShowMsg(kMsgPrinterError);
        gsbErrorReport(QString(), false);
        break;
    default:
        gsbErrorReport(QString(), true);
        break;
    }
}
} // namespace

void gsbRunPrint(PrintRunHost &host)
{
    QDialog *dialog = host.printDialog();
    const QPointer<QDialog> alive(dialog);
    PrintJob &job = host.printJob();
    PrintDialogParts &parts = host.printParts();
    host.enableDialog(false);
    QPointer<frmPrintPreview> preview = dialog->findChild<frmPrintPreview *>();
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<PrintTarget> target;
    QImage page;
    bool result = false;
    // Ends what the job began: the preview keeps its page, a printed job is ended (or, when it
    // drew nothing or failed, abandoned so no blank sheet comes out).
    const auto finish = [&](bool keep) {
        job.moPrintTarget = nullptr;
        job.moPrinter = nullptr;
        const bool abandon = printer && !keep && target && target->isActive();
        if (abandon)
            printer->abort();
        target.reset();
        // A printer into a file has written part of the document already: none is left.
        if (abandon && !printer->outputFileName().isEmpty())
            tryDeleteFile(printer->outputFileName());
    };
    // A job that failed is ended, its preview closed and the dialog closed as cancelled.
    const auto endFailed = [&] {
        finish(false);
        if (preview)
            preview->closeFromRun();
        if (alive) {
            host.enableDialog(true);
            dialog->done(QDialog::Rejected);
        }
    };
    try {
        parts.readBoxes(job);
        const bool landscape = host.landscapeJob();
        if (landscape != (job.miPaperWidth > job.miPaperHeight))
            std::swap(job.miPaperWidth, job.miPaperHeight);
        if (job.mfPreview) {
            if (!preview)
                preview = new frmPrintPreview(&host);
            if (job.miLineWidth > 1)
                job.miLineWidth /= 2;
            page = QImage(Twips::toPixels(job.miPaperWidth), Twips::toPixels(job.miPaperHeight), QImage::Format_RGB32);
            const int dotsPerMeter = qRound(kPreviewDpi / 0.0254);
            page.setDotsPerMeterX(dotsPerMeter);
            page.setDotsPerMeterY(dotsPerMeter);
            page.fill(QColor(0xE0, 0xE0, 0xE0));
            target = std::make_unique<PrintTarget>(&page);
        } else {
            printer = Printers::open(parts.cboPrinter->currentText());
            printer->setDocName(host.documentName());
            printer->setPageSize(gfnPaperSheet(job.miPaperSize, gfniRoundEven(job.miPaperWidth / 56.7),
                                               gfniRoundEven(job.miPaperHeight / 56.7)));
            // The offsets as the paper leaves them, before the orientation turns the page.
            const int offX = gfniPrinterOffsetX(*printer);
            const int offY = gfniPrinterOffsetY(*printer);
            printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            if (landscape) {
                job.miMarginTop -= offX;
                job.miMarginLeft -= offY;
            } else {
                job.miMarginTop -= offY;
                job.miMarginLeft -= offX;
            }
            job.miMarginRight += offX;
            job.miMarginBottom += offY;
            target = std::make_unique<PrintTarget>(printer.get(), [p = printer.get()] { return p->newPage(); });
            job.moPrinter = printer.get();
            // A margin narrower than the printer's unprintable edge would put the page where the
            // printer cannot print: the printing area keeps to the printable one.
            job.miMarginLeft = std::max(job.miMarginLeft, 0);
            job.miMarginTop = std::max(job.miMarginTop, 0);
            job.miMarginRight = std::max(job.miMarginRight, job.miPaperWidth - int(target->scaleWidth()));
            job.miMarginBottom = std::max(job.miMarginBottom, job.miPaperHeight - int(target->scaleHeight()));
        }
        target->setLineWidth(job.miLineWidth);
        job.moPrintTarget = target.get();
        job.miPrintRight = job.miPaperWidth - job.miMarginRight;
        job.miPrintBottom = job.miPaperHeight - job.miMarginBottom;
        parts.lblPrint->clear();
        parts.lblPrint->show();
        gsbProcessEvents();
        result = host.runLayout();
        if (target->failed())
            throw QvrError(ErrNo::PrinterError, QStringLiteral("the printer refused the document or a page"));
    } catch (const QvrError &error) {
        reportFailure(error);
        endFailed();
        return;
    } catch (const std::exception &) {
        // The project the storage keeps back (held, failing or damaged) is told by cause and
        // file; the job ends as a failed one and the screen that asked goes on.
        if (!tellStorageFault(std::current_exception()))
            gsbErrorReport(QString(), true);
        endFailed();
        return;
    }
    finish(result || host.keepsDeclinedDocument());
    if (job.mfPreview) {
        if (!result) {
            if (preview)
                preview->closeFromRun();
        } else if (preview) {
            preview->showPage(page);
            if (!preview->isVisible())
                gsbRunModalWait(*preview);
        }
        if (alive)
            host.enableDialog(true);
        return;
    }
    if (!result) {
        host.enableDialog(true);
        return;
    }
    gfniShowMsg(kMsgPrinted);
    if (!alive)
        return;
    host.enableDialog(true);
    dialog->hide();
    gsbProcessEvents();
    dialog->done(QDialog::Accepted);
}
