#pragma once
// The communicating dialog shown while a link session talks to the main unit: a ten-frame
// animation that runs while the dialog is the visible, active one and starts again at the
// first frame each time the dialog is shown anew. Its users show it modeless and unload it; the
// operator cannot end it: the window system's close, minimise and maximise do nothing, nor
// does Esc.

#include "core/SingleInstance.h"

#include <QDialog>
#include <QPixmap>
#include <vector>

class QLabel;
class QTimer;

class frmDlgConnecting : public QDialog, public SingleInstance<frmDlgConnecting> {
    Q_OBJECT
public:
    frmDlgConnecting();

    int imageIndex() const { return miImageIndex; }

    QLabel *lblMessage;
    QLabel *picProgress;
    QTimer *tmrImageChange;
    std::vector<QPixmap> imgProgress;

protected:
    bool event(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

public slots:
    void reject() override;

private slots:
    void tmrImageChange_Timer();

private:
    void showFrame(int index);

    int miImageIndex = 1;
};
