/*
 * Runs the print dialog: it offers printer, margins, range and target, then turns the choices into
 * a print job. The constructor builds the controls and ends in Form_Load, which enables what
 * job.giPrintMode can use. The print, preview and test buttons go through startJob and sbPrint to
 * gsbRunPrint, which receives the dialog itself; runLayout maps the mode and options to a layout
 * routine. They share the job object, which carries mode, title, margins and page number, and
 * holds two callbacks into the dialog for page headers and progress. While the controls are locked
 * for a job, 中止 only asks it to stop.
 */
#include "printing/frmSetPrinter.h"

#include "core/FormKeys.h"
#include "core/Cp932.h"
#include "core/ProgramState.h"
#include "core/QvrError.h"
#include "core/ScreenKit.h"
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlInputText.h"
#include "core/mdlMsg.h"
#include "core/mdlSub.h"
#include "platform/Database.h"
#include "platform/MsgBoxCodes.h"
#include "platform/Printers.h"
#include "platform/StdDialogs.h"
#include "platform/SystemBeep.h"
#include "platform/YieldSeam.h"
#include "printing/PrintTarget.h"
#include "platform/SpreadGrid.h"
#include "printing/frmSelDayPattern.h"
#include "printing/mdlPrintBaseList.h"
#include "printing/mdlPrintDeviceSettings.h"
#include "printing/mdlPrintHolidayList.h"
#include "printing/mdlPrintList.h"
#include "printing/mdlPrintMonthCalendar.h"
#include "printing/mdlPrintPattern.h"
#include "printing/mdlPrintScheduleForm.h"
#include "printing/mdlPrintSpecialDayList.h"
#include "printing/mdlPrintTestPage.h"
#include "printing/mdlRuledList.h"
#include "schedule/mdlMonthCalendar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QSpinBox>
#include <map>

namespace {
// One source serves every instance of the dialog. It may be unset: both places that print the file
// name test it first and use an empty name instead.
std::function<QString()> fileNameSource;

// The map is built on first use. It does not own the grids: a QPointer turns null when its grid is
// destroyed, so the grid of a closed editor is found as null instead of as a dangling pointer.
std::map<QString, QPointer<SpreadGrid>> &registeredGrids()
{
    static std::map<QString, QPointer<SpreadGrid>> grids;
    return grids;
}

// These two captions are also the stored orientation: landscape() compares the label's text with
// kLandscape, so the label must be set from these constants and nothing else.
const QString kPortrait = QStringLiteral("縦方向");
const QString kLandscape = QStringLiteral("横方向");
// Every job's name on the printer, the table-form prints' too.
const QString kDocumentName = QStringLiteral("QVR-X740ﾃﾞｰﾀ入力ｿﾌﾄ");
const QString kCalendarTarget = QStringLiteral("カレンダー形式");
const QString kReducedCalendarTarget = QStringLiteral("カレンダー形式（縮小）");

// Job set-up: the stem of caption and title, and how the target and range groups look.
struct JobSetup {
    // Matched against job.giPrintMode in Form_Load. A mode the dialog is to be opened with needs
    // an entry here, or the set-up stops with an error.
    int code;
    const char *stem;
};
constexpr JobSetup kJobs[] = {
    {1, "チャイム"}, {2, "メッセージ"}, {3, "日課パターン"}, {4, "日課パターン表"}, {5, "日課パターン表"},
    {6, "スケジュール"}, {7, "月間スケジュール"}, {8, "祝日スケジュール"}, {9, "休日スケジュール"},
    {10, "年間スケジュール"}, {12, "装置設定"}, {13, "エラー情報"}, {14, "週間スケジュール"},
};

// The leading number of a picker's text ("２０２６年" reads 2026).
int pickerNumber(const QComboBox *picker)
{
    // Months below 10 are padded with a space, so the text is trimmed before its digits are
    // counted. The 年 or 月 behind the number ends the run, and a text without a leading digit, such
    // as that of an empty picker, gives 0.
    const QString text = Cp932::toHalfWidth(picker->currentText()).trimmed();
    int digits = 0;
    while (digits < text.size() && text.at(digits).isDigit())
        ++digits;
    return text.left(digits).toInt();
}

} // namespace

void frmSetPrinter::setFileNameSource(std::function<QString()> source) { fileNameSource = std::move(source); }

// A later grid under the same name replaces the earlier one. printGridJob looks for sstMonth,
// sstHoliday, sstWeek and sstSaturday, so the editors must register under exactly these names.
void frmSetPrinter::registerGrid(const QString &name, SpreadGrid *grid) { registeredGrids()[name] = grid; }

frmSetPrinter::frmSetPrinter(int printMode, QWidget *parent)
    : QDialog(parent), giPatternNo(gState().print.giPatternNo)
{
    job.giPrintMode = printMode;
    // Both callbacks capture the dialog, so the job must not use them once the dialog is gone.
    job.fniPrintHeader = [this] { return fniPrintHeader(); };
    job.sbShowPrintProgress = [this](int iPage, int iPageCount) { sbShowPrintProgress(iPage, iPageCount); };
    setObjectName(QStringLiteral("frmSetPrinter"));
    setFormSize(this, 8400, 7050);

    fraPrinter = named(new QGroupBox(QStringLiteral("ﾌﾟﾘﾝﾀ"), this), QStringLiteral("fraPrinter"), {10, 10, 540, 80});
    named(new QLabel(QStringLiteral("プリンタ名："), fraPrinter), QStringLiteral("lblPrinterName"), {10, 22, 90, 20});
    cboPrinter = named(new QComboBox(fraPrinter), QStringLiteral("cboPrinter"), {100, 20, 300, 24});
    cboPrinter->setToolTip(QStringLiteral("印刷するプリンタを選択してください。"));
    named(new QLabel(QStringLiteral("場所："), fraPrinter), QStringLiteral("lblPlace"), {10, 52, 80, 20});
    lblPrinterInfo = named(new QLabel(fraPrinter), QStringLiteral("lblPrinterInfo"), {100, 52, 300, 20});
    cmdProperty = named(new QPushButton(QStringLiteral("ﾌﾟﾛﾊﾟﾃｨ"), fraPrinter), QStringLiteral("cmdProperty"), {420, 20, 100, 28});

    fraPaper = named(new QGroupBox(QStringLiteral("用紙"), this), QStringLiteral("fraPaper"), {10, 96, 270, 80});
    named(new QLabel(QStringLiteral("用紙サイズ："), fraPaper), QStringLiteral("lblPaperCaption"), {10, 22, 90, 20});
    lblPaperSize = named(new QLabel(fraPaper), QStringLiteral("lblPaperSize"), {100, 22, 160, 20});
    named(new QLabel(QStringLiteral("印刷方向："), fraPaper), QStringLiteral("lblOrientationCaption"), {10, 50, 90, 20});
    lblOrientation = named(new QLabel(kPortrait, fraPaper), QStringLiteral("lblOrientation"), {100, 50, 160, 20});

    fraMargin = named(new QGroupBox(QStringLiteral("余白"), this), QStringLiteral("fraMargin"), {290, 96, 260, 150});
    // Left and right on the first line, top and bottom on the second; each box stands over
    // the blank of its caption, so that "mm" follows it.
    const char *marginCaptions[4] = {"左：　　　　　　 mm", "上：　　　　　　 mm", "右：　　　　　　 mm", "下：　　　　　　 mm"};
    for (int i = 0; i < 4; ++i) {
        // The index runs left, top, right, bottom: i / 2 picks the column and i % 2 the line.
        // Right (2) lands at x 134, y 22 and bottom (3) at x 134, y 54.
        const int x = 6 + (i / 2) * 128, y = 22 + (i % 2) * 32;
        named(new QLabel(QString::fromUtf8(marginCaptions[i]), fraMargin), QStringLiteral("lblMargin_%1").arg(i), {x, y + 2, 124, 20});
        txtMargin[i] = named(new QLineEdit(fraMargin), QStringLiteral("txtMargin_%1").arg(i), {x + 30, y, 40, 24});
        updMargin[i] = named(new QSpinBox(fraMargin), QStringLiteral("updMargin_%1").arg(i), {x + 72, y, 18, 24});
    }
    named(new QLabel(QStringLiteral("線の太さ："), fraMargin), QStringLiteral("lblWidthLine"), {6, 88, 80, 20});
    txtWidthLine = named(new QLineEdit(fraMargin), QStringLiteral("txtWidthLine"), {90, 86, 40, 24});
    updWidthLine = named(new QSpinBox(fraMargin), QStringLiteral("updWidthLine"), {132, 86, 18, 24});
    cmdSave = named(new QPushButton(QStringLiteral("保存"), fraMargin), QStringLiteral("cmdSave"), {170, 84, 70, 28});
    chkMargin = named(new QCheckBox(fraMargin), QStringLiteral("chkMargin"), {170, 118, 70, 24});

    fraRange = named(new QGroupBox(QStringLiteral("印刷範囲"), this), QStringLiteral("fraRange"), {10, 182, 270, 150});
    optMode[0] = named(new QRadioButton(QStringLiteral("今年１年間のスケジュール"), fraRange), QStringLiteral("optMode_0"), {10, 22, 250, 22});
    optMode[1] = named(new QRadioButton(QStringLiteral("指定"), fraRange), QStringLiteral("optMode_1"), {10, 48, 250, 22});
    // Side 0 is the start of the range and side 1 its end, here and in the handlers; 1 - side is
    // therefore the opposite end.
    for (int side = 0; side < 2; ++side) {
        cboYear[side] = named(new QComboBox(fraRange), QStringLiteral("cboYear_%1").arg(side), {10, 74 + side * 32, 100, 24});
        cboMonth[side] = named(new QComboBox(fraRange), QStringLiteral("cboMonth_%1").arg(side), {115, 74 + side * 32, 70, 24});
        lblRange[side] = named(new QLabel(side == 0 ? QStringLiteral("から") : QStringLiteral("まで"), fraRange),
                               QStringLiteral("lblRange_%1").arg(side), {190, 76 + side * 32, 40, 20});
    }
    fraDayPattern = named(new QGroupBox(fraRange), QStringLiteral("fraDayPattern"), {5, 70, 260, 76});
    txtDayPattern = named(new QLineEdit(fraDayPattern), QStringLiteral("txtDayPattern"), {5, 4, 180, 24});
    cmdDayPattern = named(new QPushButton(QStringLiteral("参照"), fraDayPattern), QStringLiteral("cmdDayPattern"), {190, 4, 60, 24});
    auto *hint = named(new QLabel(QStringLiteral("※日課ﾊﾟﾀｰﾝ番号をｶﾝﾏで区切って入力してください。"), fraDayPattern),
                       QStringLiteral("lblDayPatternHint"), {5, 32, 250, 40});
    hint->setWordWrap(true);

    fraObject = named(new QGroupBox(QStringLiteral("印刷対象"), this), QStringLiteral("fraObject"), {290, 252, 260, 130});
    for (int i = 0; i < 3; ++i)
        optObject[i] = named(new QRadioButton(fraObject), QStringLiteral("optObject_%1").arg(i), {10, 22 + i * 36, 240, 34});

    cmdPreview = named(new QPushButton(QStringLiteral("ﾌﾟﾚﾋﾞｭｰ"), this), QStringLiteral("cmdPreview"), {10, 340, 90, 30});
    const char *testCaptions[2] = {"ﾃｽﾄ印刷（縦）", "ﾃｽﾄ印刷（横）"};
    for (int i = 0; i < 2; ++i)
        cmdTest[i] = named(new QPushButton(QString::fromUtf8(testCaptions[i]), this), QStringLiteral("cmdTest_%1").arg(i),
                           {10 + i * 120, 420, 115, 36});
    lblPrint = named(new QLabel(this), QStringLiteral("lblPrint"), {10, 390, 300, 20});
    lblPrint->hide();
    cmdPrint = named(new QPushButton(QStringLiteral("印刷"), this), QStringLiteral("cmdPrint"), {330, 420, 100, 36});
    cmdPrint->setToolTip(QStringLiteral("印刷を開始します。"));
    cmdBack = named(new QPushButton(QStringLiteral("中止"), this), QStringLiteral("cmdBack"), {440, 420, 100, 36});
    cmdBack->setToolTip(QStringLiteral("印刷を中止します。"));
    setFormButtons(this, cmdPrint, nullptr);

    // The helper works on these controls through pointers, so it is filled once all of them exist.
    // It must also come before Form_Load, which loads the printers and the print options through
    // it.
    parts = {cboPrinter, lblPrinterInfo, lblPaperSize, txtMargin, updMargin, txtWidthLine, updWidthLine, lblPrint};
    parts.bindBoxes();
    gsbBindKeyFilter(txtDayPattern, KeyFilterKind::DigitOnly);
    txtDayPattern->installEventFilter(this); // after the digit filter, so it sees the comma first
    // A button's clicked signal does not fire for the right mouse button, so the two hidden
    // commands are picked up from the raw mouse events of these controls.
    optObject[0]->installEventFilter(this);
    cmdPrint->installEventFilter(this);
    gsbBindSelectAllOnFocus(txtDayPattern);

    // Unlike the activated signal used for the pickers below, currentIndexChanged also fires when
    // code changes the selection, so the printer's details can follow a selection made by the
    // program too.
    connectGuarded(cboPrinter, &QComboBox::currentIndexChanged, this, [this](int index) { cboPrinter_Click(index); });
    for (int side = 0; side < 2; ++side) {
        // The activated signal fires only for a choice by the operator. Form_Load and the range
        // rules can thus set indexes without re-entering these handlers, and without 指定 being
        // checked behind the operator's back.
        connectGuarded(cboYear[side], &QComboBox::activated, this, [this, side] { cboYear_Click(side); });
        connectGuarded(cboMonth[side], &QComboBox::activated, this, [this, side] { cboMonth_Click(side); });
    }
    for (int i = 0; i < 3; ++i)
        connectGuarded(optObject[i], &QRadioButton::clicked, this, [this, i] { optObject_Click(i); });
    // textEdited stays silent for setText, which is why cmdDayPattern_Click calls the handler
    // itself after writing the box.
    connectGuarded(txtDayPattern, &QLineEdit::textEdited, this, &frmSetPrinter::txtDayPattern_Change);
    connectGuarded(cmdPrint, &QPushButton::clicked, this, &frmSetPrinter::cmdPrint_Click);
    connectGuarded(cmdPreview, &QPushButton::clicked, this, &frmSetPrinter::cmdPreview_Click);
    connectGuarded(cmdBack, &QPushButton::clicked, this, &frmSetPrinter::cmdBack_Click);
    connectGuarded(cmdSave, &QPushButton::clicked, this, &frmSetPrinter::cmdSave_Click);
    connectGuarded(cmdProperty, &QPushButton::clicked, this, &frmSetPrinter::cmdProperty_Click);
    connectGuarded(cmdDayPattern, &QPushButton::clicked, this, &frmSetPrinter::cmdDayPattern_Click);
    for (int i = 0; i < 2; ++i)
        connectGuarded(cmdTest[i], &QPushButton::clicked, this, [this, i] { cmdTest_Click(i); });

    // Comes last because it uses the controls, the filled helper and the connections made above.
    Form_Load();
}

frmSetPrinter::~frmSetPrinter() = default;

void frmSetPrinter::Form_Load()
{
    // The dialog stays disabled until its mode is fully set up. The early return for an unknown
    // mode skips the enabling at the end.
    setEnabled(false);

    // The printers, the one chosen last in this run selected, else the current one.
    miDefaultPrinter = parts.fillPrinterList();
    const bool debug = gState().gfDebugMode;
    for (QWidget *control : std::initializer_list<QWidget *>{cmdProperty, cmdPreview, chkMargin, cmdSave, cmdTest[0], cmdTest[1]})
        control->setVisible(debug);

    sbLoadPrintOption();

    const int startYear = gState().giStartYear;
    // The pickers cover ten years: a start year of 2020 gives 2020 to 2029. printRange uses the
    // same last year as its limit.
    miLastYear = startYear + 9;
    const QDate today = clock();
    // The clamp keeps the index below within 0 to 9. With a start year of 2020 and a clock in 2031
    // the pickers open on 2029, index 9, rather than on no entry.
    const int thisYear = std::clamp(today.year(), startYear, miLastYear);
    for (int side = 0; side < 2; ++side) {
        for (int year = startYear; year <= miLastYear; ++year)
            cboYear[side]->addItem(Cp932::toFullWidth(QString::number(year)) + QStringLiteral("年"));
        cboYear[side]->setCurrentIndex(thisYear - startYear);
        for (int month = 1; month <= 12; ++month)
            cboMonth[side]->addItem(Cp932::toFullWidth(QStringLiteral("%1").arg(month, 2)) + QStringLiteral("月"));
    }
    // The pickers open on the current month up to December of the same year, so the range starts
    // out in order.
    cboMonth[1]->setCurrentIndex(11);
    cboMonth[0]->setCurrentIndex(today.month() - 1);

    fraDayPattern->hide();
    optObject[0]->setText(QStringLiteral("日課パターン名一覧"));
    optObject[0]->setToolTip(QStringLiteral("日課パターン名の一覧表を印刷します。"));
    optObject[1]->setText(QStringLiteral("日課パターン内容一覧"));
    optObject[1]->setToolTip(QStringLiteral("登録されている日課パターンの内容を全て印刷します。"));
    // Everything is switched off first, and each mode below switches on just what it uses. A mode
    // that falls to the default branch leaves target and range disabled.
    for (QWidget *control : std::initializer_list<QWidget *>{optObject[0], optObject[1], optMode[0], optMode[1],
                                                             cboYear[0], cboYear[1], cboMonth[0], cboMonth[1]})
        control->setEnabled(false);
    optObject[2]->hide();
    setOrientation(false);

    const JobSetup *setup = nullptr;
    for (const JobSetup &entry : kJobs)
        if (entry.code == job.giPrintMode)
            setup = &entry;
    if (!setup) {
        gsbErrorReport(QStringLiteral("印刷モードエラー"), true);
        return;
    }
    // The pickers are enabled although the whole-year option is the one checked: choosing a year
    // or month checks 指定 by itself.
    const auto enableRange = [this] {
        for (QWidget *control : std::initializer_list<QWidget *>{optMode[0], optMode[1], cboYear[0], cboYear[1], cboMonth[0], cboMonth[1]})
            control->setEnabled(true);
        optMode[0]->setChecked(true);
    };
    switch (job.giPrintMode) {
    case pmDayPattern:
        optObject[0]->setEnabled(true);
        optObject[1]->setEnabled(true);
        optObject[0]->setChecked(true);
        optMode[0]->setText(QStringLiteral("登録がある日課パターン全て"));
        optMode[0]->setChecked(true);
        // The group takes the place of the pickers and their words, which would show through it.
        fraDayPattern->show();
        for (QWidget *picker : std::initializer_list<QWidget *>{cboYear[0], cboYear[1], cboMonth[0], cboMonth[1],
                                                                lblRange[0], lblRange[1]})
            picker->hide();
        // setChecked does not emit clicked, so the handler is called by hand. With the name list
        // chosen it sets portrait and disables the range options and the pattern box.
        optObject_Click(0);
        break;
    case pmPatternFixedTab:
    case pmPatternBgmTab:
        // Set directly, because these modes leave the target options disabled and optObject_Click
        // never runs for them.
        setOrientation(true);
        break;
    case pmSpecialDay: {
        const char *captions[3][2] = {{"特定日スケジュール\n　（一覧形式）", "特定日スケジュールを一覧形式で印刷します。"},
                                      {"特定日スケジュール\n　（カレンダー形式）", "特定日スケジュールをカレンダー形式で印刷します。"},
                                      {"年間スケジュール\n　（カレンダー形式）", "年間スケジュールをカレンダー形式で印刷します。"}};
        for (int i = 0; i < 3; ++i) {
            optObject[i]->setText(QString::fromUtf8(captions[i][0]));
            optObject[i]->setToolTip(QString::fromUtf8(captions[i][1]));
            optObject[i]->setEnabled(true);
        }
        // Only this mode has a third target; the button was hidden above for the others.
        optObject[2]->show();
        optObject[0]->setChecked(true);
        enableRange();
        break;
    }
    case pmAnnualSchedule:
        optObject[0]->setText(kCalendarTarget);
        optObject[0]->setToolTip(QStringLiteral("年間スケジュールをカレンダー形式で印刷します。"));
        optObject[1]->setText(QStringLiteral("スケジュール形式"));
        optObject[1]->setToolTip(QStringLiteral("年間スケジュールをスケジュール形式で印刷します。"));
        optObject[0]->setEnabled(true);
        optObject[1]->setEnabled(true);
        optObject[0]->setChecked(true);
        enableRange();
        break;
    default:
        break;
    }

    const QString stem = QString::fromUtf8(setup->stem);
    setWindowTitle(QStringLiteral("印刷 - ") + stem);
    // The title ends in the two characters 一覧, and cmdPrint_MouseUp relies on that when it cuts
    // them off for its question. For the chime job the title is チャイム一覧. Some modes get another
    // title in runLayout.
    job.msPrintTitle = stem + QStringLiteral("一覧");
    setEnabled(true);
    mfPrintStop = false;
}

void frmSetPrinter::setOrientation(bool landscapeJob) { lblOrientation->setText(landscapeJob ? kLandscape : kPortrait); }

// Reads the label back, so the text on screen and the orientation passed to the test page cannot
// differ.
bool frmSetPrinter::landscape() const { return lblOrientation->text() == kLandscape; }

void frmSetPrinter::sbLoadPrintOption() { parts.loadPrintOption(job); }

void frmSetPrinter::sbSetPaperSize(int iPaperSize) { parts.setPaperSize(job, iPaperSize); }

// Only sets flags and never clears one, so the caller must pass an array that starts out false.
// The text "3,12a,,150," sets 3, 12 and 0: the letter ends the second number, the empty piece
// between two commas reads as 0, 150 is out of range and the last comma adds nothing.
void frmSetPrinter::sbSetPatternFlags(const QString &sText, std::array<bool, 100> &fSel)
{
    QStringList pieces = Cp932::toHalfWidth(sText).split(QLatin1Char(','));
    // An empty text splits into one empty piece, which is dropped here as well; otherwise it would
    // flag pattern 0.
    if (!pieces.isEmpty() && pieces.back().isEmpty())
        pieces.pop_back(); // a trailing comma adds no piece
    for (const QString &piece : pieces) {
        const QString text = piece.trimmed();
        int digits = 0;
        while (digits < text.size() && text.at(digits).isDigit())
            ++digits;
        // toInt gives 0 for a piece without leading digits and also for a number too large for an
        // int. The range test below keeps the index inside the array of 100.
        const int number = text.left(digits).toInt();
        if (number >= 0 && number <= 99)
            fSel[number] = true;
    }
}

bool frmSetPrinter::eventFilter(QObject *watched, QEvent *event)
{
    // The day-pattern box takes commas besides what the digit filter passes.
    if (watched == txtDayPattern && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->text() == QLatin1String(",")) {
        // The comma goes in at the cursor and replaces a selection, as typing would. Returning
        // true then ends the event, so the digit filter does not get to reject the key.
        txtDayPattern->insert(QStringLiteral(","));
        txtDayPattern_Change();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && (watched == optObject[0] || watched == cmdPrint)) {
        const auto *release = static_cast<QMouseEvent *>(event);
        // The modifiers must be exactly Shift and Ctrl; a further key such as Alt makes the
        // comparison fail. The event still goes on to the base class, as nothing is consumed here.
        if (release->button() == Qt::RightButton && release->modifiers() == (Qt::ShiftModifier | Qt::ControlModifier))
            gsbRunGuarded([&] { watched == cmdPrint ? cmdPrint_MouseUp() : optObject_MouseUp(); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmSetPrinter::cboPrinter_Click(int index) { parts.printerChosen(index); }

void frmSetPrinter::cboYear_Click(int side)
{
    optMode[1]->setChecked(true);
    const int other = 1 - side;
    // The end just changed wins and the other follows it. With a range from May 2025 to March
    // 2026, choosing 2027 as the start year moves the end to May 2027: the month is copied too,
    // since March would again lie before the start.
    if (pickerNumber(cboYear[0]) > pickerNumber(cboYear[1])) {
        cboYear[other]->setCurrentIndex(cboYear[side]->currentIndex());
        cboMonth[other]->setCurrentIndex(cboMonth[side]->currentIndex());
        SystemBeep::beep();
    } else if (pickerNumber(cboYear[0]) == pickerNumber(cboYear[1])) {
        // In equal years the range can still be reversed by its months. In rising years any pair
        // of months is in order, so nothing is done.
        sbMonthRule(side);
    }
}

void frmSetPrinter::cboMonth_Click(int side)
{
    optMode[1]->setChecked(true);
    sbMonthRule(side);
}

void frmSetPrinter::sbMonthRule(int side)
{
    // Months are compared only within one year. If the range becomes August to March, the end
    // moves to August when the start was changed, and the start moves to March when the end was
    // changed.
    if (pickerNumber(cboYear[0]) == pickerNumber(cboYear[1]) && cboMonth[0]->currentIndex() > cboMonth[1]->currentIndex()) {
        cboMonth[1 - side]->setCurrentIndex(cboMonth[side]->currentIndex());
        SystemBeep::beep();
    }
}

void frmSetPrinter::optObject_Click(int index)
{
    // The first target is portrait and the others landscape, except in the special-day mode, where
    // all three are portrait.
    setOrientation(index != 0 && job.giPrintMode != pmSpecialDay);
    if (job.giPrintMode == pmDayPattern) {
        // The pattern choice applies to the contents list only, so these controls follow the
        // second target and are off for the name list.
        const bool chosen = optObject[1]->isChecked();
        for (QWidget *control : std::initializer_list<QWidget *>{optMode[0], optMode[1], txtDayPattern, cmdDayPattern})
            control->setEnabled(chosen);
    }
}

void frmSetPrinter::optObject_MouseUp()
{
    // The hidden switch between the month calendars and the reduced one.
    if (job.giPrintMode == pmAnnualSchedule) {
        // Only the mode and the caption change here. The new mode takes effect in runLayout at the
        // next print, where the reduced calendar counts in whole years.
        job.giPrintMode = pmReducedCalendar;
        optObject[0]->setText(kReducedCalendarTarget);
    } else if (job.giPrintMode == pmReducedCalendar) {
        job.giPrintMode = pmAnnualSchedule;
        optObject[0]->setText(kCalendarTarget);
    }
}

void frmSetPrinter::cmdPrint_MouseUp()
{
    // The hidden table-form print of the base and holiday editors' grids.
    if (cboPrinter->currentText().isEmpty()) {
        gfniShowMsg(117);
        return;
    }
    // Only these three modes have a table form; for the rest the hidden click does nothing.
    if (job.giPrintMode != pmMonthlyBase && job.giPrintMode != pmHoliday && job.giPrintMode != pmWeeklyBase)
        return;
    // Cuts 一覧 off the title, so 月間スケジュール一覧 asks about 月間スケジュール.
    const QString question = job.msPrintTitle.chopped(2) + QStringLiteral("を表形式で印刷しますか？");
    if (frmMsgBox::ShowModeless(question, mbiQuestion, mbbYesNo, mbdSecond) != mbrYes)
        return;
    // The table-form modes lie 100 above the editors' own modes. runLayout sends them to
    // printGridJob, which prints the registered grids instead of reading the database.
    job.giPrintMode += 100;
    startJob(false);
}

void frmSetPrinter::cmdTest_Click(int index)
{
    if (cboPrinter->currentText().isEmpty()) {
        gfniShowMsg(117);
        return;
    }
    // Events are processed while a job runs, so the dialog may be destroyed before startJob
    // returns. The pointer is then null and no member may be touched any more.
    const QPointer<frmSetPrinter> alive(this);
    const int printMode = job.giPrintMode;
    const QString orientation = lblOrientation->text();
    // The test page borrows the dialog's mode and orientation. Both must be set before the job
    // starts, since runLayout reads them, and both are put back afterwards so that the next 印刷
    // prints the dialog's own job.
    job.giPrintMode = pmTestPage;
    setOrientation(index == 1);
    startJob(false);
    if (!alive)
        return;
    job.giPrintMode = printMode;
    lblOrientation->setText(orientation);
}

void frmSetPrinter::cmdDayPattern_Click()
{
    std::array<bool, 100> flags{};
    // The typed numbers become the list's starting selection, so opening the list and pressing OK
    // keeps them. The result is written back in rising order: "12,3" returns as "3,12".
    sbSetPatternFlags(txtDayPattern->text(), flags);
    frmSelDayPattern list(projectPath(), this);
    const QString chosen = list.mfnsGetSelPattern(flags);
    // Only a cancel leaves the box alone. An empty result is a valid answer and clears it.
    if (chosen == QStringLiteral("Cancel"))
        return;
    txtDayPattern->setText(chosen);
    txtDayPattern_Change();
}

void frmSetPrinter::txtDayPattern_Change() { optMode[1]->setChecked(true); }

bool frmSetPrinter::fnfPrintChecks()
{
    if (cboPrinter->currentText().isEmpty()) {
        gfniShowMsg(117);
        return false;
    }
    // The years matter only when 指定 is checked. In the day-pattern mode that option stands for the
    // typed numbers; the hidden pickers still hold the equal years from Form_Load, so the test
    // passes there.
    if (optMode[1]->isChecked() && pickerNumber(cboYear[0]) > pickerNumber(cboYear[1])) {
        gfniShowMsg(30);
        return false;
    }
    return true;
}

void frmSetPrinter::startJob(bool preview)
{
    job.mfPreview = preview;
    // The page number belongs to the job object, which is reused for each job of the dialog, so it
    // has to start again at 1.
    job.giPageNo = 1;
    sbPrint();
}

void frmSetPrinter::cmdPrint_Click()
{
    if (fnfPrintChecks())
        startJob(false);
}

void frmSetPrinter::cmdPreview_Click()
{
    if (fnfPrintChecks())
        startJob(true);
}

void frmSetPrinter::cmdBack_Click()
{
    // The print button doubles as the sign that no job is running, because sbEnableControls locks
    // it for a job. done is called directly: reject is overridden to come back here and would
    // recurse without end.
    if (cmdPrint->isEnabled())
        done(QDialog::Rejected);
    else
        mfPrintStop = true;
}

// A close request acts as 中止: while a job runs it stops the job, never closes the dialog under
// the job.
void frmSetPrinter::reject() { cmdBack_Click(); }

void frmSetPrinter::cmdSave_Click() { parts.saveBoxes(); }

void frmSetPrinter::cmdProperty_Click()
{
    auto printer = Printers::open(cboPrinter->currentText());
    StdDialogs::printerSetup(this, printer.get(), cboPrinter->currentText());
    // The properties may have changed while the selected entry stayed the same, so no signal would
    // fire. The handler is called by hand to take the printer's details over again.
    cboPrinter_Click(cboPrinter->currentIndex());
}

// Both endings of the dialog pass here: QDialog::accept calls done, and a close request arrives
// through reject and cmdBack_Click. Remembering the boxes here therefore covers them together.
void frmSetPrinter::done(int result)
{
    // The boxes win over the stored options at the next opening in this run.
    parts.rememberBoxes();
    QDialog::done(result);
}

// Called with false when a job begins and true when it ends. The cancel button is deliberately
// absent from the locked controls, as it is the operator's way to stop the job.
void frmSetPrinter::sbEnableControls(bool fEnable)
{
    if (fEnable)
        lblPrint->hide();
    else
        mBusy.emplace(Qt::BusyCursor);
    mLock.setLocked(this, {
             cmdPrint, cmdPreview, cmdTest[0], cmdTest[1], cmdProperty, cboPrinter, cmdSave, chkMargin, txtMargin[0],
             txtMargin[1], txtMargin[2], txtMargin[3], updMargin[0], updMargin[1], updMargin[2], updMargin[3],
             txtWidthLine, updWidthLine, fraObject, fraRange, fraMargin, fraPrinter, fraPaper}, !fEnable);
    if (fEnable)
        mBusy.reset();
    // Lets the changed controls be repainted at once, before the caller goes on with work that
    // would hold up the event loop.
    gsbProcessEvents();
}

void frmSetPrinter::sbShowPrintProgress(int iPage, int iPageCount) { parts.showPrintProgress(iPage, iPageCount); }

int frmSetPrinter::fniPrintHeader()
{
    // The page must be started before its header can be drawn on it. Layouts reach this method
    // through job.fniPrintHeader and get back the vertical position that printPageHeader returns.
    gsbStartPrintPage(job, chkMargin->isChecked(), gState().gfDebugMode);
    const int y0 = printPageHeader(job, fileNameSource ? fileNameSource() : QString());
    // Runs once per page, which gives a click on 中止 the chance to be delivered between pages and
    // to set mfPrintStop.
    gsbProcessEvents();
    return y0;
}

std::optional<frmSetPrinter::MonthRange> frmSetPrinter::printRange()
{
    // With 指定 the pickers decide; the click handlers keep them in order. Otherwise the range is
    // January to December of the current year.
    if (optMode[1]->isChecked())
        return MonthRange{pickerNumber(cboYear[0]), pickerNumber(cboYear[1]), pickerNumber(cboMonth[0]), pickerNumber(cboMonth[1])};
    const int year = clock().year();
    // The year is taken from the clock unclamped, unlike in Form_Load. If the pickers end in 2029
    // and the clock says 2031, the operator is told that there is no data and the empty result
    // makes runLayout return false.
    if (year < gState().giStartYear || year > miLastYear) {
        frmMsgBox::ShowModeless(Cp932::toFullWidth(QString::number(year)) + QStringLiteral("年のデータはありません。"),
                                mbiCritical, mbbOk, mbdFirst);
        return std::nullopt;
    }
    return MonthRange{year, year, 1, 12};
}

bool frmSetPrinter::runLayout()
{
    // The layouts read the opening screen's database, opened for the run of the layout only.
    const QString path = projectPath();
    // The layout runs inside this lambda, so the Database object outlives every use of it and is
    // destroyed as soon as the layout returns or throws.
    const auto withProject = [&path](const auto &layout) {
        Database project(path);
        return layout(project);
    };
    const bool school = gState().gfSchoolMode;
    switch (job.giPrintMode) {
    case pmChimeList:
        return withProject([this](Database &project) { return fnfPrintChimeList(job, project); });
    case pmMessageList:
        return withProject([this](Database &project) { return fnfPrintMessageList(job, project); });
    case pmDayPattern:
        if (optObject[0]->isChecked()) {
            // This mode covers two lists with different names, so the title from Form_Load is
            // replaced before the layout prints its header.
            job.msPrintTitle = QStringLiteral("日課パターン一覧");
            return withProject([this](Database &project) { return fnfPrintPatternList(job, project); });
        }
        job.msPrintTitle = QStringLiteral("日課パターン表一覧");
        if (optMode[0]->isChecked())
            return withProject([this](Database &project) { return fnfPrintAllPatternPages(job, project); });
        return withProject([this](Database &project) {
            return fnfPrintSelectedPatternPages(job, project, fnsSelectedPatternNumbers(txtDayPattern->text()));
        });
    case pmDeviceSettings:
        return withProject([this, school](Database &project) { return fnfPrintDeviceSettings(job, project, school); });
    case pmPatternFixedTab:
    case pmPatternBgmTab:
        return withProject([this](Database &project) { return fnfPrintOnePatternPage(job, project, giPatternNo); });
    case pmErrorInfo:
        return false;
    case pmTestPage:
        return withProject([this](Database &project) {
            // The test page takes the margin and line values from the helper, and the orientation
            // that cmdTest_Click has put into the label.
            return fnfPrintTestPage(job, project, *job.moPrinter, parts.testPageBoxes(), landscape());
        });
    case pmGridMonthlyBase:
    case pmGridHoliday:
    case pmGridWeeklyBase:
        // No database is opened here, because the rows come from the editors' grids.
        return printGridJob();
    case pmMonthlyBase:
        return withProject([this](Database &project) { return fnfPrintMonthlyBase(job, project); });
    case pmWeeklyBase:
        return withProject([this](Database &project) { return fnfPrintWeeklyBase(job, project); });
    case pmNationalHoliday:
        return withProject([this, school](Database &project) { return fnfPrintNationalHolidays(job, project, school); });
    case pmHoliday:
        return withProject([this](Database &project) { return fnfPrintHolidays(job, project); });
    case pmSpecialDay:
    case pmAnnualSchedule:
    case pmReducedCalendar: {
        // Asked for only in the modes that print a range, so the message about a missing year
        // cannot appear for the others.
        const std::optional<MonthRange> range = printRange();
        if (!range)
            return false;
        // Plain copies rather than a structured binding: the lambdas below capture them, and
        // clang 14 (the fuzz build) refuses to capture bindings.
        const int firstYear = range->firstYear, lastYear = range->lastYear;
        const int firstMonth = range->firstMonth, lastMonth = range->lastMonth;
        const auto monthCalendar = [&](std::uint32_t filter) {
            return withProject([&](Database &project) {
                return fnfPrintMonthCalendar(job, project, firstYear, lastYear, firstMonth, lastMonth, filter);
            });
        };
        if (job.giPrintMode == pmSpecialDay) {
            // Set before the branch, because the list and both calendars below print under it.
            job.msPrintTitle = optObject[2]->isChecked() ? QStringLiteral("年間スケジュール一覧") : QStringLiteral("特定日スケジュール一覧");
            if (optObject[0]->isChecked())
                return withProject([&](Database &project) {
                    return fnfPrintSpecialDayList(job, project, firstYear, lastYear, firstMonth, lastMonth);
                });
            // The second target passes dcSpecialDay as the filter, while the annual calendar
            // passes 0, as the plain annual mode does further down.
            return monthCalendar(optObject[1]->isChecked() ? std::uint32_t{dcSpecialDay} : 0);
        }
        const bool reduced = job.giPrintMode == pmReducedCalendar;
        if (optObject[0]->isChecked()) {
            // The reduced calendar takes years only. A range from August 2025 to March 2026 is
            // handed over as 2025 to 2026, and the months are ignored.
            if (reduced)
                return withProject([&](Database &project) { return fnfPrintReducedCalendar(job, project, firstYear, lastYear); });
            return monthCalendar(0);
        }
        return withProject([&](Database &project) {
            // The reduced mode passes months 1 to 12 here, so its schedule form covers the same
            // whole years as its calendar; the normal mode keeps the chosen months.
            return reduced ? fnfPrintScheduleForm(job, project, firstYear, lastYear, 1, 12, school)
                           : fnfPrintScheduleForm(job, project, firstYear, lastYear, firstMonth, lastMonth, school);
        });
    }
    default:
        gsbErrorReport(QStringLiteral("印刷モードエラー"), true);
        return false;
    }
}

QString frmSetPrinter::projectPath() const
{
    // A path set on the dialog wins; otherwise the project file in the application's folder is
    // used. The layouts and the pattern list both come through here, so they read the same
    // database.
    return databasePath.isEmpty() ? gState().gsAppPath + QStringLiteral("/QVR-PC.dat") : databasePath;
}

QString frmSetPrinter::documentName() const { return kDocumentName; }

bool frmSetPrinter::printGridJob()
{
    // Looking up a name that was never registered adds an empty entry and gives null, just like a
    // grid that has been destroyed. fnfPrintGridTable turns both into a reported error.
    const auto grid = [](const char *name) { return registeredGrids()[QString::fromUtf8(name)].data(); };
    switch (job.giPrintMode) {
    case pmGridMonthlyBase:
        return fnfPrintGridTable(grid("sstMonth"), 1);
    case pmGridHoliday:
        return fnfPrintGridTable(grid("sstHoliday"), 2);
    default: {
        // The weekly grid, then the Saturdays under their own title; both must print, and the
        // job's title is the one it started with afterwards.
        const QString title = job.msPrintTitle;
        // The guard restores the title even when a cancel leaves this function as an exception.
        const auto restore = qScopeGuard([&] { job.msPrintTitle = title; });
        // The result is kept instead of returned at once, so the Saturdays are printed even if the
        // weekly grid failed. A cancel is thrown and does skip them.
        const bool week = fnfPrintGridTable(grid("sstWeek"), 1);
        job.msPrintTitle = QStringLiteral("土曜日登録");
        const bool saturday = fnfPrintGridTable(grid("sstSaturday"), 1);
        return week && saturday;
    }
    }
}

bool frmSetPrinter::fnfPrintGridTable(SpreadGrid *grid, int orientation)
{
    try {
        // Thrown inside the try block, so a missing grid ends in the handlers below: the error is
        // reported and the result is false.
        if (!grid)
            throw QvrError(ErrNo::WrongArguments, QStringLiteral("the grid to print is not open"));
        SpreadGrid::PrintSettings settings;
        settings.abortMessage = QStringLiteral("印刷を中止しますか?");
        settings.jobName = kDocumentName;
        // The title is read at this moment, so a caller that wants another one must set
        // job.msPrintTitle before the call, as printGridJob does for the Saturdays.
        settings.header = QStringLiteral("/l") + job.msPrintTitle + QStringLiteral(" /rファイル名：")
                          + gfnsLeftB(fileNameSource ? fileNameSource() : QString(), 60) + QStringLiteral(" /n/r印刷日時　")
                          + QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"));
        settings.orientation = orientation;
        // Each page its own number and the count.
        settings.footer = QStringLiteral("/c/p") + QChar(0xFF0F) + QStringLiteral("/pc");
        settings.marginTop = job.miMarginTop;
        settings.marginBottom = job.miMarginBottom;
        settings.marginLeft = job.miMarginLeft;
        settings.marginRight = job.miMarginRight;
        if (!grid->PrintSheet(job.moPrintTarget->painter(), *job.moPrinter, settings,
                              [this](int page, int count) { sbShowPrintProgress(page, count); }))
            throw QvrError(ErrNo::PrinterInfoUnavailable, QStringLiteral("the printer refused the grid"));
        return true;
    } catch (const QvrError &error) {
        // A cancel is not a failed print: it passes on to the caller without a message, and only
        // real failures become false.
        if (error.number() == ErrNo::InternalCancel)
            throw;
        if (error.number() == ErrNo::PrinterInfoUnavailable)
            gfniShowMsg(118);
        else
            gsbErrorReport(QString(), false);
        return false;
    } catch (const std::exception &) {
        gsbErrorReport(QString(), false);
        return false;
    }
}

void frmSetPrinter::sbPrint() { gsbRunPrint(*this); }
