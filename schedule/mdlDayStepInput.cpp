/*
 * Moves a fixed-time step, a BGM period or the interval broadcast from its list into the input
 * boxes and keeps those boxes consistent while the operator edits them. A number label beside each
 * list names the row to show: a change of its text shows that row, so code that finds the number
 * already there calls the show function itself. Showing a fixed-time step ends in the time-signal
 * rules, and these end in the message check, which settles the repeat inputs. Loading a pattern
 * sets the pattern number and the tab first, then fills the lists, resets the inputs and shows row
 * 1 of both lists.
 */
#include "schedule/mdlDayStepInput.h"

#include "core/ProgramState.h"
#include "core/ScreenLifetime.h"
#include "core/mdlCodec.h"
#include "core/mdlInput.h"
#include "core/mdlInputText.h"
#include "core/mdlMsg.h"
#include "core/mdlWheelScroll.h"
#include "platform/SpreadGrid.h"
#include "schedule/DayStepView.h"
#include "schedule/ShownNumber.h"
#include "schedule/mdlDayStep.h"
#include "schedule/mdlDayStepLoad.h"
#include "schedule/mdlTimeChart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <initializer_list>

using namespace DayStep;

namespace {

// The second list has fixed rows: 1 to 6 are BGM periods and row 7 is the interval broadcast.
constexpr int IntervalRow = 7;
constexpr int LastBgmRow = 6;

int valueOf(const QString &text) { return shownNumber(text); }
int valueOf(const QLineEdit *box) { return valueOf(box->text()); }

// Null entries are skipped, so a caller can name controls that one of the editors does not have.
void setEnabled(std::initializer_list<QWidget *> widgets, bool on)
{
    for (QWidget *widget : widgets)
        if (widget)
            widget->setEnabled(on);
}

// A missing box is passed over, which lets the pattern load reset its boxes in one loop.
void putText(QLineEdit *box, const QString &text)
{
    if (box)
        box->setText(text);
}

// A picker placed near the screen's right or bottom edge moves in, so the whole list and its
// scroll bar stay inside the screen that holds it.
void keepInsideParent(QWidget *picker)
{
    // The upper limit is applied before the 0, so a picker larger than its parent ends at the left
    // or top edge. In a parent 800 wide, a picker 300 wide at x 600 moves to 500; one 900 wide
    // moves to 0.
    const QSize room = picker->parentWidget()->size();
    picker->move(std::max(0, std::min(picker->x(), room.width() - picker->width())),
                 std::max(0, std::min(picker->y(), room.height() - picker->height())));
}

// A picker opens just below its "▼" button, over the inputs.
void placeBelow(QWidget *picker, QWidget *button)
{
    if (!picker || !button || !picker->parentWidget())
        return;
    // Button and picker may have different parents, so both points are taken to window coordinates
    // and subtracted, which gives the position inside the picker's parent. The button must lie in
    // the same window, as mapTo needs an ancestor.
    picker->move(button->mapTo(picker->parentWidget()->window(), QPoint(0, button->height())) -
                 picker->parentWidget()->mapTo(picker->parentWidget()->window(), QPoint(0, 0)));
    keepInsideParent(picker);
}

// The step's time from a list key into the three boxes.
void putTime(std::array<QLineEdit *, 4> const &hour, std::array<QLineEdit *, 4> const &minute,
             std::array<QLineEdit *, 4> const &second, int index, const QString &key)
{
    // For 08:05:30 the key gives 29130 seconds: 29130 / 3600 is hour 8, 29130 / 60 % 60 is minute
    // 5 and 29130 % 60 is second 30.
    const int sec = gfnlTimeTextToSec(key);
    hour[index]->setText(QString::number(sec / 3600));
    minute[index]->setText(QString::number(sec / 60 % 60));
    second[index]->setText(QString::number(sec % 60));
}

// A combo box that is not editable takes a text only if one of its items matches; otherwise its
// selection stays as it was.
void setComboText(QComboBox *combo, const QString &text)
{
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentText(text);
}

} // namespace

// Takes the row from lblBroadcastNo, not from the grid's active row, and makes that row the
// current one before the time-signal rules read the grid. A row without a key holds no step and
// leaves the time, chime and message inputs to what they held.
void gsbShowBroadcastStep(DayStepView &view)
{
    const DayStepControls &c = view.controls;
    SpreadGrid *grid = c.sstBroadcast;
    grid->setReDraw(false);
    // The inner max keeps the upper bound at 1 or more for an empty grid, since std::clamp needs
    // its lower bound not above its upper one.
    const int row = std::clamp(valueOf(c.lblBroadcastNo->text()), 1, std::max(1, grid->MaxRows()));
    grid->setRow(row);
    grid->setCol(1);
    // A selection of several rows is left alone here, so that a delete can still take them all.
    if (grid->SelectedRows().size() <= 1)
        view.sstBroadcast().selectRow(row);

    // Keep the row in view: as the last visible row when it lies outside.
    const int top = grid->TopRow();
    // With 16 visible rows from top row 1, row 20 lies outside and the top becomes 20 - 16 + 1 =
    // 5. The second branch pulls back a list scrolled past its last full page: with 100 rows, a
    // top row of 90 becomes 85.
    const int visible = grid->VisibleRows();
    if (row < top || row > top + visible)
        grid->setTopRow(std::max(1, row - visible + 1));
    else if (top > grid->MaxRows() - visible)
        grid->setTopRow(std::max(1, grid->MaxRows() - visible + 1));

    auto cell = [&](int col) { return grid->GetText(col, row); };
    const QString key = cell(colKey);
    const int joinSeq = valueOf(cell(colJoinSeq));
    const int joinFlg = valueOf(cell(colJoinFlg));
    if (!key.isEmpty())
        putTime(c.txtHour, c.txtMinute, c.txtSecond, 0, key);
    c.lblJoinSeq->setText(QString::number(joinSeq));
    c.lblJoinFlg->setText(QString::number(joinFlg));
    setComboText(c.cboComment1[1], cell(colComment));
    if (!key.isEmpty()) {
        // Empty cells keep what the inputs hold.
        if (!cell(colTimeStamp).isEmpty())
            c.chkTimeStamp->setChecked(valueOf(cell(colTimeStamp)) != 0);
        if (!cell(colChime).isEmpty())
            c.txtChime->setText(cell(colChime).trimmed());
        if (!cell(colMessage).isEmpty())
            c.txtMessage[0]->setText(cell(colMessage).trimmed());
        if (!cell(colRepeat).isEmpty())
            c.txtMsgRepeat->setText(cell(colRepeat));
    }
    // A follower shares its head's time: its time, time signal and "新規" are the head's.
    const bool follower = joinSeq > 0 && joinFlg > 0;
    setEnabled({c.chkTimeStamp, c.lblTime_0, c.lblHourMin_0, c.txtHour[0], c.updHour_0, c.txtMinute[0],
                c.updMinute[0], c.cmdBroadcastInsert},
               !follower);
    // The seconds are only switched off here. Whether they come on again for other steps is
    // decided in gsbSetTimeSignal, which knows whether the program uses seconds at all.
    if (follower)
        setEnabled({c.txtSecond[0], c.updSecond[0], c.lblSecond_0}, false);
    // Must follow the setting of the time-signal box and the row selection, because it reads both
    // to choose which inputs to fill and enable.
    gsbSetTimeSignal(view);
    grid->setReDraw(true);
}

// Runs after the selection in the step list changes. One selected row is shown in the inputs for
// editing; with several, the inputs are locked and deleting is what remains.
void gsbShowSelectedBroadcast(DayStepView &view)
{
    const DayStepControls &c = view.controls;
    SpreadGrid *grid = c.sstBroadcast;
    const int active = view.sstBroadcast().activeRow();
    if (grid->SelectedRows().size() <= 1) {
        // Writing the number the label already shows would not count as a change, so the step is
        // then shown directly.
        if (valueOf(c.lblBroadcastNo->text()) == active)
            gsbShowBroadcastStep(view);
        else
            view.setText(DayStepControl::lblBroadcastNo, QString::number(active));
        c.cboComment1[1]->setEnabled(true);
    } else {
        // The label goes first: showing the step enables inputs by that step's own rules, and the
        // locking below has to come after it.
        view.setText(DayStepControl::lblBroadcastNo, QString::number(active));
        setEnabled({c.cmdBroadcastInsert, c.cmdBroadcastUpdate, c.cmdBroadcastJoin, c.lblTime_0, c.lblHourMin_0,
                    c.txtHour[0], c.updHour_0, c.txtMinute[0], c.updMinute[0], c.txtSecond[0], c.updSecond[0],
                    c.lblSecond_0, c.chkTimeStamp, c.lblChime_2, c.txtChime, c.cmdShowChime, c.lblCh_2,
                    c.lblMessage_1, c.txtMessage[0], c.cmdShowMessage[0], c.lblChRep_2, c.lblRepeat,
                    c.txtMsgRepeat, c.updMsgRepeat, c.lblKai, c.cboComment1[1]},
                   false);
    }
    // Set last and for both cases, since deletion works on one row as well as on several.
    c.cmdBroadcastDelete->setEnabled(gfnfIsStepRowSelected(view));
}

// Applies the state of the time-signal box to the other inputs. Clearing the box on a stored step
// brings its chime, message and repeat back from the grid, because setting the box had overwritten
// them with 0, 0 and 1.
void gsbSetTimeSignal(DayStepView &view)
{
    const DayStepControls &c = view.controls;
    SpreadGrid *grid = c.sstBroadcast;
    const bool unchecked = !c.chkTimeStamp->isChecked();
    // Steps are filled in from row 1 on, so an empty key there means that the list has no steps.
    const bool gridEmpty = grid->GetText(colKey, 1).isEmpty();
    const int row = view.sstBroadcast().activeRow();
    const bool holdsStep = !grid->GetText(colKey, row).isEmpty();
    const int joinSeq = valueOf(grid->GetText(colJoinSeq, row));
    const bool seconds = gState().gfUseSecond;

    if (unchecked) {
        // The seconds open only for a join sequence of 0; a step joined behind another takes its
        // time from the head.
        if (seconds)
            setEnabled({c.txtSecond[0], c.updSecond[0], c.lblSecond_0}, joinSeq == 0);
        if (holdsStep) {
            auto orDefault = [](const QString &text, const char *fallback) {
                return text.trimmed().isEmpty() ? QString::fromLatin1(fallback) : text.trimmed();
            };
            const QString chime = grid->GetText(colChime, row);
            // The chime column can hold the word for a time signal, which is no chime number, so
            // the box gets 0. Empty cells fall back to chime 0, message 0 and one repeat.
            c.txtChime->setText(chime == QStringLiteral("時報") ? QStringLiteral("0") : orDefault(chime, "0"));
            c.txtMessage[0]->setText(orDefault(grid->GetText(colMessage, row), "0"));
            c.txtMsgRepeat->setText(orDefault(grid->GetText(colRepeat, row), "1"));
        }
        c.cmdBroadcastUpdate->setEnabled(holdsStep);
    } else {
        // A time signal sounds on the minute and plays neither chime nor message.
        if (seconds) {
            c.txtSecond[0]->setText(QStringLiteral("0"));
            setEnabled({c.txtSecond[0], c.updSecond[0], c.lblSecond_0}, false);
        }
        c.txtChime->setText(QStringLiteral("0"));
        c.txtMessage[0]->setText(QStringLiteral("0"));
        c.txtMsgRepeat->setText(QStringLiteral("1"));
        // With the box set, a step can be changed only while its join sequence is 0; with the box
        // clear, any row that holds a step will do.
        c.cmdBroadcastUpdate->setEnabled(holdsStep && joinSeq == 0);
    }
    // Joining needs a step to join to and is not offered for a time signal.
    c.cmdBroadcastJoin->setEnabled(unchecked && !gridEmpty);
    setEnabled({c.lblChime_2, c.txtChime, c.cmdShowChime, c.lblCh_2, c.lblMessage_1, c.txtMessage[0],
                c.cmdShowMessage[0], c.lblChRep_2},
               unchecked);
    // The repeat inputs are missing from the list above because this check sets them from the
    // message number. A time signal has message 0, so they end up disabled with a repeat of 1.
    gsbCheckMessageText(view, 0);
}

// Shows the row named by lblStepNo. BGM periods and the interval broadcast share the time boxes,
// index 1 for the start and 2 for the end, so the tooltips are changed along with the visible
// panel.
void gsbShowBgmIntervalStep(DayStepView &view)
{
    const DayStepControls &c = view.controls;
    SpreadGrid *grid = c.sstStep;
    const int row = std::clamp(valueOf(c.lblStepNo->text()), 1, IntervalRow);
    grid->setRow(row);
    grid->setCol(1);
    view.sstStep().selectRow(row);

    const bool interval = row == IntervalRow;
    c.picInterval->setVisible(interval);
    c.picBgm->setVisible(!interval);
    const QString startTip = interval ? QStringLiteral("間隔放送の開始時刻を入力してください｡")
                                      : QStringLiteral("ＢＧＭの開始時刻を入力してください｡");
    const QString endTip = interval ? QStringLiteral("間隔放送の終了時刻を入力してください｡")
                                    : QStringLiteral("ＢＧＭの終了時刻を入力してください｡");
    for (const auto *boxes : {&c.txtHour, &c.txtMinute, &c.txtSecond}) {
        (*boxes)[1]->setToolTip(startTip);
        (*boxes)[2]->setToolTip(endTip);
    }
    // Row 7 of the list holds its minutes and messages as one text, so the values are read from
    // the database instead of being taken apart again.
    if (interval) {
        // The interval of the pattern the lists show: the live editor's header names another.
        gsbShowIntervalInputs(view, *view.gdbSchedule, view.miPatternNo);
        return;
    }
    // Columns 5 and 6 hold the times with seconds, whatever the visible columns 1 and 2 show.
    const QString start = grid->GetText(5, row);
    const QString end = grid->GetText(6, row);
    if (!start.isEmpty())
        putTime(c.txtHour, c.txtMinute, c.txtSecond, 1, start);
    if (!end.isEmpty()) {
        // Read as text: the end of the day is 24:00:00.
        c.txtHour[2]->setText(QString::number(valueOf(end.left(2))));
        c.txtMinute[2]->setText(QString::number(valueOf(end.mid(3, 2))));
        c.txtSecond[2]->setText(QString::number(valueOf(end.right(2))));
    }
    // Column 3 was built from the comment and the message, so only its leading part is taken as
    // the comment. The spaces at its end are removed, including any that belonged to the comment
    // itself.
    QString comment = gfnsLeftB(grid->GetText(3, row), 30);
    while (comment.endsWith(QLatin1Char(' ')))
        comment.chop(1);
    setComboText(c.cboComment1[2], comment);
    // A row without a period keeps the source number that is already in the box.
    if (!start.isEmpty())
        c.txtMessage[7]->setText(QString::number(valueOf(grid->GetText(4, row))));
}

// savedTopRow carries the scroll position of the step list across tab changes: it is stored on the
// way to the second tab and put back on return to the first.
void gsbSelectStepTab(DayStepView &view, std::int32_t &savedTopRow)
{
    const DayStepControls &c = view.controls;
    // The message picker serves both tabs, so an open one is closed before it is resized and moved
    // under the other tab's button.
    gsbCloseInputPopups(view);
    switch (c.tabStep->currentIndex()) {
    case 0:
        c.sstMessage->setVisibleRows(16);
        c.fraInputMessage->resize(c.sstMessage->size());
        // Placed after the resize, because the check against the parent's edges uses the picker's
        // current size.
        placeBelow(c.fraInputMessage, c.cmdShowMessage[0]);
        placeBelow(c.fraInputChime, c.cmdShowChime);
        // Several selected rows are reduced to the active one, so the call below takes the
        // single-step path and the inputs open again.
        if (c.sstBroadcast->SelectedRows().size() > 1)
            view.sstBroadcast().selectRow(view.sstBroadcast().activeRow());
        gsbShowSelectedBroadcast(view);
        // Restored after the step is shown, since showing it can scroll the list.
        c.sstBroadcast->setTopRow(savedTopRow);
        setEnabled({c.fraSet[1], c.sstStep}, false);
        setEnabled({c.fraSet[0], c.sstBroadcast}, true);
        break;
    case 1:
        savedTopRow = c.sstBroadcast->TopRow();
        c.sstMessage->setVisibleRows(11);
        c.fraInputMessage->resize(c.sstMessage->size());
        placeBelow(c.fraInputMessage, c.cmdShowMessage[1]);
        gsbShowBgmIntervalStep(view);
        setEnabled({c.fraSet[0], c.sstBroadcast}, false);
        setEnabled({c.fraSet[1], c.sstStep}, true);
        break;
    default:
        break;
    }
}

// Opens the picker on the chime now in the box and stores that number in previousChime, which
// gsbCheckChimeText can put back when a pick is refused.
void gsbShowChimeList(QLineEdit *chimeBox, QFrame *picker, SpreadGrid *grid, std::uint8_t &previousChime)
{
    previousChime = gfnbChannelFromText(chimeBox->text());
    grid->setTopRow(1);
    // Row 1 stands for chime 0, so chime 5 is found in row 6.
    grid->setRow(previousChime + 1);
    grid->setCol(1);
    grid->setAction(SpreadGrid::ActionActiveCell);
    keepInsideParent(picker);
    picker->raise();
    picker->show();
    gsbSetFocusSafe(grid);
    // The clock device rules out the external chime: a refused pick falls back to none.
    if (previousChime == 31 && gState().gfUseClockDevice)
        previousChime = 0;
}

// Opens the shared message list for the box given by index: 0 for a step, 1 to 6 for the interval
// broadcast, 7 for the BGM source.
void gsbShowMessageList(DayStepView &view, int index)
{
    const DayStepControls &c = view.controls;
    SpreadGrid *grid = c.sstMessage;
    grid->setTopRow(1);
    // Message 0 of the BGM source is the unit's external input; elsewhere it is no message.
    grid->SetText(2, 1, index == 7 ? QStringLiteral("外部") : QStringLiteral("OFF"));
    grid->setRow(valueOf(c.txtMessage.at(index)) + 1);
    grid->setCol(1);
    grid->setAction(SpreadGrid::ActionActiveCell);
    // The tag remembers which box the list was opened for; gsbCloseInputPopups reads it to return
    // the focus there.
    grid->setTag(QString::number(index));
    c.fraInputMessage->resize(c.fraInputMessage->width(), grid->height() + 17);
    // placeBelow sets both coordinates, but only the new x is wanted. The height chosen at the tab
    // switch is kept and written back.
    const int top = c.fraInputMessage->y();
    placeBelow(c.fraInputMessage, c.cmdShowMessage.at(index));
    c.fraInputMessage->move(c.fraInputMessage->x(), top);
    // Grown by its foot, the list may no longer fit where it stood: it moves up, not past the
    // screen's edge.
    keepInsideParent(c.fraInputMessage);
    QWidget::setTabOrder(c.cmdShowMessage.at(index), grid);
    c.fraInputMessage->raise();
    c.fraInputMessage->show();
    gsbSetFocusSafe(grid);
}

void gsbPickSoundListRow(SpreadGrid *grid, QFrame *picker, QLineEdit *box, int button)
{
    if (button != 1)
        return;
    // The reverse of the row chosen on opening: row 1 gives 0 and row 6 gives 5.
    box->setText(QString::number(grid->ActiveRow() - 1));
    picker->hide();
}

void gsbHideSoundList(QFrame *picker, QLineEdit *box)
{
    gsbWheelUnhook();
    picker->hide();
    gsbSetFocusSafe(box);
}

void gsbCloseInputPopups(DayStepView &view)
{
    const DayStepControls &c = view.controls;
    // The comment list may be missing in an editor. Its Tag property is the index of the comment
    // box that gets the focus back.
    if (c.lstComment2 && c.lstComment2->isVisible()) {
        c.lstComment2->hide();
        gsbSetFocusSafe(c.cboComment1.at(c.lstComment2->property("Tag").toInt()));
    }
    if (c.fraInputChime->isVisible())
        gsbHideSoundList(c.fraInputChime, c.txtChime);
    if (c.fraInputMessage->isVisible())
        gsbHideSoundList(c.fraInputMessage, c.txtMessage.at(c.sstMessage->Tag().toInt()));
}

void gsbCheckHourText(DayStepView &view, int index)
{
    const DayStepControls &c = view.controls;
    QLineEdit *box = c.txtHour.at(index);
    const bool endTime = index == 2;
    // Only the end time may reach 24; start times and the other hour boxes stop at 23.
    gsbTextClampNumber(box, 0, endTime ? 24 : 23);
    if (!endTime)
        return;
    // An end at 24 o'clock is the end of the day: minute and second are 0.
    const bool endOfDay = box->text() == QStringLiteral("24");
    if (endOfDay) {
        c.updMinute[2]->setValue(0);
        c.updSecond[2]->setValue(0);
    }
    // Leaving 24 opens the boxes again, with minute and second still at 0.
    setEnabled({c.updMinute[2], c.txtMinute[2], c.updSecond[2], c.txtSecond[2]}, !endOfDay);
}

// Brings the typed chime into 0 to 31 and treats 31 as the external chime. That one is shown as a
// word when no clock device is used, and refused when one is.
void gsbCheckChimeText(QLineEdit *chimeBox, int previousChime, bool showMessage)
{
    const QString text = chimeBox->text();
    // The word is written by this function itself, so it has to pass unchanged when the box is
    // checked again.
    if (text == QStringLiteral("外部"))
        return;
    const QString clamped =
        text == QStringLiteral("時報") ? QStringLiteral("0") : gfnsClampNumText(text, 0, 31, false);
    if (clamped != QStringLiteral("31")) {
        // Text that is already valid is not written back, as setText would move the cursor while
        // the operator types.
        if (clamped != text) {
            chimeBox->setText(clamped);
            gsbTextSelectAll(chimeBox);
        }
    } else if (!gState().gfUseClockDevice) {
        chimeBox->setText(QStringLiteral("外部"));
    } else {
        // The previous chime can only be external when it was stored before the clock device
        // was chosen; none is put back then, so the refusal does not repeat itself.
        chimeBox->setText(QString::number(previousChime == 31 ? 0 : previousChime));
        if (showMessage)
            gfniShowMsg(148);
        gsbSetFocusSafe(chimeBox);
        gsbTextSelectAll(chimeBox);
    }
}

void gsbCheckMessageText(DayStepView &view, int index)
{
    const DayStepControls &c = view.controls;
    QLineEdit *box = c.txtMessage.at(index);
    gsbTextClampNumber(box, 0, 99);
    // The repeat count belongs to the message of a fixed-time step. The interval messages and the
    // BGM source have none.
    if (index != 0)
        return;
    const bool message = valueOf(box) != 0;
    setEnabled({c.lblRepeat, c.txtMsgRepeat, c.updMsgRepeat, c.lblKai}, message);
    // Without a message there is nothing to repeat, so the count returns to 1 and no old value is
    // left behind in a disabled box.
    if (!message)
        c.txtMsgRepeat->setText(QStringLiteral("1"));
}

// Finds the widget in the control arrays, picks its successor from what is enabled and visible at
// that moment, and moves the focus once at the end.
void gsbStepEnterKey(DayStepView &view, QWidget *active, int &key)
{
    if (key != 13)
        return;
    const DayStepControls &c = view.controls;
    // A key typed into a combo box's edit field belongs to the combo box.
    for (QWidget *w = active; w; w = w->parentWidget()) {
        if (qobject_cast<QComboBox *>(w)) {
            active = w;
            break;
        }
    }
    // The null test keeps a missing control from matching when active itself is null.
    auto indexIn = [active](const auto &array) {
        for (std::size_t i = 0; i < array.size(); ++i)
            if (array[i] && array[i] == active)
                return static_cast<int>(i);
        return -1;
    };
    const int comment = indexIn(c.cboComment1);
    if (comment < 0)
        key = 0;   // the comment boxes still get Enter for their drop-down lists

    // The time-signal box is passed over when it is disabled, as for a follower, or when the
    // program does not use time signals.
    QWidget *timeSignalOrChime =
        c.chkTimeStamp->isEnabled() && gState().gfUseTimeSignal ? static_cast<QWidget *>(c.chkTimeStamp) : c.txtChime;
    // On a row that holds no step the update button is disabled, so the walk ends at the insert
    // button.
    QWidget *updateOrInsert = c.cmdBroadcastUpdate->isEnabled() ? c.cmdBroadcastUpdate : c.cmdBroadcastInsert;
    const bool bgmRow = valueOf(c.lblStepNo->text()) <= LastBgmRow;
    // After an end time: the BGM comment where the editor takes one, else the source or the minutes.
    auto afterEndTime = [&]() -> QWidget * {
        if (!bgmRow)
            return c.txtInterval;
        return c.cboComment1[2]->isEnabled() ? static_cast<QWidget *>(c.cboComment1[2]) : c.txtMessage[7];
    };
    // Where the walk goes after a time whose seconds box is skipped.
    auto afterTime = [&](int index) -> QWidget * {
        switch (index) {
        case 0: return timeSignalOrChime;
        case 1: return c.txtHour[2];
        case 2: return afterEndTime();
        default:
            for (QRadioButton *option : c.optTimeMove)
                if (option && option->isChecked())
                    return option;
            return nullptr;
        }
    };

    QWidget *next = nullptr;
    if (active == c.sstBroadcast) {
        next = c.cboComment1[1]->isEnabled() ? static_cast<QWidget *>(c.cboComment1[1])
               : c.txtHour[0]->isEnabled()   ? static_cast<QWidget *>(c.txtHour[0])
                                             : timeSignalOrChime;
    } else if (comment == 0) {
        next = c.txtCommentQvr;
    } else if (comment == 1) {
        next = c.txtHour[0]->isEnabled() ? static_cast<QWidget *>(c.txtHour[0]) : timeSignalOrChime;
    } else if (comment == 2) {
        next = c.txtMessage[7];
    } else if (const int i = indexIn(c.txtHour); i >= 0) {
        // The minute is closed when the end hour is 24, so the walk skips minute and second and
        // goes straight on to what follows the end time.
        if (c.txtMinute[i]->isEnabled())
            next = c.txtMinute[i];
        else if (bgmRow)
            next = view.isOfflineEditor() ? static_cast<QWidget *>(c.cboComment1[2]) : c.txtMessage[7];
        else
            next = c.txtInterval;
    } else if (const int i = indexIn(c.txtMinute); i >= 0) {
        QLineEdit *second = c.txtSecond[i];
        next = second->isEnabled() && second->isVisible() ? second : afterTime(i);
    } else if (const int i = indexIn(c.txtSecond); i >= 0) {
        next = afterTime(i);
    } else if (active == c.txtChime) {
        next = c.txtMessage[0];
    } else if (active == c.chkTimeStamp) {
        // A time signal has its chime and message inputs disabled, so the next stop is the button
        // that stores the step.
        next = c.chkTimeStamp->isChecked() ? updateOrInsert : c.txtChime;
    } else if (const int i = indexIn(c.txtMessage); i >= 0) {
        if (i == 0)
            next = valueOf(c.txtMessage[0]) == 0 ? updateOrInsert : c.txtMsgRepeat;
        else
            next = i <= 5 ? static_cast<QWidget *>(c.txtMessage[i + 1]) : c.cmdStepSet;
    } else if (active == c.txtMsgRepeat) {
        next = updateOrInsert;
    } else if (active == c.txtInterval) {
        next = c.txtMessage[1];
    } else if (const int i = indexIn(c.optTimeMove); i >= 0) {
        // The first two options need a number of minutes; the others go directly to the schedule
        // button.
        next = i < 2 ? static_cast<QWidget *>(c.txtMoveMin) : c.cmdShowSchedule;
    } else if (active && active == c.txtMoveMin) {
        next = c.cmdShowSchedule;
    }
    gsbSetFocusSafe(next);
}

// The order matters: window locked, pattern number and tab set, chart frame drawn, lists loaded,
// inputs reset, first rows shown.
void gsbInitDayStep(DayStepView &view, std::int32_t &savedTopRow, int patternNo, int headerPatternNo)
{
    const DayStepControls &c = view.controls;
    Database &db = *view.gdbSchedule;
    // Locked before events are let through below, so no click or key reaches inputs that are half
    // loaded.
    c.window->setEnabled(false);
    gsbClearEditFlags();
    savedTopRow = 1;
    // Set before anything is shown, because the interval inputs are read for this number.
    view.miPatternNo = patternNo;
    // Setting the index that is already current raises no change, so the tab switch is then called
    // directly.
    if (c.tabStep->currentIndex() == 0)
        gsbSelectStepTab(view, savedTopRow);
    else
        c.tabStep->setCurrentIndex(0);   // its change runs the tab switch
    yieldToEvents();

    // The frame comes first, as the loads below draw the steps, periods and interval into the
    // chart.
    gsbDrawChartFrame(view);
    gsbLoadPatternHeader(view, db, headerPatternNo > 0 ? headerPatternNo : patternNo);
    gsbLoadBroadcastGrid(view, db, patternNo);
    if (!gState().gfSchoolMode)
        gsbLoadBgmIntervalGrid(view, db, patternNo);

    // Showing an empty row leaves the inputs as they are, so without this reset an empty pattern
    // would display the times of the one before.
    for (int i = 0; i < 3; ++i)
        for (QLineEdit *box : {c.txtHour[i], c.txtMinute[i], c.txtSecond[i]})
            putText(box, QStringLiteral("0"));
    c.txtChime->setText(QStringLiteral("1"));
    c.txtMessage[0]->setText(QStringLiteral("0"));
    c.txtMsgRepeat->setText(QStringLiteral("1"));

    c.sstBroadcast->clearSelection();
    c.sstBroadcast->setTopRow(1);
    gsbShowSelectedBroadcast(view);
    // Row 1 of both lists; writing the number they already show would not show it again.
    if (c.lblBroadcastNo->text() == QStringLiteral("1"))
        gsbShowBroadcastStep(view);
    else
        view.setText(DayStepControl::lblBroadcastNo, QStringLiteral("1"));
    if (c.lblStepNo->text() == QStringLiteral("1"))
        gsbShowBgmIntervalStep(view);
    else
        view.setText(DayStepControl::lblStepNo, QStringLiteral("1"));
}
