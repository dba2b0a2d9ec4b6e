/*
 * Shows one drawn page of the host's job as a pixmap on a label that the scroll bars move about
 * inside a clipping viewport. The page must be handed to showPage() before the window is shown,
 * because Form_Activate() takes the scroll ranges from the label's size. A page button goes
 * through turnPage(), which changes giPageNo in the shared job, runs the print again and then sets
 * the controls for the new page. That run may close the window, so nothing of it is touched
 * afterwards until this has been checked.
 */
#include "printing/frmPrintPreview.h"

#include "core/FormKeys.h"
#include "core/ScreenKit.h"
#include "core/WaitCursor.h"
#include "core/mdlErrorReport.h"
#include "platform/Twips.h"
#include "platform/YieldSeam.h"
#include "printing/PrintJob.h"
#include "printing/PrintRun.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <optional>

namespace {
// The paper sits this far inside the viewport at either end of a scroll range.
constexpr int kBorder = 120;

}

// The host is not owned and must outlive the window. Its job must already exist, since the page
// label is filled from it here.
frmPrintPreview::frmPrintPreview(PrintRunHost *host)
    : QDialog(host->printDialog(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_host(host)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("プレビュー"));
    // Closing destroys the window, so a pointer to it must not be used after a close without a
    // check.
    setAttribute(Qt::WA_DeleteOnClose);
    setFormSize(this, 12705, 10065);

    cmdPageBack = named(new QPushButton(QStringLiteral("前のページ"), this), "cmdPageBack", Twips::toPixels(240, 50, 1215, 375));
    cmdPageNext = named(new QPushButton(QStringLiteral("次のページ"), this), "cmdPageNext", Twips::toPixels(1560, 50, 1215, 375));
    cmdBack = named(new QPushButton(QStringLiteral("閉じる"), this), "cmdBack", Twips::toPixels(2880, 50, 1215, 375));
    setFormButtons(this, cmdBack, cmdBack);
    lblPage = named(new QLabel(QStringLiteral("1/1"), this), "lblPage", Twips::toPixels(4800, 120, 570, 240));
    lblPage->setFrameStyle(QFrame::Box | QFrame::Plain);
    picView = named(new QWidget(this), "picView", Twips::toPixels(120, 480, 12255, 9255));
    picView->setAutoFillBackground(true);
    QPalette workspace = picView->palette();
    workspace.setColor(QPalette::Window, palette().color(QPalette::Dark));
    picView->setPalette(workspace);
    // A child of picView, so whatever is scrolled beyond the viewport is clipped. The size is a
    // starting one that showPage() replaces.
    picPaper = named(new QLabel(picView), "picPaper", Twips::toPixels(kBorder, kBorder, 11906, 16838));
    picPaper->setAutoFillBackground(true);
    QPalette paper = picPaper->palette();
    paper.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    picPaper->setPalette(paper);
    vsbPage = named(new QScrollBar(Qt::Vertical, this), "vsbPage", Twips::toPixels(12360, 480, 255, 9255));
    // Starting values; Form_Activate() replaces them when the paper needs scrolling.
    vsbPage->setRange(0, 1255);
    vsbPage->setSingleStep(314);
    vsbPage->setPageStep(1255);
    hsbPage = named(new QScrollBar(Qt::Horizontal, this), "hsbPage", Twips::toPixels(120, 9720, 12255, 255));

    connectGuarded(cmdPageNext, &QPushButton::clicked, this, &frmPrintPreview::cmdPageNext_Click);
    connectGuarded(cmdPageBack, &QPushButton::clicked, this, &frmPrintPreview::cmdPageBack_Click);
    connectGuarded(cmdBack, &QPushButton::clicked, this, &frmPrintPreview::cmdBack_Click);
    connect(vsbPage, &QScrollBar::valueChanged, this, &frmPrintPreview::vsbPage_Change);
    connect(hsbPage, &QScrollBar::valueChanged, this, &frmPrintPreview::hsbPage_Change);

    // Load
    cmdPageBack->setEnabled(false);
    cmdPageNext->setEnabled(false);
    setPageLabel();
}

void frmPrintPreview::showPage(const QImage &page)
{
    // One image pixel takes one screen pixel. The scroll ranges are not recomputed here, so pages
    // turned to are expected to have the first one's size.
    picPaper->resize(page.size());
    picPaper->setPixmap(QPixmap::fromImage(page));
}

void frmPrintPreview::showEvent(QShowEvent *event)
{
    // Runs at each showing of the window, which also puts the buttons back to their first-page
    // state.
    QDialog::showEvent(event);
    Form_Activate();
}

void frmPrintPreview::setPageLabel()
{
    lblPage->setText(QStringLiteral("%1/%2").arg(m_host->printJob().giPageNo).arg(m_host->printJob().giPageCount));
}

void frmPrintPreview::Form_Activate()
{
    setPageLabel();
    // A job of one page leaves both page buttons off.
    cmdPageNext->setEnabled(m_host->printJob().giPageCount != 1);
    cmdPageBack->setEnabled(false);
    // Ranges in twips: the paper plus a border at either end, less what the viewport shows.
    const auto range = [](QScrollBar *bar, int paper, int view) {
        // Paper 16830 high in a view of 9255 gives a span of 7815. At 0 the paper's top lies at
        // 120; at 7815 it lies at -7695, and the bottom at 9135, again 120 short of the view's
        // edge.
        const int span = paper - view + 2 * kBorder;
        const bool scrolls = paper + 2 * kBorder > view;
        if (scrolls) {
            bar->setRange(0, span);
            // One click in the trough goes from end to end, one on an arrow half the way.
            bar->setPageStep(span);
            bar->setSingleStep(span / 2);
        }
        bar->setEnabled(scrolls);
        return scrolls;
    };
    // Remembered because turnPage() switches both bars off and has to put back the right state.
    m_hsbEnabled = range(hsbPage, picPaper->width() * Twips::PerPixel, picView->width() * Twips::PerPixel);
    m_vsbEnabled = range(vsbPage, picPaper->height() * Twips::PerPixel, picView->height() * Twips::PerPixel);
}

// A higher value moves the paper up; its horizontal place is kept, as the other bar owns that.
void frmPrintPreview::vsbPage_Change(int value) { picPaper->move(picPaper->x(), Twips::toPixels(kBorder - value)); }

void frmPrintPreview::hsbPage_Change(int value) { picPaper->move(Twips::toPixels(kBorder - value), picPaper->y()); }

void frmPrintPreview::turnPage(int step)
{
    // Held in an optional so that the wait cursor can be ended before the function returns.
    std::optional<WaitCursor> wait(std::in_place);
    // Everything goes off before events are processed and the page is drawn, so no second turn can
    // start during the run. With cmdBack off, reject() ignores Esc as well.
    for (QWidget *control : {static_cast<QWidget *>(cmdPageBack), static_cast<QWidget *>(cmdPageNext),
                             static_cast<QWidget *>(cmdBack), static_cast<QWidget *>(vsbPage),
                             static_cast<QWidget *>(hsbPage)})
        control->setEnabled(false);
    gsbProcessEvents();
    // Not checked against the page count: the buttons' enabled states keep the number between 1
    // and giPageCount.
    m_host->printJob().giPageNo += step;
    // The run may close the window and so delete it; the guarded pointer then turns null, while
    // isVisible() catches a window closed but not yet deleted.
    const QPointer<frmPrintPreview> alive(this);
    gsbRunPrint(*m_host);
    wait.reset();
    if (!alive || !isVisible())
        return;   // the print run closed the preview (nothing to show, or a failure)
    setPageLabel();
    const int page = m_host->printJob().giPageNo;
    // Page 6 of 7 can still go forward, page 7 cannot.
    cmdPageNext->setEnabled(page <= m_host->printJob().giPageCount - 1);
    cmdPageBack->setEnabled(page > 1);
    cmdBack->setEnabled(true);
    vsbPage->setEnabled(m_vsbEnabled);
    hsbPage->setEnabled(m_hsbEnabled);
    // Disabling the pressed page button took the keyboard focus away with it. It comes back to
    // that button, or to the other one at either end of the job, so that the next Enter turns
    // the page again instead of going to 閉じる.
    QPushButton *pressed = step > 0 ? cmdPageNext : cmdPageBack;
    QPushButton *other = step > 0 ? cmdPageBack : cmdPageNext;
    (pressed->isEnabled() ? pressed : other)->setFocus(Qt::OtherFocusReason);
}

void frmPrintPreview::cmdPageNext_Click() { turnPage(1); }

void frmPrintPreview::cmdPageBack_Click() { turnPage(-1); }

// Calls the base class directly, since this class's reject() calls back into this method and would
// never end.
void frmPrintPreview::cmdBack_Click() { QDialog::reject(); }

// Skips the test in reject(), because cmdBack is off while a page turn is running and the run must
// still be able to close the window.
void frmPrintPreview::closeFromRun() { QDialog::reject(); }

// QDialog calls this for Esc; it has no effect while cmdBack is disabled.
void frmPrintPreview::reject()
{
    if (cmdBack->isEnabled())
        cmdBack_Click();
}
