/*
 * Edits two warning settings in one dialog: a time range with its chart, and the kinds of day
 * schedule to watch. The constructor only builds the controls; Form_Load must follow to read the
 * stored rows into them and bring captions, enabled states and chart into line. Every edit of a
 * time box passes through timeBox_Change, which limits the value and redraws the chart. shownRange
 * and shownKinds turn the controls back into setting structures, which cmdSettei_Click checks and
 * stores one after the other before it closes the dialog.
 */
#include "shell/frmSetOption.h"

#include "core/FormKeys.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/frmMsgBox.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlMsg.h"
#include "schedule/TimeChartView.h"
#include "core/UpDownBuddy.h"
#include "shell/mdlSetOption.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
std::int16_t checked(const QCheckBox *box) { return box->isChecked() ? 1 : 0; }
// An empty box gives 0, since toInt returns 0 for text that is not a number.
std::int16_t number(const QLineEdit *box) { return std::int16_t(box->text().toInt()); }
} // namespace

frmSetOption::frmSetOption(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmSetOption"));
    setWindowTitle(QStringLiteral("オプション設定"));
    tabSetting = named(new QTabWidget(this), QStringLiteral("tabSetting"));
    tabSetting->addTab(buildNightTimeTab(), QStringLiteral("日課パターン登録"));
    tabSetting->addTab(buildHolidayTab(), QStringLiteral("特定日スケジュール登録"));
    cmdSettei = named(new QPushButton(QStringLiteral("設定"), this), QStringLiteral("cmdSettei"));
    cmdBack = named(new QPushButton(QStringLiteral("戻る"), this), QStringLiteral("cmdBack"));
    cmdBack->setToolTip(QStringLiteral("メニュー画面に戻ります。"));
    setFormButtons(this, cmdSettei, cmdBack);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSettei);
    buttons->addWidget(cmdBack);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabSetting);
    layout->addLayout(buttons);
    setLayoutFormSize(this, 7035, 3825);

    // Connected only after both tabs exist: adding the first tab already emits currentChanged, and
    // tabSetting_Click would then use picHoliday while it is still null.
    connect(tabSetting, &QTabWidget::currentChanged, this, &frmSetOption::tabSetting_Click);
    // clicked comes from the operator only, not from setChecked, so Form_Load has to call the
    // click handlers itself after filling the boxes.
    connect(chkNightTime, &QCheckBox::clicked, this, &frmSetOption::chkNightTime_Click);
    connect(chkHoliday, &QCheckBox::clicked, this, &frmSetOption::chkHoliday_Click);
    connect(cmdSettei, &QPushButton::clicked, this, &frmSetOption::cmdSettei_Click);
    connect(cmdBack, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *frmSetOption::buildNightTimeTab()
{
    // Created without a parent; addTab in the constructor hands the page to the tab widget, which
    // then owns it.
    auto *page = new QWidget;
    picNightTime = named(new QWidget(page), QStringLiteral("picNightTime"));
    chkNightTime = named(new QCheckBox(picNightTime), QStringLiteral("chkNightTime"));
    chkNightTime->setToolTip(QStringLiteral("時刻範囲外に放送ステップを設定したとき、警告メッセージを表示します。"));
    lblNightTime = named(new QLabel(picNightTime), QStringLiteral("lblNightTime"));

    auto *times = new QHBoxLayout;
    times->addWidget(lblNightTime);
    // Hour and minute for the start and the end: the whole day, 0:00 to 23:59, until Form_Load
    // puts a stored range in.
    const int initial[2][2] = {{0, 0}, {23, 59}};
    for (int i = 0; i < 2; ++i) {
        txtHour[i] = named(new QLineEdit(QString::number(initial[i][0]), picNightTime), indexedName("txtHour", i));
        updHour[i] = named(new QSpinBox(picNightTime), indexedName("updHour", i));
        updHour[i]->setRange(0, 23);
        txtMinute[i] = named(new QLineEdit(QString::number(initial[i][1]), picNightTime), indexedName("txtMinute", i));
        updMinute[i] = named(new QSpinBox(picNightTime), indexedName("updMinute", i));
        updMinute[i]->setRange(0, 59);
        lblHourMin[i] = named(new QLabel(QStringLiteral("時"), picNightTime), indexedName("lblHourMin", i));
        for (QLineEdit *box : {txtHour[i], txtMinute[i]}) {
            box->setFixedWidth(32);
            gsbBindKeyFilter(box, KeyFilterKind::DigitOnly);
            gsbBindSelectAllOnFocus(box);
            // The box got its first text before this connection, so that text raises no change.
            // The pointer is captured by value because the loop variable is gone when the lambda
            // runs.
            connect(box, &QLineEdit::textChanged, this, [this, box] { timeBox_Change(box); });
        }
        gsbBindUpDown(updHour[i], txtHour[i]);
        gsbBindUpDown(updMinute[i], txtMinute[i]);
        times->addWidget(txtHour[i]);
        times->addWidget(updHour[i]);
        times->addWidget(lblHourMin[i]);
        times->addWidget(txtMinute[i]);
        times->addWidget(updMinute[i]);
        times->addWidget(new QLabel(i == 0 ? QStringLiteral("分 ～") : QStringLiteral("分"), picNightTime));
    }
    // Puts the end's spinners on the 23:59 its text boxes start with. A new QSpinBox holds 0,
    // which already fits the start.
    updHour[1]->setValue(23);
    updMinute[1]->setValue(59);
    for (QLineEdit *end : {txtHour[1], txtMinute[1]})
        end->setToolTip(QStringLiteral("終了時間を入力してください。"));
    auto *night = new QVBoxLayout(picNightTime);
    night->addWidget(chkNightTime);
    night->addLayout(times);

    // Built after the time boxes. Until this line picChart is the null pointer from its
    // declaration, which is what sbDrawChartRange tests for.
    picChart = new TimeChartView(page, OptionChart::WidthTwips, OptionChart::HeightTwips);
    picChart->setObjectName(QStringLiteral("picChart"));
    picChart->picture().setBackground(palette().color(QPalette::Window));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(picNightTime);
    layout->addWidget(picChart);
    return page;
}

QWidget *frmSetOption::buildHolidayTab()
{
    auto *page = new QWidget;
    picHoliday = named(new QWidget(page), QStringLiteral("picHoliday"));
    chkHoliday = named(new QCheckBox(QStringLiteral("放送休止日の日課パターン設定を警告する"), picHoliday), QStringLiteral("chkHoliday"));
    chkHoliday->setToolTip(QStringLiteral("[OFF]で設定されている日に放送パターンを設定したときに警告を表示します。"));
    chkHolidayBase = named(new QCheckBox(picHoliday), QStringLiteral("chkHolidayBase"));
    chkHolidayShukujitu = named(new QCheckBox(QStringLiteral("祝日スケジュール"), picHoliday), QStringLiteral("chkHolidayShukujitu"));
    chkHolidayKyujitu = named(new QCheckBox(QStringLiteral("休日スケジュール"), picHoliday), QStringLiteral("chkHolidayKyujitu"));
    chkHolidayTokutei = named(new QCheckBox(QStringLiteral("特定日スケジュール"), picHoliday), QStringLiteral("chkHolidayTokutei"));
    for (QCheckBox *kind : {chkHolidayBase, chkHolidayShukujitu, chkHolidayKyujitu})
        kind->setChecked(true);
    auto *kinds = new QGridLayout(picHoliday);
    kinds->addWidget(chkHoliday, 0, 0, 1, 2);
    kinds->setColumnMinimumWidth(0, 20);
    int row = 1;
    for (QCheckBox *kind : {chkHolidayBase, chkHolidayShukujitu, chkHolidayKyujitu, chkHolidayTokutei})
        kinds->addWidget(kind, row++, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(picHoliday);
    layout->addStretch();
    return page;
}

void frmSetOption::Form_Load()
{
    // Both settings come from the master database: a lock on it is told once.
    const FileCauseToldOnce once;
    NightCheck range;
    if (gfnfGetNightCheck(range)) {
        chkNightTime->setChecked(range.on == 1);
        // The start goes in before the end because timeBox_Change lifts an end hour that lies
        // below the start hour. A stored 22 to 5 arrives intact this way; in the other order,
        // writing 22 would turn the 5 into 22.
        txtHour[0]->setText(QString::number(range.startHour));
        txtMinute[0]->setText(QString::number(range.startMinute));
        txtHour[1]->setText(QString::number(range.endHour));
        txtMinute[1]->setText(QString::number(range.endMinute));
    } else {
        // Only the warning's check box is disabled here; chkNightTime_Click below then disables
        // the time controls because the box is off.
        chkNightTime->setEnabled(false);
        chkNightTime->setChecked(false);
    }
    HolidayCheck kinds;
    if (gfnfGetHolidayCheck(kinds)) {
        chkHoliday->setChecked(kinds.on == 1);
        chkHolidayBase->setChecked(kinds.base == 1);
        chkHolidayShukujitu->setChecked(kinds.nationalHoliday == 1);
        chkHolidayKyujitu->setChecked(kinds.yearlyHoliday == 1);
        chkHolidayTokutei->setChecked(kinds.specialDay == 1);
    } else {
        chkHoliday->setEnabled(false);
        chkHoliday->setChecked(false);
    }
    tabSetting->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing when tab 0 is already the current one.
    tabSetting_Click();

    const bool school = gState().gfSchoolMode;
    // This text is used twice more: as the start of the check box caption below and as the name of
    // the range that fnfCheckTimeRange passes on.
    lblNightTime->setText(school ? QStringLiteral("授業時間範囲") : QStringLiteral("業務時間範囲"));
    chkHolidayBase->setText(school ? QStringLiteral("週間スケジュール") : QStringLiteral("月間スケジュール"));
    chkNightTime->setText(lblNightTime->text() + QStringLiteral("外の放送設定時に警告する"));

    chkNightTime_Click();
    // The scale is drawn here only, whereas sbDrawChartRange redraws the range after every change.
    gsbDrawOptionChartScale(picChart->picture(), shownRange());
    chkHoliday_Click();
}

void frmSetOption::tabSetting_Click()
{
    // Disabling a panel disables its children too, but a child disabled on its own stays so when
    // the panel comes back. An unreadable row's check box therefore remains disabled across tab
    // changes.
    picNightTime->setEnabled(tabSetting->currentIndex() == 0);
    picHoliday->setEnabled(tabSetting->currentIndex() == 1);
}

void frmSetOption::chkNightTime_Click()
{
    const bool on = chkNightTime->isChecked();
    // The list type is spelled out because the controls have different classes and no common type
    // could be deduced.
    for (QWidget *control : std::initializer_list<QWidget *>{lblNightTime, txtHour[0], txtMinute[0], txtHour[1], txtMinute[1],
                                                             updHour[0], updMinute[0], updHour[1], updMinute[1],
                                                             lblHourMin[0], lblHourMin[1]})
        control->setEnabled(on);
    sbDrawChartRange();
}

void frmSetOption::chkHoliday_Click()
{
    // The kinds keep their ticks while disabled, so shownKinds still reports them when the warning
    // is off.
    for (QCheckBox *kind : {chkHolidayBase, chkHolidayShukujitu, chkHolidayKyujitu, chkHolidayTokutei})
        kind->setEnabled(chkHoliday->isChecked());
}

void frmSetOption::timeBox_Change(QLineEdit *box)
{
    const bool hour = box == txtHour[0] || box == txtHour[1];
    // Hours are limited to 0-23 and minutes to 0-59, so the int16 conversion in number() cannot
    // overflow.
    gsbTextClampNumber(box, 0, hour ? 23 : 59);
    // The end never starts out before the start's hour.
    if (box == txtHour[0] && txtHour[1]->text().toInt() < txtHour[0]->text().toInt())
        txtHour[1]->setText(txtHour[0]->text());
    // Raising the end hour above runs this method again for the end box. That nested call never
    // writes the start, so it goes no deeper. With 8 to 17 shown, a start of 18 gives 18 to 18;
    // only hours are compared here, and minutes are left to fnfCheckTimeRange.
    sbDrawChartRange();
}

NightCheck frmSetOption::shownRange() const
{
    // Filled by position: switch, start hour, start minute, end hour, end minute. The order has to
    // stay that of the members of NightCheck.
    return {checked(chkNightTime), number(txtHour[0]), number(txtMinute[0]), number(txtHour[1]), number(txtMinute[1])};
}

HolidayCheck frmSetOption::shownKinds() const
{
    // Positional as well: switch, base, national holiday, yearly holiday, special day, matching
    // the members Form_Load reads.
    return {checked(chkHoliday), checked(chkHolidayBase), checked(chkHolidayShukujitu), checked(chkHolidayKyujitu),
            checked(chkHolidayTokutei)};
}

void frmSetOption::sbDrawChartRange()
{
    // The boxes are filled one by one while the dialog is built; the chart comes after them.
    if (picChart)
        gsbDrawOptionChartRange(picChart->picture(), shownRange());
}

bool frmSetOption::fnfCheckTimeRange()
{
    const TimeRangeVerdict verdict = gfnCheckTimeRange(shownRange(), lblNightTime->text());
    switch (verdict.kind) {
    case TimeRangeVerdict::Pass:
        return true;
    case TimeRangeVerdict::Refuse:
        gfniShowMsg(verdict.message);
        return false;
    case TimeRangeVerdict::Ask:
        // The second button, No, is the default, so the range passes only on a deliberate Yes.
        return frmMsgBox::ShowModeless(verdict.question, mbiQuestion, mbbYesNo, mbdSecond) == mbrYes;
    }
    // Reached only by a verdict outside the three kinds, which counts as a refusal.
    return false;
}

bool frmSetOption::fnfCheckHolidayKinds()
{
    // A result of 0 means no objection; any other value is the number of the message to show.
    if (const int message = gfniCheckHolidayKinds(shownKinds())) {
        gfniShowMsg(message);
        return false;
    }
    return true;
}

void frmSetOption::cmdSettei_Click()
{
    // The range is stored before the kinds are even checked. If the kinds are then refused, the
    // dialog stays open with the range already saved.
    if (!fnfCheckTimeRange() || !gfnfSetNightCheck(shownRange()))
        return;
    if (!fnfCheckHolidayKinds())
        return;
    if (gfnfSetHolidayCheck(shownKinds()))
        accept();
}
