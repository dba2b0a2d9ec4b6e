#pragma once
// The progress dialog of long operations. The caller loads it, sets the caption and the bar's
// maximum, shows it, calls mfnfWorking before or after each unit of work and stops when it
// returns true (the operator pressed 中止), then unloads it. 中止 is the operator's one way to
// stop: the window system's close and Esc are refused.

#include "core/SingleInstance.h"
#include "core/WaitCursor.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class frmDlgProgress : public QDialog, public SingleInstance<frmDlgProgress> {
    Q_OBJECT
public:
    frmDlgProgress();

    // Lets pending events run (the 中止 click among them), shows the step's text unless it is
    // empty and the position; returns mfCancel, false when no dialog was loaded, and true when
    // the dialog was unloaded under the step: the work it showed has stopped. A handler whose
    // screen is unloaded meanwhile stops here (core/ScreenLifetime.h).
    static bool mfnfWorking(int iWorkingRate, const QString &sWorkingMsg);

    bool mfCancel = false;

    QLabel *lblWorking;
    QProgressBar *pgbWorking;
    QPushButton *cmdCancel;
    QLabel *lblSeq;
    QLabel *lblValue;
    QLabel *lblMax;

protected:
    void reject() override;

private slots:
    void cmdCancel_Click();

private:
    const WaitCursor mBusy{Qt::BusyCursor};   // over the main window while the work goes on
};
