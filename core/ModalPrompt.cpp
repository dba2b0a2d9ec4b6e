/*
 * Runs a dialog modally unless a scripted reply stands in for it.
 */
#include "core/ModalPrompt.h"

#include "core/ScreenFocus.h"
#include "platform/PromptSeam.h"
#include "platform/StdDialogs.h"

#include <QDialog>

void gsbRunModalPrompt(QDialog &dialog, const QString &kind, const char *where)
{
    const PromptSeam::Reply reply = PromptSeam::reply({kind, dialog.windowTitle()}, {});
    // Without an interaction the dialog is never shown: a valid value is reported as unexpected,
    // an invalid one passes silently.
    if (reply.scripted && !reply.interaction) {
        if (reply.value.isValid())
            PromptSeam::reportUnexpected(QStringLiteral("the %1 prompt is answered by an interaction, not a value").arg(kind));
        return;
    }
    focusWhenShown(&dialog);
    StdDialogs::runDialog(dialog, reply.interaction, where);
}
