#pragma once
// The adapter tool's print dialog: one job, the adapter list (1001), and from the test buttons
// the printer test page (100) after that list. The printer, paper and margin frames are those
// of the data-input program's dialog (the shared PrintDialogParts and print run); there is no
// range or object choice. The property, preview, margin-frame, test and save controls show only
// when debug mode and the developer marker are both on.

#include "core/SingleInstance.h"
#include "core/WaitCursor.h"
#include "platform/ControlLock.h"
#include "printing/PrintDialogParts.h"
#include "printing/PrintJob.h"
#include "printing/PrintRun.h"

#include <QDialog>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace qz {

enum PrintModeCode : int { pmTestPage = 100, pmAdapterList = 1001 };

// Opens the print dialog modally for the job; with no printer on the computer, message 118
// instead.
void gsbShowPrintSetting(int iPrintMode);

class frmSetPrinter : public QDialog, public PrintRunHost, public SingleInstance<frmSetPrinter> {
    Q_OBJECT
public:
    frmSetPrinter();
    ~frmSetPrinter() override;

    PrintJob job;           // giPrintMode, giPageNo, giPageCount and the page model
    PrintDialogParts parts; // printer list, boxes, progress label, stop request
    int miStartPrinter = -1;

    void sbPrint() { gsbRunPrint(*this); }
    void sbEnableDialog(bool fEnable);

    QDialog *printDialog() override { return this; }
    PrintJob &printJob() override { return job; }
    PrintDialogParts &printParts() override { return parts; }
    bool landscapeJob() const override;
    // The test page comes out also when the operator declined the empty list.
    bool keepsDeclinedDocument() const override { return job.giPrintMode == pmTestPage; }
    bool runLayout() override;
    void enableDialog(bool fEnable) override { sbEnableDialog(fEnable); }
    QString documentName() const override;

    QGroupBox *fraPrinter;
    QLabel *lblPrinterName;
    QComboBox *cboPrinter;
    QPushButton *cmdProperty;
    QLabel *lblPrinter;
    QLabel *lblPrinterInfo;
    QGroupBox *fraPaper;
    std::array<QLabel *, 2> lblPaper{};
    QLabel *lblPaperSize;
    QLabel *lblOrientation;
    QGroupBox *fraMargin;
    std::array<QLineEdit *, 4> txtMargin{};   // left, top, right, bottom
    std::array<QSpinBox *, 4> updMargin{};
    QLabel *lblWidthLine;
    QLineEdit *txtWidthLine;
    QSpinBox *updWidthLine;
    QCheckBox *chkMargin;
    QPushButton *cmdSave;
    std::array<QPushButton *, 2> cmdTest{};
    QPushButton *cmdPreview;
    QPushButton *cmdHelp;
    QPushButton *cmdPrint;
    QPushButton *cmdBack;
    QLabel *lblPrint;

public slots:
    void done(int result) override;
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void cmdPrint_Click();
    void cmdPreview_Click();
    void cmdProperty_Click();
    void cmdTest_Click(int index);
    void cmdBack_Click();

private:
    void Form_Load();
    bool printerChosen();
    void startJob(bool preview);

    ControlLock mLock;                 // the controls locked while a job runs
    std::optional<WaitCursor> mBusy;   // while the dialog is locked
};

} // namespace qz
