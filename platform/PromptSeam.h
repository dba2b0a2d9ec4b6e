#pragma once
// The one place where every prompt of the program (its own message box, the standard message
// box, file and folder dialogs, the printer dialog) can be answered by a script instead of
// the operator. Tests switch scripting on, queue the answers before the action, and read back
// what was shown; a prompt that finds no queued answer reports itself through the handler the
// test installed and returns the prompt's own fallback, so a test never waits on a dialog.

#include <QString>
#include <QVariant>
#include <deque>
#include <functional>
#include <vector>

class QWidget;

namespace PromptSeam {

struct Prompt {
    QString kind;     // "msgbox", "stdmsgbox", "openfile", "savefile", "folder", "printer", ...
    QString text;     // the text shown or the dialog's title
    int number = 0;   // catalogue number of a message box, 0 otherwise
    int icon = 0;
    int buttons = 0;
    int defaultButton = 0;
    QString proposed = {}; // file and folder dialogs: the path they open on
    QString filter = {};   // file dialogs: their entries of file kinds, as the caller gives them
};

// Scripted mode: on in tests, off in the program.
void setScripted(bool on, std::function<void(const QString &)> onUnexpected = {});
bool isScripted();

void queueAnswer(const QVariant &answer);
// Drives a prompt that can show itself for real (the program's message box): the prompt
// shows its window, calls the function with it, and when the function returns with the
// window still open, closes it unanswered, so a test never waits on it. An interaction queued
// for one kind of prompt (a screen's) waits for that kind: a box shown before it finds no answer.
using Interaction = std::function<void(QWidget *window)>;
void queueInteraction(Interaction drive, const QString &forKind = {});
int pendingAnswers();
void clear();

// Called by a prompt before it shows itself: in scripted mode it records the prompt and
// returns the next queued answer (or, with none queued, reports and returns fallback).
// Outside scripted mode it returns an invalid QVariant and the prompt shows itself.
QVariant answer(const Prompt &prompt, const QVariant &fallback);

// For prompts that can be driven: what answer() gives, or the interaction queued for it.
struct Reply {
    bool scripted = false; // false outside scripted mode: the prompt shows itself
    QVariant value;        // the answer (or the fallback) when no interaction is queued
    Interaction interaction;
};
Reply reply(const Prompt &prompt, const QVariant &fallback);

// Reports a scripting mistake (an answer the prompt cannot give) through the test's handler.
void reportUnexpected(const QString &what);

const std::vector<Prompt> &shown();

} // namespace PromptSeam
