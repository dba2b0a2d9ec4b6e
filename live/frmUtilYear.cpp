#include "live/frmUtilYear.h"

#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/mdlErrorReport.h"
#include "core/mdlMsg.h"
#include "core/mdlSub.h"
#include "editors/EditorScreen.h"
#include "live/UtilScreenParts.h"
#include "live/frmUtilMenu.h"
#include "live/mdlUtilMenu.h"
#include "live/mdlYearDayTable.h"
#include "platform/SpreadGrid.h"
#include "platform/Twips.h"
#include "schedule/mdlMonthCalendar.h"
#include "schedule/mdlYearSchedule.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Design sizes in twips.
constexpr int kFormWidth = 11790;
constexpr int kFormHeight = 8595;
constexpr int kMonthWidth = 3840;
constexpr int kMonthHeight = 3495;
constexpr int kMonthsTop = 600;
constexpr int kMsgNotScheduleFile = 67;

QRect twips(int left, int top, int width, int height) { return Twips::toPixels(left, top, width, height); }

QPushButton *button(QWidget *parent, const char *name, const QRect &place, const QString &text, const QString &tip)
{
    auto *b = named(new QPushButton(text, parent), name, place);
    b->setToolTip(tip);
    return b;
}

} // namespace

frmUtilYear::frmUtilYear()
{
    setObjectName(QStringLiteral("frmUtilYear"));
    setWindowTitle(QStringLiteral("年間スケジュール"));
    setFormSize(this, kFormWidth, kFormHeight);
    buildToolBar();
    buildMonths();

    mScreen = new YearScreen(gfnYearScreenControls(*this));
    mScreen->gdbSchedule = &gdbSchedule;
    mScreen->connectEvents(false);
    // Read-only: the annual view has no printing, help, delete-all or editors of its own.
    for (QWidget *absent : {static_cast<QWidget *>(cmdAllDelete), static_cast<QWidget *>(fraPrgTunen),
                            static_cast<QWidget *>(cmdPrint), static_cast<QWidget *>(cmdHelp)})
        absent->hide();
    gsbEscapeClicks(this, cmdBack);
}

void frmUtilYear::buildToolBar()
{
    lblToolBar[0] = namedLabel(this, "lblToolBar_0", QStringLiteral("ジャンプ："), twips(120, 180, 900, 240));
    cboYear = named(new QComboBox(this), "cboYear", twips(1020, 120, 1380, 330));
    cboYear->setToolTip(QStringLiteral("表示したい年を選択してください。"));
    cboMonth = named(new QComboBox(this), "cboMonth", twips(2460, 120, 1020, 330));
    cboMonth->setToolTip(QStringLiteral("表示したい月を選択してください。"));
    cmdBeforeMonth = button(this, "cmdBeforeMonth", twips(3600, 90, 1275, 390), QStringLiteral("前の６ヶ月"),
                            QStringLiteral("前の６ヶ月分を表示します。"));
    cmdToday = button(this, "cmdToday", twips(4920, 90, 1995, 390), QStringLiteral("今日"),
                      QStringLiteral("今月から６ヶ月分を表示します。"));
    cmdNextMonth = button(this, "cmdNextMonth", twips(6960, 90, 1275, 390), QStringLiteral("次の６ヶ月"),
                          QStringLiteral("次の６ヶ月分を表示します。"));
    cmdAllDelete = button(this, "cmdAllDelete", twips(10500, 90, 1140, 390), QStringLiteral("全て削除"), QString());

    // The colour legend below the months: the calendar's three sources and the special days.
    const int bottom = kMonthsTop + 2 * kMonthHeight + 120;
    fraColorSample = named(new QGroupBox(this), "fraColorSample", twips(120, bottom, 8400, 600));
    for (int i = 0; i < 3; ++i)
        lblColorSample[i] = namedLabel(fraColorSample, indexedName("lblColorSample", i), QString(),
                                       twips(120 + i * 2040, 180, 1920, 300));
    lblColorSample[1]->setText(QStringLiteral("祝日スケジュール"));
    lblColorSample[2]->setText(QStringLiteral("休日スケジュール"));
    lblToolBar[1] = namedLabel(fraColorSample, "lblToolBar_1", QStringLiteral("特定日スケジュール"),
                               twips(120 + 3 * 2040, 180, 1920, 300));
    const std::uint32_t legend[] = {dcBase, dcNationalHoliday, dcHoliday};
    for (int i = 0; i < 3; ++i)
        gsbSetBackColour(lblColorSample[i], legend[i]);
    gsbSetBackColour(lblToolBar[1], dcSpecialDay);

    fraPrgTunen = named(new QGroupBox(this), "fraPrgTunen", twips(120, bottom, 6240, 600));
    for (int i = 0; i < 3; ++i)
        cmdShowPrgTunen[i] = named(new QPushButton(fraPrgTunen), indexedName("cmdShowPrgTunen", i),
                                   twips(120 + i * 2040, 180, 1920, 300));
    cmdPrint = button(this, "cmdPrint", twips(kFormWidth - 4080, bottom + 120, 1200, 420), QStringLiteral("印刷"), QString());
    cmdHelp = button(this, "cmdHelp", twips(kFormWidth - 2760, bottom + 120, 1200, 420), QStringLiteral("ヘルプ"),
                     QStringLiteral("この画面に関する説明を表示します。"));
    cmdBack = button(this, "cmdBack", twips(kFormWidth - 1440, bottom + 120, 1200, 420), QStringLiteral("戻る"),
                     QStringLiteral("本体設定情報画面に戻ります。"));
}

void frmUtilYear::buildMonths()
{
    QFont caption = font();
    caption.setPointSizeF(11.25);
    caption.setBold(true);
    for (int g = 0; g < kYearGrids; ++g) {
        fraMonth[g] = named(new QGroupBox(this), indexedName("fraMonth", g),
                            twips(60 + (g % 3) * kMonthWidth, kMonthsTop + (g / 3) * kMonthHeight, kMonthWidth, kMonthHeight));
        fraMonth[g]->setFont(caption);
        sstMonth[g] = named(new SpreadGrid(fraMonth[g]), indexedName("sstMonth", g), twips(120, 270, 3600, 3120));
        lblZoom[g] = namedLabel(fraMonth[g], indexedName("lblZoom", g), QString(), twips(0, 0, 1680, 225));
    }
    picLoadMessage = named(new QWidget(this), "picLoadMessage",
                           twips(kFormWidth / 2 - 1800, kFormHeight / 2 - 450, 3600, 900));
    picLoadMessage->setAutoFillBackground(true);
    lblLoadMessage = namedLabel(picLoadMessage, "lblLoadMessage", QString(), twips(0, 0, 3600, 900));
    lblLoadMessage->setAlignment(Qt::AlignCenter);
}

frmUtilYear::~frmUtilYear()
{
    mScreen->miNowMonth = 0;
    mScreen->miNowYear = 0;
    mScreen->mfZoomUp = false;
    gsbCloseDatabase(gdbSchedule);
    // The controller watches the controls: it goes before them.
    delete mScreen;
}

frmUtilYear *frmUtilYear::openFromMenu(frmUtilMenu &menu)
{
    frmUtilYear *form = load();
    menu.showView(form);
    if (!form->Form_Load(menu)) {
        childWindowFrame(form)->close();
        return nullptr;
    }
    return form;
}

bool frmUtilYear::Form_Load(frmUtilMenu &menu)
{
    setEnabled(false);
    const QDate today = menu.todayDate();
    cmdToday->setText(QStringLiteral("今日　") + today.toString(QStringLiteral("yyyy/M/d")));
    lblColorSample[0]->setText(gState().gfSchoolMode ? QStringLiteral("週間スケジュール") : QStringLiteral("月間スケジュール"));
    for (QLabel *label : lblZoom)
        label->setFrameShape(QFrame::NoFrame);
    gsbSpreadCellMetrics(*sstMonth[0], mScreen->metrics);
    try {
        gdbSchedule.open(gfnsUnitDatabasePath(gState().gsAppPath));
    } catch (...) {
        // Without the file's database there is no calendar: the view closes, and the program
        // with its open project goes on.
        gsbErrorReport(QString(), false);
        gfniShowMsg(kMsgNotScheduleFile);
        return false;
    }
    menu.msbGetSetting(true);
    QByteArray marks;
    if (!fnfMergeExportDayTable(gdbSchedule, menu.fileBytes(), gState().giStartYear, today, marks)) {
        // The file's own calendar is shown, without the unit's days and marks.
        gfniShowMsg(kMsgNotScheduleFile);
        marks.clear();
    }
    mScreen->UnitShiftText = marks;
    bool loaded = false;
    gsbRunGuarded([&] {
        gsbFillYearList(*mScreen);
        loaded = true;
    });
    gsbEnableYearForm(*mScreen, loaded);
    setEnabled(true);
    return loaded;
}
