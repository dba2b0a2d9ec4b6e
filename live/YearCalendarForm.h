#pragma once
// The controls the unit's annual calendars share, under the names the annual-calendar
// controller reaches them by: the jump toolbar, six month frames with their grids and zoom
// labels, the colour legend, the hidden editors' frame and wait panel, and the print, help and
// back buttons. The live annual screen and the unit-data annual view are built on it and add
// what is their own.

#include "schedule/YearScreen.h"

#include <QFrame>
#include <QWidget>
#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class SpreadGrid;

class YearCalendarForm : public QWidget {
    Q_OBJECT
public:
    QComboBox *cboYear;
    QComboBox *cboMonth;
    QPushButton *cmdBeforeMonth;
    QPushButton *cmdNextMonth;
    QPushButton *cmdToday;
    QPushButton *cmdAllDelete;
    std::array<QLabel *, 2> lblToolBar{};
    std::array<QFrame *, 2> shpToolBar{};
    QGroupBox *fraColorSample;
    std::array<QLabel *, 3> lblColorSample{};
    std::array<QGroupBox *, kYearGrids> fraMonth{};
    std::array<SpreadGrid *, kYearGrids> sstMonth{};
    std::array<QLabel *, kYearGrids> lblZoom{};
    QGroupBox *fraPrgTunen;
    std::array<QPushButton *, 3> cmdShowPrgTunen{};
    QWidget *picLoadMessage;
    QLabel *lblLoadMessage;
    QPushButton *cmdPrint;
    QPushButton *cmdBack;
    QPushButton *cmdHelp;

protected:
    // Design sizes in twips.
    static constexpr int kFormWidth = 11790;
    static constexpr int kFormHeight = 8595;
    static constexpr int kMonthHeight = 3495;
    static constexpr int kMonthsTop = 600;
    // The top of the row of buttons and the legend below the months.
    static constexpr int kBottomRow = kMonthsTop + 2 * kMonthHeight + 120;

    // The screen named `name` with the caption "年間スケジュール", its form size and every
    // shared control; `backTip` is the back button's tool tip.
    YearCalendarForm(const char *name, const QString &backTip);

    // The legend's texts (the base schedule's by the edition) and colours.
    void showLegend();
    // An etched outline (`shape` a box) or line at `place` (twips), under the other controls: a
    // dark one (index 0) with a light one (1) a pixel to the lower right.
    void addEtched(std::array<QFrame *, 2> &pair, const char *name, const QRect &place, QFrame::Shape shape);

private:
    // Made in reading order, so that Tab walks the tool bar, the months, then the bottom row.
    void buildToolBar();
    void buildMonths();
    void buildBottomRow(const QString &backTip);
};
