/*
 * Builds the controls that the annual calendar screens have in common and leaves their behaviour
 * to the derived screens. The constructor sets the form size, then creates the tool bar, the month
 * frames and the bottom row; positions are given in twips and turned into pixels as each control
 * is made. The texts and colours that depend on the program's edition are not set there: a derived
 * screen calls showLegend for them once the controls exist.
 */
#include "live/YearCalendarForm.h"

#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "editors/EditorScreen.h"
#include "live/UtilScreenParts.h"
#include "platform/SpreadGrid.h"
#include "platform/Twips.h"
#include "schedule/mdlMonthCalendar.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Three frames side by side take 60 + 3 * 3840 = 11580 twips, which fits the form width of 11790.
constexpr int kMonthWidth = 3840;

QRect twips(int left, int top, int width, int height) { return Twips::toPixels(left, top, width, height); }

QPushButton *button(QWidget *parent, const char *name, const QRect &place, const QString &text, const QString &tip)
{
    auto *b = named(new QPushButton(text, parent), name, place);
    b->setToolTip(tip);
    return b;
}

} // namespace

YearCalendarForm::YearCalendarForm(const char *name, const QString &backTip)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(QStringLiteral("年間スケジュール"));
    setFormSize(this, kFormWidth, kFormHeight);
    buildToolBar();
    buildMonths();
    buildBottomRow(backTip);
}

void YearCalendarForm::buildToolBar()
{
    // This rectangle stays in twips, without the twips() helper, because addEtched converts it
    // itself; converting it here as well would shrink the outline twice.
    addEtched(shpToolBar, "shpToolBar", QRect(60, 45, kFormWidth - 150, 495), QFrame::Box);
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
    cmdAllDelete = button(this, "cmdAllDelete", twips(10500, 90, 1140, 390), QStringLiteral("全て削除"),
                          QStringLiteral("登録されているすべての特定日スケジュールを削除します。"));
}

void YearCalendarForm::buildBottomRow(const QString &backTip)
{
    // The colour legend below the months: the calendar's three sources and the special days.
    fraColorSample = named(new QGroupBox(this), "fraColorSample", twips(120, kBottomRow, 8400, 600));
    // The samples stand 2040 twips apart, at 120, 2160 and 4200, and the special-day label follows
    // as a fourth at 6240. Sample 0 gets its text only in showLegend, since it depends on the
    // edition.
    for (int i = 0; i < 3; ++i)
        lblColorSample[i] = namedLabel(fraColorSample, indexedName("lblColorSample", i), QString(),
                                       twips(120 + i * 2040, 180, 1920, 300));
    lblColorSample[1]->setText(QStringLiteral("祝日スケジュール"));
    lblColorSample[2]->setText(QStringLiteral("休日スケジュール"));
    lblToolBar[1] = namedLabel(fraColorSample, "lblToolBar_1", QStringLiteral("特定日スケジュール"),
                               twips(120 + 3 * 2040, 180, 1920, 300));

    // This frame starts at the same corner as the colour legend, so a screen can show only one of
    // the two whole.
    fraPrgTunen = named(new QGroupBox(this), "fraPrgTunen", twips(120, kBottomRow, 6240, 600));
    for (int i = 0; i < 3; ++i)
        cmdShowPrgTunen[i] = named(new QPushButton(fraPrgTunen), indexedName("cmdShowPrgTunen", i),
                                   twips(120 + i * 2040, 180, 1920, 300));
    cmdPrint = button(this, "cmdPrint", twips(kFormWidth - 4080, kBottomRow + 120, 1200, 420), QStringLiteral("印刷"),
                      QString());
    cmdHelp = button(this, "cmdHelp", twips(kFormWidth - 2760, kBottomRow + 120, 1200, 420), QStringLiteral("ヘルプ"),
                     QStringLiteral("この画面に関する説明を表示します。"));
    cmdBack = button(this, "cmdBack", twips(kFormWidth - 1440, kBottomRow + 120, 1200, 420), QStringLiteral("戻る"),
                     backTip);
}

void YearCalendarForm::buildMonths()
{
    QFont caption = font();
    caption.setPointSizeF(11.25);
    caption.setBold(true);
    // Frames run left to right, then down: frame 4 is in column 4 % 3 = 1 and row 4 / 3 = 1, so it
    // starts at 60 + 3840 = 3900 and 600 + 3495 = 4095 twips.
    for (int g = 0; g < kYearGrids; ++g) {
        fraMonth[g] = named(new QGroupBox(this), indexedName("fraMonth", g),
                            twips(60 + (g % 3) * kMonthWidth, kMonthsTop + (g / 3) * kMonthHeight, kMonthWidth, kMonthHeight));
        fraMonth[g]->setFont(caption);
        // The month's heading, the frame's bold title, stands whole above the weekday row.
        sstMonth[g] = named(new SpreadGrid(fraMonth[g]), indexedName("sstMonth", g),
                            belowCaption(fraMonth[g], twips(120, 270, 3600, 3120)));
        lblZoom[g] = namedLabel(fraMonth[g], indexedName("lblZoom", g), QString(), twips(0, 0, 1680, 225));
    }
    // Centred on the form: half the form size less half the panel's 3600 by 900. It is made after
    // the months, so it stacks above them.
    picLoadMessage = named(new QWidget(this), "picLoadMessage",
                           twips(kFormWidth / 2 - 1800, kFormHeight / 2 - 450, 3600, 900));
    picLoadMessage->setAutoFillBackground(true);
    lblLoadMessage = namedLabel(picLoadMessage, "lblLoadMessage", QString(), twips(0, 0, 3600, 900));
    lblLoadMessage->setAlignment(Qt::AlignCenter);
}

void YearCalendarForm::addEtched(std::array<QFrame *, 2> &pair, const char *name, const QRect &place,
                                 QFrame::Shape shape)
{
    const QColor colours[] = {QColor(128, 128, 128), QColor(Qt::white)};
    for (int i = 0; i < 2; ++i) {
        // The shift of i pixels is applied after the conversion from twips, so the light copy
        // stays exactly one pixel off at any scale.
        QFrame *line = named(new QFrame(this), indexedName(name, i),
                             twips(place.x(), place.y(), place.width(), place.height()).translated(i, i));
        line->setFrameStyle(shape | QFrame::Plain);
        QPalette palette = line->palette();
        palette.setColor(QPalette::WindowText, colours[i]);
        line->setPalette(palette);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Each copy goes to the bottom of the stack in turn, so the light one ends up beneath the
        // dark one and both lie behind the controls already made.
        line->lower();
        pair[size_t(i)] = line;
    }
}

void YearCalendarForm::showLegend()
{
    lblColorSample[0]->setText(gState().gfSchoolMode ? QStringLiteral("週間スケジュール") : QStringLiteral("月間スケジュール"));
    // The order must match the label texts: base schedule, national holiday, holiday. The
    // special-day colour goes to lblToolBar[1], which stands apart from the array.
    const std::uint32_t legend[] = {dcBase, dcNationalHoliday, dcHoliday};
    for (int i = 0; i < 3; ++i)
        gsbSetBackColour(lblColorSample[i], legend[i]);
    gsbSetBackColour(lblToolBar[1], dcSpecialDay);
}
