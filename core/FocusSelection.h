#pragma once
// A text box shows its selection and its caret only while it has the focus, as the desktop the
// programs were made for has it: Qt draws a selection in every box, and a caret in a box whose
// text was selected without the focus, so a screen whose focus opens on its grid would show an
// entry box as if the typed keys went there. The selection stays (the next key into the box
// still replaces it); it is only not drawn. For every window of both programs, the application
// object hands each event here.

class QEvent;
class QObject;

// Draws the selection of the receiver's text boxes (the receiver, or the box of the spin box or
// combo box it is) as its focus now has it, when the focus or the palette changes; hides the
// caret of a box that has its text selected without the focus.
void showSelectionWithFocusOnly(QObject *receiver, QEvent *event);
