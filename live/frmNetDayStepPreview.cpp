// The today's-schedule screen's preview of a time shift or a pause: its inputs, the preview
// pattern 250 built from the working pattern, applying or cancelling it, and the reference
// preview the time-shift screen asks for.

#include "live/frmNetDayStep.h"

#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/frmDlgConnecting.h"
#include "core/mdlDisplayText.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "live/mdlTodaySchedule.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "schedule/DayStepView.h"
#include "schedule/mdlDayStep.h"
#include "schedule/mdlDayStepInput.h"
#include "schedule/mdlTimeChart.h"
#include "session/NetStatusStrip.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

using namespace ShowModeCode;

namespace {

// Being above 100, a preview that is still pending when the screen closes goes with the other
// working rows.
constexpr int kPreviewPattern = 250;

// Texts are set by column and row directly. setBackColor takes no cell, so the row and column are
// set first, and they stay on the last coloured cell afterwards.
void paintMarks(SpreadGrid *grid, const std::vector<UpDownRowMark> &marks)
{
    for (const UpDownRowMark &mark : marks) {
        for (const auto &[col, text] : mark.texts)
            grid->SetText(col, mark.row, text);
        for (const auto &[col, colour] : mark.colours) {
            grid->setRow(mark.row);
            grid->setCol(col);
            grid->setBackColor(colour);
        }
    }
}

// Drops the sign, because the direction is shown as a word beside it: -15 and 15 both give 15分.
QString minutesText(int minutes) { return QString::number(std::abs(minutes)) + QStringLiteral("分"); }

// Gives an empty string for a kind without a word, which the reference preview takes as leaving
// the label alone.
QString kindWord(int kind)
{
    switch (kind) {
    case skEarlier: return QStringLiteral("繰上げ");
    case skLater: return QStringLiteral("繰下げ");
    case skPause: return QStringLiteral("休止？");
    default: return QString();
    }
}

} // namespace

// The cancel button doubles as the state. isHidden reads the button's own flag and not its
// parents', so the answer also holds while another tab page covers the button.
bool frmNetDayStep::previewPending() const { return !cmdUpDownCancel->isHidden(); }

// While no preview is pending the shift's time follows the chosen step.
void frmNetDayStep::sbCopyStepTime()
{
    // This button is shown and hidden together with the cancel button. During a preview the boxes
    // of index 3 hold the time the preview started from, which sbFinishUpDown still reads, so they
    // must not follow the step.
    if (!cmdUpDownSet->isHidden())
        return;
    txtHour[3]->setText(txtHour[0]->text());
    txtMinute[3]->setText(txtMinute[0]->text());
    txtSecond[3]->setText(txtSecond[0]->text());
}

// The minutes of a shift can be typed unless the pause is chosen.
void frmNetDayStep::optTimeMove_Click()
{
    const bool minutes = !optTimeMove[2]->isChecked();
    for (QWidget *input : std::initializer_list<QWidget *>{txtMoveMin, updMoveMin, lblMinutes})
        input->setEnabled(minutes);
}

void frmNetDayStep::tabSet_Click()
{
    gsbCloseInputPopups(*mView);
    const bool shiftTab = tabSet->currentIndex() == 1;
    // One page is enabled at a time, the one in front; index 1 is the shift and pause page.
    picSet0->setEnabled(!shiftTab);
    picSet1->setEnabled(shiftTab);
    // While a preview is pending, sbEnableUpDownInput has locked the choices, and going on would
    // unlock the two shift buttons.
    if (!shiftTab || previewPending())
        return;
    // A day timed to the second can only be previewed with a pause.
    const bool useSecond = gState().gfUseSecond;
    optTimeMove[0]->setEnabled(!useSecond);
    optTimeMove[1]->setEnabled(!useSecond);
    if (useSecond)
        optTimeMove[2]->setChecked(true);
    // Called directly, since the choice may have been made by code just above and the minutes
    // boxes must match it.
    optTimeMove_Click();
}

// Switches the shift page between input and pending preview. While a preview is pending, its
// inputs are off, the messages show, and the step page's controls are hidden because the grids
// then show pattern 250 and not the working pattern.
void frmNetDayStep::sbEnableUpDownInput(bool fEnabled)
{
    for (QWidget *input : std::initializer_list<QWidget *>{lblTime[3], txtHour[3], updHour[3], lblHourMin[3],
                                                           txtMinute[3], updMinute[3], txtSecond[3], updSecond[3],
                                                           lblSecond[3]})
        input->setEnabled(fEnabled);
    if (fEnabled) {
        // The same limit as in tabSet_Click: a day timed to the second gets only the pause back.
        // optTimeMove_Click then settles the minutes boxes.
        optTimeMove[0]->setEnabled(!gState().gfUseSecond);
        optTimeMove[1]->setEnabled(!gState().gfUseSecond);
        optTimeMove_Click();
    } else {
        for (QWidget *input : std::initializer_list<QWidget *>{optTimeMove[0], optTimeMove[1], txtMoveMin,
                                                               updMoveMin, lblMinutes})
            input->setEnabled(false);
    }
    optTimeMove[2]->setEnabled(fEnabled);
    for (QLabel *message : lblUpDownMsg)
        message->setVisible(!fEnabled);
    picSet0->setVisible(fEnabled);
    fraSet[1]->setVisible(fEnabled);
}

void frmNetDayStep::sbApplyUpDown()
{
    sstBroadcast->setReDraw(false);
    sstStep->setReDraw(false);
    // The leading :: calls the free function; without it the name would find this method, which
    // takes no arguments. It works from ShowPatternNo to EditPatternNo, so both must be set
    // before.
    const UpDownResult result = ::sbApplyUpDown(schedule(), mUpDown, ShowPatternNo, EditPatternNo,
                                                gState().gfSchoolMode, gState().gfUseSecond);
    paintMarks(sstBroadcast, result.broadcast);
    paintMarks(sstStep, result.step);
    // Kept for sbFinishUpDown, which reports the steps as edited when a marked preview is
    // accepted.
    mfUpDownMarked = result.mfUpDownMarked;
    sstBroadcast->setReDraw(true);
    sstStep->setReDraw(true);
}

// Builds a preview in a fixed order: read the choice, stop if the day is empty, lock the inputs,
// save the pattern numbers, then apply the shift or pause and draw the result.
void frmNetDayStep::cmdShowSchedule_Click()
{
    const int minutes = txtMoveMin->text().toInt();
    // Cleared first, so that a shift left from an earlier preview is not applied along with a
    // pause, or the reverse.
    mUpDown.meUpDown = skNone;
    mUpDown.meSuspend = 0;
    mUpDown.miAddMinute = 0;
    if (optTimeMove[2]->isChecked()) {
        mUpDown.meSuspend = skPause;
        lblMoveMode[0]->setText(QStringLiteral("休止"));
        lblMoveMinute->clear();
    } else {
        const bool earlier = optTimeMove[0]->isChecked();
        mUpDown.meUpDown = earlier ? skEarlier : skLater;
        // Earlier is stored as a negative count: 10 minutes earlier gives -10, while the label
        // shows 10分.
        mUpDown.miAddMinute = earlier ? -minutes : minutes;
        lblMoveMode[0]->setText(earlier ? QStringLiteral("繰上げ") : QStringLiteral("繰下げ"));
        lblMoveMinute->setText(minutesText(minutes));
    }
    // Leaves before the buttons, the inputs and the pattern numbers change, so no preview counts
    // as pending.
    if (!fnfPatternHasData(schedule(), EditPatternNo, gState().gfSchoolMode)) {
        SystemBeep::beep();
        return;
    }
    cmdUpDownSet->show();
    cmdUpDownCancel->show();
    sbEnableUpDownInput(false);
    cmdShowSchedule->setEnabled(false);

    const int hour = txtHour[3]->text().toInt(), minute = txtMinute[3]->text().toInt(),
              second = txtSecond[3]->text().toInt();
    // The time is counted in seconds from midnight of the shown date: 8:30:15 is 28800 + 1800 + 15
    // = 30615 seconds.
    const QDateTime from(ShowDate, QTime(0, 0).addSecs(hour * 3600 + minute * 60 + second));
    (mUpDown.meSuspend == skPause ? mUpDown.mdSuspendTime : mUpDown.mdUpDownTime) = from;
    lblMoveTime[0]->setText(gfnsTimeText(hour, minute, second, gState().gfUseSecond));
    // This button previews either a shift or a pause, so the second line stays empty; the
    // reference preview can fill both.
    lblMoveTime[1]->clear();
    lblMoveMode[1]->clear();
    fraUpDown->show();

    // The two labels are the only record of the numbers from before the preview, and
    // sbFinishUpDown reads them back. With day 3 in working pattern 103 they hold 3 and 103, and
    // the preview then runs from 103 to 250.
    lblSaveBase->setText(QString::number(ShowPatternNo));
    lblSaveTemp->setText(QString::number(EditPatternNo));
    ShowPatternNo = EditPatternNo;
    EditPatternNo = kPreviewPattern;
    sbApplyUpDown();
    gsbDrawTimeChart(*mView, schedule(), kPreviewPattern);
}

// Ends a preview by cancelling or accepting it, then reloads the working pattern and puts back the
// chosen row, the edit flags and the inputs.
void frmNetDayStep::sbFinishUpDown(bool fCancel)
{
    fraUpDown->hide();
    // An empty step row keeps the time the preview started from.
    const int row = lblBroadcastNo->text().toInt();
    const bool emptyRow = sstBroadcast->GetText(6, row).isEmpty();
    const QString kept[] = {txtHour[3]->text(), txtMinute[3]->text(), txtSecond[3]->text()};
    bool steps = false, bgm = false, interval = false;
    // Read before the reload and set again after it, so that edits made before the preview still
    // count as unsent.
    gsbGetEditFlags(steps, bgm, interval);

    const int working = lblSaveTemp->text().toInt();
    // Cancelling removes only the preview rows, as the working pattern was left untouched.
    // Accepting must delete the working rows before renumbering, or the delete would take the
    // renumbered rows too.
    if (EditPatternNo > 0) {
        Database &db = schedule();
        Transaction change(db);
        if (fCancel) {
            sbDeletePatternRows(db, kPreviewPattern);
        } else {
            // The preview becomes the working pattern, all or nothing.
            sbDeletePatternRows(db, working);
            for (const char *table : {"tblBroadcast", "tblInterval", "tblBgm"})
                db.execute(QStringLiteral("UPDATE %1 SET fldPatternNo = ? WHERE fldPatternNo = ?").arg(QLatin1String(table)),
                           {working, kPreviewPattern});
        }
        change.commit();
    }
    // Both numbers go back before msbInitialize, which loads the grids by them.
    ShowPatternNo = lblSaveBase->text().toInt();
    EditPatternNo = working;
    msbInitialize(true);
    gsbSetEditFlags(steps || (!fCancel && mfUpDownMarked), bgm, interval);
    mView->setText(DayStepControl::lblBroadcastNo, QString::number(row));
    if (emptyRow) {
        txtHour[0]->setText(kept[0]);
        txtMinute[0]->setText(kept[1]);
        txtSecond[0]->setText(kept[2]);
    }
    cmdUpDownSet->hide();
    cmdUpDownCancel->hide();
    // The shift's time follows the chosen step again; for an empty row that is the kept time set
    // just above.
    txtHour[3]->setText(txtHour[0]->text());
    txtMinute[3]->setText(txtMinute[0]->text());
    txtSecond[3]->setText(txtSecond[0]->text());
    sbEnableUpDownInput(true);
    cmdShowSchedule->setEnabled(true);
    gsbSetFocusSafe(txtHour[3]);
}

// Unlike the button's preview, this one can carry a shift and a pause together, and it neither
// swaps nor saves the pattern numbers. A time is taken over only when its kind is not 0.
void frmNetDayStep::msbInitializeUpDown(int eUpDown, int eSuspend, const QDateTime &dUpDownTime, int iAddMinute,
                                        const QDateTime &dSuspendTime)
{
    gsbRunGuarded([&] {
        mUpDown.meUpDown = eUpDown;
        if (eUpDown != 0) {
            mUpDown.mdUpDownTime = dUpDownTime;
            mUpDown.miAddMinute = iAddMinute;
        }
        mUpDown.meSuspend = eSuspend;
        if (eSuspend != 0)
            mUpDown.mdSuspendTime = dSuspendTime;

        mView->gdbSchedule = &schedule();
        gsbInitDayStep(*mView, mView->mlSaveTopRow, ShowPatternNo, 0);
        lblPatternNo2->setText(QString::number(ShowPatternNo) + (mfDayChanged ? QStringLiteral("*") : QString()));
        lblPatternNo->setText(QString::number(EditPatternNo));
        sbApplyUpDown();
        gsbDrawTimeChart(*mView, schedule(), EditPatternNo);

        const bool useSecond = gState().gfUseSecond;
        const auto timeOf = [useSecond](const QDateTime &when) {
            const QTime t = when.time();
            return gfnsTimeText(t.hour(), t.minute(), t.second(), useSecond);
        };
        // The pause takes the first line when it is alone and the second when a shift already
        // fills the first.
        int pauseRow = 0;
        if (eUpDown != 0) {
            lblMoveTime[0]->setText(timeOf(dUpDownTime));
            lblMoveMinute->setText(minutesText(iAddMinute));
            if (const QString word = kindWord(eUpDown); !word.isEmpty())
                lblMoveMode[0]->setText(word);
            pauseRow = 1;
        }
        if (eSuspend == skPause) {
            lblMoveTime[pauseRow]->setText(timeOf(dSuspendTime));
            lblMoveMode[pauseRow]->setText(QStringLiteral("休止"));
        }
        showChildWindow(this, false);
        // Centred again once the work area has laid itself out around the shown frame: a frame
        // taller than the area brings its scroll bar, which narrows it.
        QTimer::singleShot(0, this, [this] { centreScreen(this); });
        // The controls are enabled before the focus is set, because a disabled widget cannot take
        // it.
        sbEnableControls(true);
        if (frmDlgConnecting *dialog = frmDlgConnecting::loaded())
            dialog->hide();
        gsbSetFocusSafe(sstBroadcast);
        gsbRestoreStripCursor();
    });
}
