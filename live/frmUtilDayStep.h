#pragma once
// The unit-data day view "本日スケジュール": the day the main unit ran when it exported its
// schedule file, read-only, with its steps, interval broadcast and BGM periods. When the file's
// shift and pause table holds an entry for that day, a check box shows the day as the shift
// and the pause change it. Opened from the unit-data view menu, whose copy of the file it reads.

#include "core/SingleInstance.h"
#include "live/mdlUtilDayStep.h"

#include <QDate>
#include <QWidget>
#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class SpreadGrid;
class frmUtilMenu;

class frmUtilDayStep : public QWidget, public SingleInstance<frmUtilDayStep> {
    Q_OBJECT
public:
    frmUtilDayStep();

    // The menu's button: ShowDate becomes the menu's today and the view shows in its place.
    static frmUtilDayStep *openFromMenu(frmUtilMenu &menu);

    QDate ShowDate;
    int ShowPatternNo = 0;
    int EditPatternNo = 0;

    QGroupBox *fraPattern;
    QLabel *lblPattern;
    QLabel *lblPatternNo2;
    QLabel *lblPatternNo;
    QCheckBox *chkShowSchedule;
    QFrame *picUpDown;
    std::array<QLabel *, 2> lblMoveTime{};
    std::array<QLabel *, 2> lblMoveMode{};
    QLabel *lblMoveMinute;
    std::array<QLabel *, 3> lblUpDownSample{};
    SpreadGrid *sstBroadcast;
    SpreadGrid *sstInterval;
    SpreadGrid *sstBgm;
    QPushButton *cmdBack;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void chkShowSchedule_Click();

private:
    void Form_Load(const QByteArray &file);
    void sbShowStoredDay();
    void paint(const DayViewGrids &grids);

    DayViewGrids mStored;
    DayUpDown mUpDown;
    int mFlags = 0;
};
