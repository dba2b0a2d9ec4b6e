#include "core/ModalPrompt.h"

#include "core/ScreenFocus.h"
#include "core/ScreenLifetime.h"
#include "platform/PromptSeam.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

void gsbRunModalPrompt(QDialog &dialog, const QString &kind)
{
    const PromptSeam::Reply reply = PromptSeam::reply({kind, dialog.windowTitle()}, {});
    if (reply.scripted && !reply.interaction) {
        if (reply.value.isValid())
            PromptSeam::reportUnexpected(QStringLiteral("the %1 prompt is answered by an interaction, not a value").arg(kind));
        return;
    }
    focusWhenShown(&dialog);
    if (reply.interaction) {
        QPointer<QDialog> self(&dialog);
        QTimer::singleShot(0, &dialog, [self, drive = reply.interaction] {
            drive(self);
            if (self && self->isVisible())
                self->done(QDialog::Rejected);
        });
    }
    dialog.exec();
    // The answer goes nowhere if the screen that asked was unloaded meanwhile.
    stopIfUnloaded();
}
