/*
 * Builds the year screen's controls, hands them to a YearScreen controller and manages the project
 * database around it. Opening runs in a fixed order: the constructor lays out the controls and
 * connects the controller, then Form_Load prepares the form, opens the database, loads the pattern
 * palette on it and fills the year list. Form_Unload undoes this when the window closes or the
 * object is destroyed, whichever comes first. The database member is shared by the controller and
 * the palette, so it has to be open before either one loads from it. Requests for the base editors
 * come back from the controller through showBaseEditor.
 */
#include "editors/frmPrgYear.h"

#include "core/ScreenKit.h"
#include "editors/CalendarEditor.h"
#include "editors/frmPrgBase.h"
#include "editors/frmPrgHoliday.h"
#include "editors/frmPrgSyukujitu.h"

#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/ScreenLifetime.h"
#include "core/WaitCursor.h"
#include "core/mdlErrorReport.h"
#include "core/mdlSub.h"
#include "platform/SpreadGrid.h"
#include "platform/Twips.h"
#include "editors/PrintBehindPalette.h"
#include "printing/frmSetPrinter.h"
#include "schedule/frmInputPattern.h"
#include "schedule/mdlPalette.h"
#include "schedule/mdlYearSchedule.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Design sizes in twips.
constexpr int kMonthWidth = 3855;
constexpr int kMonthHeight = 3495;
constexpr int kMonthsLeft = 120;
constexpr int kMonthsTop = 600;

} // namespace

frmPrgYear::frmPrgYear()
{
    setObjectName(QStringLiteral("frmPrgYear"));
    setWindowTitle(QStringLiteral("年間スケジュール"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The form size follows from the month block: 2 * 120 + 3 * 3855 = 11805 twips wide and 600 +
    // 2 * 3495 + 1000 = 8590 high. The last 1000 twips hold the bottom row of buttons, so a change
    // to a month's size moves everything below it.
    const int width = 2 * kMonthsLeft + 3 * kMonthWidth;
    const int height = kMonthsTop + 2 * kMonthHeight + 1000;
    setFormSize(this, width, height);

    lblToolBar[0] = named(new QLabel(QStringLiteral("ジャンプ："), this), indexedName("lblToolBar", 0), Twips::toPixels({120, 180, 900, 240}));
    cboYear = named(new QComboBox(this), "cboYear", Twips::toPixels({1020, 120, 1380, 330}));
    cboYear->setToolTip(QStringLiteral("表示したい年を選択してください。"));
    cboMonth = named(new QComboBox(this), "cboMonth", Twips::toPixels({2460, 120, 1020, 330}));
    cboMonth->setToolTip(QStringLiteral("表示したい月を選択してください。"));
    cmdBeforeMonth = named(new QPushButton(QStringLiteral("前の６ヶ月"), this), "cmdBeforeMonth", Twips::toPixels({3600, 90, 1275, 390}));
    cmdBeforeMonth->setToolTip(QStringLiteral("前の６ヶ月分を表示します。"));
    cmdToday = named(new QPushButton(QStringLiteral("今日"), this), "cmdToday", Twips::toPixels({4920, 90, 1995, 390}));
    cmdToday->setToolTip(QStringLiteral("今月から６ヶ月分を表示します。"));
    cmdNextMonth = named(new QPushButton(QStringLiteral("次の６ヶ月"), this), "cmdNextMonth", Twips::toPixels({6960, 90, 1275, 390}));
    cmdNextMonth->setToolTip(QStringLiteral("次の６ヶ月分を表示します。"));
    lblToolBar[1] = named(new QLabel(QStringLiteral("特定日スケジュール："), this), indexedName("lblToolBar", 1), Twips::toPixels({8520, 150, 1920, 270}));
    cmdAllDelete = named(new QPushButton(QStringLiteral("全て削除"), this), "cmdAllDelete", Twips::toPixels({10500, 90, 1140, 390}));
    cmdAllDelete->setToolTip(QStringLiteral("登録されているすべての特定日スケジュールを削除します。"));

    QFont caption = font();
    caption.setPointSizeF(11.25);
    caption.setBold(true);
    for (int g = 0; g < kYearGrids; ++g) {
        // Three months to a row: g = 4 gives column 1 and row 1, so the frame starts at 120 + 3855
        // = 3975 and 600 + 3495 = 4095 twips.
        const QRect place(kMonthsLeft + (g % 3) * kMonthWidth, kMonthsTop + (g / 3) * kMonthHeight, kMonthWidth,
                          kMonthHeight);
        fraMonth[g] = named(new QGroupBox(this), indexedName("fraMonth", g), Twips::toPixels(place));
        fraMonth[g]->setFont(caption);
        // The month's heading, the frame's bold title, stands whole above the weekday row.
        sstMonth[g] = named(new SpreadGrid(fraMonth[g]), indexedName("sstMonth", g),
                            belowCaption(fraMonth[g], Twips::toPixels({135, 270, 3600, 3120})));
        lblZoom[g] = named(new QLabel(fraMonth[g]), indexedName("lblZoom", g), Twips::toPixels({0, 0, 1680, 225}));
    }

    const int bottom = kMonthsTop + 2 * kMonthHeight + 120;
    fraPrgTunen = named(new QGroupBox(this), "fraPrgTunen", Twips::toPixels({120, bottom, 6240, 780}));
    fraPrgTunen->setTitle(QStringLiteral("通年スケジュール登録"));
    // The order of the captions has to match the cases in showBaseEditor, since both go by the
    // same index.
    const char *editors[] = {"週間スケジュール", "祝日スケジュール", "休日スケジュール"};
    const char *editorTips[] = {"", "祝日スケジュールを登録します。", "休日スケジュールを登録します。"};
    for (int i = 0; i < 3; ++i) {
        cmdShowPrgTunen[i] = named(new QPushButton(QString::fromUtf8(editors[i]), fraPrgTunen),
                                   indexedName("cmdShowPrgTunen", i), Twips::toPixels({120 + i * 2040, 270, 1920, 420}));
        cmdShowPrgTunen[i]->setToolTip(QString::fromUtf8(editorTips[i]));
    }
    cmdPrint = named(new QPushButton(QStringLiteral("印刷"), this), "cmdPrint", Twips::toPixels({width - 2760, bottom + 270, 1200, 420}));
    cmdPrint->setToolTip(QStringLiteral("特定日スケジュール一覧を印刷します。"));
    connectGuarded(cmdPrint, &QPushButton::clicked, this, &frmPrgYear::cmdPrint_Click);
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), "cmdBack", Twips::toPixels({width - 1440, bottom + 270, 1200, 420}));
    cmdBack->setToolTip(QStringLiteral("メニュー画面に戻ります。"));
    cmdHelp = named(new QPushButton(QStringLiteral("ヘルプ"), this), "cmdHelp", Twips::toPixels({width - 4080, bottom + 270, 1200, 420}));
    cmdHelp->hide();
    connect(cmdHelp, &QPushButton::clicked, this, &frmPrgYear::cmdHelp_Click);

    // Created after the other controls, the panel lies above its siblings, and the filled
    // background keeps the months from showing through its text. Subtracting half its own size
    // from the middle of the form centres it.
    picLoadMessage = named(new QWidget(this), "picLoadMessage", Twips::toPixels({width / 2 - 1800, height / 2 - 450, 3600, 900}));
    picLoadMessage->setAutoFillBackground(true);
    lblLoadMessage = named(new QLabel(picLoadMessage), "lblLoadMessage", Twips::toPixels({0, 0, 3600, 900}));
    lblLoadMessage->setAlignment(Qt::AlignCenter);

    // The controller takes its pointers from this object, so it can be made only once all the
    // controls above exist. It gets the database and the editor callback before its events are
    // connected, so no handler can run without them.
    mScreen = new YearScreen(gfnYearScreenControls(*this));
    mScreen->gdbSchedule = &gdbSchedule;
    mScreen->baseEditors = this;
    mScreen->connectEvents(true);
}

frmPrgYear::~frmPrgYear()
{
    // Unloading writes to mScreen, so it has to come before the delete. It does nothing if
    // closeEvent has already run it.
    Form_Unload();
    // The controller watches the controls: it goes before them.
    delete mScreen;
}

frmPrgYear *frmPrgYear::openFromMenu()
{
    frmPrgYear *form = load();
    showChildWindow(form);
    // The window is attached to the main window before loading. A failed load closes it again, and
    // the caller gets null instead of a half-loaded screen.
    if (!form->Form_Load()) {
        closeUnopenedScreen(form);
        return nullptr;
    }
    return form;
}

bool frmPrgYear::Form_Load()
{
    const WaitCursor busy;
    // A failure here returns before the window is shown and before the database is opened.
    if (!gsbInitYearForm(*mScreen, schSpecialDay))
        return false;
    show();
    yieldToEvents();
    // Set to true only as the last step of the guarded block, so an error in opening the project,
    // loading the palette or filling the list leaves it false. The same flag then decides how the
    // form is enabled and what openFromMenu returns.
    bool loaded = false;
    gsbRunGuarded([&] {
        // A project another program holds, on a failing disk or no database is told by its
        // cause and the file, and the screen does not open: the program goes on.
        gdbSchedule.open(gState().gsAppPath + QStringLiteral("/QVR-PC.dat"), Database::Mode::ReadWrite);
        frmInputPattern::load()->Form_Load(gdbSchedule, mScreen->paletteHost());
        gsbFillYearList(*mScreen);
        loaded = true;
    });
    gsbEnableYearForm(*mScreen, loaded);
    yieldToEvents();
    return loaded;
}

void frmPrgYear::Form_Unload()
{
    // Both closeEvent and the destructor come here; the flag lets the teardown run once only.
    if (mfUnloaded)
        return;
    mfUnloaded = true;
    mScreen->miNowMonth = 0;
    mScreen->miNowYear = 0;
    mScreen->mfZoomUp = false;
    gsbCloseDatabase(gdbSchedule);
    frmInputPattern::Unload();
}

void frmPrgYear::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

void frmPrgYear::keyReleaseEvent(QKeyEvent *event)
{
    // Only a plain F1 counts; with Shift, Ctrl or Alt held it is ignored here. The event goes on
    // to QWidget in either case.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier)
        cmdHelp_Click();
    QWidget::keyReleaseEvent(event);
}

// The help button has nothing to show.
void frmPrgYear::cmdHelp_Click() {}

void frmPrgYear::cmdPrint_Click() { gsbPrintBehindPalette(*this, pmSpecialDay); }

// Called by the controller through the YearBaseEditors interface, which spares it from knowing the
// editor classes. An index outside 0 to 2 opens nothing.
void frmPrgYear::showBaseEditor(int index)
{
    switch (index) {
    case 0:
        frmPrgBase::open();
        break;
    case 1:
        frmPrgSyukujitu::open();
        break;
    case 2:
        frmPrgHoliday::open();
        break;
    }
}
