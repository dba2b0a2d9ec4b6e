#pragma once
// The desktop's standard dialogs: message box, file open, file save and folder picker. Each
// goes through PromptSeam, so a test queues the answer before the action: a MsgResult for the
// message box, the chosen path for the others (an empty path means the operator cancelled).
// A test may instead queue an interaction for a file or folder dialog: the real dialog then
// shows and the interaction drives it.

#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"

#include <QString>
#include <functional>

class QDialog;
class QPrinter;
class QWidget;

namespace StdDialogs {

// The standard message box with the program's title as caption unless `title` is given;
// returns the pressed button (MsgResult). Code without widgets may ask for it: the box is a
// window that the programs' application object registers when it starts (GuardedApplication);
// without one the prompt seam answers, in scripted mode the queued answer (or, where the test
// queued an interaction, the registered window driven by it), else the box's focused button.
int messageBox(const QString &text, int iMsgIcon, int iButtons, int iDefButton = mbdFirst,
               const QString &title = {});

// The box's window, and where it is registered. Esc and the window system's close press the
// set's cancel button where it has one (OK alone included) and otherwise do nothing, as on the
// program's own box. Each button is named cmdResult_<MsgResult>. `drive`, a test's
// interaction, is called with the box once it shows.
int messageBoxWindow(const QString &text, int iMsgIcon, int iButtons, int iDefButton, const QString &title,
                     const PromptSeam::Interaction &drive = {});
using MessageBoxWindow = std::function<int(const QString &text, int iMsgIcon, int iButtons, int iDefButton,
                                           const QString &title, const PromptSeam::Interaction &drive)>;
void setMessageBoxWindow(MessageBoxWindow window);

// `filter` as Qt's file dialogs take it ("WAV (*.wav)"; a bare pattern is its own entry), its
// patterns matched in any letter case. Empty when cancelled. Each file and folder dialog opens
// centred over `parent`'s window, or over the window in front while `parent` is not on screen.
QString openFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter);
QString saveFile(QWidget *parent, const QString &title, const QString &fileName, const QString &filter);
// The chosen folder, starting at `initial`; empty when cancelled.
QString pickFolder(QWidget *parent, const QString &title, const QString &initial, bool allowNewFolder);

// The printer set-up dialog on `printer`, named `name` (its paper and orientation); true when
// accepted. Scripted, the queued answer is a bool.
bool printerSetup(QWidget *parent, QPrinter *printer, const QString &name);

// Runs a modal dialog (these and the programs' own) as the program registered and returns its
// result; by default it simply runs. `drive`, a test's interaction, is called with the dialog
// once it shows, and a dialog the interaction leaves open is closed unanswered. The dialog's loop
// is a yield of the function `where` names.
int runDialog(QDialog &dialog, const PromptSeam::Interaction &drive = {},
              const char *where = __builtin_FUNCTION());
using DialogRunner = std::function<int(QDialog &dialog, const char *where)>;
void setDialogRunner(DialogRunner runner);

} // namespace StdDialogs
