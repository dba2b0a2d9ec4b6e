/*
 * Runs the modal print dialog of the adapter tool, from printer check to finished job.
 * gsbShowPrintSetting loads a new dialog, stores the print mode in its job and waits until it
 * closes. The buttons go through startJob to the shared print run, which calls back through the
 * PrintRunHost overrides for the mode's pages, the orientation and the locking of controls. The
 * job, the parts object and the orientation label carry the state between these steps. While a job
 * runs cmdPrint is locked, and the stop button reads that to choose between closing and stopping.
 */
#include "qztool/adapters/frmSetPrinter.h"

#include "core/FormKeys.h"
#include "core/ModalWait.h"
#include "core/QvrError.h"
#include "core/ScreenKit.h"
#include "core/mdlErrorReport.h"
#include "core/mdlMsg.h"
#include "platform/Database.h"
#include "platform/Printers.h"
#include "platform/StdDialogs.h"
#include "platform/Twips.h"
#include "platform/YieldSeam.h"
#include "printing/PrinterTestPage.h"
#include "qztool/adapters/mdlPrintAdapterList.h"
#include "qztool/shell/QzProgramState.h"
#include "qztool/shell/mdlQzSetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>

namespace qz {

namespace {

constexpr int kMsgNoPrinterChosen = 117;
constexpr int kMsgNoPrinter = 118;
// These texts are state as well as display: landscapeJob() compares the label with kLandscape, so
// the label must be set from these constants.
const QString kPortrait = QStringLiteral("縦方向");
const QString kLandscape = QStringLiteral("横方向");

// Names a control and places it in twips; without a size it keeps its own (an auto-sized label).
template <class Control>
Control *placed(Control *control, const QString &name, int left, int top, int width = 0, int height = 0)
{
    // Height counts only together with a width; a call with neither merely moves the control.
    if (width > 0)
        return named(control, name, Twips::toPixels(left, top, width, height));
    named(control, name)->move(Twips::toPixels(left), Twips::toPixels(top));
    return control;
}

// A value label one line high as its form gives it (180 twips, a line of the form's own font):
// the Japanese font's lines are taller, so its text takes the largest size whose line the
// label holds (within the pixel the text may overhang).
QLabel *oneLine(QLabel *label)
{
    QFont font = label->font();
    int pixels = QFontInfo(font).pixelSize();
    font.setPixelSize(pixels);
    // Shrinks one pixel at a time and stops at 1 at the latest. At 15 twips to the pixel a 180
    // twip label is 12 pixels high, so the loop ends once a line needs 13 pixels or less.
    while (pixels > 1 && QFontMetrics(font).height() > label->height() + 1)
        font.setPixelSize(--pixels);
    label->setFont(font);
    return label;
}

} // namespace

void gsbShowPrintSetting(int iPrintMode)
{
    // Checked before loading, so without a printer no dialog is built and an already loaded one is
    // left alone.
    if (Printers::currentName().isEmpty()) {
        gfniShowMsg(kMsgNoPrinter);
        return;
    }
    // Drops a dialog left from an earlier call, so the constructor and Form_Load run again and
    // read the current printers and options.
    frmSetPrinter::unload();
    frmSetPrinter *dialog = frmSetPrinter::load();
    // Setting the mode after construction is early enough, because runLayout reads it when a job
    // starts.
    dialog->job.giPrintMode = iPrintMode;
    // Unloads the dialog on every way out of this function, also when the modal wait throws.
    const auto closed = qScopeGuard([] { frmSetPrinter::unload(); });
    gsbRunModalWait(*dialog);
}

frmSetPrinter::frmSetPrinter()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSetPrinter"));
    setFormSize(this, 7260, 4050);

    // Made first, as they stand above the rest, so Tab starts with them; they are raised over the
    // printer frame's top edge once it is made.
    cmdTest[0] = placed(new QPushButton(QStringLiteral("ﾃｽﾄ印刷（縦）"), this), QStringLiteral("cmdTest_0"), 1560, 0, 1335, 375);
    cmdTest[1] = placed(new QPushButton(QStringLiteral("ﾃｽﾄ印刷（横）"), this), QStringLiteral("cmdTest_1"), 3000, 0, 1335, 375);
    fraPrinter = placed(new QGroupBox(QStringLiteral("ﾌﾟﾘﾝﾀ"), this), QStringLiteral("fraPrinter"), 120, 120, 6975, 1215);
    // Ends just before the list it names, so the list does not cover its colon.
    lblPrinterName = placed(new QLabel(QStringLiteral("プリンタ名："), fraPrinter), QStringLiteral("lblPrinterName"), 120, 390, 1155, 240);
    lblPrinterName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cboPrinter = placed(new QComboBox(fraPrinter), QStringLiteral("cboPrinter"), 1320, 360, 3975, 300);
    cboPrinter->setToolTip(QStringLiteral("印刷するプリンタを選択してください。"));
    cmdProperty = placed(new QPushButton(QStringLiteral("ﾌﾟﾛﾊﾟﾃｨ"), fraPrinter), QStringLiteral("cmdProperty"), 5520, 240, 1215, 300);
    lblPrinter = placed(new QLabel(QStringLiteral("場所："), fraPrinter), QStringLiteral("lblPrinter"), 360, 840);
    lblPrinterInfo = oneLine(placed(new QLabel(fraPrinter), QStringLiteral("lblPrinterInfo"), 1440, 840, 3495, 180));

    // A child of the dialog, not of fraPrinter, though it lies inside that frame's area. It is
    // created after the frame and so stacks above it; created earlier, it would need raising like
    // the test buttons.
    cmdPreview = placed(new QPushButton(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), this), QStringLiteral("cmdPreview"), 5640, 720, 1215, 495);

    fraPaper = placed(new QGroupBox(QStringLiteral("用紙"), this), QStringLiteral("fraPaper"), 120, 1440, 3495, 1575);
    lblPaper[0] = placed(new QLabel(QStringLiteral("用紙サイズ："), fraPaper), QStringLiteral("lblPaper_0"), 360, 480);
    lblPaperSize = oneLine(placed(new QLabel(fraPaper), QStringLiteral("lblPaperSize"), 1440, 480, 1950, 180));
    lblPaper[1] = placed(new QLabel(QStringLiteral("印刷方向："), fraPaper), QStringLiteral("lblPaper_1"), 360, 960);
    lblOrientation = oneLine(placed(new QLabel(kPortrait, fraPaper), QStringLiteral("lblOrientation"), 1440, 960, 1200, 180));

    fraMargin = placed(new QGroupBox(QStringLiteral("余白"), this), QStringLiteral("fraMargin"), 3840, 1440, 3255, 1575);
    // The check box in the frame's caption comes first for Tab, as it stands.
    chkMargin = placed(new QCheckBox(fraMargin), QStringLiteral("chkMargin"), 600, 0, 255, 255);
    // Each box and its up-down sit between the side's name and the unit ("左：", box, "mm"):
    // two labels rather than one caption with a blank under the box, so the unit follows the
    // up-down whatever width the font gives the blank.
    struct MarginPlace { const char *label; int labelX, labelY, boxX, boxY, boxWidth; };
    const MarginPlace places[4] = {{"左：", 240, 450, 600, 360, 375},
                                   {"上：", 240, 810, 600, 720, 375},
                                   {"右：", 1680, 450, 2040, 360, 390},
                                   {"下：", 1680, 810, 2040, 720, 390}};
    // The index order left, top, right, bottom is shared by the boxes and their up-downs. For i =
    // 2 the box starts at 2040 and is 390 wide, so the up-down stands at 2430 and the unit at 2430
    // + 240 + 45 = 2715 twips.
    for (int i = 0; i < 4; ++i) {
        const MarginPlace &p = places[i];
        placed(new QLabel(QString::fromUtf8(p.label), fraMargin), QStringLiteral("lblMargin_%1").arg(i), p.labelX, p.labelY);
        txtMargin[i] = placed(new QLineEdit(fraMargin), QStringLiteral("txtMargin_%1").arg(i), p.boxX, p.boxY, p.boxWidth, 270);
        updMargin[i] = placed(new QSpinBox(fraMargin), QStringLiteral("updMargin_%1").arg(i), p.boxX + p.boxWidth, p.boxY, 240, 270);
        placed(new QLabel(QStringLiteral("mm"), fraMargin), QStringLiteral("lblMarginUnit_%1").arg(i),
               p.boxX + p.boxWidth + 240 + 45, p.labelY);
    }
    lblWidthLine = placed(new QLabel(QStringLiteral("線の太さ："), fraMargin), QStringLiteral("lblWidthLine"), 240, 1245);
    txtWidthLine = placed(new QLineEdit(fraMargin), QStringLiteral("txtWidthLine"), 1080, 1155, 375, 270);
    updWidthLine = placed(new QSpinBox(fraMargin), QStringLiteral("updWidthLine"), 1455, 1155, 240, 270);
    cmdSave = placed(new QPushButton(QStringLiteral("保存"), fraMargin), QStringLiteral("cmdSave"), 2160, 1080, 855, 375);

    for (QPushButton *test : cmdTest)
        test->raise();
    // Takes the same place as cmdPrint and is hidden, so the two do not cover each other.
    cmdHelp = placed(new QPushButton(QStringLiteral("ヘルプ"), this), QStringLiteral("cmdHelp"), 4800, 3240, 1095, 615);
    cmdHelp->hide();
    cmdPrint = placed(new QPushButton(QStringLiteral("印刷"), this), QStringLiteral("cmdPrint"), 4800, 3240, 1095, 615);
    cmdPrint->setToolTip(QStringLiteral("印刷を開始します。"));
    // clicked() comes from the left button, so the right-button release has to be caught by
    // eventFilter.
    cmdPrint->installEventFilter(this);
    cmdBack = placed(new QPushButton(QStringLiteral("中止"), this), QStringLiteral("cmdBack"), 6000, 3240, 1095, 615);
    cmdBack->setToolTip(QStringLiteral("印刷を中止します。"));
    // No cancel button is given: a close request arrives at reject(), which acts as cmdBack.
    setFormButtons(this, cmdPrint, nullptr);
    lblPrint = oneLine(placed(new QLabel(this), QStringLiteral("lblPrint"), 660, 3660, 2415, 180));
    lblPrint->hide();

    // Hands the controls over by pointer, so this must follow their creation and come before
    // bindBoxes() and Form_Load.
    parts = {cboPrinter, lblPrinterInfo, lblPaperSize, txtMargin, updMargin, txtWidthLine, updWidthLine, lblPrint};
    parts.bindBoxes();
    // Reads the check box and debug mode when a header is printed, not now, so a later tick still
    // counts.
    job.fniPrintHeader = [this] { return fniPrintPageHeader(job, chkMargin->isChecked(), gQz().gfDebugMode); };
    job.sbShowPrintProgress = [this](int iPage, int iPageCount) { parts.showPrintProgress(iPage, iPageCount); };

    connectGuarded(cboPrinter, &QComboBox::currentIndexChanged, this, [this](int index) { parts.printerChosen(index); });
    connectGuarded(cmdPrint, &QPushButton::clicked, this, &frmSetPrinter::cmdPrint_Click);
    connectGuarded(cmdPreview, &QPushButton::clicked, this, &frmSetPrinter::cmdPreview_Click);
    connectGuarded(cmdProperty, &QPushButton::clicked, this, &frmSetPrinter::cmdProperty_Click);
    connectGuarded(cmdSave, &QPushButton::clicked, this, [this] { parts.saveBoxes(); });
    connectGuarded(cmdBack, &QPushButton::clicked, this, &frmSetPrinter::cmdBack_Click);
    for (int i = 0; i < 2; ++i)
        connectGuarded(cmdTest[i], &QPushButton::clicked, this, [this, i] { cmdTest_Click(i); });
    // Comes last because it fills the controls through parts, which must be bound by then.
    Form_Load();
}

frmSetPrinter::~frmSetPrinter() = default;

void frmSetPrinter::Form_Load()
{
    setEnabled(false);
    miStartPrinter = parts.fillPrinterList();
    // Both flags are needed; with one alone the six controls below stay hidden.
    const bool developer = gQz().gfDebugMode && gQz().gfDesignEnv;
    for (QWidget *control : {static_cast<QWidget *>(cmdProperty), static_cast<QWidget *>(cmdPreview),
                             static_cast<QWidget *>(chkMargin), static_cast<QWidget *>(cmdTest[0]),
                             static_cast<QWidget *>(cmdTest[1]), static_cast<QWidget *>(cmdSave)})
        control->setVisible(developer);
    parts.loadPrintOption(job);
    lblOrientation->setText(kPortrait);
    job.msPrintTitle = QStringLiteral("ＱＶＲ－ＱＺ２９０設定");
    // The window title is taken before the suffix is added: the window shows "印刷 - ＱＶＲ－ＱＺ２９０設定",
    // while the job is titled "ＱＶＲ－ＱＺ２９０設定一覧".
    setWindowTitle(QStringLiteral("印刷 - ") + job.msPrintTitle);
    job.msPrintTitle += QStringLiteral("一覧");
    centreScreen(this);
    setEnabled(true);
    // The dialog starts with no stop pending; cmdBack_Click sets this flag during a job.
    parts.mfStopRequest = false;
}

// The label text is the sole record of the orientation here, which lets cmdTest_Click switch it
// for one job.
bool frmSetPrinter::landscapeJob() const { return lblOrientation->text() == kLandscape; }

QString frmSetPrinter::documentName() const { return QStringLiteral("QVR-QZ290設定ソフト"); }

// Lays out the adapter list in both modes and adds the test sheet for pmTestPage. The result is
// that of the list in either case; for the test page keepsDeclinedDocument() tells the print run
// to keep the document even if the list was declined.
bool frmSetPrinter::runLayout()
{
    if (job.giPrintMode != pmAdapterList && job.giPrintMode != pmTestPage)
        // A job this program does not print is refused like a printer failure: told,
        // reported, and the program goes on.
        throw QvrError(ErrNo::PrinterError, QStringLiteral("印刷モードエラー"));
    Database work(gfnsWorkDatabasePath());
    const bool listed = fnfPrintAdapterList(job, work);
    // The test page: the list, then the printer test page's own part on the next sheet.
    if (job.giPrintMode == pmTestPage)
        gsbPrintPrinterTestPage(job, *job.moPrinter, parts.testPageBoxes(), landscapeJob());
    return listed;
}

// Locks the dialog for a job and unlocks it afterwards. The busy cursor is set before locking and
// taken away after unlocking, so it covers the whole locked time.
void frmSetPrinter::sbEnableDialog(bool fEnable)
{
    if (fEnable)
        lblPrint->hide();
    else
        mBusy.emplace(Qt::BusyCursor);
    // cmdBack is not in this list and stays usable as the stop button. cmdPrint must remain in it,
    // because cmdBack_Click takes a disabled cmdPrint to mean that a job is running.
    mLock.setLocked(this, {
             cmdPrint, cmdHelp, cmdPreview, cmdProperty, cboPrinter, cmdSave, cmdTest[0], cmdTest[1], chkMargin,
             txtMargin[0], txtMargin[1], txtMargin[2], txtMargin[3], updMargin[0], updMargin[1], updMargin[2],
             updMargin[3], txtWidthLine, updWidthLine, fraMargin, fraPrinter, fraPaper}, !fEnable);
    if (fEnable)
        mBusy.reset();
    // Lets waiting events run, so the changed state is shown before the caller goes on.
    gsbProcessEvents();
}

// Tests the printer choice and tells the operator when it is empty, so callers just return on
// false.
bool frmSetPrinter::printerChosen()
{
    if (!cboPrinter->currentText().isEmpty())
        return true;
    gfniShowMsg(kMsgNoPrinterChosen);
    return false;
}

// Each job restarts at page 1. cmdTest_Click puts the mode and orientation back as soon as this
// returns, so the run must have finished with both by then.
void frmSetPrinter::startJob(bool preview)
{
    job.mfPreview = preview;
    job.giPageNo = 1;
    sbPrint();
}

void frmSetPrinter::cmdPrint_Click()
{
    if (printerChosen())
        startJob(false);
}

void frmSetPrinter::cmdPreview_Click()
{
    if (printerChosen())
        startJob(true);
}

void frmSetPrinter::cmdProperty_Click()
{
    auto printer = Printers::open(cboPrinter->currentText());
    StdDialogs::printerSetup(this, printer.get(), cboPrinter->currentText());
    // The setup dialog leaves the list index as it is, so no change signal comes; the direct call
    // refreshes what is shown for the printer.
    parts.printerChosen(cboPrinter->currentIndex());
}

// Borrows the job's mode and the orientation label for one test print, then restores both. Index 0
// prints upright and index 1 sideways; without the restore, the next press of cmdPrint would print
// the test page too.
void frmSetPrinter::cmdTest_Click(int index)
{
    if (!printerChosen())
        return;
    const int mode = job.giPrintMode;
    const QString orientation = lblOrientation->text();
    job.giPrintMode = pmTestPage;
    lblOrientation->setText(index == 0 ? kPortrait : kLandscape);
    startJob(false);
    job.giPrintMode = mode;
    lblOrientation->setText(orientation);
}

// An enabled cmdPrint means no job is running, so the dialog closes. During a job it merely raises
// the stop request and the dialog stays open.
void frmSetPrinter::cmdBack_Click()
{
    if (cmdPrint->isEnabled())
        done(QDialog::Rejected);
    else
        parts.mfStopRequest = true;
}

// Overridden so that the box contents are remembered whichever result closes the dialog.
void frmSetPrinter::done(int result)
{
    parts.rememberBoxes();
    QDialog::done(result);
}

// A close request acts as the stop button.
void frmSetPrinter::reject() { cmdBack_Click(); }

// Equality on the modifiers means Shift+Ctrl+Alt does not match. A match does no more than check
// the printer choice, and the event still goes on to QDialog.
bool frmSetPrinter::eventFilter(QObject *watched, QEvent *event)
{
    // The right button with exactly Shift and Ctrl held: there is no table-form print here.
    if (watched == cmdPrint && event->type() == QEvent::MouseButtonRelease) {
        const auto *release = static_cast<QMouseEvent *>(event);
        if (release->button() == Qt::RightButton && release->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
            gsbRunGuarded([this] { printerChosen(); });
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qz
