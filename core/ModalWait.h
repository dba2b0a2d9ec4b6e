#pragma once
// A modal window (a picker, a dialog, a print window) is a yield point like a box: the link's
// events run inside it, so the screen whose handler opened it may be unloaded under it. It then
// closes as if cancelled, and the handler stops as it returns (core/ScreenLifetime.h); a handler
// whose screen is unloaded already opens none. The programs' application object runs every
// modal dialog this way (platform/StdDialogs.h).


class QDialog;

// Runs the dialog modally and returns its result: a yield of the function that calls it.
int gsbRunModalWait(QDialog &dialog, const char *where = __builtin_FUNCTION());
