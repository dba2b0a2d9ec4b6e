#pragma once
// The print dialog: every print job of the program starts here. The operator chooses the
// printer, sees the paper and orientation of the job, sets the margins and the line width and,
// for the calendar and day-pattern jobs, what and which range to print; the print button runs
// the job through sbPrint, onto the printer or, in debug mode, into the preview.
//
// The job variables live in `job` (PrintJob.h); the printer list, paper label, margin boxes and
// progress label are the parts both programs share (`parts`, PrintDialogParts.h), and so is
// the print run (PrintRun.h).

#include "core/SingleInstance.h"
#include "core/WaitCursor.h"
#include "platform/ControlLock.h"
#include "printing/PrintDialogParts.h"
#include "printing/PrintJob.h"
#include "printing/PrintRun.h"

#include <QDate>
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class SpreadGrid;

// Job codes of the print dialog.
enum PrintModeCode : int {
    pmChimeList = 1,
    pmMessageList = 2,
    pmDayPattern = 3,
    pmPatternFixedTab = 4,
    pmPatternBgmTab = 5,
    pmSpecialDay = 6,
    pmMonthlyBase = 7,
    pmNationalHoliday = 8,
    pmHoliday = 9,
    pmAnnualSchedule = 10,
    pmDeviceSettings = 12,
    pmErrorInfo = 13,
    pmWeeklyBase = 14,
    pmTestPage = 100,
    pmGridMonthlyBase = 107, // table-form prints of the editors' grids: the job + 100
    pmGridHoliday = 109,
    pmReducedCalendar = 110, // job 10 with the reduced calendar as its first target
    pmGridWeeklyBase = 114,
};

class frmSetPrinter : public QDialog, public SingleInstance<frmSetPrinter>, public PrintRunHost {
    Q_OBJECT
public:
    // Builds and loads the dialog for the job `printMode`; `printMode` outside the known jobs is
    // a fatal error report.
    explicit frmSetPrinter(int printMode, QWidget *parent = nullptr);
    ~frmSetPrinter() override;

    // Where the page header takes the open project's name from (the main menu registers it).
    static void setFileNameSource(std::function<QString()> source);
    // The editors' grids that the table-form jobs print, by name ("sstMonth", "sstWeek",
    // "sstSaturday", "sstHoliday"); a grid drops out when it is deleted.
    static void registerGrid(const QString &name, SpreadGrid *grid);

    PrintJob job;
    PrintDialogParts parts;
    int &giPatternNo;
    // The database the layouts read: the opening screen's; empty for the open project.
    QString databasePath;
    // The PC's date: the current year of the calendar jobs.
    std::function<QDate()> clock = &QDate::currentDate;
    int miDefaultPrinter = -1;
    int miLastYear = 0;
    bool &mfPrintStop = parts.mfStopRequest;

    void sbPrint();
    // Prints a grid in table form on the run's printer, orientation 1 portrait or 2 landscape;
    // false after an error, which it reports itself. Only the operator's stop passes through.
    bool fnfPrintGridTable(SpreadGrid *grid, int orientation);
    int fniPrintHeader();
    void sbShowPrintProgress(int iPage, int iPageCount);
    void sbEnableControls(bool fEnable);
    void sbLoadPrintOption();
    // The paper label and size of a paper code; any other code becomes 256 (the stored size).
    void sbSetPaperSize(int iPaperSize);
    // Marks the day patterns 0-99 that the comma-separated text names.
    static void sbSetPatternFlags(const QString &sText, std::array<bool, 100> &fSel);

    QGroupBox *fraPrinter;
    QComboBox *cboPrinter;
    QLabel *lblPrinterInfo;
    QPushButton *cmdProperty;
    QGroupBox *fraPaper;
    QLabel *lblPaperSize;
    QLabel *lblOrientation;
    QGroupBox *fraMargin;
    std::array<QLineEdit *, 4> txtMargin{};   // left, top, right, bottom
    std::array<QSpinBox *, 4> updMargin{};
    QLineEdit *txtWidthLine;
    QSpinBox *updWidthLine;
    QPushButton *cmdSave;
    QCheckBox *chkMargin;
    QGroupBox *fraRange;
    std::array<QRadioButton *, 2> optMode{};
    std::array<QComboBox *, 2> cboYear{};     // from, to
    std::array<QComboBox *, 2> cboMonth{};
    std::array<QLabel *, 2> lblRange{};       // "から", "まで"
    QGroupBox *fraDayPattern;
    QLineEdit *txtDayPattern;
    QPushButton *cmdDayPattern;
    QGroupBox *fraObject;
    std::array<QRadioButton *, 3> optObject{};
    QPushButton *cmdPrint;
    QPushButton *cmdBack;
    QPushButton *cmdPreview;
    std::array<QPushButton *, 2> cmdTest{};   // portrait, landscape
    QLabel *lblPrint;

    QDialog *printDialog() override { return this; }
    PrintJob &printJob() override { return job; }
    PrintDialogParts &printParts() override { return parts; }
    bool landscapeJob() const override { return landscape(); }
    bool runLayout() override;
    void enableDialog(bool fEnable) override { sbEnableControls(fEnable); }
    QString documentName() const override;
    // The test page comes out also when its chime list was declined.
    bool keepsDeclinedDocument() const override { return job.giPrintMode == pmTestPage; }

public slots:
    void done(int result) override;
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void Form_Load();
    void cboPrinter_Click(int index);
    void cboYear_Click(int index);
    void cboMonth_Click(int index);
    void optObject_Click(int index);
    void txtDayPattern_Change();
    void cmdPrint_Click();
    void cmdPreview_Click();
    void cmdBack_Click();
    void cmdSave_Click();
    void cmdProperty_Click();
    void cmdTest_Click(int index);
    void cmdDayPattern_Click();

private:
    bool fnfPrintChecks();
    void startJob(bool preview);
    struct MonthRange {
        int firstYear, lastYear, firstMonth, lastMonth;
    };
    // The calendar jobs' range; none after telling the operator the current year has no data.
    std::optional<MonthRange> printRange();
    void optObject_MouseUp();
    void cmdPrint_MouseUp();
    bool printGridJob();
    QString projectPath() const;
    void sbMonthRule(int side);
    void setOrientation(bool landscape);
    bool landscape() const;

    ControlLock mLock;                 // the controls locked while a job runs
    std::optional<WaitCursor> mBusy;   // while the dialog is locked
};
