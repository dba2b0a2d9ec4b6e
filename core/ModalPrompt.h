#pragma once
// Shows one of the program's own modal dialogs through the prompt seam, so a test drives the
// real dialog: it queues an interaction that clicks and types in it, and a dialog the
// interaction leaves open is closed unanswered (as if cancelled). Outside tests the dialog
// simply runs modally. It is a modal wait like any other (core/ModalWait.h): the unload of the
// screen that opened it closes it, and the handler stops there.

#include <QString>

class QDialog;

// Runs the dialog modally, announced to the seam as a prompt of `kind` with the dialog's title.
// With scripting on and no interaction queued the dialog is not shown at all. A yield of the
// function that calls it.
void gsbRunModalPrompt(QDialog &dialog, const QString &kind,
                       const char *where = __builtin_FUNCTION());
