/*
 * Builds a calendar window out of real widgets and hands it to the YearScreen controller. The
 * constructor gives the widgets their object names and places, gathers their pointers in one
 * YearScreenControls and makes the controller from it. The project database and the editor
 * recorder are set next, and the events are connected last.
 */
#include "tests/support/YearTestWindow.h"

#include "platform/SpreadGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Appends the parent as the last constructor argument, where Qt's widgets expect it, after any
// caption. The parent then owns the widget, so nobody deletes the returned pointer.
template <typename W, typename... Args>
W *named(const QString &name, QWidget *parent, Args &&...args)
{
    auto *widget = new W(std::forward<Args>(args)..., parent);
    widget->setObjectName(name);
    return widget;
}

// For example, at("fraMonth", 2) gives "fraMonth_2".
QString at(const char *name, int index) { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index); }

// Sizes of the calendar screens, in pixels (twips / 15).
constexpr int kFrameWidth = 3855 / 15;
// A month's frame is thus 257 by 233 pixels; both divisions come out even.
constexpr int kFrameHeight = 3495 / 15;
constexpr int kMonthsTop = 40;

} // namespace

YearTestWindow::YearTestWindow(Database &project, bool painting)
{
    setObjectName(QStringLiteral("frmPrgYear"));
    // Comes to 811 by 556 pixels. The size must be set before the buttons and the message below
    // that are placed from width() and height().
    resize(3 * kFrameWidth + 40, kMonthsTop + 2 * kFrameHeight + 50);
    YearScreenControls c;
    c.form = this;

    c.cboYear = named<QComboBox>(QStringLiteral("cboYear"), this);
    c.cboYear->setGeometry(10, 8, 90, 24);
    c.cboMonth = named<QComboBox>(QStringLiteral("cboMonth"), this);
    c.cboMonth->setGeometry(105, 8, 70, 24);
    c.cmdToday = named<QPushButton>(QStringLiteral("cmdToday"), this, QStringLiteral("今日"));
    c.cmdToday->setGeometry(180, 8, 130, 24);
    c.cmdBeforeMonth = named<QPushButton>(QStringLiteral("cmdBeforeMonth"), this, QStringLiteral("前の６ヶ月"));
    c.cmdBeforeMonth->setGeometry(315, 8, 90, 24);
    c.cmdNextMonth = named<QPushButton>(QStringLiteral("cmdNextMonth"), this, QStringLiteral("次の６ヶ月"));
    c.cmdNextMonth->setGeometry(410, 8, 90, 24);
    c.cmdAllDelete = named<QPushButton>(QStringLiteral("cmdAllDelete"), this, QStringLiteral("全て削除"));
    c.cmdAllDelete->setGeometry(505, 8, 80, 24);

    QFont caption = font();
    caption.setPointSizeF(11.25);
    caption.setBold(true);
    for (int g = 0; g < kYearGrids; ++g) {
        c.fraMonth[g] = named<QGroupBox>(at("fraMonth", g), this);
        c.fraMonth[g]->setFont(caption);
        // The remainder gives the column and the quotient the row: grid 4 is in column 1 of row 1,
        // at x = 10 + 257 = 267 and y = 40 + 233 = 273.
        c.fraMonth[g]->setGeometry(10 + (g % 3) * kFrameWidth, kMonthsTop + (g / 3) * kFrameHeight, kFrameWidth,
                                   kFrameHeight);
        // The grid and the label are children of the frame, so their positions count from its
        // corner and they move with it.
        c.sstMonth[g] = named<SpreadGrid>(at("sstMonth", g), c.fraMonth[g]);
        c.sstMonth[g]->move(9, 18);
        c.lblZoom[g] = named<QLabel>(at("lblZoom", g), c.fraMonth[g]);
        c.lblZoom[g]->setGeometry(0, 0, 1680 / 15, 225 / 15);
        c.lblZoom[g]->setFrameShape(QFrame::Box);
    }

    // 40 + 466 + 8 = 514, so the 40-pixel group below ends at 554, just inside the window's 556.
    const int bottom = kMonthsTop + 2 * kFrameHeight + 8;
    c.fraPrgTunen = named<QGroupBox>(QStringLiteral("fraPrgTunen"), this, QStringLiteral("通年スケジュール登録"));
    c.fraPrgTunen->setGeometry(10, bottom, 400, 40);
    const char *captions[] = {"月間スケジュール", "祝日スケジュール", "休日スケジュール"};
    for (int i = 0; i < 3; ++i) {
        c.cmdShowPrgTunen[i] = named<QPushButton>(at("cmdShowPrgTunen", i), c.fraPrgTunen, QString::fromUtf8(captions[i]));
        // The third button starts at 5 + 260 = 265 and ends at 390, within the group's 400.
        c.cmdShowPrgTunen[i]->setGeometry(5 + i * 130, 14, 125, 22);
    }
    c.lblToolBar_1 = named<QLabel>(QStringLiteral("lblToolBar_1"), this, QStringLiteral("特定日スケジュール："));
    c.lblToolBar_1->setGeometry(420, bottom + 14, 130, 20);
    for (int i = 0; i < 3; ++i) {
        // The samples take the same captions in the same order as the buttons, and are hidden
        // here.
        c.lblColorSample[i] = named<QLabel>(at("lblColorSample", i), this, QString::fromUtf8(captions[i]));
        c.lblColorSample[i]->hide();
    }
    c.cmdBack = named<QPushButton>(QStringLiteral("cmdBack"), this, QStringLiteral("戻る"));
    // Placed from the right edge: at a width of 811 this button starts at 721, and the print
    // button at 636 ends 5 pixels before it.
    c.cmdBack->setGeometry(width() - 90, 8, 80, 24);
    c.cmdHelp = named<QPushButton>(QStringLiteral("cmdHelp"), this, QStringLiteral("ヘルプ"));
    c.cmdHelp->hide();
    c.cmdPrint = named<QPushButton>(QStringLiteral("cmdPrint"), this, QStringLiteral("印刷"));
    c.cmdPrint->setGeometry(width() - 175, 8, 80, 24);

    // Made after the month frames, so it is stacked above them, in the middle of the window.
    c.picLoadMessage = named<QWidget>(QStringLiteral("picLoadMessage"), this);
    c.picLoadMessage->setGeometry(width() / 2 - 120, height() / 2 - 30, 240, 60);
    c.lblLoadMessage = named<QLabel>(QStringLiteral("lblLoadMessage"), c.picLoadMessage);
    c.lblLoadMessage->setAlignment(Qt::AlignCenter);
    c.lblLoadMessage->setGeometry(0, 0, 240, 60);

    m_screen = new YearScreen(c);
    m_screen->gdbSchedule = &project;
    // The recorder is a member of this window, already constructed when the constructor's body
    // runs.
    m_screen->baseEditors = &this->editors;
    // Connected last, so that an event finds the database and the editors in place.
    m_screen->connectEvents(painting);
}

YearTestWindow::~YearTestWindow() = default;
