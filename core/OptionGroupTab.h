#pragma once
// Tab and Shift+Tab at a group of option buttons, as the desktop the programs were made for has
// them, for every window of both programs (the application object hands each key press here
// before anything else): the group, of round option buttons or of option buttons drawn as push
// buttons, is one stop, at its selected option, whichever side the focus comes from, so
// Shift+Tab walks back exactly the way Tab came; there the arrow keys select the next option,
// as Qt has them for any option button. Left alone, Qt stops at whichever option of the group
// last had the focus, selected or not, and at every option of a group none of which has had it.
// A group without a usable selected option keeps every option as a stop.

class QEvent;
class QObject;

// Before a Tab or Shift+Tab press moves the focus, makes each option group of the receiver's
// window a stop at its selected option only. Never takes the press.
void offerSelectedOptions(QObject *receiver, QEvent *event);
