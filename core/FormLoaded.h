#pragma once
// Whether a form still exists: callers keep plain pointers to single-instance forms and ask
// before they reach into one that may have been closed and destroyed meanwhile.

class QWidget;

// True when `form` is one of the program's live widgets and not unloaded (its deletion waiting
// for its handlers, core/ScreenLifetime.h); false for none. A pointer to a destroyed form is
// safe to pass: the form is looked at only once found among the live widgets.
bool gfnfIsFormLoaded(const QWidget *form);
