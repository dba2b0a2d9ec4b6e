#pragma once
// Drives the preview window of a print dialog, which shows modally inside the print run.

#include "printing/frmPrintPreview.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>

// Runs `drive` once the dialog's preview window shows, then closes the preview if `drive` left
// it open.
inline void whenPreviewShows(QWidget *dialog, std::function<void(frmPrintPreview *)> drive)
{
    auto *poll = new QTimer(dialog);
    QObject::connect(poll, &QTimer::timeout, dialog, [dialog, poll, drive] {
        auto *preview = dialog->findChild<frmPrintPreview *>();
        if (!preview || !preview->isVisible())
            return;
        poll->deleteLater();
        poll->stop();
        const QPointer<frmPrintPreview> alive(preview);
        drive(preview);
        if (alive && !alive->isHidden())
            alive->cmdBack->click();
    });
    poll->start(10);
}
