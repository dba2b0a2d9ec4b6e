#pragma once
// The option dialog: the out-of-hours warning with its business (class) hours and their
// 24-hour chart, and the non-broadcast-day warning with the kinds of schedule it watches.

#include "core/mdlLocalSetting.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TimeChartView;

class frmSetOption : public QDialog {
    Q_OBJECT
public:
    explicit frmSetOption(QWidget *owner);

    // Fills the dialog from rows 2 and 3; a row that cannot be read disables its warning.
    void Form_Load();

    QTabWidget *tabSetting = nullptr;
    QWidget *picNightTime = nullptr;
    TimeChartView *picChart = nullptr;
    QCheckBox *chkNightTime = nullptr;
    QLabel *lblNightTime = nullptr;
    std::array<QLineEdit *, 2> txtHour{};   // 0 start, 1 end
    std::array<QSpinBox *, 2> updHour{};
    std::array<QLineEdit *, 2> txtMinute{};
    std::array<QSpinBox *, 2> updMinute{};
    std::array<QLabel *, 2> lblHourMin{};
    QWidget *picHoliday = nullptr;
    QCheckBox *chkHoliday = nullptr;
    QCheckBox *chkHolidayBase = nullptr;
    QCheckBox *chkHolidayShukujitu = nullptr;
    QCheckBox *chkHolidayKyujitu = nullptr;
    QCheckBox *chkHolidayTokutei = nullptr;
    QPushButton *cmdSettei = nullptr;
    QPushButton *cmdBack = nullptr;

private slots:
    void cmdSettei_Click();
    void chkNightTime_Click();
    void chkHoliday_Click();
    void tabSetting_Click();

private:
    QWidget *buildNightTimeTab();
    QWidget *buildHolidayTab();
    void timeBox_Change(QLineEdit *box);
    NightCheck shownRange() const;
    HolidayCheck shownKinds() const;
    void sbDrawChartRange();
    bool fnfCheckTimeRange();
    bool fnfCheckHolidayKinds();
};
