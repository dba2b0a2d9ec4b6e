#pragma once
// The print run both programs' print dialogs share (sbPrint): the page model from the boxes,
// the surface (the chosen printer, with its margins corrected for the printer's offsets and kept
// within its printable area, or the preview's page), the dialog's layout, the surface closed,
// and the outcome: a preview shown, a printed job ended with message 120 and the dialog closed,
// a declined job leaving the dialog open. Every failure ends in one handler: printer and device
// errors (57, 68, 482-484) and 450 give message 31 and a report, 380 message 31, a stop nothing;
// any other error is fatal. The surface is then given up (a printed document aborted), the
// preview closed and the dialog closed.

#include <QString>

class QDialog;
struct PrintDialogParts;
struct PrintJob;

class PrintRunHost {
public:
    virtual ~PrintRunHost() = default;
    virtual QDialog *printDialog() = 0;
    virtual PrintJob &printJob() = 0;
    virtual PrintDialogParts &printParts() = 0;
    virtual bool landscapeJob() const = 0;
    // Draws the job onto job.moPrintTarget (the page job.giPageNo in a preview): true when it
    // drew, false when nothing is to be printed. Failures throw.
    virtual bool runLayout() = 0;
    // Locks (false) or unlocks (true) the dialog around a run.
    virtual void enableDialog(bool fEnable) = 0;
    // The printed document's name: the job's name in the printer's queue, and the name a PDF
    // printer gives its file.
    virtual QString documentName() const = 0;
    // Whether a printed document comes out although the layout declined the job (the run
    // still counts as declined).
    virtual bool keepsDeclinedDocument() const { return false; }
};

// Runs the host's job once, on the printer or (job.mfPreview) into the preview window.
void gsbRunPrint(PrintRunHost &host);
