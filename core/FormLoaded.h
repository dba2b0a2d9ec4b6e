#pragma once
// Whether a form still exists: callers keep plain pointers to single-instance forms and ask
// before they reach into one that may have been closed and destroyed meanwhile.

class QWidget;

// True when `form` is one of the program's live widgets; false for none. Only the address is
// compared, so a pointer to a destroyed form is safe to pass.
bool gfnfIsFormLoaded(const QWidget *form);
