#pragma once
// A disabled window takes no input of the operator's, as on the desktop the programs were made
// for: its ✕, whether the window system asks for the close or the title bar of its frame in the
// work area is clicked, cannot close a screen that is loading or busy under the handler that
// disabled it (the handler would go on over a screen torn down beneath it). The program's own
// close still goes through. For every window of both programs, the application object hands
// each event here first.

class QEvent;
class QObject;

// True when the event is the operator's close or title-bar click on a disabled screen, which
// is then refused.
bool refusedWhileDisabled(QObject *receiver, QEvent *event);
