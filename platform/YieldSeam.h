#pragma once
// Every yield of the program (a handler letting the event loop run: a wait, a modal window's own
// loop) goes through here. While it lasts, the link can end and the clerk's input can land with
// the handler that yielded unfinished; tests watch the yields to make those things happen there.
// The program sets no watcher.

#include <QEventLoop>
#include <QString>
#include <functional>

// Called as each yield begins, with the name of the function that yields.
using YieldWatcher = std::function<void(const QString &function)>;
void gsbSetYieldWatcher(YieldWatcher watcher);

// Tells the watcher of a yield in the function named `where` (the compiler names the caller).
void gsbNoteYield(const char *where);

// Lets pending events run: a yield of the function that calls it.
void gsbProcessEvents(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents,
                      const char *where = __builtin_FUNCTION());
